#include "agSurfaceBoundary.h"

#include "agBuild.h"
#include "agCurveEdit.h"
#include "agDispatch.h"
#include "agIsoCurves.h"
#include "agSurface.h"

namespace {

// Curves are objects: their records begin with the header, as every class's.
void deleteCurve(ag_curve** crv)
{
    ag_ob* ob = reinterpret_cast<ag_ob*>(*crv);
    ag_delete(&ob);
    *crv = nullptr;
}

} // namespace

ag_boundary* ag_bld_srf_bnd(ag_surface* srf, int with_edges)
{
    if (!srf)
        return nullptr;
    ag_tedge* te[4] = {};
    for (int side = AG_EDGE_VMIN; side <= AG_EDGE_UMIN; ++side) {
        // A closed direction makes its far side the seam twin of its near side
        // (vmax of vmin, umin of umax).
        const bool seam = (side == AG_EDGE_VMAX && srf->formv >= 1) || (side == AG_EDGE_UMIN && srf->formu >= 1);
        ag_curve* pedge = ag_crv_srf_uv_e(srf, side);
        ag_curve* edge = nullptr;
        int revedge = 0;
        ag_tedge* twin = nullptr;
        if (seam) {
            twin = te[side - 2];
            if (with_edges) {
                ag_crv_rev_par(pedge);
                revedge = 1;
            }
        } else if (with_edges) {
            edge = ag_crv_srf_e(srf, side);
        }
        te[side] = ag_bld_te(nullptr, side > 0 ? te[side - 1] : nullptr, nullptr, edge, revedge, -1, 0.0, 0.0, 1,
                             pedge, twin);
        if (!te[side]) {
            deleteCurve(&pedge);
            deleteCurve(&edge);
            for (int i = side - 1; i >= 0; --i)
                ag_delete(&te[i]);
            return nullptr;
        }
    }
    ag_boundary* boundary = ag_bld_bnd(nullptr, nullptr, nullptr, 0, te[0]);
    if (!boundary)
        for (int i = 3; i >= 0; --i)
            ag_delete(&te[i]);
    return boundary;
}
