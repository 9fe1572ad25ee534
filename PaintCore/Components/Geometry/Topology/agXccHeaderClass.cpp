/*
 * Gives headers of curve-curve results their behaviour as a class: makeRecord gathers the
 * functions below into one class record, and registering puts that record in the table, through
 * which they are then reached. A header points at two curves that it shares with others and holds
 * a list of points that goes when it goes. Copy, delete and size all follow that split. The check
 * and its printing form run the same tests and differ only in the reporter they pass.
 */
#include "agXccHeaderClass.h"

#include "agBuild.h"
#include "agCurve.h"
#include "agIntersectionRecords.h"
#include "agMemory.h"
#include "agMessage.h"
#include "agPrint.h"
#include "agResultHeaderMethods.h"
#include "agTopologyMethods.h"
#include "agVectorQuery.h"

#include <algorithm>
#include <new>

namespace {

// An entry's index is the code that runTests reports, and entry 0 gives the highest code. A new
// test needs a new entry and a new number there.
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

// The cast is unchecked, so the object must already be known to be of this class.
ag_xcc_header* asHeader(ag_ob* ob)
{
    return static_cast<ag_xcc_header*>(ob);
}

// A report that answers true ends the run, and one that answers false lets the later tests go on.
// The last test has nothing after it, so its answer is not used.
template <typename Report>
void runTests(ag_xcc_header* header, Report report)
{
    if (AGI_check_record(header, AG_OB_ID, "AG_XCC_HEADER", kSize) != 0 && report(1))
        return;
    // An empty list first: a new header reports it, not its missing curves.
    if (!header->ccxd0 && report(4))
        return;
    if (!header->crvA && report(2))
        return;
    if (!header->crvB)
        report(3);
}

int check(ag_ob* ob)
{
    return AGI_first_failure([&](auto report) { runTests(asHeader(ob), report); });
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_print_failures(ob, indent, [&](auto report) { runTests(asHeader(ob), report); });
}

// The first difference of two records, by compare code; 0 when alike.
int recordDifference(const ag_ccxd* a, const ag_ccxd* b)
{
    const struct
    {
        const double* x;
        const double* y;
        int n;
    } vectors[] = {{&a->s, &b->s, 1}, {&a->t, &b->t, 1}, {a->A, b->A, 3}, {a->B, b->B, 3}, {&a->dist, &b->dist, 1}};
    // The codes run on through both tables, so their order must match kCompare. With s and t alike
    // and A different, code has gone 5, 6, 7 and 7 is returned. After the five vectors it stands
    // at 10, the code of at_s_knot.
    int code = 5;
    for (const auto& v : vectors) {
        if (!ag_q_V_equal(v.x, v.y, v.n))
            return code;
        ++code;
    }
    const int ints[][2] = {{a->at_s_knot, b->at_s_knot}, {a->at_t_knot, b->at_t_knot}, {a->md_A_to_B, b->md_A_to_B},
                           {a->md_B_to_A, b->md_B_to_A}, {a->parallel, b->parallel},   {a->from, b->from},
                           {a->to, b->to}};
    for (const auto& pair : ints) {
        if (pair[0] != pair[1])
            return code;
        ++code;
    }
    return 0;
}

int compare(ag_ob* oa, ag_ob* ob)
{
    ag_xcc_header* a = asHeader(oa);
    ag_xcc_header* b = asHeader(ob);
    if (ag_compare(a->crvA, b->crvA) != 0)
        return 1;
    if (ag_compare(a->crvB, b->crvB) != 0)
        return 2;
    const ag_ccxd* pa = a->ccxd0;
    const ag_ccxd* pb = b->ccxd0;
    // The loop goes on while either list has a point, so a length difference shows only after the
    // shared points are found alike. With three points against two, the third round has pa but no
    // pb and gives 3. Two empty lists are alike.
    for (; pa || pb; pa = AGI_list_next(pa, a->ccxd0), pb = AGI_list_next(pb, b->ccxd0)) {
        if (!pb)
            return 3;
        if (!pa)
            return 4;
        if (const int code = recordDifference(pa, pb))
            return code;
    }
    return 0;
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_xcc_header));
    if (!memory)
        return nullptr;
    // Built in place in memory from ag_al_mem, which is why deleteHeader gives it back through
    // ag_dal_mem with the same size.
    ag_xcc_header* header = new (memory) ag_xcc_header();
    header->id = AG_XCC_HEADER_ID;
    header->eps = -1.0;
    return header;
}

