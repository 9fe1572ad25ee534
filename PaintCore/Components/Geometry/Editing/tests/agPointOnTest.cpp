/*
 * Builds small splines whose geometry is known in closed form and asks whether given points lie on
 * them, and at which parameter. One group of queries answers through the return value, t and err;
 * the tolerance group fills an ag_pt_on_eps_res, which reports a hit at a knot separately from a
 * candidate inside a span. Where the parameter is not known beforehand, the tests evaluate the
 * spline at the returned parameter and compare points. Whole-spline queries must also leave the
 * current span at node0, which two of the tests check after their calls. The splines are built
 * inside the tests and deleted there.
 */
#include "agCircleForm.h"
#include "agGeometry.h"
#include "agLockCounter.h"
#include "agSplineReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Serves both as the middle weight of the quarter arc and as either coordinate of the arc's
// midpoint.
const double kHalfRoot2 = std::sqrt(0.5);

// The quarter of the unit circle from (1, 0) to (0, 1) as one rational span.
ag_spline* quarterArc(int dim, bool homogeneous)
{
    // Entries are x, y, weight, with the corner (1, 1) given unweighted. At t = 0.5 both
    // coordinates are (0.25 + 0.5 * 0.7071) / (0.5 + 0.5 * 0.7071) = 0.7071, which is on the
    // circle.
    std::vector<double> points{1, 0, 1, 1, 1, kHalfRoot2, 0, 1, 1};
    if (dim == 3)
        points = {1, 0, 0, 1, 1, 1, 0, kHalfRoot2, 0, 1, 0, 1};
    ag_spline* bs = agMakeSpline({2, dim, true, {0, 0, 1, 1}, points});
    // The conversion changes how the points are stored and not the curve, so the same expected
    // values hold for both variants.
    if (homogeneous)
        ag_bs_to_hom(bs);
    return bs;
}

// The buffer holds dim doubles, so a rational spline yields its real coordinates without a weight.
std::vector<double> at(ag_spline* bs, double t)
{
    std::vector<double> X(std::size_t(bs->dim));
    ag_eval_bs_0(bs, X.data(), t);
    return X;
}

// Uses the lock count as a measure of how many spans were converted. The start must cost none, and
// a joint must cost no more than a point inside the first span.
TEST(agPointOn, TheStartIsFoundBeforeAnySpanIsConverted)
{
    // The polyline runs (0, 0), (1, 0), (1, 1), (2, 1) over knots 0 to 3, so a parameter is the
    // span's index plus the fraction along it: (1, 0.5) is at 1.5.
    ag_spline* bs = agMakeSpline({1, 2, false, {0, 1, 2, 3}, {0, 0, 1, 0, 1, 1, 2, 1}});
    ag_box(bs);
    struct Case
    {
        const char* name;
        std::vector<double> P;
        int on;
        double t;
    };
    // The order matters: the lock checks after the loop pick the first three rows by index, and
    // the loop bound and the locks array both assume six rows.
    const Case cases[] = {
        {"the start", {0, 0}, 1, 0},
        {"inside the first span", {0.25, 0}, 1, 0.25},
        {"the end of the first span", {1, 0}, 1, 1},
        {"inside the second span", {1, 0.5}, 1, 1.5},
        {"the end", {2, 1}, 1, 3},
        {"off the polyline", {0.5, 0.5}, 0, 0},
    };
    int locks[6];
    for (int i = 0; i < 6; ++i) {
        const Case& c = cases[i];
        agLockCounter counter;
        // Both outputs start at values no row expects, so a call that leaves err untouched, or t
        // untouched on a hit, fails the test.
        double t = -1;
        int err = 9;
        const int on = ag_pt_on_bs(bs, c.P.data(), &t, &err, 1e-6);
        // Read straight after the query so that the count covers the query alone.
        locks[i] = counter.locks();
        EXPECT_EQ(on, c.on) << c.name;
        EXPECT_EQ(err, 0) << c.name;
        if (c.on) {
            EXPECT_NEAR(t, c.t, 1e-12) << c.name;
        }
        EXPECT_EQ(bs->node, bs->node0) << c.name << ": the current span is put back";
    }
    EXPECT_EQ(locks[0], 0) << "no span converted for the start";
    EXPECT_GT(locks[1], 0);
    // The second span's control box holds the joint too: only the first was converted.
    EXPECT_EQ(locks[2], locks[1]) << "the first span claims its end";
    ag_db_bs(&bs);
}

