/*
 * Computes exact products, reciprocals, sums and differences of splines from their control points.
 * Products and sums work in private copies: the operands are brought to common knots, combined
 * point by point or Bezier span by span, and rebuilt where needed from flat arrays of knots and
 * points. The same arrays serve to pull coordinates and weights apart and to join them again. Sums
 * of rational splines with unlike weights lean on the products and then come back to the sum for
 * plain polynomials. A null result reports an operand that does not fit or a step that failed.
 */
#include "agSplineAlgebra.h"

#include "agBezStore.h"
#include "agBinomial.h"
#include "agBox.h"
#include "agCompat.h"
#include "agCurveQueries.h"
#include "agCurveSetters.h"
#include "agKeptSpanForms.h"
#include "agLimits.h"
#include "agSpanForm.h"
#include "agSpline.h"
#include "agSplineEdit.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>

// Walks the node chain twice: knots are read from the first node, which may lie ahead of node0,
// and points from node0 on. A false return can leave out partly filled, so callers must not use it
// then.
bool AGI_bs_to_arrays(const ag_spline* bs, AGI_bs_arrays* out)
{
    if (!bs || !bs->node0 || !out)
        return false;
    out->degree = bs->degree;
    out->dim = bs->dim;
    out->rat = bs->rat;
    out->knots.clear();
    out->points.clear();
    for (const ag_cnode* n = AGI_getFirstSplineNode(bs); n; n = n->next) {
        if (!n->t)
            return false;
        out->knots.push_back(*n->t);
    }
    const int size = out->pointSize();
    for (const ag_cnode* n = bs->node0; n; n = n->next) {
        if (!n->Pw)
            return false;
        out->points.insert(out->points.end(), n->Pw, n->Pw + size);
    }
    // The two counts must agree: the six knots of a one-span cubic give 6 - 2 * 3 + 1 = 1 span and
    // so 3 + 1 = 4 points. Empty spans between equal knots are counted too.
    const int spans = out->spans();
    return spans >= 1 && int(out->points.size()) == (out->degree + spans) * size;
}

ag_spline* AGI_bs_from_arrays(const AGI_bs_arrays& arrays)
{
    // Built as a polynomial of all the point's values, so that the builder's
    // weight test does not refuse weights of either sign.
    int error = 0;
    ag_spline* bs = ag_bs_array(arrays.degree, arrays.spans(), arrays.knots.data(), 0, arrays.points.data(),
                                arrays.pointSize(), 0, &error);
    if (!bs)
        return nullptr;
    // The builder was given points of pointSize() values and no weight. The real split into dim
    // coordinates and a weight is put in afterwards, and the flags are set only once it is there.
    bs->dim = arrays.dim;
    bs->rat = arrays.rat;
    ag_set_flags_bs(bs);
    return bs;
}

ag_spline* AGI_bs_values(const ag_spline* bs, int first, int count)
{
    AGI_bs_arrays in;
    // For dim 3 with a weight pointSize() is 4, so first 3 with count 1 picks the weight, while
    // first 3 with count 2 is refused.
    if (!AGI_bs_to_arrays(bs, &in) || first < 0 || count < 1 || first + count > in.pointSize())
        return nullptr;
    AGI_bs_arrays out;
    // rat keeps its default 0, so a weight picked out here becomes an ordinary coordinate that can
    // be multiplied or differentiated like one.
    out.degree = in.degree;
    out.dim = count;
    out.knots = in.knots;
    const int size = in.pointSize();
    for (size_t k = 0; k < in.points.size(); k += size)
        out.points.insert(out.points.end(), in.points.begin() + k + first, in.points.begin() + k + first + count);
    return AGI_bs_from_arrays(out);
}

