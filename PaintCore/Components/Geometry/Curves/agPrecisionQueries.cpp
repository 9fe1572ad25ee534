/*
 * Answers box, cap, projection and plane queries on a precise curve by evaluating it, since its
 * control points only approximate it. A routine in the form's table takes precedence; otherwise
 * ag_bs_node_box_f samples a span until its box settles, and ag_bs_prc_zero brackets and solves
 * the zeros of a scalar function. Both reach the quantity through a callback with an untyped data
 * pointer, so callback and data must be passed as a matching pair.
 */
#include "agPrecisionQueries.h"

#include "agBox.h"
#include "agEval.h"
#include "agLimits.h"
#include "agPrecisionForm.h"
#include "agSpline.h"
#include "agTolerance.h"
#include "agVector.h"
#include "agZeroin.h"

#include <algorithm>
#include <cmath>

namespace {

// The sampling box keeps its bounds in local arrays of this many coordinates.
constexpr int kBoxDim = 4;
// The caps work in three dimensions.
constexpr int kCapDim = 3;
// Crossings the plane side looks for: more than one already decides.
constexpr int kPlaneCrossings = 5;

// The box points into this object's own arrays, so copying a LocalBox would leave the copy
// pointing at the original; ag_box_copy is used instead.
struct LocalBox
{
    double min[kBoxDim];
    double max[kBoxDim];
    ag_mmbox box{min, max};
};

// The position of the curve at t, padded with zeros to `size` coordinates.
bool position(ag_spline* bs, double t, double* X, int size)
{
    std::fill(X, X + size, 0.0);
    if (bs->dim > size)
        return false;
    return ag_eval_bs_0(bs, X, t) >= 0;
}

// With a routine, n is the number of values it writes and need not match the curve's dimension;
// without one the point itself is the sample and the two must agree.
int sample(ag_spline* bs, int n, ag_prc_sample_fn routine, void* data, double t, double* out)
{
    if (routine)
        return routine(bs, data, out, t);
    return bs->dim == n && ag_eval_bs_0(bs, out, t) >= 0 ? 0 : -1;
}

// A side without flags is skipped and its limits are not read, so both may be null together.
bool limitCrossed(const ag_mmbox* box, int n, const int* lowFlags, const int* highFlags, const double* lowLimits,
                  const double* highLimits)
{
    for (int i = 0; i < n; ++i) {
        if (lowFlags && lowFlags[i] && lowLimits[i] > box->min[i])
            return true;
        if (highFlags && highFlags[i] && box->max[i] > highLimits[i])
            return true;
    }
    return false;
}

void widen(ag_mmbox* box, int n, double by)
{
    for (int i = 0; i < n; ++i) {
        box->min[i] -= by;
        box->max[i] += by;
    }
}

bool nonEmptySpan(const ag_cnode* n)
{
    return n && n->next && n->t && n->next->t && *n->next->t > *n->t;
}

// The next node whose knot differs from n's.
ag_cnode* nextKnot(ag_cnode* n)
{
    ag_cnode* k = n->next;
    // The first loop leaves n's run, the second goes to the last node of the next run, where a
    // span of some length can start: in a a b b c, the first a leads to the second b.
    while (k && k->next && k->t == n->t)
        k = k->next;
    while (k && k->next && k->next->t == k->t)
        k = k->next;
    return k;
}

double crossing(ag_spline* bs, void* data, double t)
{
    // (X(t) - P).N: the signed distance from the plane, N not necessarily unit.
    const double* const* plane = static_cast<const double* const*>(data);
    double X[AG_MAX_DIM];
    std::fill(X, X + AG_MAX_DIM, 0.0);
    // NaN marks a failed evaluation; ag_bs_prc_zero gives up a bracket with such an end.
    if (bs->dim > AG_MAX_DIM || ag_eval_bs_0(bs, X, t) < 0)
        return std::nan("");
    return ag_v_difdot(X, plane[0], plane[1], bs->dim);
}

// The crossings with the plane through the form's routine or, without one, the
// zeros of the signed distance over the whole domain.
int planeCrossings(const double* P, const double* N, ag_spline* bs, double* out, int max, double tol)
{
    // The form is used untested, so callers check ag_q_bs_prc first.
    ag_prc_bs* form = ag_get_bs_prc(bs);
    if (form->routines && form->routines->plane)
        return form->routines->plane(P, N, bs, out, max, tol);
    double range[2];
    if (ag_domain_bs(bs, range) != 0)
        return 0;
    const double* plane[2] = {P, N};
    return ag_bs_prc_zero(bs, crossing, plane, max, out, range[0], range[1]);
}

} // namespace