// Tolerances: parameters within 1e-12, distances as the eps given.
TEST(agPointOn, ALineSpan)
{
    // The segment is 3 long and its knots span 1 to 4, so a point on it at x has the parameter 1 +
    // x.
    ag_spline* bs = agMakeSpline({1, 2, false, {1, 4}, {0, 0, 3, 0}});
    struct Case
    {
        const char* name;
        std::vector<double> P;
        double eps;
        int on;
        double t;
    };
    // The misses have expected parameters as well. Beyond the end, t stops at 4. Beside the
    // segment, t follows the distance from the start and not the foot: the distance to (1, 0.01)
    // is sqrt(1.0001), slightly more than 1, so t is slightly more than 2.
    const Case cases[] = {
        {"a third of the way", {1, 0}, 1e-6, 1, 2},
        {"just beyond the end, within eps", {3 + 5e-7, 0}, 1e-6, 1, 4},
        {"beyond the end", {3.5, 0}, 1e-6, 0, 4},
        {"beside the segment", {1, 0.01}, 1e-6, 0, 1 + 3 * std::sqrt(1.0001) / 3},
    };
    for (const Case& c : cases) {
        double t = -1;
        EXPECT_EQ(ag_pt_on_line(bs, c.P.data(), &t, c.eps), c.on) << c.name;
        EXPECT_NEAR(t, c.t, 1e-12) << c.name;
    }
    ag_db_bs(&bs);

    // Rational segments, stored either way, with weights 1 and 3.
    for (bool homogeneous : {false, true}) {
        // The unequal weights separate parameter from distance. At t = 0.4 the end weights are 0.6
        // * 1 and 0.4 * 3, so the point lies 1.2 / 1.8 = 2/3 of the way along, and a solver that
        // ignored weights would return 0.667.
        ag_spline* r = agMakeSpline({1, 2, true, {0, 1}, {0, 0, 1, 4, 2, 3}});
        if (homogeneous)
            ag_bs_to_hom(r);
        const auto P = at(r, 0.4);
        double t = -1;
        EXPECT_EQ(ag_pt_on_line(r, P.data(), &t, 1e-9), 1) << homogeneous;
        EXPECT_NEAR(t, 0.4, 1e-12) << homogeneous;
        int err = 0;
        EXPECT_EQ(ag_pt_on_bs(r, P.data(), &t, &err, 1e-9), 1) << homogeneous;
        EXPECT_NEAR(t, 0.4, 1e-12) << homogeneous;
        ag_db_bs(&r);
    }
}

