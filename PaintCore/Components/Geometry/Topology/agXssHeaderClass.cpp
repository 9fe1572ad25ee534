/*
 * Implements one class of a table-driven object system: makeRecord fills a record of function
 * pointers, and callers reach the file-local methods through it once ag__register_XSS_HEADER_ID
 * has entered it in the table. The methods cast their ag_ob to the header and walk the lists
 * hanging from it: curve segments, point segments and reference points. Releasing a header frees
 * these lists with the curves and nodes they hold, while the two surfaces are only referred to and
 * stay untouched. Check and compare answer with numbers that index the message tables.
 */
#include "agXssHeaderClass.h"

#include "agAllocate.h"
#include "agCurve.h"
#include "agIntersectionRecords.h"
#include "agMemory.h"
#include "agMessage.h"
#include "agPrint.h"
#include "agResultHeaderMethods.h"
#include "agSurface.h"
#include "agTopologyMethods.h"
#include "agVectorQuery.h"

#include <new>

namespace {

// Entry n is the text for code n, and entry 0 states how many follow. The numbers passed to report
// in runTests must keep step with this order.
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
// Indexed like kCheck. Codes 1 to 7 come from compare itself, 8 to 18 from segmentDifference and
// 19 to 25 from referenceDifference, so inserting a text means renumbering those returns.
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

// The cast tests nothing at run time, so ob must really be a header; every method here relies on
// that.
ag_xss_header* asHeader(ag_ob* ob)
{
    return static_cast<ag_xss_header*>(ob);
}

// One list of tests serves both check and checkPrint. A failure is handed to report by number, and
// report decides what follows: true ends the tests, false goes on to the next one.
template <typename Report>
void runTests(ag_xss_header* header, Report report)
{
    if (AGI_check_record(header, AG_OB_ID, "AG_XSS_HEADER", kSize) != 0 && report(1))
        return;
    if (ag_check(header->srfA) != 0 && report(2))
        return;
    if (ag_check(header->srfB) != 0 && report(3))
        return;
    if (header->eps < 0.0 && report(4))
        return;
    if (header->ftol < 0.0 && report(5))
        return;
    // Record by record: the links, then the three curves; a broken list is
    // walked no further.
    for (ag_xss_cseg* c = header->cseg0; c; c = AGI_list_next(c, header->cseg0)) {
        // The null tests come first because the later ones follow both links. A sound record is
        // the one its neighbours point back to; in a ring of one, next and prev are the record
        // itself.
        if (!c->next || !c->prev || c->next->prev != c || c->prev->next != c) {
            if (report(6))
                return;
            // Leaves only this loop: the other two lists are still tested when report wants to go
            // on.
            break;
        }
        if (ag_check(c->crv) != 0 && report(7))
            return;
        if (ag_check(c->pcrvA) != 0 && report(8))
            return;
        if (ag_check(c->pcrvB) != 0 && report(9))
            return;
    }
    if (!AGI_list_links_sound(header->pseg0) && report(10))
        return;
    // The last test, so the answer of report no longer matters.
    if (!AGI_list_links_sound(header->refpt0))
        report(11);
}

int check(ag_ob* ob)
{
    return AGI_first_failure([&](auto report) { runTests(asHeader(ob), report); });
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_print_failures(ob, indent, [&](auto report) { runTests(asHeader(ob), report); });
}

// Gives the compare code of the first field that differs, or 0. The cheap vertex ids are tested
// before the curves.
int segmentDifference(const ag_xss_cseg* a, const ag_xss_cseg* b)
{
    if (a->V_id0 != b->V_id0)
        return 8;
    if (a->V_id1 != b->V_id1)
        return 9;
    if (ag_compare(a->crv, b->crv) != 0)
        return 10;
    if (ag_compare(a->pcrvA, b->pcrvA) != 0)
        return 11;
    if (ag_compare(a->pcrvB, b->pcrvB) != 0)
        return 12;
    const int ints[][2] = {{a->tan0, b->tan0}, {a->tan1, b->tan1}, {a->lhsA, b->lhsA},
                           {a->rhsA, b->rhsA}, {a->lhsB, b->lhsB}, {a->rhsB, b->rhsB}};
    // The code follows the position in ints: 13 for tan0, 14 for tan1, and so on. If only lhsA
    // differs, two pairs pass, code has risen to 15, and 15 is the text for lhsA.
    int code = 13;
    for (const auto& pair : ints) {
        if (pair[0] != pair[1])
            return code;
        ++code;
    }
    return 0;
}

int referenceDifference(const ag_xss_refpt* a, const ag_xss_refpt* b)
{
    if (a->V_id != b->V_id)
        return 19;
    // Points in space are compared in 3 coordinates, the parameter points pVa and pVb below in 2.
    if (!ag_q_V_equal(a->Va, b->Va, 3))
        return 20;
    if (!ag_q_V_equal(a->Vb, b->Vb, 3))
        return 21;
    if (!ag_q_V_equal(a->pVa, b->pVa, 2))
        return 22;
    if (!ag_q_V_equal(a->pVb, b->pVb, 2))
        return 23;
    // A single number is passed as a vector of dimension 1, so it is compared by the same rule as
    // the points.
    if (!ag_q_V_equal(&a->dist, &b->dist, 1))
        return 24;
    return a->ptype != b->ptype ? 25 : 0;
}

// The first difference of records taken pairwise along both lists.
template <typename T, typename Difference>
int pairwise(const T* a, const T* b, Difference difference)
{
    // Stops at the end of the shorter list without reporting it, which is why compare tests the
    // counts first. Records are paired by position from the two heads, so equal rings that start
    // at different records can differ here.
    for (const T *pa = a, *pb = b; pa && pb; pa = AGI_list_next(pa, a), pb = AGI_list_next(pb, b))
        if (const int code = difference(pa, pb))
            return code;
    return 0;
}

// Returns 0 for equal headers, otherwise the number of the first difference in kCompare. Tests run
// in a fixed order, so a later difference is hidden by an earlier one: a differing curve in a
// segment (10) is reported before a differing number of point segments (6).
int compare(ag_ob* oa, ag_ob* ob)
{
    ag_xss_header* a = asHeader(oa);
    ag_xss_header* b = asHeader(ob);
    if (ag_compare(a->srfA, b->srfA) != 0)
        return 1;
    if (ag_compare(a->srfB, b->srfB) != 0)
        return 2;
    if (!ag_q_V_equal(&a->eps, &b->eps, 1))
        return 3;
    if (!ag_q_V_equal(&a->ftol, &b->ftol, 1))
        return 4;
    if (AGI_ring_count(a->cseg0) != AGI_ring_count(b->cseg0))
        return 5;
    if (const int code = pairwise(a->cseg0, b->cseg0, segmentDifference))
        return code;
    // Point segments are compared by number alone; their nodes are not looked at.
    if (AGI_ring_count(a->pseg0) != AGI_ring_count(b->pseg0))
        return 6;
    if (AGI_ring_count(a->refpt0) != AGI_ring_count(b->refpt0))
        return 7;
    return pairwise(a->refpt0, b->refpt0, referenceDifference);
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_xss_header));
    if (!memory)
        return nullptr;
    // Constructs the header in the raw memory before its id is set; a failed allocation has
    // already returned null. The size asked for here must match the one deleteHeader gives back.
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
    // Opens the ring at its end, so the walk below stops at a null next instead of coming back to
    // freed memory. For a ring A, B, C this sets C's next to null.
    if (item && item->prev)
        item->prev->next = nullptr;
    while (item) {
        // The successor is read before the record is freed. The comparison with the head also ends
        // a ring that was not opened above; *first keeps the old head until the loop is over.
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
        // With no prev there is no quick way to the last node, so the ring is not opened
        // beforehand; meeting the head again ends the walk.
        ag_xss_pseg_pt* next = node->next == *first ? nullptr : node->next;
        AGI_free_record(&node);
        node = next;
    }
    *first = nullptr;
}

