/*
 * Recognises conic spans, computes circles from points, and builds arcs, conics, a rational cubic
 * and lines as splines. ag_q_sp_pro reduces a span to a record of inner products, from which
 * ag_pro_cir derives centre and radius. An arc through three points is made by finding its circle
 * first and passing that to ag_bs_carc_radius, which joins pieces of at most about a quarter turn.
 * The circle and arc code widens plane points to three coordinates, so that one set of vector
 * formulas serves both dimensions. The builders return a new object or null.
 */
#include "agConic.h"

#include "agBezStore.h"
#include "agConicWeights.h"
#include "agCurveEdit.h"
#include "agCurveQueries.h"
#include "agCurveSetters.h"
#include "agLimits.h"
#include "agRays.h"
#include "agSpanForm.h"
#include "agSpline.h"
#include "agTolerance.h"
#include "agVector.h"
#include "agVectorQuery.h"

#include <cmath>

namespace {

constexpr double kCos45 = 0.7071067811865476;

// The first dim (at most 3) coordinates of P, the rest 0.
void to3d(const double* P, int dim, double* Q)
{
    Q[0] = Q[1] = Q[2] = 0;
    for (int k = 0; k < dim && k < 3; ++k)
        Q[k] = P[k];
}

bool finite(const double* P, int n)
{
    for (int k = 0; k < n; ++k)
        if (!std::isfinite(P[k]))
            return false;
    return true;
}

// The Euclidean coordinates (into P, 3 values) and weight of a control point.
double pointOf(const ag_spline* bs, const double* Pw, double* P)
{
    double Q[AG_MAX_DIM];
    double w = 1;
    if (bs->rat == -1)
        w = ag_V_Pw_to_real(Pw, Q, bs->dim);
    else {
        ag_V_copy(Pw, Q, bs->dim);
        if (bs->rat == 1)
            w = Pw[bs->dim];
    }
    to3d(Q, bs->dim, P);
    return w;
}

} // namespace

// The centre is where the perpendicular bisectors of P0P1 and P1P2 meet: for (1, 0), (0, 1), (-1,
// 0) they pass through (0.5, 0.5) and (-0.5, 0.5) and meet at (0, 0), radius 1. Returns 0, or 1 to
// 4 by the step that failed, with r = 0 and, for dim of at least 1, C set to P0.
int ag_cir_CrN_3pt(const double* P0, const double* P1, const double* P2, int dim, double* C, double* r,
                   double* N)
{
    *r = 0;
    const int n = dim < 3 ? dim : 3;
    auto fail = [&](int code) {
        ag_V_copy(P0, C, n);
        return code;
    };
    if (dim < 2 || dim > 3 || !finite(P0, dim) || !finite(P1, dim) || !finite(P2, dim)) {
        N[0] = N[1] = 0;
        N[2] = 1;
        return dim >= 1 ? fail(3) : 3;
    }
    if (ag_nrm_3pt(P0, P1, P2, dim, N) == 1)
        return fail(3);
    double p0[3], p1[3], p2[3], m01[3], m12[3], d1[3], d2[3], leg[3];
    to3d(P0, dim, p0);
    to3d(P1, dim, p1);
    to3d(P2, dim, p2);
    ag_V_mid(p0, p1, m01, 3);
    ag_V_mid(p1, p2, m12, 3);
    ag_V_AmB(p1, p0, leg, 3);
    ag_V_AxB(leg, N, d1);
    ag_V_AmB(p2, p1, leg, 3);
    ag_V_AxB(leg, N, d2);
    if (!ag_V_norm(d1, 3))
        return fail(1);
    if (!ag_V_norm(d2, 3))
        return fail(2);
    double Q1[3], Q2[3], centre[3], distance = 0;
    const int parallel = ag_dist_ray_ray(m01, d1, m12, d2, &distance, Q1, Q2, 3);
    // Rounding may keep the two bisectors apart in space; a gap below AG_tol_dist is bridged by
    // the midpoint.
    if (parallel || !(distance < AG_tol_dist))
        return fail(4);
    ag_V_mid(Q1, Q2, centre, 3);
    ag_V_copy(centre, C, n);
    *r = ag_v_dist(centre, p1, 3);
    return 0;
}

