/*
 * Decides whether a point lies on a span, spline or curve within a tolerance, and at which
 * parameter. ag_pt_on_bs walks the spans, turns each near one into a Bezier record and hands it to
 * the line, conic or general test by degree, stopping at the first hit. The _eps routines instead
 * collect the nearest end and the nearest interior candidate in a result record, with the curve
 * version going through its splines. Box tests reject far spans before any root finding. The walks
 * move the spline's node, which a guard object puts back.
 */
#include "agPointOn.h"

#include "agBezStore.h"
#include "agBox.h"
#include "agConic.h"
#include "agCurve.h"
#include "agCurveQueries.h"
#include "agDispatch.h"
#include "agEval.h"
#include "agLimits.h"
#include "agPrecisionForm.h"
#include "agPrecisionQueries.h"
#include "agSearch.h"
#include "agSpanForm.h"
#include "agSpanMeet.h"
#include "agSpanZero.h"
#include "agSpline.h"
#include "agTolerance.h"
#include "agVector.h"
#include "agVectorQuery.h"

#include <algorithm>
#include <cmath>

namespace {

// Interior candidates asked of a precision form.
constexpr int kCandidates = 10;

// Puts the spline's current span back when the test leaves.
class KeepNode
{
public:
    // Reads bs at once, so it must not be null, and the spline has to outlive the guard.
    explicit KeepNode(ag_spline* bs) : m_bs(bs), m_node(bs->node) {}
    ~KeepNode() { m_bs->node = m_node; }
    KeepNode(const KeepNode&) = delete;
    KeepNode& operator=(const KeepNode&) = delete;

private:
    ag_spline* m_bs;
    ag_cnode* m_node;
};

// The span at the spline's node as a Bezier record of the store, given back on leaving.
class SpanBezier
{
public:
    // The record can be null; callers test get() before using it.
    explicit SpanBezier(ag_spline* bs) : m_bez(ag_bs_sp_to_Bez(bs, nullptr)) {}
    ~SpanBezier() { ag_Bez_ret(&m_bez); }
    // Copying is barred because two owners would give the same record back twice.
    SpanBezier(const SpanBezier&) = delete;
    SpanBezier& operator=(const SpanBezier&) = delete;

    ag_spline* get() const { return m_bez; }

private:
    ag_spline* m_bez;
};

// The bounds protect the fixed local arrays of the tests, which are sized by AG_MAX_DIM and
// AG_MAX_DEGREE.
bool fits(const ag_spline* bs)
{
    return bs && bs->dim >= 1 && bs->dim <= AG_MAX_DIM && bs->degree >= 1 && bs->degree <= AG_MAX_DEGREE;
}

// The Euclidean point of a stored control point, and its weight (1 when polynomial).
double euclidean(const ag_spline* bs, const double* Pw, double* X)
{
    // In two dimensions a stored (4, 6, 2) of form -1 gives the point (2, 3) with weight 2; form 1
    // would store the same as (2, 3, 2).
    if (bs->rat == -1)
        return ag_V_Pw_to_real(Pw, X, bs->dim);
    ag_V_copy(Pw, X, bs->dim);
    return bs->rat == 1 ? Pw[bs->dim] : 1.0;
}

bool nearBox(const ag_mmbox* box, const double* P, int dim, double e2)
{
    // A missing or invalid box counts as not near, so the callers then report the point as off.
    return box && ag_q_box_valid(box) && ag_box_pt_eps2(box, P, dim, e2);
}

// Whether P lies within sqrt(e2) of the box of the span's m + 1 control points.
bool nearControlBox(const ag_spline* bs, const ag_cnode* node, const double* P, double e2)
{
    const int dim = bs->dim;
    double mn[AG_MAX_DIM], mx[AG_MAX_DIM], X[AG_MAX_DIM];
    // With positive weights a span stays inside the hull of its control points, so a point far
    // from their box is far from the span. A near box proves nothing yet; it only lets the exact
    // tests run.
    for (int i = 0; i <= bs->degree; ++i, node = node->next) {
        if (!node || !node->Pw)
            return false;
        euclidean(bs, node->Pw, X);
        for (int c = 0; c < dim; ++c) {
            mn[c] = i == 0 ? X[c] : std::min(mn[c], X[c]);
            mx[c] = i == 0 ? X[c] : std::max(mx[c], X[c]);
        }
    }
    ag_mmbox box{mn, mx};
    return ag_box_pt_eps2(&box, P, dim, e2) != 0;
}

// Calls treat(span) for every span of positive length, with the spline's node
// at it, until treat says 1: that result, or 0.
template <class Treat>
int walkSpans(ag_spline* bs, Treat treat)
{
    ag_cnode* n = bs->node0;
    while (n && n != bs->noden) {
        // Goes to the last node of a multiple knot: for knots 0 0 1 the first node is passed over
        // and treat sees the second, whose span is [0,1].
        while (n != bs->noden && n->next && n->t == n->next->t)
            n = n->next;
        if (n == bs->noden || !n->next)
            break;
        // The node is left wherever the walk stops, so callers hold a KeepNode around it.
        bs->node = n;
        if (treat(n))
            return 1;
        n = n->next;
    }
    return 0;
}

void copyPoint(const double* X, int dim, double* to)
{
    // Three coordinates are always written: (2, 3) becomes (2, 3, 0), and any beyond the third are
    // left out.
    for (int c = 0; c < 3; ++c)
        to[c] = c < dim ? X[c] : 0.0;
}

double distance(const double* A, const double* B, int dim)
{
    return std::sqrt(ag_v_dist2(A, B, dim));
}

} // namespace

