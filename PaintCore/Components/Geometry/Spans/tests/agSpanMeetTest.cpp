/*
 * Checks the parameters at which Bezier and power spans meet lines, circles and planes, and at
 * which their distance to a point is stationary. Spans are described with bezierData, built with
 * bezier and mostly held by Owned, which frees them even when an ASSERT leaves the test early.
 * Expected values come from closed forms or from agBezierEval through bracketedZeros,
 * independently of the solvers. Result arrays are sized before a call, and the count it reports
 * says how many entries hold parameters.
 */
#include "agGeometry.h"
#include "agSplineReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// Used as bad input and as filler for result slots, where it cannot pass for a parameter.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A one-span Bezier over [a, b] from its points (dim values, then the weight
// when rational); homogeneous asks for rat -1 storage of the same curve.
agSplineData bezierData(int dim, bool rational, std::vector<double> points, double a = 0, double b = 1)
{
    // The degree follows from the number of values: nine values of a rational plane curve make
    // three points of size 3, so m = 2. The list must hold whole points, as the division drops a
    // remainder, and at least two of them, or there would be no knots to read the domain from.
    const int size = dim + (rational ? 1 : 0);
    const int m = int(points.size()) / size - 1;
    std::vector<double> knots(m, a);
    knots.insert(knots.end(), m, b);
    return {m, dim, rational, knots, points};
}

ag_spline* bezier(const agSplineData& s, bool homogeneous = false)
{
    ag_spline* bs = agMakeSpline(s);
    // Changes the storage in place, so the spline still describes the curve of s and can be
    // compared with evaluations of that data.
    if (bs && homogeneous)
        ag_bs_to_hom(bs);
    return bs;
}

// Frees its spline at the end of the scope. Set it up in place from a braced pointer: a copy would
// free the same spline a second time.
struct Owned
{
    ag_spline* bs;
    ~Owned() { ag_db_bs(&bs); }
};

// The point, or the derivative of the given order, from the reference evaluation; its result lists
// the orders from 0 upwards.
std::vector<double> at(const agSplineData& s, double t, int order = 0)
{
    return agBezierEval(s, s.knots.front(), s.knots.back(), t, order)[order];
}

// NaN entries match nothing, since a comparison with NaN is false.
bool contains(const std::vector<double>& values, double want, double tol)
{
    return std::any_of(values.begin(), values.end(), [&](double v) { return std::fabs(v - want) <= tol; });
}

// Zeros of f on [a, b] from sign changes of a dense sample, bisected.
template <typename F>
std::vector<double> bracketedZeros(F f, double a, double b, int samples)
{
    // The step must be finer than the distance between zeros: two of them inside one step leave
    // the sign as it was and are not seen. Zeros come out in ascending order, which lets callers
    // compare lists by index.
    std::vector<double> zeros;
    long double x0 = a, f0 = f(x0);
    for (int i = 1; i <= samples; ++i) {
        long double x1 = a + (b - a) * (long double)i / samples, f1 = f(x1);
        // A zero that falls on a sample is taken when it is the left end of a step. As the right
        // end it makes the product 0, not negative, so it is not listed twice.
        if (f0 == 0) {
            zeros.push_back(double(x0));
        } else if (f0 * f1 < 0) {
            long double lo = x0, hi = x1, flo = f0;
            // The limit of 200 halvings ends the search where long double cannot resolve a width
            // of 1e-17.
            for (int k = 0; k < 200 && hi - lo > 1e-17L; ++k) {
                const long double mid = 0.5L * (lo + hi), fm = f(mid);
                // Keeps a change of sign between lo and hi: the midpoint replaces the end whose
                // sign it shares.
                if ((fm < 0) == (flo < 0)) {
                    lo = mid;
                    flo = fm;
                } else {
                    hi = mid;
                }
            }
            zeros.push_back(double(0.5L * (lo + hi)));
        }
        x0 = x1;
        f0 = f1;
    }
    return zeros;
}

} // namespace

