#include "agCountingHooks.h"
#include "agTolerance.h"
#include "agZeroin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

struct Function
{
    double (*f)(double);
    int calls = 0;
};

double call(void* data, double x)
{
    Function* fn = static_cast<Function*>(data);
    ++fn->calls;
    return fn->f(x);
}

// The real root of x^3 - 2x - 5 by the closed form for depressed cubics.
double cubicRoot()
{
    const double p = -2, q = -5;
    const double d = std::sqrt(q * q / 4 + p * p * p / 27);
    return std::cbrt(-q / 2 + d) + std::cbrt(-q / 2 - d);
}

// Ends whose value is already below 2^-52 come back at once.
TEST(agZeroin, EndsThatAreZeros)
{
    Function identity{[](double x) { return x; }};
    EXPECT_EQ(ag_zeroin(call, &identity, 0, 1, 0), 0.0);
    EXPECT_EQ(identity.calls, 1) << "the first end test needs one evaluation";
    identity.calls = 0;
    EXPECT_EQ(ag_zeroin(call, &identity, -1, 0, 0), 0.0);
    EXPECT_EQ(identity.calls, 2);
    Function nearZero{[](double x) { return x - 0.5 + 0x1p-54; }};
    EXPECT_EQ(ag_zeroin(call, &nearZero, 0.5, 2, 0), 0.5) << "|f(a)| = 2^-54 counts as zero";
}

// Against closed-form roots: within the bound 2 eps |x| + tol / 2 of the final
// bracket (the zero lies between its ends, so within twice that), and within
// 1e-12 with tol 0.  Both orders of the ends.
TEST(agZeroin, MeetsItsBoundOnClosedFormRoots)
{
    struct Case
    {
        const char* name;
        double (*f)(double);
        double a, b, root;
    } cases[] = {
        {"x - 0.3", [](double x) { return x - 0.3; }, 0, 1, 0.3},
        {"x^3 - 2x - 5", [](double x) { return x * x * x - 2 * x - 5; }, 2, 3, cubicRoot()},
        {"exp(x) - 2", [](double x) { return std::exp(x) - 2; }, 0, 1, std::log(2.0)},
        {"sin near pi", [](double x) { return std::sin(x); }, 3, 3.5, M_PI},
        {"a flat odd power", [](double x) { return std::pow(x - 0.7, 9); }, 0, 1, 0.7},
    };
    for (const Case& c : cases) {
        for (double tol : {0.0, 1e-9}) {
            for (int reversed = 0; reversed < 2; ++reversed) {
                SCOPED_TRACE(std::string(c.name) + " tol " + std::to_string(tol) + (reversed ? " reversed" : ""));
                Function fn{c.f};
                const double z = reversed ? ag_zeroin(call, &fn, c.b, c.a, tol) : ag_zeroin(call, &fn, c.a, c.b, tol);
                const double bound = 2 * (2 * AG_tol_mach * std::fabs(c.root) + tol / 2);
                EXPECT_NEAR(z, c.root, bound + 4 * AG_tol_mach * std::fabs(c.root));
                if (tol == 0) {
                    EXPECT_NEAR(z, c.root, 1e-12);
                }
                EXPECT_LT(fn.calls, 200);
            }
        }
    }
}

TEST(agZeroin, AJumpThroughZero)
{
    Function step{[](double x) { return x < 0.5 ? -1.0 : 1.0; }};
    const double z = ag_zeroin(call, &step, 0, 1, 0);
    EXPECT_NEAR(z, 0.5, 4 * AG_tol_mach);
}

// A NaN end would keep the bracket from ever shrinking: it is returned at once.
TEST(agZeroin, NonFiniteEndsDoNotHang)
{
    Function identity{[](double x) { return x; }};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(ag_zeroin2(call, &identity, nan, 1, nan, 1, 0)));
    EXPECT_EQ(ag_zeroin2(call, &identity, -1, std::numeric_limits<double>::infinity(), -1, 1, 0), -1);
    // A function that is NaN inside the bracket still ends.
    Function holey{[](double x) { return std::fabs(x - 0.25) < 0.1 ? std::nan("") : x - 0.25; }};
    const double z = ag_zeroin(call, &holey, 0, 1, 0);
    EXPECT_GE(z, 0.0);
    EXPECT_LE(z, 1.0);
    EXPECT_LE(holey.calls, 2 + AG_ZEROIN_PASSES);
}

// Ends whose values are not finite come back at once, without an evaluation.
TEST(agZeroin, NonFiniteEndValuesReturnAtOnce)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        double fa, fb;
    } cases[] = {
        {"NaN at a", nan, 1}, {"NaN at b", -1, nan}, {"infinite at a", -inf, 1}, {"infinite at b", -1, inf},
    };
    for (const Case& c : cases) {
        Function identity{[](double x) { return x - 0.5; }};
        EXPECT_EQ(ag_zeroin2(call, &identity, 0, 1, c.fa, c.fb, 0), 0.0) << c.name;
        EXPECT_EQ(identity.calls, 0) << c.name;
    }
    Function nanAtOne{[](double x) { return x < 1 ? -1.0 : std::nan(""); }};
    EXPECT_EQ(ag_zeroin(call, &nanAtOne, 0, 1, 0), 0.0);
    EXPECT_EQ(nanAtOne.calls, 2) << "only the two end values";
}

// A function that is a number at the ends only: no bracket can shrink, and the
// search stops after its passes with an end whose value is finite.
TEST(agZeroin, StopsAfterItsPassesWhereNothingShrinks)
{
    Function ends{[](double x) { return x == 0 ? -1.0 : x == 1 ? 1.0 : std::nan(""); }};
    const double z = ag_zeroin(call, &ends, 0, 1, 0);
    EXPECT_EQ(ends.calls, 2 + AG_ZEROIN_PASSES);
    EXPECT_TRUE(z == 0.0 || z == 1.0) << z;
}

// Given both end values, the search evaluates f only inside the bracket.
TEST(agZeroin, TheVariantWithEndValuesEvaluatesNeitherEnd)
{
    struct Recorder
    {
        std::vector<double> xs;
    } recorder;
    auto f = [](void* data, double x) {
        static_cast<Recorder*>(data)->xs.push_back(x);
        return std::exp(x) - 2;
    };
    const double z = ag_zeroin2(f, &recorder, 0, 1, std::exp(0.0) - 2, std::exp(1.0) - 2, 0);
    EXPECT_NEAR(z, std::log(2.0), 1e-15);
    ASSERT_FALSE(recorder.xs.empty());
    for (double x : recorder.xs) {
        EXPECT_GT(x, 0.0);
        EXPECT_LT(x, 1.0);
    }
}

TEST(agZeroin, AllocatesNothing)
{
    agCountingHooks hooks;
    Function fn{[](double x) { return std::exp(x) - 2; }};
    ag_zeroin(call, &fn, 0, 1, 0);
    EXPECT_EQ(hooks.allocations(), 0);
}

} // namespace
