/*
 * Evaluates splines held as plain data in two ways, by a recursive sum of basis functions and by
 * repeated interpolation of Bezier points, and builds the library's objects from the same data.
 * Both evaluators make the control points homogeneous, form the derivatives there and hand them to
 * one shared quotient step that divides the weight out. Neither calls the library, so their
 * results can be held against its own.
 */
#include "agSplineReference.h"

#include "agGeometry.h"

#include <gtest/gtest.h>

namespace {

double choose(int n, int k)
{
    // Multiplying before dividing keeps each partial result whole: choose(5, 2) runs 1, 4, 10.
    double c = 1.0;
    for (int i = 1; i <= k; ++i)
        c = c * (n - k + i) / i;
    return c;
}

// 0 where the textbook formula has 0 / 0.
double ratio(double a, double b)
{
    return b == 0.0 ? 0.0 : a / b;
}

struct Basis
{
    const std::vector<double>& u;
    int span;
    double t;

    // The k-th derivative of N_{i,p} at t, with N_{i,0} the indicator of the span.
    double operator()(int i, int p, int k) const
    {
        if (k > p)
            return 0.0;
        // The span is matched by index, not by comparing t with knots, so a t outside the domain
        // extends the polynomial of the chosen span.
        if (p == 0)
            return i == span ? 1.0 : 0.0;
        if (k == 0)
            return ratio(t - u[i], u[i + p] - u[i]) * (*this)(i, p - 1, 0) +
                   ratio(u[i + p + 1] - t, u[i + p + 1] - u[i + 1]) * (*this)(i + 1, p - 1, 0);
        return p * (ratio((*this)(i, p - 1, k - 1), u[i + p] - u[i]) -
                    ratio((*this)(i + 1, p - 1, k - 1), u[i + p + 1] - u[i + 1]));
    }
};

// Homogeneous derivatives A[0..nd] (pointSize each) to Euclidean ones.
std::vector<std::vector<double>> quotient(const std::vector<std::vector<double>>& A, int dim, bool rational)
{
    const int nd = int(A.size()) - 1;
    std::vector<std::vector<double>> C(A.size(), std::vector<double>(dim));
    for (int k = 0; k <= nd; ++k)
        for (int i = 0; i < dim; ++i)
            C[k][i] = A[k][i];
    if (!rational)
        return C;
    for (int k = 0; k <= nd; ++k)
        for (int i = 0; i < dim; ++i) {
            // Since k ascends, the lower orders C[k - j] are already divided by the weight when
            // they are used here.
            double v = A[k][i];
            for (int j = 1; j <= k; ++j)
                v -= choose(k, j) * A[j][dim] * C[k - j][i];
            C[k][i] = v / A[0][dim];
        }
    return C;
}

std::vector<double> homogeneousPoint(const agSplineData& s, int i)
{
    std::vector<double> P(s.points.begin() + i * s.pointSize(), s.points.begin() + (i + 1) * s.pointSize());
    if (s.rational)
        for (int c = 0; c < s.dim; ++c)
            P[c] *= P[s.dim];
    return P;
}

} // namespace

std::vector<std::vector<double>> agReferenceEval(const agSplineData& s, double t, int nd)
{
    const int m = s.degree, n = s.spans();
    std::vector<double> u;
    // Repeating each end knot turns the n + 2m - 1 knots into the n + 2m + 1 the basis needs: with
    // m = 3 and n = 2, 7 knots become 9 for 5 points.
    u.push_back(s.knots.front());
    u.insert(u.end(), s.knots.begin(), s.knots.end());
    u.push_back(s.knots.back());
    int span = m;
    // Keeps the last non-empty span starting at or before t, so a repeated knot leads to the span
    // after it and the domain's end to the last span.
    for (int i = m; i <= m + n - 1; ++i)
        if (u[i] < u[i + 1] && u[i] <= t)
            span = i;
    const Basis N{u, span, t};
    std::vector<std::vector<double>> A(nd + 1, std::vector<double>(s.pointSize(), 0.0));
    // Only these m + 1 basis functions can be nonzero on the span.
    for (int i = span - m; i <= span; ++i) {
        const std::vector<double> P = homogeneousPoint(s, i);
        for (int k = 0; k <= nd; ++k) {
            const double b = N(i, m, k);
            for (int c = 0; c < s.pointSize(); ++c)
                A[k][c] += b * P[c];
        }
    }
    return quotient(A, s.dim, s.rational);
}

std::vector<std::vector<double>> agBezierEval(const agSplineData& s, double a, double b, double t, int nd)
{
    const int m = s.degree;
    const double x = (t - a) / (b - a);
    std::vector<std::vector<double>> differences;
    for (int i = 0; i <= m; ++i)
        differences.push_back(homogeneousPoint(s, i));
    std::vector<std::vector<double>> A(nd + 1, std::vector<double>(s.pointSize(), 0.0));
    double factor = 1.0;
    // Orders above the degree stay at the zeros A was filled with; the differences have run out by
    // then.
    for (int k = 0; k <= std::min(nd, m); ++k) {
        // Repeated linear interpolation of the k-th differences.
        std::vector<std::vector<double>> level = differences;
        for (int r = int(level.size()) - 1; r > 0; --r)
            for (int i = 0; i < r; ++i)
                for (int c = 0; c < s.pointSize(); ++c)
                    level[i][c] = (1 - x) * level[i][c] + x * level[i + 1][c];
        for (int c = 0; c < s.pointSize(); ++c)
            A[k][c] = factor * level[0][c];
        // The factor gathers m (m - 1) ... / (b - a)^k: for m = 3 over a length of 2 it runs 1,
        // 1.5, 1.5, 0.75.
        factor *= double(m - k) / (b - a);
        for (std::size_t i = 0; i + 1 < differences.size(); ++i)
            for (int c = 0; c < s.pointSize(); ++c)
                differences[i][c] = differences[i + 1][c] - differences[i][c];
        differences.pop_back();
    }
    return quotient(A, s.dim, s.rational);
}

ag_spline* agMakeSpline(const agSplineData& s)
{
    // Starts at a nonzero value so that the check below passes only if the call reports 0 itself.
    int error = 99;
    ag_spline* bs = ag_bs_array(s.degree, s.spans(), s.knots.data(), 0, s.points.data(), s.dim, s.rational ? 1 : 0,
                                &error);
    EXPECT_EQ(error, 0);
    EXPECT_NE(bs, nullptr);
    return bs;
}

ag_curve* agMakeCurve(const std::vector<ag_spline*>& splines, int form)
{
    ag_curve* crv = ag_bld_crv(splines.front()->dim);
    for (ag_spline* bs : splines) {
        // Each further spline goes in just before bs0, which is the ring's end. The first keeps
        // the links it came with, so its prev must already point to itself.
        if (crv->bs0) {
            ag_spline* last = crv->bs0->prev;
            bs->next = crv->bs0;
            bs->prev = last;
            last->next = bs;
            crv->bs0->prev = bs;
        } else {
            crv->bs0 = bs;
        }
        ++crv->nbs;
    }
    crv->form = form;
    return crv;
}

std::vector<double> agNodeKnots(const ag_spline* bs)
{
    std::vector<double> knots;
    for (const ag_cnode* n = AGI_getFirstSplineNode(bs); n; n = n->next)
        knots.push_back(*n->t);
    return knots;
}
