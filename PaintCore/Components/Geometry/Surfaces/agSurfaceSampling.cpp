/*
 * Estimates bounding boxes by evaluating a surface, or a function of it, at chosen parameters and
 * joining the values. A Sampling carries the evaluator, the box and optional limits; line and grid
 * choose parameters and pass them to take, which grows the box. The function rectangle combines
 * both, measures how much refinement still adds and widens the box accordingly, and ag_srf_box_gen
 * unites such boxes over the knot spans. Results travel up unchanged: 0 done, 1 a limit passed, -1
 * failure. The evaluators at the end have the sampler signature and can be passed in as one.
 */
#include "agSurfaceSampling.h"

#include "agBox.h"
#include "agLimits.h"
#include "agNetWalk.h"
#include "agSurfaceEval.h"
#include "agSurfaceNormal.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>

namespace {

// What every sample of one sampling needs.
struct Sampling
{
    ag_surface* srf;
    int n;
    agSrfSampler sampler;
    void* data;
    ag_mmbox* box;
    int limits;
    const int* lowFlags;
    const int* highFlags;
    const double* lowLimits;
    const double* highLimits;

    bool sound() const
    {
        // AG_MAX_DIM is the size of the value buffer in take. Without a sampler the surface's own
        // point is joined, so n must equal its dimension; a sampler must fill at least n values.
        if (!srf || !box || !box->min || !box->max || n < 1 || n > AG_MAX_DIM || (!sampler && n != srf->dim))
            return false;
        return !limits || (lowFlags && highFlags && lowLimits && highLimits);
    }

    // Joins the value at (u, v): 1 a limit passed, 0 joined, -1 no value.
    int take(double u, double v) const
    {
        double value[AG_MAX_DIM];
        if (sampler ? sampler(srf, data, value, u, v) != 1 : ag_eval_srf_0(srf, value, u, v) < 0)
            return -1;
        // An invalid box is passed as null, so the join starts afresh from this value. That is how
        // a box marked empty gets its first point.
        ag_box_V_join(ag_q_box_valid(box) ? box : nullptr, value, box, n);
        if (limits)
            for (int i = 0; i < n; ++i)
                if ((lowFlags[i] && box->min[i] < lowLimits[i]) || (highFlags[i] && box->max[i] > highLimits[i]))
                    return 1;
        return 0;
    }

