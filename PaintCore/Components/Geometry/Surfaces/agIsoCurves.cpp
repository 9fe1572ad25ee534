/*
 * Extracts curves from a spline surface: at a fixed u or v, or along one of its four edges, in
 * space or in the parameter plane. A direction index d (0 for u, 1 for v) lets isoCurve and
 * powerIso serve both directions, the first blending control points with basis functions, the
 * second summing polynomials. Edge curves come straight from the control net where the end knots
 * allow it, else from isoCurve. Two array routines work as a pair: ag_ld_uv_coef loads weighted
 * points, which ag_eval_sp_ary then reduces in place to one point.
 */
#include "agIsoCurves.h"

#include "agBezStore.h"
#include "agBox.h"
#include "agCurveEdit.h"
#include "agCurveSetters.h"
#include "agDispatch.h"
#include "agKnotInsert.h"
#include "agLimits.h"
#include "agMemory.h"
#include "agSurfaceProcedural.h"
#include "agSurfaceType.h"
#include "agScalar.h"
#include "agSearch.h"
#include "agSpline.h"
#include "agSubStructure.h"
#include "agSurface.h"
#include "agSurfaceKnots.h"
#include "agNetWalk.h"
#include "agSurfaceQueries.h"
#include "agTolerance.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kArrayPoint = 4;  // the stride of the array routines

// A combination of control points in homogeneous form into a curve's control
// point of storage `rat` (the surface's dim coordinates, then the weight when
// the curve is rational): without weights the plain sum, else the weighted sum
// over the weight sum, which a rational curve keeps as its weight.
void storeCombination(const ag_surface* srf, const double* H, int rat, double* out)
{
    const int dim = srf->dim;
    if (!AGI_srf_rational(srf)) {
        std::copy(H, H + dim, out);
        if (rat != 0)
            out[dim] = 1.0;
        return;
    }
    const double w = H[dim];
    // Storage -1 keeps the coordinates multiplied by the weight; other kinds get them divided. H =
    // (4, 6, 2) with weight 2 is stored as (4, 6, 2) for -1 and as (2, 3, 1) otherwise. A zero
    // weight leaves them undivided.
    const bool divide = rat != -1 && w != 0.0;
    for (int i = 0; i < dim; ++i)
        out[i] = divide ? H[i] / w : H[i];
    if (rat != 0)
        out[dim] = w;
}

