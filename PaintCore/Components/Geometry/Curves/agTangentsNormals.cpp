/*
 * Computes unit tangents, curvature vectors and unit normals from the derivatives the evaluators
 * deliver, and tests curves and surfaces for G1 continuity with them. Where a first derivative or
 * the cross product of the partials vanishes, it falls back on control points or second
 * derivatives to find the limit direction. The one-sided entries feed the continuity tests, which
 * compare the values from the different sides of a knot.
 */
#include "agTangentsNormals.h"

#include "agBox.h"
#include "agBreakPoints.h"
#include "agCurve.h"
#include "agDispatch.h"
#include "agEvalEntries.h"
#include "agLimits.h"
#include "agObject.h"
#include "agSearch.h"
#include "agSpline.h"
#include "agSurfaceSingularPoint.h"
#include "agTolerance.h"
#include "agVector.h"
#include "agVectorQuery.h"

#include <cmath>
#include <vector>

namespace {

// 1 for an object of a class at or below `level`.
bool isA(ag_ob* ob, int level)
{
    return ob && ag_child(unsigned(ob->id), level);
}

bool node0Known(const ag_spline* bs)
{
    return bs->node0 && bs->node0->t && bs->noden && bs->noden->t;
}

// The point of a control node in Euclidean coordinates.
void euclidean(const ag_spline* bs, const double* Pw, double* P)
{
    // Only the homogeneous form needs the division; with rat 1 the coordinates are already
    // Euclidean. A zero weight has no Euclidean point, so its coordinates are copied undivided.
    if (bs->rat < 0 && Pw[bs->dim] != 0.0)
        ag_V_aA(Pw, P, bs->dim, 1.0 / Pw[bs->dim]);
    else
        ag_V_copy(Pw, P, bs->dim);
}

// T = the unit direction from A to B; false when they coincide.
bool direction(const double* A, const double* B, double* T, int dim)
{
    ag_V_AmB(B, A, T, dim);
    return ag_V_norm(T, dim) == 1;
}

// The tangent of a spline whose first derivative vanishes at t, from its end
// control points, else from its second derivative.
int splineDegenerateTangent(ag_spline* bs, double* T, double t)
{
    const int dim = bs->dim;
    // The end cases below are recognised by the span found last, so this must follow an evaluation
    // at t.
    ag_cnode* node = bs->node;
    double A[AG_MAX_DIM], B[AG_MAX_DIM];
    ag_V_zero(T, dim);
    bool found = false;
    if (node && node0Known(bs) && node == bs->node0 && t <= *bs->node0->t + AG_tol_knot) {
        const ag_cnode* left = AGI_getFirstSplineNode(bs);
        // If the chain's first knot equals the domain start, that knot has multiplicity m and the
        // curve starts exactly at node0's control point. Otherwise the control polygon says
        // nothing certain about the end tangent, and the call fails.
        if (!left || !left->t || *left->t != *bs->node0->t)
            return -1;
        euclidean(bs, bs->node0->Pw, A);
        // Control points coinciding with the end point give no direction and are skipped: from
        // (0,0), (0,0), (3,4) the tangent is (0.6, 0.8).
        for (const ag_cnode* n = bs->node0->next; n && n->Pw && !found; n = n->next) {
            euclidean(bs, n->Pw, B);
            if (!ag_q_V_equal(A, B, dim))
                found = direction(A, B, T, dim);
        }
    } else if (node && node0Known(bs) && node->next && node->next->t == bs->noden->t &&
               t >= *bs->noden->t - AG_tol_knot) {
        // The condition above compares knot addresses, which works because equal knots share one
        // double: it holds when the span found last ends at the domain end.
        const ag_cnode* right = ag_f_bs_cnd_k(bs);
        if (!right || !right->t || *right->t != *bs->noden->t || !right->Pw)
            return -1;
        euclidean(bs, right->Pw, B);
        // Walks backwards but still takes the direction from A to the end point B, so the tangent
        // points towards increasing t. The walk ends at node0, the first node with a control
        // point.
        for (const ag_cnode* n = right->prev; n && n->Pw && !found; n = n->prev) {
            euclidean(bs, n->Pw, A);
            if (!ag_q_V_equal(A, B, dim))
                found = direction(A, B, T, dim);
            if (n == bs->node0)
                break;
        }
    }
    if (found)
        return 0;
    // With a zero first derivative the curve moves by about h * h / 2 times the second derivative
    // for a step h, so that vector gives the direction in which it leaves t.
    ag_V_zero(T, dim);
    double* D[3] = {nullptr, nullptr, T};
    return ag_eval1_n(bs, 1, 2, D, t) >= 0 && ag_V_norm(T, dim) == 1 ? 0 : -1;
}

int degenerateTangent(ag_ob* ob, double* T, double t)
{
    if (ob->id == AG_SPLINE_ID)
        return splineDegenerateTangent(static_cast<ag_spline*>(ob), T, t);
    if (ob->id == AG_CURVE_ID) {
        ag_curve* crv = static_cast<ag_curve*>(ob);
        return crv->bs ? splineDegenerateTangent(crv->bs, T, t) : -1;
    }
    return -1;
}

int curveG1(ag_ob* ob, int dim)
{
    const int spans = ag_span_count(ob);
    if (spans <= 0)
        return 0;
    agBreakPoints breaks(spans);
    double* T = breaks.values();
    if (!T)
        return 0;
    const int count = ag_span_vector(ob, T);
    if (count < 0)
        return 0;
    // Only interior breaks are compared; a curve of one span has none and answers 1.
    for (int i = 1; i + 1 < count && i < spans; ++i) {
        double above[AG_MAX_DIM], below[AG_MAX_DIM];
        if (ag_eval1_t(ob, above, T[i]) < 0 || ag_evalb1_t(ob, below, T[i]) < 0)
            return 0;
        // Both tangents have unit length, so the dot product is the cosine of the angle between
        // them. A cusp gives about -1 and fails.
        if (ag_v_dot(above, below, dim) < AG_tol_parall)
            return 0;
    }
    return 1;
}

int surfaceG1(ag_ob* ob)
{
    int nu = 0, nv = 0;
    if (ag_span2_count(ob, &nu, &nv) < 0 || nu <= 0 || nv <= 0)
        return 0;
    if (nu == 1 && nv == 1)
        return 1;
    agBreakPoints breaksU(nu), breaksV(nv);
    double* U = breaksU.values();
    double* V = breaksV.values();
    if (!U || !V || ag_span2_vector(ob, U, V) < 0)
        return 0;
    // A direction of one span is sampled at its middle.
    std::vector<double> us, vs;
    if (nu == 1)
        us.push_back((U[0] + U[1]) / 2);
    for (int i = 1; i < nu; ++i)
        us.push_back(U[i]);
    if (nv == 1)
        vs.push_back((V[0] + V[1]) / 2);
    for (int j = 1; j < nv; ++j)
        vs.push_back(V[j]);
    // Samples the grid of interior breaks: 3 by 1 spans give two u values and one middle v, hence
    // two points.
    for (double u : us)
        for (double v : vs) {
            double N[4][3];
            // A normal found as a limit returns 1 and is accepted here; only a negative result
            // ends the test.
            for (int q = 0; q < 4; ++q)
                if (ag_eval2_normal(ob, q + 1, N[q], u, v) < 0)
                    return 0;
            for (int q = 1; q < 4; ++q)
                if (ag_v_dot(N[0], N[q], 3) < AG_tol_parall)
                    return 0;
        }
    return 1;
}

} // namespace

