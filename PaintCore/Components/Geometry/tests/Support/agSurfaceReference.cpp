/*
 * Computes surface derivatives from plain data in long double, and builds the library's surface,
 * knot vectors and random control points for comparison with them. A derivative starts from the
 * homogeneous net, which is differenced line by line along u and then along v, and is then
 * evaluated by de Boor in the same order. Rational surfaces gather all lower homogeneous
 * derivatives this way and solve the quotient rule for the Euclidean one. The knots must be set
 * before the points are filled, since the net's size is derived from them.
 */
#include "agSurfaceReference.h"

#include "agGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Real = long double;
using Net = std::vector<std::vector<std::vector<Real>>>;  // [i along u][j along v][coordinate]

// The library's knot t(k) of a direction (k from 1 - m) in an array of its knots.
struct Knots
{
    // The shift by degree - 1 puts t(1 - m) at index 0, the domain's start t(0) at index m - 1 and
    // its end t(n) at index m - 1 + n.
    std::vector<Real> values;
    int degree;
    Real t(int k) const { return values[std::size_t(k + degree - 1)]; }
    int spans() const { return int(values.size()) - 2 * degree + 1; }
};

// The points of a curve differenced once: degree m - 1 over the knots without
// their outermost two.
void differentiate(Knots& knots, std::vector<std::vector<Real>>& P)
{
    // Both arguments are overwritten, so a caller differencing several lines needs a fresh copy of
    // the knots for each. The span count stays the same: degree 2 with 5 knots and 4 points
    // becomes degree 1 with 3 knots and 3 points, 2 spans either way.
    const int m = knots.degree;
    std::vector<std::vector<Real>> Q;
    for (std::size_t k = 0; k + 1 < P.size(); ++k) {
        const Real den = knots.values[k + std::size_t(m)] - knots.values[k];
        std::vector<Real> q(P[k].size(), 0.0L);
        // A zero knot difference belongs to a run of equal knots; its term counts as zero instead
        // of dividing by zero.
        for (std::size_t c = 0; c < q.size(); ++c)
            q[c] = den == 0.0L ? 0.0L : Real(m) * (P[k + 1][c] - P[k][c]) / den;
        Q.push_back(q);
    }
    P = Q;
    knots.values.erase(knots.values.begin());
    knots.values.pop_back();
    knots.degree = m - 1;
}

// De Boor's algorithm on the span for x: after a knot (side 1) or before it.
std::vector<Real> deBoor(const Knots& knots, const std::vector<std::vector<Real>>& P, Real x, int side)
{
    const int m = knots.degree, n = knots.spans();
    if (m == 0) {
        // The knots left are the interior ones: the span is their count below x.
        std::size_t k = 0;
        // With interior knots 1 and 2, x = 2 counts two knots on side 1 and takes the third point,
        // but one on side -1 and takes the second. A repeated knot counts twice, which steps over
        // its empty span.
        for (Real t : knots.values)
            if (side > 0 ? t <= x : t < x)
                ++k;
        return P[std::min(k, P.size() - 1)];
    }
    int k = 0;
    // Empty spans are passed over and the last span that still holds x wins. Over knots 0, 1, 2 an
    // x of 1 gives span 1 on side 1 and span 0 on side -1. An x before the domain stays on the
    // first span, one past it on the last non-empty one.
    for (int s = 0; s < n; ++s) {
        if (knots.t(s) == knots.t(s + 1))
            continue;
        const bool holds = side > 0 ? knots.t(s) <= x : knots.t(s) < x;
        if (holds || s == 0)
            k = s;
        if (!holds)
            break;
    }
    std::vector<std::vector<Real>> d(P.begin() + k, P.begin() + k + m + 1);
    // Going down in l keeps d[l - 1] at the previous round's value until it has been used; going
    // up would mix two rounds.
    for (int r = 1; r <= m; ++r)
        for (int l = m; l >= r; --l) {
            const Real lo = knots.t(k + l - m), hi = knots.t(k + l + 1 - r);
            const Real alpha = hi == lo ? 0.0L : (x - lo) / (hi - lo);
            for (std::size_t c = 0; c < d[std::size_t(l)].size(); ++c)
                d[std::size_t(l)][c] = (1 - alpha) * d[std::size_t(l) - 1][c] + alpha * d[std::size_t(l)][c];
        }
    return d[std::size_t(m)];
}

Knots knotsOf(const std::vector<double>& values, int degree)
{
    Knots k{std::vector<Real>(values.begin(), values.end()), degree};
    return k;
}

// The homogeneous net of the data.
Net homogeneousNet(const agSurfaceData& s)
{
    const int size = s.pointSize();
    Net net(std::size_t(s.columns()), std::vector<std::vector<Real>>(std::size_t(s.rows())));
    for (int i = 0; i < s.columns(); ++i)
        for (int j = 0; j < s.rows(); ++j) {
            const double* P = s.point(i, j);
            std::vector<Real> h(static_cast<std::size_t>(size));
            // Without a weight the factor is 1 and the coordinates pass through unchanged, with no
            // extra entry appended.
            const Real w = s.rational() ? P[s.dim] : 1.0L;
            for (int c = 0; c < s.dim; ++c)
                h[std::size_t(c)] = Real(P[c]) * w;
            if (s.rational())
                h[std::size_t(s.dim)] = w;
            net[std::size_t(i)][std::size_t(j)] = h;
        }
    return net;
}