// The p + 1 B-spline basis functions of the span that starts at knot index 0
// at x, from the knots t(1 - p) .. t(p) of T (T[k] = t(k + 1 - p)); a ratio
// over a knot difference of 0 counts as 0.
void basis(const double* T, int p, double x, double* N)
{
    double left[AG_MAX_DEGREE + 1], right[AG_MAX_DEGREE + 1];
    N[0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        // In knot indices, left[j] is x - t(1 - j) and right[j] is t(j) - x. For p = 2, T = {0, 0,
        // 1, 1} and x = 0.25 the passes give {0.75, 0.25}, then {0.5625, 0.375, 0.0625}, which sum
        // to 1.
        left[j] = x - T[p - j];
        right[j] = T[p - 1 + j] - x;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double den = right[r + 1] + left[j - r];
            const double temp = den == 0.0 ? 0.0 : N[r] / den;
            N[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        N[j] = saved;
    }
}

// d is the direction held at x and f the one the curve runs in. The span holding x yields the
// weights of the control lines crossing it, and each control point of the curve is the weighted
// sum of one point from each line. A caller's bs gets new control points but keeps its knots, so
// these must already be the surface's knots along f. On failure during the sums a caller's bs may
// be partly overwritten, while a new one is deleted.
ag_spline* isoCurve(int d, ag_surface* srf, ag_spline* bs, double x)
{
    const int f = 1 - d;
    double lo, hi, flo, fhi;
    if (!srf || !std::isfinite(x) || AGI_srf_range(srf, d, &lo, &hi) != 0 ||
        AGI_srf_range(srf, f, &flo, &fhi) != 0)
        return nullptr;
    const int p = AGI_srf_degree(srf, d);
    if (p < 1 || p > AG_MAX_DEGREE || AGI_srf_point_size(srf) > AG_MAX_DIM)
        return nullptr;
    if (AGI_srf_form(srf, d) != 0)
        ag_period_shift(&x, lo, hi);
    // The search starts from the first node and leaves its result in srf->node, so the surface's
    // current node changes. The other parameter is put at its low end because the walk along f
    // below must begin on the first control point.
    srf->node = srf->node0;
    if ((d == 0 ? ag_find_snode(srf, x, flo) : ag_find_snode(srf, flo, x)) < 0)
        return nullptr;
    ag_snode* start = srf->node;
    ag_snode* end = AGI_snode_next(start, d);
    if (!end || !AGI_snode_knot(start, d) || !AGI_snode_knot(end, d))
        return nullptr;
    const double A = *AGI_snode_knot(start, d), D = *AGI_snode_knot(end, d);
    const double tol = AG_tol_knot;
    // The span found need not contain x, so a parameter beyond it by more than the knot tolerance
    // is refused here.
    if (x < A - tol || x > D + tol)
        return nullptr;

    // The side, and the multiplicity of a knot x is moved onto.
    int b = 0;
    bool right;
    // Within the tolerance x is moved exactly onto the knot, so that the basis functions that
    // vanish there can be left out. Away from both knots b stays 0 and p + 1 lines take part.
    if (x - A < tol) {
        x = A;
        b = ag_mlt_kn_srf(start, d);
        right = false;
    } else if (D - x < tol) {
        x = D;
        b = ag_mlt_kn_srf(end, d);
        right = true;
    } else {
        right = !(x - A <= D - x);
    }
    const int r = std::min(p, b);

    // The lines across that contribute, from the first, with their weights.
    double coefficient[AG_MAX_DEGREE + 1];
    int first = 0, lines = 1;
    if (r == p) {
        first = right ? p : 0;
        coefficient[0] = 1.0;
    } else {
        double T[2 * AG_MAX_DEGREE];
        // Node start holds knot index 0, so stepping 1 - p nodes reaches the first of the 2p knots
        // that basis reads.
        ag_snode* k = AGI_snode_step(start, d, 1 - p);
        for (int i = 0; i < 2 * p; ++i, k = AGI_snode_next(k, d)) {
            if (!k || !AGI_snode_knot(k, d))
                return nullptr;
            T[i] = *AGI_snode_knot(k, d);
        }
        double N[AG_MAX_DEGREE + 1];
        basis(T, p, x, N);
        first = right ? b : 0;
        lines = p - r + 1;
        std::copy(N + first, N + first + lines, coefficient);
    }
    ag_snode* line[AG_MAX_DEGREE + 1];
    for (int i = 0; i < lines; ++i)
        if (!(line[i] = AGI_snode_step(start, d, first + i)))
            return nullptr;

    const bool made = !bs;
    if (made && !(bs = d == 0 ? ag_bld_bs_srf_v(srf, 0) : ag_bld_bs_srf_u(srf, 0)))
        return nullptr;
    const int size = AGI_srf_point_size(srf);
    const long long count = AGI_srf_control_lines(srf, f);
    ag_cnode* c = bs->node0;
    for (long long k = 0; k < count; ++k, c = c->next) {
        double sum[AG_MAX_DIM] = {}, H[AG_MAX_DIM];
        for (int i = 0; i < lines; ++i) {
            if (!line[i] || !line[i]->Pw || !c || !c->Pw) {
                if (made)
                    ag_delete(&bs);
                return nullptr;
            }
            // The sum must be taken in homogeneous form, weights included; storeCombination
            // divides only afterwards. Averaging the divided points would give a different curve
            // on a rational surface.
            AGI_srf_to_hom_point(srf, line[i]->Pw, H);
            for (int m = 0; m < size; ++m)
                sum[m] += coefficient[i] * H[m];
            // Every line moves one node along f together with c, so the k-th sum uses the k-th
            // point of each line.
            line[i] = AGI_snode_next(line[i], f);
        }
        storeCombination(srf, sum, bs->rat, c->Pw);
    }
    // A reused spline may still carry a box around its former control points.
    ag_boxdel(bs);
    return bs;
}

bool arrayPoint(int dim, int rational)
{
    // A rational point of dimension 3 fills the stride of 4, and so does a plain point of
    // dimension 4; a rational one of dimension 4 does not fit.
    return dim >= 1 && dim + (rational ? 1 : 0) <= kArrayPoint;
}

// For each power along f, the coefficients along d are summed at the fixed parameter, giving one
// coefficient of the curve. With AG_POWER01, x is a fraction of the range; otherwise it is a
// parameter between lo and hi.
ag_spline* powerIso(int d, ag_surface* srf, ag_spline* bs, double x)
{
    const int f = 1 - d;
    double lo, hi, flo, fhi;
    if (!srf || !std::isfinite(x) || AGI_srf_range(srf, d, &lo, &hi) != 0 ||
        AGI_srf_range(srf, f, &flo, &fhi) != 0 || AGI_srf_point_size(srf) > AG_MAX_DIM)
        return nullptr;
    const bool unit = srf->stype == AG_POWER01;
    const int type = unit ? AG_POWER01 : AG_POWER;
    // The procedural evaluator is given a true parameter, so a fraction is mapped first and kept
    // within the range: 0.25 on [2, 6] becomes 3.
    if (ag_q_srf_prc(srf)) {
        if (unit)
            x = ag_fn_rlimit(x * hi + (1.0 - x) * lo, lo, hi);
        ag_spline* c = ag_srf_prc_bs(srf, bs, d, x);
        if (c)
            c->ctype = type;
        return c;
    }
    // The polynomials run in t from 0 to 1: x = 3 on [2, 6] gives t = 0.25. An empty range counts
    // as t = 0.
    const double t = unit ? x : (hi != lo ? (x - lo) / (hi - lo) : 0.0);
    const int p = AGI_srf_degree(srf, d), q = AGI_srf_degree(srf, f);
    const bool made = !bs;
    if (made && !(bs = ag_Bez_get(q, AGI_srf_rat(srf, f), type, srf->dim)))
        return nullptr;
    bs->ctype = type;
    const int dim = srf->dim, size = AGI_srf_point_size(srf);
    auto fail = [&]() -> ag_spline* {
        // Only a spline taken here goes back to the Bezier store; a caller's spline stays with the
        // caller, perhaps partly filled.
        if (made)
            ag_Bez_ret(&bs);
        return nullptr;
    };

    // Rational along the fixed direction only: the weight is one polynomial,
    // that of the first line, divided out.
    const bool divide = AGI_srf_rat(srf, d) != 0 && AGI_srf_rat(srf, f) == 0;
    double reciprocal = 1.0;
    if (divide) {
        const ag_snode* top = AGI_snode_step(srf->node0, d, p);
        double w = 0.0;
        // Horner's rule, from the highest power back to the constant term at node0: weights 1, 2,
        // 3 at t = 0.5 run through 3 and 3.5 to 2.75.
        for (const ag_snode* n = top; n; n = n == srf->node0 ? nullptr : AGI_snode_prev(n, d)) {
            if (!n->Pw)
                return fail();
            w = t * w + n->Pw[dim];
        }
        if (!top || w == 0.0)
            return fail();
        reciprocal = 1.0 / w;
    }
    ag_cnode* c = bs->node0;
    ag_snode* across = srf->node0;
    for (int j = 0; j <= q; ++j, across = AGI_snode_next(across, f), c = c ? c->next : nullptr) {
        const ag_snode* top = AGI_snode_step(across, d, p);
        if (!top || !c || !c->Pw)
            return fail();
        double value[AG_MAX_DIM] = {};
        for (const ag_snode* n = top; n; n = n == across ? nullptr : AGI_snode_prev(n, d)) {
            if (!n->Pw)
                return fail();
            // The coefficients are summed as stored, with no conversion to homogeneous form as in
            // isoCurve; a weight, if present, is summed like a coordinate.
            for (int k = 0; k < size; ++k)
                value[k] = t * value[k] + n->Pw[k];
        }
        if (divide) {
            for (int k = 0; k < dim; ++k)
                c->Pw[k] = value[k] * reciprocal;
        } else {
            std::copy(value, value + AGI_bs_point_size(bs), c->Pw);
        }
    }
    *bs->node0->t = flo;
    *bs->noden->t = fhi;
    ag_boxdel(bs);
    return bs;
}

// The full line of the net along `along` at knot index 0 of the other
// direction's start (start = true) or its last control line: the node at knot
// index 1 - m.
ag_snode* edgeLine(ag_surface* srf, int edge)
{
    const int along = edge == AG_EDGE_VMIN || edge == AG_EDGE_VMAX ? 0 : 1;
    const int across = 1 - along;
    ag_snode* n = srf->node0;
    // The control lines are counted from 0 at node0, so the last one is count - 1 steps across.
    if (edge == AG_EDGE_VMAX || edge == AG_EDGE_UMAX)
        n = AGI_snode_step(n, across, int(AGI_srf_control_lines(srf, across)) - 1);
    return AGI_snode_step(n, along, 1 - AGI_srf_degree(srf, along));
}

// The edge's row or column of control points as a 3-D spline; backwards for
// the edges at vmax and umin, with the knots reflected in the domain.
ag_spline* edgeRow(ag_surface* srf, int edge)
{
    const int along = edge == AG_EDGE_VMIN || edge == AG_EDGE_VMAX ? 0 : 1;
    const bool backwards = edge == AG_EDGE_VMAX || edge == AG_EDGE_UMIN;
    const int m = AGI_srf_degree(srf, along), n = AGI_srf_spans(srf, along);
    double lo, hi;
    ag_snode* line = edgeLine(srf, edge);
    if (!line || AGI_srf_range(srf, along, &lo, &hi) != 0)
        return nullptr;
    ag_spline* bs =
        ag_bld_bs(3, nullptr, nullptr, AG_BS_GENERAL, m, n, AGI_srf_rat(srf, along), AGI_srf_form(srf, along));
    if (!bs)
        return nullptr;
    // Knot index i of the spline reads knot index i (forwards) or n - i
    // (backwards) of the line, and control point i point i or n + m - 1 - i.
    auto lineAt = [&](int i) { return AGI_snode_step(line, along, i - (1 - m)); };
    // Repeated knots of the net share one stored value, which shows as equal addresses. The spline
    // copies that sharing instead of allocating a value per node, so changing a multiple knot
    // through one node changes it for all.
    const double* previousSource = nullptr;
    ag_cnode* previous = nullptr;
    int i = 1 - m;
    for (ag_cnode* c = AGI_getFirstSplineNode(bs); c; previous = c, c = c->next, ++i) {
        ag_snode* source = lineAt(backwards ? n - i : i);
        const double* t = source ? AGI_snode_knot(source, along) : nullptr;
        if (!t) {
            ag_delete(&bs);
            return nullptr;
        }
        if (previous && t == previousSource) {
            c->t = previous->t;
        } else if ((c->t = ag_al_dbl(1))) {
            *c->t = backwards ? lo + hi - *t : *t;
        } else {
            ag_delete(&bs);
            return nullptr;
        }
        previousSource = t;
        // Nodes without point storage carry only a knot. With m = 3 and n = 2 the control points
        // are 0 to 4, and reading backwards point 0 comes from 4.
        if (c->Pw) {
            ag_snode* point = lineAt(backwards ? n + m - 1 - i : i);
            if (!point || !point->Pw) {
                ag_delete(&bs);
                return nullptr;
            }
            double H[AG_MAX_DIM];
            AGI_srf_to_hom_point(srf, point->Pw, H);
            storeCombination(srf, H, bs->rat, c->Pw);
        }
    }
    return bs;
}

} // namespace

