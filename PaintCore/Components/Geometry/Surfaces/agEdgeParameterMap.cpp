#include "agEdgeParameterMap.h"

#include "agClosestPointDriver.h"
#include "agCurve.h"
#include "agDispatch.h"
#include "agEvalEntries.h"
#include "agSurfaceClosestPointDriver.h"
#include "agSurfaceRecords.h"
#include "agTolerance.h"
#include "agTopologyRecords.h"
#include "agVectorQuery.h"

#include <algorithm>
#include <cmath>

namespace {

// The pedge parameter of one trimming edge for the edge point X at the edge
// curve's parameter t: true with *out.
bool pedgeParameter(ag_tedge* te, const double* X, double t, double* out)
{
    ag_boundary* boundary = te->owner;
    ag_face* face = boundary ? boundary->owner : nullptr;
    ag_surface* srf = face ? face->srf : nullptr;
    ag_curve* pedge = te->pedge;
    if (!srf || !pedge || ag_dim(pedge) != 2)
        return false;
    double tp = te->revedge ? -t : t;
    double P0[2];
    if (ag_eval1_0(pedge, P0, tp) < 0)
        return false;
    rma_clspt_srf_ctx ctx{rma_clspt_srf_local, rma_clspt_srf_global, srf};
    double uv[2] = {P0[0], P0[1]};
    const int side = rma_clspt_srf_guts(&ctx, X, 40, uv);
    if (side < 0)
        return false;
    // On a collapsed side of constant u every v is the same point, so the v
    // the search ended on means nothing: the pedge's own v is kept, with the
    // side's u.  Likewise u on a side of constant v.
    if (side == RMA_SIDE_U_LOW || side == RMA_SIDE_U_HIGH)
        uv[1] = P0[1];
    else if (side == RMA_SIDE_V_HIGH || side == RMA_SIDE_V_LOW)
        uv[0] = P0[0];

    double found = tp;
    bool near = false;
    if (rma_clspt_crv(pedge, uv, 40, &found) >= 0) {
        double Q[2], S[3];
        const double tol = std::max(AG_tol_dist, te->e_tol + te->pe_tol);
        near = ag_eval1_0(pedge, Q, found) >= 0 && ag_eval2_0(srf, S, Q[0], Q[1]) >= 0 &&
               ag_q_dist2(S, X, 3, tol * tol);
    }
    if (!near) {
        found = tp;
        if (rma_clspt_crv(pedge, uv, 0, &found) < 0)
            return false;
    }
    *out = found;
    return true;
}

} // namespace

int rma_pedge_t_at_edge_t(ag_tedge* te, double* t_te, double* t_twin, double t)
{
    if (!te || !std::isfinite(t))
        return -1;
    ag_curve* edge = ag_edge_of_te(te);
    if (!edge) {
        if (t_te)
            *t_te = t;
        if (!t_twin)
            return 0;
        *t_twin = -t;
        return -1;
    }
    double X[3];
    if (ag_dim(edge) != 3 || ag_eval1_0(edge, X, t) < 0)
        return -1;
    // Both found before either is written.
    double own = 0.0, twin = 0.0;
    if (t_te && !pedgeParameter(te, X, t, &own))
        return -1;
    const bool withTwin = t_twin && te->twin;
    if (withTwin && !pedgeParameter(te->twin, X, t, &twin))
        return -1;
    if (t_te)
        *t_te = own;
    if (withTwin)
        *t_twin = twin;
    return 0;
}
