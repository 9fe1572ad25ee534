/*
 * Checks the power-form polynomial and span routines, the point builder and the perpendicular-foot
 * solver against results worked out by hand or by a separate numeric search. Polynomials are
 * arrays with the constant term first plus a degree, where degree -1 stands for the zero
 * polynomial; spans hold one coefficient vector per linked node. Polynomial results pass through a
 * guarded buffer, so a stray write inside it shows in the comparison. Spans made by the helpers
 * belong to the calling test, which hands them back with ag_Bez_ret, while points end in
 * ag_delete.
 */
#include "agGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using Poly = std::vector<double>;

struct Result
{
    Poly coefficients;  // the degree + 1 written, then what the guard cells hold
    int degree;
};

// Runs an operation into a buffer of guard values 99 and returns the result
// degree and every cell up to the buffer's end.
Result run(const std::function<void(double*, int*)>& operation)
{
    // No case expects degree -5, so an operation that forgets to set the degree fails. The buffer
    // bounds what a case may write: at most 8 coefficients, degree 7.
    Result r{Poly(8, 99.0), -5};
    operation(r.coefficients.data(), &r.degree);
    return r;
}

Poly guarded(Poly values)
{
    // Only the appended cells get 99: {3, 2, 1} becomes 3, 2, 1 and five guards, and an empty list
    // becomes eight guards, meaning nothing may be written. The size must match the buffer in run.
    values.resize(8, 99.0);
    return values;
}

TEST(agPowerAlgebra, ScalarPolynomials)
{
    const double P[3] = {3, 2, 1};     // 3 + 2s + s^2
    const double onePlus[2] = {1, 1};  // 1 + s
    const double oneMinus[2] = {1, -1};
    const double s[2] = {0, 1};
    const double minusS[2] = {0, -1};
    const double sSquared[3] = {0, 0, 1};
    const double five[1] = {5};
    struct Case
    {
        const char* name;
        std::function<void(double*, int*)> operation;
        Poly expected;  // every cell, the guards included
        int degree;
    };
    // Passing P with degree -1 gives a zero polynomial whose array still holds nonzero values, so
    // reading it despite the degree would show. Degrees are formal: s + (-s) keeps degree 1 with
    // two written zeros. The product (1 + s)(1 - s) gives 1, 0, -1.
    const Case cases[] = {
        {"copy", [&](double* R, int* d) { ag_pow_copy(P, 2, R, d); }, guarded({3, 2, 1}), 2},
        {"copy of the zero polynomial", [&](double* R, int* d) { ag_pow_copy(P, -1, R, d); }, guarded({}), -1},
        {"derivative", [&](double* R, int* d) { ag_pow_der(P, 2, R, d); }, guarded({2, 2}), 1},
        {"derivative of a constant", [&](double* R, int* d) { ag_pow_der(five, 0, R, d); }, guarded({}), -1},
        {"times 0", [&](double* R, int* d) { ag_pow_aP(P, 2, R, d, 0.0); }, guarded({}), -1},
        {"times -1", [&](double* R, int* d) { ag_pow_aP(P, 2, R, d, -1.0); }, guarded({-3, -2, -1}), 2},
        {"sum of different degrees", [&](double* R, int* d) { ag_pow_PpP(onePlus, 1, sSquared, 2, R, d); },
         guarded({1, 1, 1}), 2},
        {"sum cancelling, not trimmed", [&](double* R, int* d) { ag_pow_PpP(s, 1, minusS, 1, R, d); },
         guarded({0, 0}), 1},
        {"difference from the zero polynomial", [&](double* R, int* d) { ag_pow_PmQ(P, -1, onePlus, 1, R, d); },
         guarded({-1, -1}), 1},
        {"difference, the longer first", [&](double* R, int* d) { ag_pow_PmQ(P, 2, onePlus, 1, R, d); },
         guarded({2, 1, 1}), 2},
        {"product", [&](double* R, int* d) { ag_pow_PQ(onePlus, 1, oneMinus, 1, R, d); }, guarded({1, 0, -1}), 2},
        {"product with the zero polynomial", [&](double* R, int* d) { ag_pow_PQ(onePlus, 1, P, -1, R, d); },
         guarded({}), -1},
    };
    for (const Case& c : cases) {
        const Result r = run(c.operation);
        EXPECT_EQ(r.degree, c.degree) << c.name;
        // Exact comparison is fine here because the inputs are small integers, whose sums and
        // products carry no rounding.
        EXPECT_EQ(r.coefficients, c.expected) << c.name;
    }
}

