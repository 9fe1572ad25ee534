/*
 * Converts between a parameter and the arc length from the start, in both directions, for a span,
 * a spline and a curve. The curve functions add up whole splines and pass the remainder to the
 * spline functions, which add up whole spans from the spline's length record and pass their
 * remainder to the span functions. A spline's length has to be measured before its record is read.
 * The calls move the current span, and the curve calls also move the current spline, to the place
 * they worked on. Errors are flagged through an optional err, often alongside a usable fallback
 * result.
 */
#include "agArcDistance.h"

#include "agBezStore.h"
#include "agCurve.h"
#include "agCurveRecords.h"
#include "agCurveSetters.h"
#include "agEvalSpan.h"
#include "agLength.h"
#include "agLimits.h"
#include "agSearch.h"
#include "agSpanForm.h"
#include "agSpline.h"
#include "agSubStructure.h"
#include "agTolerance.h"
#include "agVector.h"

#include <cmath>
#include <limits>

namespace {

// Past this fraction the arc solver works from the span's end, where it is the
// better conditioned of the two.
constexpr double kArcSwitch = 0.506571;
// Bounds the search; when it runs out, the best parameter so far is returned with the error flag
// set.
constexpr int kSearchSteps = 100;

// Sets and never clears, so a failure in one part survives later successes. The exported functions
// clear err themselves on entry.
void setFlag(int* err)
{
    if (err)
        *err = 1;
}

// Puts a floor under the caller's tolerance; zero, negative and NaN values all end up at
// AG_tol_dist, because the comparison fails for them.
double raised(double tol)
{
    return tol > AG_tol_dist ? tol : AG_tol_dist;
}

// The span's parameter interval: [0, 1] for the unit-interval forms.
void spanKnots(const ag_spline* bs, double* a, double* b)
{
    if (bs->ctype == AG_POWER01 || bs->ctype == AG_BEZIER01) {
        *a = 0;
        *b = 1;
    } else {
        *a = *bs->node->t;
        *b = *bs->node->next->t;
    }
}

// The current node must begin a span, so one without a successor is refused along with missing
// knots.
bool usableSpan(const ag_spline* bs)
{
    return bs && bs->node && bs->node->t && bs->node->next && bs->node->next->t;
}

// The point at t of the span at node into P (when wanted) and t into *t.
void spanPoint(ag_spline* bs, double* P, double* t, double at)
{
    if (P)
        ag_eval_span_0(bs, P, at);
    if (t)
        *t = at;
}

// The start (end) of the spline: its first (last) span made current.
void splineEnd(ag_spline* bs, bool end, double* P, double* t)
{
    if (!end) {
        bs->node = bs->node0;
        spanPoint(bs, P, t, *bs->node0->t);
        return;
    }
    // noden closes the last span, so that span begins at the node before it.
    bs->node = bs->noden->prev ? bs->noden->prev : bs->node0;
    double a, b;
    spanKnots(bs, &a, &b);
    spanPoint(bs, P, t, b);
}

// Null when no record is kept. Both callers run ag_len_bs first and deal with null.
const ag_lbs* lengthRecord(ag_spline* bs)
{
    return static_cast<const ag_lbs*>(ag_sub_str_get(&bs->sub, AG_SUB_LENGTH));
}

// The tolerance the spline's spans were measured to.
double spanTolerance(const ag_spline* bs, double tol)
{
    // Shares the tolerance evenly so that the spans' errors together stay within it: 1e-6 over 4
    // spans is 2.5e-7 for each. A count of zero is treated as one.
    return tol / (bs->span_count > 0 ? bs->span_count : 1);
}

// The bracketing search for the parameter at arc length s of the current span
// [a, b] of length g: false position on the arc length, each step measuring the
// shorter side of the bracket.
double searchSpan(ag_spline* bs, int* err, double a, double b, double s, double g, double tol, double itol)
{
    // Throughout the loop, d is the length still wanted beyond low and g the length between low
    // and high. With g = 10 and d = 3, measuring m = 2 moves low and leaves d = 1, g = 8;
    // measuring m = 4 moves high and leaves d = 3, g = 4.
    double low = a, high = b, d = s;
    double best = low + (high - low) * d / g, bestMiss = std::numeric_limits<double>::infinity();
    for (int step = 0; step < kSearchSteps; ++step) {
        const double t = low + (high - low) * d / g;
        int flag = 0;
        double m;
        // Either branch yields the length from low to t; the second gets it by subtracting the far
        // side from g.
        if (d < g / 2)
            m = ag_len_seg_Rom(bs, &flag, low, t, itol);
        else
            m = g - ag_len_seg_Rom(bs, &flag, t, high, itol);
        if (flag) {
            setFlag(err);
            return t;
        }
        if (m < AG_tol_mach10)
            setFlag(err);
        const double miss = std::fabs(d - m);
        if (miss < bestMiss) {
            bestMiss = miss;
            best = t;
        }
        if (miss < tol)
            return t;
        if (d - m > 0) {
            low = t;
            d -= m;
            g -= m;
        } else {
            high = t;
            g = m;
        }
        // Stops when the bracket can shrink no further, or when g is zero, negative or NaN, since
        // the next step divides by it.
        if (high - low < AG_tol_mach10 || !(g > 0))
            return t;
    }
    setFlag(err);
    return best;
}

// The parameter at arc length s of a circular-arc span of length g, from the
// span's Bezier form; false when the span has none.
bool arcSpan(ag_spline* bs, int* err, double a, double b, double s, double g, double* t)
{
    // Points and weights are copied into local arrays, so the Bezier form can be handed back
    // before the solving starts.
    ag_spline* bez = ag_bs_sp_to_Bez(bs, nullptr);
    if (!bez)
        return false;
    const int dim = bs->dim;
    double P[3][AG_MAX_DIM], w[3] = {1, 1, 1};
    ag_cnode* node = bez->node0;
    for (int k = 0; k < 3; ++k, node = node->next) {
        // With rat at 1 the coordinates are stored plain and the weight follows them; with -1 they
        // must be divided by the weight, which the conversion returns. A non-rational span keeps
        // the weights of 1.
        if (bez->rat == 1)
            w[k] = node->Pw[dim];
        if (bez->rat == -1)
            w[k] = ag_V_Pw_to_real(node->Pw, P[k], dim);
        else
            ag_V_copy(node->Pw, P[k], dim);
    }
    ag_Bez_ret(&bez);
    const double B = s / g;
    double u;
    if (B < kArcSwitch) {
        ag_carc_par_at_frac(P[0], P[1], P[2], &u, dim, err, w[0], w[2], B);
        *t = a + u * (b - a);
    } else {
        // The same arc seen from its other end: points and weights swap, and fraction and result
        // are both complemented. For B = 0.75 it solves for 0.25 from P2 and then takes 1 - u.
        ag_carc_par_at_frac(P[2], P[1], P[0], &u, dim, err, w[2], w[0], 1 - B);
        *t = a + (1 - u) * (b - a);
    }
    return true;
}

} // namespace

