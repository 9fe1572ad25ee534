/*
 * Finds where a span meets or comes nearest to a line, a circle, a sphere, a plane or a point by
 * turning each condition into one polynomial on [0, 1]. The Bezier routines first read the span
 * into a local record, build squared distances multiplied by powers of the weight polynomial, and
 * take their zeros as meetings. The zeros of the derivative numerator give the parameters of
 * extreme distance. Roots are then mapped from [0, 1] to the span's knot range. A polynomial that
 * vanishes within tolerance is treated apart, in most routines as -1, since every parameter would
 * then be a root. The closest point search builds on the sphere case with radius 0, and a separate
 * Newton iteration refines a parameter against a circle.
 */
#include "agSpanMeet.h"

#include "agBinomial.h"
#include "agControlPoint.h"
#include "agCurveRecords.h"
#include "agEval.h"
#include "agPolyZero.h"
#include "agPowerAlgebra.h"
#include "agPrecisionForm.h"
#include "agPrecisionQueries.h"
#include "agSpline.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxCoef = 8 * AG_MAX_DEGREE + 1;  // the circle's derivative numerator
constexpr int kPrecisionCandidates = 10;

// The span read once: Cartesian points (3 values, zero beyond dim), weights
// and the domain.
struct Span
{
    int n = 0;
    int dim = 0;
    bool rational = false;
    double t0 = 0.0, t1 = 1.0;
    double P[AG_MAX_DEGREE + 1][3] = {};
    double w[AG_MAX_DEGREE + 1] = {};
};

bool finite(const double* V, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(V[i]))
            return false;
    return true;
}

bool readSpan(ag_spline* span, Span& s)
{
    // The limits match the fixed arrays of Span: up to AG_MAX_DEGREE + 1 points of three
    // coordinates. On false the record may be half filled and must not be used.
    if (!span || span->degree < 1 || span->degree > AG_MAX_DEGREE || span->dim < 1 || span->dim > 3 ||
        !span->node0)
        return false;
    double range[2];
    if (ag_domain_bs(span, range) != 0)
        return false;
    s.n = span->degree;
    s.dim = span->dim;
    s.rational = span->rat != 0;
    s.t0 = range[0];
    s.t1 = range[1];
    const ag_cnode* node = span->node0;
    for (int i = 0; i <= s.n; ++i, node = node->next) {
        if (!node || !node->Pw)
            return false;
        s.w[i] = ag_cp_cartesian(node->Pw, s.dim, span->rat, s.P[i]);
        if (!finite(s.P[i], s.dim) || !std::isfinite(s.w[i]))
            return false;
    }
    return std::isfinite(s.t0) && std::isfinite(s.t1);
}

// For s in [0, 1] no power of s exceeds 1, so this sum bounds |p(s)|. A sum within tolerance
// therefore shows that p is negligible over the whole span. Degree -1 gives 0.
double absSum(const double* c, int deg)
{
    double sum = 0.0;
    for (int i = 0; i <= deg; ++i)
        sum += std::fabs(c[i]);
    return sum;
}

// A scalar Bezier function of the span in power form: ordinates f(i), each
// multiplied by its weight when rational.
template <typename F>
void powerOf(const Span& s, double* c, F f)
{
    // f must be affine in the point for its values at the control points to be Bezier ordinates.
    // Multiplying by the weights then gives the numerator over the weight polynomial.
    for (int i = 0; i <= s.n; ++i)
        c[i] = f(i) * (s.rational ? s.w[i] : 1.0);
    ag_get_pow_Bez(c, s.n);
}

// The weight polynomial's square W2 (the constant 1 when polynomial).
void weightSquare(const Span& s, double* W2, int* degW2)
{
    if (!s.rational) {
        W2[0] = 1.0;
        *degW2 = 0;
        return;
    }
    double W[AG_MAX_DEGREE + 1];
    // The conversion works in place, so the weights are copied and the record stays as read.
    std::copy(s.w, s.w + s.n + 1, W);
    ag_get_pow_Bez(W, s.n);
    ag_pow_PQ(W, s.n, W, s.n, W2, degW2);
}

