/*
 * Checks AGI_Bez_roots against polynomials whose roots are known beforehand, either short
 * coefficient lists worked by hand or products built by fromRoots. The degree goes in by pointer
 * and comes back reduced, so it is set anew before each call.
 */
#include "agBezRoots.h"
#include "agBinomial.h"
#include "agLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// The Bezier coefficients of prod (s - r_i) over [0, 1]: the power coefficients
// multiplied out, then a_k = sum_j binom(k, j) / binom(n, j) * power_j.
std::vector<double> fromRoots(const std::vector<double>& rootsWanted)
{
    std::vector<double> power{1};
    for (double r : rootsWanted) {
        std::vector<double> next(power.size() + 1, 0.0);
        for (size_t j = 0; j < power.size(); ++j) {
            // Multiplying by (s - r) sends each coefficient to its own power times -r and to the
            // next power unchanged: {1} with r = 0.25 gives {-0.25, 1}, then r = 0.75 gives
            // {0.1875, -1, 1}.
            next[j] -= r * power[j];
            next[j + 1] += power[j];
        }
        power = next;
    }
    const int n = int(power.size()) - 1;
    // For {0.1875, -1, 1} the middle coefficient is 0.1875 - 1/2 = -0.3125 and the last is 0.1875
    // - 1 + 1 = 0.1875.
    std::vector<double> bezier(n + 1, 0.0);
    for (int k = 0; k <= n; ++k)
        for (int j = 0; j <= k; ++j)
            bezier[k] += ag_binom(k, j) / ag_binom(n, j) * power[j];
    return bezier;
}

TEST(agBezRoots, ClosedCases)
{
    struct Case
    {
        const char* name;
        std::vector<double> c;
        int reducedDegree;
        std::vector<double> want;
    };
    const double r15 = std::sqrt(15.0);
    // The degree drops where the highest difference vanishes: {-1, 1, 2, 2} has third difference 2
    // - 6 + 3 + 1 = 0 and is -1 + 6s - 3s^2, with only the smaller of its two roots in [0, 1].
    const Case cases[] = {
        {"three simple roots", {-1, 3, -3, 1}, 3, {(5 - r15) / 10, 0.5, (5 + r15) / 10}},
        {"a triple root", {-1, 1, -1, 1}, 3, {0.5}},
        {"a touching quadratic", {0.25, -0.25, 0.25}, 2, {0.5}},
        {"a cubic that is a quadratic", {-1, 1, 2, 2}, 2, {1 - std::sqrt(24.0) / 6}},
        {"a quadratic that is a line", {-1, 0, 1}, 1, {0.5}},
        {"a root at 0 only", {0, 1, 2}, 1, {0}},
        {"roots at both ends", {0, 1, 0}, 2, {0, 1}},
        {"no root", {1, 2, 1, 3}, 3, {}},
        {"a line ending on zero", {2, 0}, 1, {1}},
    };
    for (const Case& c : cases) {
        std::vector<double> coefficients = c.c;
        int n = int(coefficients.size()) - 1;
        double out[8];
        const int count = AGI_Bez_roots(coefficients.data(), &n, out, nullptr);
        EXPECT_EQ(n, c.reducedDegree) << c.name;
        ASSERT_EQ(count, int(c.want.size())) << c.name;
        // Near a triple root the value shrinks with the cube of the offset, so rounding of about
        // 1e-16 already hides offsets of some 5e-6; hence the wider tolerance.
        for (int i = 0; i < count; ++i)
            EXPECT_NEAR(out[i], c.want[i], c.name == std::string("a triple root") ? 1e-5 : 1e-12) << c.name;
    }
    // The cubic made from a quadratic, (s - 0.25)(s - 0.75) raised once: reduced
    // and solved in closed form, both roots to the last bits.
    std::vector<double> q = fromRoots({0.25, 0.75});
    double raised[4] = {q[0], (q[0] + 2 * q[1]) / 3, (2 * q[1] + q[2]) / 3, q[2]};
    int n = 3;
    double out[3];
    ASSERT_EQ(AGI_Bez_roots(raised, &n, out, nullptr), 2);
    EXPECT_EQ(n, 2);
    EXPECT_NEAR(out[0], 0.25, 1e-15);
    EXPECT_NEAR(out[1], 0.75, 1e-15);
}

TEST(agBezRoots, RandomProductsOfKnownRoots)
{
    std::mt19937 random(44);
    std::uniform_real_distribution<double> where(0.02, 0.98);
    int worst = 0;
    for (int trial = 0; trial < 200; ++trial) {
        // One span holds few roots; above degree 8 the rounding of the
        // coefficients alone moves such roots by more than 1e-10.
        const int degree = 1 + trial % 8;
        std::vector<double> wanted;
        // Roots at least 0.08 apart, so that each one is well conditioned.
        while (int(wanted.size()) < degree) {
            const double r = where(random);
            bool apart = true;
            for (double w : wanted)
                apart = apart && std::abs(w - r) > 0.08;
            if (apart)
                wanted.push_back(r);
        }
        // Results are compared index by index, so the finder must also return its roots in
        // ascending order.
        std::sort(wanted.begin(), wanted.end());
        std::vector<double> c = fromRoots(wanted);
        int n = degree;
        double out[AG_MAX_DEGREE];
        int passes = 0;
        const int count = AGI_Bez_roots(c.data(), &n, out, &passes);
        worst = std::max(worst, passes);
        ASSERT_EQ(count, degree) << "trial " << trial;
        for (int i = 0; i < count; ++i)
            EXPECT_NEAR(out[i], wanted[i], 1e-10) << "trial " << trial << " root " << i;
    }
    EXPECT_EQ(AGI_Bez_root_passes(), 63);
    EXPECT_LE(worst, 63);
}

TEST(agBezRoots, RefusesWhatItCannotSolve)
{
    double out[4];
    double nan[3] = {1, NAN, -1};
    int n = 2;
    EXPECT_EQ(AGI_Bez_roots(nan, &n, out, nullptr), 0);
    double inf[2] = {-INFINITY, 1};
    n = 1;
    EXPECT_EQ(AGI_Bez_roots(inf, &n, out, nullptr), 0);
    // These coefficients are good and only the degree is out of range. The array holds two values,
    // so too high a degree has to be refused before the coefficients are read.
    double line[2] = {-1, 1};
    n = 0;
    EXPECT_EQ(AGI_Bez_roots(line, &n, out, nullptr), 0);
    n = AG_MAX_DEGREE + 1;
    EXPECT_EQ(AGI_Bez_roots(line, &n, out, nullptr), 0);
}

} // namespace