// Finds the Bezier parameter at the fraction d of an arc's length by plane trigonometry in the
// control triangle. The line from P1 through the wanted point is carried on to the chord P0P2, and
// the place where it meets the chord gives u. The result is preset to d, so a degenerate triangle
// returns the fraction itself with the error flag set.
void ag_carc_par_at_frac(const double* P0, const double* P1, const double* P2, double* u, int dim, int* err,
                         double w0, double w2, double d)
{
    if (err)
        *err = 0;
    *u = d;
    const double f = ag_v_dist2(P0, P2, dim);
    const double g = ag_v_dist2(P0, P1, dim);
    if (g < AG_tol_mach) {
        setFlag(err);
        return;
    }
    // With equal legs P0P1 and P1P2, h is the squared sine of the base angle theta, which is half
    // the arc's sweep. A quarter circle has f = 2 and g = 1, so h = 0.5 and theta = pi / 4.
    // Clamping keeps the root and arccosine defined.
    double h = 1 - f / (4 * g);
    h = h < 0 ? 0 : (h > 1 ? 1 : h);
    const double theta = (M_PI - 2 * std::acos(std::sqrt(h))) / 2;
    const double sinTheta = std::sin(theta);
    if (sinTheta < AG_tol_mach) {
        setFlag(err);
        return;
    }
    const double rootF = std::sqrt(f), rootG = std::sqrt(g);
    // X is the chord from P0 to the wanted point; it meets the leg P0P1 at the angle theta * d,
    // and the law of cosines then gives q, the distance from P1 to that point.
    const double X = rootF * std::sin(theta * d) / sinTheta;
    double q2 = g + X * X - 2 * X * rootG * std::cos(theta * d);
    q2 = q2 < 0 ? 0 : q2;
    const double q = std::sqrt(q2);
    if (q < AG_tol_mach) {
        setFlag(err);
        return;
    }
    double sinBeta = std::sin(theta * d) * X / q;
    sinBeta = sinBeta > 1 ? 1 : (sinBeta < -1 ? -1 : sinBeta);
    double cosBeta = std::sqrt(1 - sinBeta * sinBeta);
    // The sine cannot tell an acute angle at P1 from an obtuse one; the sides can, as X squared
    // exceeds the sum of the other two squares when it is obtuse.
    if (X * X > g + q2)
        cosBeta = -cosBeta;
    const double beta = std::atan2(sinBeta, cosBeta);
    const double T = std::sin(M_PI - theta - beta);
    if (std::fabs(T) < AG_tol_mach || rootF < AG_tol_mach) {
        setFlag(err);
        return;
    }
    // G is the fraction of the chord cut off on P0's side, by the law of sines. Seen from P1 the
    // middle control point drops out, so G = w2 u^2 / (w0 (1 - u)^2 + w2 u^2), which is solved for
    // u below. G = 0.5 with equal weights gives u = 0.5.
    const double G = rootG * sinBeta / (T * rootF);
    // Written as a negation so that NaN is rejected too, and it keeps both square roots below from
    // negative arguments.
    if (!(G >= 0) || (1 - G) * w2 < 0 || G * w0 < 0) {
        setFlag(err);
        return;
    }
    const double left = std::sqrt(G * w0);
    const double denominator = std::sqrt((1 - G) * w2) + left;
    if (denominator < AG_tol_mach) {
        setFlag(err);
        return;
    }
    *u = left / denominator;
}

