/*
 * Edits the net of linked nodes behind a surface: clamping its ends, removing knots, swapping its
 * directions, splitting a patch and copying. Most helpers serve u and v with one body, where d is
 * the direction worked on (0 for u, 1 for v) and o = 1 - d runs across it. A whole line across
 * points at one knot double, so a single write moves the knot for the line, and pointer equality
 * tells a repeated knot from two knots of equal value. Clamping tests both ends before it changes
 * either, and removal makes its checks before its first write. Recomputed control points make the
 * stored box stale, so it is marked invalid afterwards.
 */
#include "agSurfaceKnots.h"

#include "agBezStore.h"
#include "agBox.h"
#include "agBuild.h"
#include "agDispatch.h"
#include "agKnotShare.h"
#include "agLimits.h"
#include "agMemory.h"
#include "agSurfaceProcedural.h"
#include "agSpline.h"
#include "agSubStructure.h"
#include "agNetWalk.h"
#include "agSurfaceQueries.h"
#include "agTolerance.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Sets the first coordinate's minimum above its maximum, which no real box has, and keeps the
// box's memory for later use. Only coordinate 0 is touched, so the others hold old values.
void invalidateBox(ag_surface* srf)
{
    if (srf->box && srf->box->min && srf->box->max) {
        srf->box->min[0] = 1.0;
        srf->box->max[0] = -1.0;
    }
}

// Points every node of the line across through n (the column of a u knot, the
// row of a v knot) at the knot double t.
void shareAcross(ag_snode* n, int d, double* t)
{
    // The walk first goes back to the line's beginning, so n may be any node on it. Only pointers
    // are replaced: the double they held before is not freed here, and the caller must do that
    // once no line uses it.
    const int o = 1 - d;
    while (AGI_snode_prev(n, o))
        n = AGI_snode_prev(n, o);
    for (; n; n = AGI_snode_next(n, o))
        (d == 0 ? n->u : n->v) = t;
}

// One end of a direction seen from its own side: the start as it is, the end
// mirrored (knot index i reads the knot of column n - i, negated, and control
// index h the point of column n + m - 1 - h), so that both are clamped by one
// routine.
struct End
{
    // Knot indices run from 1 - m to m: 0 is the end knot, negative ones lie outside the domain
    // and positive ones inside. Control index h depends on the knots h - m + 1 to h.
    ag_surface* srf;
    int d;
    bool mirrored;
    int m, n;

    ag_snode* endNode() const { return mirrored ? srf->noden : srf->node0; }
    // The node of column (or row) c counted in the surface's own indices, along
    // the line of node0.
    ag_snode* line(int c) const { return AGI_snode_step(srf->node0, d, c); }
    ag_snode* knotNode(int i) const { return line(mirrored ? n - i : i); }
    double knot(int i) const
    {
        // Mirroring reverses the order of the knots and the negation makes them rise again, so the
        // clamping formulas hold unchanged at the far end.
        const double* t = AGI_snode_knot(knotNode(i), d);
        return mirrored ? -*t : *t;
    }
    // With m = 3 and n = 2 there are n + m = 5 control columns, 0 to 4; seen from the far end, h =
    // 0 is column 4 and h = 3 is column 1.
    int pointColumn(int h) const { return mirrored ? n + m - 1 - h : h; }
    // The multiplicity of the end knot, counted away from the domain.
    int multiplicity() const
    {
        // Runs are found by comparing pointers, so a neighbouring knot with an equal value but its
        // own double is not counted.
        int count = 0;
        for (ag_snode* k = endNode(); k && AGI_snode_knot(k, d) == AGI_snode_knot(endNode(), d);
             k = mirrored ? AGI_snode_next(k, d) : AGI_snode_prev(k, d))
            ++count;
        return count;
    }
};

// The result of planClamp, held apart from the surface so that both ends can be planned before
// either is applied.
struct Clamp
{
    double s;       // the new end in the end's own orientation
    int inserts;    // m - c
};