ag_spline* ag_bs_srf_u_v(int fixedV, ag_surface* srf, ag_spline* bs, double x)
{
    return isoCurve(fixedV ? 1 : 0, srf, bs, x);
}

ag_spline* ag_bs_srf_u(ag_surface* srf, ag_spline* bs, double u)
{
    return isoCurve(0, srf, bs, u);
}

ag_spline* ag_bs_srf_v(ag_surface* srf, ag_spline* bs, double v)
{
    return isoCurve(1, srf, bs, v);
}

int ag_ld_uv_coef(int degree, ag_snode* start, int forward, int rational, int alongU, double* coef, int dim)
{
    if (degree < 0 || !coef || !arrayPoint(dim, rational))
        return -1;
    ag_snode* n = start;
    for (int i = 0; i <= degree; ++i, n = AGI_snode_next(n, alongU ? 0 : 1)) {
        if (!n || !n->Pw)
            return -1;
        double* C = coef + kArrayPoint * (forward ? i : degree - i);
        const double w = rational ? n->Pw[dim] : 1.0;
        for (int k = 0; k < dim; ++k)
            C[k] = n->Pw[k] * w;
        if (rational)
            C[kArrayPoint - 1] = w;
    }
    return 0;
}

// De Boor's algorithm on the caller's array, whose contents are lost. t points at knot index 0,
// and with skip 0 the entries t[1 - degree] to t[degree] are read, so the knots before it must
// exist. P needs room for dim + 1 values when rational.
int ag_eval_sp_ary(int skip, const double* t, double* coef, int degree, int rational, double* P, double x, int dim)
{
    if (degree < 0 || !t || !coef || !P || !arrayPoint(dim, rational))
        return -1;
    // When x equals t[0] and that knot has multiplicity skip, alpha would be 0 for coefficient 0
    // in the last skip levels, so they can be left out.
    const int levels = degree - std::max(skip, 0);
    for (int i = 1; i <= levels; ++i)
        for (int k = 0; k <= levels - i; ++k) {
            const double den = t[k + 1] - t[k + i - degree];
            const double alpha = den == 0.0 ? 1.0 : (x - t[k + i - degree]) / den;
            double* A = coef + kArrayPoint * k;
            const double* B = A + kArrayPoint;
            for (int c = 0; c < dim; ++c)
                A[c] = (1.0 - alpha) * A[c] + alpha * B[c];
            if (rational)
                A[kArrayPoint - 1] = (1.0 - alpha) * A[kArrayPoint - 1] + alpha * B[kArrayPoint - 1];
        }
    const double w = rational ? coef[kArrayPoint - 1] : 1.0;
    for (int c = 0; c < dim; ++c)
        P[c] = rational && w != 0.0 ? coef[c] / w : coef[c];
    if (rational)
        P[dim] = w;
    return 0;
}