// Measures from the span's start to t by the cheapest route that fits: the chord for a straight
// span, three points for a circular arc, numerical integration otherwise. The value of t is not
// checked against the span's interval.
double ag_crvd_fs_sp(ag_spline* bs, int* err, double t, double tol)
{
    if (err)
        *err = 0;
    if (!usableSpan(bs))
        return 0;
    double a, b;
    spanKnots(bs, &a, &b);
    const int dim = bs->dim;
    double P[AG_MAX_DIM], A[AG_MAX_DIM], M[AG_MAX_DIM];
    if (bs->degree == 1 && bs->ctype != AG_POWER && bs->ctype != AG_POWER01) {
        if (ag_eval_span_0(bs, A, a) < 0 || ag_eval_span_0(bs, P, t) < 0) {
            setFlag(err);
            return 0;
        }
        return ag_v_dist(A, P, dim);
    }
    if (bs->ctype == AG_BS_CIRCLE && bs->degree == 2) {
        if (ag_eval_span_0(bs, A, a) < 0 || ag_eval_span_0(bs, M, (a + t) / 2) < 0 ||
            ag_eval_span_0(bs, P, t) < 0) {
            setFlag(err);
            return 0;
        }
        return ag_len_carc_3pt(A, M, P, dim);
    }
    int flag = 0;
    const double length = ag_len_seg_Rom(bs, &flag, a, t, tol);
    if (flag)
        setFlag(err);
    return length;
}

