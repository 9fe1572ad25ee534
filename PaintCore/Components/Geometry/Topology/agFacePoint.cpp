/*
 * Decides on which side of a trimmed face's boundary a point lies. The parameter tests send an
 * upward ray through the boundary rings and use the parity of its crossings, while the search for
 * an interior point cuts the face with lines and takes a point from a long inside stretch. The 3-D
 * test asks each trimming edge for a candidate, a near boundary point with a direction and a
 * signed distance, keeps the one of smallest distance, and falls back on the parity when no edge
 * is within reach. Doubts and failures travel beside the results in out-parameters that the
 * anonymous helpers raise but do not clear.
 */
#include "agFacePoint.h"

#include "agBox.h"
#include "agCpList.h"
#include "agCurve.h"
#include "agCurveSetters.h"
#include "agDispatch.h"
#include "agEval.h"
#include "agEvalEntries.h"
#include "agHooks.h"
#include "agPointOn.h"
#include "agSearch.h"
#include "agShellJoin.h"
#include "agSpline.h"
#include "agBoundaryRay.h"
#include "agSurfaceCurvePlane.h"
#include "agSurfaceDistance.h"
#include "agSurfaceEval.h"
#include "agSurfaceNormal.h"
#include "agSurfaceSetters.h"
#include "agTedgeEval.h"
#include "agTedgeIterations.h"
#include "agTolerance.h"
#include "agTopologyMethods.h"
#include "agTopologyRecords.h"
#include "agVector.h"
#include "agVectorQuery.h"

#include <algorithm>
#include <cmath>

