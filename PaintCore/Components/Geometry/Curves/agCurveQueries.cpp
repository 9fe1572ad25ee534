/*
 * Answers questions about splines and curves: whether ends meet, whether two splines coincide,
 * whether a spline is periodic or a single Bezier piece, and which way a path turns where two
 * curves meet. Two tests on flat figures in space stand beside them. The end-point questions go
 * through ag_set_pt_soe_bs, which takes a clamped end straight from its control point, as
 * ag_q_bs_msek finds it, and evaluates the spline otherwise. Several tests give 0 both for "no"
 * and for input they cannot read. Queries can write to the spline (its current node, for a moment
 * its form), so one spline must not be queried from two threads at once.
 */
#include "agCurveQueries.h"

#include "agCurve.h"
#include "agDistance.h"
#include "agEvalEntries.h"
#include "agEvalSpan.h"
#include "agKnotShare.h"
#include "agLimits.h"
#include "agSearch.h"
#include "agSpline.h"
#include "agTangentsNormals.h"
#include "agTolerance.h"
#include "agVector.h"
#include "agVectorQuery.h"

#include <algorithm>
#include <cmath>

namespace {

// Must hold before *node0->t or *noden->t is read; the functions below use it as their guard.
bool hasDomain(const ag_spline* bs)
{
    return bs && bs->node0 && bs->node0->t && bs->noden && bs->noden->t;
}

// The control point of a node in Euclidean coordinates.
void euclidean(const ag_spline* bs, const double* Pw, double* P)
{
    // With a negative rat the coordinates are stored multiplied by the weight that follows them,
    // so (4, 6, 2) in the plane stands for (2, 3). A zero weight cannot be divided out, and the
    // coordinates are then copied as they are.
    if (bs->rat < 0 && Pw[bs->dim] != 0.0)
        ag_V_aA(Pw, P, bs->dim, 1.0 / Pw[bs->dim]);
    else
        ag_V_copy(Pw, P, bs->dim);
}

// The node of the last control point: degree - 1 nodes after noden.
ag_cnode* lastControlNode(const ag_spline* bs)
{
    ag_cnode* n = bs->noden;
    // A cubic takes two steps past noden. The result is null when the chain ends early, so callers
    // test it.
    for (int k = 1; k < bs->degree && n; ++k)
        n = n->next;
    return n;
}

// The start of the last span of non-zero length.
ag_cnode* lastSpan(const ag_spline* bs)
{
    ag_cnode* p = bs->noden->prev;
    // Nodes of a multiple knot share one t pointer, so the pointers are compared, not the values.
    // Stepping back over them leaves the node whose span really has length.
    while (p && p->prev && p->t == bs->noden->t)
        p = p->prev;
    return p;
}

bool sameShape(const ag_spline* a, const ag_spline* b)
{
    return a->dim == b->dim && a->span_count == b->span_count && a->degree == b->degree && a->rat == b->rat;
}

int curvature(ag_curve* crv, int below, double* K, double t)
{
    return below ? ag_evalb1_k(crv, K, t) : ag_eval1_k(crv, K, t);
}

} // namespace

// The diagonal of the axis-parallel box around the control points: (0,0), (1,2) and (3,4) give the
// box (0,0)-(3,4) and the result 5. Rational points of weight zero are left out, as they have no
// Euclidean place. -1 means that no point could be used, which callers must tell apart from a true
// length of 0.
double AGI_bs_hull_diagonal(const ag_spline* bs)
{
    if (!bs || !bs->node0 || bs->dim < 1 || bs->dim > AG_MAX_DIM)
        return -1.0;
    double lo[AG_MAX_DIM], hi[AG_MAX_DIM], P[AG_MAX_DIM];
    const ag_cnode* n = bs->node0;
    int seen = 0;
    for (int k = 0; k < bs->degree + bs->span_count && n; ++k, n = n->next) {
        if (!n->Pw || (bs->rat != 0 && n->Pw[bs->dim] == 0.0))
            continue;
        euclidean(bs, n->Pw, P);
        for (int i = 0; i < bs->dim; ++i) {
            lo[i] = seen ? std::min(lo[i], P[i]) : P[i];
            hi[i] = seen ? std::max(hi[i], P[i]) : P[i];
        }
        ++seen;
    }
    return seen ? ag_v_dist(lo, hi, bs->dim) : -1.0;
}

