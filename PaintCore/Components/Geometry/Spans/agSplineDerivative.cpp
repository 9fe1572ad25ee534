/*
 * Tests whether a spline's first derivative is continuous at its knots and builds the exact
 * derivative spline. The two belong together: the derivative formula drops one of two points that
 * are equal only where the spline is C1, so the test runs first and the spline is cut at the knot
 * it reports. That knot is handed over through the spline's node field, which a 0 answer leaves at
 * the break. Smooth pieces are differentiated directly, rational ones by the quotient rule on top
 * of the spline algebra, and the results are linked into one ring in parameter order.
 */
#include "agSplineDerivative.h"

#include "agCurveQueries.h"
#include "agCurveSetters.h"
#include "agEvalSpan.h"
#include "agLimits.h"
#include "agSpanForm.h"
#include "agSpline.h"
#include "agSplineAlgebra.h"
#include "agSplineEdit.h"
#include "agTolerance.h"

#include <cmath>

namespace {

int nodeIndex(const ag_spline* bs, const ag_cnode* node)
{
    // A position carries a node over to another spline with the same chain, where the node
    // pointers differ.
    int k = 0;
    for (const ag_cnode* n = AGI_getFirstSplineNode(bs); n; n = n->next, ++k)
        if (n == node)
            return k;
    return -1;
}

ag_cnode* nodeAt(const ag_spline* bs, int index)
{
    ag_cnode* n = AGI_getFirstSplineNode(bs);
    for (; n && index > 0; --index)
        n = n->next;
    return n;
}

double squaredDistance(const double* a, const double* b, int dim)
{
    double sum = 0;
    for (int j = 0; j < dim; ++j)
        sum += (a[j] - b[j]) * (a[j] - b[j]);
    return sum;
}

double squaredLength(const double* a, int dim)
{
    double sum = 0;
    for (int j = 0; j < dim; ++j)
        sum += a[j] * a[j];
    return sum;
}

void normalise(double* a, int dim)
{
    // A zero vector stays zero, so a vanishing tangent is at distance 1 from any unit tangent.
    const double length = std::sqrt(squaredLength(a, dim));
    if (length > 0)
        for (int j = 0; j < dim; ++j)
            a[j] /= length;
}

// Mode 0 and 1 of the test, on a spline whose node is set and in its domain.
int testKnots(ag_spline* bs, int mode, double tol)
{
    const int dim = bs->dim;
    double P[AG_MAX_DIM], right[AG_MAX_DIM], left[AG_MAX_DIM];
    const double end = *bs->noden->t;
    ag_cnode* start = bs->node;
    ag_cnode* n = start;
    while (n && n != bs->noden) {
        // The run of the next distinct knot.
        const double* from = n->t;
        // Equal knots are recognised by their shared knot pointer, not by value. The first run
        // skipped is that of the starting node, so the knot there is not tested.
        while (n && n != bs->noden && n->t == from)
            n = n->next;
        if (!n || n == bs->noden || *n->t >= end)
            break;
        ag_cnode* runStart = n;
        int multiplicity = 1;
        while (n->next && n->next->t == runStart->t && n->next != bs->noden) {
            n = n->next;
            ++multiplicity;
        }
        // A knot of multiplicity k leaves a spline of degree m with m - k continuous derivatives:
        // a double knot in a cubic is C1 by construction and is skipped, a triple one is measured.
        if (multiplicity < bs->degree || !runStart->prev)
            continue;
        const double t = *runStart->t;
        // The last node of the run begins the span right of t, and the node before the run begins
        // the span left of it, so evaluating both at the same t gives the two one-sided
        // derivatives.
        bs->node = n;
        const int r = ag_eval_span_1(bs, P, right, t);
        bs->node = runStart->prev;
        const int l = ag_eval_span_1(bs, P, left, t);
        // A failed evaluation counts as a break, with node left on this knot just as for a
        // measured one.
        if (r != 0 || l != 0) {
            bs->node = n;
            return 0;
        }
        // The comparison is between squares. This floor grows with the derivatives, so that
        // rounding alone does not make a break when tol is 0.
        double floor = (squaredLength(right, dim) + squaredLength(left, dim)) * AG_tol_mach2;
        if (mode == 1) {
            normalise(right, dim);
            normalise(left, dim);
            floor = AG_tol_machsqrt;
        }
        if (squaredDistance(right, left, dim) > std::max(tol * tol, floor)) {
            bs->node = n;
            return 0;
        }
    }
    bs->node = start;
    return 1;
}

} // namespace

