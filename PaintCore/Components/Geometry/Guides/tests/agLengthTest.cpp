/*
 * Tests arc length and its two inverses, the distance to a parameter and the point at a distance.
 * Expected values come from closed forms or from agReferenceLength, which does not use the
 * integration under test. Several tests also compare AGI_len_integrand_calls before and after a
 * call, to tell an answer taken from the kept length record from one computed anew. That counter
 * runs for the whole process, so differences count and not its value.
 */
#include "agEditSupport.h"
#include "agGeometry.h"
#include "agLengthSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The record belongs to the spline's sub list: the pointer is good until the list is cleared, the
// spline is measured anew or it is deleted.
const ag_lbs* kept(ag_spline* bs)
{
    return static_cast<const ag_lbs*>(ag_sub_str_get(&bs->sub, AG_SUB_LENGTH));
}

// A straight quadratic that runs forward to x = 4/3.3 and back to 0.7: its
// speed |4 - 6.6t| has a kink at t = 4/6.6, where the extrapolated sums
// converge only slowly.
agSplineData turningQuadratic()
{
    // The x values 0, 2 and 0.7 give the derivative 2 * (2 * (1 - t) - 1.3 * t) = 4 - 6.6t. The
    // knot list has 3 + 2 - 1 = 4 entries, each end knot repeated as often as the degree.
    return agSplineData{2, 2, false, {0, 0, 1, 1}, {0, 0, 2, 0, 0.7, 0}};
}
// Out to 4/3.3, about 1.212, and back to 0.7 makes 1.212 + 0.512, about 1.724.
const double kTurningLength = 2 * 4 / 3.3 - 0.7;

TEST(agLength, ClosedFormsAndKnownIntegrals)
{
    const double P0[2] = {1, 2}, P1[2] = {4, 6};
    ag_spline* line = ag_bs_line_2pt(P0, P1, 2);
    // The differences 3 and 4 give 5, compared exactly because a straight span is measured without
    // integration.
    EXPECT_EQ(ag_len_bs(line, nullptr, 1e-6), 5.0);
    ag_db_bs(&line);

    const double A[2] = {10, 0}, B[2] = {0, 10}, O[2] = {0, 0}, N[3] = {0, 0, -1};
    int code = -1;
    ag_spline* quarter = ag_bs_carc_radius(A, B, O, N, 2, &code, 10);
    ASSERT_EQ(code, 0);
    EXPECT_NEAR(ag_len_bs(quarter, nullptr, 1e-6), 5 * M_PI, 5 * M_PI * 1e-12);
    ag_db_bs(&quarter);

    // y = x^2 on [0, 1] as the quadratic Bezier (0, 0), (0.5, 0), (1, 1).
    const double points[] = {0, 0, 0.5, 0, 1, 1};
    ag_spline* parabola = ag_bs_array(2, 1, nullptr, 0, points, 2, 0, nullptr);
    int errors = -1;
    // The speed is sqrt(1 + 4x^2), whose integral over [0, 1] is sqrt(5) / 2 + asinh(2) / 4.
    EXPECT_NEAR(ag_len_bs(parabola, &errors, 1e-9), 1.4789428575445975, 1e-9);
    EXPECT_EQ(errors, 0);
    ag_db_bs(&parabola);
}

TEST(agLength, ArcThroughThreePoints)
{
    struct Case
    {
        const char* name;
        double P0[2], P1[2], P2[2];
        double expected;
    };
    const Case cases[] = {
        {"semicircle, P1 at its middle", {-3, 0}, {0, 3}, {3, 0}, M_PI * 6 / 2},
        {"quarter circle", {1, 0}, {std::sqrt(0.5), std::sqrt(0.5)}, {0, 1}, M_PI / 2},
        {"P1 = P0", {1, 1}, {1, 1}, {5, 4}, 0},
        {"collinear, P1 between", {0, 0}, {3, 4}, {6, 8}, 10},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ag_len_carc_3pt(c.P0, c.P1, c.P2, 2), c.expected, 1e-12 * (1 + c.expected)) << c.name;
}