int ag_pt_on_line(ag_spline* span, const double* P, double* t, double eps)
{
    if (!fits(span) || !P || !t || !span->node0 || !span->node0->next || !span->node0->Pw ||
        !span->node0->next->Pw || !span->node0->t || !span->node0->next->t)
        return 0;
    const int dim = span->dim;
    const ag_cnode* nA = span->node0;
    const ag_cnode* nB = nA->next;
    double A[AG_MAX_DIM], B[AG_MAX_DIM];
    const double wA = euclidean(span, nA->Pw, A);
    const double wB = euclidean(span, nB->Pw, B);
    const double length2 = ag_v_dist2(A, B, dim);
    // The fraction of the chord is taken from distances alone, so it has no sign and also comes
    // out for points off the line. The evaluation at the end is what decides.
    double a = length2 > 0.0 ? std::sqrt(ag_v_dist2(P, A, dim) / length2) : 0.0;
    // Unequal weights shift the parameter away from the chord fraction. For wA = 1, wB = 3 and the
    // midpoint a = 0.5, the result is 0.5 / (1.5 + 0.5) = 0.25, where the span does pass the
    // midpoint.
    if (span->rat != 0) {
        const double denominator = (1.0 - a) * wB + wA * a;
        if (denominator != 0.0)
            a = wA * a / denominator;
    }
    // A point beyond the far end is measured against that end, so it still counts when within eps.
    // t is written even if the answer turns out to be 0.
    a = std::clamp(a, 0.0, 1.0);
    *t = *nB->t * a + *nA->t * (1.0 - a);
    double X[AG_MAX_DIM];
    if (ag_eval_bs_0(span, X, *t) < 0)
        return 0;
    return ag_v_dist2(X, P, dim) <= eps * eps ? 1 : 0;
}

