/*
 * Copies, creates and normalises the sharing of knot doubles, where equal addresses, not equal
 * values, make nodes part of one multiple knot. The templates walk a line of items from its first
 * one; SplineLine and SurfaceLine let the same code serve a spline's nodes and a surface's columns
 * or rows. Joining keeps a fixed order: one double per item, near knots merged, the domain's ends
 * set apart, then long runs and small gaps repaired.
 */
#include "agKnotShare.h"

#include "agMemory.h"
#include "agSpline.h"
#include "agSurfaceRecords.h"
#include "agTolerance.h"

#include <algorithm>
#include <cmath>

namespace {

// A line of knots: the nodes of a spline, or the columns (rows) of a surface
// seen along its first row (column).  Setting an item's knot sets it for every
// node the item stands for.
struct SplineLine
{
    using Item = ag_cnode*;

    // start and end carry the domain's two end knots; first may lie before start, as the walk
    // takes in the outer knots too.
    Item first, start, end;
    int degree;

    explicit SplineLine(const ag_spline* bs)
        : first(AGI_getFirstSplineNode(bs)), start(bs->node0), end(bs->noden), degree(bs->degree)
    {
    }
    static Item next(Item n) { return n->next; }
    static Item prev(Item n) { return n->prev; }
    static double* knot(Item n) { return n->t; }
    static void setKnot(Item n, double* t) { n->t = t; }
};

struct SurfaceLine
{
    using Item = ag_snode*;

    Item first = nullptr, start = nullptr, end = nullptr;
    int degree = 0;
    int direction;  // 0 the u knots along the first row, 1 the v knots along the first column