int ag_q_bs_c1(ag_spline* S, int mode, double tol)
{
    // Written as a negated comparison, the test turns away a NaN tolerance as well.
    if (!S || !S->node0 || !S->noden || !(tol >= 0))
        return -2;
    if (mode < -1 || mode > 1)
        return -3;
    if (S->span_count <= 1)
        return 1;
    ag_cnode* start = S->node ? S->node : S->node0;
    if (!start->t || *start->t < *S->node0->t || *start->t >= *S->noden->t)
        return -1;
    if (mode == 1) {
        if (tol >= M_PI / 2)
            return -2;
        // Turns the angle into a length for comparing unit tangents: (1 - cos) / sin is tan(tol /
        // 2), so 0.2 becomes about 0.1003. Where this comes out as 0, tol is kept.
        const double s = std::sin(tol);
        const double working = s > 0 ? (1 - std::cos(tol)) / s : 0;
        tol = working != 0 ? working : tol;
    }
    if (mode != -1 || S->rat == 0) {
        S->node = start;
        return testKnots(S, mode == 1 ? 1 : 0, tol);
    }

    // The homogeneous form, taken as a polynomial of dim + 1 values.
    ag_spline* hom = ag_bs_copy(S, nullptr, nullptr);
    if (hom)
        ag_bs_to_hom(hom);
    ag_spline* view = hom ? AGI_bs_values(hom, 0, S->dim + 1) : nullptr;
    int answer = -1;
    if (view) {
        // The view has nodes of its own over the same knot chain, so positions translate both
        // ways: the start goes in, and a break found there is set on S.
        const int index = nodeIndex(S, start);
        view->node = nodeAt(view, index);
        answer = view->node ? testKnots(view, 0, tol) : -1;
        S->node = answer == 0 ? nodeAt(S, nodeIndex(view, view->node)) : start;
        ag_db_bs(&view);
    }
    if (hom)
        ag_db_bs(&hom);
    return answer;
}

namespace {

// The derivative of a C1 polynomial spline: one degree lower on the same knots,
// an interior knot of full multiplicity losing one of its two equal points.
ag_spline* derivePolynomial(const ag_spline* bs)
{
    AGI_bs_arrays in;
    if (!AGI_bs_to_arrays(bs, &in))
        return nullptr;
    const int m = in.degree;
    const int size = in.pointSize();
    const int n = in.spans();
    // The domain starts at the m-th knot: for a cubic on 0 0 0 1 1 1, n is 1, t0 is k[2] and t1 is
    // k[3].
    const double t0 = in.knots[m - 1];
    const double t1 = in.knots[m - 1 + n];
    AGI_bs_arrays out;
    out.dim = in.dim;
    if (m == 1) {
        // A C1 spline of degree 1 has a single slope, stored as degree 1 with two equal points:
        // going from 0 to 6 over [0, 2], both are 3.
        out.degree = 1;
        out.knots = {t0, t1};
        const double* first = in.points.data();
        const double* last = in.points.data() + n * size;
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < size; ++j)
                out.points.push_back((last[j] - first[j]) / (t1 - t0));
        return AGI_bs_from_arrays(out);
    }
    out.degree = m - 1;
    const std::vector<double>& k = in.knots;
    const int points = n + m;
    // The outermost knot at each end goes too, as the lower degree needs one less: cubic knots 0 0
    // 0 1 1 1 2 2 2 become 0 0 1 1 2 2.
    for (int i = 1; i < int(k.size()) - 1; ++i) {
        // A knot strictly inside the domain that ends a run of m drops one copy.
        const bool fullRunEnd = i >= m && k[i] == k[i - m + 1] && k[i] > t0 && k[i] < t1 &&
                                (i + 1 >= int(k.size()) || k[i + 1] != k[i]);
        if (!fullRunEnd)
            out.knots.push_back(k[i]);
    }
    for (int i = 0; i + 1 < points; ++i) {
        // Q_i and Q_(i-1) meet at a knot of full multiplicity that starts at k_i:
        // equal where the spline is C1, so Q_i is dropped.
        const bool second = i >= 1 && i + m - 1 < int(k.size()) && k[i] == k[i + m - 1] && k[i] > t0 && k[i] < t1 &&
                            k[i - 1] != k[i];
        if (second)
            continue;
        // For cubic knots 0 0 0 1 1 1 2 2 2, seven points give six differences; Q_3 is dropped,
        // and the five left fit degree 2 on the reduced knots.
        const double span = k[i + m] - k[i];
        for (int j = 0; j < size; ++j)
            out.points.push_back(m * (in.points[(i + 1) * size + j] - in.points[i * size + j]) / span);
    }
    ag_spline* result = AGI_bs_from_arrays(out);
    if (result)
        ag_set_form_bs_invalid(result);
    return result;
}