namespace {

// Shared by the errors raised here; the second argument of ag_error tells the places apart, 1 for
// an unknown edge definition and 2 for a normal that could not be evaluated.
constexpr int kErrorNumber = 4336;
constexpr int kErrorGroup = 904;
constexpr int kErrorLevel = 2;

// The fraction of the box at which the i-th line lies (i from 2): 1/2, 1/4,
// 3/4, 1/8, 3/8, ..., spread over 0.98 of the box for the first seven lines.
double lineFraction(int i)
{
    // d becomes the smallest power of two not below i, so the lines come in generations that halve
    // the gaps of the one before. For i = 6, d is 8, c is 4 and f is 3/8, which the scaling turns
    // into 0.3675. The result stays strictly between 0 and 1, so no line runs along a side of the
    // box.
    int d = 1;
    while (d < i)
        d *= 2;
    const int c = d / 2;
    const double f = double(2 * (i - c) - 1) / d;
    return i <= 8 ? 0.98 * f : f;
}

// The middle of the longest inside stretch of the line at x (fixedV 0: u = x),
// into *y: true when there is one of squared length tol.
bool longestStretch(ag_boundary* ob, int fixedV, double x, double tol, double* y, int* doubt)
{
    ag_cp_list* crossings = nullptr;
    // A separate flag for this line, so that a line without trouble cannot wipe out a doubt raised
    // by an earlier one.
    int lineDoubt = 0;
    if (fixedV)
        ag_x_bnd_rayv(ob, &crossings, nullptr, &lineDoubt, x);
    else
        ag_x_bnd_rayu(ob, &crossings, nullptr, &lineDoubt, x);
    if (lineDoubt)
        *doubt = 1;
    double* first = nullptr;
    double* second = nullptr;
    const bool found = ag_cpl_max_rng(crossings, &first, &second, tol) == 1;
    if (found) {
        // The ends come in either order, hence the min and max. The point is slightly above the
        // true middle: a stretch from 0 to 10 gives 5.2. Both pointers are read before the
        // crossing list is disposed of.
        const double lo = std::min(*first, *second), hi = std::max(*first, *second);
        *y = 0.52 * hi + 0.48 * lo;
    }
    ag_db_cpl(&crossings);
    return found;
}

// One trimming edge's claim to be nearest the face point P.
struct Candidate
{
    ag_tedge* te = nullptr;
    double t = 0, tp = 0;
    double Q[3] = {}, dir[3] = {};
    // Larger than the 1e10 that ag_act_pt_face tests for, so an untouched value means that no edge
    // gave a valid candidate.
    double dist = 1e11;
};

// The stored point of a control node as a real point.
void controlPoint(const ag_spline* bs, const double* Pw, double* P)
{
    // Only a homogeneous spline (rat -1) is divided by its weight: (2, 4, 6, 2) gives (1, 2, 3). A
    // zero weight leaves the coordinates as stored instead of dividing by zero.
    const double w = bs->rat == -1 && Pw[3] != 0 ? 1.0 / Pw[3] : 1.0;
    ag_V_aA(Pw, P, 3, w);
}

// The end of the edge curve at t (start or end of its domain) with the
// direction of its control polygon there.
void edgeEnd(ag_curve* edge, bool atStart, double* Q, double* dir)
{
    // Both branches give a direction of increasing t, from the first control point to the second
    // or from the last but one to the last. It is not normalized, and coincident control points
    // make it zero, which the caller must catch.
    double A[3], B[3];
    if (atStart) {
        ag_spline* bs = edge->bs0;
        controlPoint(bs, bs->node0->Pw, A);
        controlPoint(bs, bs->node0->next->Pw, B);
        ag_V_copy(A, Q, 3);
        ag_V_AmB(B, A, dir, 3);
    } else {
        ag_spline* bs = AGI_crv_last_bs(edge);
        ag_cnode* last = ag_f_bs_cnd_k(bs);
        controlPoint(bs, last->Pw, A);
        controlPoint(bs, last->prev->Pw, B);
        ag_V_copy(A, Q, 3);
        ag_V_AmB(A, B, dir, 3);
    }
}

ag_surface* surfaceOf(ag_tedge* te)
{
    // Climbs from the trimming edge to its boundary, then to the face; a gap in the chain gives
    // null.
    return te && te->owner && te->owner->owner ? te->owner->owner->srf : nullptr;
}

// The curve tangent on the surface of te's pedge at tp: Su du + Sv dv.
bool pedgeTangent(ag_tedge* te, double tp, double* Q, double* dir)
{
    ag_surface* srf = surfaceOf(te);
    double uv[2], duv[2], Su[3], Sv[3];
    if (!srf || ag_eval_crv_1(te->pedge, uv, duv, tp) < 0 || ag_eval_srf_1(srf, Q, Su, Sv, uv[0], uv[1]) < 0)
        return false;
    // The chain rule: with duv = (2, 0) the direction is 2 Su. It runs with the pedge's own
    // parameter.
    ag_V_aApbB(Su, Sv, dir, 3, duv[0], duv[1]);
    return true;
}

// Where the two surfaces of a crease meet nearest P, with the meeting
// curve's direction along the edge's tangent TE.
bool creasePoint(ag_tedge* te, const double* P, const double* E, const double* TE, double t, double tp, double* Q,
                 double* dir)
{
    ag_tedge* twin = te->twin;
    ag_surface* a = surfaceOf(te);
    ag_surface* b = surfaceOf(twin);
    if (!a || !b || !te->pedge || !twin->pedge)
        return false;
    // The twin's pedge has its own direction along the shared curve, so the starting parameter is
    // negated when the twin runs against it.
    double tA = tp, tB = twin->revedge ? -t : t;
    double uvA[2], uvB[2], SA[3], SB[3];
    // Each pedge is brought to the plane through E with normal TE, which gives one starting point
    // per surface at the same station of the edge.
    ag_x_pecrv_pln_it(a, te->pedge, &tA, E, TE, uvA, AG_tol_dist, SA);
    ag_x_pecrv_pln_it(b, twin->pedge, &tB, E, TE, uvB, AG_tol_dist, SB);
    double Su[2][3], Sv[2][3], N[2][3];
    ag_spnode nodes[2][3];
    ag_srfdat sd[2];
    double* uv[2] = {uvA, uvB};
    double* S[2] = {SA, SB};
    ag_surface* srf[2] = {a, b};
    for (int k = 0; k < 2; ++k) {
        if (ag_eval_srf_1_n(srf[k], S[k], Su[k], Sv[k], N[k], uv[k][0], uv[k][1]) < 0)
            return false;
        // The surface data is set up from these local arrays and nodes, so they are declared
        // outside the loop, where they outlast the iteration below.
        ag_spnode* grid = ag_set_sp1(&nodes[k][0], &nodes[k][1], &nodes[k][2], S[k], Su[k], Sv[k]);
        ag_set_srfdat(srf[k], uv[k], S[k], Su[k], Sv[k], N[k], grid, nullptr, &sd[k]);
    }
    double X[3];
    if (!ag_d_pt_ss_it(P, &sd[0], &sd[1], X, AG_tol_dist))
        return false;
    ag_V_copy(X, Q, 3);
    // The crease is perpendicular to both normals, but the sign of the product depends on the
    // order of the surfaces. The test below turns it along TE, or against TE when te is reversed,
    // so that it follows the boundary.
    ag_V_AxB(sd[0].N, sd[1].N, dir);
    const bool along = ag_v_dot(dir, TE, 3) >= 0;
    if (along == bool(te->revedge))
        ag_V_neg(dir, dir, 3);
    return true;
}

// The nearest point of te to P and the boundary's direction there, by the
// way te's geometry is defined; 0, or te's error (1 an unknown definition,
// 3 no direction, 4 an evaluation that failed).
int nearestOnEdge(ag_tedge* te, ag_curve* edge, const double* P, Candidate* c, int* err)
{
    switch (ag_def_tedge(te)) {
    case AG_TE_BY_CURVE:
        if (ag_eval_crv_1(edge, c->Q, c->dir, c->t) < 0)
            return 4;
        if (te->revedge)
            ag_V_neg(c->dir, c->dir, 3);
        break;
    case AG_TE_BY_PEDGE: {
        double uv[2];
        // Starts from the tp already in the candidate and moves it in place, so later steps see
        // the refined parameter.
        ag_md_pebs_pt_it(P, te, &c->tp, uv, 1);
        if (!pedgeTangent(te, c->tp, c->Q, c->dir))
            return 4;
        break;
    }
    case AG_TE_BY_TWIN_PEDGE: {
        ag_tedge* twin = te->twin;
        // The twin's parameter is kept in a local: c->tp belongs to te's own pedge and must not be
        // overwritten by it.
        double x = twin->revedge ? -c->t : c->t, uv[2];
        ag_md_pebs_pt_it(P, twin, &x, uv, 1);
        if (!pedgeTangent(twin, x, c->Q, c->dir))
            return 4;
        // Twins run in opposite directions, so the twin's tangent is turned to follow te.
        ag_V_neg(c->dir, c->dir, 3);
        break;
    }
    case AG_TE_CURVE_ON_SRF:
    case AG_TE_CURVE_ON_TWIN: {
        double D[2][3];
        ag_cpoint nodes[2];
        // A chain of two nodes receives the point in D[0] and the first derivative in D[1].
        ag_cpoint* chain = ag_set_cpn(nodes, &D[0][0], 1, 3);
        int status = 0, error = 0;
        ag_eval_te(1, te, 0, chain, nullptr, nullptr, c->t, nullptr, nullptr, &status, &error);
        if (error || status == 3)
            return 4;
        ag_V_copy(D[0], c->Q, 3);
        ag_V_copy(D[1], c->dir, 3);
        if (te->revedge)
            ag_V_neg(c->dir, c->dir, 3);
        break;
    }
    case AG_TE_SURFACES_MEET: {
        double E[3], TE[3];
        if (ag_eval_crv_1(edge, E, TE, c->t) < 0)
            return 4;
        ag_V_norm(TE, 3);
        if (!creasePoint(te, P, E, TE, c->t, c->tp, c->Q, c->dir)) {
            ag_V_copy(E, c->Q, 3);
            ag_V_copy(TE, c->dir, 3);
        }
        break;
    }
    default:
        ag_error(kErrorNumber, 1, kErrorGroup, kErrorLevel, err);
        return 1;
    }
    // The side test needs a usable direction, so a zero vector is reported as 3 instead of being
    // passed on.
    return ag_V_norm(c->dir, 3) ? 0 : 3;
}

// The candidate of te for the face point P at uv: true when it is valid; a
// failure sets *failed.
bool candidateOf(ag_tedge* te, ag_face* face, const double* uv, const double* P, double tol, Candidate* c,
                 bool* failed, int* err)
{
    ag_curve* edge = ag_edge_of_te(te);
    if (!edge)
        return false;
    // The 3-D curve hangs on only one of the two twins, and the tolerance e_tol is read from that
    // one.
    ag_tedge* owner = te->edge ? te : te->twin;
    const double reach = owner->e_tol + tol + AG_tol_dist + (te->pedge ? te->pe_tol : 0.0);
    ag_mmbox* box = ag_box(edge);
    // A cheap rejection by the box before the curve is searched. The reach is squared here, while
    // ag_pt_on_crv_eps below takes it unsquared. An edge out of reach is no failure, so *failed
    // stays as it was.
    if (!box || !ag_box_pt_eps2(box, P, 3, reach * reach))
        return false;
    ag_pt_on_eps_res on{};
    const double T = tol + owner->e_tol + te->pe_tol + AG_tol_dist;
    if (!ag_pt_on_crv_eps(P, edge, nullptr, &on, T))
        return false;
    c->te = te;
    // An interior foot wins unless an end also qualifies and is strictly nearer: with in_dist 0.01
    // and end_dist 0.02, t is in_t.
    c->t = !on.end_on || (on.in_on && on.in_dist <= on.end_dist) ? on.in_t : on.end_t;
    // A reversed trimming edge has its pedge run by the negated parameter, so t = 2 is found at tp
    // = -2.
    c->tp = te->revedge ? -c->t : c->t;
    if (!te->pedge) {
        *failed = true;
        return false;
    }
    double uvp[2];
    if (ag_eval_crv_0(te->pedge, uvp, c->tp) < 0) {
        *failed = true;
        return false;
    }
    double domain[2];
    if (ag_domain_crv(edge, domain) != 0) {
        *failed = true;
        return false;
    }
    const bool nearStart = std::fabs(c->t - domain[0]) <= AG_tol_knot;
    const bool nearEnd = std::fabs(c->t - domain[1]) <= AG_tol_knot;
    int error = 0;
    if (on.in_on && (nearStart || nearEnd)) {
        bool atStart = nearStart;
        double pmin[2], pmax[2];
        // On a closed edge both ends are the same 3-D point but may be different pedge points. If
        // the chosen one is far from uv, measured by a fifth of the pedge box's extent, the other
        // end is taken. For a pedge from u = 0 to 1 and a point at u = 0.95, the start gives way
        // to the end, and t and tp move together.
        if (ag_get_form_crv(edge) != 0 && ag_box_get(te->pedge, pmin, pmax) == 0 &&
            !ag_q_dist(uvp, uv, 2, 0.2 * ag_v_dist1(pmin, pmax, 2))) {
            atStart = !atStart;
            c->t = atStart ? domain[0] : domain[1];
            c->tp = te->revedge ? -c->t : c->t;
        }
        edgeEnd(edge, atStart, c->Q, c->dir);
        if (te->revedge)
            ag_V_neg(c->dir, c->dir, 3);
        if (!ag_V_norm(c->dir, 3))
            error = 3;
    } else {
        error = nearestOnEdge(te, edge, P, c, err);
    }
    // The signed distance, by the surface normal at the boundary point.
    double N[3] = {}, D[3], cross[3];
    if (!error) {
        ag_surface* srf = face->srf;
        double at[2];
        if (ag_eval_crv_0(te->pedge, at, c->tp) < 0) {
            error = 4;
        } else {
            // When the pedge point differs from uv, tp is refined towards P first, so that the
            // normal is taken at the refined boundary point.
            if (std::fabs(at[0] - uv[0]) > AG_tol_knot || std::fabs(at[1] - uv[1]) > AG_tol_knot)
                ag_md_pebs_pt_it(P, te, &c->tp, at, 1);
            if (ag_eval_srf_1_n(srf, nullptr, nullptr, nullptr, N, at[0], at[1]) < 0) {
                ag_error(kErrorNumber, 2, kErrorGroup, kErrorLevel, err);
                error = 4;
            }
        }
    }
    if (error) {
        *failed = true;
        return false;
    }
    ag_V_AmB(P, c->Q, D, 3);
    ag_V_AxB(N, c->dir, cross);
    // N x dir points to the left of the boundary, the face's side. With N = (0, 0, 1) and dir =
    // (1, 0, 0) it is (0, 1, 0), so P half a unit above Q in y gets 0.5 and half a unit below gets
    // -0.5. A zero product counts as positive.
    c->dist = ag_v_dot(D, cross, 3) < 0 ? -ag_v_len(D, 3) : ag_v_len(D, 3);

    // Across the seam of a closed surface the nearest edge is not this one.
    ag_surface* srf = face->srf;
    if (srf->formu || srf->formv) {
        double range[4], at[2];
        if (ag_domain(srf, range) != 0 || ag_eval_crv_0(te->pedge, at, c->tp) < 0)
            return false;
        // The edge must lie within a fifth of the domain from uv in both parameters. With u from 0
        // to 10, a point at u = 0.1 drops an edge at u = 10, though the two may touch in 3-D.
        if (!(std::fabs(at[0] - uv[0]) < 0.2 * (range[2] - range[0]) &&
              std::fabs(at[1] - uv[1]) < 0.2 * (range[3] - range[1])))
            return false;
    }
    return true;
}

} // namespace