int ag_eval1_0tk(ag_ob* ob, int side, double* P, double* T, double* K, double t)
{
    if (!T && !K) {
        double* D[1] = {P};
        return ag_eval1_n(ob, side, 0, D, t);
    }
    const int dim = isA(ob, AG_POB1_ID) ? ag_dim(ob) : -1;
    if (dim <= 0 || dim > AG_MAX_DIM)
        return -1;
    if (T)
        ag_V_zero(T, dim);
    if (K)
        ag_V_zero(K, dim);
    // Derivatives go to local arrays, since either output may be null and the tangent needs the
    // first derivative even when only K is wanted.
    double D1[AG_MAX_DIM], D2[AG_MAX_DIM];
    double* D[3] = {P, D1, K ? D2 : nullptr};
    const int result = ag_eval1_n(ob, side, K ? 2 : 1, D, t);
    if (result < 0)
        return result;

    // The tangent counts as vanishing below rounding of the curve's own size
    // per unit of parameter.
    double scale = 1.0;
    if (const ag_mmbox* box = ag_box(ob))
        if (ag_q_box_valid(box))
            scale = ag_v_dist(box->min, box->max, dim);
    // Dividing the box diagonal by the domain length gives a typical speed: a diagonal of 10 over
    // [0, 5] gives 2, so derivatives no longer than 2 * AG_tol_mach count as zero. Without a valid
    // box the diagonal is taken as 1.
    double range[2];
    if (ag_domain(ob, range) == 0 && range[1] > range[0])
        scale /= range[1] - range[0];
    const int tk = ag_tk_2der(D1, K ? D2 : nullptr, dim, T, K, scale * AG_tol_mach);
    // A vanishing derivative can still yield a tangent, while K stays zero. When only K was asked
    // for, the call fails instead.
    if (tk == 1 && T)
        return degenerateTangent(ob, T, t) < 0 ? -1 : result;
    return tk == 0 ? result : -1;
}