// (w D - w' H) / w^2 over the homogeneous points H of a rational spline and
// their derivative D.
ag_spline* deriveRational(ag_spline* S)
{
    ag_spline* hom = ag_bs_copy(S, nullptr, nullptr);
    if (!hom)
        return nullptr;
    ag_bs_to_hom(hom);
    const int dim = S->dim;
    // Coordinates and weight are differentiated as one polynomial, so D drops the same points for
    // both.
    ag_spline* H = AGI_bs_values(hom, 0, dim + 1);
    ag_spline* D = H ? derivePolynomial(H) : nullptr;
    ag_spline* w = H ? AGI_bs_values(H, dim, 1) : nullptr;
    ag_spline* dw = D ? AGI_bs_values(D, dim, 1) : nullptr;
    ag_spline* Hc = H ? AGI_bs_values(H, 0, dim) : nullptr;
    ag_spline* Dc = D ? AGI_bs_values(D, 0, dim) : nullptr;
    // A null at one step passes down to result. For degree m of 2 or more the numerator has degree
    // 2m - 1 and the weight 2m, so AGI_bs_join_weights has to raise the numerator: from 3 to 4 for
    // a quadratic.
    ag_spline* first = w && Dc ? ag_bs_times_bs(w, Dc) : nullptr;
    ag_spline* second = dw && Hc ? ag_bs_times_bs(dw, Hc) : nullptr;
    ag_spline* N = first && second ? ag_bs_minus_bs(first, second) : nullptr;
    ag_spline* W2 = w ? ag_bs_times_bs(w, w) : nullptr;
    ag_spline* result = N && W2 ? AGI_bs_join_weights(N, W2) : nullptr;
    for (ag_spline** bs : {&hom, &H, &D, &w, &dw, &Hc, &Dc, &first, &second, &N, &W2})
        if (*bs)
            ag_db_bs(bs);
    if (result)
        ag_set_form_bs_invalid(result);
    return result;
}

// Joins ring b after the end of ring a.
void appendRing(ag_spline* a, ag_spline* b)
{
    // In a ring the first spline's prev is the last one. Both ends are read before a link changes,
    // so either ring may hold several pieces.
    ag_spline* lastA = a->prev;
    ag_spline* lastB = b->prev;
    lastA->next = b;
    b->prev = lastA;
    lastB->next = a;
    a->prev = lastB;
}

} // namespace

ag_spline* ag_bs_der(ag_spline* S)
{
    if (!S || !S->node0 || !S->noden)
        return nullptr;
    if (S->span_count >= 2) {
        // The test begins at the current node, so node is moved to the start to cover the whole
        // domain; S keeps the node that the test leaves.
        S->node = S->node0;
        const int c1 = ag_q_bs_c1(S, -1, 0);
        if (c1 < 0)
            return nullptr;
        if (c1 == 0) {
            const double t = *S->node->t;
            ag_spline* rest = ag_bs_copy(S, nullptr, nullptr);
            if (!rest)
                return nullptr;
            rest->form = ag_q_bsp(rest, 0, 0) == 2 ? 2 : 0;
            // The knots before t have passed the test, and later breaks are found when rest is
            // differentiated. With breaks at 1 and 2 on [0, 3], front is [0, 1] and the nested
            // call adds [1, 2] and [2, 3].
            ag_spline* front = ag_bs_div(rest, t);
            ag_spline* dFront = front && front != rest ? ag_bs_der(front) : nullptr;
            ag_spline* dRest = dFront ? ag_bs_der(rest) : nullptr;
            if (front && front != rest)
                ag_db_bs(&front);
            ag_db_bs(&rest);
            if (!dRest) {
                if (dFront)
                    ag_db_bs_loop(&dFront);
                return nullptr;
            }
            appendRing(dFront, dRest);
            return dFront;
        }
    }
    return S->rat == 0 ? derivePolynomial(S) : deriveRational(S);
}