// A' B - A B', the numerator of the derivative of A / B.
void quotientNumerator(const double* A, int degA, const double* B, int degB, double* R, int* degR)
{
    double dA[kMaxCoef], dB[kMaxCoef], X[2 * kMaxCoef], Y[2 * kMaxCoef];
    int ddA, ddB, dX, dY;
    // The derivative of A / B is this numerator over B^2, so both vanish together wherever B is
    // not 0. For a constant B its derivative has degree -1, the second product drops out and A' B
    // remains.
    ag_pow_der(A, degA, dA, &ddA);
    ag_pow_der(B, degB, dB, &ddB);
    ag_pow_PQ(dA, ddA, B, degB, X, &dX);
    ag_pow_PQ(A, degA, dB, ddB, Y, &dY);
    ag_pow_PmQ(X, dX, Y, dY, R, degR);
}

double toSpan(const Span& s, double u)
{
    return s.t0 + u * (s.t1 - s.t0);
}

// The zeros of p in [0, 1], ends admitted, mapped onto the span: their number,
// or -1 when ag_ply_zero finds p vanishing.
int zerosOnSpan(const Span& s, const double* p, int deg, double* out)
{
    const int k = ag_ply_zero(p, deg, 1, 1, out, 0.0, 1.0);
    // A count of -1 skips the loop and is passed on as it is.
    for (int i = 0; i < k; ++i)
        out[i] = toSpan(s, out[i]);
    return k;
}

// The span's point at t by repeated interpolation of its homogeneous points.
void pointAt(const Span& s, double t, double* X)
{
    const double u = s.t1 != s.t0 ? (t - s.t0) / (s.t1 - s.t0) : 0.0;
    double Q[AG_MAX_DEGREE + 1][4];
    for (int i = 0; i <= s.n; ++i) {
        for (int k = 0; k < 3; ++k)
            Q[i][k] = s.P[i][k] * s.w[i];
        Q[i][3] = s.w[i];
    }
    // Ascending i is right here: Q[i + 1] still holds the previous level when Q[i] is replaced.
    for (int r = 1; r <= s.n; ++r)
        for (int i = 0; i <= s.n - r; ++i)
            for (int k = 0; k < 4; ++k)
                Q[i][k] = (1.0 - u) * Q[i][k] + u * Q[i + 1][k];
    // A weight of 0 cannot be divided out, so the undivided coordinates are returned in that case.
    for (int k = 0; k < 3; ++k)
        X[k] = Q[0][3] != 0.0 ? Q[0][k] / Q[0][3] : Q[0][k];
}

void fill(const Span& s, ag_cls_pt_entry& e, double t, const double* Q)
{
    e.valid = 1;
    e.t = t;
    pointAt(s, t, e.P);
    // The distance covers the span's own dim coordinates, as Q need not hold more.
    e.dist = ag_v_dist(e.P, Q, s.dim);
}

} // namespace

void ag_get_coef_Bez(ag_spline* span, double coef[][4])
{
    if (!span || !coef || span->degree < 1)
        return;
    // Rows of coef hold four values, so larger points are cut off. Points are copied as stored,
    // without applying weights, and entries beyond the point size are left untouched.
    const int size = std::min(AGI_bs_point_size(span), 4);
    const ag_cnode* node = span->node0;
    for (int i = 0; i <= span->degree && node && node->Pw; ++i, node = node->next)
        std::copy(node->Pw, node->Pw + size, coef[i]);
}

void ag_get_pow_Bez(double* c, int n)
{
    if (!c || n <= 0)
        return;
    // The differences are taken in place with j descending, so each step uses the previous pass's
    // neighbour. Ordinates 0, 1, 0 become 0, 1, -2, and the binomial factors then give 0, 2, -2,
    // which is 2s - 2s^2.
    for (int k = 1; k <= n; ++k)
        for (int j = n; j >= k; --j)
            c[j] -= c[j - 1];
    for (int j = 1; j <= n; ++j)
        c[j] *= ag_binom(n, j);
}