// Takes the plane through P0, P1 and P2 and measures how far P3 lies from it. The normal is
// brought to unit length first, so that the dot product is a distance and can be compared with
// AG_tol_dist.
int ag_q_copln_4pt(const double* P0, const double* P1, const double* P2, const double* P3)
{
    double A[3], B[3], N[3], D[3];
    ag_V_AmB(P0, P1, A, 3);
    ag_V_AmB(P2, P1, B, 3);
    ag_V_AxB(A, B, N);
    // Without a usable normal the first three points lie on one line, and a line and a fourth
    // point always share a plane.
    if (ag_q_len(N, 3, AG_tol_mach))
        return 1;
    ag_V_norm(N, 3);
    ag_V_AmB(P3, P1, D, 3);
    return std::fabs(ag_v_dot(D, N, 3)) < AG_tol_dist ? 1 : 0;
}

namespace {

// A corner P, the normal N and two edge directions with their lengths. The edges are U times lenU
// and V times lenV, so the lengths are true ones only for unit directions.
struct Parallelogram
{
    const double* P;
    const double* N;
    const double* U;
    const double* V;
    double lenU, lenV;

    void centre(double* C) const
    {
        ag_V_aApbBpC(U, V, P, C, 3, lenU / 2, lenV / 2);
    }
    // Half the length of the figure's shadow on the unit direction u, measured from the centre.
    // With U along x of length 4 and V along y of length 2, u = x gives 2 and u = y gives 1.
    double halfExtent(const double* u) const
    {
        return (std::fabs(ag_v_dot(U, u, 3)) * lenU + std::fabs(ag_v_dot(V, u, 3)) * lenV) / 2;
    }
};

// The four edges of a against b, in the order: U from the corner, V from the
// end of U, U from the end of V, V from the corner.
bool edgesWithin(const Parallelogram& a, const Parallelogram& b, double tol)
{
    double endU[3], endV[3];
    ag_V_ApbB(a.P, a.U, endU, 3, a.lenU);
    ag_V_ApbB(a.P, a.V, endV, 3, a.lenV);
    const struct
    {
        const double* from;
        const double* direction;
        double length;
    } edges[4] = {{a.P, a.U, a.lenU}, {endU, a.V, a.lenV}, {endV, a.U, a.lenU}, {a.P, a.V, a.lenV}};
    for (const auto& e : edges)
        if (ag_d_prl_ln(b.P, b.N, b.U, b.V, e.from, e.direction, b.lenU, b.lenV, e.length) <= tol)
            return true;
    return false;
}

} // namespace

// Whether two parallelograms come within tol of each other. Cheap tests on centres, shadows and
// corners come first, and the eight edge-to-face distances are worked out only when those leave
// the answer open.
int ag_q_prl_prl_eps(const double* P1, const double* N1, const double* U1, const double* V1, double lenU1,
                     double lenV1, const double* P2, const double* N2, const double* U2, const double* V2,
                     double lenU2, double lenV2, double tol)
{
    if (!P1 || !N1 || !U1 || !V1 || !P2 || !N2 || !U2 || !V2)
        return 0;
    const Parallelogram a{P1, N1, U1, V1, lenU1, lenV1};
    const Parallelogram b{P2, N2, U2, V2, lenU2, lenV2};
    double C1[3], C2[3], u[3];
    a.centre(C1);
    b.centre(C2);
    ag_V_AmB(C2, C1, u, 3);
    const double L = ag_v_len(u, 3);
    // Besides being an early yes, this keeps a zero length out of the division below when tol is
    // not negative.
    if (L <= tol)
        return 1;
    ag_V_aA(u, u, 3, 1.0 / L);
    // Along the line of centres the shadows must come within tol. With centres 10 apart, half
    // extents 4 and 3 and tol 1, 10 - 3 = 7 exceeds 4 + 1 = 5, so the figures are apart. Passing
    // this test proves nothing yet.
    if (L - b.halfExtent(u) > a.halfExtent(u) + tol)
        return 0;
    if (ag_v_dist(P1, P2, 3) <= tol)
        return 1;
    // Both orders are needed: when a small figure lies inside a large one in the same plane, the
    // small one's edges touch the large face, while the large one's edges may all be far away.
    return edgesWithin(a, b, tol) || edgesWithin(b, a, tol) ? 1 : 0;
}

