#include "agTedgeDivide.h"

#include "agBuild.h"
#include "agControlPoint.h"
#include "agCurve.h"
#include "agCurveEdit.h"
#include "agDispatch.h"
#include "agEval.h"
#include "agFaceEdit.h"
#include "agHooks.h"
#include "agSolve.h"
#include "agSpline.h"
#include "agSurfaceDistance.h"
#include "agSurfaceRecords.h"
#include "agSurfaceSetters.h"
#include "agSurfaceType.h"
#include "agTedgeClass.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>

namespace {

constexpr int kOccurrence = 1;
constexpr int kErrorClass = 904;
constexpr int kSeverity = 2;
constexpr int kPlane = 1;

void report(int code, int* err)
{
    ag_error(code, kOccurrence, kErrorClass, kSeverity, err);
}

// The two parts of a copy of a curve cut at t; deletes whichever part is
// still held, so that a cut given up on leaves nothing behind.
struct Cut
{
    ag_curve* first = nullptr;
    ag_curve* rest = nullptr;

    Cut() = default;
    Cut(const Cut&) = delete;
    Cut& operator=(const Cut&) = delete;
    ~Cut()
    {
        ag_db_crv(&first);
        ag_db_crv(&rest);
    }

    // False when the copy fails or t is not strictly inside the curve.
    bool make(ag_curve* crv, double t)
    {
        rest = ag_crv_copy(crv, nullptr);
        if (!rest)
            return false;
        first = ag_crv_div(rest, t);
        if (first == rest)
            first = nullptr;
        return first && rest->bs0 && first->bs0;
    }
};

ag_cnode* lastControlNode(ag_spline* bs)
{
    ag_cnode* n = bs->noden;
    while (n && n->next && n->next->Pw)
        n = n->next;
    return n;
}

// Stores the plain point uv into the 2-D control point, keeping its weight.
void setControl(ag_cnode* n, int rat, const double* uv)
{
    const double w = rat == -1 ? n->Pw[2] : 1.0;
    n->Pw[0] = uv[0] * w;
    n->Pw[1] = uv[1] * w;
}

// The (u, v) on the surface under P, walked from the pedge's own cut point
// (or solved on a plane): false when none is found, and *err set only by the
// plane's solver.
bool pointUnder(ag_surface* srf, const double* P, double* uv, int* err)
{
    double Q[3] = {}, Su[3] = {}, Sv[3] = {}, N[3] = {};
    if (ag_get_srf_type(srf) == kPlane) {
        double corner[2];
        ag_srfdat sd{srf, corner, Q, Su, Sv, N, nullptr, nullptr};
        if (ag_srfd_init_pl(&sd) != 1)
            return false;
        std::copy(P, P + 3, Q);
        sd.uv = uv;
        ag_pVofV_pl(&sd, err);
        return *err == 0;
    }
    ag_spnode grid[3] = {};
    ag_set_sp1(&grid[0], &grid[1], &grid[2], Q, Su, Sv);
    ag_srfdat sd;
    ag_set_srfdat(srf, uv, Q, Su, Sv, N, &grid[0], nullptr, &sd);
    double F[3];
    return ag_d_pt_srf_it(P, &sd, F, AG_tol_dist * 0.01) > 0;
}

// Moves the pedge parts' common end onto the surface under the 3-D cut point,
// at the 3-D cut's knot (negated for revedge 1).  No move when the surface
// point cannot be found.
void correctPedge(const ag_tedge* te, const Cut& e, const Cut& p, int* err)
{
    ag_face* face = ag_face_of_te(te);
    if (!face || !face->srf)
        return;
    ag_spline* restE = e.rest->bs0;
    const double ts = *restE->node0->t;
    double P[3];
    if (ag_eval_crv_0(e.rest, P, ts) < 0)
        return;
    ag_spline* before = p.first->bs0->prev;
    ag_spline* after = p.rest->bs0;
    double uv[2];
    ag_cp_cartesian(after->node0->Pw, 2, after->rat, uv);
    if (!pointUnder(face->srf, P, uv, err))
        return;
    const double knot = te->revedge ? -ts : ts;
    *before->noden->t = knot;
    *after->node0->t = knot;
    setControl(lastControlNode(before), before->rat, uv);
    setControl(after->node0, after->rat, uv);
    ag_boxdel(before);
    ag_boxdel(after);
    ag_boxdel(p.first);
    ag_boxdel(p.rest);
}

} // namespace

void ag_te_div_cof(ag_tedge* te, int* err, double t)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    if (!te)
        return;
    // An edge with a twin shares its 3-D curve: cutting one side alone would
    // leave the twins on different curves.
    if (te->twin || !te->edge || !te->pedge) {
        report(AG_ERR_TE_DIV, err);
        return;
    }
    const int gcon = ag_gcon_of_te(te, err);
    if (*err != 0)
        return;
    Cut e, p;
    if (!e.make(te->edge, t) || !p.make(te->pedge, te->revedge ? -t : t)) {
        report(AG_ERR_TE_DIV, err);
        return;
    }
    if (te->pe_tol > AG_tol_mach) {
        correctPedge(te, e, p, err);
        if (*err != 0)
            return;
    }
    ag_tedge* made = te->revedge ? ag_bld_te(te->next, te, te->owner, e.first, 1, gcon, te->e_tol, te->pe_tol,
                                             te->mono, p.rest, nullptr)
                                 : ag_bld_te(te, te->prev, te->owner, e.first, 0, gcon, te->e_tol, te->pe_tol,
                                             te->mono, p.first, nullptr);
    if (!made) {
        report(AG_ERR_TE_DIV, err);
        return;
    }
    ag_curve* oldEdge = te->edge;
    ag_curve* oldPedge = te->pedge;
    te->edge = e.rest;
    te->pedge = te->revedge ? p.first : p.rest;
    e.first = e.rest = p.first = p.rest = nullptr;
    ag_db_crv(&oldEdge);
    ag_db_crv(&oldPedge);
}

void ag_pVofV_pl(ag_srfdat* pd, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    const ag_snode* n = pd && pd->srf ? pd->srf->node0 : nullptr;
    if (!n || !n->Pw || !n->u || !n->v || !pd->P || !pd->Su || !pd->Sv || !pd->uv) {
        report(AG_ERR_PVOFV_PL, err);
        return;
    }
    const double* Du = pd->Su;
    const double* Dv = pd->Sv;
    double w[3];
    for (int i = 0; i < 3; ++i)
        w[i] = pd->P[i] - n->Pw[i];
    const double uu = ag_v_dot(Du, Du, 3), uv = ag_v_dot(Du, Dv, 3), vv = ag_v_dot(Dv, Dv, 3);
    double X[2];
    if (ag_slv_2x2(X, uu, uv, ag_v_dot(w, Du, 3), uv, vv, ag_v_dot(w, Dv, 3)) != 1) {
        report(AG_ERR_PVOFV_PL, err);
        return;
    }
    pd->uv[0] = *n->u + X[0];
    pd->uv[1] = *n->v + X[1];
}