TEST(agLength, SeededSplinesMatchTheChordSums)
{
    struct Case
    {
        const char* name;
        int degree;
        std::vector<double> interior;
        int dim;
        bool rational;
    };
    // The doubled knot 0.5 puts an empty span in the middle of the first spline, which has to add
    // nothing to the length.
    const Case cases[] = {
        {"cubic, 2-D", 3, {0.2, 0.5, 0.5, 0.7}, 2, false},
        {"cubic, 3-D, rational", 3, {0.3, 0.6}, 3, true},
        {"quintic, 2-D", 5, {0.25, 0.5, 0.75}, 2, false},
        {"quintic, 2-D, rational", 5, {0.4}, 2, true},
    };
    const double tol = 1e-8;
    for (unsigned seed = 1; seed <= 3; ++seed)
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + ", seed " + std::to_string(seed);
            const agSplineData data = agClampedData(c.degree, c.interior, c.dim, c.rational, seed);
            ag_spline* bs = agMakeSpline(data);
            int errors = -1;
            // ag_len_bs takes 1e-8 as given, whereas ag_len_crv would raise it to the distance
            // tolerance; hence the spline is measured directly.
            EXPECT_NEAR(ag_len_bs(bs, &errors, tol), agReferenceLength(data, 0, 1), tol) << name;
            EXPECT_EQ(errors, 0) << name;
            ag_db_bs(&bs);
        }
}

TEST(agLength, KeptLengthsAnswerWithoutEvaluating)
{
    ag_spline* bs = agMakeSpline(agClampedData(3, {0.3, 0.6}, 2, false, 5));
    const double first = ag_len_bs(bs, nullptr, 1e-4);
    long calls = AGI_len_integrand_calls();
    EXPECT_EQ(ag_len_bs(bs, nullptr, 1e-4), first) << "same tolerance";
    EXPECT_EQ(ag_len_bs(bs, nullptr, 1e-3), first) << "coarser tolerance";
    // Finer by 0.5e-6, which is below AG_tol_dist, so the record still answers; the request below
    // is finer by the full 1e-6 and does not get by with it.
    EXPECT_EQ(ag_len_bs(bs, nullptr, 1e-4 - 0.5e-6), first) << "finer by less than 1e-6";
    EXPECT_EQ(AGI_len_integrand_calls(), calls);

    ag_len_bs(bs, nullptr, 1e-4 - 1e-6);
    EXPECT_GT(AGI_len_integrand_calls(), calls) << "finer by 1e-6 recomputes";
    ASSERT_NE(kept(bs), nullptr);
    EXPECT_EQ(kept(bs)->tolerance, 1e-4 - 1e-6);

    // A tolerance of 0 or below falls back to the distance tolerance.
    ag_sub_str_clr(&bs->sub);
    ag_len_bs(bs, nullptr, 0);
    EXPECT_EQ(kept(bs)->tolerance, AG_tol_dist);
    // Cleared once more, or the record left by the call with 0 would answer the call with -5 and
    // the fallback would go untested.
    ag_sub_str_clr(&bs->sub);
    ag_len_bs(bs, nullptr, -5);
    EXPECT_EQ(kept(bs)->tolerance, AG_tol_dist);

    // Every non-empty span has its record, in order, summing to the total.
    int spans = 0;
    double sum = 0;
    // The span records form a ring, so the walk ends on returning to the first. The knots 0.3 and
    // 0.6 cut the range into the three spans expected.
    const ag_lsp* span = kept(bs)->first_span;
    do {
        ++spans;
        sum += span->length;
        span = span->next;
    } while (span != kept(bs)->first_span);
    EXPECT_EQ(spans, 3);
    EXPECT_DOUBLE_EQ(sum, kept(bs)->length);
    ag_db_bs(&bs);
}

TEST(agLength, CurveErrorsCountSplinesAndNonFiniteValuesStopAtOnce)
{
    ag_spline* good = agMakeSpline(agClampedData(3, {0.5}, 2, false, 1));
    ag_spline* bad1 = agMakeSpline(agClampedData(3, {0.5}, 2, false, 2));
    ag_spline* bad2 = agMakeSpline(agClampedData(3, {0.5}, 2, false, 3));
    // The shifts move the splines from [0, 1] to [1, 2] and [2, 3], so that the parameters run on
    // along the curve.
    AGI_bs_shift(bad1, 1);
    AGI_bs_shift(bad2, 2);
    // A point that went bad after construction: every span of both splines sees it.
    for (ag_spline* bs : {bad1, bad2})
        for (ag_cnode* n = bs->node0; n; n = n->next)
            n->Pw[0] = std::numeric_limits<double>::quiet_NaN();
    ag_curve* crv = agMakeCurve({good, bad1, bad2}, 0);
    const long calls = AGI_len_integrand_calls();
    int errors = -1;
    const double length = ag_len_crv(crv, &errors, 1e-6);
    // Two splines are bad with two spans each: the count is 2 and not 4, as a curve counts splines
    // and not spans.
    EXPECT_EQ(errors, 2);
    EXPECT_TRUE(std::isfinite(length));
    // Two splines of two spans each stop at their first values; the sound one converges.
    EXPECT_LT(AGI_len_integrand_calls() - calls, 5000);
    ag_db_crv(&crv);
}