namespace {

// Gives two polynomial copies one degree, the same knots and multiplicities;
// false when they cannot be matched point for point.
bool matchPolynomials(ag_spline* a, ag_spline* b)
{
    // Both splines are changed in place, so callers pass copies. Degrees come first because
    // raising a degree also raises the knot multiplicities that the knot matching has to level.
    const int degree = std::max(a->degree, b->degree);
    if (ag_set_deg_bs(a, degree) != 0 || ag_set_deg_bs(b, degree) != 0)
        return false;
    if (ag_bs_kn_refine_eps(a, b, AG_tol_knot) != 0 || ag_bs_knmlt_compat_eps(a, b, AG_tol_knot) != 0)
        return false;
    AGI_bs_arrays x, y;
    // The callers pair points by index, so the outcome of the steps above is verified here: as
    // many knots, each pair within the tolerance, and as many points.
    if (!AGI_bs_to_arrays(a, &x) || !AGI_bs_to_arrays(b, &y) || x.knots.size() != y.knots.size())
        return false;
    for (size_t k = 0; k < x.knots.size(); ++k)
        if (std::abs(x.knots[k] - y.knots[k]) > AG_tol_knot)
            return false;
    return x.points.size() / x.pointSize() == y.points.size() / y.pointSize();
}

void deleteAll(std::initializer_list<ag_spline**> splines)
{
    // Null entries are skipped, so a caller can list pointers that were never filled, and a result
    // moved out by a swap stays alive.
    for (ag_spline** bs : splines)
        if (*bs)
            ag_db_bs(bs);
}

} // namespace

ag_spline* AGI_bs_join_weights(ag_spline* N, ag_spline* W)
{
    // The points are joined value by value, so neither input may carry a weight of its own.
    if (!N || !W || N->rat != 0 || W->rat != 0 || W->dim != 1)
        return nullptr;
    ag_spline* n = ag_bs_copy(N, nullptr, nullptr);
    ag_spline* w = ag_bs_copy(W, nullptr, nullptr);
    ag_spline* result = nullptr;
    AGI_bs_arrays x, y;
    if (n && w && matchPolynomials(n, w) && AGI_bs_to_arrays(n, &x) && AGI_bs_to_arrays(w, &y)) {
        AGI_bs_arrays out;
        out.degree = x.degree;
        out.dim = x.dim;
        out.rat = -1;
        out.knots = x.knots;
        // y has one value per point, so k counts points: with x.dim 3, point 2 takes x values 6 to
        // 8 and then y value 2 as its weight.
        for (size_t k = 0; k < y.points.size(); ++k) {
            out.points.insert(out.points.end(), x.points.begin() + k * x.dim, x.points.begin() + (k + 1) * x.dim);
            out.points.push_back(y.points[k]);
        }
        result = AGI_bs_from_arrays(out);
    }
    deleteAll({&n, &w});
    return result;
}

namespace {

// What a product combines and how: the kind's rule for one pair of points.
struct Product
{
    int kind;
    ag_bs_mult_fn fn;
    void* data;
    int dimA;
    int dimB;
    int outDim;

    // Handles coordinates only; spanProduct multiplies the weights itself. The rule has to be
    // linear in a and in b separately, because spanProduct adds up scaled results of single point
    // pairs. A routine passed for kind 0 must keep to this as well.
    void combine(const double* a, const double* b, double* out) const
    {
        switch (kind) {
        case 0:
            fn(a, b, data, out);
            break;
        case 1:
            // a is the scalar here: ag_bs_mult_bs swaps the operands when the scalar comes second.
            for (int j = 0; j < dimB; ++j)
                out[j] = a[0] * b[j];
            break;
        case 2:
            out[0] = 0;
            for (int j = 0; j < dimA; ++j)
                out[0] += a[j] * b[j];
            break;
        case 3:
            ag_V_AxB(a, b, out);
            break;
        default:
            for (int j = 0; j < dimA; ++j)
                out[j] = a[j] * b[j];
            break;
        }
    }
};

// The p + q + 1 Bezier points of the product of two Bezier spans (points of A of
// degree p, of B of degree q, homogeneous when rational), appended to out.
void spanProduct(const Product& k, const double* A, int p, int sizeA, const double* B, int q, int sizeB,
                 bool rational, std::vector<double>& out)
{
    double value[AG_MAX_DIM];
    for (int u = 0; u <= p + q; ++u) {
        const size_t start = out.size();
        // The new point starts at zero because terms are added to it. R is taken only after the
        // resize, which may move the storage.
        out.resize(start + k.outDim + (rational ? 1 : 0), 0.0);
        double* R = out.data() + start;
        // The limits keep i within 0..p and u - i within 0..q. With p = 2, q = 1 and u = 2, i runs
        // from 1 to 2.
        for (int i = std::max(0, u - q); i <= std::min(u, p); ++i) {
            // Share of one point pair in the product of two Bernstein forms. For p = q = 1 the
            // middle point (u = 1) gets 1 * 1 / 2 from each of its two pairs, so it is the mean of
            // a0 b1 and a1 b0.
            const double c = ag_binom(p, i) * ag_binom(q, u - i) / ag_binom(p + q, u);
            const double* a = A + i * sizeA;
            const double* b = B + (u - i) * sizeB;
            k.combine(a, b, value);
            for (int j = 0; j < k.outDim; ++j)
                R[j] += c * value[j];
            if (rational) {
                // A polynomial factor stores no weight and counts as weight 1. Coordinates and
                // weights are multiplied apart, which is correct only for homogeneous points.
                const double wa = sizeA > k.dimA ? a[k.dimA] : 1.0;
                const double wb = sizeB > k.dimB ? b[k.dimB] : 1.0;
                R[k.outDim] += c * wa * wb;
            }
        }
    }
}

// The m + 1 points of a Bezier record, in order.
void bezierPoints(const ag_spline* bez, std::vector<double>& out)
{
    out.clear();
    const int size = AGI_bs_point_size(bez);
    for (const ag_cnode* n = bez->node0; n; n = n->next)
        out.insert(out.end(), n->Pw, n->Pw + size);
}

// The next span of positive length from n on (n itself when it is one); null at
// the domain's end.
ag_cnode* nextSpan(ag_spline* bs, ag_cnode* n)
{
    // Knot values are compared, so the empty steps inside a multiple knot are passed over: with
    // knots 0 0 1 1 2 the spans found start at the second 0 and the second 1.
    for (; n && n != bs->noden; n = n->next)
        if (n->next && *n->next->t > *n->t)
            return n;
    return nullptr;
}

} // namespace