ag_spline* ag_bs_pow_u(ag_surface* srf, ag_spline* bs, double u)
{
    return powerIso(0, srf, bs, u);
}

ag_spline* ag_bs_pow_v(ag_surface* srf, ag_spline* bs, double v)
{
    return powerIso(1, srf, bs, v);
}

ag_spline* ag_bs_srf_uv_e(ag_surface* srf, int edge)
{
    double u0, u1, v0, v1;
    if (!srf || edge < AG_EDGE_VMIN || edge > AG_EDGE_UMIN || AGI_srf_range(srf, 0, &u0, &u1) != 0 ||
        AGI_srf_range(srf, 1, &v0, &v1) != 0)
        return nullptr;
    struct Line
    {
        double start[2], end[2], t0, t1;
    };
    // Indexed by the edge constant, so the rows must follow its order. The lines go once around
    // the domain, while each parameter interval still increases: on the vmax edge with u in [2,
    // 6], parameter 3 lies at u = 5, matching the reflected knots of edgeRow.
    const Line lines[4] = {
        {{u0, v0}, {u1, v0}, u0, u1},
        {{u1, v0}, {u1, v1}, v0, v1},
        {{u1, v1}, {u0, v1}, u0, u1},
        {{u0, v1}, {u0, v0}, v0, v1},
    };
    const Line& l = lines[edge];
    ag_spline* bs = ag_bld_bs(2, nullptr, nullptr, AG_BS_LINE, 1, 1, 0, 0);
    if (!bs)
        return nullptr;
    bs->node0->t = ag_al_dbl(1);
    bs->noden->t = ag_al_dbl(1);
    bs->box = ag_bld_mmbox(2);
    if (!bs->node0->t || !bs->noden->t || !bs->box) {
        ag_delete(&bs);
        return nullptr;
    }
    *bs->node0->t = l.t0;
    *bs->noden->t = l.t1;
    std::copy(l.start, l.start + 2, bs->node0->Pw);
    std::copy(l.end, l.end + 2, bs->noden->Pw);
    // Two of the edges run towards smaller values, so the corners are sorted for each coordinate.
    for (int i = 0; i < 2; ++i) {
        bs->box->min[i] = std::min(l.start[i], l.end[i]);
        bs->box->max[i] = std::max(l.start[i], l.end[i]);
    }
    return bs;
}