    // Every bound moved outwards by d.
    void widen(double d) const
    {
        for (int i = 0; i < n; ++i) {
            box->min[i] -= d;
            box->max[i] += d;
        }
    }
};

double lerp(double a, double b, int k, int count)
{
    // Step k of count from a to b: a = 0, b = 3, k = 2, count = 6 gives (4 * 0 + 2 * 3) / 6 = 1. A
    // count of 0 gives a and avoids the division.
    return count > 0 ? ((count - k) * a + k * b) / count : a;
}

// Samples b + 1 evenly spaced points on a side or midline of the rectangle, less the ends that
// `ends` leaves out. A negative b samples nothing and succeeds.
int line(const Sampling& s, int which, int b, int ends, double ulo, double vlo, double uhi, double vhi)
{
    if (b < 0)
        return 0;
    const double um = 0.5 * (ulo + uhi), vm = 0.5 * (vlo + vhi);
    double u0, v0, u1, v1;
    switch (which) {
    case AG_LINE_VLO: u0 = ulo, v0 = vlo, u1 = uhi, v1 = vlo; break;
    case AG_LINE_UHI: u0 = uhi, v0 = vlo, u1 = uhi, v1 = vhi; break;
    case AG_LINE_VHI: u0 = ulo, v0 = vhi, u1 = uhi, v1 = vhi; break;
    case AG_LINE_ULO: u0 = ulo, v0 = vlo, u1 = ulo, v1 = vhi; break;
    case AG_LINE_VMID: u0 = ulo, v0 = vm, u1 = uhi, v1 = vm; break;
    default: u0 = um, v0 = vlo, u1 = um, v1 = vhi; break;
    }
    const bool first = ends == AG_ENDS_FIRST || ends == AG_ENDS_BOTH;
    const bool last = ends == AG_ENDS_LAST || ends == AG_ENDS_BOTH;
    for (int l = 0; l <= b; ++l) {
        // With b = 0 the single point counts as the first end only, hence the l != 0.
        if ((l == 0 && !first) || (l == b && l != 0 && !last))
            continue;
        const int r = s.take(lerp(u0, u1, l, b), lerp(v0, v1, l, b));
        if (r != 0)
            return r;
    }
    return 0;
}

// Samples an (h + 1) by (h + 1) grid, skipping what the grid of half the density already covers.
// The growth is the furthest that any bound moved outwards in this pass; it stays 0 if the box was
// not valid before or the pass ended early.
int grid(const Sampling& s, int h, double ulo, double vlo, double uhi, double vhi, double* growth)
{
    if (growth)
        *growth = 0.0;
    if (h < 1)
        return 0;
    double before[2 * AG_MAX_DIM];
    const bool valid = ag_q_box_valid(s.box) != 0;
    std::copy(s.box->min, s.box->min + s.n, before);
    std::copy(s.box->max, s.box->max + s.n, before + s.n);
    for (int b = 0; b <= h; ++b)
        for (int a = 0; a <= h; ++a) {
            // Points with both indices even belong to the grid of h / 2. For h = 4 that leaves 16
            // of 25 points to evaluate; h = 2 takes all nine.
            if (h != 2 && a % 2 == 0 && b % 2 == 0)
                continue;
            const int r = s.take(lerp(ulo, uhi, a, h), lerp(vlo, vhi, b, h));
            if (r != 0)
                return r;
        }
    if (growth && h > 1 && valid)
        for (int i = 0; i < s.n; ++i)
            *growth = std::max({*growth, before[i] - s.box->min[i], s.box->max[i] - before[s.n + i]});
    return 0;
}

int rectangle(const Sampling& s, double ulo, double vlo, double uhi, double vhi, double tol)
{
    // Makes the box invalid, so that whatever the caller left in it is dropped at the first
    // sample.
    s.box->min[0] = 1.0;
    s.box->max[0] = -1.0;
    int r = s.take(0.5 * (ulo + uhi), 0.5 * (vlo + vhi));
    // The two v sides include their ends and so cover the corners, and the u sides omit them to
    // avoid evaluating corners twice. With six steps a side this makes 7 + 5 + 7 + 5 points.
    const int sides[4][2] = {{AG_LINE_VLO, AG_ENDS_BOTH}, {AG_LINE_UHI, AG_ENDS_NONE}, {AG_LINE_VHI, AG_ENDS_BOTH},
                             {AG_LINE_ULO, AG_ENDS_NONE}};
    for (int k = 0; k < 4 && r == 0; ++k)
        r = line(s, sides[k][0], 6, sides[k][1], ulo, vlo, uhi, vhi);
    if (r != 0)
        return r;
    double growth = 0.0;
    // The order matters. The grid of 4 skips the centre, the corners and the midpoints of the
    // sides, which are sampled above (step 3 of 6 is a midpoint), and the grid of 8 skips the
    // points of the grid of 4.
    for (int h : {4, 8}) {
        if ((r = grid(s, h, ulo, vlo, uhi, vhi, &growth)) != 0)
            return r;
        // With tol = 0.01, a growth of 0.004 is accepted and widens the box by 0.004, while a
        // growth of 0.0002 widens it by the minimum of 0.001.
        if (growth <= 0.5 * tol) {
            s.widen(std::max(growth, 0.1 * tol));
            return 0;
        }
    }
    // The finest grid still moved a bound noticeably, so the margin is twice that growth: 0.02
    // gives 0.04. It remains an estimate from samples, not a proven bound.
    s.widen(2.0 * growth);
    return 0;
}

// The next node along the direction whose knot differs from n's, or null.
ag_snode* nextKnot(ag_snode* n, int direction)
{
    ag_snode* last = AGI_snode_run_last(n, direction);
    return last ? AGI_snode_next(last, direction) : nullptr;
}

} // namespace

int ag_srf_box_gen(ag_surface* srf, int mode, ag_mmbox* box)
{
    if (!srf || !box || !box->min || !box->max || !srf->node0 || !srf->noden || srf->dim < 1 ||
        srf->dim > AG_MAX_DIM)
        return -1;
    const int dim = srf->dim;
    double lo[AG_MAX_DIM], hi[AG_MAX_DIM];
    // Each span gets a box of its own because rectangle discards the previous contents of the box
    // it fills.
    ag_mmbox span{lo, hi};
    // With limits off, rectangle cannot return 1, so any nonzero result below is a failure.
    const Sampling s{srf, dim, nullptr, nullptr, &span, 0, nullptr, nullptr, nullptr, nullptr};
    const double* uEnd = srf->noden->u;
    const double* vEnd = srf->noden->v;
    // Mode 1 boxes a single span, starting from the surface's current node when it has one; other
    // modes cover the whole domain.
    ag_snode* row = mode == 1 && srf->node ? srf->node : srf->node0;
    bool first = true;
    // Knots are compared by address here, so the loops rely on reaching the very knot that noden
    // points to. nextKnot passes over repeated knots, which keeps empty spans out.
    for (; row && row->v && row->v != vEnd; row = nextKnot(row, 1)) {
        ag_snode* above = nextKnot(row, 1);
        for (ag_snode* n = row; n && n->u && n->u != uEnd; n = nextKnot(n, 0)) {
            ag_snode* right = nextKnot(n, 0);
            if (!right || !right->u || !above || !above->v)
                return -1;
            if (rectangle(s, *n->u, *row->v, *right->u, *above->v, AG_tol_dist) != 0)
                return -1;
            if (first)
                ag_box_copy(&span, box, dim);
            else
                ag_box_box_join(box, &span, box, dim);
            first = false;
            if (mode == 1)
                return 0;
        }
    }
    return first ? -1 : 0;
}