ag_spline* ag_bs_mult_bs(ag_spline* A, ag_spline* B, int kind, ag_bs_mult_fn fn, void* data, int outDim)
{
    if (!A || !B)
        return nullptr;
    switch (kind) {
    case 0:
        if (outDim <= 0 || !fn)
            return nullptr;
        break;
    case 1:
        // Only the local pointers are swapped. Two scalars keep their order, and two vectors fail
        // the next test.
        if (A->dim != 1 && B->dim == 1)
            std::swap(A, B);
        if (A->dim != 1)
            return nullptr;
        outDim = B->dim;
        break;
    case 2:
        if (A->dim != B->dim)
            return nullptr;
        outDim = 1;
        break;
    case 3:
        if (A->dim != 3 || B->dim != 3)
            return nullptr;
        outDim = 3;
        break;
    case 4:
        if (A->dim != B->dim)
            return nullptr;
        outDim = A->dim;
        break;
    default:
        return nullptr;
    }
    const bool rational = A->rat != 0 || B->rat != 0;
    const int degree = A->degree + B->degree;
    // Tested before anything is allocated, so this exit has nothing to free. The weight takes a
    // place too: outDim 3 needs 4 values when the product is rational.
    if (degree > AG_MAX_DEGREE || outDim + (rational ? 1 : 0) > AG_MAX_DIM)
        return nullptr;
    const bool unitDomain = A->ctype == AG_BEZIER01 || B->ctype == AG_BEZIER01;

    // Homogeneous copies on common knots, so that each span pair is a pair of
    // Bezier spans whose product is one Bezier of degree p + q.
    ag_spline* a = ag_bs_copy(A, nullptr, nullptr);
    ag_spline* b = ag_bs_copy(B, nullptr, nullptr);
    ag_spline* bezA = ag_Bez_get(A->degree, a ? a->rat : 0, 0, A->dim);
    ag_spline* bezB = ag_Bez_get(B->degree, b ? b->rat : 0, 0, B->dim);
    ag_spline* result = nullptr;
    bool ok = a && b && bezA && bezB;
    if (ok) {
        ag_bs_to_hom(a);
        ag_bs_to_hom(b);
        // The records were fetched with the rat the copies had before ag_bs_to_hom. They must
        // carry the present one, so that a span's points are written and read in the same form.
        bezA->rat = a->rat;
        bezB->rat = b->rat;
        ok = ag_bs_kn_refine_eps(a, b, AG_tol_knot) == 0;
    }
    AGI_bs_arrays out;
    out.degree = degree;
    out.dim = outDim;
    out.rat = rational ? -1 : 0;
    const Product product{kind, fn, data, A->dim, B->dim, outDim};
    std::vector<double> pa, pb, span;
    ag_cnode* na = ok ? nextSpan(a, a->node0) : nullptr;
    ag_cnode* nb = ok ? nextSpan(b, b->node0) : nullptr;
    ok = ok && na && nb;
    bool first = true;
    // Both splines advance one span at a time, which relies on the common knots made above; if b
    // runs out first, the product fails.
    for (; ok && na; na = nextSpan(a, na->next)) {
        if (!nb) {
            ok = false;
            break;
        }
        // ag_bs_sp_to_Bez converts the span at the spline's current node, so node must be set
        // before each conversion.
        a->node = na;
        b->node = nb;
        ok = ag_bs_sp_to_Bez(a, bezA) && ag_bs_sp_to_Bez(b, bezB);
        if (!ok)
            break;
        bezierPoints(bezA, pa);
        bezierPoints(bezB, pb);
        span.clear();
        spanProduct(product, pa.data(), A->degree, AGI_bs_point_size(a), pb.data(), B->degree,
                    AGI_bs_point_size(b), rational, span);
        // Spans meet at a knot of full multiplicity and share its point.
        const size_t skip = first ? 0 : size_t(out.pointSize());
        // Each boundary gets degree copies. Degree 2 over 0, 1, 2 gives 0 0 1 1 2 2, which spans()
        // counts as 3 with the empty one; that matches the 2 + 3 = 5 points of two Bezier spans
        // sharing one.
        if (first)
            out.knots.insert(out.knots.end(), degree, *na->t);
        out.knots.insert(out.knots.end(), degree, *na->next->t);
        out.points.insert(out.points.end(), span.begin() + skip, span.end());
        first = false;
        nb = nextSpan(b, nb->next);
    }
    if (ok)
        result = AGI_bs_from_arrays(out);
    if (result && unitDomain)
        ag_bs_chv_ln01(result);
    // The records go back to the store they came from, after a failure too, whereas the copies are
    // deleted.
    if (bezA)
        ag_Bez_ret(&bezA);
    if (bezB)
        ag_Bez_ret(&bezB);
    deleteAll({&a, &b});
    return result;
}