// Returns and stores the type: 0 none, 1 degree 1, 2 parabola, 3 circle, 4 other ellipse, 5
// hyperbola. A degree 1 result leaves the points and products at their initial values.
int ag_q_sp_pro(ag_spline* bs, ag_conic_props* pro)
{
    ag_conic_props scratch;
    ag_conic_props& p = pro ? *pro : scratch;
    p = ag_conic_props{};
    if (!bs || !bs->node)
        return 0;
    p.spline = bs;
    p.node = bs->node;
    p.dim = bs->dim;
    if (bs->degree == 1)
        return p.type = 1;
    if (bs->degree != 2 || bs->dim < 2 || bs->dim > 3)
        return 0;

    ag_spline* bez = nullptr;
    const ag_spline* span = bs;
    const ag_cnode* first = bs->node0;
    if (!(bs->span_count == 1 && ag_q_Bez(bs))) {
        bez = ag_bs_sp_to_Bez(bs, nullptr);
        if (!bez)
            return 0;
        span = bez;
        first = bez->node0;
    }
    if (!first || !first->next || !first->next->next || !first->t || !first->next->t)
        return 0;
    p.w0 = pointOf(span, first->Pw, p.P0);
    p.w1 = pointOf(span, first->next->Pw, p.P1);
    p.w2 = pointOf(span, first->next->next->Pw, p.P2);
    p.P0[3] = p.w0;
    p.P1[3] = p.w1;
    p.P2[3] = p.w2;
    p.t0 = *first->t;
    p.t1 = *first->next->t;
    if (bez)
        ag_Bez_ret(&bez);

    ag_V_AmB(p.P0, p.P1, p.A, 3);
    ag_V_AmB(p.P2, p.P1, p.B, 3);
    p.AA = ag_v_dot(p.A, p.A, 3);
    p.AB = ag_v_dot(p.A, p.B, 3);
    p.BB = ag_v_dot(p.B, p.B, 3);
    p.chord2 = p.AA + p.BB - 2 * p.AB;
    p.sum2 = p.chord2 + 4 * p.AB;
    // The sign of km tells the conics apart: with end weights 1, w1 = 0.5 gives k = 1 and km = 3,
    // an ellipse; w1 = 1 gives 0.25 and 0, a parabola; w1 = 2 gives 0.0625 and -0.75, a hyperbola.
    p.k = p.w1 != 0 ? p.w0 * p.w2 / (4 * p.w1 * p.w1) : 0;
    p.km = 4 * p.k - 1;
    p.gram = p.AA * p.BB - p.AB * p.AB;
    p.kq = p.k * p.chord2 + p.AB;
    p.gk = p.gram * p.km;
    p.det = p.AB * p.AB - p.AA * p.BB;
    // det is 0 when the control points lie on one line, which leaves no plane and no conic type.
    if (std::fabs(p.det) < AG_tol_mach10)
        return 0;
    if (bs->dim == 3) {
        ag_V_AxB(p.B, p.A, p.normal);
        if (ag_v_len(p.normal, 3) < AG_tol_mach || !ag_V_norm(p.normal, 3))
            return 0;
    } else {
        p.normal[0] = p.normal[1] = 0;
        p.normal[2] = p.A[0] * p.B[1] - p.A[1] * p.B[0] > 0 ? 1 : -1;
    }
    // The circle test on a quarter: P0 = (1, 0), P1 = (1, 1), P2 = (0, 1) with weights 1, 0.7071,
    // 1 give k = 0.5, chord2 = 2 and AB = 0, so kq, gram, km and gk are all 1, the ratio is 1 and
    // the type 3.
    if (p.km > AG_tol_dist2)
        p.type = std::fabs(1 - p.gk / (p.kq * p.kq)) < AG_tol_dist ? 3 : 4;
    else if (p.km < -AG_tol_dist2)
        p.type = 5;
    else
        p.type = 2;
    return p.type;
}

int ag_type_conic(ag_spline* bs)
{
    return ag_q_sp_pro(bs, nullptr);
}