// Whether the end can be clamped at x (in the end's orientation), and how.
bool planClamp(const End& e, double x, Clamp* plan)
{
    // applyClamp reads this whole window and follows its nodes without further tests, so a gap
    // anywhere in it refuses the clamp here.
    for (int i = 1 - e.m; i <= e.m; ++i) {
        const ag_snode* k = e.knotNode(i);
        if (!k || !AGI_snode_knot(k, e.d))
            return false;
    }
    const double a = e.knot(0);
    // The first knot after the end's run: where the first span ends.
    const ag_snode* end = e.endNode();
    // Walks into the domain past lines that share the end's double, so b is the first separate
    // knot even when the run goes on inward.
    const ag_snode* next = end;
    while (next && AGI_snode_knot(next, e.d) == AGI_snode_knot(end, e.d))
        next = e.mirrored ? AGI_snode_prev(next, e.d) : AGI_snode_next(next, e.d);
    if (!next)
        return false;
    const double b = e.mirrored ? -*AGI_snode_knot(next, e.d) : *AGI_snode_knot(next, e.d);
    // The new end has to stay short of b by the knot tolerance, since the triangle in applyClamp
    // works on the first span only.
    if (!std::isfinite(x) || x >= b - AG_tol_knot)
        return false;
    // At or below the old end, the old value stays and only the missing copies are inserted:
    // degree 3 with a run of 1 needs 2 inserts, with a run of 3 none. A new value inside the span
    // has no copies yet, so it needs all m.
    if (x <= a + AG_tol_knot)
        *plan = Clamp{a, e.m - e.multiplicity()};
    else
        *plan = Clamp{x, e.m};
    return true;
}

// Needs a plan from planClamp for the same end. Control points are computed first, because the
// knots they depend on are overwritten afterwards.
void applyClamp(const End& e, const Clamp& plan)
{
    ag_surface* srf = e.srf;
    const int m = e.m, k = plan.inserts, o = 1 - e.d;
    const int size = AGI_srf_point_size(srf);
    if (k > 0) {
        // The window is copied once, before any knot is written, and serves all the lines across.
        double T[2 * AG_MAX_DEGREE + 1];
        for (int i = 1 - m; i <= m; ++i)
            T[i + m - 1] = e.knot(i);
        auto t = [&](int i) { return T[i + m - 1]; };
        // Every control line across: de Boor's triangle at s from the end, in
        // place, in homogeneous form.
        ag_snode* across = srf->node0;
        for (long long j = 0; j < AGI_srf_control_lines(srf, o); ++j, across = AGI_snode_next(across, o)) {
            double H[AG_MAX_DEGREE + 1][AG_MAX_DIM];
            ag_snode* nodes[AG_MAX_DEGREE + 1];
            for (int h = 0; h <= k; ++h) {
                nodes[h] = AGI_snode_step(across, e.d, e.pointColumn(h));
                AGI_srf_to_hom_point(srf, nodes[h]->Pw, H[h]);
            }
            // After level g, H[h - 1] depends on g copies of s and on the knots t(h - m + g) to
            // t(h - 1). H[0] goes through all k levels and H[k] through none. For degree 2 with
            // knots -1, 0, 1, 2, s = 0 and k = 1, the single step has lo = -1, den = 2 and alpha =
            // 0.5, so the first point becomes the midpoint of the first two.
            for (int g = 1; g <= k; ++g)
                for (int h = 1; h <= k - g + 1; ++h) {
                    // h must rise within a level: H[h] is read here as the value of the level
                    // before and is overwritten only in the next step.
                    const double lo = t(h - m + g - 1);
                    const double den = t(h) - lo;
                    // An empty knot interval would divide by zero; with alpha = 1 the step takes
                    // H[h] as it is.
                    const double alpha = den == 0.0 ? 1.0 : (plan.s - lo) / den;
                    for (int c = 0; c < size; ++c)
                        H[h - 1][c] = (1.0 - alpha) * H[h - 1][c] + alpha * H[h][c];
                }
            for (int h = 0; h <= k; ++h)
                AGI_srf_from_hom_point(srf, H[h], nodes[h]->Pw);
        }
    }
    // The end knot takes the value, and the knot-only lines beyond it share it.
    double* K = AGI_snode_knot(e.endNode(), e.d);
    *K = e.mirrored ? -plan.s : plan.s;
    // Goes from the outermost line towards the end, so lines sharing an old double are met in
    // sequence. Lines already on K are skipped, which keeps K itself from being freed.
    for (int i = 1 - m; i < 0; ++i) {
        ag_snode* n = e.knotNode(i);
        double* old = AGI_snode_knot(n, e.d);
        if (old == K)
            continue;
        // Lines sharing the old double come one after another: free it once,
        // after the last of them.
        ag_snode* following = e.knotNode(i + 1);
        // The next line towards the end still holding the same double means another user is left.
        // At i = -1 the next line is the end's own, which holds K, so the last old double is
        // released there at the latest.
        const bool last = AGI_snode_knot(following, e.d) != old;
        shareAcross(n, e.d, K);
        if (last)
            ag_dal_dbl(&old, 1);
    }
}