// Compares the evaluated start and end points and does not look at crv->form, so it also serves a
// curve whose form is not yet known.
int ag_q_crv_clsd(ag_curve* crv)
{
    if (!crv || !crv->bs0 || crv->dim < 1 || crv->dim > AG_MAX_DIM)
        return 0;
    ag_spline* first = crv->bs0;
    ag_spline* last = AGI_crv_last_bs(crv);
    if (!hasDomain(first) || !hasDomain(last))
        return 0;
    double P[AG_MAX_DIM], Q[AG_MAX_DIM];
    if (ag_eval1_0(first, P, *first->node0->t) < 0 || ag_eval1_0(last, Q, *last->noden->t) < 0)
        return 0;
    return ag_q_dist2(P, Q, crv->dim, AG_tol_dist2);
}

// The start point for end 0, the end point otherwise. At a clamped end the curve passes through
// its outer control point, so no evaluation is needed. Otherwise bs->node is moved to the first or
// last span and stays there afterwards.
int ag_set_pt_soe_bs(ag_spline* bs, int end, double* P)
{
    if (!hasDomain(bs) || !P)
        return -1;
    if (ag_q_bs_msek(bs, end)) {
        const ag_cnode* n = end ? lastControlNode(bs) : bs->node0;
        if (!n || !n->Pw)
            return -1;
        euclidean(bs, n->Pw, P);
        return 0;
    }
    bs->node = end ? lastSpan(bs) : bs->node0;
    if (!bs->node)
        return -1;
    return ag_eval_span_0(bs, P, end ? *bs->noden->t : *bs->node0->t) == 0 ? 0 : -1;
}

int ag_set_pt_soe_crv(ag_curve* crv, int end, double* P)
{
    if (!crv || !crv->bs0 || !P || crv->dim < 1 || crv->dim > AG_MAX_DIM)
        return -1;
    ag_spline* bs = end ? AGI_crv_last_bs(crv) : crv->bs0;
    if (!bs || bs->dim > AG_MAX_DIM)
        return -1;
    // The spline writes its own dim values, so they go to a buffer of full size first. P is
    // written only on success.
    double Q[AG_MAX_DIM];
    if (ag_set_pt_soe_bs(bs, end, Q) != 0)
        return -1;
    ag_V_copy(Q, P, crv->dim);
    return 0;
}

// Returns 0 in every case; P keeps its old contents when the point cannot be found.
int ag_q_crv_soe(ag_curve* crv, int end, double* P)
{
    ag_set_pt_soe_crv(crv, end, P);
    return 0;
}

// -1 at the start, 1 at the end, 0 at neither. The start is tried first, so a closed curve answers
// -1 at its joint. t is optional and is written only when an end is hit.
int ag_q_pt_on_crv_soe(const double* P, ag_curve* crv, double* t, double tol)
{
    if (!P || !crv || !crv->bs0 || crv->dim > AG_MAX_DIM)
        return 0;
    double Q[AG_MAX_DIM];
    ag_spline* first = crv->bs0;
    ag_spline* last = AGI_crv_last_bs(crv);
    if (hasDomain(first) && ag_set_pt_soe_crv(crv, 0, Q) == 0 && ag_q_dist(P, Q, crv->dim, tol)) {
        if (t)
            *t = *first->node0->t;
        return -1;
    }
    if (hasDomain(last) && ag_set_pt_soe_crv(crv, 1, Q) == 0 && ag_q_dist(P, Q, crv->dim, tol)) {
        if (t)
            *t = *last->noden->t;
        return 1;
    }
    return 0;
}

// Whether the end is clamped, that is, its knot is held by as many nodes as the degree. The walk
// goes outwards, before node0 or after noden, and compares t pointers: equal values in separate
// knots do not count. For degree 3, two further nodes must share the knot.
int ag_q_bs_msek(ag_spline* bs, int end)
{
    if (!hasDomain(bs))
        return 0;
    if (bs->degree <= 1)
        return 1;
    const ag_cnode* from = end ? bs->noden : bs->node0;
    const ag_cnode* n = from;
    for (int k = 1; k < bs->degree; ++k) {
        n = end ? n->next : n->prev;
        if (!n || n->t != from->t)
            return 0;
    }
    return 1;
}