int deleteHeader(ag_ob** ob)
{
    ag_xss_header* header = asHeader(*ob);
    // The surfaces belong to someone else: the references are dropped, and nothing is freed
    // through them.
    header->srfA = header->srfB = nullptr;
    // Must come before the header's own memory is given back, since the list heads are stored in
    // it.
    ag_db_Hsegs_contents(header);
    void* memory = header;
    ag_dal_mem(&memory, sizeof(ag_xss_header));
    *ob = nullptr;
    return 0;
}

int print(ag_ob* ob, int level)
{
    // The level is a depth: 0 or less prints nothing, 1 prints the header's own fields and counts,
    // and more also prints the surfaces, curves and reference points, each object with one level
    // less.
    if (level <= 0)
        return 0;
    ag_xss_header* header = asHeader(ob);
    AGI_printf("AG_XSS_SEGSHP:    %p\n", static_cast<void*>(header));
    AGI_printf("->srfA            %p\n", static_cast<void*>(header->srfA));
    AGI_printf("->srfB            %p\n", static_cast<void*>(header->srfB));
    AGI_printf("->eps             %g\n", header->eps);
    AGI_printf("->ftol            %g\n", header->ftol);
    AGI_printf("->pseg0           %p\n", static_cast<void*>(header->pseg0));
    AGI_printf("->cseg0           %p\n", static_cast<void*>(header->cseg0));
    AGI_printf("->refpt0          %p\n", static_cast<void*>(header->refpt0));
    AGI_printf("Number of psegs:  %d\n", AGI_ring_count(header->pseg0));
    AGI_printf("Number of csegs:  %d\n", AGI_ring_count(header->cseg0));
    AGI_printf("Number of refpts: %d\n", AGI_ring_count(header->refpt0));
    if (level == 1)
        return 0;
    const int below = level - 1;
    const int result = ag_print(header->srfA, below) != 0 ? -1 : 0;
    ag_prstr("\nSurface B\n");
    ag_print(header->srfB, below);
    int i = 0;
    for (ag_xss_cseg* c = header->cseg0; c; c = AGI_list_next(c, header->cseg0), ++i) {
        AGI_printf("\nCurve segment %d:\n", i);
        ag_print(c->crv, below);
    }
    i = 0;
    for (ag_xss_cseg* c = header->cseg0; c; c = AGI_list_next(c, header->cseg0), ++i) {
        AGI_printf("\nCurve segment %d:\n", i);
        ag_prstr("3D curve:\n");
        ag_print(c->crv, below);
        ag_prstr("srfA parameter space curve:\n");
        ag_print(c->pcrvA, below);
        ag_prstr("srfB parameter space curve:\n");
        ag_print(c->pcrvB, below);
    }
    i = 0;
    for (const ag_xss_refpt* r = header->refpt0; r; r = AGI_list_next(r, header->refpt0), ++i) {
        AGI_printf("\nReferenct Point %d:\n", i);
        AGI_printf("  Va = ( %g  %g  %g )\n", r->Va[0], r->Va[1], r->Va[2]);
        AGI_printf("  Vb = ( %g  %g  %g )\n", r->Vb[0], r->Vb[1], r->Vb[2]);
        AGI_printf("  |Va - Vb| = %g   ptype = %d\n", r->dist, r->ptype);
    }
    return result;
}