ag_spline* ag_bs_times_bs(ag_spline* A, ag_spline* B)
{
    return ag_bs_mult_bs(A, B, 1, nullptr, nullptr, 0);
}

ag_spline* ag_bs_invert(ag_spline* S)
{
    if (!S || S->dim != 1)
        return nullptr;
    ag_spline* R = ag_bld_bskn(S, 1, nullptr, nullptr, 0, -1, AG_tol_knot, S->form >= 0 ? S->form : 0);
    if (!R)
        return nullptr;
    // Value and weight change places. For value 4 with weight 2, rat > 0 stores (4, 2) and rat < 0
    // stores (8, 2); both become (2, 8), which is 1/4. A control value of zero becomes a zero
    // weight, so the result has a pole where S vanishes.
    for (ag_cnode *s = S->node0, *r = R->node0; s && r; s = s->next, r = r->next) {
        const double v = s->Pw[0];
        if (S->rat == 0) {
            r->Pw[0] = 1;
            r->Pw[1] = v;
        } else if (S->rat > 0) {
            r->Pw[0] = s->Pw[1];
            r->Pw[1] = v * s->Pw[1];
        } else {
            r->Pw[0] = s->Pw[1];
            r->Pw[1] = v;
        }
    }
    ag_set_flags_bs(R);
    return R;
}

namespace {

// Combines the first count values of every point of b into a's, in order.
void combinePoints(ag_spline* a, ag_spline* b, int count, int kind, ag_bs_add_fn fn, void* data)
{
    // Works in place on a and pairs points by position, so both splines need the same degree and
    // knots beforehand.
    for (ag_cnode *x = a->node0, *y = b->node0; x && y; x = x->next, y = y->next) {
        if (kind == 0) {
            // The routine gets the same memory as input and output and is not told count, so it
            // must read a value of a before writing over it.
            fn(x->Pw, y->Pw, data, x->Pw);
            continue;
        }
        for (int j = 0; j < count; ++j)
            x->Pw[j] = kind == 1 ? x->Pw[j] + y->Pw[j] : x->Pw[j] - y->Pw[j];
    }
    AGI_bs_edited(a);
}

void clearDerived(ag_spline* bs)
{
    // Links, box and form from before the change no longer describe the new points, so the spline
    // becomes a ring of one without them.
    bs->next = bs->prev = bs;
    ag_db_mmbox(&bs->box, bs->dim);
    ag_set_form_bs_invalid(bs);
    ag_set_flags_bs(bs);
}

} // namespace