int clampDirection(ag_surface* srf, int d, double s0, double s1)
{
    // The limits on degree and point size protect the fixed arrays T, H and nodes in applyClamp.
    if (!srf || !srf->node0 || !srf->noden || AGI_srf_degree(srf, d) > AG_MAX_DEGREE ||
        AGI_srf_point_size(srf) > AG_MAX_DIM)
        return -1;
    const End start{srf, d, false, AGI_srf_degree(srf, d), AGI_srf_spans(srf, d)};
    const End end{srf, d, true, AGI_srf_degree(srf, d), AGI_srf_spans(srf, d)};
    Clamp first, last;
    // The far end works on negated values: s1 goes in as -s1 and comes back as -last.s. The last
    // test refuses ends that would meet or cross, as could happen when both lie in the same span.
    if (!planClamp(start, s0, &first) || !planClamp(end, -s1, &last) || !(first.s < -last.s))
        return -1;
    // The end's knot window is read inside its own applyClamp call, after the start has been
    // changed. On a surface with few spans the two windows overlap, and the second call then works
    // from the knots and points the first one left.
    applyClamp(start, first);
    applyClamp(end, last);
    invalidateBox(srf);
    srf->node = srf->node0;
    return 0;
}

// Both onward links are read before visit is called, so visit may change the node's links, as
// ag_srf_trns does.
template <typename Visit>
void eachNode(ag_surface* srf, Visit visit)
{
    for (ag_snode* row = AGI_getFirstSurfaceNode(srf); row;) {
        ag_snode* above = row->vnext;
        for (ag_snode* n = row; n;) {
            ag_snode* right = n->unext;
            visit(n);
            n = right;
        }
        row = above;
    }
}

// Measures each run of shared doubles along the first line and asks ag_srf_rem_kn to drop the
// surplus: a run of 5 in degree 3 gives two calls. A refusal is not reported, and the walk goes
// on.
void removeOverMultiple(ag_surface* srf, int d)
{
    ag_snode* line = AGI_getFirstSurfaceNode(srf);
    const int degree = AGI_srf_degree(srf, d);
    for (ag_snode* head = line; head;) {
        const double* t = AGI_snode_knot(head, d);
        int length = 0;
        ag_snode* after = head;
        for (; after && t && AGI_snode_knot(after, d) == t; after = AGI_snode_next(after, d))
            ++length;
        // A node without a knot belongs to no run, so the walk moves one node on; otherwise it
        // would stay here forever.
        if (!t)
            after = AGI_snode_next(head, d);
        ag_snode* at = head;
        for (int i = degree; i < length && at; ++i) {
            // Fetched before the removal, which frees the run's first line and with it possibly
            // this node.
            ag_snode* following = AGI_snode_next(at, d);
            // ag_srf_rem_kn takes its knot from the surface's node, so the node is set for each
            // call.
            srf->node = at;
            int error = 0;
            ag_srf_rem_kn(srf, d, -1, 0, &error);
            at = following;
        }
        head = after;
    }
    srf->node = srf->node0;
}

