#include "agEdgeOverlap.h"

#include "agClosestPoint.h"
#include "agCurve.h"
#include "agDispatch.h"
#include "agEvalEntries.h"
#include "agSurfaceKnots.h"
#include "agSurfaceRecords.h"

#include <cmath>

namespace {

// Points of an edge curve this near count as one.
constexpr double kPointGap2 = 1e-5 * 1e-5;
// A uv this far from a direction's end may have a twin there; surface points
// this near (squared) are the same point.
constexpr double kSeamParameter = 1e-6;
constexpr double kSeamGap2 = 1e-10;

double dist2(const double* a, const double* b, int n)
{
    double d = 0.0;
    for (int k = 0; k < n; ++k)
        d += (a[k] - b[k]) * (a[k] - b[k]);
    return d;
}

// The nearest parameter of pcrv to uv and the squared distance in the plane.
bool nearest(ag_curve* pcrv, const double* uv, double* t, double* gap2)
{
    int err = 0;
    double Q[2];
    if (ag_cls_pt_crv(pcrv, uv, t, &err) != 1 || err || ag_eval1_0(pcrv, Q, *t) < 0)
        return false;
    *gap2 = dist2(Q, uv, 2);
    return true;
}

} // namespace

int rma_crv_is_point(ag_curve* crv)
{
    double range[2];
    if (!crv || ag_domain(crv, range) != 0)
        return -1;
    const int dim = ag_dim(crv);
    if (dim < 1 || dim > 16)
        return -1;
    double P[3][16];
    const double at[3] = {range[0], (range[0] + range[1]) / 2, range[1]};
    for (int k = 0; k < 3; ++k)
        if (ag_eval1_0(crv, P[k], at[k]) < 0)
            return -1;
    return dist2(P[0], P[1], dim) <= kPointGap2 && dist2(P[1], P[2], dim) <= kPointGap2 &&
                   dist2(P[0], P[2], dim) <= kPointGap2
               ? 1
               : 0;
}

double rma_pcrv_clspt_seam(ag_surface* srf, ag_curve* pcrv, const double* uv, int* err)
{
    double t = 0.0, gap2 = 0.0;
    double range[2][2] = {{0, 0}, {0, 0}};
    if (srf)
        ag_dom_def_srf(srf, range[0], range[1]);
    double S[3];
    if (!srf || !pcrv || !uv || srf->dim != 3 || ag_dim(pcrv) != 2 || !nearest(pcrv, uv, &t, &gap2) ||
        ag_eval2_0(srf, S, uv[0], uv[1]) < 0) {
        if (err)
            *err = -1;
        return 0.0;
    }
    double best[2] = {uv[0], uv[1]};
    for (int d = 0; d < 2; ++d)
        for (double end : range[d]) {
            if (std::fabs(best[d] - end) <= kSeamParameter)
                continue;
            double alt[2] = {best[0], best[1]}, A[3];
            alt[d] = end;
            if (ag_eval2_0(srf, A, alt[0], alt[1]) < 0 || dist2(A, S, 3) >= kSeamGap2)
                continue;
            double tAlt = 0.0, altGap2 = 0.0;
            if (nearest(pcrv, alt, &tAlt, &altGap2) && altGap2 < gap2) {
                best[0] = alt[0];
                best[1] = alt[1];
                t = tAlt;
                gap2 = altGap2;
            }
        }
    return t;
}