int ag_pro_cir(ag_spline* bs, ag_conic_props* pro, double* C, double* r, double* N)
{
    ag_conic_props scratch;
    ag_conic_props* p = pro ? pro : &scratch;
    // A record made for this spline and node is used again without a look at the control points,
    // so after changing them in place the caller must query anew.
    if (!bs || !(pro && pro->spline == bs && pro->node == bs->node && bs->node))
        ag_q_sp_pro(bs, p);
    if (p->type != 3)
        return 0;
    double d[3], chord[3];
    // A is the tangent at P0, so B less its part along A points from P0 to the centre. The radius
    // follows because the line from the centre to P2 is square to B: for the quarter above d =
    // (-1, 0) and chord = (-1, 1), giving radius 1 and centre (0, 0).
    ag_V_AmbB(p->B, p->A, d, 3, p->AB / p->AA);
    if (!ag_V_norm(d, 3))
        return 0;
    ag_V_AmB(p->P2, p->P0, chord, 3);
    const double radius = ag_v_dot(p->B, chord, 3) / ag_v_dot(p->B, d, 3);
    if (!std::isfinite(radius))
        return 0;
    ag_V_ApbB(p->P0, d, C, 3, radius);
    *r = radius;
    ag_V_copy(p->normal, N, 3);
    return 1;
}

int ag_carc_prl(ag_spline* bs, double* P0, double* chord, double* bulge, double* chordLength, double* sagitta,
                double* N)
{
    if (!bs || bs->degree != 2 || !bs->node0 || !bs->noden || !bs->noden->next || !bs->node0->Pw ||
        !bs->noden->Pw || !bs->noden->next->Pw || bs->dim < 2 || bs->dim > 3)
        return 0;
    double A[3], B[3], E[3], M[3];
    pointOf(bs, bs->node0->Pw, A);
    pointOf(bs, bs->noden->Pw, B);
    pointOf(bs, bs->noden->next->Pw, E);
    ag_V_mid(A, E, M, 3);
    const double c2 = ag_v_dist2(M, A, 3), h2 = ag_v_dist2(M, B, 3);
    if (c2 < AG_tol_mach || h2 < AG_tol_mach)
        return 0;
    // c is half the chord, h the height of the middle control point over it. The sagitta set below
    // is the radius less the centre's distance from the chord: c = 3 and h = 4 give 3.75 - 2.25 =
    // 1.5.
    const double c = std::sqrt(c2), h = std::sqrt(h2);
    double u[3], v[3];
    ag_V_AmB(B, M, v, 3);
    ag_V_AmB(E, A, u, 3);
    const double length = ag_v_len(u, 3);
    if (length < AG_tol_mach || !ag_V_norm(u, 3) || !ag_V_norm(v, 3))
        return 0;
    ag_V_copy(A, P0, 3);
    ag_V_copy(u, chord, 3);
    ag_V_copy(v, bulge, 3);
    *chordLength = length;
    *sagitta = std::sqrt(c2 / h2 + 1) * c - c2 / h;
    if (bs->dim == 3)
        ag_V_AxB(u, v, N);
    else
        ag_V_set3(N, 0, 0, 1);
    return 1;
}

double ag_fn_conic_dt(const double* P0, const double* P1, const double* P2, int dim, double w)
{
    // S is the curve point at the middle of the span, and the two chords through it approximate
    // the arc length. A quarter of the unit circle with w = 0.7071 gives f = 0.4142 and about
    // 1.531 against 1.571. At w = -1 the fraction has no value, so the chord's midpoint stands in.
    const double f = w == -1 ? 0 : w / (1 + w);
    double M[AG_MAX_DIM], S[AG_MAX_DIM];
    ag_V_mid(P0, P2, M, dim);
    ag_V_aApbB(M, P1, S, dim, 1 - f, f);
    return ag_v_dist(P0, S, dim) + ag_v_dist(S, P2, dim);
}