int ag_pt_on_Bez(ag_spline* span, const double* P, double* t, double eps2)
{
    if (!fits(span) || !P || !t || !span->node0 || !span->node0->t || !span->noden || !span->noden->t)
        return 0;
    const int dim = span->dim, m = span->degree;
    double S[AG_MAX_DIM], E[AG_MAX_DIM], r[AG_MAX_DIM];
    if (ag_set_pt_soe_bs(span, 0, S) != 0 || ag_set_pt_soe_bs(span, 1, E) != 0)
        return 0;
    // A span point equal to P must have the same projection on the chord r. This turns the search
    // into one polynomial equation, whose roots are merely candidates.
    ag_V_AmB(E, S, r, dim);
    const double Pr = ag_v_dot(P, r, dim);
    // The Bernstein coefficients of (P - X(t)).r, multiplied out by the weight
    // polynomial of a rational span.
    double c[AG_MAX_DEGREE + 1];
    const ag_cnode* n = span->node0;
    for (int i = 0; i <= m; ++i, n = n->next) {
        if (!n || !n->Pw)
            return 0;
        const double* Pw = n->Pw;
        // With points (0,0), (2,4), (4,0) and P = (1, 1.5), r is (4, 0), Pr is 4 and the
        // coefficients are 4, -4, -12. Their root is 0.25, where the span is at (1, 1.5).
        if (span->rat == -1)
            c[i] = Pw[dim] * Pr - ag_v_dot(Pw, r, dim);
        else if (span->rat == 1)
            c[i] = (Pr - ag_v_dot(Pw, r, dim)) * Pw[dim];
        else
            c[i] = Pr - ag_v_dot(Pw, r, dim);
    }
    double zeros[AG_MAX_DEGREE + 2];
    const int count = ag_Bez_zero(c, m, 0, 0, zeros, *span->node0->t, *span->noden->t);
    for (int i = 0; i < count; ++i) {
        *t = zeros[i];
        double X[AG_MAX_DIM];
        // Sharing a projection is not enough, so each root is confirmed by distance. The tolerance
        // arrives squared here, unlike in ag_pt_on_line.
        if (ag_eval_bs_0(span, X, *t) >= 0 && ag_v_dist2(X, P, dim) <= eps2)
            return 1;
    }
    return 0;
}

int ag_pt_on_conic(ag_spline* span, ag_conic_props* pro, const double* P, double* t, int* err, double eps)
{
    int ignored = 0;
    int& error = err ? *err : ignored;
    if (!span || span->degree != 2 || !P || !t) {
        error = 1;
        return 0;
    }
    error = 0;
    ag_conic_props local{};
    ag_conic_props& p = pro ? *pro : local;
    // Properties passed in are reused only if they were made for this same spline and node;
    // otherwise they are computed anew.
    if (!pro || p.spline != span || p.node != span->node)
        ag_q_sp_pro(span, &p);
    if (p.type == 1)
        return ag_pt_on_line(span, P, t, eps);
    if (p.type == 0)
        return ag_pt_on_Bez(span, P, t, eps * eps);
    const double D = p.det;
    // D divides the expressions for l0 and l2 below, so a value near zero goes to the general test
    // instead.
    if (std::fabs(D) < p.AA * p.BB * AG_tol_machsqrt || std::fabs(D) < AG_tol_mach10)
        return ag_pt_on_Bez(span, P, t, eps * eps);
    double r[3];
    copyPoint(P, span->dim, r);
    ag_V_AmB(r, p.P1, r, 3);
    // Points on either side of the conic's plane are off it.
    if (span->dim == 3 && std::fabs(ag_v_dot(r, p.normal, 3)) > eps)
        return 0;
    const double u0 = ag_v_dot(r, p.A, 3), u2 = ag_v_dot(r, p.B, 3);
    double l0 = (p.AB * u2 - p.BB * u0) / D;
    double l2 = (p.AB * u0 - p.AA * u2) / D;
    // Rounding can leave a point at the edge slightly negative; it is set to 0 so that it is
    // neither rejected below nor passed to a square root.
    auto settle = [](double& l) {
        if (l > -AG_tol_mach10 && l < 0.0)
            l = 0.0;
    };
    settle(l0);
    settle(l2);
    double l1 = 1.0 - l0 - l2;
    settle(l1);
    // The three numbers sum to 1, so a negative one puts the point outside their triangle. Inside
    // it, the point must also satisfy the conic's equation l0 * l2 = k * l1 * l1 to within eps.
    if (l0 < 0.0 || l2 < 0.0 || l1 < 0.0 || std::fabs(l0 * l2 - p.k * l1 * l1) > eps)
        return 0;
    const double s0 = std::sqrt(p.w2 * l0), s2 = std::sqrt(p.w0 * l2);
    double f;
    // Both branches give the same fraction, each adding up from the nearer end. The zero cases
    // return the end exactly and avoid 0 / 0. With s0 = s2 the fraction is 0.5, so on [0,2] u is
    // 1.
    if (l0 >= 0.5)
        f = l2 == 0.0 ? 0.0 : s2 / (s0 + s2);
    else
        f = l0 == 0.0 ? 1.0 : 1.0 - s0 / (s0 + s2);
    double u = p.t0 + (p.t1 - p.t0) * f;
    if (std::fabs(u - p.t0) < AG_tol_knot)
        u = p.t0;
    if (std::fabs(u - p.t1) < AG_tol_knot)
        u = p.t1;
    *t = u;
    return 1;
}