int ag_q_bs_mek(ag_spline* bs)
{
    return bs && bs->node0 && ag_q_bs_msek(bs, 0) && ag_q_bs_msek(bs, 1) ? 1 : 0;
}

// -1 at the start, 1 at the end, 0 elsewhere and -2 without a domain.
int ag_q_bs_endknot(ag_spline* bs, double t)
{
    if (!hasDomain(bs))
        return -2;
    if (std::fabs(t - *bs->node0->t) <= AG_tol_knot)
        return -1;
    if (std::fabs(t - *bs->noden->t) <= AG_tol_knot)
        return 1;
    return 0;
}

int ag_q_bs_at_knot(ag_spline* bs, double t)
{
    if (!hasDomain(bs) || !std::isfinite(t))
        return 0;
    // Relies on ascending knots: the first knot not clearly below t settles the answer. With knots
    // 0, 1, 2 and t = 1.5 the walk stops at 2, which is too far above, and gives 0.
    for (const ag_cnode* n = bs->node0; n && n->t; n = n->next)
        if (t - *n->t <= AG_tol_knot)
            return t - *n->t > -AG_tol_knot ? 1 : 0;
    return 0;
}

// A knot of lower multiplicity than the degree leaves the first derivative continuous, so only
// fuller knots are evaluated. The current node is put back afterwards because the caller's place
// in the spline depends on it.
int ag_q_node_G1(ag_spline* bs, double tol)
{
    if (!bs || !bs->node || !bs->node->t || ag_mlt_kn_bs(bs->node) < bs->degree)
        return 1;
    ag_cnode* node = bs->node;
    const int result = ag_q_G1_at_t(bs, *node->t, tol);
    bs->node = node;
    return result;
}

// Whether bs2 carries on from the end of bs1 in the same direction. Points must meet first;
// opposite tangents fail, since the cosine between them is compared with its sign.
int ag_q_bs2_G1(ag_spline* bs1, ag_spline* bs2)
{
    if (!hasDomain(bs1) || !hasDomain(bs2) || bs1->dim != bs2->dim || bs1->dim > AG_MAX_DIM)
        return 0;
    const int dim = bs1->dim;
    double E[AG_MAX_DIM], S[AG_MAX_DIM];
    if (ag_set_pt_soe_bs(bs1, 1, E) != 0 || ag_set_pt_soe_bs(bs2, 0, S) != 0 ||
        !ag_q_dist2(E, S, dim, AG_tol_dist2))
        return 0;
    double T1[AG_MAX_DIM], T2[AG_MAX_DIM];
    if (!ag_q_bs_msek(bs1, 1) || !ag_q_bs_msek(bs2, 0)) {
        if (ag_evalb1_t(bs1, T1, *bs1->noden->t) < 0 || ag_eval1_t(bs2, T2, *bs2->node0->t) < 0)
            return 0;
        return ag_v_dot(T1, T2, dim) >= AG_tol_parall ? 1 : 0;
    }
    // Both ends clamped: the control polygon's end legs.
    const ag_cnode* last = lastControlNode(bs1);
    if (!last || !last->prev || !last->prev->Pw || !bs2->node0->next || !bs2->node0->next->Pw)
        return 0;
    double A[AG_MAX_DIM], B[AG_MAX_DIM];
    euclidean(bs1, last->prev->Pw, A);
    euclidean(bs1, last->Pw, B);
    ag_V_AmB(B, A, T1, dim);
    euclidean(bs2, bs2->node0->Pw, A);
    euclidean(bs2, bs2->node0->next->Pw, B);
    ag_V_AmB(B, A, T2, dim);
    ag_V_norm(T1, dim);
    ag_V_norm(T2, dim);
    return ag_v_dot(T1, T2, dim) >= AG_tol_parall ? 1 : 0;
}