// Reference: the power coefficients C(n, j) sum_i (-1)^(j - i) C(j, i) b_i,
// written out in long double.
TEST(agSpanMeet, BezierOrdinatesBecomePowerCoefficients)
{
    std::vector<double> c = {0, 0, 1};
    ag_get_pow_Bez(c.data(), 2);
    EXPECT_EQ(c, (std::vector<double>{0, 0, 1}));
    c = {1, 1, 1};
    ag_get_pow_Bez(c.data(), 2);
    EXPECT_EQ(c, (std::vector<double>{1, 0, 0}));
    // A degree of 0 or less leaves the array alone.
    for (int n : {0, -3}) {
        c = {2, 3, 4};
        ag_get_pow_Bez(c.data(), n);
        EXPECT_EQ(c, (std::vector<double>{2, 3, 4})) << "n " << n;
    }

    // Multiplies before dividing, so each step ends on a whole binomial: C(4, 2) runs through 3 /
    // 1 = 3 and 3 * 4 / 2 = 6.
    auto choose = [](int n, int k) {
        long double r = 1;
        for (int i = 1; i <= k; ++i)
            r = r * (n - k + i) / i;
        return r;
    };
    std::mt19937 random(91);
    std::uniform_real_distribution<double> value(-10, 10);
    for (int n = 1; n <= 12; ++n) {
        std::vector<double> b(n + 1);
        for (double& x : b)
            x = value(random);
        std::vector<double> got = b;
        ag_get_pow_Bez(got.data(), n);
        // The tolerance follows the largest coefficient, because a small one can be left over from
        // large terms that cancel and carries their rounding error.
        long double scale = 0;
        std::vector<long double> want(n + 1);
        for (int j = 0; j <= n; ++j) {
            long double sum = 0;
            for (int i = 0; i <= j; ++i)
                sum += ((j - i) % 2 ? -1 : 1) * choose(j, i) * b[i];
            want[j] = choose(n, j) * sum;
            scale = std::max(scale, std::fabs(want[j]));
        }
        for (int j = 0; j <= n; ++j)
            EXPECT_NEAR(got[j], double(want[j]), 1e-12 * double(scale)) << "degree " << n << " place " << j;
    }
}