int ag_q_f_uv_act(ag_face* face, int* doubt, double u, double v)
{
    // A null face passes a null ring and therefore answers 1.
    return ag_bnd_active(face ? face->ob : nullptr, doubt, u, v);
}

int ag_bnd_active(ag_boundary* bnd, int* doubt, double u, double v)
{
    *doubt = 0;
    if (!bnd)
        return 1;
    const double P[2] = {u, v};
    if (!ag_box_Vin(P, ag_box(bnd), 2))
        return 0;
    int result = ag_q_uv_bnd(bnd->te0, 1, doubt, u, v);
    // Holes are tried only while the point is still admitted, so the first 0 or negative result is
    // final. A point outside a hole's box is admitted by that hole without casting a ray.
    for (ag_boundary* hole = bnd->next; result > 0 && hole && hole != bnd; hole = hole->next) {
        if (!ag_box_Vin(P, ag_box(hole), 2))
            continue;
        result = ag_q_uv_bnd(hole->te0, 0, doubt, u, v);
    }
    return result;
}

int ag_q_uv_bnd(ag_tedge* te, int outer, int* doubt, double u, double v)
{
    if (!te || !te->owner)
        return outer ? 0 : 1;
    const double P[2] = {u, v};
    ag_mmbox* box = ag_box(te->owner);
    if (!box || !ag_box_Vin(P, box, 2))
        return outer ? 0 : 1;
    const double a = box->min[0], b = box->max[0];
    // The margin grows with the size and position of the box: for u from 100 to 300 it is 400
    // times AG_tol_knot.
    const double tu = AG_tol_knot * std::max(1.0, std::fabs(a + b) / 2 + (b - a));
    int count = 0;
    ag_tedge* e = te;
    do {
        ag_mmbox* pbox = e->pedge ? ag_box(e->pedge) : nullptr;
        // The ray goes up from v at constant u, so a pedge wholly below v cannot be met, while one
        // that lies wholly above still counts.
        if (pbox && pbox->max[1] >= v && pbox->min[0] - tu <= u && u <= pbox->max[0] + tu) {
            int edgeDoubt = 0;
            const int n = ag_x_bnd_ray(e, &edgeDoubt, u, v);
            if (edgeDoubt)
                *doubt = 1;
            // A negative count leaves the parity undecided, so it is handed up at once.
            if (n < 0)
                return n;
            count += n;
        }
        e = e->next;
    } while (e && e != te);
    // Three crossings mean inside the ring, which gives 1 for an outer boundary and 0 for a hole;
    // two crossings give the reverse.
    return outer ? count % 2 : (count + 1) % 2;
}

