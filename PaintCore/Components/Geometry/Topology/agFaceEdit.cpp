/*
 * Makes faces from surfaces and shells from faces, turns them over, exchanges their u and v, and
 * tidies their parameters. It also finds out whether two faces meet with a common normal along a
 * shared edge. That answer is kept in gcon on both twins: ag_reset_face_gcon puts it back to -1,
 * and ag_gcon_of_te works it out again when next asked. ag_face_trns ends by calling the reset and
 * then ag_face_re_par, since it changes both the edges' sense and their parameters.
 */
#include "agFaceEdit.h"

#include "agBox.h"
#include "agBuild.h"
#include "agCurve.h"
#include "agCurveEdit.h"
#include "agCurveQueries.h"
#include "agEval.h"
#include "agEvalEntries.h"
#include "agPointOnSurface.h"
#include "agShellOuter.h"
#include "agSolve.h"
#include "agSpline.h"
#include "agSurfaceBoundary.h"
#include "agSurfaceEval.h"
#include "agSurfaceKnots.h"
#include "agSurfaceNormal.h"
#include "agSurfaceQueries.h"
#include "agSurfaceRecords.h"
#include "agTedgeClass.h"
#include "agTessellationBoundary.h"
#include "agTolerance.h"
#include "agTopologyMethods.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Calls visit(te) for every trimming edge of every boundary of the face; a
// null link ends the whole walk (false).
template <typename Visit>
bool eachTedge(ag_face* face, Visit visit)
{
    bool whole = true;
    const int boundaries = AGI_visit_ring(face->ob, [&](ag_boundary* b) {
        if (whole && AGI_visit_ring(b->te0, visit) < 0)
            whole = false;
    });
    return whole && boundaries >= 0;
}

void swapBox(ag_mmbox* box)
{
    if (!ag_q_box_valid(box))
        return;
    std::swap(box->min[0], box->min[1]);
    std::swap(box->max[0], box->max[1]);
}

// Exchanges the two coordinates of every control point of a plane curve.
void swapCoordinates(ag_curve* crv)
{
    AGI_visit_ring(crv->bs0, [](ag_spline* bs) {
        // The list is rewound because node0 need not be its first node, and points before it would
        // otherwise keep their old order.
        ag_cnode* n = bs->node0;
        while (n && n->prev)
            n = n->prev;
        for (; n; n = n->next)
            if (n->Pw)
                std::swap(n->Pw[0], n->Pw[1]);
        swapBox(bs->box);
    });
    swapBox(crv->box);
}

// The unit normal of the face's surface at the pedge's point that lies at the
// start (end 0) or end of the 3-D curve.  A nearly degenerate normal is usable.
bool normalAtEnd(const ag_tedge* te, ag_surface* srf, int end, double* N)
{
    double uv[3], P[3];
    // A reversed pedge runs against the 3-D curve, so the curve's start (end 0) is found at the
    // pedge's end 1.
    if (ag_q_crv_soe(te->pedge, te->revedge ? 1 - end : end, uv) != 0)
        return false;
    return ag_eval_srf_0_n(srf, P, N, uv[0], uv[1]) >= 0;
}

// Moves (u, v) to the surface point under P by tangent-plane steps, at most 17,
// each kept in the domain: true when the last step converged.
bool projectOnSurface(ag_surface* srf, const double* P, double& u, double& v)
{
    double d[4];
    if (ag_domain(srf, d) != 0)
        return false;
    // Compared with a squared distance, so the factor 0.0001 asks for a hundredth of the length
    // tolerance.
    const double step2 = AG_tol_dist2 * 0.0001;
    for (int it = 1; it <= 17; ++it) {
        double S[3], Su[3], Sv[3], N[3], Q[3], PS[3], step[2];
        if (ag_eval_srf_1(srf, S, Su, Sv, u, v) < 0)
            return false;
        ag_V_AxB(Su, Sv, N);
        const double nn = ag_v_dot(N, N, 3);
        // Where the two derivatives are parallel or vanish there is no tangent plane to step in.
        if (nn < AG_tol_machsqrt)
            return false;
        ag_V_AmB(P, S, PS, 3);
        // Q is the foot of P on the tangent plane at S. N is not of unit length, hence the
        // division by its square.
        ag_V_AmbB(P, N, Q, 3, ag_v_dot(PS, N, 3) / nn);
        if (ag_tanpl_duv(Q, S, Su, Sv, step) == 0)
            return false;
        u = std::clamp(u + step[0], d[0], d[2]);
        v = std::clamp(v + step[1], d[1], d[3]);
        // Q meets S when P lies straight along the normal from S, which is what makes S the point
        // under P.
        if (ag_v_dist2(Q, S, 3) <= step2)
            return true;
    }
    return false;
}

