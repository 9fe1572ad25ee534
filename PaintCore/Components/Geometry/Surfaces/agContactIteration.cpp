#include "agContactIteration.h"

#include "agCpList.h"
#include "agCurveSetters.h"
#include "agEvalPower.h"
#include "agSolve.h"
#include "agSpanPatchIteration.h"
#include "agSurfaceEval.h"
#include "agSurfaceRecords.h"
#include "agSurfaceSetters.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>

namespace {

// The curve point with two derivatives and the surface point with its
// derivatives to order 2, each evaluated into its own buffers.
struct Pair
{
    double Q[3], Q1[3], Q2[3];
    double S[3], Su[3], Sv[3], Suu[3], Suv[3], Svv[3];
    ag_cpoint curve[3];
    ag_spnode surface[6];

    Pair() = default;
    Pair(const Pair&) = delete;
    Pair& operator=(const Pair&) = delete;

    bool evaluate(ag_spline* pow, ag_surface* bipow, double t, double u, double v)
    {
        ag_cpoint* c = ag_set_cp2(&curve[0], &curve[1], &curve[2], Q, Q1, Q2);
        ag_spnode* s = ag_set_sp2(&surface[0], &surface[1], &surface[2], &surface[3], &surface[4], &surface[5], S,
                                  Su, Sv, Suu, Suv, Svv);
        return ag_eval_pow(t, 2, pow, c) == 0 && ag_eval_bipow(2, 2, bipow, s, u, v) == 0;
    }
};

// x + dx kept in [lo, hi]: the flag -1 at lo, 1 at hi, 0 inside.
double clampStep(double x, double dx, const double* range, int* flag)
{
    const double y = x + dx;
    *flag = y <= range[0] ? -1 : y >= range[1] ? 1 : 0;
    return std::clamp(y, range[0], range[1]);
}

double tripleDot(const double* A, const double* B, const double* C)
{
    double BxC[3];
    ag_V_AxB(B, C, BxC);
    return ag_v_dot(A, BxC, 3);
}

} // namespace

int ag_ext_crv_srf_it(ag_spline* pow, ag_surface* bipow, int maxSteps, const double* trange, const double* urange,
                      const double* vrange, double tol, double* t, double* u, double* v, double* S)
{
    if (!pow || !bipow || !trange || !urange || !vrange || !t || !u || !v || !std::isfinite(*t) ||
        !std::isfinite(*u) || !std::isfinite(*v))
        return 0;
    double x[3] = {*t, *u, *v};
    const double* ranges[3] = {trange, urange, vrange};
    double last = 1.0, beforeLast = 1.0;
    int flags[3] = {0, 0, 0};
    double previousQ[3] = {0, 0, 0}, previousS[3] = {0, 0, 0};
    Pair p;
    for (int step = 1; step <= maxSteps; ++step) {
        if (!p.evaluate(pow, bipow, x[0], x[1], x[2]))
            return 0;
        const bool unclamped = flags[0] == 0 && flags[1] == 0 && flags[2] == 0;
        const bool stalled = step >= 3 && unclamped && ag_v_dist2(p.Q, previousQ, 3) < AG_tol_dist2 &&
                             ag_v_dist2(p.S, previousS, 3) < AG_tol_dist2 && beforeLast <= 4 * last;
        ag_V_copy(p.Q, previousQ, 3);
        ag_V_copy(p.S, previousS, 3);

        double E[3], N[3];
        ag_V_AmB(p.Q, p.S, E, 3);
        ag_V_AxB(p.Su, p.Sv, N);
        const double dt[3] = {ag_v_dot(p.Q2, N, 3), ag_v_dot(p.Q1, p.Su, 3), ag_v_dot(p.Q1, p.Sv, 3)};
        const double du[3] = {tripleDot(p.Q1, p.Suu, p.Sv) + tripleDot(p.Q1, p.Su, p.Suv),
                              ag_v_dot(E, p.Suu, 3) - ag_v_dot(p.Su, p.Su, 3),
                              ag_v_dot(E, p.Suv, 3) - ag_v_dot(p.Su, p.Sv, 3)};
        const double dv[3] = {tripleDot(p.Q1, p.Suv, p.Sv) + tripleDot(p.Q1, p.Su, p.Svv),
                              ag_v_dot(E, p.Suv, 3) - ag_v_dot(p.Sv, p.Su, 3),
                              ag_v_dot(E, p.Svv, 3) - ag_v_dot(p.Sv, p.Sv, 3)};
        const double R[3] = {-ag_v_dot(p.Q1, N, 3), -ag_v_dot(E, p.Su, 3), -ag_v_dot(E, p.Sv, 3)};
        double d[3], det = 0.0;
        double next[3];
        int nextFlags[3];
        if (ag_slv_eqn3(dt, du, dv, R, d, &det) == 0) {
            for (int k = 0; k < 3; ++k)
                next[k] = clampStep(x[k], d[k], ranges[k], &nextFlags[k]);
        } else {
            double corrected[3], point[3];
            if (!ag_pt_cor_sp_sp2(pow, bipow, 5, trange, urange, vrange, x[0], x[1], x[2], &corrected[0],
                                  &corrected[1], &corrected[2], point)) {
                *t = x[0];
                *u = x[1];
                *v = x[2];
                return 0;
            }
            for (int k = 0; k < 3; ++k)
                next[k] = clampStep(corrected[k], 0.0, ranges[k], &nextFlags[k]);
        }
        const double size = std::fabs(next[0] - x[0]) + std::fabs(next[1] - x[1]) + std::fabs(next[2] - x[2]);
        const bool sameClamps = nextFlags[0] == flags[0] && nextFlags[1] == flags[1] && nextFlags[2] == flags[2];
        const bool clamped = nextFlags[0] != 0 || nextFlags[1] != 0 || nextFlags[2] != 0;
        std::copy(next, next + 3, x);
        std::copy(nextFlags, nextFlags + 3, flags);
        beforeLast = last;
        last = size;
        if (step > 2 && clamped && sameClamps && size < 100 * AG_tol_knot) {
            *t = x[0];
            *u = x[1];
            *v = x[2];
            return -1;
        }
        if (stalled)
            break;
    }
    *t = x[0];
    *u = x[1];
    *v = x[2];
    if (!p.evaluate(pow, bipow, x[0], x[1], x[2]))
        return 0;
    if (S)
        ag_V_copy(p.S, S, 3);
    return ag_v_dist2(p.Q, p.S, 3) <= tol * tol ? 1 : 0;
}