// A power-form span of the given coefficient vectors (dim coordinates, then the
// weight when rational), from the span store.
ag_spline* powerSpan(const std::vector<Poly>& coefficients, int dim, int rat, int ctype = AG_POWER01)
{
    // The degree is one less than the number of vectors, so the list must not be empty. Each
    // vector needs as many values as a node's point, for example three for dim 2 with a weight.
    ag_spline* span = ag_Bez_get(int(coefficients.size()) - 1, rat, ctype, dim);
    std::size_t k = 0;
    for (ag_cnode* n = span->node0; n; n = n->next, ++k)
        std::copy(coefficients[k].begin(), coefficients[k].end(), n->Pw);
    return span;
}

std::vector<Poly> coefficientsOf(const ag_spline* span)
{
    std::vector<Poly> out;
    const ag_cnode* n = span->node0;
    // Stopping at the degree as well as at the list's end keeps nodes beyond the last coefficient
    // out of the result.
    for (int k = 0; k <= span->degree && n; ++k, n = n->next)
        out.emplace_back(n->Pw, n->Pw + AGI_bs_point_size(span));
    return out;
}

TEST(agPowerAlgebra, Spans)
{
    ag_spline* A = powerSpan({{1, 0}, {0, 1}}, 2, 0);                // (1, s)
    // Read by columns, x = 2 + s^2, y = 1 + 3s and the weight is 1 + 0.5s + 2s^2.
    ag_spline* B = powerSpan({{2, 1, 1}, {0, 3, 0.5}, {1, 0, 2}}, 2, -1);  // weights 1, 0.5, 2
    Result r = run([&](double* R, int* d) { ag_pow_PdotP(A, A, R, d, 2); });
    EXPECT_EQ(r.degree, 2);
    EXPECT_EQ(r.coefficients, guarded({1, 0, 1})) << "(1, s).(1, s) = 1 + s^2";
    // 1 * (2 + s^2) + s * (1 + 3s) = 2 + s + 4s^2. The degree is still 1 + 2 = 3, so a zero s^3
    // coefficient is written and expected.
    r = run([&](double* R, int* d) { ag_pow_PdotP(A, B, R, d, 2); });
    EXPECT_EQ(r.degree, 3);
    EXPECT_EQ(r.coefficients, guarded({2, 1, 4, 0})) << "the weights stay out of the dot";
    r = run([&](double* R, int* d) { ag_pow_PdotP(A, nullptr, R, d, 2); });
    EXPECT_EQ(r.degree, -1);
    r = run([&](double* R, int* d) { ag_pow_wts(A, R, d); });
    EXPECT_EQ(r.degree, 0);
    EXPECT_EQ(r.coefficients, guarded({1})) << "a polynomial span weighs 1";
    r = run([&](double* R, int* d) { ag_pow_wts(B, R, d); });
    EXPECT_EQ(r.degree, 2);
    EXPECT_EQ(r.coefficients, guarded({1, 0.5, 2}));

    // Derivative spans: of degree 1 the constant a1; of degree 2 (a1, 2 a2),
    // weights included, and the span's knots.
    *A->node0->t = 2;
    *A->noden->t = 5;
    // The knots 2 and 5 are 3 apart, yet the expected derivative is a1 undivided: it is taken with
    // respect to s in [0, 1], not the knot parameter.
    ag_spline* dA = ag_bs_Pow_der(A, nullptr);
    ASSERT_NE(dA, nullptr);
    EXPECT_EQ(dA->degree, 0);
    EXPECT_EQ(coefficientsOf(dA), (std::vector<Poly>{{0, 1}}));
    EXPECT_EQ(*dA->node0->t, 2.0);
    ag_Bez_ret(&dA);
    *B->node0->t = 2;
    *B->noden->t = 5;
    ag_spline* dB = ag_bs_Pow_der(B, nullptr);
    ASSERT_NE(dB, nullptr);
    // (0, 3, 0.5) and twice (1, 0, 2). The weight column is differentiated like a coordinate, so
    // this is the derivative of the homogeneous curve, not of the Euclidean point.
    EXPECT_EQ(coefficientsOf(dB), (std::vector<Poly>{{0, 3, 0.5}, {2, 0, 4}}));
    EXPECT_EQ(*dB->node0->t, 2.0);
    EXPECT_EQ(*dB->node0->next->t, 5.0);
    // A has the right degree, 1, but no weights, so it cannot hold the derivative of B. It stays
    // with the test and is returned below.
    EXPECT_EQ(ag_bs_Pow_der(B, A), nullptr) << "a result buffer of another shape";
    ag_spline* buffer = ag_Bez_get(1, -1, 0, 2);
    // Success gives back the buffer itself, not a new span, so it is returned to the store just
    // once.
    EXPECT_EQ(ag_bs_Pow_der(B, buffer), buffer);
    EXPECT_EQ(coefficientsOf(buffer), coefficientsOf(dB));
    EXPECT_EQ(ag_bs_Pow_der(nullptr, nullptr), nullptr);
    ag_Bez_ret(&buffer);
    ag_Bez_ret(&dB);
    ag_Bez_ret(&A);
    ag_Bez_ret(&B);
}

