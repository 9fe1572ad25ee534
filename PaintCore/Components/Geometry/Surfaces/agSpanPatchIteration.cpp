/*
 * Refines approximate meeting points by Newton-like iteration from start parameters. One routine
 * drives a span and a patch to a common point, another alternates foot-point steps between them,
 * and a third brings two surfaces together on a given plane, with a wrapper that prepares its
 * data. Their rounds share a pattern: evaluate, solve a small linear system, step the parameters.
 * The integer answers differ in meaning from routine to routine.
 */
#include "agSpanPatchIteration.h"

#include "agBox.h"
#include "agCpList.h"
#include "agCurveSetters.h"
#include "agEvalPower.h"
#include "agSolve.h"
#include "agSpline.h"
#include "agSurfaceDistance.h"
#include "agSurfaceEval.h"
#include "agSurfaceRecords.h"
#include "agSurfaceSetters.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>

namespace {

bool finite(const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// The span and the patch evaluated together, to second order when asked.
struct Pair
{
    double R[3] = {}, R1[3] = {}, R2[3] = {};
    double S[3] = {}, Su[3] = {}, Sv[3] = {}, Suu[3] = {}, Suv[3] = {}, Svv[3] = {};

    // The linked records point at this object's arrays, so results land there directly. With order
    // 1, R2 is not part of the result and must not be used.
    bool curve(ag_spline* pow, double t, int order)
    {
        ag_cpoint c[3];
        return ag_eval_pow(t, order, pow, ag_set_cp2(&c[0], &c[1], &c[2], R, R1, R2)) == 0;
    }
    bool patch(ag_surface* bipow, double u, double v, int order)
    {
        ag_spnode n[6];
        ag_spnode* grid = order >= 2 ? ag_set_sp2(&n[0], &n[1], &n[2], &n[3], &n[4], &n[5], S, Su, Sv, Suu, Suv, Svv)
                                     : ag_set_sp1(&n[0], &n[1], &n[2], S, Su, Sv);
        if (order == 0)
            n[1].P = n[2].P = nullptr;
        return ag_eval_bipow(order, order, bipow, grid, u, v) == 0;
    }
};

// x kept in [lo, hi]: the flag -1 at or below lo, 1 at or above hi (or, with
// strict, only beyond them), else 0.
double clampFlag(double x, const double* range, bool strict, int* flag)
{
    *flag = 0;
    // For the range 0 to 1, x = 1 gives flag 1 in the plain form and 0 in the strict one. A NaN
    // fails these comparisons and passes through with flag 0, so the caller has to test for it.
    if (strict ? x < range[0] : x <= range[0]) {
        *flag = -1;
        return range[0];
    }
    if (strict ? x > range[1] : x >= range[1]) {
        *flag = 1;
        return range[1];
    }
    return x;
}

} // namespace

// Answers 1 when both points have settled within tol of each other, -1 when the iteration is
// pinned at a range end, else 0. The start values in t, u and v are overwritten as it proceeds,
// whatever the answer.
int ag_x_sp_sp2_it(ag_spline* pow, ag_surface* bipow, int n, const double* trange, const double* urange,
                   const double* vrange, double tol, double* t, double* u, double* v, double* S)
{
    if (!pow || !bipow || !trange || !urange || !vrange || !t || !u || !v || !S || !std::isfinite(*t) ||
        !std::isfinite(*u) || !std::isfinite(*v))
        return 0;
    const double tau2 = 0.01 * AG_tol_dist2;
    double last = 1.0, beforeLast = 1.0;
    int ft = 0, fu = 0, fv = 0, pft = 0, pfu = 0, pfv = 0;
    double Rprev[3] = {}, Sprev[3] = {};
    double movedR = 1.0, movedS = 1.0;
    Pair e;
    for (int i = 0; i < n; ++i) {
        const int order = i >= 5 ? 2 : 1;
        if (!e.curve(pow, *t, order) || !e.patch(bipow, *u, *v, order))
            return 0;
        ag_V_copy(e.S, S, 3);
        if (i > 0) {
            movedR = ag_v_dist2(e.R, Rprev, 3);
            movedS = ag_v_dist2(e.S, Sprev, 3);
        }
        // Small movement alone does not end the loop; the steps must also have stopped shrinking
        // fast. A step of 1e-5 after 1e-3 earns another round, 1e-9 after 2e-9 does not.
        if (i >= 2 && !ft && !fu && !fv && movedR < tau2 && movedS < tau2 && last >= 0.25 * beforeLast)
            return ag_v_dist2(e.R, e.S, 3) <= tol * tol ? 1 : 0;
        ag_V_copy(e.R, Rprev, 3);
        ag_V_copy(e.S, Sprev, 3);

        // Newton on |R - S|^2 / 2 in (t, u, v), with the second-order terms
        // once the iteration has come close.
        double F[3];
        ag_V_AmB(e.R, e.S, F, 3);
        // The gradient is (F.R1, -F.Su, -F.Sv), hence the signs of b, c and rhs. The terms left
        // out in early rounds all contain F, so they fade as the points meet.
        const double a = ag_v_dot(e.R1, e.R1, 3), b = -ag_v_dot(e.R1, e.Su, 3), c = -ag_v_dot(e.R1, e.Sv, 3);
        double uu = ag_v_dot(e.Su, e.Su, 3), uv = ag_v_dot(e.Su, e.Sv, 3), vv = ag_v_dot(e.Sv, e.Sv, 3);
        double tt = a;
        if (order == 2) {
            tt += ag_v_dot(F, e.R2, 3);
            uu -= ag_v_dot(F, e.Suu, 3);
            uv -= ag_v_dot(F, e.Suv, 3);
            vv -= ag_v_dot(F, e.Svv, 3);
        }
        const double col0[3] = {tt, b, c}, col1[3] = {b, uu, uv}, col2[3] = {c, uv, vv};
        const double rhs[3] = {-ag_v_dot(e.R1, F, 3), ag_v_dot(e.Su, F, 3), ag_v_dot(e.Sv, F, 3)};
        double step[3] = {0.0, 0.0, 0.0}, det = 0.0;
        if (ag_slv_eqn3(col0, col1, col2, rhs, step, &det) != 0) {
            if (i > 0)
                return 0;
            // At a pole one tangent vanishes: step in t and the other parameter.
            const double SuSu = ag_v_dot(e.Su, e.Su, 3), SvSv = ag_v_dot(e.Sv, e.Sv, 3);
            const bool noU = SuSu < AG_tol_mach10 || SuSu < tau2, noV = SvSv < AG_tol_mach10 || SvSv < tau2;
            double X[2];
            if (noU && !noV && ag_slv_2x2(X, a, c, rhs[0], c, SvSv, rhs[2])) {
                step[0] = X[0];
                step[2] = X[1];
            } else if (noV && !noU && ag_slv_2x2(X, a, b, rhs[0], b, SuSu, rhs[1])) {
                step[0] = X[0];
                step[1] = X[1];
            } else {
                // The parameters stay put, so the next round meets the same singular system and
                // answers 0.
                continue;
            }
        }
        // Half steps damp the first round and round 5, where the second-order terms enter.
        const double factor = i == 0 || i == 5 ? 0.5 : 1.0;
        const double t1 = clampFlag(*t + factor * step[0], trange, false, &ft);
        const double u1 = clampFlag(*u + factor * step[1], urange, true, &fu);
        const double v1 = clampFlag(*v + factor * step[2], vrange, false, &fv);
        beforeLast = last;
        last = std::fabs(t1 - *t) + std::fabs(u1 - *u) + std::fabs(v1 - *v);
        *t = t1;
        *u = u1;
        *v = v1;
        if (!std::isfinite(last))
            return 0;
        // Parameters held at the same bounds as in the previous round, with hardly any movement
        // left, mean that further rounds would gain nothing.
        if (i >= 3 && (ft || fu || fv) && last < 100.0 * AG_tol_knot && fu == pfu && fv == pfv && ft == pft)
            return -1;
        pft = ft;
        pfu = fu;
        pfv = fv;
    }
    // Out of rounds, so the last evaluated pair is judged. The initial 1.0 in movedR and movedS
    // stands if there was no second evaluation to compare.
    return movedR < tau2 && movedS < tau2 && ag_v_dist2(Rprev, Sprev, 3) <= tol * tol ? 1 : 0;
}

// Alternates a step in t towards the patch point with one in (u, v) towards the span point. It
// runs n cycles without a convergence test, so 1 means that the steps could be computed, not that
// the points meet; the outputs are written only then.
int ag_pt_cor_sp_sp2(ag_spline* pow, ag_surface* bipow, int n, const double* trange, const double* urange,
                     const double* vrange, double t, double u, double v, double* tOut, double* uOut, double* vOut,
                     double* S)
{
    if (!pow || !bipow || !trange || !urange || !vrange || !tOut || !uOut || !vOut || !S || n < 1 ||
        !std::isfinite(t) || !std::isfinite(u) || !std::isfinite(v))
        return 0;
    Pair e;
    if (!e.curve(pow, t, 2) || !e.patch(bipow, u, v, 0))
        return 0;
    for (int cycle = 0; cycle < n; ++cycle) {
        double F[3];
        ag_V_AmB(e.S, e.R, F, 3);
        // The first derivative of |S - R|^2 / 2 in t is -a, the second c - b. For a span (t, 0, 0)
        // at t = 0.2 and S = (0.7, 0, 0), a = 0.5, b = 0 and c = 1, so t becomes 0.7.
        const double a = ag_v_dot(F, e.R1, 3), b = ag_v_dot(F, e.R2, 3), c = ag_v_dot(e.R1, e.R1, 3);
        // Where the span's foot problem is degenerate its step is left out.
        if (std::fabs(b - c) >= AG_tol_dist2)
            t = std::clamp(t - a / (b - c), trange[0], trange[1]);
        if (!e.curve(pow, t, 2) || !e.patch(bipow, u, v, 2))
            return 0;
        ag_V_AmB(e.S, e.R, F, 3);
        const double A11 = ag_v_dot(e.Su, e.Su, 3) + ag_v_dot(e.Suu, F, 3);
        const double A12 = ag_v_dot(e.Su, e.Sv, 3) + ag_v_dot(e.Suv, F, 3);
        const double A22 = ag_v_dot(e.Sv, e.Sv, 3) + ag_v_dot(e.Svv, F, 3);
        const double b1 = ag_v_dot(e.Su, F, 3), b2 = ag_v_dot(e.Sv, F, 3);
        const double det = A11 * A22 - A12 * A12;
        // The negated comparison also refuses a determinant that is NaN.
        if (!(std::fabs(det) >= AG_tol_dist2 * AG_tol_dist2))
            return 0;
        u = std::clamp(u + (A12 * b2 - A22 * b1) / det, urange[0], urange[1]);
        v = std::clamp(v + (A12 * b1 - A11 * b2) / det, vrange[0], vrange[1]);
    }
    *tOut = t;
    *uOut = u;
    *vOut = v;
    ag_V_copy(e.S, S, 3);
    return 1;
}

namespace {

bool evalSurface(ag_srfdat* sd)
{
    ag_surface* srf = sd->srf;
    const double u = sd->uv[0], v = sd->uv[1];
    if (srf->stype == 101 || srf->stype == 102)
        return ag_eval_bipow(1, 1, srf, sd->der, u, v) == 0;
    return ag_eval_srf(1, 1, srf, sd->der, u, v) >= 0;
}

} // namespace

// Intersects both tangent planes with the plane through Q with normal M, round after round. A
// positive answer is the number of the round that converged; 0 means bad input, a failed
// evaluation, a degenerate normal or no convergence, -1 parallel tangent planes, -2 a common line
// parallel to the given plane, -3 a point that gave no parameter step.
int ag_x_sspl_it(ag_srfdat* sd1, ag_srfdat* sd2, const double* Q, const double* M, double* X, double tol)
{
    if (!sd1 || !sd2 || !Q || !M || !X || !sd1->srf || !sd2->srf || !finite(Q, 3) || !finite(M, 3) ||
        !finite(sd1->uv, 2) || !finite(sd2->uv, 2))
        return 0;
    const double tau = AG_tol_machsqrt;
    for (int k = 1; k <= 17; ++k) {
        if (!evalSurface(sd1) || !evalSurface(sd2))
            return 0;
        double N1[3], N2[3], C[3], L[3], W[3], T[3];
        ag_V_AxB(sd1->Su, sd1->Sv, T);
        if (!ag_V_unit_eps(T, N1, 3, AG_tol_mach10))
            return 0;
        ag_V_AxB(sd2->Su, sd2->Sv, T);
        if (!ag_V_unit_eps(T, N2, 3, AG_tol_mach10))
            return 0;
        // Parallel tangent planes have no common line: tell them apart before
        // the line's direction is normalised.
        ag_V_AxB(N2, N1, C);
        // Both normals have unit length, so this length is the sine of the angle between the
        // planes.
        if (ag_v_len(C, 3) < tau)
            return -1;
        if (!ag_V_unit_eps(C, L, 3, AG_tol_mach10))
            return 0;
        ag_V_AxB(L, N1, T);
        if (!ag_V_unit_eps(T, W, 3, AG_tol_mach10))
            return 0;
        const double wn = ag_v_dot(W, N2, 3);
        if (std::fabs(wn) < tau)
            return -1;
        double K[3];
        // W lies in the first tangent plane, across L, and leads to the second plane. With N1 =
        // (0, 0, 1) at the origin and N2 = (1, 0, 0) at (2, 0, 5), W is (-1, 0, 0), wn is -1, the
        // factor is -2 and K is (2, 0, 0).
        ag_V_ApbB(sd1->P, W, K, 3, ag_v_difdot(sd2->P, sd1->P, N2, 3) / wn);
        const double lm = ag_v_dot(L, M, 3);
        // M is not normalised here, so this threshold depends on its length.
        if (std::fabs(lm) < tau)
            return -2;
        ag_V_ApbB(K, L, X, 3, ag_v_difdot(Q, K, M, 3) / lm);
        double d1[2], d2[2];
        if (!ag_tanpl_duv(X, sd1->P, sd1->Su, sd1->Sv, d1) || !ag_tanpl_duv(X, sd2->P, sd2->Su, sd2->Sv, d2))
            return -3;
        // Judged on the points evaluated before the step, which the parameters still take before
        // the function returns.
        const bool near = ag_v_dist2(X, sd1->P, 3) <= tol * tol && ag_v_dist2(X, sd2->P, 3) <= tol * tol;
        ag_set_duv(sd1->uv, d1, sd1->box, sd1->srf);
        ag_set_duv(sd2->uv, d2, sd2->box, sd2->srf);
        if (near)
            return k;
    }
    return 0;
}

int ag_x_sspl_itr(ag_surface* srf1, ag_surface* srf2, double* uv1, double* uv2, const double* Q, const double* M,
                  double tol)
{
    if (!srf1 || !srf2 || !uv1 || !uv2 || !srf1->node0 || !srf1->noden || !srf2->node0 || !srf2->noden)
        return 0;
    // Holds pointers into itself, such as box to lo and hi, so a Side must stay where it is while
    // the iteration runs.
    struct Side
    {
        double P[3], Su[3], Sv[3], N[3];
        ag_spnode grid[3];
        double lo[2], hi[2];
        ag_mmbox box;
        ag_srfdat sd;
    } side[2];
    ag_surface* srf[2] = {srf1, srf2};
    double* uv[2] = {uv1, uv2};
    for (int i = 0; i < 2; ++i) {
        Side& s = side[i];
        ag_spnode* grid = ag_set_sp1(&s.grid[0], &s.grid[1], &s.grid[2], s.P, s.Su, s.Sv);
        s.lo[0] = *srf[i]->node0->u;
        s.lo[1] = *srf[i]->node0->v;
        s.hi[0] = *srf[i]->noden->u;
        s.hi[1] = *srf[i]->noden->v;
        s.box = ag_mmbox{s.lo, s.hi};
        ag_set_srfdat(srf[i], uv[i], s.P, s.Su, s.Sv, s.N, grid, &s.box, &s.sd);
    }
    double X[3];
    return ag_x_sspl_it(&side[0].sd, &side[1].sd, Q, M, X, tol);
}