// One refinement step. k = 1 starts the box from the two ends; a larger k adds only the odd
// multiples of (b - a) / k, so doubling k repeats no parameter: k = 2 takes the middle, k = 4 the
// points at 1/4 and 3/4. The box must therefore come from the earlier steps. Returns 1 once a
// limit is crossed, -1 on failure, else 0.
int ag_bs_box_pwr_2(ag_spline* bs, int k, int n, ag_prc_sample_fn routine, void* data, ag_mmbox* box, double a,
                    double b, double* growth, int limit, const int* lowFlags, const int* highFlags,
                    const double* lowLimits, const double* highLimits)
{
    if (!bs || !box || n < 1 || n > kBoxDim || k < 1)
        return -1;
    double S[kBoxDim];
    // The furthest any side of the box moved in this step, by which the caller judges whether the
    // box has settled.
    double change = 0.0;
    auto join = [&](double t) {
        if (sample(bs, n, routine, data, t, S) != 0)
            return -1;
        for (int i = 0; i < n; ++i) {
            if (S[i] < box->min[i]) {
                change = std::max(change, box->min[i] - S[i]);
                box->min[i] = S[i];
            }
            if (S[i] > box->max[i]) {
                change = std::max(change, S[i] - box->max[i]);
                box->max[i] = S[i];
            }
        }
        return limit && limitCrossed(box, n, lowFlags, highFlags, lowLimits, highLimits) ? 1 : 0;
    };
    if (k == 1) {
        if (sample(bs, n, routine, data, a, S) != 0)
            return -1;
        std::copy(S, S + n, box->min);
        std::copy(S, S + n, box->max);
        if (limit && limitCrossed(box, n, lowFlags, highFlags, lowLimits, highLimits))
            return 1;
        const int result = join(b);
        if (growth)
            *growth = change;
        return result;
    }
    for (int i = 1; i < k; i += 2) {
        const int result = join(a + i * (b - a) / k);
        if (result != 0) {
            if (growth)
                *growth = change;
            return result;
        }
    }
    if (growth)
        *growth = change;
    return 0;
}

int ag_bs_node_box_f(ag_spline* bs, int n, ag_prc_sample_fn routine, void* data, ag_mmbox* box, int limit,
                     double a, double b, double tol, const int* lowFlags, const int* highFlags,
                     const double* lowLimits, const double* highLimits)
{
    // One entry for each of k = 1, 2, 4, 8 and 16, which together take at most 17 samples.
    double growth[5] = {};
    int step = 0;
    for (int k = 1; k <= 16; k *= 2, ++step) {
        const int result = ag_bs_box_pwr_2(bs, k, n, routine, data, box, a, b, &growth[step], limit, lowFlags,
                                           highFlags, lowLimits, highLimits);
        // A crossed limit ends the sampling here, so the box then holds only the samples so far
        // and is not widened.
        if (result != 0)
            return result;
        if (k >= 8) {
            // Two small growths in a row count as settled. With tol 0.001, growths of 0.0008 and
            // then 0.0003 pass, and the box is widened by 0.0008 for what lies between the
            // samples.
            const double w = growth[step - 1], g = growth[step];
            if (w <= tol && g <= tol / 2) {
                widen(box, n, std::max({g, w, tol / 10}));
                return 0;
            }
        }
    }
    // The box was still growing at the finest step, so the margin is ten times the largest recent
    // growth, or of tol if that is larger.
    widen(box, n, 10 * std::max({growth[3], growth[2], growth[4], tol}));
    return 0;
}

