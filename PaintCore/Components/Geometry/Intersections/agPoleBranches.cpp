/*
 * Finds the directions in which the intersection with B can leave a collapsed side of A. The
 * derivative of A across the side, built from the two outermost rows of control points, is dotted
 * with B's unit normal, and the zeros of that scalar spline, once close pairs are joined, become a
 * linked list of records. Second derivatives of both surfaces then give each record its tangent,
 * its parameter directions and its crossing sign. B's current patch must hold (u, v) before the
 * call.
 */
#include "agPoleBranches.h"

#include "agBsZeros.h"
#include "agDispatch.h"
#include "agSearch.h"
#include "agSpline.h"
#include "agSplineAlgebra.h"
#include "agSurface.h"
#include "agSurfaceEval.h"
#include "agSurfaceQueries.h"
#include "agTolerance.h"
#include "agVector.h"

#include <cmath>
#include <vector>

namespace {

// The side's row of control nodes and the neighbouring row inside the net,
// with the knots of the side's direction.
struct SideRows
{
    std::vector<const double*> side;
    std::vector<const double*> inner;
    std::vector<double> knots;
    int degree = 0;
};

bool sideRows(ag_surface* srf, int side, SideRows* rows)
{
    if (!srf->node0)
        return false;
    // Along sides 0 and 2 the points run in u (unext); the rows step in v.
    const int along = side == 0 || side == 2 ? 0 : 1;
    const int across = 1 - along;
    ag_snode* start = srf->node0;
    if (side == 1 || side == 2)
        while (AGI_snode_next(start, across))
            start = AGI_snode_next(start, across);
    // Sides 1 and 2 lie at the far end of the net, so their inner neighbour is the previous row. A
    // net with a single row is refused.
    ag_snode* in = side == 1 || side == 2 ? AGI_snode_prev(start, across) : AGI_snode_next(start, across);
    if (!in)
        return false;
    for (ag_snode *a = start, *b = in; a && b; a = AGI_snode_next(a, along), b = AGI_snode_next(b, along)) {
        if (!a->Pw || !b->Pw)
            return false;
        rows->side.push_back(a->Pw);
        rows->inner.push_back(b->Pw);
    }
    ag_snode* k = srf->node0;
    while (AGI_snode_prev(k, along))
        k = AGI_snode_prev(k, along);
    for (; k; k = AGI_snode_next(k, along)) {
        const double* knot = AGI_snode_knot(k, along);
        if (!knot)
            return false;
        rows->knots.push_back(*knot);
    }
    rows->degree = along == 0 ? srf->mu : srf->mv;
    return !rows->side.empty();
}

// A polynomial spline on the side's knots with one value group per control
// point, as fill writes it.
template <typename Fill>
ag_spline* rowSpline(const SideRows& rows, int dim, Fill fill)
{
    AGI_bs_arrays a;
    a.degree = rows.degree;
    a.dim = dim;
    a.knots = rows.knots;
    a.points.resize(rows.side.size() * std::size_t(dim));
    for (std::size_t i = 0; i < rows.side.size(); ++i)
        fill(i, &a.points[i * std::size_t(dim)]);
    return AGI_bs_from_arrays(a);
}

double cell(const double* v, int i) { return v[i]; }

} // namespace

ag_spline* ag_bs_srf_side_tan(ag_surface* srf, int side)
{
    if (!srf || side < 0 || side > 3)
        return nullptr;
    SideRows rows;
    if (!sideRows(srf, side, &rows))
        return nullptr;
    const int dim = srf->dim;
    const int rat = srf->ratu ? srf->ratu : srf->ratv;
    // A weight and the homogeneous coordinate i of a stored point.
    auto weight = [&](const double* P) { return rat ? P[dim] : 1.0; };
    auto homog = [&](const double* P, int i) { return rat == 1 ? P[i] * P[dim] : cell(P, i); };
    bool weighted = false;
    for (std::size_t i = 0; rat && i < rows.side.size(); ++i)
        weighted = weighted || weight(rows.side[i]) != weight(rows.inner[i]);
    // The differences leave out the factor of degree over knot width that the true inward
    // derivative at the side has. It is positive and constant, so zeros, signs and directions stay
    // the same.
    auto dQ = [&](std::size_t i, double* out) {
        for (int c = 0; c < dim; ++c)
            out[c] = homog(rows.inner[i], c) - homog(rows.side[i], c);
    };
    // Where each inner weight equals its side weight, dw vanishes and only w dQ remains. The
    // factor w is dropped too: with weights 2 and points 1 and 3, dQ is 6 - 2 = 4 instead of 8,
    // and for positive weights the zeros are the same.
    if (!weighted)
        return rowSpline(rows, dim, dQ);
    // The numerator of the rational derivative: w dQ - dw Q.
    ag_spline* D = rowSpline(rows, dim, dQ);
    ag_spline* Q = rowSpline(rows, dim, [&](std::size_t i, double* out) {
        for (int c = 0; c < dim; ++c)
            out[c] = homog(rows.side[i], c);
    });
    ag_spline* dw = rowSpline(rows, 1, [&](std::size_t i, double* out) {
        *out = weight(rows.inner[i]) - weight(rows.side[i]);
    });
    ag_spline* w = rowSpline(rows, 1, [&](std::size_t i, double* out) { *out = weight(rows.side[i]); });
    ag_spline* wD = D && w ? ag_bs_times_bs(w, D) : nullptr;
    ag_spline* dwQ = Q && dw ? ag_bs_times_bs(dw, Q) : nullptr;
    ag_spline* result = wD && dwQ ? ag_bs_minus_bs(wD, dwQ) : nullptr;
    for (ag_spline** s : {&D, &Q, &dw, &w, &wD, &dwQ})
        ag_delete(s);
    return result;
}

