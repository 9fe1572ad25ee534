#include "agXcsHeaderClass.h"

#include "agBuild.h"
#include "agIntersectionRecords.h"
#include "agMemory.h"
#include "agTopologyMethods.h"

#include <new>

namespace {

const char* const kCheck[] = {
    "0: 5 (number of valid AG_XCS_HEADER ag_check() messages)",
    "1: The AG_XCS_HEADER object class record is corrupt.",
    "2: ->crv is bad",
    "3: ->srf is bad",
    "4: ->eps < 0.0",
    "5: |->C - ->S| != ->dist",
};
const char* const kCompare[] = {
    "0: 18 (number of valid AG_XCS_HEADER ag_compare() messages)",
    "1: different ->crv values",
    "2: different ->srf values",
    "3: different numbers of data points",
    "4: data points have different ->t values",
    "5: data points have different ->uv[0] values",
    "6: data points have different ->uv[1] values",
    "7: data points have different ->C values",
    "8: data points have different ->S values",
    "9: data points have different ->at_t_knot values",
    "10: data points have different ->at_u_knot values",
    "11: data points have different ->at_v_knot values",
    "12: data points have different ->md_C_to_su values",
    "13: data points have different ->md_C_to_sv values",
    "14: data points have different ->md_S_to_C values",
    "15: data points have different ->parallel values",
    "16: data points have different ->from values",
    "17: data points have different ->to values",
    "18: different ->eps values",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = int(sizeof(ag_xcs_header));

ag_xcs_header* asHeader(ag_ob* ob)
{
    return static_cast<ag_xcs_header*>(ob);
}

int check(ag_ob* ob)
{
    return AGI_check_record(ob, AG_OB_ID, "AG_XCS_HEADER", kSize);
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_check_print_record(ob, indent, AG_OB_ID, "AG_XCS_HEADER", kSize);
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_xcs_header));
    if (!memory)
        return nullptr;
    ag_xcs_header* header = new (memory) ag_xcs_header();
    header->id = AG_XCS_HEADER_ID;
    return header;
}

int deleteHeader(ag_ob** ob)
{
    ag_xcs_header* header = asHeader(*ob);
    header->crv = nullptr;
    header->srf = nullptr;
    ag_db_csxdl_eps(&header->csxd0);
    void* memory = header;
    ag_dal_mem(&memory, sizeof(ag_xcs_header));
    *ob = nullptr;
    return 0;
}

int count(ag_ob* ob)
{
    return AGI_ring_count(asHeader(ob)->csxd0);
}

int size(ag_ob* ob)
{
    return kSize + count(ob) * int(sizeof(ag_csxd));
}

ag_class_record makeRecord()
{
    ag_class_record r = AGI_topology_record(AG_OB_ID, "AG_XCS_HEADER", kSize, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.create = create;
    r.del = deleteHeader;
    AGI_no_stream_form(&r);
    r.count = count;
    r.size_of = size;
    return r;
}

} // namespace

void ag__register_XCS_HEADER_ID(ag_class_record** table)
{
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_XCS_HEADER_ID, AG_OB_ID, &record);
}