// The derivative (i, j) of the homogeneous surface.
std::vector<Real> homogeneousDerivative(const agSurfaceData& s, int i, int j, Real u, Real v, int sideU, int sideV,
                                        double* scale = nullptr)
{
    // Orders above the degree vanish. Returning here also keeps differentiate from being called on
    // a curve of degree 0, which has no knots to spare.
    if (i > s.mu || j > s.mv) {
        if (scale)
            *scale = 0.0;
        return std::vector<Real>(std::size_t(s.pointSize()), 0.0L);
    }
    Net net = homogeneousNet(s);
    Knots ku = knotsOf(s.u, s.mu), kv = knotsOf(s.v, s.mv);
    // Along u, for every row of points.
    std::vector<std::vector<std::vector<Real>>> rows(std::size_t(s.rows()));
    Knots du = ku;
    for (int r = 0; r < s.rows(); ++r) {
        std::vector<std::vector<Real>> line;
        for (int c = 0; c < s.columns(); ++c)
            line.push_back(net[std::size_t(c)][std::size_t(r)]);
        // Each row starts again from the full knots. Every row takes the same i steps, so the du
        // left after the loop fits all of them and serves the evaluation below.
        du = ku;
        for (int q = 0; q < i; ++q)
            differentiate(du, line);
        rows[std::size_t(r)] = line;
    }
    // Along v, for every column of the result.
    const std::size_t columns = rows[0].size();
    std::vector<std::vector<std::vector<Real>>> cols(columns);
    Knots dv = kv;
    for (std::size_t c = 0; c < columns; ++c) {
        std::vector<std::vector<Real>> line;
        for (int r = 0; r < s.rows(); ++r)
            line.push_back(rows[std::size_t(r)][c]);
        dv = kv;
        for (int q = 0; q < j; ++q)
            differentiate(dv, line);
        cols[c] = line;
    }
    // Measured on the differenced net before evaluation, so the result does not depend on u, v or
    // the sides.
    if (scale) {
        *scale = 0.0;
        for (const auto& col : cols)
            for (const auto& P : col)
                for (Real x : P)
                    *scale = std::max(*scale, double(std::fabs(x)));
    }
    // De Boor along u on each row of the differenced net, then along v.
    std::vector<std::vector<Real>> curve;
    // cols is indexed by column first, so each line gathers one row across the columns; the point
    // found on each row becomes a control point of the curve in v.
    for (std::size_t r = 0; r < cols[0].size(); ++r) {
        std::vector<std::vector<Real>> line;
        for (std::size_t c = 0; c < columns; ++c)
            line.push_back(cols[c][r]);
        curve.push_back(deBoor(du, line, u, sideU));
    }
    return deBoor(dv, curve, v, sideV);
}

Real binomial(int n, int k)
{
    Real b = 1;
    // Multiplying first keeps every partial product whole, so the division is exact while the
    // numbers fit.
    for (int q = 1; q <= k; ++q)
        b = b * Real(n - k + q) / Real(q);
    return b;
}

} // namespace

ag_surface* agMakeSurface(const agSurfaceData& s)
{
    ag_surface* srf = ag_bld_srf(s.dim, 0, s.mu, s.mv, s.nu(), s.nv(), s.ratu, s.ratv, s.formu, s.formv);
    EXPECT_NE(srf, nullptr);
    // EXPECT_NE records the failure but does not return, so the null must be caught before the
    // nodes are walked.
    if (!srf)
        return nullptr;
    for (int d = 0; d < 2; ++d) {
        const std::vector<double>& knots = d == 0 ? s.u : s.v;
        double* previous = nullptr;
        std::size_t k = 0;
        // Each pass of d walks the knot lines of one direction from the very first node, and the
        // inner loop hands the same pointer to every node across that line.
        for (ag_snode* line = AGI_getFirstSurfaceNode(srf); line; line = AGI_snode_next(line, d), ++k) {
            // Equal neighbours share one allocated value, not just equal numbers: knots 0, 0, 1
            // need two allocations, the first used by two lines.
            double* t = previous && *previous == knots[k] ? previous : ag_al_dbl(1);
            *t = knots[k];
            for (ag_snode* n = line; n; n = AGI_snode_next(n, 1 - d))
                (d == 0 ? n->u : n->v) = t;
            previous = t;
        }
    }
    const bool homogeneous = s.ratu == -1 || s.ratv == -1;
    // Points are laid from node0 on, whereas the knots above began at the first node of the net,
    // because there are fewer points than knot lines once a degree exceeds 1.
    ag_snode* row = srf->node0;
    for (int j = 0; j < s.rows(); ++j, row = row->vnext) {
        ag_snode* n = row;
        for (int i = 0; i < s.columns(); ++i, n = n->unext) {
            const double* P = s.point(i, j);
            // The data holds Euclidean points, so only the homogeneous storage needs the product:
            // a coordinate 3 with weight 2 is stored as 6, and the weight itself as 2.
            for (int c = 0; c < s.pointSize(); ++c)
                n->Pw[c] = homogeneous && c < s.dim ? P[c] * P[s.dim] : P[c];
        }
    }
    return srf;
}