double ag_crvd_fs_bs(ag_spline* bs, int* err, double t, double tol)
{
    if (err)
        *err = 0;
    if (!bs || !bs->node0 || !bs->noden)
        return 0;
    ag_get_form_bs(bs);
    int failed = 0;
    // Measured before anything else because this leaves the per-span record read below; the total
    // also answers for a t at or past the end.
    const double total = ag_len_bs(bs, &failed, tol);
    if (failed)
        setFlag(err);
    if (!std::isfinite(t)) {
        setFlag(err);
        return 0;
    }
    double range[2];
    ag_domain_bs(bs, range);
    if (t <= range[0])
        return 0;
    if (t >= range[1])
        return total;
    bs->node = bs->node0;
    if (ag_find_cnode(bs, t) == 0)
        return 0;
    const ag_cnode* found = bs->node;
    double sum = 0;
    const ag_lbs* record = lengthRecord(bs);
    // The partial span is measured to the tolerance of the recorded lengths it is added to, which
    // can differ from the caller's.
    const double itol = spanTolerance(bs, record ? record->tolerance : tol);
    if (record && record->first_span) {
        const ag_lsp* span = record->first_span;
        // The spans form a ring, so the walk ends at the span holding t or after one full turn.
        do {
            if (span->node == found)
                break;
            sum += span->length;
            span = span->next;
        } while (span != record->first_span);
    } else {
        // No kept record (memory was refused): measure the spans before t.
        for (ag_cnode* node = bs->node0; node && node != found; node = node->next) {
            bs->node = node;
            int flag = 0;
            sum += ag_len_sp(bs, &flag, itol);
            if (flag)
                setFlag(err);
        }
        // The loop moved the current span while measuring, and the partial length below is taken
        // on the current one.
        bs->node = const_cast<ag_cnode*>(found);
    }
    int flag = 0;
    sum += ag_crvd_fs_sp(bs, &flag, t, itol);
    if (flag)
        setFlag(err);
    return sum;
}

double ag_crvd_fs_crv(ag_curve* crv, int* err, double t, double tol)
{
    if (err)
        *err = 0;
    if (!crv || !crv->bs0 || !crv->bs0->node0)
        return 0;
    if (!std::isfinite(t)) {
        setFlag(err);
        return 0;
    }
    if (t < *crv->bs0->node0->t + AG_tol_knot)
        return 0;
    int failed = 0;
    const double total = ag_len_crv(crv, &failed, tol);
    if (failed)
        setFlag(err);
    const ag_spline* last = AGI_crv_last_bs(crv);
    if (!last || !last->noden || t > *last->noden->t - AG_tol_knot)
        return total;
    const double splineTol = AGI_crv_spline_tol(crv, tol);
    double sum = 0;
    ag_spline* bs = crv->bs0;
    // Adds the splines that end before t by more than the knot tolerance. The count keeps bs from
    // moving past the last spline. With splines over [0, 1] and [1, 2], t = 1.5 adds the first
    // whole and measures the second up to 1.5.
    for (int k = 1; k < crv->nbs && *bs->noden->t + AG_tol_knot < t; ++k) {
        sum += ag_len_bs(bs, &failed, splineTol);
        if (failed)
            setFlag(err);
        bs = bs->next;
    }
    crv->bs = bs;
    if (t > *bs->node0->t + AG_tol_knot) {
        int flag = 0;
        sum += ag_crvd_fs_bs(bs, &flag, t, splineTol);
        if (flag)
            setFlag(err);
    }
    return sum;
}

// The caller supplies the span's full length, and the result depends on it being right. Lengths
// within tol of either end snap to that end. Returns 1, or 0 when there is no usable span.
int ag_crvp_fs_sp(ag_spline* bs, double* P, double* t, int* err, double s, double spanLength, double tol)
{
    if (err)
        *err = 0;
    if (!usableSpan(bs))
        return 0;
    tol = raised(tol);
    double a, b;
    spanKnots(bs, &a, &b);
    double at;
    // The negated test also catches NaN, which goes to the start with the error flag set.
    if (!(s >= tol)) {
        if (!std::isfinite(s))
            setFlag(err);
        at = a;
    } else if (s > spanLength - tol) {
        at = b;
    } else if (bs->degree == 1 && bs->ctype != AG_POWER && bs->ctype != AG_POWER01) {
        const double r = s / spanLength;
        double u = r;
        if (bs->rat != 0) {
            const double w0 = bs->node->Pw[bs->dim], w1 = bs->node->next->Pw[bs->dim];
            // Inverts r = u w1 / ((1 - u) w0 + u w1), the fraction of the length reached at u.
            // With weights 1 and 3, r = 2/3 gives u = (2/3) / (1 + 2/3) = 0.4.
            u = r * w0 / ((1 - r) * w1 + r * w0);
        }
        at = a + u * (b - a);
    } else if (!(bs->ctype == AG_BS_CIRCLE && bs->degree == 2 && arcSpan(bs, err, a, b, s, spanLength, &at))) {
        // Reached by general spans, and by circular ones for which arcSpan found no Bezier form
        // and left the parameter unset.
        at = searchSpan(bs, err, a, b, s, spanLength, tol, spanTolerance(bs, tol));
    }
    spanPoint(bs, P, t, at);
    return 1;
}

