#include "agXssHeaderClass.h"

#include "agAllocate.h"
#include "agCurve.h"
#include "agIntersectionRecords.h"
#include "agMemory.h"
#include "agTopologyMethods.h"

#include <new>

namespace {

const char* const kCheck[] = {
    "0: 11 (number of valid AG_XSS_HEADER ag_check() messages)",
    "1: The AG_XSS_HEADER object class record is corrupt.",
    "2: ->srfA is bad",
    "3: ->srfB is bad",
    "4: ->eps < 0.0",
    "5: ->ftol < 0",
    "6: ->cseg0 loop is corrupt",
    "7: cseg loop has a bad 3D curve",
    "8: cseg loop has a bad ->pcrvA",
    "9: cseg loop has a bac ->pcrvB",
    "10: pseg loop is corrupt",
    "11: refpt loop is corrupt",
};
const char* const kCompare[] = {
    "0: 25 (number of valid AG_XSS_HEADER ag_compare() messages)",
    "1: different ->srfA",
    "2: different ->srfB",
    "3: different ->eps",
    "4: different ->ftol",
    "5: different number of cseg's",
    "6: different number of pseg's",
    "7: different number of refpts's",
    "8: found csegs with different ->V_id0",
    "9: found csegs with different ->V_id1",
    "10: found csegs with different 3D curves",
    "11: found csegs with different ->pcrvA",
    "12: found csegs with different ->pcrvB",
    "13: found csegs with different ->tan0",
    "14: found csegs with different ->tan1",
    "15: found csegs with different ->lhsA",
    "16: found csegs with different ->rhsA",
    "17: found csegs with different ->lhsB",
    "18: found csegs with different ->rhsB",
    "19: found refpts with different ->V_id",
    "20: found refpts with different ->Va",
    "21: found refpts with different ->Vb",
    "22: found refpts with different ->pVa",
    "23: found refpts with different ->pVb",
    "24: found refpts with different ->dist",
    "25: found refpts with different ->ptype",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = int(sizeof(ag_xss_header));

ag_xss_header* asHeader(ag_ob* ob)
{
    return static_cast<ag_xss_header*>(ob);
}

int check(ag_ob* ob)
{
    return AGI_check_record(ob, AG_OB_ID, "AG_XSS_HEADER", kSize);
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_check_print_record(ob, indent, AG_OB_ID, "AG_XSS_HEADER", kSize);
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_xss_header));
    if (!memory)
        return nullptr;
    ag_xss_header* header = new (memory) ag_xss_header();
    header->id = AG_XSS_HEADER_ID;
    return header;
}

// Frees every record of the ring at *first, release(record) each, and nulls
// *first.
template <typename T, typename Release>
void releaseRing(T** first, Release release)
{
    T* item = *first;
    if (item && item->prev)
        item->prev->next = nullptr;
    while (item) {
        T* next = item->next == *first ? nullptr : item->next;
        release(item);
        AGI_free_record(&item);
        item = next;
    }
    *first = nullptr;
}

// The point nodes of a segment are a ring through next alone.
void releasePoints(ag_xss_pseg_pt** first)
{
    ag_xss_pseg_pt* node = *first;
    while (node) {
        ag_xss_pseg_pt* next = node->next == *first ? nullptr : node->next;
        AGI_free_record(&node);
        node = next;
    }
    *first = nullptr;
}

int deleteHeader(ag_ob** ob)
{
    ag_xss_header* header = asHeader(*ob);
    header->srfA = header->srfB = nullptr;
    ag_db_Hsegs_contents(header);
    void* memory = header;
    ag_dal_mem(&memory, sizeof(ag_xss_header));
    *ob = nullptr;
    return 0;
}

ag_ob* index(ag_ob* ob, int i)
{
    ag_xss_cseg* cseg = AGI_ring_index(asHeader(ob)->cseg0, i);
    return cseg ? cseg->crv : nullptr;
}

int count(ag_ob* ob)
{
    return AGI_ring_count(asHeader(ob)->cseg0);
}

int size(ag_ob* ob)
{
    ag_xss_header* header = asHeader(ob);
    int bytes = kSize;
    AGI_visit_ring(header->cseg0, [&](ag_xss_cseg* cseg) {
        bytes += int(sizeof(ag_xss_cseg)) + ag_size(cseg->crv) + ag_size(cseg->pcrvA) + ag_size(cseg->pcrvB);
    });
    AGI_visit_ring(header->pseg0, [&](ag_xss_pseg* pseg) {
        bytes += int(sizeof(ag_xss_pseg));
        for (ag_xss_pseg_pt* node = pseg->pt0; node; node = node->next == pseg->pt0 ? nullptr : node->next)
            bytes += int(sizeof(ag_xss_pseg_pt));
    });
    bytes += AGI_ring_count(header->refpt0) * int(sizeof(ag_xss_refpt));
    return bytes;
}

ag_class_record makeRecord()
{
    ag_class_record r = AGI_topology_record(AG_OB_ID, "AG_XSS_HEADER", kSize, &kMessages);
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

void ag__register_XSS_HEADER_ID(ag_class_record** table)
{
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_XSS_HEADER_ID, AG_OB_ID, &record);
}

void ag_db_Hsegs_contents(ag_xss_header* header)
{
    if (!header)
        return;
    releaseRing(&header->pseg0, [](ag_xss_pseg* pseg) { releasePoints(&pseg->pt0); });
    releaseRing(&header->cseg0, [](ag_xss_cseg* cseg) {
        ag_db_crv(&cseg->crv);
        ag_db_crv(&cseg->pcrvA);
        ag_db_crv(&cseg->pcrvB);
    });
    releaseRing(&header->refpt0, [](ag_xss_refpt*) {});
}
