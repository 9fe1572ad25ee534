#include "agSurfaceClosestPointDriver.h"

#include "agEvalEntries.h"
#include "agSurfaceClosestPoint.h"
#include "agSurfaceRecords.h"
#include "agTolerance.h"

#include <cmath>

namespace {

// A local result farther than this share of a closed direction from the
// start has crossed its seam; within the second share of an end it belongs
// at the other one.
constexpr double kSeamShare = 0.6;
constexpr double kSeamEnd = 0.01;

// Moves x to the other end of [lo, hi] when it lies within the seam share of
// one end after jumping far from the start s.
void seam(double& x, double s, double lo, double hi)
{
    const double length = hi - lo;
    if (std::fabs(x - s) <= kSeamShare * length)
        return;
    if (std::fabs(x - lo) <= kSeamEnd * length)
        x = hi;
    else if (std::fabs(x - hi) <= kSeamEnd * length)
        x = lo;
}

bool near(double x, double end)
{
    return std::fabs(x - end) <= AG_tol_knot;
}

} // namespace

int rma_clspt_srf_guts(rma_clspt_srf_ctx* ctx, const double* pt, int max_iter, double* uv)
{
    if (!ctx || !ctx->srf || !pt || !uv || !ctx->global || (max_iter > 0 && !ctx->local))
        return -1;
    for (int c = 0; c < 3; ++c)
        if (!std::isfinite(pt[c]))
            return -1;
    if (max_iter > 0 && !(std::isfinite(uv[0]) && std::isfinite(uv[1])))
        return -1;
    ag_surface* srf = ctx->srf;
    double range[4];
    if (ag_domain(srf, range) != 0)
        return -1;
    const double ulo = range[0], vlo = range[1], uhi = range[2], vhi = range[3];
    const double start[2] = {uv[0], uv[1]};

    bool found = false;
    if (max_iter > 0) {
        // Held open, a closed direction does not let the local search wander
        // across its seam.
        const int formu = srf->formu, formv = srf->formv;
        srf->formu = srf->formv = 0;
        found = ctx->local(ctx, pt, uv) != 0;
        srf->formu = formu;
        srf->formv = formv;
    }
    if (!found) {
        uv[0] = start[0];
        uv[1] = start[1];
        found = ctx->global(ctx, pt, uv) != 0;
    }
    if (!found) {
        uv[0] = start[0];
        uv[1] = start[1];
        return -1;
    }

    if (max_iter > 0) {
        if (srf->formu != 0)
            seam(uv[0], start[0], ulo, uhi);
        if (srf->formv != 0)
            seam(uv[1], start[1], vlo, vhi);
    }
    const double tu = (uhi - ulo) * AG_tol_knot, tv = (vhi - vlo) * AG_tol_knot;
    if (std::fabs(uv[0] - ulo) <= tu)
        uv[0] = ulo;
    else if (std::fabs(uv[1] - vlo) <= tv)
        uv[1] = vlo;
    if (std::fabs(uv[0] - uhi) <= tu)
        uv[0] = uhi;
    else if (std::fabs(uv[1] - vhi) <= tv)
        uv[1] = vhi;

    const int pu = srf->poleu, pv = srf->polev;
    if ((pu == 1 || pu == 3) && near(uv[0], ulo))
        return RMA_SIDE_U_LOW;
    if ((pv == 2 || pv == 3) && near(uv[1], vhi))
        return RMA_SIDE_V_HIGH;
    if ((pu == 2 || pu == 3) && near(uv[0], uhi))
        return RMA_SIDE_U_HIGH;
    if ((pv == 1 || pv == 3) && near(uv[1], vlo))
        return RMA_SIDE_V_LOW;
    return RMA_SIDE_NONE;
}

int rma_clspt_srf_local(rma_clspt_srf_ctx* ctx, const double* pt, double* uv)
{
    double foot[3];
    return ag_cls_pt_srf_uv(ctx->srf, pt, &uv[0], &uv[1], foot, -1.0);
}

int rma_clspt_srf_global(rma_clspt_srf_ctx* ctx, const double* pt, double* uv)
{
    int error = 0;
    return ag_cls_pt_srf(ctx->srf, pt, uv, &error);
}