std::vector<double> agSurfaceDerivative(const agSurfaceData& s, int i, int j, double u, double v, int sideU,
                                        int sideV)
{
    const int dim = s.dim;
    if (!s.rational()) {
        const std::vector<Real> D = homogeneousDerivative(s, i, j, u, v, sideU, sideV);
        return std::vector<double>(D.begin(), D.begin() + dim);
    }
    // The quotient rule: A = w S, so A(i, j) is the sum over k <= i, l <= j of
    // binom(i, k) binom(j, l) w(k, l) S(i - k, j - l).
    std::vector<std::vector<std::vector<Real>>> A(std::size_t(i + 1), std::vector<std::vector<Real>>(std::size_t(j + 1)));
    for (int k = 0; k <= i; ++k)
        for (int l = 0; l <= j; ++l)
            A[std::size_t(k)][std::size_t(l)] = homogeneousDerivative(s, k, l, u, v, sideU, sideV);
    auto w = [&](int k, int l) { return A[std::size_t(k)][std::size_t(l)][std::size_t(dim)]; };
    std::vector<std::vector<std::vector<Real>>> S(std::size_t(i + 1), std::vector<std::vector<Real>>(std::size_t(j + 1)));
    // Ascending a and b make every S(a - k, b - l) ready before it is read. The term k = l = 0 is
    // left out because it holds the unknown itself, and its factor w(0, 0) becomes the divisor:
    // S(1, 0) = (A(1, 0) - w(1, 0) S(0, 0)) / w(0, 0).
    for (int a = 0; a <= i; ++a)
        for (int b = 0; b <= j; ++b) {
            std::vector<Real> value(static_cast<std::size_t>(dim));
            for (int c = 0; c < dim; ++c) {
                Real sum = A[std::size_t(a)][std::size_t(b)][std::size_t(c)];
                for (int k = 0; k <= a; ++k)
                    for (int l = 0; l <= b; ++l)
                        if (k + l > 0)
                            sum -= binomial(a, k) * binomial(b, l) * w(k, l) *
                                   S[std::size_t(a - k)][std::size_t(b - l)][std::size_t(c)];
                value[std::size_t(c)] = sum / w(0, 0);
            }
            S[std::size_t(a)][std::size_t(b)] = value;
        }
    const std::vector<Real>& D = S[std::size_t(i)][std::size_t(j)];
    return std::vector<double>(D.begin(), D.end());
}

double agDerivativeScale(const agSurfaceData& s, int i, int j)
{
    double scale = 0.0;
    // The domain's start merely serves as a valid parameter pair; the evaluated point is dropped
    // and only the scale is kept.
    homogeneousDerivative(s, i, j, s.u[std::size_t(s.mu - 1)], s.v[std::size_t(s.mv - 1)], 1, 1, &scale);
    return scale;
}

std::vector<double> agKnots(int m, int n, bool clamped, int doubled)
{
    std::vector<double> domain;
    // A doubled knot adds an empty span, so the values stop at n - 1 to keep n spans in all. For m
    // = 2, n = 3, clamped and doubled = 1 the domain is 0, 1, 1, 2 and the result 0, 0, 1, 1, 2,
    // 2.
    for (int k = 0; k <= (doubled > 0 ? n - 1 : n); ++k) {
        domain.push_back(k);
        if (doubled > 0 && k == doubled)
            domain.push_back(k);
    }
    std::vector<double> knots;
    // m - 1 knots are added at each end: copies of the end knot when clamped, else steps of 1
    // outward, so m = 3 and n = 2 give -2 to 4.
    for (int k = m - 1; k >= 1; --k)
        knots.push_back(clamped ? domain.front() : domain.front() - k);
    knots.insert(knots.end(), domain.begin(), domain.end());
    for (int k = 1; k <= m - 1; ++k)
        knots.push_back(clamped ? domain.back() : domain.back() + k);
    return knots;
}

void agFillPoints(agSurfaceData& s, std::mt19937& random)
{
    std::uniform_real_distribution<double> coordinate(-1.0, 1.0), weight(0.5, 2.0);
    // The size follows from the knots, degrees and rational flags, so these must be final. Drawing
    // point by point in a fixed order lets the same generator state yield the same net.
    s.points.assign(std::size_t(s.columns() * s.rows() * s.pointSize()), 0.0);
    for (int j = 0; j < s.rows(); ++j)
        for (int i = 0; i < s.columns(); ++i) {
            double* P = s.point(i, j);
            for (int c = 0; c < s.dim; ++c)
                P[c] = coordinate(random);
            if (s.rational())
                P[s.dim] = weight(random);
        }
}
