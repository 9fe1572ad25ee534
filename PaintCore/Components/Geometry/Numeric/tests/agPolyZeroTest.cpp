#include "agCountingHooks.h"
#include "agPolyZero.h"
#include "agTolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using ZeroFinder = int (*)(const double*, int, int, int, double*, double, double);
struct Finder
{
    const char* name;
    ZeroFinder find;
};
const Finder kFinders[] = {{"recursive", ag_ply_zero}, {"derivative table", ag_ply_zero_x}};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
constexpr double kGuard = -777.0;

// Power-form coefficients of lead * prod (x - r_i), multiplied out in doubles as a
// caller would hold them.
std::vector<double> fromRoots(const std::vector<double>& roots, double lead = 1.0)
{
    std::vector<double> c{lead};
    for (double r : roots) {
        std::vector<double> next(c.size() + 1, 0.0);
        for (std::size_t i = 0; i < c.size(); ++i) {
            next[i + 1] += c[i];
            next[i] -= r * c[i];
        }
        c = next;
    }
    return c;
}

// What the doubles of prod (x - r_i), all r_i in (0, 1), determine about its
// zeros.  Rounding the coefficients and evaluating them carries relative errors of
// about 4 d eps of sum |c_i| r^i = prod (r + r_i), which moves zero j by up to
// bounds[j] to first order.  The finders count values below their tolerance,
// about (d + 1) eps of the coefficients' 1-norm prod (1 + r_i), as zeros, so the
// polynomial must rise clear of that between neighbouring zeros.
struct Resolution
{
    std::vector<double> bounds;
    bool resolvable;
};

Resolution resolution(const std::vector<double>& r)
{
    const int d = int(r.size());
    Resolution res{std::vector<double>(d), true};
    long double norm = 1;
    for (double x : r)
        norm *= 1 + (long double)x;
    for (int j = 0; j < d; ++j) {
        long double spread = 1, slope = 1;
        for (int i = 0; i < d; ++i) {
            spread *= (long double)r[j] + r[i];
            if (i != j)
                slope *= std::fabs((long double)r[j] - r[i]);
        }
        res.bounds[j] = double(4 * d * AG_tol_mach * spread / slope);
    }
    const long double tolerance = std::max(d + 1, 10) * AG_tol_mach;
    for (int j = 0; j + 1 < d; ++j) {
        const long double gap = r[j + 1] - r[j];
        long double between = 1;
        for (double x : r)
            between *= std::fabs(((long double)r[j] + r[j + 1]) / 2 - x);
        if (gap < 1e-3 || res.bounds[j] > 1e-2 * gap || res.bounds[j + 1] > 1e-2 * gap ||
            between / norm < 4 * tolerance)
            res.resolvable = false;
    }
    return res;
}

struct Case
{
    const char* name;
    std::vector<double> c;
    int deg;
    int inclLo, inclHi;
    double lo, hi;
    int count;
    std::vector<double> zeros;
};

// Named cases; both power-form finders agree on them, within 2e-15 (a few units
// of rounding at the zeros' magnitudes).
std::vector<Case> namedCases()
{
    const double below = 1 - 0x1p-51;   // 4.4e-16 below lo = 1, under the tolerance 1.3e-15
    const double apart = 1 + 0x1p-51;   // two zeros 4.4e-16 apart
    return {
        {"x^2 - 1 over [-2, 2]", {-1, 0, 1}, 2, 0, 0, -2, 2, 2, {-1, 1}},
        {"x^2 - 1 over [-1, 1], ends included", {-1, 0, 1}, 2, 1, 1, -1, 1, 2, {-1, 1}},
        {"x^2 - 1 over [-1, 1], ends excluded", {-1, 0, 1}, 2, 0, 0, -1, 1, 0, {}},
        {"(x - 0.5)^2 gives 0.5 once", {0.25, -1, 1}, 2, 1, 1, 0, 1, 1, {0.5}},
        {"zero polynomial", {0, 0, 0}, 2, 1, 1, 0, 1, -1, {}},
        {"degree -1", {}, -1, 1, 1, 0, 1, -1, {}},
        {"non-zero constant", {3}, 0, 1, 1, 0, 1, 0, {}},
        {"vanishing leading coefficients", {-0.5, 1, 0, 0}, 3, 0, 0, 0, 1, 1, {0.5}},
        {"linear zero just below lo, lo included", {-below, 1}, 1, 1, 0, 1, 2, 1, {1}},
        {"linear zero just below lo, lo excluded", {-below, 1}, 1, 0, 0, 1, 2, 0, {}},
        {"zero at hi, included", {-1, 1}, 1, 0, 1, 0, 1, 1, {1}},
        {"zero at hi, excluded", {-1, 1}, 1, 0, 0, 0, 1, 0, {}},
        {"two zeros closer than the tolerance: one near their mean", {apart, -(1 + apart), 1}, 2, 0, 0, 0, 2, 1,
         {1 + 0x1p-52}},
        {"no real zero", {1, 0, 1}, 2, 1, 1, -5, 5, 0, {}},
        {"zeros outside the interval", {6, -5, 1}, 2, 1, 1, -1, 1, 0, {}},
        {"cubic with three zeros", fromRoots({-0.5, 0.25, 2}), 3, 0, 0, -1, 3, 3, {-0.5, 0.25, 2}},
    };
}

