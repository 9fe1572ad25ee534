#include "agSurfaceNormal.h"

#include "agBox.h"
#include "agScalar.h"
#include "agSearch.h"
#include "agSurface.h"
#include "agSurfaceEval.h"
#include "agNetWalk.h"
#include "agSurfaceQueries.h"
#include "agSurfaceSetters.h"
#include "agTolerance.h"
#include "agVector.h"

#include <cmath>

namespace {

// The normal from a cross product: 1 when its code is degenerate, 0 when not,
// -1 when it vanishes.
int unitCross(const double* A, const double* B, double* N)
{
    const int code = ag_V_AxB_ok(A, B, N);
    if (ag_v_len2(N, 3) == 0.0)
        return -1;
    ag_V_norm(N, 3);
    return code != 0 ? 1 : 0;
}

bool pole(int flags, int end)
{
    return flags == end || flags == 3;
}

} // namespace

int ag_eval_srf_nrm(ag_surface* srf, const double* Su, const double* Sv, const double* Suv, double* N, double u,
                    double v)
{
    if (!N)
        return -1;
    ag_V_zero(N, 3);
    double u0, u1, v0, v1;
    if (!srf || srf->dim != 3 || !Su || !Sv || AGI_srf_range(srf, 0, &u0, &u1) != 0 ||
        AGI_srf_range(srf, 1, &v0, &v1) != 0)
        return -1;
    const int plain = unitCross(Su, Sv, N);
    if (srf->poleu == 0 && srf->polev == 0)
        return plain;

    // The collapsed edge the parameters lie on, with the derivative it kills.
    int edge = -1;
    if (pole(srf->polev, 1) && std::fabs(v - v0) < AG_tol_knot)
        edge = AG_EDGE_VMIN;
    else if (pole(srf->poleu, 2) && std::fabs(u - u1) < AG_tol_knot)
        edge = AG_EDGE_UMAX;
    else if (pole(srf->polev, 2) && std::fabs(v - v1) < AG_tol_knot)
        edge = AG_EDGE_VMAX;
    else if (pole(srf->poleu, 1) && std::fabs(u - u0) < AG_tol_knot)
        edge = AG_EDGE_UMIN;
    if (edge < 0 || !ag_q_srf_sing(srf, edge))
        return plain;

    // Rounding noise in a collapsed derivative scales with the surface, so it
    // is judged against the surface's size: its box, worked out here when it
    // is not kept.
    double lo[3], hi[3];
    ag_mmbox own{lo, hi};
    const ag_mmbox* box = srf->box;
    if (!ag_q_box_valid(box)) {
        AGI_srf_box(srf, &own);
        box = &own;
    }
    double size = 1.0;
    if (ag_q_box_valid(box)) {
        const double d = ag_v_dist(box->min, box->max, 3);
        if (d > 0.0)
            size = d;
    }
    const bool vEdge = edge == AG_EDGE_VMIN || edge == AG_EDGE_VMAX;
    const double* collapsed = vEdge ? Su : Sv;
    if (!(ag_v_len(collapsed, 3) * (vEdge ? u1 - u0 : v1 - v0) <= AG_tol_mach10 * size))
        return plain;

    double mixed[3];
    if (!Suv) {
        if (srf->formu > 0)
            ag_period_shift(&u, u0, u1);
        if (srf->formv > 0)
            ag_period_shift(&v, v0, v1);
        double* list[6] = {nullptr, nullptr, nullptr, nullptr, mixed, nullptr};
        if (ag_find_snode(srf, u, v) < 0 || ag_eval_bisp(2, 2, srf, list, u, v) < 0)
            return -1;
        Suv = mixed;
    }
    // Ordered so that the normal points the way Su x Sv does next to the edge.
    switch (edge) {
    case AG_EDGE_VMIN: return unitCross(Suv, Sv, N);
    case AG_EDGE_UMAX: return unitCross(Suv, Su, N);
    case AG_EDGE_VMAX: return unitCross(Sv, Suv, N);
    default: return unitCross(Su, Suv, N);
    }
}

int ag_eval_srf_1_n(ag_surface* srf, double* P, double* Su, double* Sv, double* N, double u, double v)
{
    if (!N || !srf || srf->dim != 3)
        return -1;
    double point[3], du[3], dv[3];
    double* S = P ? P : point;
    double* U = Su ? Su : du;
    double* V = Sv ? Sv : dv;
    if (ag_eval_srf_1(srf, S, U, V, u, v) < 0)
        return -1;
    return ag_eval_srf_nrm(srf, U, V, nullptr, N, u, v);
}

int ag_eval_srf_0_n(ag_surface* srf, double* P, double* N, double u, double v)
{
    return ag_eval_srf_1_n(srf, P, nullptr, nullptr, N, u, v);
}

int ag_eval_srf_norm_mid(ag_surface* srf, double* P, double* N)
{
    double u0, u1, v0, v1;
    if (AGI_srf_range(srf, 0, &u0, &u1) != 0 || AGI_srf_range(srf, 1, &v0, &v1) != 0)
        return -1;
    return ag_eval_srf_1_n(srf, P, nullptr, nullptr, N, 0.5 * (u0 + u1), 0.5 * (v0 + v1));
}