    SurfaceLine(const ag_surface* srf, int along) : direction(along)
    {
        // Without a net the items stay null and the degree 0, which joinKnots turns away and the
        // other walks pass over.
        first = AGI_getFirstSurfaceNode(srf);
        if (!first)
            return;
        degree = along == 0 ? srf->mu : srf->mv;
        const int spans = along == 0 ? srf->nu : srf->nv;
        // The first item has index 1 - m, so m - 1 steps lead to knot 0, two of them for degree 3;
        // end lies one step per span further on.
        start = first;
        for (int i = 1; i < degree && start; ++i)
            start = next(start);
        end = start;
        for (int i = 0; i < spans && end; ++i)
            end = next(end);
    }
    Item next(Item n) const { return AGI_snode_next(n, direction); }
    Item prev(Item n) const { return AGI_snode_prev(n, direction); }
    double* knot(Item n) const { return AGI_snode_knot(n, direction); }
    void setKnot(Item n, double* t) const
    {
        // Walks across the line from n forward only, so n must lie in the first row (or column)
        // for the whole column (or row) to get the knot.
        for (ag_snode* s = n; s; s = AGI_snode_next(s, 1 - direction))
            (direction == 0 ? s->u : s->v) = t;
    }
};

double* newKnot(double value)
{
    double* t = ag_al_dbl(1);
    if (t)
        *t = value;
    return t;
}

// Gives every item from `from` on that still holds `old` the knot t.
template <typename Line>
void reassign(const Line& line, typename Line::Item from, const double* old, double* t)
{
    // Compares addresses and stops at the first item holding another double, so only the rest of
    // one run moves. The old double is not freed here.
    for (auto n = from; n && line.knot(n) == old; n = line.next(n))
        line.setKnot(n, t);
}

template <typename Line>
void duplicate(const Line& source, const Line& target)
{
    const double* sourceKnot = nullptr;
    double* copy = nullptr;
    for (auto s = source.first, t = target.first; s && t; s = source.next(s), t = target.next(t)) {
        if (!source.knot(s)) {
            target.setKnot(t, nullptr);
            // Forgetting the last address makes an item after a gap start a new run, even if it
            // holds the same double as the item before the gap.
            sourceKnot = nullptr;
            continue;
        }
        if (source.knot(s) != sourceKnot) {
            sourceKnot = source.knot(s);
            if (!(copy = newKnot(*sourceKnot)))
                return;
        }
        target.setKnot(t, copy);
    }
}

// Clamped uniform knots over [0, n], or for form 2 one knot per item numbered
// on from the first; items are counted from 1 - m.
template <typename Line>
void uniform(const Line& line, int spans, bool periodic)
{
    // The double that the next item may join, set only while the index is in a clamped end. For
    // degree 3 and 2 spans the indices -2 to 4 get 0 0 0 1 2 2 2 in three doubles: index 0 still
    // joins and then clears it, and index 2 starts the last run.
    double* shared = nullptr;
    int i = 1 - line.degree;
    for (auto n = line.first; n; n = line.next(n), ++i) {
        const bool joinsShared = !periodic && shared && (i <= 0 || i > spans);
        double* t = joinsShared ? shared : newKnot(periodic ? double(i) : double(std::clamp(i, 0, spans)));
        if (!t)
            return;
        line.setKnot(n, t);
        if (!periodic)
            shared = (i < 0 || i >= spans) ? t : nullptr;
    }
}

// The passes depend on each other: merging frees doubles, so neighbours must not share them
// beforehand, and the repair counts runs by address, so it needs the merged state.
template <typename Line>
void joinKnots(const Line& line)
{
    using Item = typename Line::Item;
    if (!line.first || line.degree < 1)
        return;

    // One double per item.
    const double* run = nullptr;
    // run keeps the address of the run's first item, so three items sharing one double end with
    // that one and two new ones.
    for (Item n = line.first; n; n = line.next(n)) {
        double* t = line.knot(n);
        if (t && t == run) {
            if (!(t = newKnot(*run)))
                break;
            line.setKnot(n, t);
        } else {
            run = t;
        }
    }

    // The join tolerance grows with the knots' size.
    Item last = line.first;
    for (Item n = line.first; n; n = line.next(n))
        last = n;
    double rel = 0.0;
    if (line.end && line.start && line.knot(line.start) && line.knot(line.end) && line.knot(line.first) &&
        line.knot(last)) {
        // Knots from 0 to 1000 give a relative tolerance of 1e-7, which counts only where it
        // exceeds AG_tol_knot.
        const double size = std::max(std::fabs(*line.knot(line.first)), std::fabs(*line.knot(last)));
        rel = size < 1e-10 ? 1e-20 : size * 1e-10;
    }
    const double tol = std::max(AG_tol_knot, rel);

    // Each knot is measured against the double its predecessor now holds, so a merged run does not
    // creep: with knots at 0, 0.6 and 1.2 tolerances the second joins 0 and the third stays. A
    // knot below its predecessor joins it as well.
    for (Item p = line.first, n = line.next(p); n; p = n, n = line.next(n)) {
        double* t = line.knot(n);
        if (t && line.knot(p) && t != line.knot(p) && *t - *line.knot(p) < tol) {
            // The items must let go of the double before it is freed.
            reassign(line, n, t, line.knot(p));
            ag_dal_dbl(&t, 1);
        }
    }

    // The domain's ends keep doubles of their own.
    if (line.start && line.knot(line.start) && line.next(line.start) &&
        line.knot(line.next(line.start)) == line.knot(line.start)) {
        // The new double has the same value, so it is a gap of 0, which the repair below then
        // widens.
        double* t = newKnot(*line.knot(line.start));
        if (t)
            reassign(line, line.next(line.start), line.knot(line.start), t);
    }
    if (line.end && line.knot(line.end) && line.prev(line.end) &&
        line.knot(line.prev(line.end)) == line.knot(line.end)) {
        // Here the end item and those after it take the new double, and the inner neighbours keep
        // the old one.
        double* t = newKnot(*line.knot(line.end));
        if (t)
            reassign(line, line.end, line.knot(line.end), t);
    }

    // Repair: runs no longer than the degree, distinct knots at least 1e-10
    // apart.  Every change moves a knot forward or shortens a run, so the passes
    // end; the bound only guards against values that cannot be ordered.
    int items = 0;
    for (Item n = line.first; n; n = line.next(n))
        ++items;
    const long long passes = (long long)items * items + 16;
    for (long long pass = 0; pass < passes; ++pass) {
        bool changed = false;
        // A pass stops at its first change and the next starts again from the first item, since a
        // moved knot can lengthen a run or close a gap elsewhere.
        for (Item head = line.first; head && !changed;) {
            double* t = line.knot(head);
            if (!t) {
                head = line.next(head);
                continue;
            }
            int length = 0;
            Item surplus = nullptr;
            Item after = head;
            for (; after && line.knot(after) == t; after = line.next(after)) {
                // Marks the first item past the allowed length: in a run of 5 with degree 3 the
                // fourth, so the last two items move on together.
                if (length == line.degree)
                    surplus = after;
                ++length;
            }
            if (surplus) {
                double* moved = newKnot(*t + 1e-10);
                if (!moved)
                    return;
                reassign(line, surplus, t, moved);
                changed = true;
            } else if (after && line.knot(after) && *line.knot(after) - *t < 1e-10) {
                // Writing through the shared double moves the whole following run at once. The
                // step is 2e-10 unless the knots are large: around 1e6 it is 1e-9, as a smaller
                // one would near the spacing of doubles.
                const double next = *line.knot(after);
                double delta = (std::fabs(*t) + std::fabs(next)) * 0.5 * 1e-15;
                if (!(delta > 1e-10))
                    delta = 2e-10;
                *line.knot(after) = *t + delta;
                changed = true;
            }
            head = after;
        }
        if (!changed)
            return;
    }
}

} // namespace

