/*
 * Solves for the parameters at which S - P is perpendicular to both first derivatives, in two
 * ways. ag_pt_nrm_srf_it3 runs its own loop, holds (u, v) inside a box and then measures how far P
 * lies from the normal line; ag_pt_nrm_srf_it2 wraps it for the whole domain. ag_pt_nrm_srf_it
 * gives the same equations to ag_gen_iter as callbacks: footEval leaves a step in DriverData and
 * footStep applies it, so an evaluation has to precede each step.
 */
#include "agNormalFoot.h"

#include "agGenIter.h"
#include "agScalar.h"
#include "agSolve.h"
#include "agSurfaceEval.h"
#include "agSurfaceNormal.h"
#include "agSurfaceRecords.h"
#include "agSurfaceSetters.h"
#include "agTolerance.h"
#include "agVector.h"

#include <cmath>

namespace {

bool finite(const double* x, int n)
{
    for (int k = 0; k < n; ++k)
        if (!std::isfinite(x[k]))
            return false;
    return true;
}

// The point and its derivatives up to order 2 at (u, v).
struct Second
{
    double v[6][3] = {};
    ag_spnode n[6] = {};
    // The nodes point at this object's own v, so a copied Second would evaluate into the
    // original's arrays.
    Second() { ag_set_sp2(&n[0], &n[1], &n[2], &n[3], &n[4], &n[5], v[0], v[1], v[2], v[3], v[4], v[5]); }
    bool at(ag_surface* srf, double u, double w) { return ag_eval_srf(2, 2, srf, &n[0], u, w) >= 0; }
    const double* S() const { return v[0]; }
    const double* Su() const { return v[1]; }
    const double* Sv() const { return v[2]; }
    const double* Suu() const { return v[3]; }
    const double* Suv() const { return v[4]; }
    const double* Svv() const { return v[5]; }
};

}  // namespace

int ag_pt_nrm_srf_it3(ag_surface* srf, const double* P, const double* uv0, const double* lo, const double* hi,
                      double* uv, double* S, double* N, double* residual)
{
    if (!srf || !srf->node0 || !srf->noden || !P || !uv0 || !uv || !N || !residual || srf->dim != 3)
        return -1;
    *residual = 0.0;
    if (!finite(P, 3) || !finite(uv0, 2))
        return -1;
    const double domLo[2] = {*srf->node0->u, *srf->node0->v}, domHi[2] = {*srf->noden->u, *srf->noden->v};
    // One bound without the other is ignored, and the domain is used.
    const double* low = lo && hi ? lo : domLo;
    const double* high = lo && hi ? hi : domHi;
    const double tol2 = AG_tol_dist2;
    double u = uv0[0], v = uv0[1];
    uv[0] = u;
    uv[1] = v;
    // The sizes |du| + |dv| of the last two steps. Both start at 1, so the first step is halved in
    // no case.
    double prev = 1.0, cur = 1.0;
    double Sprev[3] = {};
    Second d;
    double w[3];
    bool converged = false;
    for (int pass = 0; pass < 10; ++pass) {
        if (!d.at(srf, u, v))
            return -1;
        ag_V_AmB(d.S(), P, w, 3);
        // Pass 2 is the first at which prev and cur both hold real steps. A still point is not
        // enough: while the steps shrink more than fourfold, say from 1e-3 to 1e-5, another pass
        // is still worth taking. A point held at the box's edge stops moving and converges as
        // well, which is why the residual is tested afterwards.
        if (pass >= 2 && ag_v_dist2(d.S(), Sprev, 3) <= tol2 && 4.0 * cur >= prev) {
            converged = true;
            break;
        }
        // The matrix holds the second derivatives of |S - P|^2 / 2, and b1 and b2 its negated
        // slopes.
        const double a11 = ag_v_dot(d.Su(), d.Su(), 3) + ag_v_dot(d.Suu(), w, 3);
        const double a12 = ag_v_dot(d.Su(), d.Sv(), 3) + ag_v_dot(d.Suv(), w, 3);
        const double a22 = ag_v_dot(d.Sv(), d.Sv(), 3) + ag_v_dot(d.Svv(), w, 3);
        const double b1 = -ag_v_dot(d.Su(), w, 3), b2 = -ag_v_dot(d.Sv(), w, 3);
        double step[2];
        double nu = u, nv = v;
        if (ag_slv_2x2(step, a11, a12, b1, a12, a22, b2) == 1) {
            // The last step grew, for instance from 0.1 to 0.4, so this one is halved to damp an
            // overshoot.
            if (cur > prev) {
                step[0] /= 2.0;
                step[1] /= 2.0;
            }
            nu = ag_fn_rlimit(u + step[0], low[0], high[0]);
            nv = ag_fn_rlimit(v + step[1], low[1], high[1]);
        } else if (srf->poleu != 0 && a11 != 0.0) {
            // On a collapsed edge only the parameter along it is free.
            nu = ag_fn_rlimit(u + b1 / a11, low[0], high[0]);
        } else if (srf->polev != 0 && a22 != 0.0) {
            nv = ag_fn_rlimit(v + b2 / a22, low[1], high[1]);
        } else {
            return 1;
        }
        // Sprev must be saved before (u, v) moves; the next pass compares its new point with it.
        ag_V_copy(d.S(), Sprev, 3);
        prev = cur;
        cur = std::fabs(nu - u) + std::fabs(nv - v);
        u = nu;
        v = nv;
        uv[0] = u;
        uv[1] = v;
    }
    if (!converged)
        return -1;
    uv[0] = u;
    uv[1] = v;
    ag_V_AxB(d.Su(), d.Sv(), N);
    double point[3];
    ag_V_copy(d.S(), point, 3);
    // Su and Sv are nearly parallel or vanish here, so their product gives no reliable direction.
    // The evaluator supplies the normal and rewrites the point, hence w is formed again.
    if (std::sqrt(ag_v_dot(N, N, 3)) < AG_tol_dist) {
        if (ag_eval_srf_0_n(srf, point, N, u, v) < 0)
            return 1;
        ag_V_AmB(point, P, w, 3);
    } else {
        ag_V_norm(N, 3);
    }
    if (S)
        ag_V_copy(point, S, 3);
    double c[3];
    // With N of unit length, |w x N| is the distance from P to the normal line: w = (3, 0, 4) and
    // N = (0, 0, 1) give 3.
    ag_V_AxB(w, N, c);
    *residual = std::sqrt(ag_v_dot(c, c, 3));
    // When P practically lies on the surface the direction of w means nothing, so its size alone
    // is enough to accept.
    const double norm1 = std::fabs(w[0]) + std::fabs(w[1]) + std::fabs(w[2]);
    return norm1 < AG_tol_dist || *residual < AG_tol_dist ? 0 : 1;
}