// Returns 1 for a point inside, 2 for the start, 3 for the end and 0 for an unusable spline. A
// length outside the spline lands on the nearer end.
int ag_crvp_fs_bs(ag_spline* bs, double* P, double* t, int* err, double s, double tol)
{
    if (err)
        *err = 0;
    if (!bs || !bs->node0 || !bs->noden)
        return 0;
    tol = raised(tol);
    int failed = 0;
    const double total = ag_len_bs(bs, &failed, tol);
    if (failed)
        setFlag(err);
    if (!std::isfinite(s)) {
        setFlag(err);
        splineEnd(bs, false, P, t);
        return 2;
    }
    if (s < tol || total < tol) {
        splineEnd(bs, false, P, t);
        return 2;
    }
    if (s > total - tol) {
        splineEnd(bs, true, P, t);
        return 3;
    }
    const ag_lbs* record = lengthRecord(bs);
    if (!record || !record->first_span) {
        setFlag(err);
        splineEnd(bs, false, P, t);
        return 2;
    }
    const ag_lsp* span = record->first_span;
    double sum = 0;
    // Stops at the last span even if rounding leaves the sum short of s, and the span function
    // then limits the remainder. With spans of 2, 3 and 4 and s = 4, the second span is asked for
    // length 2.
    while (sum + span->length < s && span->next != record->first_span) {
        sum += span->length;
        span = span->next;
    }
    bs->node = span->node;
    int flag = 0;
    ag_crvp_fs_sp(bs, P, t, &flag, s - sum, span->length, record->tolerance);
    if (flag)
        setFlag(err);
    return 1;
}

int ag_crvp_fs_crv(ag_curve* crv, double* P, double* t, int* err, double s, double tol)
{
    if (err)
        *err = 0;
    if (!crv || !crv->bs0 || !crv->bs0->node0)
        return 0;
    tol = raised(tol);
    int failed = 0;
    const double total = ag_len_crv(crv, &failed, tol);
    if (failed)
        setFlag(err);
    if (!std::isfinite(s))
        setFlag(err);
    // A NaN or negative infinite length ends here and a positive infinite one at the curve's end,
    // in each case with the flag already set.
    if (!(s >= tol) || total < tol) {
        crv->bs = crv->bs0;
        splineEnd(crv->bs0, false, P, t);
        return 2;
    }
    ag_spline* last = AGI_crv_last_bs(crv);
    if (s > total - tol) {
        crv->bs = last;
        splineEnd(last, true, P, t);
        return 3;
    }
    const double splineTol = AGI_crv_spline_tol(crv, tol);
    ag_spline* bs = crv->bs0;
    double sum = 0;
    // The last spline is not measured here; it takes whatever length remains.
    for (int k = 1; k < crv->nbs; ++k) {
        const double length = ag_len_bs(bs, &failed, splineTol);
        if (sum + length >= s)
            break;
        sum += length;
        bs = bs->next;
    }
    crv->bs = bs;
    int flag = 0;
    const int code = ag_crvp_fs_bs(bs, P, t, &flag, s - sum, splineTol);
    if (flag)
        setFlag(err);
    // Landing on a joint between splines is still inside the curve.
    return code == 0 ? 0 : 1;
}