// Calls the conic query directly on one span, with points chosen to be settled at different
// stages: by the control triangle, by the curve itself, or by closeness to an end.
TEST(agPointOn, AConicSpan)
{
    ag_spline* arc = quarterArc(2, false);
    struct Case
    {
        const char* name;
        std::vector<double> P;
        int on;
        double f;  // the parameter, or -1 for "evaluates back to P"
    };
    const double a = 0.3;
    // The triangle has corners (1, 0), (1, 1) and (0, 1). The point (0.9, 0.5) is inside it but
    // has radius 1.03, about 0.03 off the arc; (0.3, 0.3) has x + y below 1 and is outside. The
    // last row is 1e-11 from the start and must give exactly 0.
    const Case cases[] = {
        {"the middle of the arc", {kHalfRoot2, kHalfRoot2}, 1, 0.5},
        {"on the arc", {std::cos(a), std::sin(a)}, 1, -1},
        {"on the arc near its end", {std::cos(1.5), std::sin(1.5)}, 1, -1},
        {"inside the triangle, off the arc", {0.9, 0.5}, 0, 0},
        {"outside the triangle", {0.3, 0.3}, 0, 0},
        {"an end within the knot tolerance", {std::cos(1e-11), std::sin(1e-11)}, 1, 0},
    };
    for (const Case& c : cases) {
        double t = -1;
        int err = 9;
        const int on = ag_pt_on_conic(arc, nullptr, c.P.data(), &t, &err, 1e-6);
        EXPECT_EQ(on, c.on) << c.name;
        EXPECT_EQ(err, 0) << c.name;
        if (!on)
            continue;
        // A known parameter is compared exactly; otherwise t is judged by the point it evaluates
        // to, because a rational arc's parameter is not proportional to its angle.
        if (c.f >= 0) {
            EXPECT_EQ(t, c.f) << c.name;
        } else {
            const auto X = at(arc, t);
            EXPECT_NEAR(X[0], c.P[0], 1e-12) << c.name;
            EXPECT_NEAR(X[1], c.P[1], 1e-12) << c.name;
        }
    }
    double t;
    int err = 0;
    ag_spline* line = agMakeSpline({1, 2, false, {0, 1}, {0, 0, 1, 0}});
    const double P[2] = {0.5, 0};
    // The point does lie on this line, so the 0 comes from the refusal of the degree, and err
    // tells that apart from an ordinary miss.
    EXPECT_EQ(ag_pt_on_conic(line, nullptr, P, &t, &err, 1e-6), 0);
    EXPECT_EQ(err, 1) << "not of degree 2";
    ag_db_bs(&line);
    ag_db_bs(&arc);
}

// Covers storage and dimension: a homogeneous arc, a planar arc in space, and general rational
// cubics.
TEST(agPointOn, HomogeneousSpansAndTheConicsPlane)
{
    // The same arc stored homogeneously, with its weights other than 1.
    ag_spline* arc = quarterArc(2, true);
    const double a = 1.1;
    const double P[2] = {std::cos(a), std::sin(a)};
    double t = -1;
    int err = 0;
    // An assertion and not an expectation, since the lines below evaluate the arc at t and would
    // mean nothing after a miss.
    ASSERT_EQ(ag_pt_on_bs(arc, P, &t, &err, 1e-9), 1);
    const auto X = at(arc, t);
    EXPECT_NEAR(X[0], P[0], 1e-12);
    EXPECT_NEAR(X[1], P[1], 1e-12);
    ag_db_bs(&arc);

    // A point below or above a 3-D arc's plane is off it.
    ag_spline* arc3 = quarterArc(3, false);
    struct Case
    {
        const char* name;
        double dz;
        int on;
    };
    const Case cases[] = {{"in the plane", 0, 1}, {"below", -0.01, 0}, {"above", 0.01, 0}};
    for (const Case& c : cases) {
        // The arc's midpoint shifted along z, so its x and y always match the curve and the
        // distance from the plane alone decides.
        const double Q[3] = {kHalfRoot2, kHalfRoot2, c.dz};
        EXPECT_EQ(ag_pt_on_conic(arc3, nullptr, Q, &t, &err, 1e-6), c.on) << c.name;
    }
    ag_db_bs(&arc3);

    // Seeded homogeneous cubics: the projection zeros give the parameter.
    std::mt19937 random(44);
    // Weights stay positive, which keeps the denominator away from zero, and the parameter stays
    // clear of both ends so that an end test cannot answer.
    std::uniform_real_distribution<double> coordinate(-2, 2), weight(0.4, 2.5), where(0.05, 0.95);
    for (int trial = 0; trial < 20; ++trial) {
        agSplineData s{3, 3, true, {0, 0, 0, 1, 1, 1}, {}};
        for (int i = 0; i < 4; ++i)
            s.points.insert(s.points.end(), {coordinate(random), coordinate(random), coordinate(random),
                                             weight(random)});
        ag_spline* bs = agMakeSpline(s);
        ag_bs_to_hom(bs);
        const double want = where(random);
        const auto Q = at(bs, want);
        ASSERT_EQ(ag_pt_on_bs(bs, Q.data(), &t, &err, 1e-9), 1) << "trial " << trial;
        // Points are compared instead of t and want, since a cubic can pass through the same point
        // at two parameters.
        const auto Y = at(bs, t);
        EXPECT_LE(std::sqrt(std::pow(Y[0] - Q[0], 2) + std::pow(Y[1] - Q[1], 2) + std::pow(Y[2] - Q[2], 2)), 1e-9)
            << "trial " << trial;
        ag_db_bs(&bs);
    }
}