// N chooses between the two arcs from A to B: N x (B - A) points from O to the middle of the one
// built. Code 1 is a wrong dimension, 2 unusable input or a failed build. Code 3 comes with a
// spline, after an error from a vertex computation, so a non-null result does not imply code 0.
ag_spline* ag_bs_carc_radius(const double* A, const double* B, const double* O, const double* N, int dim,
                             int* code, double r)
{
    *code = 1;
    if (dim != 2 && dim != 3)
        return nullptr;
    *code = 2;
    if (!finite(A, dim) || !finite(B, dim) || !finite(O, dim) || !finite(N, 3) || !(r > 0) || !std::isfinite(r))
        return nullptr;
    double a[3], b[3], o[3], u1[3], u2[3], chord[3];
    to3d(A, dim, a);
    to3d(B, dim, b);
    to3d(O, dim, o);
    ag_V_AmB(b, a, chord, 3);
    ag_V_AxB(N, chord, u1);
    ag_V_AmB(b, o, u2, 3);
    if (!ag_V_norm(u1, 3) || !ag_V_norm(u2, 3))
        return nullptr;

    // The points the pieces run between, from A to B.
    double points[5][3];
    int pieces;
    // d is the cosine of half the sweep. The limits at 45, 90 and 135 degrees hold a piece to
    // about a quarter turn, and eps lets sweeps of exactly 90, 180 and 270 degrees keep the lower
    // count despite rounding.
    const double d = ag_v_dot(u1, u2, 3), eps = AG_tol_machsqrt;
    ag_V_copy(a, points[0], 3);
    if (d > kCos45 - eps) {
        pieces = 1;
    } else if (d > -eps) {
        pieces = 2;
        ag_V_ApbB(o, u1, points[1], 3, r);
    } else if (d > -kCos45 - eps) {
        pieces = 3;
        // With A = (1, 0), B = (0, 1), O at the origin and N = (0, 0, 1), u1 is (-0.7071,
        // -0.7071), d is -0.7071 and phi 135 degrees; turning u1 by 45 degrees each way gives (0,
        // -1) and (-1, 0).
        const double phi = std::acos(d < -1 ? -1 : d);
        double w[3];
        ag_V_AxB(N, u1, w);
        const double s = std::sin(phi / 3), c = std::cos(phi / 3);
        double dir[3];
        ag_V_aApbB(w, u1, dir, 3, s, c);
        ag_V_ApbB(o, dir, points[1], 3, r);
        ag_V_aApbB(w, u1, dir, 3, -s, c);
        ag_V_ApbB(o, dir, points[2], 3, r);
    } else {
        pieces = 4;
        double middle[3], leg[3], dir[3];
        ag_V_ApbB(o, u1, middle, 3, r);
        ag_V_AmB(middle, a, leg, 3);
        ag_V_AxB(N, leg, dir);
        if (!ag_V_norm(dir, 3))
            return nullptr;
        ag_V_ApbB(o, dir, points[1], 3, r);
        ag_V_copy(middle, points[2], 3);
        ag_V_AmB(b, middle, leg, 3);
        ag_V_AxB(N, leg, dir);
        if (!ag_V_norm(dir, 3))
            return nullptr;
        ag_V_ApbB(o, dir, points[3], 3, r);
    }
    ag_V_copy(b, points[pieces], 3);

    ag_spline* bs = ag_bld_bs(dim, nullptr, nullptr, AG_BS_CIRCLE, 2, 2 * pieces - 1, 1, 0);
    if (!bs || ag_set_cnode_1(bs, points[0], 0, 1) != 0) {
        ag_db_bs(&bs);
        return nullptr;
    }
    *code = 0;
    double knot = 0;
    for (int k = 0; k < pieces; ++k) {
        const double* P = points[k];
        const double* Q = points[k + 1];
        double S[3], w = 1;
        int err = 0;
        ag_V_mid(P, Q, S, 3);
        ag_pt_elp_vtx_3d(P, Q, o, S, &w, &err);
        if (err)
            *code = 3;
        // The knot grows by the estimated length of the piece, which keeps the speed roughly even.
        // Only the vertex brings a knot; the end point is added without one.
        knot += ag_fn_conic_dt(P, S, Q, 3, w);
        if (ag_set_cnode_2(bs, &knot, S, w) != 0 || ag_set_cnode_2(bs, nullptr, Q, 1) != 0) {
            ag_db_bs(&bs);
            *code = 2;
            return nullptr;
        }
    }
    bs->node = bs->node0;
    return bs;
}

ag_spline* ag_bs_carc_3pt(const double* P0, const double* P1, const double* P2, int dim, int* code)
{
    *code = 1;
    if (dim != 2 && dim != 3)
        return nullptr;
    double p0[3], p1[3], p2[3], C[3], N[3], r = 0;
    to3d(P0, dim, p0);
    to3d(P1, dim, p1);
    to3d(P2, dim, p2);
    if (ag_cir_CrN_3pt(p0, p1, p2, 3, C, &r, N) != 0) {
        *code = 2;
        return nullptr;
    }
    return ag_bs_carc_radius(p0, p2, C, N, dim, code, r);
}