TEST(agLength, SpanThatDoesNotConvergeKeepsItsLastExtrapolation)
{
    ag_spline* bs = agMakeSpline(turningQuadratic());
    const long calls = AGI_len_integrand_calls();
    int errors = 0;
    // The integration does not work finer than AG_tol_mach, so 1e-300 asks for the tightest
    // agreement there is, which the kink prevents.
    const double length = ag_len_bs(bs, &errors, 1e-300);
    EXPECT_EQ(errors, 1);
    // The first row takes the 2 end points and the 19 doublings add 1 + 2 + 4 + ... + 2^18 = 2^19
    // - 1 midpoints, 524289 values together.
    EXPECT_EQ(AGI_len_integrand_calls() - calls, 2 + (1L << 19) - 1) << "20 rows";
    EXPECT_NEAR(length, kTurningLength, 1e-9);
    EXPECT_EQ(kept(bs)->first_span->length, length) << "stored, not 0";
    EXPECT_EQ(kept(bs)->errors, 1);
    int again = 0;
    // 1e-3 is coarser than the kept tolerance, so the record answers. Its error count has to come
    // back with the length, or the caller would take a doubtful length for a converged one.
    ag_len_bs(bs, &again, 1e-3);
    EXPECT_EQ(again, 1) << "a kept length keeps its trouble";
    ag_db_bs(&bs);
}

TEST(agLength, DistanceToParameter)
{
    const agSplineData a = agClampedData(3, {0.5}, 2, false, 7);
    agSplineData b = agClampedData(3, {0.5}, 2, false, 8);
    // The second spline starts where the first ends.
    for (int c = 0; c < 2; ++c)
        b.points[std::size_t(c)] = a.points[a.points.size() - 2 + std::size_t(c)];
    for (double& k : b.knots)
        k += 1;
    ag_curve* crv = agMakeCurve({agMakeSpline(a), agMakeSpline(b)}, 0);
    const double La = agReferenceLength(a, 0, 1), total = La + agReferenceLength(b, 1, 2);
    struct Case
    {
        const char* name;
        double t;
        double expected;
    };
    // Past the joint the whole first spline counts: t = 1.6 gives La plus the length of b from 1
    // to 1.6. Parameters outside [0, 2] are held to the nearer end.
    const Case cases[] = {
        {"before the start", -1, 0},
        {"the start", 0, 0},
        {"inside the first span", 0.3, agReferenceLength(a, 0, 0.3)},
        {"the first spline's second span", 0.8, agReferenceLength(a, 0, 0.8)},
        {"the joint", 1, La},
        {"inside the second spline", 1.6, La + agReferenceLength(b, 1, 1.6)},
        {"the end", 2, total},
        {"beyond the end", 3, total},
    };
    for (const Case& c : cases) {
        int err = -1;
        // The curve is measured to at least the distance tolerance, 1e-6.
        EXPECT_NEAR(ag_crvd_fs_crv(crv, &err, c.t, 1e-9), c.expected, 1e-6) << c.name;
        EXPECT_EQ(err, 0) << c.name;
    }
    int err = 0;
    // A parameter that is not a number gives distance 0 with the error set, so a caller that
    // ignores err still gets a finite value.
    EXPECT_EQ(ag_crvd_fs_crv(crv, &err, std::nan(""), 1e-9), 0);
    EXPECT_EQ(err, 1) << "not a number";
    EXPECT_EQ(ag_crvd_fs_crv(nullptr, &err, 0.5, 1e-9), 0);
    ag_db_crv(&crv);
}

TEST(agPointAtDistance, EndsOfTheCurve)
{
    const agSplineData data = agClampedData(3, {0.4}, 2, false, 3);
    ag_curve* crv = ag_crv_bs(agMakeSpline(data));
    const double total = ag_len_crv(crv, nullptr, 1e-6);
    struct Case
    {
        const char* name;
        double s;
        int code;
        double t;
    };
    // Code 2 means the start and 3 the end, each with the parameter of that end. A distance that
    // is not a number is answered with the start, and it is the one row that sets err.
    const Case cases[] = {
        {"s = 0", 0, 2, 0},
        {"s before the start", -4, 2, 0},
        {"s = the total", total, 3, 1},
        {"s beyond the end", total + 4, 3, 1},
        {"s not a number", std::nan(""), 2, 0},
    };
    for (const Case& c : cases) {
        double P[2], t = -1;
        int err = -1;
        EXPECT_EQ(ag_crvp_fs_crv(crv, P, &t, &err, c.s, 1e-6), c.code) << c.name;
        // Compared exactly: an end gives the domain's own bound and not the result of a search.
        EXPECT_EQ(t, c.t) << c.name;
        const std::vector<double> expected = agReferenceEval(data, c.t, 0)[0];
        EXPECT_NEAR(P[0], expected[0], 1e-12) << c.name;
        EXPECT_NEAR(P[1], expected[1], 1e-12) << c.name;
        EXPECT_EQ(err, std::isnan(c.s) ? 1 : 0) << c.name;
    }
    ag_db_crv(&crv);
}