TEST(agPointOn, ZeroLengthSpansAreSkipped)
{
    // Degree 2 with a double knot at 1: the middle span is empty.  The curve
    // runs straight to (1, 0), then straight up.
    ag_spline* bs = agMakeSpline({2, 2, false, {0, 0, 1, 1, 2, 2}, {0, 0, 0.5, 0, 1, 0, 1, 0.5, 1, 1}});
    // The count includes the empty span [1, 1] between [0, 1] and [1, 2]; the search has to step
    // over it to reach the point.
    ASSERT_EQ(bs->span_count, 3);
    const double P[2] = {1, 0.75};
    double t = -1;
    int err = 0;
    ASSERT_EQ(ag_pt_on_bs(bs, P, &t, &err, 1e-9), 1);
    // The last span's control points (1, 0), (1, 0.5), (1, 1) are evenly spaced, so height 0.75 is
    // at 1 + 0.75.
    EXPECT_NEAR(t, 1.75, 1e-12);
    ag_db_bs(&bs);
}

// The tolerance is max(eps, AG_tol_dist) = 1e-6 throughout.
TEST(agPointOn, ToleranceTestsReportEndsAndCandidates)
{
    // Parameter and x coordinate are equal along this line, so each expected parameter can be read
    // off the point.
    ag_spline* bs = agMakeSpline({1, 2, false, {0, 1, 2}, {0, 0, 1, 0, 2, 0}});
    struct Case
    {
        const char* name;
        std::vector<double> P;
        double eps;
        int on;
        int endOn;
        double endT;
        int inOn;
        double inT;
    };
    // A point near a knot, the inner joint included, sets both flags: end_t is the knot itself and
    // in_t the nearer foot. For (1 + 3e-7, 0) these are 1 and 1 + 3e-7.
    const Case cases[] = {
        {"near the start, tiny eps", {5e-7, 0}, 1e-12, 1, 1, 0, 1, 5e-7},
        {"near the joint", {1 + 3e-7, 0}, 0, 1, 1, 1, 1, 1 + 3e-7},
        {"near the end", {2, 4e-7}, 1e-9, 1, 1, 2, 1, 2},
        {"beyond the tolerance", {2 + 2e-6, 0}, 1e-9, 0, 0, 0, 0, 0},
        {"inside a span: the foot", {0.5, 0}, 1e-9, 1, 0, 0, 1, 0.5},
        {"beside the second span: its foot", {1.25, 5e-7}, 1e-9, 1, 0, 0, 1, 1.25},
    };
    for (const Case& c : cases) {
        ag_pt_on_eps_res res{};
        // Neither flag can end as 7, so the call has to write both, on a miss too.
        res.in_on = res.end_on = 7;
        EXPECT_EQ(ag_pt_on_bs_eps(c.P.data(), bs, &res, c.eps), c.on) << c.name;
        EXPECT_EQ(res.end_on, c.endOn) << c.name;
        EXPECT_EQ(res.in_on, c.inOn) << c.name;
        if (c.endOn) {
            EXPECT_EQ(res.end_t, c.endT) << c.name;
        }
        if (c.inOn) {
            EXPECT_NEAR(res.in_t, c.inT, 1e-12) << c.name;
        }
        EXPECT_EQ(bs->node, bs->node0) << c.name;
    }
    ag_db_bs(&bs);

    // A span carrying a precision form takes its candidates from the form.
    ag_spline* quarter = agCircleSpline(1.0, 0.0, M_PI / 2, 2, 1);
    // The expected parameter equals the angle 0.6, as this quarter circle is parametrized from 0
    // to pi / 2.
    const double Q[2] = {std::cos(0.6), std::sin(0.6)};
    ag_pt_on_eps_res res{};
    EXPECT_EQ(ag_pt_on_Bez_eps(Q, quarter, &res, 0), 1);
    EXPECT_EQ(res.end_on, 0);
    EXPECT_EQ(res.in_on, 1);
    EXPECT_NEAR(res.in_t, 0.6, 1e-9);
    EXPECT_NEAR(res.in_dist, 0, 1e-9);
    // The nearer end is reported even with end_on at 0. The chord to the start is 2 sin(0.3) =
    // 0.591, while the one to the other end is about 0.933.
    EXPECT_NEAR(res.end_dist, std::sqrt(2 - 2 * std::cos(0.6)), 1e-12) << "the start is nearer";
    EXPECT_EQ(res.end_t, 0);
    ag_db_bs(&quarter);
}

