/*
 * Builds, grows, tests, moves, stores and frees axis-aligned boxes kept as two separately
 * allocated arrays of doubles. The record holds no dimension, so a caller has to pass the dim the
 * box was built with; a larger one would run past the arrays. A box starts out reversed and its
 * validity is judged on the first coordinate alone, so writing two numbers is enough to mark it
 * stale. Joins, copies and moves write into arrays that already exist, while the build, read and
 * keep functions can allocate. The geometric tests dereference their boxes directly, so those
 * callers must have a complete box in hand.
 */
#include "agBox.h"

#include "agDispatch.h"
#include "agLimits.h"
#include "agMemory.h"
#include "agPrint.h"
#include "agStream.h"
#include "agTolerance.h"
#include "agTopologyRecords.h"

#include <algorithm>
#include <cmath>
#include <new>

ag_mmbox* ag_bld_mmbox(int dim)
{
    if (dim < 1)
        return nullptr;
    void* memory = ag_al_mem(sizeof(ag_mmbox));
    if (!memory)
        return nullptr;
    ag_mmbox* box = new (memory) ag_mmbox{ag_al_dbl(dim), ag_al_dbl(dim)};
    // One array may have been granted and the other refused, so the half-built box goes through
    // the normal release and nothing is kept.
    if (!box->min || !box->max) {
        ag_db_mmbox(&box, dim);
        return nullptr;
    }
    std::fill(box->min, box->min + dim, 1.0);
    std::fill(box->max, box->max + dim, -1.0);
    return box;
}

void ag_db_mmbox(ag_mmbox** box, int dim)
{
    if (!box || !*box)
        return;
    ag_dal_dbl(&(*box)->min, dim);
    ag_dal_dbl(&(*box)->max, dim);
    // The array pointers live in the record, so the arrays are released before it. The local gives
    // ag_dal_mem the void pointer it takes by address.
    void* memory = *box;
    ag_dal_mem(&memory, sizeof(ag_mmbox));
    *box = nullptr;
}

int ag_q_box_valid(const ag_mmbox* box)
{
    return box && box->min && box->max && box->max[0] >= box->min[0] ? 1 : 0;
}

void ag_box_box_join(const ag_mmbox* a, const ag_mmbox* b, ag_mmbox* out, int dim)
{
    if (!out || (!a && !b))
        return;
    if (!a || !b) {
        ag_box_copy(a ? a : b, out, dim);
        return;
    }
    for (int i = 0; i < dim; ++i) {
        // Each bound is read from both boxes before it is written, which is what allows out to be
        // a or b.
        out->min[i] = std::min(a->min[i], b->min[i]);
        out->max[i] = std::max(a->max[i], b->max[i]);
    }
}

void ag_box_copy(const ag_mmbox* from, ag_mmbox* to, int dim)
{
    if (!from || !to || from == to)
        return;
    for (int i = 0; i < dim; ++i) {
        to->min[i] = from->min[i];
        to->max[i] = from->max[i];
    }
}

void ag_box_V_join(const ag_mmbox* box, const double* P, ag_mmbox* out, int dim)
{
    if (!out || (!box && !P))
        return;
    if (!P) {
        ag_box_copy(box, out, dim);
        return;
    }
    for (int i = 0; i < dim; ++i) {
        // Without a box the point seeds both corners, so earlier contents of out do not enter the
        // result.
        out->min[i] = box ? std::min(box->min[i], P[i]) : P[i];
        out->max[i] = box ? std::max(box->max[i], P[i]) : P[i];
    }
}

int ag_box_Vin(const double* P, const ag_mmbox* box, int dim)
{
    for (int i = dim - 1; i >= 0; --i)
        if (P[i] < box->min[i] || P[i] > box->max[i])
            return 0;
    return 1;
}

int ag_box_Xin(const ag_mmbox* a, const ag_mmbox* b, int dim)
{
    for (int i = dim - 1; i >= 0; --i)
        if (a->min[i] < b->min[i] || a->max[i] > b->max[i])
            return 0;
    return 1;
}

namespace {

// The excess of x below lo or above hi.
double excess(double x, double lo, double hi)
{
    // With bounds 2 and 5, x = 1 gives 1, x = 7 gives 2 and x = 4 gives 0.
    return x < lo ? lo - x : (x > hi ? x - hi : 0.0);
}

} // namespace

double ag_box_Vld2(const ag_mmbox* box, const double* P, int dim)
{
    double sum = 0.0;
    for (int i = 0; i < dim; ++i) {
        const double d = excess(P[i], box->min[i], box->max[i]);
        sum += d * d;
    }
    return sum;
}

