/*
 * Implements a linked grid of points as a class: static functions fill a record that the function
 * at the end registers, and generic calls reach them through it. Nodes are found from sp1, along
 * unext within a row and vnext from row to row, bounded by nu and nv, so counts and links must
 * agree. Two small walkers, one over nodes and one over points, carry writing, display, the box
 * and the transforms. The box is a shared cache: computed on request, then moved or marked invalid
 * when the transforms move points.
 */
#include "agSpanArray.h"

#include "agBox.h"
#include "agBuild.h"
#include "agDispatch.h"
#include "agLimits.h"
#include "agMemory.h"
#include "agMessage.h"
#include "agPoint.h"
#include "agPrint.h"
#include "agStream.h"
#include "agSurfaceRecords.h"
#include "agVectorQuery.h"

#include <algorithm>
#include <cstring>

namespace {

// A text's position is the code that runChecks reports, so a new test needs its text at the
// matching index and a higher count in entry 0.
const char* const kCheck[] = {
    "0: 23 (number of valid AG_SP_ARRAY ag_check() messages)",
    "1: The AG_SP_ARRAY object class record is corrupt.",
    "2: ->dim < 0",
    "3: ->nu < 0",
    "4: ->nv < 0",
    "5: ->nu > 0 but ->nv == 0",
    "6: ->nv > 0 but ->nu == 0",
    "7: ->nu = ->nv = 0 but ->sp1 or ->spn != NULL",
    "8: ->uprev != NULL on left side",
    "9: ->vprev != NULL on bottom",
    "10: ->vprev == NULL when it shouldn't",
    "11: ->vprev->vnext = itself",
    "12: ->vnext != NULL on top",
    "13: ->vnext == NULL when it shouldn't",
    "14: ->vnext->vprev != itselt",
    "15: ->uprev != NULL on left side",
    "16: ->uprev == NULL when it shouldn't",
    "17: ->uprev->unext != itself",
    "18: ->unext != NULL on right side",
    "19: ->unext == NULL when it shouldn't",
    "20: ->unext->uprev != itself",
    "21: ->nu > actual number of columns",
    "22: ->nv > actual number of rows",
    "23: ->box is bad",
};

const char* const kCompare[] = {
    "0: 5 (number of valid AG_SP_ARRAY ag_compare() messages)",
    "1: different dimensions",
    "2: different ->nu values",
    "3: different ->nv values",
    "4: different points",
    "5: different ->box values",
};

const ag_messages kMessages = {kCheck, kCompare};

ag_sp_array* asArray(ag_ob* ob)
{
    return static_cast<ag_sp_array*>(ob);
}

// Calls visit(node) on every node, row by row from sp1, within the counts;
// false when the grid is short of a node.
template <typename Visit>
bool eachPoint(ag_sp_array* a, Visit visit)
{
    // An empty grid visits nothing and counts as complete. A gap is noticed on reaching it, after
    // the nodes before it have already been visited.
    ag_spnode* row = a->sp1;
    for (int j = 0; j < a->nv; ++j, row = row->vnext) {
        if (!row)
            return false;
        ag_spnode* n = row;
        for (int i = 0; i < a->nu; ++i, n = n->unext) {
            if (!n)
                return false;
            visit(n);
        }
    }
    return true;
}

// Passes failing codes to report, whose true answer ends the run; check and checkPrint thus share
// one set of tests and differ in how far they go.
template <typename Report>
void runChecks(ag_sp_array* a, Report report)
{
    if (ag_check_class_rec(AG_SP_ARRAY_ID, AG_GOB_ID, "AG_SP_ARRAY", int(sizeof(ag_sp_array))) != 0 && report(1))
        return;
    const int counts[] = {
        a->dim < 0 ? 2 : 0,
        a->nu < 0 ? 3 : 0,
        a->nv < 0 ? 4 : 0,
        a->nu > 0 && a->nv == 0 ? 5 : 0,
        a->nv > 0 && a->nu == 0 ? 6 : 0,
        a->nu == 0 && a->nv == 0 && (a->sp1 || a->spn) ? 7 : 0,
    };
    bool walkable = true;
    for (int code : counts)
        if (code) {
            walkable = false;
            if (report(code))
                return;
        }
    if (walkable && a->nu > 0) {
        // The bottom row along its links, the rows above it node by node up
        // from the row below, so that a node skipped by its row's links shows
        // by its own back link.
        int length = 0;
        // Stopping at nu keeps a ring of links from running on. If nu is 4 but three nodes are
        // linked, 21 is reported and the rows are then tested over three columns.
        for (ag_spnode* n = a->sp1; n && length < a->nu; n = n->unext)
            ++length;
        if (length < a->nu && report(21))
            return;
        int j = 0;
        ag_spnode* below = nullptr;  // the first node of the row below
        for (ag_spnode* first = a->sp1; j < a->nv && first; ++j) {
            if (first->uprev && report(8))
                return;
            ag_spnode* n = first;
            ag_spnode* under = below;
            for (int i = 0; i < length && n; ++i) {
                // One node can fail several tests, reported in this order. A stray uprev in the
                // left column has already given 8 above and gives 15 here as well if the run goes
                // on.
                const int failures[] = {
                    j == 0 && n->vprev ? 9 : 0,
                    j > 0 && !n->vprev ? 10 : 0,
                    j > 0 && n->vprev && n->vprev->vnext != n ? 11 : 0,
                    j == a->nv - 1 && n->vnext ? 12 : 0,
                    j < a->nv - 1 && !n->vnext ? 13 : 0,
                    j < a->nv - 1 && n->vnext && n->vnext->vprev != n ? 14 : 0,
                    i == 0 && n->uprev ? 15 : 0,
                    i > 0 && !n->uprev ? 16 : 0,
                    i > 0 && n->uprev && n->uprev->unext != n ? 17 : 0,
                    i == a->nu - 1 && n->unext ? 18 : 0,
                    i < a->nu - 1 && !n->unext ? 19 : 0,
                    i < a->nu - 1 && n->unext && n->unext->uprev != n ? 20 : 0,
                };
                for (int code : failures)
                    if (code && report(code))
                        return;
                if (j == 0) {
                    n = n->unext;
                } else {
                    // Here under steps along the row below and n is found through its vnext.
                    // Counting from 0, column 2 of row 1 is the node above column 2 of row 0, even
                    // if row 1's own links skip it.
                    under = under ? under->unext : nullptr;
                    n = under ? under->vnext : nullptr;
                }
            }
            below = first;
            first = first->vnext;
        }
        if (j < a->nv && report(22))
            return;
    }
    if (ag_box_check(a->box, a->dim) != 0)
        report(23);
}

int check(ag_ob* ob)
{
    return AGI_first_failure([&](auto report) { runChecks(asArray(ob), report); });
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_print_failures(ob, indent, [&](auto report) { runChecks(asArray(ob), report); });
}

int compare(ag_ob* oa, ag_ob* ob)
{
    ag_sp_array* a = asArray(oa);
    ag_sp_array* b = asArray(ob);
    if (a->dim != b->dim)
        return 1;
    if (a->nu != b->nu)
        return 2;
    if (a->nv != b->nv)
        return 3;
    // The grids are walked in step. A missing node or, for a positive dim, missing coordinates
    // count as different points, even when both sides lack them.
    ag_spnode* ra = a->sp1;
    ag_spnode* rb = b->sp1;
    for (int j = 0; j < a->nv; ++j, ra = ra->vnext, rb = rb->vnext) {
        if (!ra || !rb)
            return 4;
        ag_spnode* na = ra;
        ag_spnode* nb = rb;
        for (int i = 0; i < a->nu; ++i, na = na->unext, nb = nb->unext)
            if (!na || !nb || (a->dim > 0 && (!na->P || !nb->P || !ag_q_V_equal(na->P, nb->P, a->dim))))
                return 4;
    }
    return 0;
}

ag_ob* copy(ag_ob* ob)
{
    ag_sp_array* a = asArray(ob);
    ag_sp_array* c = ag_bld_sp_ary(a->nu, a->nv, a->dim);
    if (!c)
        return nullptr;
    ag_spnode* target = nullptr;
    ag_spnode* targetRow = c->sp1;
    ag_spnode* row = a->sp1;
    bool ok = true;
    // The loop's step still runs after ok has turned false, when the source node may be null,
    // hence the guarded links on that side.
    for (int j = 0; ok && j < a->nv; ++j, row = row ? row->vnext : nullptr, targetRow = targetRow->vnext) {
        ag_spnode* n = row;
        target = targetRow;
        for (int i = 0; ok && i < a->nu; ++i, n = n ? n->unext : nullptr, target = target->unext) {
            ok = n && (a->dim == 0 || n->P);
            if (ok && a->dim > 0)
                std::copy(n->P, n->P + a->dim, target->P);
        }
    }
    if (!ok)
        ag_delete(&c);
    return c;
}

int deleteArray(ag_ob** ob)
{
    ag_sp_array* a = asArray(*ob);
    // The record goes last, because releasing the nodes and the box needs its dim.
    ag_db_spt_blk(&a->sp1, a->dim);
    ag_db_mmbox(&a->box, a->dim);
    void* memory = a;
    ag_dal_mem(&memory, sizeof(ag_sp_array));
    *ob = nullptr;
    return 0;
}

int print(ag_ob* ob, int level)
{
    ag_sp_array* a = asArray(ob);
    if (level == 0)
        return 0;
    AGI_printf("spary pointer: %p\n", static_cast<void*>(a));
    AGI_printf("->dim          %d\n", a->dim);
    AGI_printf("->nu           %d\n", a->nu);
    AGI_printf("->nv           %d\n", a->nv);
    if (a->box)
        ag_box_print(a->box, a->dim);
    if (level < 2 || a->nu <= 0 || a->nv <= 0)
        return 0;
    // Climbs to the last row so that printing runs downwards and sp1 ends up at the lower left. A
    // grid short of rows answers -1 with its header already printed.
    ag_spnode* top = a->sp1;
    for (int j = 1; top && j < a->nv; ++j)
        top = top->vnext;
    if (!top)
        return -1;
    for (ag_spnode* row = top; row; row = row->vprev) {
        // One line per coordinate: with dim 3 and nu 4, a grid row takes three lines of four
        // numbers. A node without coordinates prints as 0.
        for (int c = 0; c < a->dim; ++c) {
            int i = 0;
            for (ag_spnode* n = row; n && i < a->nu; n = n->unext, ++i)
                AGI_printf("%10g ", n->P ? n->P[c] : 0.0);
            ag_prstr("\n");
        }
        if (row->vprev)
            ag_prstr("\n");
    }
    ag_prstr("     (->sp1)\n");
    return 0;
}

// Builds the grid and box in locals and stores them at the end, so a failed read leaves the
// object's fields as they were.
int read(void* stream, ag_ob* ob)
{
    ag_sp_array* a = asArray(ob);
    int h[3];
    if (ag_fread_ints(h, 3, stream) != 3)
        return -1;
    const int dim = h[0], nu = h[1], nv = h[2];
    if (dim < 1 || dim > AG_MAX_DIM || nu < 1 || nv < 1 || nu > AG_MAX_COUNT || nv > AG_MAX_COUNT ||
        (long long)nu * nv > AG_MAX_COUNT)
        return -1;
    // Point by point as they arrive, each linked to its left and lower
    // neighbours, so that what was built is one grid from its first node.
    ag_spnode* first = nullptr;
    ag_spnode* rowBelow = nullptr;
    ag_spnode* last = nullptr;
    bool ok = true;
    for (int j = 0; ok && j < nv; ++j) {
        ag_spnode* left = nullptr;
        ag_spnode* below = rowBelow;
        ag_spnode* rowStart = nullptr;
        for (int i = 0; ok && i < nu; ++i) {
            double values[AG_MAX_DIM];
            ok = ag_fread_doubles(values, dim, stream) == dim;
            double* P = ok ? ag_al_dbl(dim) : nullptr;
            void* memory = P ? ag_al_mem(sizeof(ag_spnode)) : nullptr;
            // Short input and failed allocations meet here. P is not yet linked to a node, so the
            // release of the grid further down could not reach it.
            if (!memory) {
                ag_dal_dbl(&P, dim);
                ok = false;
                break;
            }
            std::copy(values, values + dim, P);
            ag_spnode* n = static_cast<ag_spnode*>(memory);
            *n = ag_spnode{nullptr, left, nullptr, below, P};
            // The node was made with its back links set; these lines add the forward ones. In a 2
            // by 2 grid the fourth node has the third as left and the second as below, and both
            // now lead to it.
            if (left)
                left->unext = n;
            if (below)
                below->vnext = n;
            if (!rowStart)
                rowStart = n;
            if (!first)
                first = n;
            left = last = n;
            below = below ? below->unext : nullptr;
        }
        rowBelow = rowStart;
    }
    ag_mmbox* box = nullptr;
    if (!ok || AGI_box_read(stream, dim, &box) != 0) {
        ag_db_spt_blk(&first, dim);
        return -1;
    }
    // A box that its check would call bad is no use: it is computed again on
    // demand.
    if (box && ag_box_check(box, dim) != 0)
        ag_db_mmbox(&box, dim);
    a->dim = dim;
    a->nu = nu;
    a->nv = nv;
    a->sp1 = first;
    a->spn = last;
    a->box = box;
    return 0;
}

int write(ag_ob* ob, void* stream)
{
    ag_sp_array* a = asArray(ob);
    if (a->dim < 1 || a->nu < 1 || a->nv < 1)
        return -1;
    // A first pass looks for gaps before anything goes out, so an incomplete grid leaves the
    // stream untouched.
    bool complete = true;
    if (!eachPoint(a, [&](ag_spnode* n) { complete = complete && n->P; }) || !complete)
        return -1;
    const int h[3] = {a->dim, a->nu, a->nv};
    if (ag_fwrite_ints(h, 3, stream) != 3)
        return -1;
    bool written = true;
    eachPoint(a, [&](ag_spnode* n) { written = written && ag_fwrite_doubles(n->P, a->dim, stream) == a->dim; });
    return written ? ag_box_write(a->box, a->dim, stream) : -1;
}

int sizeOf(ag_ob* ob)
{
    ag_sp_array* a = asArray(ob);
    // A 4 by 4 grid of dim 3 counts 40 + (24 + 40) * 16 = 1064 bytes plus its box. The sum is kept
    // in 64 bits and capped at the largest int.
    long long bytes = 40;
    if (a->nu > 0 && a->nv > 0)
        bytes += (8LL * a->dim + 40) * a->nu * a->nv;
    bytes += ag_box_size(a->box, a->dim);
    return int(std::min<long long>(bytes, 0x7fffffff));
}

// The one scratch point object through which the points are moved and shown.
ag_point* scratchPoint(ag_sp_array* a, ag_spnode* n)
{
    // Its array is the node's own coordinates, so a transform applied to this object changes the
    // grid in place. The next call overwrites it, so the pointer must not be kept.
    static ag_point sm_point;
    sm_point.id = AG_POINT_ID;
    sm_point.dim = a->dim;
    sm_point.box = nullptr;
    sm_point.array = n->P;
    return &sm_point;
}

// A failing point does not stop the walk: the others are still moved and the answer is -1 at the
// end. A short grid also gives -1, with the nodes before the gap moved.
template <typename Move>
int eachMoved(ag_sp_array* a, Move move)
{
    int result = 0;
    if (!eachPoint(a, [&](ag_spnode* n) {
            if (!n->P || move(scratchPoint(a, n)) < 0)
                result = -1;
        }))
        return -1;
    return result;
}

int display(ag_ob* ob)
{
    return eachMoved(asArray(ob), [](ag_point* p) { return ag_display(p); });
}

ag_mmbox* box(ag_ob* ob, int)
{
    ag_sp_array* a = asArray(ob);
    if (a->dim < 1 || (!a->box && !(a->box = ag_bld_mmbox(a->dim))))
        return nullptr;
    // A valid box is returned as it stands, so code that changes coordinates must move or
    // invalidate it, or old extremes are handed out.
    if (ag_q_box_valid(a->box))
        return a->box;
    bool first = true;
    eachPoint(a, [&](ag_spnode* n) {
        if (n->P) {
            // The null for the first point starts the box afresh, so that the leftovers of an
            // invalid box do not enter the extremes.
            ag_box_V_join(first ? nullptr : a->box, n->P, a->box, a->dim);
            first = false;
        }
    });
    return a->box;
}

// Crossed extremes in the first coordinate, 1 above -1, are the mark; the memory stays for the
// next computation.
void invalidate(ag_sp_array* a)
{
    if (a->box && a->box->min && a->box->max) {
        a->box->min[0] = 1.0;
        a->box->max[0] = -1.0;
    }
}

int boxdel(ag_ob* ob, int)
{
    invalidate(asArray(ob));
    return 0;
}

int boxGet(ag_ob* ob, double* min, double* max)
{
    ag_sp_array* a = asArray(ob);
    const ag_mmbox* b = ag_box(a);
    if (!b)
        return -1;
    if (min)
        std::copy(b->min, b->min + a->dim, min);
    if (max)
        std::copy(b->max, b->max + a->dim, max);
    return 0;
}

// Stores the extremes as given, without comparing them with the points; a null side keeps its
// former value.
int boxSet(ag_ob* ob, const double* min, const double* max)
{
    ag_sp_array* a = asArray(ob);
    if (!a->box && !(a->box = ag_bld_mmbox(a->dim)))
        return -1;
    if (min)
        std::copy(min, min + a->dim, a->box->min);
    if (max)
        std::copy(max, max + a->dim, a->box->max);
    return 0;
}

int dim(ag_ob* ob)
{
    return asArray(ob)->dim;
}

int mirror(ag_ob* ob, const double* P, const double* N)
{
    ag_sp_array* a = asArray(ob);
    const int result = eachMoved(a, [&](ag_point* p) { return ag_mirror(p, P, N); });
    // Done whatever the result, since a failed walk may still have moved some points.
    invalidate(a);
    return result;
}

int scale(ag_ob* ob, const double* P, double s)
{
    ag_sp_array* a = asArray(ob);
    const int result = eachMoved(a, [&](ag_point* p) { return ag_scale(p, P, s); });
    // Uniform scaling keeps the box aligned with the axes, so the cached one can follow: about the
    // origin with s = 2, a range of 1 to 3 becomes 2 to 6.
    if (ag_q_box_valid(a->box))
        ag_tr_box_scl(a->box, P, a->dim, s);
    return result;
}

int transform(ag_ob* ob, const double* const* M)
{
    ag_sp_array* a = asArray(ob);
    const int result = eachMoved(a, [&](ag_point* p) { return ag_transform(p, M); });
    invalidate(a);
    return result;
}

int translate(ag_ob* ob, const double* V)
{
    ag_sp_array* a = asArray(ob);
    const int result = eachMoved(a, [&](ag_point* p) { return ag_translate(p, V); });
    if (ag_q_box_valid(a->box))
        ag_tr_box_trn(a->box, V, a->dim);
    return result;
}

} // namespace

void ag__register_SP_ARRAY_ID(ag_class_record** table)
{
    // Built once, on the first call, and static so that the address given to the table outlives
    // this function. Slots not assigned here keep what ag_abstract_record put there.
    static ag_class_record r = [] {
        ag_class_record record = ag_abstract_record(AG_GOB_ID, "AG_SP_ARRAY", int(sizeof(ag_sp_array)), &kMessages);
        record.check = check;
        record.check_print = checkPrint;
        record.compare = compare;
        record.copy = copy;
        record.del = deleteArray;
        record.print = print;
        record.read = read;
        record.write = write;
        record.size_of = sizeOf;
        record.display = display;
        record.box = box;
        record.boxdel = boxdel;
        record.box_get = boxGet;
        record.box_set = boxSet;
        record.dim = dim;
        record.mirror = mirror;
        record.scale = scale;
        record.transform = transform;
        record.translate = translate;
        return record;
    }();
    ag__register_record(table, AG_SP_ARRAY_ID, AG_GOB_ID, &r);
}