int ag_srf_sub_boxf(ag_surface* srf, int n, agSrfSampler sampler, void* data, ag_mmbox* box, int limits,
                    double ulo, double vlo, double uhi, double vhi, double tol, const int* lowFlags,
                    const int* highFlags, const double* lowLimits, const double* highLimits)
{
    const Sampling s{srf, n, sampler, data, box, limits, lowFlags, highFlags, lowLimits, highLimits};
    return s.sound() ? rectangle(s, ulo, vlo, uhi, vhi, tol) : -1;
}

int ag_srf_box_ini_e(ag_surface* srf, int which, int b, int ends, int n, agSrfSampler sampler, double ulo,
                     double vlo, double uhi, double vhi, void* data, ag_mmbox* box, int limits,
                     const int* lowFlags, const int* highFlags, const double* lowLimits, const double* highLimits)
{
    const Sampling s{srf, n, sampler, data, box, limits, lowFlags, highFlags, lowLimits, highLimits};
    return s.sound() ? line(s, which, b, ends, ulo, vlo, uhi, vhi) : -1;
}

int ag_srf_box_pwr_2(ag_surface* srf, int h, int n, agSrfSampler sampler, void* data, ag_mmbox* box, double ulo,
                     double vlo, double uhi, double vhi, double* growth, int limits, const int* lowFlags,
                     const int* highFlags, const double* lowLimits, const double* highLimits)
{
    const Sampling s{srf, n, sampler, data, box, limits, lowFlags, highFlags, lowLimits, highLimits};
    // Cleared before the check, so the caller reads 0 even when the arguments are refused.
    if (growth)
        *growth = 0.0;
    return s.sound() ? grid(s, h, ulo, vlo, uhi, vhi, growth) : -1;
}

int ag_eval_srf_cake(ag_surface* srf, void* data, double* value, double u, double v)
{
    const auto* frame = static_cast<const ag_cake_frame*>(data);
    double S[3];
    if (!frame || !srf || srf->dim != 3 || ag_eval_srf_0(srf, S, u, v) < 0)
        return 0;
    double d[3];
    ag_V_AmB(S, frame->origin, d, 3);
    // The offset from the origin is projected on the three frame vectors. The results are lengths
    // along them only if the vectors are unit.
    value[0] = ag_v_dot(frame->r1, d, 3);
    value[1] = ag_v_dot(frame->r2, d, 3);
    value[2] = ag_v_dot(frame->normal, d, 3);
    return 1;
}

int ag_eval_srf_ang(ag_surface* srf, void* data, double* value, double u, double v)
{
    const auto* D = static_cast<const double*>(data);
    if (!D)
        return 0;
    double P[3], N[3];
    // A point without a normal counts as c = 0, giving the values 0 and 1, and sampling goes on
    // instead of failing.
    const double c = ag_eval_srf_0_n(srf, P, N, u, v) >= 0 ? ag_v_dot(N, D, 3) : 0.0;
    value[0] = c;
    // For unit vectors this is the squared sine: c = 0.6 gives 0.64. The clamp stops rounding of c
    // just past 1 from producing a negative value.
    value[1] = std::max(0.0, 1.0 - c * c);
    return 1;
}

int ag_eval_srf_dist(ag_surface* srf, void* data, double* value, double u, double v)
{
    const auto* P = static_cast<const double*>(data);
    double S[AG_MAX_DIM];
    if (!P || !srf || srf->dim < 1 || srf->dim > AG_MAX_DIM || ag_eval_srf_0(srf, S, u, v) < 0) {
        // The 0 is only a defined value for direct callers; take sees the failed return and does
        // not join it.
        value[0] = 0.0;
        return 0;
    }
    value[0] = ag_v_dist(S, P, srf->dim);
    return 1;
}
