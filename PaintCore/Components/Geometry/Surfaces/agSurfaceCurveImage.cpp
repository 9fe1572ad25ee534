#include "agSurfaceCurveImage.h"

#include "agCurve.h"
#include "agCurveEdit.h"
#include "agCurveSetters.h"
#include "agDispatch.h"
#include "agIsoCurves.h"
#include "agKnotInsert.h"
#include "agParameterCurveFit.h"
#include "agSearch.h"
#include "agSpanForm.h"
#include "agSpline.h"
#include "agSplineEdit.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>

namespace {

// The iso-curve under a straight one-span piece along u = const or
// v = const, trimmed, oriented and parametrised like the piece; null when
// the piece runs along neither.
ag_spline* isoPiece(ag_surface* srf, ag_spline* bs, bool* tried)
{
    *tried = false;
    if (bs->degree != 1 || bs->span_count != 1 || bs->rat != 0 || bs->dim != 2)
        return nullptr;
    const double* P0 = bs->node0->Pw;
    const double* P1 = bs->node0->next->Pw;
    int fixed = -1;
    if (std::fabs(P0[0] - P1[0]) < AG_tol_knot)
        fixed = 0;
    else if (std::fabs(P0[1] - P1[1]) < AG_tol_knot)
        fixed = 1;
    if (fixed < 0)
        return nullptr;
    *tried = true;
    const int along = 1 - fixed;
    ag_spline* iso = ag_bs_srf_u_v(fixed, srf, nullptr, P0[fixed]);
    if (!iso)
        return nullptr;
    const double a = std::min(P0[along], P1[along]), b = std::max(P0[along], P1[along]);
    ag_spline* piece = ag_bs_trim(iso, a, b);
    ag_db_bs(&iso);
    if (!piece)
        return nullptr;
    if (P1[along] < P0[along])
        ag_bs_rev_dir(piece);
    ag_bs_chv_ln(piece, *bs->node0->t, *bs->noden->t);
    return piece;
}

// Moves the fitted curve's splines to the end of crv and deletes the rest.
void appendCurve(ag_curve* crv, ag_curve** fitted)
{
    ag_spline* ring = (*fitted)->bs0;
    (*fitted)->bs0 = (*fitted)->bs = nullptr;
    (*fitted)->nbs = 0;
    ag_db_crv(fitted);
    if (ring)
        ag_crv_app_bs(crv, ring);
}

// Sets the stored point (real, rational or homogeneous) to the real point P.
void setPoint(double* Pw, const double* P, int dim, int rat)
{
    const double w = rat == -1 ? Pw[dim] : 1.0;
    ag_V_aA(P, Pw, dim, w);
}

void realPoint(const double* Pw, double* P, int dim, int rat)
{
    ag_V_aA(Pw, P, dim, rat == -1 && Pw[dim] != 0 ? 1.0 / Pw[dim] : 1.0);
}

// Closes the image of a closed parameter curve when its ends lie close.
void closeEnds(ag_curve* crv)
{
    ag_spline* first = crv->bs0;
    ag_spline* last = AGI_crv_last_bs(crv);
    const int dim = crv->dim;
    double allowed = 1e-4, min[3], max[3];
    if (ag_box_get(crv, min, max) == 0) {
        const double diag2 = ag_v_dist2(min, max, dim);
        allowed = std::max(diag2 < 1 ? 1e-4 * diag2 : 1e-4, AG_tol_mach);
    }
    double A[3], B[3], M[3];
    realPoint(first->node0->Pw, A, dim, first->rat);
    realPoint(ag_Pw_bsk(last), B, dim, last->rat);
    if (ag_v_dist2(A, B, dim) > allowed)
        return;
    ag_bs_mek(first, -1);
    ag_bs_mek(last, 1);
    ag_V_mid(A, B, M, dim);
    setPoint(first->node0->Pw, M, dim, first->rat);
    setPoint(ag_Pw_bsk(last), M, dim, last->rat);
    ag_boxdel(first);
    ag_boxdel(last);
    ag_boxdel(crv);
    crv->form = 1;
}

} // namespace

ag_curve* ag_crv_srf_xyz_uv(ag_surface* srf, ag_curve* pcrv, int* warn, double tol)
{
    *warn = 0;
    if (!srf || !pcrv || !pcrv->bs0)
        return nullptr;
    ag_curve* crv = ag_bld_crv(3);
    if (!crv)
        return nullptr;
    ag_spline* bs = pcrv->bs0;
    for (int k = 0; k < pcrv->nbs; ++k, bs = bs->next) {
        bool tried = false;
        if (ag_spline* piece = isoPiece(srf, bs, &tried)) {
            ag_crv_app_bs(crv, piece);
            continue;
        }
        if (tried) {
            ag_db_crv(&crv);
            return nullptr;
        }
        // The fit inserts knots into the spline it is given: fit a copy.
        ag_spline* copy = ag_bs_copy(bs, nullptr, nullptr);
        int trouble = 0;
        ag_curve* fitted = copy ? ag_crv_fit_bs_uv(copy, srf, &trouble, tol, 0) : nullptr;
        ag_db_bs(&copy);
        if (!fitted) {
            ag_db_crv(&crv);
            return nullptr;
        }
        if (trouble)
            *warn = 1;
        appendCurve(crv, &fitted);
    }
    if (ag_get_form_crv(pcrv) == 1 && ag_get_form_crv(crv) <= 0)
        closeEnds(crv);
    if (ag_get_form_crv(crv) <= 0)
        *warn = 2;
    return crv;
}