// The hint 1.5 falls in the second spline's range. Without a hint the search must still reach that
// spline and give the same answer, and a point on neither must end the search with 0.
TEST(agPointOn, CurvesTryTheHintFirstThenTheRing)
{
    ag_spline* a = agMakeSpline({1, 2, false, {0, 1}, {0, 0, 1, 0}});
    ag_spline* b = agMakeSpline({1, 2, false, {1, 2}, {1, 0, 1, 1}});
    ag_curve* crv = agMakeCurve({a, b}, 0);
    const double onB[2] = {1, 1}, off[2] = {3, 3};
    const double hint = 1.5;
    ag_pt_on_eps_res res{};
    EXPECT_EQ(ag_pt_on_crv_eps(onB, crv, &hint, &res, 0), 1);
    EXPECT_EQ(res.end_t, 2);
    EXPECT_EQ(ag_pt_on_crv_eps(onB, crv, nullptr, &res, 0), 1);
    EXPECT_EQ(res.end_t, 2);
    EXPECT_EQ(ag_pt_on_crv_eps(off, crv, nullptr, &res, 0), 0);
    ag_db_crv(&crv);
}

// The Bernstein coefficients of the Chebyshev polynomial T_n(2t - 1) on
// [0, 1], by its recurrence on Bernstein forms (products and degree raises
// only, so no cancellation of large power coefficients).
std::vector<double> chebyshevBernstein(int n)
{
    // Here m is the number of coefficients, one more than the degree. Raising {1} gives {1, 1},
    // the same constant one degree higher.
    auto raise = [](const std::vector<double>& a) {
        const int m = int(a.size());
        std::vector<double> c(std::size_t(m + 1));
        for (int k = 0; k <= m; ++k)
            c[std::size_t(k)] = (k > 0 ? double(k) / m * a[std::size_t(k - 1)] : 0.0) +
                                (k < m ? (1.0 - double(k) / m) * a[std::size_t(k)] : 0.0);
        return c;
    };
    // 2 (2t - 1) a(t): the product with the line from -2 to 2.
    auto timesX = [](const std::vector<double>& a) {
        const int m = int(a.size()) - 1;
        std::vector<double> c(std::size_t(m + 2), 0.0);
        for (int k = 0; k <= m + 1; ++k) {
            // Both guards keep the index inside a, which has no entry m + 1 and none before 0.
            if (k <= m)
                c[std::size_t(k)] += -2.0 * (m + 1 - k) / (m + 1) * a[std::size_t(k)];
            if (k >= 1)
                c[std::size_t(k)] += 2.0 * k / (m + 1) * a[std::size_t(k - 1)];
        }
        return c;
    };
    std::vector<double> previous{1.0}, current{-1.0, 1.0};
    // Each pass forms 2x T_k - T_(k-1); the older term is two degrees lower, so it is raised twice
    // before subtracting. The first pass takes {2, -2, 2} minus {1, 1, 1} and gets {1, -3, 1},
    // which is T_2.
    for (int k = 1; k < n; ++k) {
        std::vector<double> next = timesX(current);
        const std::vector<double> older = raise(raise(previous));
        for (std::size_t i = 0; i < next.size(); ++i)
            next[i] -= older[i];
        previous = current;
        current = next;
    }
    return current;
}

