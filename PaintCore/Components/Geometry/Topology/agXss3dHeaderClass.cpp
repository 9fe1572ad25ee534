#include "agXss3dHeaderClass.h"

#include "agCurve.h"
#include "agIntersectionRecords.h"
#include "agMemory.h"
#include "agTopologyMethods.h"

#include <new>

namespace {

const char* const kCheck[] = {
    "0: 7 (number of valid AG_XSS_3D_HEADER ag_check() messages)",
    "1: The AG_XSS_3D_HEADER object class record is corrupt.",
    "2: ->srfA is bad",
    "3: ->srfB is bad",
    "4: ->x_crvs is bad",
    "5: ->x_pts is bad",
    "6: ->x_crvs_ov is bad",
    "7: ->ftol < 0.0",
};
const char* const kCompare[] = {
    "0: 6 (number of valid AG_XSS_3D_HEADER ag_compare() messages)",
    "1: different ->srfA values",
    "2: different ->srfB values",
    "3: different ->x_crvs values",
    "4: different ->x_xpts values",
    "5: different ->x_crvs_ov values",
    "6: different ->ftol values",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = int(sizeof(ag_xss_3d_header));

ag_xss_3d_header* asHeader(ag_ob* ob)
{
    return static_cast<ag_xss_3d_header*>(ob);
}

int check(ag_ob* ob)
{
    return AGI_check_record(ob, AG_OB_ID, "AG_XSS_3D_HEADER", kSize);
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_check_print_record(ob, indent, AG_OB_ID, "AG_XSS_3D_HEADER", kSize);
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_xss_3d_header));
    if (!memory)
        return nullptr;
    ag_xss_3d_header* header = new (memory) ag_xss_3d_header();
    header->id = AG_XSS_3D_HEADER_ID;
    return header;
}

int deleteHeader(ag_ob** ob)
{
    ag_xss_3d_header* header = asHeader(*ob);
    header->srfA = header->srfB = nullptr;
    ag_delete(&header->x_crvs);
    ag_delete(&header->x_pts);
    ag_delete(&header->x_crvs_ov);
    void* memory = header;
    ag_dal_mem(&memory, sizeof(ag_xss_3d_header));
    *ob = nullptr;
    return 0;
}

// The curve i nodes along the chain of intersection curves; the chain has no
// ring, so a negative i finds nothing.
ag_ob* index(ag_ob* ob, int i)
{
    const ag_crvs_list* curves = asHeader(ob)->x_crvs;
    ag_crvs* node = curves ? AGI_ring_index(curves->crvs0, i) : nullptr;
    return node ? node->crv : nullptr;
}

int count(ag_ob* ob)
{
    const ag_crvs_list* curves = asHeader(ob)->x_crvs;
    return curves ? curves->n : 0;
}

int listSize(const ag_crvs_list* curves)
{
    if (!curves)
        return 0;
    int bytes = int(sizeof(ag_crvs_list));
    for (const ag_crvs* node = curves->crvs0; node; node = node->next)
        bytes += int(sizeof(ag_crvs)) + ag_size(node->crv);
    return bytes;
}

int size(ag_ob* ob)
{
    ag_xss_3d_header* header = asHeader(ob);
    return kSize + listSize(header->x_crvs_ov) + listSize(header->x_crvs) + ag_size(header->x_pts);
}

ag_class_record makeRecord()
{
    ag_class_record r = AGI_topology_record(AG_OB_ID, "AG_XSS_3D_HEADER", kSize, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.create = create;
    r.del = deleteHeader;
    AGI_no_stream_form(&r);
    r.index = index;
    r.count = count;
    r.size_of = size;
    return r;
}

} // namespace

void ag__register_XSS_3D_HEADER_ID(ag_class_record** table)
{
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_XSS_3D_HEADER_ID, AG_OB_ID, &record);
}