TEST(agPointBuilder, Cases)
{
    ag_point* origin = ag_bld_pt(3, nullptr);
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->dim, 3);
    EXPECT_EQ(std::vector<double>(origin->array, origin->array + 3), (std::vector<double>{0, 0, 0}));
    ag_delete(&origin);

    double lent[2] = {1, 2};
    EXPECT_EQ(ag_bld_pt(0, lent), nullptr) << "an array without a dimension";
    // With no array, a negative dimension is taken as 0 and still yields a point, unlike the
    // refused call above.
    ag_point* none = ag_bld_pt(-2, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->dim, 0);
    EXPECT_EQ(none->array, nullptr);
    ag_delete(&none);

    // A lent array: the point uses it as it is and is detached before deleting.
    ag_point* borrowed = ag_bld_pt(2, lent);
    ASSERT_NE(borrowed, nullptr);
    EXPECT_EQ(borrowed->array, lent);
    borrowed->array = nullptr;
    ag_delete(&borrowed);
    EXPECT_EQ(lent[1], 2.0);

    // An array of the library's memory passes to the point, which frees it.
    double* given = ag_al_dbl(2);
    given[0] = 4;
    given[1] = 5;
    ag_point* owner = ag_bld_pt(2, given);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->array, given);
    ag_delete(&owner);
}

// The span of a rational quadratic Bezier arc P0, P1 (weight w), P2 in power
// form, homogeneous.
ag_spline* rationalArc(const double* P0, const double* P1, double w, const double* P2)
{
    ag_spline* bez = ag_Bez_get(2, 1, AG_BEZIER01, 2);
    const double* points[3] = {P0, P1, P2};
    const double weights[3] = {1, w, 1};
    int k = 0;
    for (ag_cnode* n = bez->node0; n; n = n->next, ++k) {
        // Coordinates go in without being multiplied by the weight, as rat 1 goes with here; the
        // converted span reports rat -1 and carries weighted coordinates.
        n->Pw[0] = points[k][0];
        n->Pw[1] = points[k][1];
        n->Pw[2] = weights[k];
    }
    return ag_bs_Bez_to_pow(bez);
}

// The point of a power-form span at s (Euclidean for a rational one).
std::vector<double> powerPoint(const ag_spline* span, double s)
{
    const int size = AGI_bs_point_size(span);
    std::vector<double> sum(std::size_t(size), 0.0);
    double power = 1.0;
    const ag_cnode* n = span->node0;
    for (int k = 0; k <= span->degree; ++k, n = n->next, power *= s)
        for (int i = 0; i < size; ++i)
            sum[std::size_t(i)] += power * n->Pw[i];
    // The weight sits at index dim and the loop stops before it, so the divisor stays unchanged
    // while the coordinates are divided.
    if (span->rat != 0)
        for (int i = 0; i < span->dim; ++i)
            sum[std::size_t(i)] /= sum[std::size_t(span->dim)];
    sum.resize(std::size_t(span->dim));
    return sum;
}

// The feet by the definition: sign changes of (X - P).X' on a fine grid, the
// derivative by central differences, each bisected.
std::vector<double> referenceFeet(const ag_spline* span, const double* P, double lo, double hi)
{
    const auto g = [&](double s) {
        // Rounding in the difference quotient is roughly 1e-16 / 1e-6 = 1e-10, which is why
        // callers compare feet to 1e-9 and not tighter.
        const double h = 1e-6;
        const std::vector<double> X = powerPoint(span, s), A = powerPoint(span, s - h), B = powerPoint(span, s + h);
        double dot = 0.0;
        for (int i = 0; i < span->dim; ++i)
            dot += (X[std::size_t(i)] - P[i]) * (B[std::size_t(i)] - A[std::size_t(i)]) / (2 * h);
        return dot;
    };
    std::vector<double> feet;
    // Two feet within one step cancel their sign change and go unseen, so test points need feet
    // further apart than 1/4000 of the range.
    const int steps = 4000;
    for (int i = 0; i < steps; ++i) {
        double a = lo + (hi - lo) * i / steps, b = lo + (hi - lo) * (i + 1) / steps;
        if (g(a) == 0.0)
            feet.push_back(a);
        if ((g(a) < 0) == (g(b) < 0) || g(b) == 0.0)
            continue;
        // Sixty halvings shrink a step far below double precision. The conditional picks which end
        // to overwrite: the one whose sign matches the midpoint's, so the crossing stays between a
        // and b.
        for (int k = 0; k < 60; ++k) {
            const double m = (a + b) / 2;
            ((g(a) < 0) == (g(m) < 0) ? a : b) = m;
        }
        feet.push_back((a + b) / 2);
    }
    return feet;
}