int ag_pt_on_bs(ag_spline* bs, const double* P, double* t, int* err, double eps)
{
    int ignored = 0;
    int& error = err ? *err : ignored;
    error = 0;
    if (!fits(bs) || !P || !t || !bs->node0 || !bs->noden || !bs->node0->t)
        return 0;
    KeepNode keep(bs);
    const int dim = bs->dim;
    const double e2 = eps * eps;
    if (!nearBox(ag_box(bs), P, dim, e2))
        return 0;
    double X[AG_MAX_DIM];
    // The start is tested once here; in the walk each span tests only its end, which is also the
    // next span's start. A hit at an end returns the knot itself, not a computed root.
    if (ag_set_pt_soe_bs(bs, 0, X) == 0 && ag_q_dist2(X, P, dim, e2)) {
        *t = *bs->node0->t;
        return 1;
    }
    return walkSpans(bs, [&](ag_cnode* node) {
        if (!nearControlBox(bs, node, P, e2))
            return 0;
        SpanBezier span(bs);
        ag_spline* bez = span.get();
        if (!bez)
            return 0;
        double E[AG_MAX_DIM];
        if (ag_set_pt_soe_bs(bez, 1, E) == 0 && ag_q_dist2(E, P, dim, e2)) {
            *t = *bez->noden->t;
            return 1;
        }
        if (!nearBox(ag_box(bez), P, dim, e2))
            return 0;
        if (bez->degree == 2) {
            ag_conic_props pro{};
            int conicError = 0;
            const int on = ag_pt_on_conic(bez, &pro, P, t, &conicError, eps);
            if (conicError)
                error = 1;
            return on;
        }
        if (bez->degree == 1)
            return ag_pt_on_line(bez, P, t, eps);
        // The general test takes the squared tolerance, while the line and conic tests take eps
        // itself.
        return ag_pt_on_Bez(bez, P, t, e2);
    });
}

int ag_pt_on_Bez_eps(const double* P, ag_spline* bez, ag_pt_on_eps_res* res, double eps)
{
    if (!res)
        return 0;
    res->end_on = res->in_on = 0;
    if (!fits(bez) || !P || !bez->node0 || !bez->noden || !bez->node0->t || !bez->noden->t)
        return 0;
    // The tolerance never falls below AG_tol_dist, so an eps of 0 can be passed.
    const double tol = std::max(AG_tol_dist, eps);
    const int dim = bez->dim;
    const double t0 = *bez->node0->t, t1 = *bez->noden->t;
    double S[AG_MAX_DIM], E[AG_MAX_DIM];
    if (ag_set_pt_soe_bs(bez, 0, S) != 0 || ag_set_pt_soe_bs(bez, 1, E) != 0)
        return 0;

    // Every stationary point of the distance is a candidate: a rational span
    // has more of them than a fixed list would hold.
    double candidates[ag_meet_foot_roots(AG_MAX_DEGREE)];
    int count = 0;
    if (ag_q_bs_prc(bez)) {
        count = ag_prp_prc(P, bez, candidates, kCandidates, t0, t1);
    } else {
        double touch[ag_meet_touch_roots(AG_MAX_DEGREE)];
        int touches = 0;
        ag_x_Bez_isph_eps(bez, P, touch, &touches, candidates, &count, 0.0);
        // When touches are reported, the first one replaces the whole candidate list.
        if (touches > 0) {
            candidates[0] = touch[0];
            count = 1;
        }
        count = std::max(count, 0);
    }
    for (int i = 0; i < count; ++i) {
        double X[AG_MAX_DIM];
        if (ag_eval_bs_0(bez, X, candidates[i]) < 0)
            continue;
        const double d = distance(X, P, dim);
        if (!res->in_on || d < res->in_dist) {
            // in_on says that an interior candidate was found, not that it is near: one at
            // distance 5 sets it too. Callers must compare in_dist with the tolerance, as the
            // return value does.
            res->in_on = 1;
            res->in_t = candidates[i];
            copyPoint(X, dim, res->in_pt);
            res->in_dist = d;
        }
    }
    const double dS = distance(S, P, dim), dE = distance(E, P, dim);
    // On a tie the start wins. The end's fields are filled even when end_on comes out 0.
    const bool start = dS <= dE;
    res->end_t = start ? t0 : t1;
    copyPoint(start ? S : E, dim, res->end_pt);
    res->end_dist = start ? dS : dE;
    res->end_on = res->end_dist < tol ? 1 : 0;
    return res->end_on || (res->in_on && res->in_dist < tol) ? 1 : 0;
}