int deleteHeader(ag_ob** ob)
{
    ag_xcc_header* header = asHeader(*ob);
    // The curves are only let go, not deleted, since a copy points at the same ones. The list of
    // points belongs to this header alone and is released with it.
    header->crvA = header->crvB = nullptr;
    ag_db_ccxdl_eps(&header->ccxd0);
    void* memory = header;
    ag_dal_mem(&memory, sizeof(ag_xcc_header));
    *ob = nullptr;
    return 0;
}

ag_ob* copy(ag_ob* ob)
{
    ag_xcc_header* src = asHeader(ob);
    auto* header = static_cast<ag_xcc_header*>(ag_create(AG_XCC_HEADER_ID));
    if (!header)
        return nullptr;
    header->crvA = src->crvA;
    header->crvB = src->crvB;
    // An empty list is null as well, so a null result alone could not tell a failed copy from an
    // empty source.
    bool failed = false;
    header->ccxd0 = AGI_list_copy(src->ccxd0, &failed);
    if (failed) {
        ag_delete(&header);
        return nullptr;
    }
    return header;
}

int print(ag_ob* ob, int level)
{
    if (level <= 0)
        return 0;
    ag_xcc_header* header = asHeader(ob);
    AGI_printf("eps = %g  crvA = %p  crvB = %p  %d points.\n", header->eps, static_cast<void*>(header->crvA),
               static_cast<void*>(header->crvB), AGI_ring_count(header->ccxd0));
    // Level 1 stops at the summary line. The points need both curves, as the number of coordinates
    // is read from crvA.
    if (level == 1 || !header->crvA || !header->crvB)
        return 0;
    // A record is compared over three coordinates of A and B, so no more are printed. The first
    // shares a row with s, t and the distance, and each other one gets its own row: one more for
    // dim 2, two for dim 3.
    const int dim = std::min(header->crvA->dim, 3);
    for (const ag_ccxd* x = header->ccxd0; x; x = AGI_list_next(x, header->ccxd0)) {
        AGI_printf("crvA(%10g) = %12g    crvB(%10g) = %12g    |A-B| = %10g\n", x->s, x->A[0], x->t, x->B[0],
                   x->dist);
        for (int i = 1; i < dim; ++i)
            AGI_printf("                   %12g                       %12g\n", x->A[i], x->B[i]);
    }
    return 0;
}

int display(ag_ob* ob)
{
    ag_xcc_header* header = asHeader(ob);
    if (!header->crvA || !header->crvB)
        return -1;
    const int dim = header->crvA->dim;
    for (ag_ccxd* x = header->ccxd0; x; x = AGI_list_next(x, header->ccxd0)) {
        AGI_display_coordinates(dim, x->A);
        // At distance 0 the two points coincide, and one is enough.
        if (x->dist > 0.0)
            AGI_display_coordinates(dim, x->B);
    }
    return 0;
}

int size(ag_ob* ob)
{
    // The curves are left out because the header does not own them.
    return kSize + AGI_ring_count(asHeader(ob)->ccxd0) * int(sizeof(ag_ccxd));
}

ag_class_record makeRecord()
{
    ag_class_record r = AGI_topology_record(AG_OB_ID, "AG_XCC_HEADER", kSize, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.compare = compare;
    r.copy = copy;
    r.create = create;
    r.del = deleteHeader;
    AGI_no_stream_form(&r);
    r.print = print;
    r.size_of = size;
    r.display = display;
    return r;
}

} // namespace

void ag__register_XCC_HEADER_ID(ag_class_record** table)
{
    // Built on the first call and kept to the end of the program, so the address handed to the
    // table stays valid.
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_XCC_HEADER_ID, AG_OB_ID, &record);
}