int ag_bs_box_prc(ag_spline* bs, int which, ag_mmbox* box)
{
    ag_prc_bs* form = ag_get_bs_prc(bs);
    if (!form || !box)
        return 1;
    if (form->routines && form->routines->box)
        return form->routines->box(bs, which, box);
    const int dim = bs->dim;
    if (dim < 1 || dim > kBoxDim || !bs->noden || !bs->noden->t)
        return 1;
    // For which 1 the caller must have set bs->node to the wanted span. It is read before any
    // sampling, because evaluations write bs->node.
    ag_cnode* n = which == 1 ? bs->node : bs->node0;
    if (!nonEmptySpan(n) || n == bs->noden || !(*n->t < *bs->noden->t))
        return 1;
    // The spans' boxes are joined here and copied out once all are there, so a
    // failed evaluation leaves the caller's box as it was.
    const double end = *bs->noden->t;
    LocalBox span, all;
    bool first = true;
    while (n && n->next && n->t && *n->t < end) {
        if (nonEmptySpan(n)) {
            // Without limits the result can only be 0 or -1, so anything but 0 is a failed
            // evaluation.
            if (ag_bs_node_box_f(bs, dim, nullptr, nullptr, &span.box, 0, *n->t, *n->next->t, AG_tol_dist,
                                 nullptr, nullptr, nullptr, nullptr) != 0)
                return 1;
            if (first)
                ag_box_copy(&span.box, &all.box, dim);
            else
                ag_box_box_join(&span.box, &all.box, &all.box, dim);
            first = false;
            if (which == 1)
                break;
        }
        n = nextKnot(n);
    }
    if (first)
        return 1;
    ag_box_copy(&all.box, box, dim);
    return 0;
}

int ag_bs_eval_sin2(ag_spline* bs, void* data, double* out, double t)
{
    const double* D = static_cast<const double*>(data);
    double X[kCapDim] = {}, T[kCapDim] = {};
    if (bs->dim > kCapDim || ag_eval_bs_0_t(bs, X, T, t) < 0)
        return -1;
    // For unit vectors c is the cosine of the angle between tangent and direction, so c = 0.6
    // gives a squared sine of 0.64. The lower bound of 0 absorbs rounding when the two are
    // parallel.
    const double c = ag_v_dot(T, D, kCapDim);
    out[0] = std::max(0.0, 1.0 - c * c);
    return 0;
}

int ag_bs_dist2_seg(ag_spline* bs, void* data, double* out, double t)
{
    // data is six doubles, the segment's start followed by its end.
    const double* A = static_cast<const double*>(data);
    const double* B = A + kCapDim;
    double X[kCapDim];
    if (!position(bs, t, X, kCapDim))
        return -1;
    double XA[kCapDim], BA[kCapDim];
    ag_V_AmB(X, A, XA, kCapDim);
    ag_V_AmB(B, A, BA, kCapDim);
    const double l2 = ag_v_len2(BA, kCapDim);
    const double d2 = ag_v_len2(XA, kCapDim);
    // A segment this short is treated as the point A, which also keeps the division below away
    // from 0.
    if (l2 < AG_tol_dist2) {
        out[0] = d2;
        return 0;
    }
    // The projection onto the segment, scaled by its length. For A at the origin, B = (4, 0, 0)
    // and X = (1, 2, 0), d2 is 5, along 4 and l2 16, so the squared distance is 5 - 16 / 16 = 4.
    const double along = ag_v_dot(XA, BA, kCapDim);
    if (along < 0)
        out[0] = d2;
    else if (along > l2)
        out[0] = ag_v_dist2(X, B, kCapDim);
    else
        out[0] = d2 - along * along / l2;
    return 0;
}