// The unit normal of the face's surface under M, the middle point of the 3-D
// curve at its parameter tm.
bool normalAtMiddle(const ag_tedge* te, ag_surface* srf, const double* M, double tm, int* err, double* N)
{
    double u = 0, v = 0, P[3];
    bool found = te->e_tol < AG_tol_mach10 && ag_pt_on_srf(srf, M, &u, &v, err, AG_tol_dist) == 1;
    if (!found) {
        double uv[3];
        // Relies on the parameters ag_face_re_par sets up: with the curve on [0, 4] and a reversed
        // pedge on [-4, 0], the curve's middle 2 is the pedge's -2.
        if (ag_eval_crv_0(te->pedge, uv, te->revedge ? -tm : tm) < 0)
            return false;
        u = uv[0];
        v = uv[1];
        found = projectOnSurface(srf, M, u, v);
    }
    return found && ag_eval_srf_0_n(srf, P, N, u, v) >= 0;
}

// Puts the pedge's domain [a, b] to start at 0 along its curve, or to end at 0
// against it.
void normalisePedge(ag_tedge* te)
{
    double d[2];
    if (!te->pedge || ag_domain(te->pedge, d) != 0)
        return;
    // The second argument is the new start. A forward [3, 7] becomes [0, 4]; a reversed one starts
    // at 3 - 7 = -4 and becomes [-4, 0].
    if (!te->revedge && d[0] != 0)
        ag_crv_re_par(te->pedge, 0);
    else if (te->revedge && d[1] != 0)
        ag_crv_re_par(te->pedge, d[0] - d[1]);
}

}  // namespace

ag_face* ag_face_srf(ag_surface* srf)
{
    if (!srf)
        return nullptr;
    double d[4];
    if (ag_domain(srf, d) != 0)
        return nullptr;
    if (!ag_q_srf_mek_u(srf)) {
        if (ag_srf_knmeu(srf, d[0], d[2]) != 0)
            return nullptr;
        if (srf->formu == 2)
            srf->formu = 1;
    }
    if (!ag_q_srf_mek_v(srf)) {
        if (ag_srf_knmev(srf, d[1], d[3]) != 0)
            return nullptr;
        if (srf->formv == 2)
            srf->formv = 1;
    }
    ag_boundary* boundary = ag_bld_srf_bnd(srf, 1);
    if (!boundary)
        return nullptr;
    ag_face* face = ag_bld_face(nullptr, nullptr, nullptr, srf, 0, 0, boundary);
    // The surface stays with the caller on failure, though its knots and form flags may already
    // have been changed above.
    if (!face)
        ag_delete(&boundary);
    return face;
}

ag_shell* ag_sh_face(ag_face* face)
{
    if (!face)
        return nullptr;
    ag_shell* shell = ag_bld_sh(nullptr, nullptr, nullptr, 0, face);
    if (shell)
        ag_sh_set_outer(shell);
    return shell;
}

void ag_sh_flipnrm(ag_shell* sh)
{
    if (!sh || !sh->face0)
        return;
    // The flags and the sign of outer change together, so that the shell's sense stays in step
    // with its normals.
    AGI_visit_ring(sh->face0, [](ag_face* f) { f->flipnorm = f->flipnorm == 0 ? 1 : 0; });
    sh->outer = -sh->outer;
}

