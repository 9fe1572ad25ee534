#include "agCountingHooks.h"
#include "agSpanZero.h"
#include "agTolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kGuard = -777.0;

TEST(agSpanZero, NamedCases)
{
    struct Case
    {
        const char* name;
        std::vector<double> b;
        int inclLo, inclHi;
        double t0, t1;
        int count;
        std::vector<double> zeros;
    } cases[] = {
        {"(1, -1) over [2, 4]", {1, -1}, 1, 1, 2, 4, 1, {3}},
        {"(0, 1) with the start", {0, 1}, 1, 1, 2, 4, 1, {2}},
        {"(0, 1) without the start", {0, 1}, 0, 1, 2, 4, 0, {}},
        {"(1, 0) with the end", {1, 0}, 0, 1, 2, 4, 1, {4}},
        {"(1, 0) without the end", {1, 0}, 1, 0, 2, 4, 0, {}},
        // (1 - s)^2 - s^2 = 1 - 2s: the control values of the quadratic are 1, 0, -1.
        {"quadratic through the middle", {1, 0, -1}, 0, 0, 0, 1, 1, {0.5}},
        // (s - 0.5)^2 has control values 0.25, -0.25, 0.25: its double zero at the
        // derivative's zero.
        {"double zero", {0.25, -0.25, 0.25}, 0, 0, -1, 1, 1, {0}},
        {"no zero", {1, 2, 0.5}, 1, 1, 0, 1, 0, {}},
        // Everything is a zero: only the included ends come back, never a negative
        // count from taking off an end that was not recorded.
        {"zero control polynomial, ends included", {0, 0, 0}, 1, 1, 0, 1, 2, {0, 1}},
        {"zero control polynomial, ends excluded", {0, 0, 0}, 0, 0, 0, 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double zeros[8];
        std::fill(std::begin(zeros), std::end(zeros), kGuard);
        const int deg = int(c.b.size()) - 1;
        ASSERT_EQ(ag_Bez_zero(c.b.data(), deg, c.inclLo, c.inclHi, zeros, c.t0, c.t1), c.count);
        for (int i = 0; i < c.count; ++i)
            EXPECT_NEAR(zeros[i], c.zeros[i], 1e-15) << "zero " << i;
        EXPECT_EQ(zeros[deg + 2], kGuard) << "at most deg + 2 written";
    }
}

TEST(agSpanZero, RefusesDegreesItCannotEvaluate)
{
    std::vector<double> b(34, 1.0);
    double zeros[40];
    EXPECT_EQ(ag_Bez_zero(b.data(), 33, 1, 1, zeros, 0, 1), -1) << "degree 33";
    EXPECT_EQ(ag_Bez_zero(b.data(), 0, 1, 1, zeros, 0, 1), -1) << "degree 0";
    b[0] = -1;
    EXPECT_EQ(ag_Bez_zero(b.data(), 32, 0, 0, zeros, 0, 1), 1) << "degree 32 still works";

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double withNaN[3] = {1, nan, -1}, withInf[3] = {1, -INFINITY, 1}, line[2] = {1, -1};
    EXPECT_EQ(ag_Bez_zero(withNaN, 2, 1, 1, zeros, 0, 1), 0);
    EXPECT_EQ(ag_Bez_zero(withInf, 2, 1, 1, zeros, 0, 1), 0);
    EXPECT_EQ(ag_Bez_zero(line, 1, 1, 1, zeros, nan, 1), 0);
    EXPECT_EQ(ag_Bez_zero(line, 1, 1, 1, zeros, 0, INFINITY), 0);
}

// No heap up to degree 5; from degree 6 the table comes from the hooks and goes
// back; a refused table is reported.
TEST(agSpanZero, StackLimit)
{
    for (int deg = 1; deg <= 8; ++deg) {
        SCOPED_TRACE("degree " + std::to_string(deg));
        std::vector<double> b(deg + 1, 1.0);
        b[0] = -1;
        double zeros[12];
        {
            agCountingHooks hooks;
            EXPECT_EQ(ag_Bez_zero(b.data(), deg, 0, 0, zeros, 0, 1), 1);
            EXPECT_EQ(hooks.allocations() > 0, deg > 5);
            EXPECT_EQ(hooks.outstanding(), 0);
            EXPECT_TRUE(hooks.sizesMatched());
        }
        agCountingHooks refusing(true);
        EXPECT_EQ(ag_Bez_zero(b.data(), deg, 0, 0, zeros, 0, 1), deg > 5 ? -1 : 1);
    }
}

// Control values of prod (s - r_i) over [0, 1], multiplied out factor by factor
// in the span basis in long double: with q = (s - r), whose control values are
// (-r, 1 - r), the product of degree m + 1 has
// c_k = ((m + 1 - k) p_k q_0 + k p_(k-1) q_1) / (m + 1).
std::vector<double> controlValues(const std::vector<double>& roots)
{
    std::vector<long double> p{1};
    for (double r : roots) {
        const int m = int(p.size()) - 1;
        std::vector<long double> next(m + 2, 0);
        for (int k = 0; k <= m + 1; ++k) {
            long double v = 0;
            if (k <= m)
                v += (long double)(m + 1 - k) * p[k] * -r;
            if (k >= 1)
                v += (long double)k * p[k - 1] * (1 - (long double)r);
            next[k] = v / (m + 1);
        }
        p = next;
    }
    return std::vector<double>(p.begin(), p.end());
}

// Seeded random spans of degree 1 to 12 with roots in (0.02, 0.98) at least 0.02
// apart, over random knot intervals: every root comes back, ascending, within
// 1e-10 of the interval's length, or within the rounding bound of the control
// values where that is coarser (sum |b_k| B_k(r) / |p'(r)| times 4 d eps).
TEST(agSpanZero, RandomSpansOfChosenRoots)
{
    std::mt19937 rng(3807);
    std::uniform_real_distribution<double> root(0.02, 0.98), start(-5, 5), length(0.5, 4);
    for (int deg = 1; deg <= 12; ++deg) {
        for (int trial = 0; trial < 40; ++trial) {
            SCOPED_TRACE("degree " + std::to_string(deg) + " trial " + std::to_string(trial));
            std::vector<double> roots;
            for (;;) {
                roots.clear();
                for (int i = 0; i < deg; ++i)
                    roots.push_back(root(rng));
                std::sort(roots.begin(), roots.end());
                bool apart = true;
                for (int i = 1; i < deg; ++i)
                    apart = apart && roots[i] - roots[i - 1] >= 0.02;
                if (apart)
                    break;
            }
            const std::vector<double> b = controlValues(roots);
            const double t0 = start(rng), span = length(rng), t1 = t0 + span;
            std::vector<double> zeros(deg + 2, kGuard);
            ASSERT_EQ(ag_Bez_zero(b.data(), deg, 1, 1, zeros.data(), t0, t1), deg);
            for (int j = 0; j < deg; ++j) {
                const double r = roots[j];
                long double weighted = 0, slope = 1, basis = 1;
                for (int k = 0; k <= deg; ++k) {
                    basis = 1;
                    for (int i = 1; i <= k; ++i)
                        basis = basis * (deg - k + i) / i;
                    weighted += std::fabs(b[k]) * basis * std::pow((long double)r, k) *
                                std::pow(1 - (long double)r, deg - k);
                }
                for (int i = 0; i < deg; ++i)
                    if (i != j)
                        slope *= std::fabs((long double)r - roots[i]);
                const double bound = double(4 * deg * AG_tol_mach * weighted / slope);
                ASSERT_NEAR(zeros[j], t0 + r * span, span * std::max(1e-10, bound)) << "root " << j;
            }
        }
    }
}

} // namespace