int ag_eval1_t(ag_ob* ob, double* T, double t)
{
    return ag_eval1_0tk(ob, 1, nullptr, T, nullptr, t);
}

int ag_eval1_k(ag_ob* ob, double* K, double t)
{
    return ag_eval1_0tk(ob, 1, nullptr, nullptr, K, t);
}

int ag_evalb1_t(ag_ob* ob, double* T, double t)
{
    return ag_eval1_0tk(ob, -1, nullptr, T, nullptr, t);
}

int ag_evalb1_k(ag_ob* ob, double* K, double t)
{
    return ag_eval1_0tk(ob, -1, nullptr, nullptr, K, t);
}

int ag_tk_2der(const double* D1, const double* D2, int dim, double* T, double* K, double eps)
{
    if (!D1 || dim <= 0 || dim > AG_MAX_DIM || (K && !D2) || !(eps >= 0.0))
        return -1;
    // b is the squared length, hence the comparison with eps squared; the test also keeps the
    // divisions below away from zero.
    const double b = ag_v_len2(D1, dim);
    if (b <= eps * eps) {
        if (T)
            ag_V_zero(T, dim);
        if (K)
            ag_V_zero(K, dim);
        return 1;
    }
    double local[AG_MAX_DIM];
    double* U = T ? T : local;
    ag_V_aA(D1, U, dim, 1.0 / std::sqrt(b));
    if (K) {
        // Removes the part of D2 along the tangent and divides by the squared speed. For a circle
        // of radius 2 with D1 = (0, 2) and D2 = (-2, 0), b is 4 and K is (-0.5, 0), of length 1/2.
        ag_V_ApbB(D2, U, K, dim, -ag_v_dot(D2, U, dim));
        ag_V_aA(K, K, dim, 1.0 / b);
        // K should be perpendicular to U. A noticeable component along U means that the
        // subtraction left mostly rounding, so K is set to zero.
        if (ag_v_dot(U, K, dim) > AG_tol_machsqrt * ag_v_len(K, dim))
            ag_V_zero(K, dim);
    }
    return 0;
}

int ag_q_G1_at_t(ag_ob* ob, double t, double tol)
{
    double above[AG_MAX_DIM], below[AG_MAX_DIM];
    const int result = ag_eval1_t(ob, above, t);
    if (result < 0)
        return 0;
    // A result of 0 answers 1 at once; only a positive one leads to the evaluation from below and
    // the comparison.
    if (result == 0)
        return 1;
    if (ag_evalb1_t(ob, below, t) < 0)
        return 0;
    return ag_v_dot(above, below, ag_dim(ob)) >= tol ? 1 : 0;
}