void splitPatch(int d, ag_surface* patch, ag_surface* lower, double value)
{
    if (!patch)
        return;
    // A patch with a procedural definition takes another route: the control point steps below are
    // not run for it.
    if (ag_q_srf_prc(patch)) {
        ag_Bezs_prc_spl(patch, d, lower, value);
        return;
    }
    const int o = 1 - d;
    double lo, hi, olo, ohi, unused;
    // The ranges of lower are not used as values; asking for them tests that it has a domain in
    // both directions, whose corner knots are written below.
    if (!lower || AGI_srf_range(patch, d, &lo, &hi) != 0 || AGI_srf_range(patch, o, &olo, &ohi) != 0 ||
        AGI_srf_range(lower, 0, &unused, &unused) != 0 || AGI_srf_range(lower, 1, &unused, &unused) != 0)
        return;
    double x, split;
    // x is the local parameter and split the knot value. On the domain [2, 6], value 3 gives x =
    // 0.25, while an AG_BEZIER01 patch is given 0.25 and gets split = 3. x is not limited to [0,
    // 1], so a value outside extrapolates.
    if (patch->stype == AG_BEZIER01) {
        x = value;
        split = lo + x * (hi - lo);
    } else {
        split = value;
        x = hi - lo < AG_tol_knot2 ? 0.0 : (value - lo) / (hi - lo);
    }
    lower->ratu = patch->ratu;
    lower->ratv = patch->ratv;
    lower->dim = patch->dim;
    *AGI_snode_knot(lower->node0, o) = olo;
    *AGI_snode_knot(lower->noden, o) = ohi;
    *AGI_snode_knot(lower->node0, d) = lo;
    *AGI_snode_knot(lower->noden, d) = split;
    *AGI_snode_knot(patch->node0, d) = split;

    const int m = AGI_srf_degree(patch, d), size = AGI_srf_point_size(patch);
    if (m < 1 || m > AG_MAX_DEGREE)
        return;
    ag_snode* across = patch->node0;
    ag_snode* target = lower->node0;
    for (int j = 0; j <= AGI_srf_degree(patch, o) && across && target;
         ++j, across = AGI_snode_next(across, o), target = AGI_snode_next(target, o)) {
        ag_snode* P[AG_MAX_DEGREE + 1] = {};
        ag_snode* L[AG_MAX_DEGREE + 1] = {};
        for (int i = 0; i <= m; ++i) {
            P[i] = AGI_snode_step(across, d, i);
            L[i] = AGI_snode_step(target, d, i);
            if (!P[i] || !P[i]->Pw || !L[i] || !L[i]->Pw)
                return;
        }
        std::copy(P[0]->Pw, P[0]->Pw + size, L[0]->Pw);
        // Works in place: after step r, P[0] is point r of the lower part, and what remains in P
        // at the end is the upper part. For degree 2, x = 0.5 and values 0, 4, 0, step 1 leaves 2,
        // 2, 0 and step 2 changes nothing more, giving 0, 2, 2 below and 2, 2, 0 above. Both share
        // the point at the split.
        for (int r = 1; r <= m; ++r) {
            for (int i = 0; i <= m - r; ++i)
                for (int c = 0; c < size; ++c)
                    P[i]->Pw[c] = (1.0 - x) * P[i]->Pw[c] + x * P[i + 1]->Pw[c];
            std::copy(P[0]->Pw, P[0]->Pw + size, L[r]->Pw);
        }
    }
    invalidateBox(patch);
    invalidateBox(lower);
}

} // namespace

int ag_srf_knmeu(ag_surface* srf, double s0, double s1)
{
    return clampDirection(srf, 0, s0, s1);
}