// 1 when both splines have the same control points and knot spacing, -1 when bs2 runs the other
// way, 0 otherwise.
int ag_q_bs_same(ag_spline* bs1, ag_spline* bs2, int* direction, double tol)
{
    int result = 0;
    if (hasDomain(bs1) && hasDomain(bs2) && sameShape(bs1, bs2)) {
        const int dim = bs1->dim, size = AGI_bs_point_size(bs1);
        const int points = bs1->span_count + bs1->degree;
        const ag_cnode* last1 = lastControlNode(bs1);
        const ag_cnode* last2 = lastControlNode(bs2);
        auto knotsAgree = [&](const ag_cnode* a, const ag_cnode* b, bool reversed) {
            for (int k = 0; k < bs1->span_count; ++k) {
                const ag_cnode* a2 = a->next;
                const ag_cnode* b2 = reversed ? b->prev : b->next;
                if (!a2 || !b2 || !a2->t || !b2->t)
                    return false;
                // Only the knot spacing counts, so a shifted domain still matches. Reversed, bs2
                // is read from its end: knots 0, 1, 3 match 0, 2, 3, as both then give steps of 1
                // and 2.
                const double da = *a2->t - *a->t, db = reversed ? *b->t - *b2->t : *b2->t - *b->t;
                if (std::fabs(da - db) > AG_tol_knot)
                    return false;
                a = a2;
                b = b2;
            }
            return true;
        };
        if (last1 && last2 && last1->Pw && last2->Pw) {
            if (ag_q_dist1(bs1->node0->Pw, bs2->node0->Pw, size, tol) && ag_q_dist1(last1->Pw, last2->Pw, size, tol)) {
                bool same = true;
                const ag_cnode* a = bs1->node0;
                const ag_cnode* b = bs2->node0;
                for (int k = 0; k < points && same; ++k, a = a->next, b = b->next)
                    same = a && b && a->Pw && b->Pw && ag_q_dist1(a->Pw, b->Pw, size, tol);
                result = same && knotsAgree(bs1->node0, bs2->node0, false) ? 1 : 0;
            } else if (ag_q_dist1(bs1->node0->Pw, last2->Pw, dim, tol) &&
                       ag_q_dist1(last1->Pw, bs2->node0->Pw, dim, tol)) {
                bool same = true;
                const ag_cnode* a = bs1->node0->next;
                const ag_cnode* b = last2->prev;
                for (int k = 1; k < points - 1 && same; ++k, a = a->next, b = b->prev)
                    same = a && b && a->Pw && b->Pw && ag_q_dist1(a->Pw, b->Pw, size, tol);
                result = same && knotsAgree(bs1->node0, bs2->noden, true) ? -1 : 0;
            }
        }
    }
    if (direction)
        *direction = result;
    return result;
}

int ag_q_Bez(ag_spline* bs)
{
    if (!bs || bs->span_count != 1)
        return 0;
    // The stored type settles the matter before any knots are looked at; other types need a single
    // span clamped at both ends.
    if (bs->ctype == AG_POWER || bs->ctype == AG_POWER01)
        return 0;
    if (bs->ctype == AG_BEZIER || bs->ctype == AG_BEZIER01)
        return 1;
    if (bs->degree <= 1)
        return 1;
    return ag_q_bs_mek(bs);
}

int ag_q_Bez_eq_end(ag_spline* bs1, ag_spline* bs2, int end1, int end2, double tol)
{
    if (!bs1 || !bs2 || !bs1->node0 || !bs2->node0 || bs1->dim != bs2->dim)
        return 0;
    const ag_cnode* a = end1 ? ag_f_bs_cnd_k(bs1) : bs1->node0;
    const ag_cnode* b = end2 ? ag_f_bs_cnd_k(bs2) : bs2->node0;
    return a && b && a->Pw && b->Pw ? ag_q_dist(a->Pw, b->Pw, bs1->dim, tol) : 0;
}