namespace {

// Moves the surface's current patch across the knot at x in the direction
// (0 u, 1 v): to the patch that starts there (pos -1) or ends there (pos 1).
void patchAtKnot(ag_surface* srf, int direction, int pos, double x)
{
    ag_snode* n = srf->node;
    if (!n)
        return;
    const double tol = AG_tol_knot * (1 + std::fabs(x));
    // With knots 0, 1, 2 and x = 1, pos -1 stops at the node of knot 1, whose patch is [1, 2], and
    // pos 1 stops at knot 0, whose patch is [0, 1]. Repeated knots are stepped over. The look two
    // nodes ahead keeps the last node, which starts no patch, from being chosen.
    if (pos == -1) {
        while (AGI_snode_next(n, direction) && AGI_snode_next(AGI_snode_next(n, direction), direction) &&
               *AGI_snode_knot(AGI_snode_next(n, direction), direction) <= x + tol)
            n = AGI_snode_next(n, direction);
    } else if (pos == 1) {
        while (AGI_snode_prev(n, direction) && AGI_snode_prev(n, direction)->Pw &&
               *AGI_snode_knot(n, direction) >= x - tol)
            n = AGI_snode_prev(n, direction);
    }
    srf->node = n;
}

// The six derivatives S, Su, Suu, Sv, Suv, Svv on the current patch.
struct Second
{
    double S[3], Su[3], Suu[3], Sv[3], Suv[3], Svv[3];
    int eval(ag_surface* srf, double u, double v)
    {
        double* list[6] = {S, Su, Suu, Sv, Suv, Svv};
        return ag_eval_bisp(2, 2, srf, list, u, v);
    }
};

// Equality is exact, so a parameter must already sit on the knot to count as on it. For the patch
// [0.5, 1] of a domain [0, 1] with interior 1, x = 0.5 gives -1, x = 1 gives 2 and x = 0.7 gives
// 0.
int position(double x, double lo, double hi, double first, double last, int interior)
{
    if (x == lo)
        return lo == first ? -2 : -interior;
    if (x == hi)
        return hi == last ? 2 : interior;
    return 0;
}

void removeAlong(double* V, const double* N)
{
    const double d = ag_v_dot(V, N, 3);
    for (int i = 0; i < 3; ++i)
        V[i] -= d * N[i];
}

void unit2(double* d)
{
    const double l = std::hypot(d[0], d[1]);
    if (l > 0) {
        d[0] /= l;
        d[1] /= l;
    }
}

// Rounding splits a touching zero into two close touching zeros with a
// sign change between them: they are one zero, with the outer signs.
void joinSplitTouches(ag_bspt* zeros, double width)
{
    for (ag_bspt* z = zeros; z && z->next;) {
        ag_bspt* n = z->next;
        // For a function that touches zero from above, the sides (1, -1) and (-1, 1) become (1,
        // 1), so no false crossing is reported later.
        if (z->pt == 1 && n->pt == 1 && z->order != 0 && n->order != 0 && n->t - z->t <= width) {
            z->side1 = n->side1;
            if (n->pos != 0)
                z->pos = n->pos;
            z->next = n->next;
            if (n->next)
                n->next->prev = z;
            // The links are cleared before the release so that it reaches this one zero and not
            // the rest of the list. z is not advanced, since the joined zero may also be close to
            // its new neighbour.
            n->next = n->prev = nullptr;
            ag_db_bspt(&n);
            continue;
        }
        z = n;
    }
}

} // namespace