int ag_srf_knmev(ag_surface* srf, double s0, double s1)
{
    return clampDirection(srf, 1, s0, s1);
}

// Every refusal also returns 0.0, so a measured deviation of 0 can be told from a refusal only by
// *error. That is set to 1 at the start and cleared once all checks have passed.
double ag_srf_rem_kn(ag_surface* srf, int direction, int minusOne, int mode, int* error)
{
    int local = 0;
    if (!error)
        error = &local;
    *error = 1;
    if (!srf || minusOne != -1 || !srf->node || AGI_srf_point_size(srf) > AG_MAX_DIM)
        return 0.0;
    const int d = direction ? 1 : 0, o = 1 - d;
    const int deg = AGI_srf_degree(srf, d);
    if (deg < 1 || deg > AG_MAX_DEGREE)
        return 0.0;
    ag_snode* call = srf->node;
    // p becomes the first node of the knot's run, on the first line across, whichever node of the
    // run the surface's node was. The indices below count from this line.
    ag_snode* p = AGI_snode_run_first(call, d);
    while (AGI_snode_prev(p, o))
        p = AGI_snode_prev(p, o);
    const double* knot = AGI_snode_knot(p, d);
    if (!knot)
        return 0.0;

    // The knot window t(-d) .. t(d) around the knot, t(0) = t.
    double window[2 * AG_MAX_DEGREE + 1];
    for (int i = -deg; i <= deg; ++i) {
        const ag_snode* k = AGI_snode_step(p, d, i);
        if (!k || !AGI_snode_knot(k, d))
            return 0.0;
        window[i + deg] = *AGI_snode_knot(k, d);
    }
    auto t = [&](int i) { return window[i + deg]; };
    const double x = t(0);
    // These differences are the divisors of the recurrence, so all deg knots before the run must
    // differ in value from x, even where they have doubles of their own.
    for (int i = 0; i < deg; ++i)
        if (x - t(i - deg) == 0.0)
            return 0.0;
    // Every line of p's line across with a control point must have its window.
    for (ag_snode* r = p; r; r = AGI_snode_next(r, o)) {
        // Lines that carry only knots have no points to recompute, but their nodes are still
        // unlinked further down.
        if (!r->Pw)
            continue;
        for (int i = -1; i <= deg; ++i) {
            const ag_snode* k = AGI_snode_step(r, d, i);
            if (!k || !k->Pw)
                return 0.0;
        }
    }
    *error = 0;

    const int dim = srf->dim, size = AGI_srf_point_size(srf);
    double deviation = 0.0;
    for (ag_snode* r = p; r; r = AGI_snode_next(r, o)) {
        if (!r->Pw)
            continue;
        double Q[AG_MAX_DEGREE + 1][AG_MAX_DIM], before[AG_MAX_DIM], P[AG_MAX_DIM];
        AGI_srf_to_hom_point(srf, AGI_snode_prev(r, d)->Pw, before);
        for (int i = 0; i < deg; ++i) {
            // Inserting a knot blends neighbouring points; this solves that blend for the unknown
            // point. In degree 1 with knots 0, 1, 3 and x = 1, beta = 3; values 0 and 1 at the
            // first two knots give Q[0] = 3 * 1 - 2 * 0 = 3, the value a straight line would have
            // at knot 3.
            const double beta = (t(i + 1) - t(i - deg)) / (x - t(i - deg));
            AGI_srf_to_hom_point(srf, AGI_snode_step(r, d, i)->Pw, P);
            const double* previous = i == 0 ? before : Q[i - 1];
            for (int c = 0; c < size; ++c)
                Q[i][c] = beta * P[c] + (1.0 - beta) * previous[c];
        }
        // The last computed point should coincide with the existing point deg if the knot is
        // redundant; their difference is the deviation. For rational surfaces it is taken on
        // homogeneous coordinates, weight included.
        if (mode != 0) {
            AGI_srf_to_hom_point(srf, AGI_snode_step(r, d, deg)->Pw, P);
            double sum = 0.0;
            for (int c = 0; c < (AGI_srf_rational(srf) ? dim + 1 : dim); ++c)
                sum += std::fabs(Q[deg - 1][c] - P[c]);
            deviation = std::max(deviation, sum);
        } else {
            // Each point moves one node on, because the node at index 0 disappears. The point at
            // index deg stays as it is and Q[deg - 1] is not stored.
            for (int i = 0; i + 1 < deg; ++i)
                AGI_srf_from_hom_point(srf, Q[i], AGI_snode_step(r, d, i + 1)->Pw);
        }
    }
    if (mode != 0)
        return deviation;

    // The run's first line goes; its knot double with it when the run ends.
    ag_snode* current = AGI_snode_next(call, d);
    double* removed = AGI_snode_knot(p, d);
    // When the next line shares the double, the run goes on and the double must survive. The test
    // needs p, so it comes before the nodes are freed.
    const bool single = AGI_snode_knot(AGI_snode_next(p, d), d) != removed;
    for (ag_snode* r = p; r;) {
        ag_snode* nextAcross = AGI_snode_next(r, o);
        ag_snode* before = AGI_snode_prev(r, d);
        ag_snode* after = AGI_snode_next(r, d);
        (d == 0 ? before->unext : before->vnext) = after;
        (d == 0 ? after->uprev : after->vprev) = before;
        ag_dal_dbl(&r->Pw, size);
        void* memory = r;
        ag_dal_mem(&memory, sizeof(ag_snode));
        r = nextAcross;
    }
    if (single)
        ag_dal_dbl(&removed, 1);
    // The count drops even if the knot still occurs, since repeated knots count as empty spans;
    // the number of control lines, spans plus degree, falls with it.
    if (d == 0)
        --srf->nu;
    else
        --srf->nv;
    srf->node = current;
    invalidateBox(srf);
    return 0.0;
}