int ag_x_Bez_line_eps1(ag_spline* span, const double* L0, double* dir, double* params)
{
    Span s;
    if (!params || !L0 || !dir || !finite(L0, 3) || !finite(dir, 3) || !readSpan(span, s))
        return 0;
    double e0[3], e1[3] = {0, 0, 0}, e2[3] = {0, 0, 0};
    // If the direction cannot be normalised, e1 and e2 stay zero. S then vanishes and the result
    // is -1.
    if (ag_V_norm(dir, 3))
        ag_V_basis_3d(dir, e0, e1, e2);

    double a[kMaxCoef], b[kMaxCoef];
    // a and b are the offsets from the line along two directions perpendicular to it, each times
    // the weight, so a^2 + b^2 is the squared distance times the squared weight.
    powerOf(s, a, [&](int i) { return ag_v_difdot(s.P[i], L0, e1, 3); });
    powerOf(s, b, [&](int i) { return ag_v_difdot(s.P[i], L0, e2, 3); });
    double S[kMaxCoef], bb[kMaxCoef], W2[kMaxCoef];
    int degS, degB, degW2;
    ag_pow_PQ(a, s.n, a, s.n, S, &degS);
    ag_pow_PQ(b, s.n, b, s.n, bb, &degB);
    ag_pow_PpP(S, degS, bb, degB, S, &degS);
    // S is a squared distance: it vanishes on the span when the span lies
    // within the distance tolerance of the line.
    if (absSum(S, degS) <= AG_tol_dist2)
        return -1;
    weightSquare(s, W2, &degW2);

    double D[kMaxCoef];
    int degD;
    // The true squared distance is S / W2; differentiating S alone would misplace the extremes of
    // a rational span.
    quotientNumerator(S, degS, W2, degW2, D, &degD);
    // A constant distance from the line: no meeting, and every parameter as near.
    if (degD < 0 || absSum(D, degD) <= AG_tol_dist2)
        return -1;
    const int k = zerosOnSpan(s, S, degS, params);
    // The meetings come first in params and the extremes follow. S touches zero without changing
    // sign at a meeting, so D vanishes there too and the same parameter can appear in both groups.
    // A count of -1 for the meetings is taken as none.
    const int m = zerosOnSpan(s, D, degD, params + std::max(k, 0));
    if (m < 0)
        return -1;
    return std::max(k, 0) + m;
}

int ag_x_Bez_carc_eps1(ag_spline* span, const double* C, const double* N, double* params, double r)
{
    Span s;
    if (!params || !C || !N || !finite(C, 3) || !finite(N, 3) || !std::isfinite(r) || !readSpan(span, s))
        return 0;
    double Q[kMaxCoef] = {}, h[kMaxCoef], W2[kMaxCoef], W4[kMaxCoef];
    int degQ = s.n, degH = s.n, degW2, degW4;
    for (int k = 0; k < 3; ++k) {
        double v[kMaxCoef], vv[kMaxCoef];
        int degV;
        powerOf(s, v, [&](int i) { return s.P[i][k] - C[k]; });
        ag_pow_PQ(v, s.n, v, s.n, vv, &degV);
        // On the first pass Q enters as the zero polynomial, so the sum starts from the first
        // square whatever degQ was set to.
        ag_pow_PpP(Q, k == 0 ? -1 : degQ, vv, degV, Q, &degQ);
    }
    // h is the height over the circle's plane times the weight. The formula below takes h^2 off
    // the squared distance to get the squared radius from the axis, which holds for a unit N.
    powerOf(s, h, [&](int i) { return ag_v_difdot(s.P[i], C, N, 3); });
    weightSquare(s, W2, &degW2);
    ag_pow_PQ(W2, degW2, W2, degW2, W4, &degW4);

    // F = Q^2 - 2 r^2 Q W2 + 4 r^2 h^2 W2 + r^4 W4.
    const double r2 = r * r;
    double F[kMaxCoef], T[kMaxCoef], U[kMaxCoef];
    int degF, degT, degU;
    // The two factors are the squared distances to the nearest and the farthest point of the
    // circle. In the plane at distance 3 from C with r = 1, F is 81 - 18 + 0 + 1 = 64, which is
    // 2^2 times 4^2. Each term is brought to the fourth power of the weight so that they can be
    // added.
    ag_pow_PQ(Q, degQ, Q, degQ, F, &degF);
    ag_pow_PQ(Q, degQ, W2, degW2, T, &degT);
    ag_pow_aP(T, degT, T, &degT, -2.0 * r2);
    ag_pow_PpP(F, degF, T, degT, F, &degF);
    ag_pow_PQ(h, degH, h, degH, U, &degU);
    // A product may not write into its operand, which is why h^2 goes to U and its product to T.
    ag_pow_PQ(U, degU, W2, degW2, T, &degT);
    ag_pow_aP(T, degT, T, &degT, 4.0 * r2);
    ag_pow_PpP(F, degF, T, degT, F, &degF);
    ag_pow_aP(W4, degW4, T, &degT, r2 * r2);
    ag_pow_PpP(F, degF, T, degT, F, &degF);

    // F is a product of two squared distances, about 4 r^2 d^2 at distance d
    // from the circle: its vanishing threshold has that dimension.
    const double vanish = 4.0 * r2 * AG_tol_dist2;
    if (absSum(F, degF) <= vanish)
        return -1;
    const int k = std::max(zerosOnSpan(s, F, degF, params), 0);
    double D[kMaxCoef];
    int degD;
    quotientNumerator(F, degF, W4, degW4, D, &degD);
    // When F / W4 is constant there are no separate extremes, and the meetings found so far are
    // the whole answer.
    if (degD < 0 || absSum(D, degD) <= vanish)
        return k;
    return k + std::max(zerosOnSpan(s, D, degD, params + k), 0);
}