ag_xss_sing_pt* ag_xss_at_singA(ag_surface* A, int side, ag_surface* B, int* err, double u, double v)
{
    int spare = 0;
    if (!err)
        err = &spare;
    *err = 0;
    if (!A || !B || side < 0 || side > 3) {
        *err = 1;
        return nullptr;
    }
    ag_snode* const keptA = A->node;
    struct Restore
    {
        ag_surface* srf;
        ag_snode* node;
        ~Restore() { srf->node = node; }
    } restore{A, keptA};

    ag_snode* nb = B->node;
    if (!nb || !nb->unext || !nb->vnext || !nb->u || !nb->v || !nb->unext->u || !nb->vnext->v || !B->node0 ||
        !B->noden) {
        *err = 5;
        return nullptr;
    }
    const double u0 = *nb->u, u1 = *nb->unext->u, v0 = *nb->v, v1 = *nb->vnext->v;
    if (!(u1 > u0) || !(v1 > v0) || u < u0 || u > u1 || v < v0 || v > v1) {
        *err = 5;
        return nullptr;
    }
    const int posuB = position(u, u0, u1, *B->node0->u, *B->noden->u, 1);
    const int posvB = position(v, v0, v1, *B->node0->v, *B->noden->v, 1);

    if (!ag_q_srf_sing(A, side)) {
        *err = 1;
        return nullptr;
    }

    Second b;
    if (b.eval(B, u, v) != 0) {
        *err = 3;
        return nullptr;
    }
    double n[3];
    ag_V_AxB(b.Su, b.Sv, n);
    const double n2 = ag_v_len2(n, 3);
    if (n2 == 0) {
        *err = 3;
        return nullptr;
    }
    const double nlen = std::sqrt(n2);
    double NB[3], Wu[3], Wv[3], t1[3], t2[3];
    for (int i = 0; i < 3; ++i)
        NB[i] = n[i] / nlen;
    // Wu and Wv are the negated derivatives of B's unit normal. Differentiating Su x Sv gives the
    // two cross products; the change in the normal's length shows up as a part along NB, which
    // removeAlong takes off.
    ag_V_AxB(b.Suu, b.Sv, t1);
    ag_V_AxB(b.Su, b.Suv, t2);
    for (int i = 0; i < 3; ++i)
        Wu[i] = -(t1[i] + t2[i]) / nlen;
    ag_V_AxB(b.Suv, b.Sv, t1);
    ag_V_AxB(b.Su, b.Svv, t2);
    for (int i = 0; i < 3; ++i)
        Wv[i] = -(t1[i] + t2[i]) / nlen;
    removeAlong(Wu, NB);
    removeAlong(Wv, NB);
    const double E = ag_v_dot(b.Su, b.Su, 3), F = ag_v_dot(b.Su, b.Sv, 3), G = ag_v_dot(b.Sv, b.Sv, 3);

    // f(s): the part of A's direction away from the pole that is normal to B.
    ag_spline* T = ag_bs_srf_side_tan(A, side);
    AGI_bs_arrays ta;
    ag_spline* f = nullptr;
    if (T && AGI_bs_to_arrays(T, &ta)) {
        AGI_bs_arrays fa;
        fa.degree = ta.degree;
        fa.dim = 1;
        fa.knots = ta.knots;
        const int size = ta.pointSize();
        // The dot product with a fixed vector is linear, so taking it on each control point gives
        // the control points of f itself.
        for (std::size_t i = 0; i + std::size_t(size) <= ta.points.size(); i += std::size_t(size))
            fa.points.push_back(ag_v_dot(&ta.points[i], NB, 3));
        f = AGI_bs_from_arrays(fa);
    }
    ag_delete(&T);
    if (!f) {
        *err = 2;  // memory refused on the way
        return nullptr;
    }
    ag_bspt* zeros = ag_zeros_bs(f);
    double range[2] = {0, 1};
    ag_domain_bs(f, range);
    ag_delete(&f);
    joinSplitTouches(zeros, AG_tol_machsqrt * (range[1] - range[0]));

    const bool alongU = side == 0 || side == 2;
    const double fixed = side == 0 ? *A->node0->v : side == 1 ? *A->noden->u : side == 2 ? *A->noden->v : *A->node0->u;
    ag_xss_sing_pt* first = nullptr;
    ag_xss_sing_pt* last = nullptr;
    for (ag_bspt* z = zeros; z; z = z->next) {
        ag_xss_sing_pt* r = ag_bld_xss_sing_pt(last, nullptr);
        if (!r) {
            ag_db_xss_sing_pt_lst(&first);
            *err = 2;
            break;
        }
        if (!first)
            first = r;
        last = r;
        const double uA = alongU ? z->t : fixed;
        const double vA = alongU ? fixed : z->t;
        r->uvA[0] = uA;
        r->uvA[1] = vA;
        r->uvB[0] = u;
        r->uvB[1] = v;
        r->posuA = alongU ? z->pos : side == 1 ? 2 : -2;
        r->posvA = alongU ? (side == 0 ? -2 : 2) : z->pos;
        r->posuB = posuB;
        r->posvB = posvB;
        r->order = z->order == 0 ? 1 : 2;
        r->side_before = z->side0;
        r->side_after = z->side1;
        r->mark1 = r->mark2 = r->mark3 = 99;
        ag_V_copy(NB, r->nrmB, 3);

        ag_find_snode(A, uA, vA);
        // At an inner knot the derivatives may differ between the two patches, so A is evaluated
        // on the patch that the zero belongs to.
        if (z->pos == -1 || z->pos == 1)
            patchAtKnot(A, alongU ? 0 : 1, z->pos, z->t);
        Second a;
        if (a.eval(A, uA, vA) != 0) {
            r->degen = 1;
            continue;
        }
        double X[3], X2[3];
        ag_V_copy(alongU ? a.Sv : a.Su, X, 3);
        ag_V_copy(alongU ? a.Svv : a.Suu, X2, 3);
        const double ell = ag_v_len2(X, 3);
        if (ell == 0) {
            r->degen = 1;
            continue;
        }
        for (int i = 0; i < 3; ++i)
            X[i] /= std::sqrt(ell);
        double XS[3], c[3];
        // On the collapsed side A's derivative along it is zero, so Su x Sv has no direction
        // there. Just inside, that derivative grows like the distance times Suv, and the limit of
        // the normal is X x Suv up to sign; sides 0 and 1 need the opposite sign.
        ag_V_AxB(X, a.Suv, XS);
        if (ag_v_len2(XS, 3) > 0) {
            ag_V_unit(XS, r->nrmA, 3, nullptr);
            if (side == 0 || side == 1)
                ag_V_neg(r->nrmA, r->nrmA, 3);
        }
        ag_V_AxB(XS, X, c);
        const double d2 = 2 * ag_v_dot(c, NB, 3);
        ag_V_AxB(X, X2, c);
        ag_V_AxB(c, X, t1);
        const double d3 = ag_v_dot(t1, NB, 3);

        const double ca = ag_v_dot(X, b.Su, 3), cb = ag_v_dot(X, b.Sv, 3);
        // Solves X = a Su + b Sv by the first fundamental form. The common divisor EG - F^2 = n2
        // is left out here and applied in Z, so duvB must not be normalised before Z is computed.
        r->duvB[0] = G * ca - F * cb;
        r->duvB[1] = E * cb - F * ca;
        double Z[3];
        for (int i = 0; i < 3; ++i)
            Z[i] = (r->duvB[0] * Wu[i] + r->duvB[1] * Wv[i]) / n2;
        const double kappa = ag_v_dot(Z, X, 3);
        // For a path on A that leaves with parameter slope w, the second-order part along NB is d3
        // + w d2, and staying on B demands ell times B's normal curvature kappa. With d2 zero the
        // equation gives no slope and 0 is taken.
        const double w = d2 != 0 ? (ell * kappa - d3) / d2 : 0;

        r->status = 1;
        // X points towards growing parameters, which on sides 1 and 2 is out of the surface, hence
        // the reversal. The signs in the duvA table below match it.
        if (side == 1 || side == 2) {
            r->duvB[0] = -r->duvB[0];
            r->duvB[1] = -r->duvB[1];
            ag_V_neg(X, X, 3);
        }
        ag_V_copy(X, r->tan, 3);
        r->cross = r->side_before < 0 && r->side_after > 0 ? -1 : r->side_before > 0 && r->side_after < 0 ? 1 : 0;
        // The sides of a zero follow the growing parameter, which runs around the rectangle
        // counterclockwise on sides 0 and 1 and clockwise on sides 2 and 3. The flip gives one
        // sense for all four.
        if (side == 2 || side == 3)
            r->cross = -r->cross;
        unit2(r->duvB);
        const double duvA[4][2] = {{w, 1}, {-1, -w}, {-w, -1}, {1, w}};
        r->duvA[0] = duvA[side][0];
        r->duvA[1] = duvA[side][1];
        unit2(r->duvA);
    }
    ag_db_bspt(&zeros);
    return first;
}