// Finds the parameters where a span may meet a line. The results are candidates from which a
// caller picks by distance, so the checks ask that the true parameters are among them. A result of
// -1 means that no separate parameters exist: the span runs along the direction, on the line or
// beside it, or the direction is zero.
TEST(agSpanMeet, SpansAgainstLines)
{
    const double origin[3] = {0, 0, 0};
    struct Case
    {
        const char* name;
        agSplineData span;
        bool homogeneous;
        std::vector<double> L0;
        std::vector<double> dir;
        int count;            // -1, or 0 for "contains the expected parameters"
        std::vector<double> want;
    };
    // The middle weight that makes a quadratic with points (1, 0), (1, 1), (0, 1) an exact quarter
    // circle: the cosine of 45 degrees.
    const double w = std::sqrt(0.5);
    // The single crossing comes from the heights -1, 1, 1, which give y = -1 + 4t - 2t^2 with the
    // zero 1 - sqrt(2) / 2, about 0.293, inside [0, 1]. The short span is symmetric about its
    // middle, which is 2.5 on [2, 3].
    const Case cases[] = {
        {"straight cubic on the line", bezierData(2, false, {0, 0, 1, 0, 2, 0, 3, 0}), false, {5, 0, 0}, {2, 0, 0}, -1,
         {}},
        {"the same moved off in parallel", bezierData(2, false, {0, 1, 1, 1, 2, 1, 3, 1}), false, {5, 0, 0},
         {1, 0, 0}, -1, {}},
        {"quadratic crossing once", bezierData(2, false, {0, -1, 1, 1, 2, 1}), false, {0, 0, 0}, {3, 0, 0}, 0,
         {1 - std::sqrt(2.0) / 2}},
        {"a span 6e-4 long crossing", bezierData(2, false, {4, -3e-4, 4, 3e-4}, 2, 3), false, {0, 0, 0}, {1, 0, 0}, 0,
         {2.5}},
        {"homogeneous quarter circle against its diagonal", bezierData(2, true, {1, 0, 1, 1, 1, w, 0, 1, 1}), true,
         {0, 0, 0}, {1, 1, 0}, 0, {0.5}},
    };
    for (const Case& c : cases) {
        Owned span{bezier(c.span, c.homogeneous)};
        ASSERT_NE(span.bs, nullptr) << c.name;
        // The call normalises the direction in place, so it gets a copy and the table stays as it
        // is.
        std::vector<double> dir = c.dir, params(ag_meet_line_roots(span.bs->degree), kNaN);
        const int n = ag_x_Bez_line_eps1(span.bs, c.L0.data(), dir.data(), params.data());
        EXPECT_NEAR(std::hypot(dir[0], dir[1], dir[2]), 1.0, 1e-15) << c.name << ": dir normalised";
        if (c.count < 0) {
            EXPECT_EQ(n, -1) << c.name;
            continue;
        }
        ASSERT_GT(n, 0) << c.name;
        params.resize(n);
        for (double t : c.want)
            EXPECT_TRUE(contains(params, t, 1e-12)) << c.name << ": " << t;
    }

    // Lines through the centre meet the homogeneous quarter circle on the
    // circle, where the caller's distance test finds them: the weights are
    // divided out, not taken as coordinates.
    Owned quarter{bezier(bezierData(2, true, {1, 0, 1, 1, 1, w, 0, 1, 1}), true)};
    double params[16];
    // All three angles lie between 0 and a right angle, so each line through the centre does cross
    // this quarter, at (cos, sin).
    for (double angle : {M_PI / 4, M_PI / 6, 1.2}) {
        double dir[3] = {std::cos(angle), std::sin(angle), 0};
        const int n = ag_x_Bez_line_eps1(quarter.bs, origin, dir, params);
        ASSERT_GT(n, 0) << angle;
        double best = 1e9;
        for (int i = 0; i < n; ++i) {
            double X[2];
            ag_eval_bs_0(quarter.bs, X, params[i]);
            best = std::min(best, std::hypot(X[0] - std::cos(angle), X[1] - std::sin(angle)));
        }
        EXPECT_LE(best, 1e-12) << angle;
    }

    // Bad numbers give 0 parameters, while a zero direction gives -1, so callers can tell the two
    // apart.
    double nanPoint[3] = {kNaN, 0, 0}, d[3] = {1, 0, 0};
    EXPECT_EQ(ag_x_Bez_line_eps1(quarter.bs, nanPoint, d, params), 0) << "a NaN point gives no parameters";
    double nanDir[3] = {kNaN, 1, 0};
    EXPECT_EQ(ag_x_Bez_line_eps1(quarter.bs, origin, nanDir, params), 0) << "a NaN direction gives none";
    double none[3] = {0, 0, 0};
    EXPECT_EQ(ag_x_Bez_line_eps1(quarter.bs, origin, none, params), -1) << "a degenerate direction";
}

