/*
 * Finds where a curve in a surface's parameter plane meets a plane in space, by Newton steps on
 * the signed distance along the plane's normal. CurvePlane evaluates curve and surface together,
 * both for the Newton loop and, through its static function, for the bracketing root finder. The
 * loop keeps its trial parameters inside the curve's range after the first guess, and whatever
 * ends it, the point is evaluated once more at the parameter handed back.
 */
#include "agSurfaceCurvePlane.h"

#include "agCurve.h"
#include "agCurveSetters.h"
#include "agEval.h"
#include "agSurfaceEval.h"
#include "agSurfaceRecords.h"
#include "agSurfaceSetters.h"
#include "agTolerance.h"
#include "agVector.h"
#include "agZeroin.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kEvaluations = 17;
// Before this round a change of sign is left to Newton; from it on, the bracketing finder takes
// over.
constexpr int kBracketFrom = 6;

struct CurvePlane
{
    ag_surface* srf;
    ag_curve* crv;
    const double* P0;
    const double* N;

    // The surface point of the curve at t, with its t derivative when asked.
    bool eval(double t, double* uv, double* S, double* dS)
    {
        double duv[2];
        if (ag_eval_crv_1(crv, uv, duv, t) < 0)
            return false;
        double Su[3], Sv[3];
        if (srf->stype == 101 || srf->stype == 102) {
            ag_spnode n[3];
            if (ag_eval_bipow(1, 1, srf, ag_set_sp1(&n[0], &n[1], &n[2], S, Su, Sv), uv[0], uv[1]) != 0)
                return false;
        } else if (ag_eval_srf_1(srf, S, Su, Sv, uv[0], uv[1]) < 0) {
            return false;
        }
        // Chain rule: dS/dt = Su * du/dt + Sv * dv/dt.
        if (dS)
            ag_V_aApbB(Su, Sv, dS, 3, duv[0], duv[1]);
        return true;
    }

    static double at(void* data, double t)
    {
        // The root finder passes only a double back, so a failed evaluation is reported as NaN.
        CurvePlane* c = static_cast<CurvePlane*>(data);
        double uv[2], S[3];
        return c->eval(t, uv, S, nullptr) ? ag_v_difdot(c->P0, S, c->N, 3) : NAN;
    }
};

bool finite(const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

} // namespace

int ag_x_pecrv_pln_it(ag_surface* srf, ag_curve* crv, double* t, const double* P0, const double* N, double* uv,
                      double tol, double* S)
{
    double range[2];
    if (!srf || !crv || !t || !P0 || !N || !uv || !S || crv->dim != 2 || !std::isfinite(*t) || !finite(P0, 3) ||
        !finite(N, 3) || ag_domain_crv(crv, range) != 0)
        return 0;
    CurvePlane c{srf, crv, P0, N};
    const double tlo = range[0], thi = range[1];
    const bool closed = ag_get_form_crv(crv) > 0;
    bool wrapped = false;
    double next = *t, stop = *t, previousT = *t, previousF = 0.0;
    int result = 0;
    for (int k = 1; k <= kEvaluations; ++k) {
        // Rounds 15 and 16 try the two ends of the range whatever Newton proposed, so a sign
        // change between the ends is caught in round 16 at the latest.
        const double x = k == 15 ? thi : k == 16 ? tlo : next;
        double point[2], X[3], dX[3];
        if (!c.eval(x, point, X, dX)) {
            stop = x;
            break;
        }
        const double f = ag_v_difdot(P0, X, N, 3), slope = ag_v_dot(dX, N, 3);
        stop = x;
        // Written as a negated comparison so that a NaN slope stops the search as well as a tiny
        // one.
        if (!(std::fabs(slope) >= AG_tol_machsqrt))
            break;
        // The sign is plus because f falls as the curve moves along N: f' = -slope. With f = 3 and
        // slope = 2 the step is +1.5.
        const double tn = x + f / slope;
        if (std::fabs(f) < tol) {
            // The distance was tested at x, but the parameter returned is one Newton step further,
            // held to the range.
            stop = std::clamp(tn, tlo, thi);
            result = k;
            break;
        }
        bool ended = false;
        if (tn < tlo || tn > thi) {
            const bool below = tn < tlo;
            const double near = below ? tlo : thi, far = below ? thi : tlo;
            // A step beyond the range first stops at the end itself; only a step that leaves from
            // that end wraps or gives up.
            if (below ? x > tlo : x < thi) {
                next = near;
            } else if (!closed || wrapped) {
                stop = near;  // already at the end the step leaves by
                ended = true;
            } else {
                next = far;
                wrapped = true;
            }
        } else {
            next = tn;
        }
        if (ended)
            break;
        if (k >= kBracketFrom && ((f < 0.0 && previousF > 0.0) || (f > 0.0 && previousF < 0.0))) {
            // The finder gets the bracket in ascending order, whichever way the last step went.
            // Its own evaluations are not counted in the result.
            const bool up = previousT < x;
            stop = ag_zeroin2(CurvePlane::at, &c, up ? previousT : x, up ? x : previousT, up ? previousF : f,
                              up ? f : previousF, tol);
            result = k;
            break;
        }
        previousT = x;
        previousF = f;
        stop = next;
    }
    *t = stop;
    // Brings uv and S into line with *t, since stop is often a parameter that the loop has not
    // evaluated.
    c.eval(stop, uv, S, nullptr);
    return result;
}
