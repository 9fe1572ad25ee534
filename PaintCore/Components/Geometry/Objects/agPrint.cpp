#include "agPrint.h"

#include "agObject.h"

#include <cstdarg>
#include <cstdio>

void ag_prstr_stdout(const char* text)
{
    std::printf("%s", text);
}

agPrintHook ag_prstr = ag_prstr_stdout;

agPrintHook ag_init_prstr(agPrintHook hook)
{
    const agPrintHook previous = ag_prstr;
    if (hook)
        ag_prstr = hook;
    return previous;
}

void AGI_printf(const char* format, ...)
{
    char line[100];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    ag_prstr(line);
}

int ag_print(ag_ob* ob, int level)
{
    if (!ob || ob->id == 0)
        return -1;
    const ag_class_record* record = ag_get_class_record(unsigned(ob->id));
    if (!record)
        return -1;
    AGI_printf("CLASS: %s\n", record->name);
    if (level == 0)
        return 0;
    return record->print ? record->print(ob, level) : -1;
}