int ag_box_pt_eps2(const ag_mmbox* box, const double* P, int dim, double eps2)
{
    double sum = 0.0;
    for (int i = 0; i < dim; ++i) {
        const double d = excess(P[i], box->min[i], box->max[i]);
        sum += d * d;
        // The terms are squares and cannot lower the sum, so passing eps2 once settles the answer:
        // with eps2 = 4, an excess of 3 on the first axis gives 9 and the other axes are skipped.
        if (sum > eps2)
            return 0;
    }
    return 1;
}

int ag_box_Xover(const ag_mmbox* a, const ag_mmbox* b, int dim, double eps)
{
    // Each axis is judged by itself, not by the true distance: gaps of 3 and 4 pass with eps = 4,
    // although ag_box_Xld2 gives 25 for the same boxes.
    for (int i = 0; i < dim; ++i)
        if (b->min[i] - a->max[i] > eps || a->min[i] - b->max[i] > eps)
            return 0;
    return 1;
}

double ag_box_Xld2(const ag_mmbox* a, const ag_mmbox* b, int dim)
{
    double sum = 0.0;
    for (int i = 0; i < dim; ++i) {
        double gap = 0.0;
        if (a->max[i] < b->min[i])
            gap = b->min[i] - a->max[i];
        else if (b->max[i] < a->min[i])
            gap = a->min[i] - b->max[i];
        sum += gap * gap;
    }
    return sum;
}

void ag_pt_mid_box(const ag_mmbox* box, double* out, int dim)
{
    for (int i = 0; i < dim; ++i)
        out[i] = (box->min[i] + box->max[i]) * 0.5;
}

int ag_q_box_line(const ag_mmbox* box, const double* P0, const double* P1, int dim, double eps)
{
    // Clips the parameter range of P0 + t (P1 - P0) slab by slab.  Both ends
    // beyond one face reject before any division.
    double enter = 0.0, leave = 1.0;
    for (int i = 0; i < dim; ++i) {
        const double lo = box->min[i] - eps, hi = box->max[i] + eps;
        if ((P0[i] <= lo && P1[i] <= lo) || (P0[i] >= hi && P1[i] >= hi))
            return 0;
        const double d = P1[i] - P0[i];
        // Dividing by a nearly zero d would give useless parameters. Both ends beyond one face
        // were ruled out above, so this axis puts no limit on t.
        if (std::fabs(d) < AG_tol_machsqrt)
            continue;
        const double t1 = (lo - P0[i]) / d, t2 = (hi - P0[i]) / d;
        // The sign of d decides which face is crossed first. For a slab from 0 to 2, going from -1
        // to 3 gives t1 = 0.25 and t2 = 0.75; going from 3 to -1 gives 0.75 and 0.25, so they are
        // swapped.
        const double in = d < 0.0 ? t2 : t1;
        const double out = d < 0.0 ? t1 : t2;
        if (in > leave || enter > out)
            return 0;
        // The range enter..leave is the part of the segment inside all slabs so far; the test
        // above keeps it from becoming empty.
        enter = std::max(enter, in);
        leave = std::min(leave, out);
    }
    return 1;
}

int ag_tr_box_trn(ag_mmbox* box, const double* V, int dim)
{
    if (!box || !V || !box->min || !box->max || dim <= 0)
        return -1;
    for (int i = 0; i < dim; ++i) {
        box->min[i] += V[i];
        box->max[i] += V[i];
    }
    return 0;
}

int ag_tr_box_scl(ag_mmbox* box, const double* centre, int dim, double s)
{
    if (!box || !centre || !box->min || !box->max || dim <= 0)
        return -1;
    for (int i = 0; i < dim; ++i) {
        // This equals centre + s * (bound - centre): with s = 2, centre 1 and bound 2 it gives 4 -
        // 1 = 3.
        box->min[i] = s * box->min[i] + (1.0 - s) * centre[i];
        box->max[i] = s * box->max[i] + (1.0 - s) * centre[i];
    }
    return 0;
}

int ag_box_check(const ag_mmbox* box, int dim)
{
    if (!box)
        return 0;
    if (dim < 0)
        return 1;
    if (dim == 0)
        return box->min ? 2 : (box->max ? 3 : 0);
    if (!box->min)
        return 4;
    if (!box->max)
        return 5;
    for (int i = dim - 1; i >= 0; --i)
        if (box->min[i] > box->max[i])
            return 6;
    return 0;
}

int ag_box_size(const ag_mmbox* box, int dim)
{
    if (!box)
        return 0;
    const int array = dim > 0 ? dim * int(sizeof(double)) : 0;
    return int(sizeof(ag_mmbox)) + (box->min ? array : 0) + (box->max ? array : 0);
}