TEST(agPointAtDistance, ZeroLengthCurveGivesItsStart)
{
    const double points[] = {2, 3, 2, 3, 2, 3, 2, 3};
    ag_curve* crv = ag_crv_bs(ag_bs_array(3, 1, nullptr, 0, points, 2, 0, nullptr));
    EXPECT_EQ(ag_len_crv(crv, nullptr, 1e-6), 0);
    for (double s : {0.0, 5.0, -5.0}) {
        double P[2] = {0, 0}, t = -1;
        // With a total of 0 each of these distances is at or beyond an end, and the start is the
        // answer for all three.
        EXPECT_EQ(ag_crvp_fs_crv(crv, P, &t, nullptr, s, 1e-6), 2) << s;
        EXPECT_EQ(P[0], 2);
        EXPECT_EQ(P[1], 3);
        EXPECT_EQ(t, 0);
    }
    ag_db_crv(&crv);
}

TEST(agPointAtDistance, StraightSpansInClosedForm)
{
    const double P0[2] = {1, 1}, P1[2] = {7, 9};
    ag_curve* line = ag_crv_line_2pt(P0, P1, 2);
    for (double s : {0.5, 2.5, 7.25, 9.99}) {
        double P[2], t;
        EXPECT_EQ(ag_crvp_fs_crv(line, P, &t, nullptr, s, 1e-6), 1) << s;
        // The line is 10 long, so the distances lie inside it; on a straight line the distance
        // from P0 is the arc length.
        EXPECT_NEAR(ag_v_dist(P, P0, 2), s, 1e-12) << s;
    }
    ag_db_crv(&line);

    // End weights 1 and 3: the parameter runs unevenly, the distance evenly.
    const double points[] = {0, 0, 1, 10, 0, 3};
    ag_curve* rational = ag_crv_bs(ag_bs_array(1, 1, nullptr, 0, points, 2, 1, nullptr));
    for (double s : {1.0, 2.5, 5.0, 9.0}) {
        double P[2], t;
        EXPECT_EQ(ag_crvp_fs_crv(rational, P, &t, nullptr, s, 1e-6), 1) << s;
        EXPECT_NEAR(P[0], s, 1e-12) << s;
        EXPECT_NEAR(P[1], 0, 1e-12) << s;
        // Guards against taking the distance fraction for the parameter, which would be right for
        // equal weights.
        EXPECT_GT(std::fabs(t - s / 10), 0.01) << "the parameter fraction differs";
    }
    ag_db_crv(&rational);
}

TEST(agPointAtDistance, CircleOfArcsAtCentralAngle)
{
    const double r = 7;
    ag_curve* crv = agCircleOfArcs(1, 2, r);
    EXPECT_NEAR(ag_len_crv(crv, nullptr, 1e-6), 2 * M_PI * r, 1e-12 * r);
    const double quarter = M_PI / 2 * r;
    // Fractions of a quarter on both sides of the switch at 0.506571.
    for (int k = 0; k < 4; ++k)
        for (double f : {0.1, 0.3, 0.5, 0.5065, 0.50657, 0.5066, 0.51, 0.7, 0.95}) {
            // The distance is k whole quarters plus the fraction f of one: k = 1 and f = 0.5 give
            // 1.5 quarters, an angle of 3 pi / 4.
            const double s = (k + f) * quarter;
            double P[2], t;
            int err = -1;
            EXPECT_EQ(ag_crvp_fs_crv(crv, P, &t, &err, s, 1e-6), 1);
            EXPECT_EQ(err, 0);
            EXPECT_NEAR(agAngle(P, 1, 2), s / r, 1e-10) << "quarter " << k << ", fraction " << f;
            EXPECT_NEAR(std::hypot(P[0] - 1, P[1] - 2), r, 1e-12 * r);
        }
    ag_db_crv(&crv);
}