int ag_uv_f_act(ag_face* face, double* u, double* v, int* doubt, double tol)
{
    *doubt = 0;
    ag_mmbox* box = face && face->ob ? ag_box(face->ob) : nullptr;
    if (!box)
        return 0;
    const double umin = box->min[0], umax = box->max[0], vmin = box->min[1], vmax = box->max[1];
    // Up to 15 lines of constant u, then up to 127 of constant v; the first line with a long
    // enough stretch ends the search. The helper writes the running coordinate, and the fixed one
    // is stored here.
    for (int i = 2; i <= 16; ++i) {
        const double x = umin + lineFraction(i) * (umax - umin);
        if (longestStretch(face->ob, 0, x, tol, v, doubt)) {
            *u = x;
            return 1;
        }
    }
    for (int j = 2; j <= 128; ++j) {
        const double y = vmin + lineFraction(j) * (vmax - vmin);
        if (longestStretch(face->ob, 1, y, tol, u, doubt)) {
            *v = y;
            return 1;
        }
    }
    return 0;
}

void ag_act_pt_face(ag_face* face, const double* uv, int* status, double* point, ag_tedge** te, double* t, double tol,
                    double* tp, double* dist, int* warn, int* err)
{
    *warn = 0;
    double P[3];
    if (!face || !face->srf || ag_eval_srf_0(face->srf, P, uv[0], uv[1]) < 0) {
        *status = -4;
        return;
    }
    *status = 0;
    Candidate best;
    AGI_visit_ring(face->ob, [&](ag_boundary* bnd) {
        AGI_visit_ring(bnd->te0, [&](ag_tedge* e) {
            Candidate c;
            bool failed = false;
            const bool valid = candidateOf(e, face, uv, P, tol, &c, &failed, err);
            if (failed)
                *warn = 2;
            if (!valid)
                return;
            const double a = std::fabs(c.dist), b = std::fabs(best.dist);
            // The nearer edge wins whichever side it reports. When two distances are equal within
            // AG_tol_machsqrt, as may happen at a corner, a negative candidate replaces a positive
            // one, so the point counts as outside.
            if (a < b || (std::fabs(a - b) < AG_tol_machsqrt && best.dist > 0 && c.dist < 0))
                best = c;
        });
    });
    // No edge was within reach, so the parity decides alone; point, te, t and tp are left
    // unwritten on this path.
    if (best.dist >= 1e10) {
        int doubt = 0;
        const int inside = ag_bnd_active(face->ob, &doubt, uv[0], uv[1]);
        if (doubt)
            *warn = 3;
        if (inside == 1) {
            *status = 3;
            *dist = 1;
        } else if (inside == 0) {
            *status = -3;
            *dist = -1;
        } else {
            *status = 4;
            *warn = 1;
            *dist = 0;
        }
        return;
    }
    *te = best.te;
    *t = best.t;
    *tp = best.tp;
    ag_V_copy(best.Q, point, 3);
    // If the face has no box, eps stays 0 and any negative distance counts as outside.
    double min[3], max[3], eps = 0;
    if (ag_box_get(face, min, max) == 0)
        eps = AG_tol_mach * (ag_v_len1(min, 3) + ag_v_dist1(min, max, 3));
    // With tol = 0.01 and a smaller eps, d = -0.005 gives status -1 and dist -0.005, d = -0.02
    // gives -2 and -1, and d = 0.02 gives 2 and 1. A value in [-eps, 0) has status 1 but keeps its
    // negative dist.
    const double d = best.dist;
    if (d < -eps)
        *status = d >= -tol ? -1 : -2;
    else
        *status = d <= tol ? 1 : 2;
    *dist = d < -tol ? -1 : d > tol ? 1 : d;
}