TEST(agPolyZero, NamedCases)
{
    for (const Finder& finder : kFinders) {
        for (const Case& c : namedCases()) {
            SCOPED_TRACE(std::string(finder.name) + ": " + c.name);
            double zeros[8];
            std::fill(std::begin(zeros), std::end(zeros), kGuard);
            const int n = finder.find(c.c.data(), c.deg, c.inclLo, c.inclHi, zeros, c.lo, c.hi);
            ASSERT_EQ(n, c.count);
            for (int i = 0; i < n; ++i)
                EXPECT_NEAR(zeros[i], c.zeros[i], 2e-15) << "zero " << i;
            EXPECT_EQ(zeros[std::max(c.deg, 0) + 2], kGuard) << "at most deg + 2 written";
        }
    }
}

// Seeded random products of chosen zeros in (0, 1), at least 1e-3 apart, drawn
// uniformly or spread as jittered cosine-spaced points.  Every zero comes back,
// ascending, within 1e-10, or within its rounding bound where the doubles fix it
// less closely (from about degree 8 on).  Draws whose zeros the doubles do not
// determine are drawn again; from degree 17 on none are determined, whatever
// their spacing, so the families stop below that.
TEST(agPolyZero, RandomProductsOfChosenZeros)
{
    struct Family
    {
        const char* name;
        int maxDegree;
        bool cosineSpaced;
    } families[] = {{"uniform", 14, false}, {"cosine-spaced", 16, true}};
    std::mt19937 rng(3806);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const Family& family : families) {
        for (int deg = 1; deg <= family.maxDegree; ++deg) {
            for (int trial = 0; trial < 25; ++trial) {
                std::vector<double> roots;
                Resolution res;
                do {
                    roots.clear();
                    for (int k = 0; k < deg; ++k)
                        roots.push_back(family.cosineSpaced
                                            ? (1 - std::cos(M_PI * (k + 0.25 + 0.5 * unit(rng)) / deg)) / 2
                                            : unit(rng));
                    std::sort(roots.begin(), roots.end());
                    res = resolution(roots);
                } while (!res.resolvable);
                const std::vector<double> c = fromRoots(roots, trial % 2 ? -3.0 : 0.5);
                for (const Finder& finder : kFinders) {
                    SCOPED_TRACE(std::string(family.name) + ", " + finder.name + ", degree " + std::to_string(deg) +
                                 " trial " + std::to_string(trial));
                    std::vector<double> zeros(deg + 2, kGuard);
                    ASSERT_EQ(finder.find(c.data(), deg, 0, 0, zeros.data(), 0.0, 1.0), deg);
                    for (int i = 0; i < deg; ++i)
                        ASSERT_NEAR(zeros[i], roots[i], std::max(1e-10, res.bounds[i])) << "zero " << i;
                }
            }
        }
    }
}

// The table form from degree 33 on takes its tables from the hooks and gives them
// back; (x - 0.5)(x^2 + 1)^16 has one real zero.
TEST(agPolyZero, HighDegreesWorkThroughTheHeap)
{
    std::vector<double> c{-0.5, 1};
    for (int k = 0; k < 16; ++k) {
        std::vector<double> next(c.size() + 2, 0.0);
        for (std::size_t i = 0; i < c.size(); ++i) {
            next[i] += c[i];
            next[i + 2] += c[i];
        }
        c = next;
    }
    ASSERT_EQ(c.size(), 34u);
    for (const Finder& finder : kFinders) {
        SCOPED_TRACE(finder.name);
        agCountingHooks hooks;
        double zeros[35];
        ASSERT_EQ(finder.find(c.data(), 33, 1, 1, zeros, 0.0, 1.0), 1);
        EXPECT_NEAR(zeros[0], 0.5, 1e-14);
        EXPECT_GT(hooks.allocations(), 0);
        EXPECT_EQ(hooks.outstanding(), 0);
        EXPECT_TRUE(hooks.sizesMatched());
    }
}

TEST(agPolyZero, RefusedWorkStorage)
{
    const std::vector<double> c33(34, 1.0);
    agCountingHooks refusing(true);
    double zeros[35];
    std::fill(std::begin(zeros), std::end(zeros), kGuard);
    EXPECT_EQ(ag_ply_zero_x(c33.data(), 33, 1, 1, zeros, 0, 1), -1);
    EXPECT_EQ(ag_ply_zero(c33.data(), 33, 1, 1, zeros, 0, 1), -1);
    EXPECT_EQ(zeros[0], kGuard) << "nothing written";
    EXPECT_EQ(ag_q_ply_zero(c33.data(), 33, 0.5), 0);

    // Below the stack limits the hooks are never asked.
    const int asked = refusing.allocations();
    const std::vector<double> c = fromRoots({0.1, 0.2, 0.3});
    EXPECT_EQ(ag_ply_zero(c.data(), 3, 0, 0, zeros, 0, 1), 3);
    EXPECT_EQ(ag_ply_zero_x(c.data(), 3, 0, 0, zeros, 0, 1), 3);
    EXPECT_EQ(refusing.allocations(), asked);
}