TEST(agPointAtDistance, ArcSolverOnTheQuarterCircle)
{
    const double P0[2] = {1, 0}, P1[2] = {1, 1}, P2[2] = {0, 1};
    struct Case
    {
        double d;
        double u;
    };
    // d is the fraction of the arc length and u the fraction of the parameter range. The two agree
    // at the middle by symmetry and differ elsewhere.
    const Case cases[] = {{0.25, 0.2598915}, {1.0 / 3, 0.3410814}, {0.5, 0.5}};
    ag_spline* arc = ag_bs_conic_w1(P0, P1, P2, nullptr, nullptr, 2, std::sqrt(0.5), AG_BS_CIRCLE);
    for (const Case& c : cases) {
        double u = -1;
        int err = -1;
        ag_carc_par_at_frac(P0, P1, P2, &u, 2, &err, 1, 1, c.d);
        EXPECT_EQ(err, 0) << c.d;
        EXPECT_NEAR(u, c.u, 1e-7) << c.d;
        double P[2], range[2];
        ag_domain_bs(arc, range);
        ag_eval_bs_0(arc, P, range[0] + u * (range[1] - range[0]));
        // Checks u through the arc itself, more tightly than the seven digits in the table: d =
        // 1/3 has to land at 30 degrees.
        EXPECT_NEAR(std::atan2(P[1], P[0]), c.d * M_PI / 2, 1e-10) << c.d;
    }
    double u = -1;
    int err = 0;
    ag_carc_par_at_frac(P0, P0, P2, &u, 2, &err, 1, 1, 0.3);
    EXPECT_EQ(err, 1) << "degenerate arc";
    // With P1 on P0 there is no arc to solve; the error is set and the fraction comes back
    // unchanged as the parameter.
    EXPECT_EQ(u, 0.3);
    ag_db_bs(&arc);
}

TEST(agPointAtDistance, GeneralSplinesRoundTrip)
{
    struct Case
    {
        const char* name;
        int degree;
        std::vector<double> interior;
        bool rational;
    };
    const Case cases[] = {
        {"cubic", 3, {0.2, 0.45, 0.7}, false},
        {"rational cubic", 3, {0.3, 0.6}, true},
        {"quintic", 5, {0.5}, false},
    };
    const double tol = 1e-6;
    for (const Case& c : cases) {
        const agSplineData data = agClampedData(c.degree, c.interior, 2, c.rational, 21);
        ag_curve* crv = ag_crv_bs(agMakeSpline(data));
        const double total = ag_len_crv(crv, nullptr, tol);
        for (double f : {0.05, 0.21, 0.5, 0.77, 0.93}) {
            const double s = f * total;
            double P[2], t;
            int err = -1;
            EXPECT_EQ(ag_crvp_fs_crv(crv, P, &t, &err, s, tol), 1) << c.name;
            EXPECT_EQ(err, 0) << c.name;
            // The parameter is checked against the independent chord sums, and further down the
            // library's own inverse has to lead back to the same distance.
            EXPECT_NEAR(agReferenceLength(data, 0, t), s, tol) << c.name << " at " << f;
            const std::vector<double> expected = agReferenceEval(data, t, 0)[0];
            EXPECT_NEAR(P[0], expected[0], 1e-12) << c.name;
            EXPECT_NEAR(ag_crvd_fs_crv(crv, nullptr, t, tol), s, tol + 1e-9 * total) << c.name << " at " << f;
        }
        ag_db_crv(&crv);
    }
}

TEST(agPointAtDistance, UsesTheKeptLengthsOfAFinerMeasure)
{
    ag_curve* crv = ag_crv_bs(agMakeSpline(agClampedData(3, {0.25, 0.5, 0.75}, 2, false, 9)));
    const double total = ag_len_crv(crv, nullptr, 1e-10);
    const ag_lbs* record = kept(crv->bs0);
    // Read back from the record and not taken as 1e-10, since ag_len_crv does not measure finer
    // than AG_tol_dist.
    const double tolerance = record->tolerance;
    // Only the span holding the answer is searched: well under what measuring
    // all four spans again would cost.
    const long calls = AGI_len_integrand_calls();
    // The outputs are optional. Here what counts is the cost and the record, which has to be the
    // same object with the same tolerance afterwards.
    ag_crvp_fs_crv(crv, nullptr, nullptr, nullptr, total / 3, 1e-6);
    EXPECT_EQ(kept(crv->bs0), record);
    EXPECT_EQ(kept(crv->bs0)->tolerance, tolerance);
    EXPECT_LT(AGI_len_integrand_calls() - calls, 400);
    ag_db_crv(&crv);
}

} // namespace