ag_spline* ag_bs_conic_w1(const double* P0, const double* P1, const double* P2, const double* t0,
                          const double* t1, int dim, double w, int type)
{
    // The end weights are 1, so w alone decides the type; a value within AG_tol_mach10 of 1 counts
    // as a parabola.
    if (type < 0)
        type = w > 1 + AG_tol_mach10 ? AG_BS_HYPERBOLA : (w < 1 - AG_tol_mach10 ? AG_BS_ELLIPSE : AG_BS_PARABOLA);
    ag_spline* bs = ag_bld_bs(dim, nullptr, nullptr, type, 2, 1, 1, 0);
    const double start = t0 ? *t0 : 0;
    const double end = t1 ? *t1 : start + ag_fn_conic_dt(P0, P1, P2, dim, w);
    if (!bs || ag_set_cnode_1(bs, P0, start, 1) != 0 || ag_set_cnode_2(bs, &end, P1, w) != 0 ||
        ag_set_cnode_2(bs, nullptr, P2, 1) != 0) {
        ag_db_bs(&bs);
        return nullptr;
    }
    bs->node = bs->node0;
    return bs;
}

ag_spline* ag_bs_cub_rB(const double* P0, const double* P1, const double* P2, const double* P3, int dim,
                        double w1, double w2, double t0, double t1)
{
    ag_spline* bs = ag_bld_bs(dim, nullptr, nullptr, AG_BS_GENERAL, 3, 1, 1, 0);
    if (!bs || ag_set_cnode_1(bs, P0, t0, 1) != 0 || ag_set_cnode_2(bs, &t1, P1, w1) != 0 ||
        ag_set_cnode_2(bs, nullptr, P2, w2) != 0 || ag_set_cnode_2(bs, nullptr, P3, 1) != 0) {
        ag_db_bs(&bs);
        return nullptr;
    }
    bs->node = bs->node0;
    return bs;
}

namespace {

ag_spline* segment(const double* P0, const double* P1, int dim, double t0, double t1)
{
    ag_spline* bs = ag_bld_bs_kn(dim, nullptr, nullptr, AG_BS_LINE, 1, 1, 0, 0, 1);
    if (!bs)
        return nullptr;
    ag_V_copy(P0, bs->node0->Pw, dim);
    ag_V_copy(P1, bs->noden->Pw, dim);
    *bs->node0->t = t0;
    *bs->noden->t = t1;
    return bs;
}

} // namespace

ag_spline* ag_bs_line_2pt(const double* P0, const double* P1, int dim)
{
    if (dim < 1 || dim > AG_MAX_DIM || !finite(P0, dim) || !finite(P1, dim))
        return nullptr;
    const double length = ag_v_dist(P0, P1, dim);
    if (length < AG_tol_dist)
        return nullptr;
    // With the length as end knot the parameter measures distance: (0, 0) to (3, 4) runs from 0 to
    // 5.
    return segment(P0, P1, dim, 0, length);
}

ag_curve* ag_crv_line_2pt(const double* P0, const double* P1, int dim)
{
    ag_spline* bs = ag_bs_line_2pt(P0, P1, dim);
    if (!bs)
        return nullptr;
    // When ag_crv_bs fails, the spline still belongs to this function and has to be deleted here.
    ag_curve* crv = ag_crv_bs(bs);
    if (!crv)
        ag_db_bs(&bs);
    return crv;
}

ag_curve* ag_crv_line_t2pt(const double* P0, const double* P1, int dim, double t0, double t1)
{
    // The negated test turns away a reversed or empty range and a NaN alike.
    if (dim < 1 || dim > AG_MAX_DIM || !finite(P0, dim) || !finite(P1, dim) || ag_q_dist2(P0, P1, dim, AG_tol_dist2) ||
        !(t1 - t0 > AG_tol_knot))
        return nullptr;
    ag_spline* bs = segment(P0, P1, dim, t0, t1);
    if (!bs)
        return nullptr;
    ag_curve* crv = ag_crv_bs(bs);
    if (!crv)
        ag_db_bs(&bs);
    return crv;
}