int ag_q_Bez_eq_dir(ag_spline* bs1, ag_spline* bs2, int direction, double tol)
{
    if (!bs1 || !bs2 || bs1->span_count != 1 || bs2->span_count != 1 || !sameShape(bs1, bs2) ||
        !ag_q_bs_mek(bs1) || !ag_q_bs_mek(bs2))
        return 0;
    const int m = bs1->degree, dim = bs1->dim;
    const double* p[AG_MAX_DEGREE + 1];
    const double* q[AG_MAX_DEGREE + 1];
    const ag_cnode* a = bs1->node0;
    const ag_cnode* b = bs2->node0;
    for (int i = 0; i <= m; ++i, a = a->next, b = b->next) {
        if (!a || !b || !a->Pw || !b->Pw)
            return 0;
        p[i] = a->Pw;
        // For the reversed direction bs2 is filled in from the back, so that both arrays can be
        // compared index by index.
        q[direction == 1 ? i : m - i] = b->Pw;
    }
    for (int i = 0; i <= m; ++i)
        if (!ag_q_dist(p[i], q[i], dim, tol))
            return 0;
    if (bs1->rat == 0)
        return 1;
    for (int i = 1; i < m; ++i) {
        const double w0 = p[i - 1][dim], w1 = p[i][dim], w2 = p[i + 1][dim];
        const double v0 = q[i - 1][dim], v1 = q[i][dim], v2 = q[i + 1][dim];
        const double e = AG_tol_machsqrt;
        if (std::fabs(w0 - v0) <= e && std::fabs(w1 - v1) <= e && std::fabs(w2 - v2) <= e)
            continue;
        // Weights may differ and still give the same curve: multiplying the i-th by c to the power
        // i only changes the speed along it. What stays fixed is w0 * w2 / w1², compared here
        // without division. Weights 1, 1, 1 and 1, 2, 4 give x = 4 and y = 4 and agree.
        const double x = w0 * w2 * v1 * v1, y = v0 * v2 * w1 * w1;
        if (!(std::fabs(x - y) < (std::fabs(x) + std::fabs(y)) * 100 * e))
            return 0;
    }
    return 1;
}

// 2 for periodic, 1 for closed, 0 for open or unreadable. A spline whose control points all lie
// within AG_tol_dist counts as open, although its ends meet.
int ag_q_bsp(ag_spline* bs, double knotTol, double distTol)
{
    double range[2];
    if (!bs || bs->dim <= 0 || bs->dim > AG_MAX_DIM || ag_domain_bs(bs, range) != 0)
        return 0;
    const double dist2 = distTol * distTol;
    if (bs->id == AG_SPLINE_ID) {
        const double d = AGI_bs_hull_diagonal(bs);
        if (d >= 0.0 && d < AG_tol_dist)
            return 0;
        const int size = AGI_bs_point_size(bs);
        const double kt = std::max(knotTol, 0.0);
        auto pointsAgree = [&](const ag_cnode* a, const ag_cnode* b) {
            return a->Pw && b->Pw && ag_q_dist2(a->Pw, b->Pw, size, dist2);
        };
        // Periodic means that the nodes beyond each end repeat those one period away. For a domain
        // of 0 to 4, the knot after noden must be 5 if the one after node0 is 1. Nodes that carry
        // no control point are compared by knot alone.
        if (bs->degree > 0 && pointsAgree(bs->noden, bs->node0)) {
            bool periodic = true;
            const ag_cnode* a = bs->noden->next;
            const ag_cnode* b = bs->node0->next;
            for (; a && periodic; a = a->next, b = b->next)
                periodic = b && a->t && b->t &&
                           std::fabs((*a->t - *bs->noden->t) - (*b->t - *bs->node0->t)) <= kt &&
                           (!a->Pw || pointsAgree(a, b));
            a = bs->node0->prev;
            b = bs->noden->prev;
            for (; a && periodic; a = a->prev, b = b->prev)
                periodic = b && a->t && b->t &&
                           std::fabs((*bs->node0->t - *a->t) - (*bs->noden->t - *b->t)) <= kt;
            if (periodic)
                return 2;
        }
    }
    // Closed or open: the points at both ends, as an open spline.
    double P[AG_MAX_DIM], Q[AG_MAX_DIM];
    const int form = bs->form;
    // The form is set to open so that both ends are evaluated as they stand, and is restored
    // before the results are tested, so that the failing return leaves it intact too.
    bs->form = 0;
    const int r0 = ag_eval1_0(bs, P, range[0]);
    const int r1 = ag_eval1_0(bs, Q, range[1]);
    bs->form = form;
    if (r0 < 0 || r1 < 0)
        return 0;
    const int dim = bs->dim;
    return (distTol == 0.0 ? ag_q_V_equal(P, Q, dim) : ag_q_dist2(P, Q, dim, dist2)) ? 1 : 0;
}