namespace {

void printCorner(const char* label, const double* values, int dim)
{
    ag_prstr(label);
    if (!values) {
        ag_prstr(" is NULL");
    } else {
        for (int i = 0; i < dim; ++i)
            AGI_printf(" %10g", values[i]);
    }
    ag_prstr("\n");
}

} // namespace

int ag_box_print(const ag_mmbox* box, int dim)
{
    if (!box) {
        ag_prstr("bounding box is NULL\n");
        return 0;
    }
    printCorner("bounding box min", box->min, dim);
    printCorner("             max", box->max, dim);
    return 0;
}

int ag_box_write(const ag_mmbox* box, int dim, void* stream)
{
    if (!stream)
        return -1;
    // A nonzero n also guarantees that the box and both arrays exist, which the writes below rely
    // on.
    const int n = box && box->min && box->max && dim > 0 ? dim : 0;
    if (ag_fwrite_ints(&n, 1, stream) != 1)
        return -1;
    if (n == 0)
        return 0;
    if (ag_fwrite_doubles(box->min, n, stream) != n || ag_fwrite_doubles(box->max, n, stream) != n)
        return -1;
    return 0;
}

namespace {

// The corners are read before the box is built, so that a stream cut short
// costs no memory.
ag_mmbox* readCorners(void* stream, int n)
{
    // Holds both corners at the largest dimension. n must not exceed AG_MAX_DIM, the limit both
    // callers hand to AGI_fread_count.
    double corners[2 * AG_MAX_DIM];
    if (ag_fread_doubles(corners, 2 * n, stream) != 2 * n)
        return nullptr;
    ag_mmbox* box = ag_bld_mmbox(n);
    if (box) {
        // The stream holds the whole min corner first: for n = 3, values 0 to 2 are min and 3 to 5
        // are max.
        std::copy(corners, corners + n, box->min);
        std::copy(corners + n, corners + 2 * n, box->max);
    }
    return box;
}

} // namespace

ag_mmbox* ag_box_read(void* stream)
{
    int n = 0;
    if (!stream || AGI_fread_count(&n, AG_MAX_DIM, stream) != 0 || n == 0)
        return nullptr;
    return readCorners(stream, n);
}

// The old pointer in *box is overwritten without being freed, so it must not be the last one to a
// live box.
int AGI_box_read(void* stream, int dim, ag_mmbox** box)
{
    *box = nullptr;
    int n = 0;
    if (!stream || AGI_fread_count(&n, AG_MAX_DIM, stream) != 0 || (n != 0 && n != dim))
        return -1;
    if (n == 0)
        return 0;
    *box = readCorners(stream, n);
    return *box ? 0 : -1;
}

void ag_set_box_assy(ag_assembly* assembly)
{
    if (!assembly || !assembly->part0 || !assembly->box)
        return;
    // Parts keep no box: each stands for the box of its outer shell.
    bool found = false;
    ag_part* part = assembly->part0;
    do {
        const ag_mmbox* box = part->oshell ? ag_box(part->oshell) : nullptr;
        if (box) {
            // The first box found replaces the old contents, which a join would have kept; later
            // ones grow the result in place.
            if (found)
                ag_box_box_join(assembly->box, box, assembly->box, 3);
            else
                ag_box_copy(box, assembly->box, 3);
            found = true;
        }
        // The chain of parts may end in null or lead back to part0; either one stops the walk.
        part = part->next;
    } while (part && part != assembly->part0);
}

void AGI_box_invalidate(ag_mmbox* box)
{
    // The arrays stay allocated, and the first coordinate is enough because ag_q_box_valid reads
    // no other.
    if (box && box->min && box->max) {
        box->min[0] = 1.0;
        box->max[0] = -1.0;
    }
}

ag_mmbox* AGI_kept_box(ag_mmbox** box, int dim)
{
    // A box already present is returned as it is, so dim must match the one it was built with.
    if (!*box)
        *box = ag_bld_mmbox(dim);
    return *box;
}

int AGI_box_out(const ag_mmbox* box, int dim, double* min, double* max)
{
    if (!box || !box->min || !box->max || dim < 1)
        return -1;
    if (min)
        std::copy(box->min, box->min + dim, min);
    if (max)
        std::copy(box->max, box->max + dim, max);
    return 0;
}

int AGI_box_in(ag_mmbox** box, int dim, const double* min, const double* max)
{
    // A corner passed as null keeps its earlier values, which in a box built here are the empty
    // ones. The order of the bounds is not checked.
    if (!AGI_kept_box(box, dim))
        return -1;
    if (min)
        std::copy(min, min + dim, (*box)->min);
    if (max)
        std::copy(max, max + dim, (*box)->max);
    return 0;
}
