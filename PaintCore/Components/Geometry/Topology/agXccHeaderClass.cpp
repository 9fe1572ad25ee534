#include "agXccHeaderClass.h"

#include "agBuild.h"
#include "agIntersectionRecords.h"
#include "agMemory.h"
#include "agTopologyMethods.h"

#include <new>

namespace {

const char* const kCheck[] = {
    "0: 4 (number of valid AG_XCC_HEADER ag_check() messages)",
    "1: The AG_XCC_HEADER object class record is corrupt.",
    "2: ->crvA is NULL",
    "3: ->crvB is NULL",
    "4: ->ccxd0 is NULL",
};
const char* const kCompare[] = {
    "0: 16 (number of valid AG_XCC_HEADER ag_compare() messages)",
    "1: different ->crvA curves",
    "2: different ->crvB curves",
    "3: The first header has more data points",
    "4: The second header has more data points",
    "5: different data point ->s values",
    "6: different data point ->t values",
    "7: different data point ->A values",
    "8: different data point ->B values",
    "9: different data point ->dist values",
    "10: different data point ->at_s_knot values",
    "11: different data point ->at_t_knot values",
    "12: different data point ->md_A_to_B values",
    "13: different data point ->md_B_to_A values",
    "14: different data point ->parallel values",
    "15: different data point ->from values",
    "16: different data point ->to values",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = int(sizeof(ag_xcc_header));

ag_xcc_header* asHeader(ag_ob* ob)
{
    return static_cast<ag_xcc_header*>(ob);
}

int check(ag_ob* ob)
{
    return AGI_check_record(ob, AG_OB_ID, "AG_XCC_HEADER", kSize);
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_check_print_record(ob, indent, AG_OB_ID, "AG_XCC_HEADER", kSize);
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_xcc_header));
    if (!memory)
        return nullptr;
    ag_xcc_header* header = new (memory) ag_xcc_header();
    header->id = AG_XCC_HEADER_ID;
    header->eps = -1.0;
    return header;
}

int deleteHeader(ag_ob** ob)
{
    ag_xcc_header* header = asHeader(*ob);
    header->crvA = header->crvB = nullptr;
    ag_db_ccxdl_eps(&header->ccxd0);
    void* memory = header;
    ag_dal_mem(&memory, sizeof(ag_xcc_header));
    *ob = nullptr;
    return 0;
}

int size(ag_ob* ob)
{
    return kSize + AGI_ring_count(asHeader(ob)->ccxd0) * int(sizeof(ag_ccxd));
}

ag_class_record makeRecord()
{
    ag_class_record r = AGI_topology_record(AG_OB_ID, "AG_XCC_HEADER", kSize, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.create = create;
    r.del = deleteHeader;
    AGI_no_stream_form(&r);
    r.size_of = size;
    return r;
}

} // namespace

void ag__register_XCC_HEADER_ID(ag_class_record** table)
{
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_XCC_HEADER_ID, AG_OB_ID, &record);
}