int ag_pt_nrm_srf_it2(ag_surface* srf, const double* P, double* u, double* v, double* residual)
{
    if (!u || !v)
        return -1;
    const double start[2] = {*u, *v};
    // Starts as a copy of the input, so an early -1 hands u and v back unchanged.
    double uv[2] = {*u, *v}, N[3];
    const int r = ag_pt_nrm_srf_it3(srf, P, start, nullptr, nullptr, uv, nullptr, N, residual);
    *u = uv[0];
    *v = uv[1];
    return r;
}

namespace {

// Carries the step from footEval to footStep; P is borrowed from the caller.
struct DriverData
{
    const double* P;
    double du, dv;
    double scale;
};

void footEval(ag_gen_iter_ctx* ctx)
{
    auto* data = static_cast<DriverData*>(ctx->data);
    ag_surface* srf = ctx->srf[0];
    Second d;
    if (!d.at(srf, ctx->srf_u[0], ctx->srf_v[0])) {
        ctx->status = 1;
        return;
    }
    double w[3];
    // Here w runs from S to P, opposite to ag_pt_nrm_srf_it3, which turns the signs of the
    // second-derivative terms.
    ag_V_AmB(data->P, d.S(), w, 3);
    const double a11 = ag_v_dot(d.Su(), d.Su(), 3) - ag_v_dot(w, d.Suu(), 3);
    const double a12 = ag_v_dot(d.Su(), d.Sv(), 3) - ag_v_dot(w, d.Suv(), 3);
    const double a22 = ag_v_dot(d.Sv(), d.Sv(), 3) - ag_v_dot(w, d.Svv(), 3);
    const double det = a11 * a22 - a12 * a12;
    const double wu = ag_v_dot(w, d.Su(), 3), wv = ag_v_dot(w, d.Sv(), 3);
    const double uu = ag_v_dot(d.Su(), d.Su(), 3), vv = ag_v_dot(d.Sv(), d.Sv(), 3);
    // Without an invertible matrix there is no step, and a vanishing Su or Sv would divide the
    // merit by zero.
    if (det == 0.0 || !(uu > 0.0) || !(vv > 0.0)) {
        ctx->status = 1;
        return;
    }
    // Cramer's rule: a11 = 4, a12 = 0, a22 = 1 with wu = 2, wv = 3 gives du = 2 / 4 = 0.5 and dv =
    // 12 / 4 = 3.
    data->du = (a22 * wu - a12 * wv) / det;
    data->dv = (a11 * wv - a12 * wu) / det;
    // The squared cosine of the angle between w and the tangent plane, scaled
    // so that a merit below 1 means w is normal to within 2^-13.
    ctx->merit = (wu * wu / uu + wv * wv / vv) * data->scale / (ag_v_dot(w, w, 3) + AG_tol_dist2);
}

void footStep(ag_gen_iter_ctx* ctx)
{
    const auto* data = static_cast<const DriverData*>(ctx->data);
    // The step is neither damped nor limited to the domain here.
    ctx->srf_u_new[0] = ctx->srf_u[0] + data->du;
    ctx->srf_v_new[0] = ctx->srf_v[0] + data->dv;
}

}  // namespace

int ag_pt_nrm_srf_it(ag_surface* srf, const double* P, double* u, double* v, double* S)
{
    if (!srf || srf->dim != 3 || !P || !u || !v || !S || !finite(P, 3) || !std::isfinite(*u) || !std::isfinite(*v))
        return -1;
    // The scale is 2^26, the square of 2^13, because the merit is a squared cosine.
    DriverData data{P, 0.0, 0.0, 67108864.0};
    ag_surface* surfaces[1] = {srf};
    double cu[1] = {*u}, cv[1] = {*v}, nu[1] = {*u}, nv[1] = {*v};
    int wrapU[1] = {srf->formu > 0}, wrapV[1] = {srf->formv > 0};
    ag_gen_iter_ctx ctx{};
    ctx.n_srf = 1;
    ctx.srf = surfaces;
    ctx.u_wrap = wrapU;
    ctx.v_wrap = wrapV;
    ctx.srf_u = cu;
    ctx.srf_v = cv;
    ctx.srf_u_new = nu;
    ctx.srf_v_new = nv;
    ctx.step = footStep;
    ctx.eval = footEval;
    ctx.data = &data;
    ctx.steps = 20;
    ctx.refine = 2;
    const int r = ag_gen_iter(&ctx);
    if (r == -1)
        return -1;
    *u = cu[0];
    *v = cv[0];
    // S is evaluated afresh at the final parameters; if that fails the result is -1 although u and
    // v are already written.
    return ag_eval_srf_0(srf, S, *u, *v) < 0 ? -1 : r;
}
