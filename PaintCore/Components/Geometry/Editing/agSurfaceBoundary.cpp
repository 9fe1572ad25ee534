/*
 * Builds the four trimming edges around a surface's parameter rectangle, linking the one for a
 * side to the one before it, and makes a boundary from the first. On a seam side the edge takes no
 * 3-D curve of its own but names its twin two sides back, so side 2 pairs with side 0 and side 3
 * with side 1.
 */
#include "agSurfaceBoundary.h"

#include "agBuild.h"
#include "agCurveEdit.h"
#include "agDispatch.h"
#include "agPlaceholders.h"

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
    for (int side = 0; side < 4; ++side) {
        // A closed direction makes its far side the seam twin of its near side.
        const bool seam = (side == 2 && srf->formv >= 1) || (side == 3 && srf->formu >= 1);
        ag_curve* pedge = ag_crv_srf_uv_e(srf, side);
        ag_curve* edge = nullptr;
        int revedge = with_edges ? 0 : -1;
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
            // No trimming edge took over these two curves, so they are freed here before the
            // earlier edges go, newest first.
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