// Fills nine values: the start point in out[0..2], the chord's unit direction in out[3..5], its
// length in out[6], the radius about the chord in out[7] and a sampled squared sine against the
// chord in out[8]. work is used only by a form's own routine.
int ag_Bez_caps_prc(ag_spline* bs, double* out, double* work, double a, double b)
{
    ag_prc_bs* form = ag_get_bs_prc(bs);
    if (!form || !out)
        return 1;
    if (form->routines && form->routines->caps)
        return form->routines->caps(bs, out, work, a, b);
    if (bs->dim < 1 || bs->dim > kCapDim)
        return 1;
    double range[2];
    if (ag_domain_bs(bs, range) != 0)
        return -1;
    a = std::clamp(a, range[0], range[1]);
    b = std::clamp(b, range[0], range[1]);
    double ends[2 * kCapDim];
    if (!position(bs, a, ends, kCapDim) || !position(bs, b, ends + kCapDim, kCapDim))
        return -1;
    double chord[kCapDim];
    ag_V_AmB(ends + kCapDim, ends, chord, kCapDim);
    const double length = ag_v_len(chord, kCapDim);
    std::copy(ends, ends + kCapDim, out);
    out[6] = length;
    // A closed or very short piece has no usable chord, so the x axis stands in. The direction
    // must be in place before the sampling below, which reads it from out + 3.
    if (length < AG_tol_dist)
        ag_V_set3(out + 3, 1.0, 0.0, 0.0);
    else
        ag_V_aA(chord, out + 3, kCapDim, 1.0 / length);

    double mn[1], mx[1];
    ag_mmbox sampled{mn, mx};
    const int lowFlag = 1;
    const double lowLimit = 0.75;
    if (ag_bs_node_box_f(bs, 1, ag_bs_eval_sin2, out + 3, &sampled, 1, a, b, 0.001, &lowFlag, nullptr, &lowLimit,
                         nullptr) < 0)
        return -1;
    out[8] = mx[0];
    if (ag_bs_node_box_f(bs, 1, ag_bs_dist2_seg, ends, &sampled, 0, a, b, AG_tol_dist2, nullptr, nullptr, nullptr,
                         nullptr) < 0)
        return -1;
    // The samples are squared distances, hence the root; the box's widening is included in the
    // radius.
    out[7] = std::sqrt(std::fabs(mx[0]));
    return 0;
}

double ag_prc_bs_1d_f(void* data, double t)
{
    const auto* f = static_cast<const ag_prc_1d_data*>(data);
    // Without g the curve's first coordinate is itself the function whose zeros are sought.
    if (f->g)
        return f->g(f->bs, f->data, t);
    double X[AG_MAX_DIM];
    if (f->bs->dim > AG_MAX_DIM || ag_eval_bs_0(f->bs, X, t) < 0)
        return std::nan("");
    return X[0];
}

int ag_bs_prc_zero(ag_spline* bs, ag_prc_scalar_fn g, void* data, int n, double* out, double a, double b)
{
    if (!bs || !out || n < 1 || !(a < b))
        return 0;
    ag_prc_1d_data f{bs, g, data};
    auto value = [&](double t) { return ag_prc_bs_1d_f(&f, t); };
    // A sign change between two values, or a zero among them.
    auto brackets = [](double u, double v) { return u == 0.0 || v == 0.0 || (u < 0.0) != (v < 0.0); };
    // Each part gives at most one zero, so at most ten are found however large n is.
    const int parts = std::clamp(n, 5, 10);
    int count = 0;
    double l = a, gl = value(a);
    for (int part = 1; part <= parts && count < n; ++part) {
        // The last part ends at b itself, so rounding cannot carry an evaluation past it.
        const double r = part == parts ? b : a + part * (b - a) / parts;
        const double gr = value(r);
        double lo = l, hi = r, glo = gl, ghi = gr;
        bool found = false;
        // Looks at the middle even when both ends have the same sign, then halves once more. With
        // n = 5 on [0, 10] and a single sign change at 3.1, the part [2, 4] shrinks to [3, 4] and
        // then [3, 3.5] before the solver runs.
        for (int halving = 0; halving < 2; ++halving) {
            const double m = 0.5 * (lo + hi), gm = value(m);
            if (brackets(glo, gm)) {
                hi = m;
                ghi = gm;
            } else if (brackets(ghi, gm)) {
                lo = m;
                glo = gm;
            } else {
                break;
            }
            found = true;
        }
        if (found && std::isfinite(glo) && std::isfinite(ghi)) {
            const double root = ag_zeroin2(ag_prc_bs_1d_f, &f, lo, hi, glo, ghi, AG_tol_machsqrt);
            // A zero on the boundary of two parts is found from both sides.
            if (count == 0 || std::fabs(root - out[count - 1]) > AG_tol_knot * std::max(1.0, std::fabs(root)))
                out[count++] = root;
        }
        l = r;
        gl = gr;
    }
    return count;
}

