#include "agBinomial.h"
#include "agCountingHooks.h"
#include "agScalar.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(agScalar, IntegerPowers)
{
    struct Case
    {
        const char* name;
        int n;
        double x, expected;
    } cases[] = {
        {"2^13", 13, 2.0, 8192},     {"2^-2", -2, 2.0, 0.25},  {"0^0", 0, 0.0, 1},
        {"x^1", 1, -3.5, -3.5},       {"(-2)^7", 7, -2.0, -128}, {"2^8 by squaring", 8, 2.0, 256},
        {"2^-30", -30, 2.0, 0x1p-30}, {"1^INT_MIN", INT_MIN, 1.0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ag_pow(c.n, c.x), c.expected) << c.name;

    // Every exponent path against the library's pow, within 1e-14 relative: repeated
    // squaring doubles the rounding error of each square.
    for (int n = -40; n <= 40; ++n)
        EXPECT_NEAR(ag_pow(n, 1.1), std::pow(1.1, n), 1e-14 * std::pow(1.1, n)) << "n=" << n;
}

TEST(agScalar, LimitsAndModulo)
{
    EXPECT_EQ(ag_fn_rlimit(-1, 0, 2), 0);
    EXPECT_EQ(ag_fn_rlimit(3, 0, 2), 2);
    EXPECT_EQ(ag_fn_rlimit(1.5, 0, 2), 1.5);

    struct Trim
    {
        double x;
        int result;
        double after;
    } trims[] = {{-1, -1, 0}, {0, -1, 0}, {1, 0, 1}, {2, 1, 2}, {5, 1, 2}};
    for (const Trim& c : trims) {
        double x = c.x;
        EXPECT_EQ(ag_fn_rtrim(&x, 0, 2), c.result) << c.x;
        EXPECT_EQ(x, c.after) << c.x;
    }

    struct Mod
    {
        double x, expected;
    } mods[] = {{5.5, 1.5}, {-0.5, 1.5}, {2.0, 0.0}, {0.0, 0.0}, {1.0, 1.0}, {-4.0, 0.0}};
    for (const Mod& c : mods)
        EXPECT_EQ(ag_fn_rmod(c.x, 0, 2), c.expected) << c.x;
}

// Shifting by whole periods into the closed interval; a value from at or above hi
// that lands on lo goes to hi.  A period that is zero, negative or not finite, or a
// parameter that is not finite, is left alone.
TEST(agScalar, PeriodShift)
{
    struct Case
    {
        const char* name;
        double t, lo, hi, expected;
    } cases[] = {
        {"2.0 goes to hi, not lo", 2.0, 0, 1, 1.0},
        {"-0.25", -0.25, 0, 1, 0.75},
        {"hi stays", 1.0, 0, 1, 1.0},
        {"lo stays", 0.0, 0, 1, 0.0},
        {"inside stays", 0.5, 0, 1, 0.5},
        {"3.5", 3.5, 0, 1, 0.5},
        {"from below onto lo", -1.0, 0, 1, 0.0},
        {"several periods onto hi", 11.0, 2, 5, 5.0},
        {"several periods below", -3.5, 2, 5, 2.5},
        {"zero period", 2.0, 1, 1, 2.0},
        {"negative period", 2.0, 1, 0, 2.0},
        {"NaN period", 2.0, 0, kNaN, 2.0},
        {"infinite period", 2.0, -kInf, 1, 2.0},
        {"infinite parameter", kInf, 0, 1, kInf},
    };
    for (const Case& c : cases) {
        double t = c.t;
        ag_period_shift(&t, c.lo, c.hi);
        EXPECT_EQ(t, c.expected) << c.name;
    }
    double t = kNaN;
    ag_period_shift(&t, 0, 1);
    EXPECT_TRUE(std::isnan(t)) << "a NaN parameter stays as it is";
}

TEST(agScalar, UnitIntervalToAB)
{
    double t = 0.25;
    EXPECT_EQ(ag_01_to_ab(&t, 2, 6), 0);
    EXPECT_EQ(t, 3);
    double none = 1e15;
    EXPECT_EQ(ag_01_to_ab(&none, 2, 6), 1);
    EXPECT_EQ(none, 1e15);
    EXPECT_EQ(ag_01_to_ab(nullptr, 2, 6), 1);
}

// The triangle of sums in exact unsigned 64-bit integers up to row 51.
std::vector<std::vector<std::uint64_t>> exactBinomials(int rows)
{
    std::vector<std::vector<std::uint64_t>> c(rows + 1);
    for (int n = 0; n <= rows; ++n) {
        c[n].assign(n + 1, 1);
        for (int k = 1; k < n; ++k)
            c[n][k] = c[n - 1][k - 1] + c[n - 1][k];
    }
    return c;
}

TEST(agBinomial, ExactUpToRow51)
{
    ag_binom_init();
    const auto exact = exactBinomials(51);
    for (int n = 0; n <= 51; ++n)
        for (int k = 0; k <= n; ++k)
            ASSERT_EQ(ag_binom(n, k), double(exact[n][k])) << "(" << n << ", " << k << ")";
    EXPECT_EQ(ag_binom(51, 25), 247959266474052.0);

    struct Case
    {
        const char* name;
        int n, k;
        double expected;
    } cases[] = {
        {"(9, 4) through the cache", 9, 4, 126}, {"(7, 3) through the cache", 7, 3, 35},
        {"(10, 7)", 10, 7, 120},                 {"k above n", 5, 7, 0},
        {"negative k", 5, -1, 0},                {"(0, 0)", 0, 0, 1},
        {"negative n", -3, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ag_binom(c.n, c.k), c.expected) << c.name;
}

// Above the cache the values are the same sums in doubles as a triangle summed
// row by row (the plain recursion would not finish for these rows).
TEST(agBinomial, LargeRowsAreTheTriangleSums)
{
    const int rows = 140;
    std::vector<std::vector<double>> triangle(rows + 1);
    for (int n = 0; n <= rows; ++n) {
        triangle[n].assign(n + 1, 1.0);
        for (int k = 1; k < n; ++k)
            triangle[n][k] = triangle[n - 1][k - 1] + triangle[n - 1][k];
    }
    for (int n = 52; n <= rows; ++n)
        for (int k = 0; k <= n; ++k)
            ASSERT_EQ(ag_binom(n, k), triangle[n][k]) << "(" << n << ", " << k << ")";
    EXPECT_NEAR(ag_binom(100, 50), 100891344545564193334812497256.0, 1e-13 * 1.0089e29);
    EXPECT_EQ(ag_binom(1100, 540), kInf);
}

TEST(agScalar, AllocatesNothing)
{
    agCountingHooks hooks;
    double t = 7.5;
    ag_period_shift(&t, 0, 2);
    ag_pow(25, 1.01);
    ag_binom(51, 20);
    ag_binom(60, 20);
    EXPECT_EQ(hooks.allocations(), 0);
}

} // namespace