void ag_x_Bez_isph_eps(ag_spline* span, const double* Q, double* touch, int* ntouch, double* foot, int* nfoot,
                       double r)
{
    // The counts are cleared before the input is checked, so refused input reads as no results and
    // not as stale ones.
    if (ntouch)
        *ntouch = 0;
    if (nfoot)
        *nfoot = 0;
    Span s;
    if (!touch || !ntouch || !foot || !nfoot || !Q || !std::isfinite(r) || !readSpan(span, s) ||
        !finite(Q, s.dim))
        return;
    double R[kMaxCoef] = {}, W2[kMaxCoef];
    int degR = -1, degW2;
    // Q is read for the span's dim coordinates and no further.
    for (int k = 0; k < s.dim; ++k) {
        double v[kMaxCoef], vv[kMaxCoef];
        int degV;
        powerOf(s, v, [&](int i) { return s.P[i][k] - Q[k]; });
        ag_pow_PQ(v, s.n, v, s.n, vv, &degV);
        ag_pow_PpP(R, degR, vv, degV, R, &degR);
    }
    weightSquare(s, W2, &degW2);
    double G[kMaxCoef], T[kMaxCoef];
    int degG, degT;
    ag_pow_aP(W2, degW2, T, &degT, -r * r);
    // G is zero where the distance from Q equals r. For r = 0 the second term has degree -1, and G
    // is the squared distance itself.
    ag_pow_PpP(R, degR, T, degT, G, &degG);

    // G and its derivative numerator are squared lengths.
    if (absSum(G, degG) <= AG_tol_dist2) {
        *ntouch = -1;
    } else {
        int k = ag_ply_zero(G, degG, 1, 1, touch, 0.0, 1.0);
        if (k < 0) {
            *ntouch = -1;
        } else {
            // The roots arrive as fractions of the span; this call drops end roots that are not
            // real zeros and maps the rest to knot values.
            ag_ply_zero_corr_x(span, G, degG, touch, &k, 0.0, 1.0);
            *ntouch = k;
        }
    }
    double D[kMaxCoef];
    int degD;
    // G / W2 is the squared distance less the constant r^2, so the feet do not depend on the
    // radius.
    quotientNumerator(G, degG, W2, degW2, D, &degD);
    // A constant distance, as on an arc about Q, has no single foot and is reported as -1.
    if (degD < 0 || absSum(D, degD) <= AG_tol_dist2) {
        *nfoot = -1;
        return;
    }
    int k = ag_ply_zero(D, degD, 1, 1, foot, 0.0, 1.0);
    if (k < 0) {
        *nfoot = -1;
        return;
    }
    ag_ply_zero_corr_x(span, D, degD, foot, &k, 0.0, 1.0);
    *nfoot = k;
}