void AGI_removeOverMultipleKnotsInU(ag_surface* srf)
{
    if (srf)
        removeOverMultiple(srf, 0);
}

void AGI_removeOverMultipleKnotsInV(ag_surface* srf)
{
    if (srf)
        removeOverMultiple(srf, 1);
}

int ag_mlt_kn_srf(ag_snode* node, int direction)
{
    const int d = direction ? 1 : 0;
    if (!node || !AGI_snode_knot(node, d))
        return 0;
    // Going back to the run's first node makes the answer the same for every node of the run.
    ag_snode* first = AGI_snode_run_first(node, d);
    int count = 1;
    for (ag_snode* n = AGI_snode_next(first, d); n && AGI_snode_knot(n, d) == AGI_snode_knot(first, d);
         n = AGI_snode_next(n, d))
        ++count;
    return count;
}

void ag_srf_trns(ag_surface* srf)
{
    if (!srf)
        return;
    // Swapping links and knot pointers at each node is enough: no node, point or knot double is
    // moved or allocated, and node0 and noden stay the same corners.
    eachNode(srf, [](ag_snode* n) {
        std::swap(n->unext, n->vnext);
        std::swap(n->uprev, n->vprev);
        std::swap(n->u, n->v);
    });
    std::swap(srf->mu, srf->mv);
    std::swap(srf->nu, srf->nv);
    std::swap(srf->ratu, srf->ratv);
    std::swap(srf->formu, srf->formv);
    std::swap(srf->poleu, srf->polev);
    ag_sub_str_clr(&srf->sub_str);
}