int ag_pt_on_bs_eps(const double* P, ag_spline* bs, ag_pt_on_eps_res* res, double eps)
{
    if (!res)
        return 0;
    res->end_on = res->in_on = 0;
    if (!fits(bs) || !P || !bs->node0 || !bs->noden)
        return 0;
    KeepNode keep(bs);
    const int dim = bs->dim;
    const double tol = std::max(AG_tol_dist, eps), e2 = tol * tol;
    if (!nearBox(ag_box(bs), P, dim, e2))
        return 0;
    int result = 0;
    // The treatment answers 0 for every span so that the walk covers them all and keeps the
    // nearest finds; the verdict is carried out in result.
    walkSpans(bs, [&](ag_cnode* node) {
        if (!nearControlBox(bs, node, P, e2))
            return 0;
        SpanBezier span(bs);
        ag_spline* bez = span.get();
        if (!bez || !nearBox(ag_box(bez), P, dim, e2))
            return 0;
        ag_pt_on_eps_res one{};
        if (ag_pt_on_Bez_eps(P, bez, &one, eps))
            result = 1;
        // An end is taken over only when it lies within tolerance, and the strict comparison keeps
        // the earlier span on a tie.
        if (one.end_on && (!res->end_on || one.end_dist < res->end_dist)) {
            res->end_on = 1;
            res->end_t = one.end_t;
            std::copy(one.end_pt, one.end_pt + 3, res->end_pt);
            res->end_dist = one.end_dist;
        }
        if (one.in_on && (!res->in_on || one.in_dist < res->in_dist)) {
            res->in_on = 1;
            res->in_t = one.in_t;
            std::copy(one.in_pt, one.in_pt + 3, res->in_pt);
            res->in_dist = one.in_dist;
        }
        return 0;
    });
    return result;
}

int ag_pt_on_crv_eps(const double* P, ag_curve* crv, const double* hint, ag_pt_on_eps_res* res, double eps)
{
    if (!crv || !crv->bs0 || !P || !res || crv->dim < 1 || crv->dim > AG_MAX_DIM)
        return 0;
    const double tol = std::max(AG_tol_dist, eps);
    if (!nearBox(ag_box(crv), P, crv->dim, tol * tol))
        return 0;
    // The spline at the hint is tried first to save work, and the search leaves crv->bs on it. If
    // that fails, the whole ring is tried from its first spline.
    if (hint && ag_find_bs(crv, *hint) == 1) {
        if (const int on = ag_pt_on_bs_eps(P, crv->bs, res, eps))
            return on;
    }
    ag_spline* bs = crv->bs0;
    do {
        // The first spline that answers wins, even if a later one lies nearer. res should be read
        // only after a 1: a rejection by the curve's box leaves it unwritten.
        if (const int on = ag_pt_on_bs_eps(P, bs, res, eps))
            return on;
        bs = bs->next;
    } while (bs && bs != crv->bs0);
    return 0;
}