int ag_mlt_kn_bs(const ag_cnode* node)
{
    if (!node || !node->t)
        return 0;
    int count = 1;
    // Equal values in separate doubles are not counted together, which is why joinKnots matters to
    // this result.
    for (const ag_cnode* n = node->prev; n && n->t == node->t; n = n->prev)
        ++count;
    for (const ag_cnode* n = node->next; n && n->t == node->t; n = n->next)
        ++count;
    return count;
}

ag_snode* AGI_getFirstSurfaceNode(const ag_surface* srf)
{
    if (!srf || !srf->node0)
        return nullptr;
    ag_snode* n = srf->node0;
    while (n->uprev)
        n = n->uprev;
    while (n->vprev)
        n = n->vprev;
    return n;
}

void ag_set_bs_dup_kn(const ag_spline* source, ag_spline* target)
{
    if (source && target)
        duplicate(SplineLine(source), SplineLine(target));
}

void ag_set_srf_dup_knu(const ag_surface* source, ag_surface* target)
{
    if (source && target)
        duplicate(SurfaceLine(source, 0), SurfaceLine(target, 0));
}

void ag_set_srf_dup_knv(const ag_surface* source, ag_surface* target)
{
    if (source && target)
        duplicate(SurfaceLine(source, 1), SurfaceLine(target, 1));
}

void ag_set_srf_sim_knu(ag_surface* srf)
{
    if (srf)
        uniform(SurfaceLine(srf, 0), srf->nu, srf->formu == 2);
}

void ag_set_srf_sim_knv(ag_surface* srf)
{
    if (srf)
        uniform(SurfaceLine(srf, 1), srf->nv, srf->formv == 2);
}

void AGI_joinSplineKnotPointers(ag_spline* bs)
{
    if (bs)
        joinKnots(SplineLine(bs));
}

// Runs and gaps are judged along the first row alone; the other rows follow through setKnot.
void AGI_joinKnotPointersInU(ag_surface* srf)
{
    if (srf)
        joinKnots(SurfaceLine(srf, 0));
}

void AGI_joinKnotPointersInV(ag_surface* srf)
{
    if (srf)
        joinKnots(SurfaceLine(srf, 1));
}