// The span (t, T_7(2t - 1)) has a stationary distance from a point near it
// at each of its 7 zeros and 6 extrema: the point 0.02 off its last zero,
// t = (1 + cos(pi / 14)) / 2, lies on it within 0.03 (its foot there within
// 1e-3), though the 12 feet before that one would overfill a list of ten.
// (Much nearer, the rounding of the span's power form makes the point count
// as passed through, and the feet are not looked at.)
TEST(agPointOn, ToleranceTestKeepsEveryFootOfAHighDegreeSpan)
{
    const int n = 7;
    const std::vector<double> y = chebyshevBernstein(n);
    std::vector<double> knots(std::size_t(n), 0.0), points;
    knots.insert(knots.end(), std::size_t(n), 1.0);
    for (int k = 0; k <= n; ++k) {
        // Evenly spaced x coordinates make x(t) = t, so the span is the graph of the polynomial.
        points.push_back(double(k) / n);
        points.push_back(y[std::size_t(k)]);
    }
    ag_spline* bez = agMakeSpline({n, 2, false, knots, points});
    ASSERT_NE(bez, nullptr);
    const double tStar = (1 + std::cos(M_PI / (2 * n))) / 2;
    // The derivative of T_n(2t - 1) by t at this zero; with n = 7 it is about 63, so the curve is
    // nearly vertical there.
    const double slope = 2 * n * std::sin(n * M_PI / (2 * n)) / std::sin(M_PI / (2 * n));
    std::vector<double> P = at(bez, tStar);
    EXPECT_NEAR(P[1], 0.0, 1e-12) << "a zero of the reference";
    const double length = std::hypot(1.0, slope);
    const double offset = 0.02;
    // Moves along the unit normal (-slope, 1) / length, so the true foot stays close to tStar and
    // the distance is the offset.
    P[0] -= offset * slope / length;
    P[1] += offset / length;

    double touch[ag_meet_touch_roots(n)], feet[ag_meet_foot_roots(n)];
    int touches = 0, count = 0;
    ag_x_Bez_isph_eps(bez, P.data(), touch, &touches, feet, &count, 0.0);
    EXPECT_EQ(touches, 0) << "the point lies off the span: the feet decide";
    // Confirms that the fixture really puts at least ten feet ahead of the wanted one; the margin
    // 1e-6 keeps a foot at tStar itself out of the count.
    int before = 0;
    for (int i = 0; i < count; ++i)
        before += feet[i] < tStar - 1e-6 ? 1 : 0;
    ASSERT_GE(before, 10) << "the fixture must put ten feet before the point";

    ag_pt_on_eps_res res{};
    EXPECT_EQ(ag_pt_on_Bez_eps(P.data(), bez, &res, 1.5 * offset), 1);
    EXPECT_EQ(res.end_on, 0);
    EXPECT_EQ(res.in_on, 1);
    EXPECT_NEAR(res.in_t, tStar, 1e-3);
    EXPECT_NEAR(res.in_dist, offset, 1e-3);
    ag_db_bs(&bez);
}

} // namespace