// The segment is y = 0.5 with x = -2 + 4t, and it cuts the unit circle at x = +-sqrt(0.75).
// ag_x_Bez_carc_eps1 supplies starting parameters and ag_x_Bez_carc_corr sharpens them one by one,
// so the first has to run before the second.
TEST(agSpanMeet, SpanAgainstACircleWithTheCorrection)
{
    Owned segment{bezier(bezierData(2, false, {-2, 0.5, 2, 0.5}))};
    const double C[3] = {0, 0, 0}, N[3] = {0, 0, 1};
    std::vector<double> params(ag_meet_circle_roots(1));
    const int n = ag_x_Bez_carc_eps1(segment.bs, C, N, params.data(), 1.0);
    ASSERT_GT(n, 0);
    params.resize(n);
    // The crossings are double zeros of the product of squared distances, so
    // the correction makes them exact.
    for (double& t : params)
        ag_x_Bez_carc_corr(&t, segment.bs, C, N, 6, 1.0, AG_tol_machsqrt);
    const double crossing = std::sqrt(0.75);
    for (double want : {(2 - crossing) / 4, (2 + crossing) / 4})
        EXPECT_TRUE(contains(params, want, 1e-12)) << want;
    EXPECT_TRUE(contains(params, 0.28349364905389035, 1e-12));
    EXPECT_TRUE(contains(params, 0.7165063509461097, 1e-12));

    // Started where the circle's axis pierces the segment.
    const double onAxis[3] = {0, 0.5, 0};
    // At t = 0.5 the point is the centre itself, from where no direction leads to the circle; the
    // parameter has to come back unchanged.
    double t = 0.5;
    ag_x_Bez_carc_corr(&t, segment.bs, onAxis, N, 6, 1.0, AG_tol_machsqrt);
    EXPECT_EQ(t, 0.5);

    // A circle of radius 1e-3 that the segment crosses: its crossings are not
    // lost to a threshold of the wrong dimension.
    const double small[3] = {0, 0.5, 0};
    std::vector<double> tiny(ag_meet_circle_roots(1));
    const int k = ag_x_Bez_carc_eps1(segment.bs, small, N, tiny.data(), 1e-3);
    ASSERT_GT(k, 0);
    tiny.resize(k);
    for (double& x : tiny)
        ag_x_Bez_carc_corr(&x, segment.bs, small, N, 6, 1e-3, AG_tol_machsqrt);
    // x moves by 4 per unit of t, so crossings at x = +-1e-3 lie 2.5e-4 to either side of 0.5.
    EXPECT_TRUE(contains(tiny, 0.5 - 1e-3 / 4, 1e-10));
    EXPECT_TRUE(contains(tiny, 0.5 + 1e-3 / 4, 1e-10));

    const double nanC[3] = {kNaN, 0, 0};
    EXPECT_EQ(ag_x_Bez_carc_eps1(segment.bs, nanC, N, params.data(), 1.0), 0);
    t = 0.3;
    ag_x_Bez_carc_corr(&t, segment.bs, nanC, N, 6, 1.0, AG_tol_machsqrt);
    EXPECT_EQ(t, 0.3) << "a NaN circle leaves the parameter";
}