// No heap for the recursive form up to degree 20 and for the table form up to
// degree 32; the recursive form takes it from degree 21 on.
TEST(agPolyZero, StackLimits)
{
    struct Case
    {
        const char* name;
        ZeroFinder find;
        int deg;
        bool heap;
    } cases[] = {
        {"recursive, degree 20", ag_ply_zero, 20, false},
        {"recursive, degree 21", ag_ply_zero, 21, true},
        {"table, degree 32", ag_ply_zero_x, 32, false},
        {"table, degree 33", ag_ply_zero_x, 33, true},
    };
    for (const Case& c : cases) {
        // x^deg - 0.5^deg: one simple zero at 0.5 in [0, 1].
        std::vector<double> coefficients(c.deg + 1, 0.0);
        coefficients[0] = -std::pow(0.5, c.deg);
        coefficients[c.deg] = 1;
        agCountingHooks hooks;
        std::vector<double> zeros(c.deg + 2);
        EXPECT_EQ(c.find(coefficients.data(), c.deg, 0, 0, zeros.data(), 0, 1), 1) << c.name;
        EXPECT_NEAR(zeros[0], 0.5, 1e-12) << c.name;
        EXPECT_EQ(hooks.allocations() > 0, c.heap) << c.name;
        EXPECT_EQ(hooks.outstanding(), 0) << c.name;
    }
}

// Coefficients or ends that are not finite give no zeros, quickly.
TEST(agPolyZero, NonFiniteInputGivesNoZeros)
{
    struct Case
    {
        const char* name;
        std::vector<double> c;
        double lo, hi;
    } cases[] = {
        {"NaN coefficient", {-1, kNaN, 1}, -2, 2},
        {"infinite coefficient", {-1, 0, kInf}, -2, 2},
        {"negative infinite leading coefficient", {1, 2, 3, -kInf}, -2, 2},
        {"NaN end", {-1, 0, 1}, kNaN, 2},
        {"infinite end", {-1, 0, 1}, -2, kInf},
    };
    for (const Case& c : cases) {
        double zeros[5];
        for (const Finder& finder : kFinders)
            EXPECT_EQ(finder.find(c.c.data(), int(c.c.size()) - 1, 1, 1, zeros, c.lo, c.hi), 0)
                << finder.name << ": " << c.name;
    }
    const double nanLine[2] = {kNaN, 1};
    EXPECT_EQ(ag_q_ply_zero(nanLine, 1, 0.3), 0);
}

// The yes/no query on x - 0.3, within AG_tol_knot of x.
TEST(agPolyZero, ZeroNearAValue)
{
    const double line[2] = {-0.3, 1};
    const double noReal[3] = {1, 0, 1};
    struct Case
    {
        const char* name;
        const double* c;
        int deg;
        double x;
        int expected;
    } cases[] = {
        {"at the zero", line, 1, 0.3, 1},
        {"half a knot tolerance away", line, 1, 0.3 + 0.5e-10, 1},
        {"three knot tolerances away", line, 1, 0.3 + 3e-10, 0},
        {"no real zero", noReal, 2, 0.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ag_q_ply_zero(c.c, c.deg, c.x), c.expected) << c.name;

    // Up to degree + 2 zeros can come back, so the query's list grows with the
    // degree: from degree 33 on it comes from the hooks too.  (x - 0.3)(1 + x^39):
    std::vector<double> c40(41, 0.0);
    c40[0] = -0.3;
    c40[1] = 1;
    c40[39] = -0.3;
    c40[40] = 1;
    agCountingHooks hooks;
    EXPECT_EQ(ag_q_ply_zero(c40.data(), 40, 0.3), 1);
    EXPECT_GE(hooks.allocations(), 2) << "the table and the list";
    EXPECT_EQ(hooks.outstanding(), 0);
}

TEST(agPolyZero, NestedEvaluationAndDeadBandSign)
{
    const double c[4] = {1, -2, 0, 0.5};
    EXPECT_EQ(ag_horner1(c, 3, 2.0), 1 - 4 + 0 + 4);
    EXPECT_EQ(ag_horner1(c, 0, 5.0), 1);
    EXPECT_EQ(ag_horner1(c, -1, 5.0), 0) << "the zero polynomial";

    struct Case
    {
        const char* name;
        double value, tol;
        int expected;
    } cases[] = {
        {"1e-16 inside 10 eps", 1e-16, 10 * 0x1p-52, 0},
        {"-1e-3 beyond 1e-4", -1e-3, 1e-4, -1},
        {"above", 2e-4, 1e-4, 1},
        {"at the band's edge", 1e-4, 1e-4, 0},
        {"zero band", -1e-300, 0, -1},
        {"NaN", kNaN, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ag_sign_tol(c.value, c.tol), c.expected) << c.name;
}

} // namespace
