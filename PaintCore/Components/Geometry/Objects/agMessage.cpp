#include "agMessage.h"

#include "agObject.h"
#include "agPrint.h"

#include <cstdio>
#include <cstring>

namespace {

char sm_text[1024];

// N, the number of the table's last entry, from its entry 0 ("0: N (...)").
int lastEntry(const char* const* table)
{
    int n = 0;
    if (!table || !table[0] || std::sscanf(table[0], "0: %d ", &n) != 1 || n < 0)
        return 0;
    return n;
}

} // namespace

const char* ag_message(const ag_ob* ob, int number)
{
    const ag_class_record* record = ob && ob->id >= 1 && ob->id < AG_CLASS_TABLE_SIZE
                                        ? ag_get_class_record(unsigned(ob->id))
                                        : nullptr;
    if (!record)
        return "Unknown object ID.\n";

    const bool compare = number >= 500;
    const int entry = compare ? number - 500 : number;
    if (entry == 0) {
        std::snprintf(sm_text, sizeof sm_text, "No errors or differences detected in %s object.\n", record->name);
        return sm_text;
    }
    const char* const* table = nullptr;
    if (record->messages)
        table = compare ? record->messages->compare : record->messages->check;
    if (entry < 0 || entry > lastEntry(table)) {
        std::snprintf(sm_text, sizeof sm_text, "No %s message for number %d.\n", record->name, number);
        return sm_text;
    }
    return table[entry];
}

void ag_print_message(const ag_ob* ob, int number, int indent)
{
    for (int i = 0; i < indent; ++i)
        ag_prstr("  ");
    ag_prstr("\t");
    const char* text = ag_message(ob, number);
    ag_prstr(text);
    const std::size_t length = std::strlen(text);
    if (length == 0 || text[length - 1] != '\n')
        ag_prstr("\n");
}