TEST(agSpanMeet, ClosestPointsOnASpan)
{
    // A cubic through Q at 0.37: the foot is the passage.
    const agSplineData cubic = bezierData(3, false, {0, 0, 0, 1, 2, 0, 2, -1, 1, 3, 1, 2});
    Owned span{bezier(cubic)};
    const auto Q = at(cubic, 0.37);
    ag_cls_pt res{};
    ASSERT_EQ(ag_cls_pt_on_Bez_eps(Q.data(), span.bs, &res), 1);
    ASSERT_EQ(res.foot.valid, 1);
    EXPECT_LE(res.foot.dist, 1e-9);
    EXPECT_NEAR(res.foot.t, 0.37, 1e-6);
    EXPECT_EQ(res.end.valid, 1);

    // Equally far from both ends: the start.
    Owned line{bezier(bezierData(2, false, {-1, 0, 1, 0}, 3, 5))};
    // Both ends are sqrt(5) away and the tie goes to the start, t = 3. The foot is the middle of
    // [3, 5] at distance 2.
    const double middle[2] = {0, 2};
    ASSERT_EQ(ag_cls_pt_on_Bez_eps(middle, line.bs, &res), 1);
    EXPECT_EQ(res.end.t, 3);
    EXPECT_EQ(res.end.P[0], -1);
    EXPECT_NEAR(res.foot.t, 4, 1e-12);
    EXPECT_NEAR(res.foot.dist, 2, 1e-12);

    // The parabola (t, t^2) over [-1, 1] from (0, 1): feet at 0 and +-1/sqrt 2.
    Owned parabola{bezier(bezierData(2, false, {-1, 1, 0, -1, 1, 1}, -1, 1))};
    // The squared distance t^2 + (t^2 - 1)^2 has the derivative 2t (2t^2 - 1), which gives the
    // three feet. They are expected in ascending order.
    const double top[2] = {0, 1};
    std::vector<double> touch(ag_meet_touch_roots(2)), foot(ag_meet_foot_roots(2));
    int nt = 0, nf = 0;
    ag_x_Bez_isph_eps(parabola.bs, top, touch.data(), &nt, foot.data(), &nf, 0.0);
    EXPECT_EQ(nt, 0);
    ASSERT_EQ(nf, 3);
    EXPECT_NEAR(foot[0], -std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(foot[1], 0, 1e-12);
    EXPECT_NEAR(foot[2], std::sqrt(0.5), 1e-12);

    const double nanQ[2] = {kNaN, 1};
    // Planted counts show that the call resets both even when it finds nothing.
    nt = nf = 7;
    ag_x_Bez_isph_eps(parabola.bs, nanQ, touch.data(), &nt, foot.data(), &nf, 0.0);
    EXPECT_EQ(nt, 0);
    EXPECT_EQ(nf, 0);
    EXPECT_EQ(ag_cls_pt_on_Bez_eps(nanQ, parabola.bs, &res), 0);
    // res still held a valid end from the straight line above, so the failed call has to clear it.
    EXPECT_EQ(res.end.valid, 0);
}

// The stationary polynomial of a rational cubic has degree 11; its arrays are
// sized for it (exactly, on the heap, where the address checker sees past them).
TEST(agSpanMeet, EveryStationaryPointOfARationalCubic)
{
    std::mt19937 random(1191);
    std::uniform_real_distribution<double> coordinate(-3, 3), weight(0.2, 4);
    int compared = 0;
    for (int trial = 0; trial < 60; ++trial) {
        std::vector<double> points;
        for (int i = 0; i < 4; ++i) {
            for (int k = 0; k < 3; ++k)
                points.push_back(coordinate(random));
            points.push_back(weight(random));
        }
        const agSplineData s = bezierData(3, true, points);
        // Taking the storage from the parity and the radius from the remainder by 3 runs through
        // all four combinations.
        const bool homogeneous = trial % 2 == 1;
        Owned span{bezier(s, homogeneous)};
        const double Q[3] = {coordinate(random), coordinate(random), coordinate(random)};
        const double r = trial % 3 == 0 ? 0.0 : 1.5;
        std::vector<double> touch(ag_meet_touch_roots(3)), foot(ag_meet_foot_roots(3));
        int nt = 0, nf = 0;
        ag_x_Bez_isph_eps(span.bs, Q, touch.data(), &nt, foot.data(), &nf, r);
        ASSERT_GE(nf, 0) << "trial " << trial;

        // The dot product of X - Q and the derivative of X is half the derivative of the squared
        // distance, so its zeros are the stationary points.
        auto slope = [&](long double t) {
            const auto d = agBezierEval(s, 0, 1, double(t), 1);
            long double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += ((long double)d[0][k] - Q[k]) * d[1][k];
            return sum;
        };
        const auto want = bracketedZeros(slope, 0, 1, 20000);
        std::vector<double> got(foot.begin(), foot.begin() + nf);
        for (double t : want)
            EXPECT_TRUE(contains(got, t, 1e-10)) << "trial " << trial << ": stationary at " << t;
        // The ends of the span may be reported without being stationary; any other result needs a
        // partner in the reference.
        for (double t : got)
            EXPECT_TRUE(t <= 1e-10 || t >= 1 - 1e-10 || contains(want, t, 1e-10))
                << "trial " << trial << ": " << t << " is no stationary point";
        compared += int(want.size());
    }
    // Guards against a test that passes by comparing nothing: the 60 trials must yield more than
    // one stationary point on average.
    EXPECT_GT(compared, 60);
}

// Coefficients ascend, so p(0) = 0.5 and the root 0 is dropped, while 0.5 and 1 are true zeros.
// The survivors move up in the array and are mapped from [0, 1] to the span's domain [2, 4]: 2 + 2
// * 0.5 = 3 and 2 + 2 * 1 = 4.
TEST(agSpanMeet, EndZerosAreKeptOnlyWhereThePolynomialVanishes)
{
    Owned span{bezier(bezierData(2, false, {0, 0, 1, 1}, 2, 4))};
    const double p[3] = {0.5, -1.5, 1.0};  // (u - 0.5)(u - 1)
    double roots[3] = {0, 0.5, 1};
    // Goes in as the number of candidates and comes back as the number kept.
    int n = 3;
    ag_ply_zero_corr_x(span.bs, p, 2, roots, &n, 0.0, 1.0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(roots[0], 3);
    EXPECT_EQ(roots[1], 4);
}

TEST(agSpanMeet, PowerSpanAgainstAPlane)
{
    std::mt19937 random(9191);
    std::uniform_real_distribution<double> coordinate(-2, 2);
    for (int trial = 0; trial < 40; ++trial) {
        std::vector<double> points;
        const bool rational = trial % 2 == 1;
        for (int i = 0; i < 4; ++i) {
            for (int k = 0; k < 3; ++k)
                points.push_back(coordinate(random));
            if (rational)
                points.push_back(0.5 + std::fabs(coordinate(random)));
        }
        const agSplineData s = bezierData(3, rational, points, 1, 3);
        Owned span{bezier(s)};
        // ag_bs_Bez_to_pow works in place, so it gets a copy; span keeps its Bezier form, and the
        // copy goes back through ag_Bez_ret.
        ag_spline* pow = ag_bs_Bez_to_pow(ag_Bez_copy(span.bs, nullptr));
        ASSERT_NE(pow, nullptr);
        // A point near the origin puts the plane among the control points, so that crossings
        // occur. The last component of N is fixed at 1, which rules out a zero normal.
        const double P[3] = {0.2 * coordinate(random), 0.2 * coordinate(random), 0.2 * coordinate(random)};
        const double N[3] = {coordinate(random), coordinate(random), 1};
        double params[8];
        const int n = ag_x_pow_ipl(pow, P, N, params);
        // The distance to the plane times the length of N; the factor does not move the zeros, so
        // N needs no normalising.
        auto side = [&](long double t) {
            const auto X = agBezierEval(s, 1, 3, double(t), 0)[0];
            long double d = 0;
            for (int k = 0; k < 3; ++k)
                d += ((long double)X[k] - P[k]) * N[k];
            return d;
        };
        const auto want = bracketedZeros(side, 1, 3, 4000);
        // The count must match before the lists are compared by index. A cubic has at most three
        // crossings, so params has room to spare.
        ASSERT_EQ(n, int(want.size())) << "trial " << trial;
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(params[i], want[i], 1e-12) << "trial " << trial;
        ag_Bez_ret(&pow);
    }

    // All control points have z = 0, so each parameter solves the equation and the answer is -1,
    // not a list. P lies in the plane but away from the span, and the normal has length 2.
    Owned flat{bezier(bezierData(3, false, {0, 0, 0, 1, 2, 0, 3, -1, 0}))};
    ag_spline* pow = ag_bs_Bez_to_pow(ag_Bez_copy(flat.bs, nullptr));
    const double P[3] = {5, 5, 0}, N[3] = {0, 0, 2}, nanN[3] = {0, kNaN, 1};
    double params[8];
    EXPECT_EQ(ag_x_pow_ipl(pow, P, N, params), -1) << "a span in the plane";
    EXPECT_EQ(ag_x_pow_ipl(pow, P, nanN, params), 0) << "a NaN normal";
    ag_Bez_ret(&pow);
}