TEST(agPerpFeet, StraightSpanGivesTheProjection)
{
    // The line from A = (0, 0) to B = (2, 1), over its knots [1, 3] (AG_POWER)
    // or over [0, 1] (AG_POWER01).
    struct Case
    {
        const char* name;
        int ctype;
        double Q[2];
        int count;
    };
    const Case cases[] = {
        {"beside, in knot units", AG_POWER, {0.5, 1.5}, 1},
        {"beside, in the unit range", AG_POWER01, {0.5, 1.5}, 1},
        {"on the line", AG_POWER, {1.0, 0.5}, 1},
        {"beyond the end", AG_POWER, {4.0, 3.0}, 0},
    };
    for (const Case& c : cases) {
        // Both types get the same coefficients, A and B - A; the type changes the unit of the
        // range and of the roots.
        ag_spline* span = powerSpan({{0, 0}, {2, 1}}, 2, 0, c.ctype);
        *span->node0->t = 1;
        *span->noden->t = 3;
        const double range[2] = {c.ctype == AG_POWER ? 1.0 : 0.0, c.ctype == AG_POWER ? 3.0 : 1.0};
        double roots[8];
        ASSERT_EQ(ag_prp_pow(c.Q, span, range, roots), c.count) << c.name;
        if (c.count == 1) {
            // A is the origin and B - A = (2, 1). For (0.5, 1.5), s = 2.5 / 5 = 0.5, which is 2 in
            // knot units. For (4, 3), s = 2.2 lies past the end, hence no foot.
            const double s = (c.Q[0] * 2 + c.Q[1] * 1) / 5.0;  // (Q - A).(B - A) / |B - A|^2
            EXPECT_NEAR(roots[0], c.ctype == AG_POWER ? 1 + 2 * s : s, 1e-12) << c.name;
        }
        ag_Bez_ret(&span);
    }
}

TEST(agPerpFeet, CubicSpanAgreesWithTheDefinition)
{
    ag_spline* span = powerSpan({{0, 0}, {3, 0}, {-3, 4}, {1, -3}}, 2, 0);
    const double points[3][2] = {{0.4, 0.6}, {1.0, -2.0}, {0.2, 0.1}};
    for (const double* Q : points) {
        const double range[2] = {0, 1};
        // (X - Q).X' has degree 3 + 2 = 5 for a cubic, so at most five isolated feet need room.
        double roots[8];
        const int count = ag_prp_pow(Q, span, range, roots);
        const std::vector<double> expected = referenceFeet(span, Q, 0, 1);
        // The counts must agree before the loop indexes both lists. The reference runs upwards
        // through the range, so the solver's roots are expected in ascending order too.
        ASSERT_EQ(count, int(expected.size())) << Q[0] << ", " << Q[1];
        for (int i = 0; i < count; ++i)
            EXPECT_NEAR(roots[i], expected[std::size_t(i)], 1e-9) << Q[0] << ", " << Q[1];
    }
    ag_Bez_ret(&span);
}

TEST(agPerpFeet, RationalArcs)
{
    const double P0[2] = {1, 0}, P1[2] = {1, 1}, P2[2] = {0, 1};
    // The middle weight sqrt(0.5) is the cosine of half the 90 degree sweep, which makes the arc
    // an exact quarter of the unit circle.
    ag_spline* arc = rationalArc(P0, P1, std::sqrt(0.5), P2);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->rat, -1);
    const double range[2] = {0, 1};
    double roots[8];
    const double centre[2] = {0, 0};
    // The distance from the centre is constant, so the foot condition vanishes everywhere. The
    // result -1 keeps this apart from 0, which means no foot.
    EXPECT_EQ(ag_prp_pow(centre, arc, range, roots), -1) << "every point of the arc is a foot";

    // From a point at 30 degrees, outside and inside the circle: one foot, the
    // point of the arc at 30 degrees.
    for (double radius : {2.0, 0.5}) {
        const double angle = M_PI / 6;
        const double Q[2] = {radius * std::cos(angle), radius * std::sin(angle)};
        ASSERT_EQ(ag_prp_pow(Q, arc, range, roots), 1) << radius;
        // The root is the span's parameter, not an angle, so the point is evaluated first. The
        // circle's other foot, at 210 degrees, is off this arc, which leaves one.
        const std::vector<double> X = powerPoint(arc, roots[0]);
        EXPECT_NEAR(std::atan2(X[1], X[0]), angle, 1e-12) << radius;
        EXPECT_NEAR(std::hypot(X[0], X[1]), 1.0, 1e-12) << radius;
        const std::vector<double> expected = referenceFeet(arc, Q, 0, 1);
        ASSERT_EQ(expected.size(), 1u);
        EXPECT_NEAR(roots[0], expected[0], 1e-9) << radius << ": the ordinary coordinates agree";
    }
    ag_Bez_ret(&arc);
}

} // namespace