int ag_cls_pt_on_Bez_eps(const double* Q, ag_spline* span, ag_cls_pt* res)
{
    if (!res)
        return 0;
    // Both entries start invalid, and the foot can stay so when 1 is returned, so callers have to
    // test foot.valid.
    res->end.valid = res->foot.valid = 0;
    Span s;
    if (!Q || !readSpan(span, s) || !finite(Q, s.dim))
        return 0;

    double candidates[AG_MEET_MAX_ROOTS];
    int count = 0;
    bool passes = false;
    if (ag_q_bs_prc(span)) {
        count = std::max(ag_prp_prc(Q, span, candidates, kPrecisionCandidates, s.t0, s.t1), 0);
    } else {
        double touch[AG_MEET_MAX_ROOTS];
        int ntouch = 0;
        // With radius 0 the touches are the parameters where the span passes through Q. The first
        // one is then the closest point, and the feet need not be compared.
        ag_x_Bez_isph_eps(span, Q, touch, &ntouch, candidates, &count, 0.0);
        if (ntouch > 0) {
            fill(s, res->foot, touch[0], Q);
            passes = true;
        }
        // A count of -1 for a constant distance becomes 0: no foot is filled and the nearer end
        // remains as the answer.
        count = std::max(count, 0);
    }
    if (!passes) {
        for (int i = 0; i < count; ++i) {
            double X[3];
            pointAt(s, candidates[i], X);
            const double d = ag_v_dist(X, Q, s.dim);
            // The strict comparison keeps the first of several equally near feet.
            if (!res->foot.valid || d < res->foot.dist)
                fill(s, res->foot, candidates[i], Q);
        }
    }

    double E0[3], E1[3];
    pointAt(s, s.t0, E0);
    pointAt(s, s.t1, E1);
    // At equal distances the start of the span wins.
    const bool start = ag_v_dist(E1, Q, s.dim) >= ag_v_dist(E0, Q, s.dim);
    fill(s, res->end, start ? s.t0 : s.t1, Q);
    return 1;
}

void ag_x_Bez_carc_corr(double* t, ag_spline* span, const double* C, const double* N, int maxit, double r,
                        double tol)
{
    Span s;
    if (!t || !std::isfinite(*t) || maxit <= 0 || !C || !N || !finite(C, 3) || !finite(N, 3) ||
        !readSpan(span, s))
        return;
    // The span's current node is set to node0 for the evaluations and put back afterwards. The
    // loop is left by break and not by return, so that the restoring line is reached.
    ag_cnode* saved = span->node;
    span->node = span->node0;
    double x = *t, accepted = *t, previousG = 0.0, halfStep = 0.0;
    for (int it = 0; it < maxit; ++it) {
        double X[3] = {}, X1[3] = {}, X2[3] = {};
        if (ag_eval_bs_2(span, X, X1, X2, x) < 0)
            break;
        double V[3];
        ag_V_AmB(X, C, V, 3);
        const double h = ag_v_dot(V, N, 3);
        const double rho2 = ag_v_dot(V, V, 3) - h * h;
        if (rho2 < AG_tol_dist2)
            break;  // on the circle's axis every direction is as near
        const double rho = std::sqrt(rho2);
        const double X1N = ag_v_dot(X1, N, 3);
        const double f = 2.0 * ag_v_dot(V, X1, 3) - 2.0 * h * X1N;
        // g is the derivative of the squared distance to the circle, |V|^2 + r^2 - 2 r rho, where
        // f is the derivative of rho^2. F2 below is its second derivative, so g / F2 is a Newton
        // step.
        const double g = 2.0 * ag_v_dot(V, X1, 3) - r * f / rho;
        if (it > 0) {
            // An iterate is accepted when it at least halves |g|; otherwise the last accepted
            // value stands. The first pass has nothing to compare with, so the given parameter is
            // the fallback.
            if (std::fabs(g) > 0.5 * std::fabs(previousG))
                break;
            accepted = x;
            if (std::fabs(g) < AG_tol_mach)
                break;
        }
        const double A = 2.0 * (ag_v_dot(X1, X1, 3) + ag_v_dot(X2, V, 3));
        const double F2 =
            A - ((A - 2.0 * X1N * X1N - 2.0 * h * ag_v_dot(X2, N, 3)) * r - 0.5 * r * f * f / rho2) / rho;
        // Written as a negated comparison so that a NaN ends the iteration as well as a second
        // derivative too small to divide by.
        if (!(std::fabs(F2) >= tol))
            break;
        const double next = std::clamp(x - g / F2, s.t0, s.t1);
        // Each step may be at most half the one before: after a step of 0.1 a step of 0.06 stops
        // the iteration.
        if (it > 0 && std::fabs(x - next) > halfStep)
            break;
        halfStep = 0.5 * std::fabs(x - next);
        previousG = g;
        // The new x counts once the next pass has evaluated it, so with maxit 1 the parameter
        // comes back unchanged.
        x = next;
    }
    span->node = saved;
    *t = accepted;
}

