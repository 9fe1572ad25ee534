/*
 * Compares a parameter pair with the domain's four edges and flags those that are both near and
 * marked as collapsed by the surface's pole codes. The object form finds the surface first and
 * then asks the same question.
 */
#include "agSurfaceSingularPoint.h"

#include "agObject.h"
#include "agSurfaceRecords.h"
#include "agTolerance.h"
#include "agTopologyRecords.h"

#include <cmath>

int ag_q_srf_singular_pt(ag_surface* srf, const double* uv, int* flags)
{
    if (!srf || !uv || !flags || (srf->poleu == 0 && srf->polev == 0) || !srf->node0 || !srf->noden)
        return 0;
    const double umin = *srf->node0->u, umax = *srf->noden->u;
    const double vmin = *srf->node0->v, vmax = *srf->noden->v;
    const double u = uv[0], v = uv[1];
    // Pole codes: 1 collapses the low edge of a direction, 2 the high edge, 3 both.
    const auto low = [](int pole) { return pole == 1 || pole == 3; };
    const auto high = [](int pole) { return pole == 2 || pole == 3; };
    flags[0] = low(srf->polev) && std::fabs(v - vmin) < AG_tol_knot;
    flags[1] = high(srf->poleu) && std::fabs(u - umax) < AG_tol_knot;
    flags[2] = high(srf->polev) && std::fabs(v - vmax) < AG_tol_knot;
    flags[3] = low(srf->poleu) && std::fabs(u - umin) < AG_tol_knot;
    // Carries a hit across the seam. With polev 1, formv 1 and v at vmin, away from any u pole,
    // the flags become 1, 0, 1, 0.
    if (flags[0] && srf->formv > 0)
        flags[2] = 1;
    if (flags[1] && srf->formu > 0)
        flags[3] = 1;
    if (flags[2] && srf->formv > 0)
        flags[0] = 1;
    if (flags[3] && srf->formu > 0)
        flags[1] = 1;
    return flags[0] || flags[1] || flags[2] || flags[3];
}

int ag_q_ob_singular_pt(ag_ob* ob, int* flags, double u, double v)
{
    if (!ob)
        return 0;
    ag_surface* srf = nullptr;
    if (ob->id == AG_SURFACE_ID)
        srf = static_cast<ag_surface*>(ob);
    else if (ob->id == AG_FACE_ID)
        srf = static_cast<ag_face*>(ob)->srf;
    const double uv[2] = {u, v};
    // For an object of another class srf is still null, which the callee answers with 0.
    return ag_q_srf_singular_pt(srf, uv, flags);
}