// Each reference point half way between its two surface points, then the
// curve segments.
int display(ag_ob* ob)
{
    ag_xss_header* header = asHeader(ob);
    int result = 0;
    for (const ag_xss_refpt* r = header->refpt0; r; r = AGI_list_next(r, header->refpt0)) {
        double M[3];
        for (int k = 0; k < 3; ++k)
            M[k] = 0.5 * (r->Va[k] + r->Vb[k]);
        // A failure is remembered in result, but drawing goes on, so one bad point does not hide
        // the rest. With Va = (0, 0, 0) and Vb = (0, 0, 0.02) the point drawn is (0, 0, 0.01).
        if (AGI_display_coordinates(3, M) != 0)
            result = -1;
    }
    for (ag_xss_cseg* c = header->cseg0; c; c = AGI_list_next(c, header->cseg0))
        if (ag_display(c->crv) != 0)
            result = -1;
    return result;
}

ag_ob* index(ag_ob* ob, int i)
{
    // Yields the segment's curve in space, not the segment. The curve still belongs to the header,
    // so the caller must not delete it; null means that no segment was found for i.
    ag_xss_cseg* cseg = AGI_ring_index(asHeader(ob)->cseg0, i);
    return cseg ? cseg->crv : nullptr;
}

int count(ag_ob* ob)
{
    return AGI_ring_count(asHeader(ob)->cseg0);
}

int size(ag_ob* ob)
{
    // Adds up what the header owns: itself, the segments with their three curves, the point
    // segments with their nodes, and the reference points. The surfaces are left out, as in
    // deleteHeader.
    ag_xss_header* header = asHeader(ob);
    int bytes = kSize;
    AGI_visit_ring(header->cseg0, [&](ag_xss_cseg* cseg) {
        bytes += int(sizeof(ag_xss_cseg)) + ag_size(cseg->crv) + ag_size(cseg->pcrvA) + ag_size(cseg->pcrvB);
    });
    AGI_visit_ring(header->pseg0, [&](ag_xss_pseg* pseg) {
        bytes += int(sizeof(ag_xss_pseg));
        // The nodes are linked through next alone, so they are walked by hand with the same end
        // test as in releasePoints.
        for (ag_xss_pseg_pt* node = pseg->pt0; node; node = node->next == pseg->pt0 ? nullptr : node->next)
            bytes += int(sizeof(ag_xss_pseg_pt));
    });
    bytes += AGI_ring_count(header->refpt0) * int(sizeof(ag_xss_refpt));
    return bytes;
}

ag_class_record makeRecord()
{
    // Starts from the common topology record and replaces the methods this class has of its own;
    // whatever is not assigned below keeps the value set there.
    ag_class_record r = AGI_topology_record(AG_OB_ID, "AG_XSS_HEADER", kSize, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.compare = compare;
    r.create = create;
    r.del = deleteHeader;
    AGI_no_stream_form(&r);
    r.index = index;
    r.count = count;
    r.print = print;
    r.size_of = size;
    r.display = display;
    return r;
}

} // namespace

void ag__register_XSS_HEADER_ID(ag_class_record** table)
{
    // Built on the first call and kept for the life of the program, so the pointer handed to the
    // table stays valid.
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_XSS_HEADER_ID, AG_OB_ID, &record);
}

void ag_db_Hsegs_contents(ag_xss_header* header)
{
    if (!header)
        return;
    // Each function frees only what hangs from a record; releaseRing then frees the record itself.
    // As the heads end up null, a second call finds nothing to do.
    releaseRing(&header->pseg0, [](ag_xss_pseg* pseg) { releasePoints(&pseg->pt0); });
    releaseRing(&header->cseg0, [](ag_xss_cseg* cseg) {
        ag_db_crv(&cseg->crv);
        ag_db_crv(&cseg->pcrvA);
        ag_db_crv(&cseg->pcrvB);
    });
    // Reference points own nothing further, so there is nothing to release before the record.
    releaseRing(&header->refpt0, [](ag_xss_refpt*) {});
}