void ag_ply_zero_corr_x(ag_spline* span, const double* p, int deg, double* roots, int* n, double lo, double hi)
{
    if (!n || *n <= 0 || !roots)
        return;
    double range[2] = {0.0, 1.0};
    if (span)
        ag_domain_bs(span, range);
    int first = 0, last = *n;
    // Just the first and last entries are compared with lo and hi, which relies on ascending
    // roots. An end root is dropped when the polynomial does not vanish there.
    if (roots[0] == lo && !ag_q_ply_zero(p, deg, lo))
        first = 1;
    if (last > first && roots[last - 1] == hi && !ag_q_ply_zero(p, deg, hi))
        --last;
    int k = 0;
    // k does not run ahead of i, so the roots can be moved down in place. With roots 0, 0.5, 1,
    // both ends dropped and the domain [2, 4], the single result is 3.
    for (int i = first; i < last; ++i)
        roots[k++] = range[0] + roots[i] * (range[1] - range[0]);
    *n = k;
}

int ag_x_pow_ipl(ag_spline* pspan, const double* P, const double* N, double* params)
{
    if (!pspan || !params || !P || !N || !finite(P, 3) || !finite(N, 3) || pspan->degree < 1 ||
        pspan->degree > AG_MAX_DEGREE || pspan->dim < 1 || pspan->dim > 3)
        return 0;
    double range[2];
    if (ag_domain_bs(pspan, range) != 0)
        return 0;
    const int n = pspan->degree, dim = pspan->dim;
    // d holds the coefficients of (X(s) - P).N, times the weight when rational. For X = 1 + 2s
    // along N and a plane at 2 they are -1 and 2, which gives s = 0.5.
    double d[AG_MAX_DEGREE + 1];
    const ag_cnode* node = pspan->node0;
    for (int i = 0; i <= n; ++i, node = node->next) {
        if (!node || !node->Pw || !finite(node->Pw, AGI_bs_point_size(pspan)))
            return 0;
        const double* a = node->Pw;
        double value = 0.0;
        for (int k = 0; k < dim; ++k) {
            // A homogeneous coefficient carries its weight; a plain one only
            // the constant term carries the plane's point.
            const double offset = pspan->rat != 0 ? a[dim] * P[k] : (i == 0 ? P[k] : 0.0);
            value += (a[k] - offset) * N[k];
        }
        d[i] = value;
    }
    // d is a distance times |N|.
    if (absSum(d, n) <= AG_tol_dist * ag_v_len(N, 3))
        return -1;
    // A result of -1 skips the mapping loop and reaches the caller unchanged.
    const int k = ag_ply_zero(d, n, 1, 1, params, 0.0, 1.0);
    for (int i = 0; i < k; ++i)
        params[i] = range[0] + params[i] * (range[1] - range[0]);
    return k;
}