ag_surface* ag_srf_copy(ag_surface* srf, ag_surface* target)
{
    double u0, u1, v0, v1;
    if (!srf || AGI_srf_range(srf, 0, &u0, &u1) != 0 || AGI_srf_range(srf, 1, &v0, &v1) != 0)
        return nullptr;
    ag_surface* c = target;
    // Knots are shared across lines, so writing those of the first row and the first column sets
    // them for the whole target. Its degrees and span counts are not changed, and the loops stop
    // at the shorter net.
    if (c) {
        c->ratu = srf->ratu;
        c->ratv = srf->ratv;
        c->formu = srf->formu;
        c->formv = srf->formv;
        c->stype = srf->stype;
        c->dim = srf->dim;
        const ag_snode* s = AGI_getFirstSurfaceNode(srf);
        ag_snode* t = AGI_getFirstSurfaceNode(c);
        for (; s && t; s = s->unext, t = t->unext)
            if (s->u && t->u)
                *t->u = *s->u;
        s = AGI_getFirstSurfaceNode(srf);
        t = AGI_getFirstSurfaceNode(c);
        for (; s && t; s = s->vnext, t = t->vnext)
            if (s->v && t->v)
                *t->v = *s->v;
    } else if (srf->nu == 1 && srf->nv == 1 && ag_q_srf_mek_u(srf) && ag_q_srf_mek_v(srf)) {
        if (!(c = ag_get_bi_Bez(srf->mu, srf->mv, srf->ratu, srf->ratv, srf->dim)))
            return nullptr;
        c->formu = srf->formu;
        c->formv = srf->formv;
        c->stype = srf->stype;
        *c->node0->u = u0;
        *c->noden->u = u1;
        *c->node0->v = v0;
        *c->noden->v = v1;
    } else {
        // The general case builds a net of the same size first and then fills its knots. A net in
        // which any node still lacks a knot is deleted rather than returned.
        c = ag_bld_srf(srf->dim, srf->stype, srf->mu, srf->mv, srf->nu, srf->nv, srf->ratu, srf->ratv, srf->formu,
                       srf->formv);
        if (!c || !c->node0) {
            ag_delete(&c);
            return nullptr;
        }
        ag_set_srf_dup_knu(srf, c);
        ag_set_srf_dup_knv(srf, c);
        bool complete = true;
        eachNode(c, [&](ag_snode* n) { complete = complete && n->u && n->v; });
        if (!complete) {
            ag_delete(&c);
            return nullptr;
        }
    }
    c->poleu = srf->poleu;
    c->polev = srf->polev;
    const int size = AGI_srf_point_size(srf);
    // Rows and columns start at node0 because the lines before it carry only knots. All three ways
    // of obtaining c meet here.
    const ag_snode* srow = srf->node0;
    ag_snode* crow = c->node0;
    for (; srow && crow; srow = srow->vnext, crow = crow->vnext) {
        const ag_snode* s = srow;
        ag_snode* t = crow;
        for (; s && t; s = s->unext, t = t->unext)
            if (s->Pw && t->Pw)
                std::copy(s->Pw, s->Pw + size, t->Pw);
    }
    // A given target may still hold a box for its former points, so that is voided first. If no
    // new box can be allocated, the copy is returned without one.
    invalidateBox(c);
    if (ag_q_box_valid(srf->box) && (c->box || (c->box = ag_bld_mmbox(c->dim))))
        ag_box_copy(srf->box, c->box, c->dim);
    if (ag_q_srf_prc(srf))
        ag_srf_copy_prc(srf, c, 0);
    c->node = c->node0;
    return c;
}

void ag_Bezs_spl_u(ag_surface* patch, ag_surface* lower, double value)
{
    splitPatch(0, patch, lower, value);
}

void ag_Bezs_spl_v(ag_surface* patch, ag_surface* lower, double value)
{
    splitPatch(1, patch, lower, value);
}

// Both ranges are read before either output is written, so a failure in one direction leaves both
// arrays as they were. Either output may be null.
void ag_dom_def_srf(ag_surface* srf, double* urange, double* vrange)
{
    double u0, u1, v0, v1;
    if (!srf || AGI_srf_range(srf, 0, &u0, &u1) != 0 || AGI_srf_range(srf, 1, &v0, &v1) != 0)
        return;
    if (urange) {
        urange[0] = u0;
        urange[1] = u1;
    }
    if (vrange) {
        vrange[0] = v0;
        vrange[1] = v1;
    }
}