int ag_q_G1(ag_ob* ob)
{
    if (!isA(ob, AG_POB_ID))
        return 0;
    const int dim = ag_dim(ob);
    if (dim <= 0 || dim > AG_MAX_DIM)
        return 0;
    // The surface test stands on normals, which are cross products, so it is limited to dimension
    // 3.
    if (ag_child(unsigned(ob->id), AG_POB1_ID))
        return curveG1(ob, dim);
    if (ag_child(unsigned(ob->id), AG_POB2_ID) && dim == 3)
        return surfaceG1(ob);
    return 0;
}

int ag_eval2_1normal(ag_ob* ob, int quadrant, double* P, double* Su, double* Sv, double* N, double u, double v)
{
    if (!N)
        return -1;
    if (quadrant < 1 || quadrant > 4)
        quadrant = 1;
    const int dim = ag_dim(ob);
    if (dim < 3 || dim > AG_MAX_DIM)
        return -1;
    double point[AG_MAX_DIM], du[AG_MAX_DIM], dv[AG_MAX_DIM];
    double* out[3] = {P ? P : point, du, dv};
    const int r = ag_eval2_n(ob, quadrant, 1, out, u, v);
    if (r < 0)
        return r;
    if (Su)
        ag_V_copy(du, Su, 3);
    if (Sv)
        ag_V_copy(dv, Sv, 3);
    int edges[4] = {0, 0, 0, 0};
    // The pole test comes first because a cross product beside a collapsed edge may pass as
    // nonzero yet be mostly rounding. Return 0 marks an ordinary normal, 1 one found as a limit.
    if (!ag_q_ob_singular_pt(ob, edges, u, v) && ag_V_AxB_ok(du, dv, N) == 0)
        return ag_V_norm(N, 3) == 1 ? 0 : -1;

    // A degenerate point: the derivative of Su x Sv into the quadrant.
    double uu[AG_MAX_DIM], uv[AG_MAX_DIM], vv[AG_MAX_DIM];
    double* second[6] = {point, du, dv, uu, uv, vv};
    const int r2 = ag_eval2_n(ob, quadrant, 2, second, u, v);
    if (r2 < 0)
        return r2;
    double range[4];
    if (ag_domain(ob, range) != 0)
        return -1;
    // The range is ordered umin, vmin, umax, vmax.
    const double tu = (range[2] - range[0]) * AG_tol_knot, tv = (range[3] - range[1]) * AG_tol_knot;
    // m and s are the signs of the step into the quadrant: 1 is (+, +), 2 (-, +), 3 (-, -) and 4
    // (+, -). On a domain edge the sign is overridden to point inwards, whatever the quadrant.
    double m = (quadrant == 1 || quadrant == 4) ? 1.0 : -1.0;
    if (std::fabs(u - range[0]) <= tu)
        m = 1.0;
    else if (std::fabs(u - range[2]) <= tu)
        m = -1.0;
    double s = (quadrant == 1 || quadrant == 2) ? 1.0 : -1.0;
    if (std::fabs(v - range[1]) <= tv)
        s = 1.0;
    else if (std::fabs(v - range[3]) <= tv)
        s = -1.0;
    double A[3], B[3], X[3], Y[3];
    // Product rule along the step (m, s): A is the change of Su and B that of Sv, so N = A x Sv +
    // Su x B. On an edge v = vmin collapsed to a point, Su and Suu vanish and N reduces to s * Suv
    // x Sv. If this vanishes too, the call fails.
    ag_V_aApbB(uu, uv, A, 3, m, s);
    ag_V_aApbB(uv, vv, B, 3, m, s);
    ag_V_AxB(A, dv, X);
    ag_V_AxB(du, B, Y);
    ag_V_ApB(X, Y, N, 3);
    return ag_V_norm(N, 3) == 1 ? 1 : -1;
}

int ag_eval2_0normal(ag_ob* ob, int quadrant, double* P, double* N, double u, double v)
{
    return ag_eval2_1normal(ob, quadrant, P, nullptr, nullptr, N, u, v);
}

int ag_eval2_normal(ag_ob* ob, int quadrant, double* N, double u, double v)
{
    return ag_eval2_1normal(ob, quadrant, nullptr, nullptr, nullptr, N, u, v);
}