// Exchanging u and v mirrors the parameter plane and so turns every boundary's sense round.
// Reversing each ring and its pedges restores it.
void ag_face_trns(ag_face* face)
{
    if (!face)
        return;
    if (face->srf)
        ag_srf_trns(face->srf);
    AGI_visit_ring(face->ob, [](ag_boundary* b) {
        // An open ring cannot be reversed whole; it is left as it is.
        if (!b->te0 || AGI_visit_ring(b->te0, [](ag_tedge*) {}) < 0)
            return;
        // Fetched before the links are swapped. A ring A, B, C started at its old last edge then
        // reads C, B, A.
        ag_tedge* last = b->te0->prev;
        AGI_visit_ring(b->te0, [](ag_tedge* te) {
            std::swap(te->next, te->prev);
            if (!te->pedge)
                return;
            if (ag_edge_of_te(te)) {
                // The 3-D curve may be shared with a twin, so it is left alone and revedge records
                // that the pedge now runs the other way.
                ag_crv_rev_dir(te->pedge);
                te->revedge = te->revedge ? 0 : 1;
            } else {
                ag_crv_dir_rev(te->pedge);
            }
            swapCoordinates(te->pedge);
        });
        b->te0 = last;
        swapBox(b->box);
    });
    ag_reset_face_gcon(face, 0);
    int err = 0;
    ag_face_re_par(face, &err);
}

void ag_face_re_par(ag_face* face, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    if (!face)
        return;
    ag_set_face_mono(face, err);
    if (*err != 0)
        return;
    eachTedge(face, [](ag_tedge* te) {
        ag_curve* K = ag_edge_of_te(te);
        if (!K)
            return;
        // With a twin the curve's sense matters to the other edge too, so it is reversed only when
        // there is none.
        if (te->revedge && !te->twin) {
            ag_crv_rev_dir(K);
            te->revedge = 0;
        }
        double d[2];
        if (ag_domain(K, d) == 0 && d[0] != 0)
            ag_crv_re_par(K, 0);
        // Comes after revedge is settled, because normalisePedge reads it. The twin follows since
        // it shares the moved curve: with the curve on [0, 3], a forward pedge starts at 0 and a
        // reversed one ends at 0.
        normalisePedge(te);
        if (te->twin)
            normalisePedge(te->twin);
    });
}

void ag_reset_face_gcon(ag_face* face, int kind)
{
    if (!face)
        return;
    // Kind 2 clears every edge of the face except those at -2, kind 1 clears those without a twin,
    // and any other kind clears both sides, reaching into neighbouring faces.
    eachTedge(face, [kind](ag_tedge* te) {
        if (kind == 2) {
            if (te->gcon != -2)
                te->gcon = -1;
        } else if (kind == 1) {
            if (!te->twin)
                te->gcon = -1;
        } else {
            te->gcon = -1;
            if (te->twin)
                te->twin->gcon = -1;
        }
    });
}

int ag_gcon_of_te(ag_tedge* te, int* err)
{
    if (!te)
        return -1;
    // Any value but -1 is a kept answer and is returned without looking at the geometry.
    if (te->gcon != -1)
        return te->gcon;
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    ag_tedge* tw = te->twin;
    if (!tw || tw == te)
        return te->gcon = -1;
    // Both twins get the answer, so asking from the other side finds it ready. A stored -1 means
    // that the next call tries again.
    const auto store = [&](int gcon) { return te->gcon = tw->gcon = gcon; };
    ag_curve* K = ag_edge_of_te(te);
    ag_face* f1 = ag_face_of_te(te);
    ag_face* f2 = ag_face_of_te(tw);
    if (!K || !f1 || !f2 || !f1->srf || !f2->srf || !te->pedge || !tw->pedge)
        return store(-1);
    const double c = 1.0 - AG_tol_dist;
    double N1[3], N2[3];
    for (int end = 0; end < 2; ++end) {
        if (!normalAtEnd(te, f1->srf, end, N1) || !normalAtEnd(tw, f2->srf, end, N2))
            return store(-1);
        // The absolute value lets normals of opposite sense pass: at 180 degrees |-1| = 1 is
        // accepted, at 90 degrees 0 is not. One end that disagrees settles the answer as 0 before
        // the costlier middle test.
        if (std::fabs(ag_v_dot(N1, N2, 3)) < c)
            return store(0);
    }
    double d[2], M[3];
    if (ag_domain(K, d) != 0 || ag_eval_crv_0(K, M, 0.5 * (d[0] + d[1])) < 0)
        return store(-1);
    const double tm = 0.5 * (d[0] + d[1]);
    if (!normalAtMiddle(te, f1->srf, M, tm, err, N1) || !normalAtMiddle(tw, f2->srf, M, tm, err, N2))
        return store(-1);
    // A 1 rests on three samples, the two ends and the middle, and not on the whole length of the
    // edge.
    return store(std::fabs(ag_v_dot(N1, N2, 3)) >= c ? 1 : 0);
}