double ag_bs_P_to_tan(ag_spline* bs, void* data, double t)
{
    const double* Q = static_cast<const double*>(data);
    double X[AG_MAX_DIM], D[AG_MAX_DIM];
    if (bs->dim > AG_MAX_DIM || ag_eval_bs_1(bs, X, D, t) < 0)
        return std::nan("");
    // Zero where the line from Q meets the curve at a right angle. That holds for the furthest
    // points as well as the nearest, so a caller after the nearest must compare distances, the
    // domain's ends included.
    return ag_v_difdot(X, Q, D, bs->dim);
}

int ag_prp_prc(const double* Q, ag_spline* bs, double* out, int n, double a, double b)
{
    ag_prc_bs* form = ag_get_bs_prc(bs);
    if (!form || !Q || !out)
        return 0;
    if (form->routines && form->routines->projection)
        return form->routines->projection(Q, bs, out, n, a, b);
    // The cast only fits the untyped parameter; ag_bs_P_to_tan reads Q as const.
    return ag_bs_prc_zero(bs, ag_bs_P_to_tan, const_cast<double*>(Q), n, out, a, b);
}

// Gives the side of the plane as 1 or -1, or 0 when undecided. side names the end of the domain,
// -1 for the start and 1 for the end, at which a single crossing is tolerated.
int ag_q_prc_bs_pl(const double* P, const double* N, ag_spline* bs, int side)
{
    if (!P || !N || !bs)
        return 0;
    double range[2];
    if (ag_domain_bs(bs, range) != 0)
        return 0;
    double t[kPlaneCrossings];
    const int c = ag_q_bs_prc(bs) ? planeCrossings(P, N, bs, t, kPlaneCrossings, AG_tol_knot) : 0;
    if (c > 1)
        return 0;
    double X[AG_MAX_DIM];
    if (bs->dim > AG_MAX_DIM || ag_eval_bs_0(bs, X, 0.5 * (range[0] + range[1])) < 0)
        return 0;
    // The middle of the domain speaks for the whole curve, as any crossing that remains lies at an
    // end.
    const double s = ag_v_difdot(X, P, N, bs->dim);
    if (c == 1) {
        int end;
        if (std::fabs(t[0] - range[0]) < AG_tol_knot)
            end = -1;
        else if (std::fabs(t[0] - range[1]) < AG_tol_knot)
            end = 1;
        else
            return 0;
        // A crossing at the start passes with side -1 but gives 0 with side 1.
        if (end != side)
            return 0;
    }
    return s > 0 ? 1 : -1;
}

int ag_x_ipl_prc_bs(const double* P, const double* N, ag_spline* bs, double* out, int max)
{
    // The form must be tested first because planeCrossings relies on it.
    if (!ag_q_bs_prc(bs) || !P || !N || !out || max < 1)
        return 0;
    return planeCrossings(P, N, bs, out, max, AG_tol_knot);
}