ag_spline* ag_bs_add_bs(ag_spline* A, ag_spline* B, int kind, ag_bs_add_fn fn, void* data)
{
    if (!A || !B || A->dim != B->dim || kind < 0 || kind > 2 || (kind == 0 && !fn))
        return nullptr;
    ag_spline* a = ag_bs_copy(A, nullptr, nullptr);
    ag_spline* b = ag_bs_copy(B, nullptr, nullptr);
    ag_spline* result = nullptr;
    if (!a || !b) {
        deleteAll({&a, &b});
        return nullptr;
    }
    if (a->rat == 0 && b->rat == 0) {
        if (matchPolynomials(a, b)) {
            combinePoints(a, b, a->dim, kind, fn, data);
            clearDerived(a);
            // The swap leaves a null, so deleteAll frees only b and the result survives.
            std::swap(result, a);
        }
        deleteAll({&a, &b});
        return result;
    }

    // Rational: homogeneous Bezier spans on common knots, the weights apart.
    ag_bs_make_rat(a);
    // A polynomial operand is given weights as well, so that both sides have the same point layout
    // in the steps below.
    ag_bs_make_rat(b);
    ag_bs_to_hom(a);
    ag_bs_to_hom(b);
    const int degree = std::max(a->degree, b->degree);
    ag_spline *wA = nullptr, *wB = nullptr, *cA = nullptr, *cB = nullptr;
    ag_spline *n1 = nullptr, *n2 = nullptr, *n = nullptr, *d = nullptr;
    if (a->rat == -1 && b->rat == -1 && ag_set_deg_bs(a, degree) == 0 && ag_set_deg_bs(b, degree) == 0 &&
        ag_bs_kn_refine_eps(a, b, AG_tol_knot) == 0) {
        // Once every span is a Bezier on the common knots, the points of the two splines
        // correspond by index and so do their weights.
        ag_bs_Bez_spans(a);
        ag_bs_Bez_spans(b);
        wA = AGI_bs_values(a, a->dim, 1);
        wB = AGI_bs_values(b, b->dim, 1);
        int direction = 0;
        // With equal weights only the coordinates are combined and the weight stays: for w = 2,
        // homogeneous 6 and 4 give 10 / 2 = 5, which is 3 + 2.
        if (wA && wB && ag_q_bs_same(wA, wB, &direction, 0) == 1 && direction == 1) {
            combinePoints(a, b, a->dim, kind, fn, data);
            a->rat = -1;
            clearDerived(a);
            std::swap(result, a);
        } else if (wA && wB) {
            // A + B = (wB A_h + wA B_h) / (wA wB), A_h and B_h the homogeneous
            // coordinates taken as polynomials.
            cA = AGI_bs_values(a, 0, a->dim);
            cB = AGI_bs_values(b, 0, b->dim);
            // The four factors are polynomials, so the nested sum takes the polynomial branch and
            // goes no deeper. For A = 6 / 2 and B = 20 / 4, (4 * 6 + 2 * 20) / (2 * 4) = 8, which
            // is 3 + 5. Degrees add up: two cubics give a sum of degree 6, and the answer is null
            // if that passes AG_MAX_DEGREE.
            n1 = ag_bs_times_bs(wB, cA);
            n2 = ag_bs_times_bs(wA, cB);
            n = n1 && n2 ? ag_bs_add_bs(n1, n2, kind, fn, data) : nullptr;
            d = ag_bs_times_bs(wA, wB);
            result = n && d ? AGI_bs_join_weights(n, d) : nullptr;
        }
    }
    deleteAll({&a, &b, &wA, &wB, &cA, &cB, &n1, &n2, &n, &d});
    if (result)
        clearDerived(result);
    return result;
}

ag_spline* ag_bs_minus_bs(ag_spline* A, ag_spline* B)
{
    return ag_bs_add_bs(A, B, 2, nullptr, nullptr);
}