// The turn from crv1 at t1 into crv2 at t2, seen against N: 1 or -1 for the two sides, 0 straight
// on, 2 when the path doubles back with matching curvature, 4 undecided and 99 on error. T1 and T2
// are optional and receive the tangents in the direction of travel. *err tells the cause: 1 for a
// missing curve, a bad dimension or crv1's tangent, 2 for crv2's tangent, 3 for N missing or not
// at right angles to the first tangent, 4 for the second.
int ag_turn_at_V(const double* N, int rev1, ag_curve* crv1, int rev2, ag_curve* crv2, double* T1, double t1,
                 double t2, double* T2, int* err)
{
    int localErr = 0;
    if (!err)
        err = &localErr;
    *err = 0;
    if (!crv1 || !crv2) {
        *err = 1;
        return 99;
    }
    const int n = crv1->dim;
    if (n != 2 && n != 3) {
        *err = 1;
        return 99;
    }
    double U1[3], U2[3];
    double* A = T1 ? T1 : U1;
    double* B = T2 ? T2 : U2;
    if (ag_eval1_t(crv1, A, t1) < 0) {
        *err = 1;
        return 99;
    }
    if (rev1)
        ag_V_neg(A, A, n);
    if (crv2 == crv1 && t2 == t1) {
        ag_V_copy(A, B, n);
        return 0;
    }
    if (ag_eval1_t(crv2, B, t2) < 0) {
        *err = 2;
        return 99;
    }
    if (rev2)
        ag_V_neg(B, B, n);
    static const double zAxis[3] = {0.0, 0.0, 1.0};
    if (n == 3) {
        if (!N) {
            *err = 3;
            return 99;
        }
        if (std::fabs(ag_v_dot(A, N, 3)) > AG_tol_ortho) {
            *err = 3;
            return 99;
        }
        if (std::fabs(ag_v_dot(B, N, 3)) > AG_tol_ortho) {
            *err = 4;
            return 99;
        }
    }
    const double* normal = N ? N : zAxis;
    const int p = ag_q_V_parallel(A, B, n);
    if (p == 1)
        return 0;
    if (p == -1) {
        double K1[3], K2[3];
        // Crv1 is arriving, so its curvature is taken from the side already travelled: below t1,
        // or above it when reversed. Crv2 is leaving, so the sides are swapped.
        curvature(crv1, rev1 ? 0 : 1, K1, t1);
        curvature(crv2, rev2 ? 1 : 0, K2, t2);
        double g1, g2;
        if (n == 3) {
            double X[3];
            ag_V_AxB(A, K1, X);
            g1 = ag_v_dot(normal, X, 3);
            ag_V_AxB(B, K2, X);
            g2 = ag_v_dot(normal, X, 3);
        } else {
            // The length of K with the sign of the side it bends to: T = (1, 0) and K = (0, -2)
            // against the z axis give -2.
            auto signedCurvature = [&](const double* T, const double* K) {
                const double w = (T[0] * K[1] - T[1] * K[0]) * normal[2];
                return w < 0.0 ? -ag_v_len(K, 2) : ag_v_len(K, 2);
            };
            g1 = signedCurvature(A, K1);
            g2 = signedCurvature(B, K2);
        }
        const double tol = (ag_v_len(K1, n) + ag_v_len(K2, n)) * AG_tol_mach * 0.5;
        // Going back along the same path reverses the tangent but not the curvature vector, so g2
        // = -g1 and the sum vanishes. Otherwise its sign picks the side: 0.5 and 0.2 give 0.7 and
        // the result -1. The tolerance grows with the curvatures to absorb rounding.
        if (std::fabs(g1 + g2) <= tol)
            return 2;
        return g1 + g2 > 0 ? -1 : 1;
    }
    double w = ag_v_gwedge(normal, A, B, n);
    if (n == 2)
        w *= normal[2];
    return w > 0 ? 1 : w < 0 ? -1 : 4;
}