ag_curve* ag_crv_srf_uv_e(ag_surface* srf, int edge)
{
    return ag_crv_bs(ag_bs_srf_uv_e(srf, edge));
}

ag_spline* ag_bs_srf_e(ag_surface* srf, int edge)
{
    double u0, u1, v0, v1;
    if (!srf || srf->dim != 3 || edge < AG_EDGE_VMIN || edge > AG_EDGE_UMIN ||
        AGI_srf_range(srf, 0, &u0, &u1) != 0 || AGI_srf_range(srf, 1, &v0, &v1) != 0 || ag_q_srf_sing(srf, edge))
        return nullptr;
    const int across = edge == AG_EDGE_VMIN || edge == AG_EDGE_VMAX ? 1 : 0;
    ag_spline* bs = nullptr;
    // With fewer end knots than the degree, the outermost control points do not lie on the edge,
    // and the curve has to be evaluated there.
    if (ag_srf_mek_mult(srf, edge) < AGI_srf_degree(srf, across)) {
        // The edge row does not interpolate: the iso-curve at the edge.
        switch (edge) {
        case AG_EDGE_VMIN: bs = ag_bs_srf_v(srf, nullptr, v0); break;
        case AG_EDGE_UMAX: bs = ag_bs_srf_u(srf, nullptr, u1); break;
        case AG_EDGE_VMAX:
            // The iso-curve runs towards increasing u; it is reversed to go around the domain, and
            // its parameter is made to start at u0 again, as it does for a curve from edgeRow.
            if ((bs = ag_bs_srf_v(srf, nullptr, v1))) {
                ag_bs_rev_dir(bs);
                ag_bs_re_par(bs, u0);
            }
            break;
        default:
            if ((bs = ag_bs_srf_u(srf, nullptr, u0))) {
                ag_bs_rev_dir(bs);
                ag_bs_re_par(bs, v0);
            }
            break;
        }
    } else {
        bs = edgeRow(srf, edge);
    }
    if (!bs)
        return nullptr;
    ag_bs_mek(bs, 0);
    const int type = ag_get_srf_type(srf);
    // The circle label follows from the degree and surface type alone, and the range test relies
    // on the order of the type constants. Curves of degree 1 count as lines; the remaining ones
    // are left to ag_set_type_bs.
    if (bs->degree == 2 && type >= AG_SRF_CYLINDER && type <= AG_SRF_TORUS)
        bs->ctype = AG_BS_CIRCLE;
    else if (bs->degree == 1)
        bs->ctype = AG_BS_LINE;
    else
        ag_set_type_bs(bs);
    return bs;
}

ag_curve* ag_crv_srf_e(ag_surface* srf, int edge)
{
    return ag_crv_bs(ag_bs_srf_e(srf, edge));
}
