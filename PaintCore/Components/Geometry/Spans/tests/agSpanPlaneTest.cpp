/*
 * Checks the Newton iteration that meets one spline span with the line or plane through P0 with
 * normal N. Each call starts from the guess in t and returns the number of evaluations used, or 0
 * when it found no meeting. Hand-built spans come first, with answers that follow by simple
 * arithmetic; seeded cubics come last, compared with roots found by sampling and bisection. The
 * iteration works on the spline's current span, so the seeded test sets bs->node before it calls.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agSplineReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Each end knot is repeated degree times, not degree + 1, so there are degree - 1 more knots than
// control points. Degree 3 with inner {1, 2} over [0, 3] gives 0 0 0 1 2 3 3 3: eight knots for
// six points.
std::vector<double> clampedKnots(int degree, std::vector<double> inner, double a, double b)
{
    std::vector<double> knots(degree, a);
    knots.insert(knots.end(), inner.begin(), inner.end());
    knots.insert(knots.end(), degree, b);
    return knots;
}

} // namespace

TEST(agSpanPlane, StraightAndParallelSpans)
{
    // On [1, 3] this is X(t) = (t - 1)(1, 1, 1), so the plane z = 1 is met at t = 2. N has length
    // 2, so the result may not rely on a unit normal.
    ag_spline* line = agMakeSpline({1, 3, false, {1, 3}, {0, 0, 0, 2, 2, 2}});
    const double P0[3] = {0, 0, 1}, N[3] = {0, 0, 2};
    double t = 1.2, X[3];
    EXPECT_EQ(ag_x_esp_pln_it(line, &t, P0, N, X, AG_tol_dist), 2) << "Newton is exact at once";
    EXPECT_NEAR(t, 2, 1e-15);
    EXPECT_NEAR(X[2], 1, 1e-15);

    ag_spline* flat = agMakeSpline({1, 3, false, {1, 3}, {0, 0, 0, 2, 2, 0}});
    t = 1.7;
    EXPECT_EQ(ag_x_esp_pln_it(flat, &t, P0, N, X, AG_tol_dist), 0);
    EXPECT_EQ(t, 1.7) << "parallel: the guess stays";

    // Its power form answers alike.
    ag_spline* pow = ag_bs_Bez_to_pow(ag_Bez_copy(line, nullptr));
    t = 2.9;
    EXPECT_EQ(ag_x_esp_pln_it(pow, &t, P0, N, X, AG_tol_dist), 2);
    EXPECT_NEAR(t, 2, 1e-15);
    ag_Bez_ret(&pow);

    // A plane the span does not reach: the evaluations run out.
    const double far[3] = {0, 0, 9};
    t = 2.5;
    EXPECT_EQ(ag_x_esp_pln_it(line, &t, far, N, X, AG_tol_dist), 0);
    EXPECT_EQ(t, 2.5);
    EXPECT_NEAR(X[0], 1.5, 1e-15) << "the point at the guess";

    const double nan[3] = {0, NAN, 0};
    t = 2;
    EXPECT_EQ(ag_x_esp_pln_it(line, &t, nan, N, X, AG_tol_dist), 0);
    EXPECT_EQ(ag_x_esp_pln_it(line, &t, P0, nan, X, AG_tol_dist), 0);
    t = NAN;
    EXPECT_EQ(ag_x_esp_pln_it(line, &t, P0, N, X, AG_tol_dist), 0);
    ag_db_bs(&line);
    ag_db_bs(&flat);
}

// x(t) = t^2 against x = 0.81 from t = 0.3: the Newton step reaches 1.5, past
// the span's end; halved it lands on the root 0.9 itself.
TEST(agSpanPlane, AnOvershootingStepIsHalvedBeforeItIsClamped)
{
    ag_spline* parabola = agMakeSpline({2, 2, false, {0, 0, 1, 1}, {0, 0, 0, 0, 1, 0}});
    const double P0[2] = {0.81, 0}, N[2] = {1, 0};
    double t = 0.3, X[2];
    EXPECT_EQ(ag_x_esp_pln_it(parabola, &t, P0, N, X, AG_tol_dist), 2);
    EXPECT_NEAR(t, 0.9, 1e-15);
    ag_db_bs(&parabola);
}

TEST(agSpanPlane, SeededCubicSpansMeetTheirBracketedRoots)
{
    std::mt19937 random(123);
    std::uniform_real_distribution<double> coordinate(-2, 2);
    int found = 0;
    for (int trial = 0; trial < 50; ++trial) {
        agSplineData s{3, 3, false, clampedKnots(3, {1, 2}, 0, 3), {}};
        for (int i = 0; i < 3 * 6; ++i)
            s.points.push_back(coordinate(random));
        ag_spline* bs = agMakeSpline(s);
        ag_cnode* span = bs->node0;
        for (int i = 0; i < trial % 3; ++i)
            span = span->next;
        const double a = *span->t, b = *span->next->t;
        const double P0[3] = {coordinate(random), coordinate(random), coordinate(random)};
        const double N[3] = {coordinate(random), coordinate(random), coordinate(random)};
        auto f = [&](double t) {
            const auto X = agReferenceEval(s, t, 0)[0];
            return (P0[0] - X[0]) * N[0] + (P0[1] - X[1]) * N[1] + (P0[2] - X[2]) * N[2];
        };
        // The roots of the span, bracketed by sampling and bisected.
        std::vector<double> roots;
        // A sign change across one of 400 steps brackets a root, and 100 halvings shrink the
        // bracket to the limit of a double. A root that only touches zero, or two roots inside one
        // step, shows no sign change and is not listed.
        for (int i = 0; i < 400; ++i) {
            double lo = a + (b - a) * i / 400, hi = a + (b - a) * (i + 1) / 400;
            if ((f(lo) < 0) == (f(hi) < 0))
                continue;
            for (int k = 0; k < 100; ++k) {
                const double mid = 0.5 * (lo + hi);
                ((f(mid) < 0) == (f(lo) < 0) ? lo : hi) = mid;
            }
            roots.push_back(0.5 * (lo + hi));
        }
        double t = a + (b - a) * 0.5, X[3];
        bs->node = span;
        int evaluations;
        {
            agCountingHooks hooks;
            evaluations = ag_x_esp_pln_it(bs, &t, P0, N, X, 1e-12);
            EXPECT_EQ(hooks.allocations(), 0) << "trial " << trial;
        }
        EXPECT_EQ(bs->node, span) << "trial " << trial << ": the current span is put back";
        // Zero is a valid answer here, since a random plane may miss the span. nearest starts at
        // 1e9, so an answer on a span with no bracketed root fails.
        if (evaluations > 0) {
            ++found;
            double nearest = 1e9;
            for (double r : roots)
                nearest = std::min(nearest, std::fabs(r - t));
            EXPECT_LE(nearest, 1e-12) << "trial " << trial;
            EXPECT_LE(evaluations, 17);
        }
        ag_db_bs(&bs);
    }
    // Keeps the test from passing when nearly every trial answers 0 and skips the root checks.
    EXPECT_GT(found, 10);
}
