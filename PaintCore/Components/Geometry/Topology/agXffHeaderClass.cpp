#include "agXffHeaderClass.h"

#include "agAllocate.h"
#include "agIntersectionRecords.h"
#include "agMemory.h"
#include "agTopologyMethods.h"
#include "agTopologyRecords.h"

#include <initializer_list>
#include <new>

namespace {

const char* const kCheck[] = {
    "0: 4 (number of valid AG_XFF_HEADER ag_check() messages)",
    "1: The AG_XFF_HEADER object class record is corrupt.",
    "2: ->fA is bad",
    "3: ->fB is bad",
    "4: ->ftol < 0.0",
};
const char* const kCompare[] = {
    "0: 0 (number of valid AG_XFF_HEADER ag_compare() messages)",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = int(sizeof(ag_xff_header));

ag_xff_header* asHeader(ag_ob* ob)
{
    return static_cast<ag_xff_header*>(ob);
}

int check(ag_ob* ob)
{
    return AGI_check_record(ob, AG_OB_ID, "AG_XFF_HEADER", kSize);
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_check_print_record(ob, indent, AG_OB_ID, "AG_XFF_HEADER", kSize);
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_xff_header));
    if (!memory)
        return nullptr;
    ag_xff_header* header = new (memory) ag_xff_header();
    header->id = AG_XFF_HEADER_ID;
    return header;
}

// Each record's trimming edge goes with it; the trimming edges of the faces its
// ends lie on are the faces'.
void releaseNewEdges(ag_tedl** first)
{
    ag_tedl* item = *first;
    if (item && item->prev)
        item->prev->next = nullptr;
    while (item) {
        ag_tedl* next = item->next == *first ? nullptr : item->next;
        ag_delete(&item->te);
        AGI_free_record(&item);
        item = next;
    }
    *first = nullptr;
}

int deleteHeader(ag_ob** ob)
{
    ag_xff_header* header = asHeader(*ob);
    header->fA = header->fB = nullptr;
    releaseNewEdges(&header->nteAdp);
    releaseNewEdges(&header->nteBdp);
    void* memory = header;
    ag_dal_mem(&memory, sizeof(ag_xff_header));
    *ob = nullptr;
    return 0;
}

int size(ag_ob* ob)
{
    ag_xff_header* header = asHeader(ob);
    int bytes = kSize;
    for (ag_tedl* list : {header->nteAdp, header->nteBdp})
        AGI_visit_ring(list, [&](ag_tedl* tedl) { bytes += int(sizeof(ag_tedl)) + ag_size(tedl->te); });
    return bytes;
}

ag_class_record makeRecord()
{
    ag_class_record r = AGI_topology_record(AG_OB_ID, "AG_XFF_HEADER", kSize, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.create = create;
    r.del = deleteHeader;
    AGI_no_stream_form(&r);
    r.size_of = size;
    return r;
}

} // namespace

void ag__register_XFF_HEADER_ID(ag_class_record** table)
{
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_XFF_HEADER_ID, AG_OB_ID, &record);
}
