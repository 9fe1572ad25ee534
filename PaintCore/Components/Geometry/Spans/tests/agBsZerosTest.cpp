/*
 * Checks the zeros that ag_zeros_bs reports for scalar splines against answers known in advance.
 * Each test builds a spline from knots and values, copies the returned list into plain records
 * through zerosOf, and frees the spline before asserting, so a failed assertion there does not
 * leak it. The cases go from single Bezier spans with exact roots, through stretches where the
 * function is zero, to products of lines with random roots.
 */
#include "agBsZeros.h"
#include "agEditSupport.h"
#include "agGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

struct Zero
{
    double t;
    // In the cases below order is 0 for a simple crossing, 1 for a touch and 2 for a triple zero.
    // pos is -2 at the domain start, 2 at its end and 0 inside a span; pt is 0 for the ends of a
    // zero interval and 1 for a single zero.
    int order, side0, side1, pos, pt;
};

std::vector<Zero> zerosOf(ag_spline* bs)
{
    std::vector<Zero> out;
    ag_bspt* list = ag_zeros_bs(bs);
    for (ag_bspt* p = list; p; p = p->next)
        out.push_back({p->t, p->order, p->side0, p->side1, p->pos, p->pt});
    ag_db_bspt(&list);
    return out;
}

// A one-span Bezier of the values on [0, 1].
ag_spline* bezier(std::vector<double> values)
{
    // One span of degree m takes m + 1 values and 2m knots, so four values give 0, 0, 0, 1, 1, 1.
    const int m = int(values.size()) - 1;
    std::vector<double> knots(m, 0.0);
    knots.insert(knots.end(), m, 1.0);
    return agMakeSpline({m, 1, false, knots, values});
}

TEST(agBsZeros, ClosedForms)
{
    // With u = t / (1 - t) the first case becomes (u - 1)(u * u - 8u + 1) = 0. Its roots u = 1 and
    // u = 4 ± sqrt(15) give t = 0.5 and t = (5 ± sqrt(15)) / 10.
    const double r15 = std::sqrt(15.0);
    struct Case
    {
        const char* name;
        std::vector<double> values;
        std::vector<Zero> want;
    };
    const Case cases[] = {
        {"three simple zeros",
         {-1, 3, -3, 1},
         {{(5 - r15) / 10, 0, -1, 1, 0, 1}, {0.5, 0, 1, -1, 0, 1}, {(5 + r15) / 10, 0, -1, 1, 0, 1}}},
        {"a triple zero", {-1, 1, -1, 1}, {{0.5, 2, -1, 1, 0, 1}}},
        {"a touching zero", {0.25, -0.25, 0.25}, {{0.5, 1, 1, 1, 0, 1}}},
        {"zero everywhere", {0, 0, 0, 0}, {{0, 2, 0, 0, -2, 0}, {1, 2, 0, 0, 2, 0}}},
        {"positive everywhere", {1, 2, 0.5, 3}, {}},
        {"a zero at the start", {0, 1, 2, 3}, {{0, 0, -1, 1, -2, 1}}},
        {"not finite", {-1, 0, 1}, {}},
    };
    for (const Case& c : cases) {
        ag_spline* bs = bezier(c.values);
        ASSERT_TRUE(bs) << c.name;
        // The builder refuses a value that is not finite; a later edit can make one.
        if (c.name == std::string("not finite"))
            bs->node0->next->Pw[0] = NAN;
        const std::vector<Zero> got = zerosOf(bs);
        ag_db_bs(&bs);
        ASSERT_EQ(got.size(), c.want.size()) << c.name;
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_NEAR(got[k].t, c.want[k].t, 1e-12) << c.name << " zero " << k;
            EXPECT_EQ(got[k].order, c.want[k].order) << c.name << " zero " << k;
            EXPECT_EQ(got[k].side0, c.want[k].side0) << c.name << " zero " << k;
            EXPECT_EQ(got[k].side1, c.want[k].side1) << c.name << " zero " << k;
            EXPECT_EQ(got[k].pos, c.want[k].pos) << c.name << " zero " << k;
            EXPECT_EQ(got[k].pt, c.want[k].pt) << c.name << " zero " << k;
        }
    }
}

TEST(agBsZeros, IntervalsAndKnots)
{
    // Zero on the first span of a cubic with simple knots, positive after: the
    // interval, and the zero at the first knot where f and f' and f'' vanish.
    ag_spline* flat = agMakeSpline({3, 1, false, {0, 0, 0, 1, 2, 3, 3, 3}, {0, 0, 0, 0, 1, 2}});
    std::vector<Zero> got = zerosOf(flat);
    ag_db_bs(&flat);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].pos, -2);
    EXPECT_EQ(got[0].pt, 0);
    EXPECT_EQ(got[1].t, 1);
    EXPECT_EQ(got[1].pt, 0);
    EXPECT_EQ(got[2].t, 1);
    EXPECT_EQ(got[2].pt, 1);
    // The function is identically zero to the left of this knot, so there is no sign on that side
    // and -99 is expected.
    EXPECT_EQ(got[2].side0, -99);
    EXPECT_EQ(got[2].side1, 1);

    // Two adjacent zero spans of a line make one interval, and the line leaves 0
    // at its end.
    ag_spline* line = agMakeSpline({1, 1, false, {0, 1, 2, 3}, {0, 0, 0, 1}});
    got = zerosOf(line);
    ag_db_bs(&line);
    // The knot at 1 lies inside the zero stretch and must not be reported; only the stretch's two
    // ends and the zero at 2 are.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].t, 0);
    EXPECT_EQ(got[0].pos, -2);
    EXPECT_EQ(got[1].t, 2);
    EXPECT_EQ(got[1].pos, 1);
    EXPECT_EQ(got[1].pt, 0);
    EXPECT_EQ(got[2].t, 2);
    EXPECT_EQ(got[2].pt, 1);
    EXPECT_EQ(got[2].side1, 1);
}

TEST(agBsZeros, RandomProductsOfKnownRootsOverSeveralSpans)
{
    // f = prod (t - r_i) over [0, 1] as a product spline of lines, cut at knots.
    std::mt19937 random(4411);
    std::uniform_real_distribution<double> where(0.03, 0.97);
    for (int trial = 0; trial < 40; ++trial) {
        const int degree = 2 + trial % 11;
        std::vector<double> wanted;
        while (int(wanted.size()) < degree) {
            const double r = where(random);
            bool apart = true;
            // Close roots would be hard to tell apart. At most 11 earlier roots each block 0.08 of
            // the 0.94 wide range, so there is room left for every draw.
            for (double w : wanted)
                apart = apart && std::abs(w - r) > 0.04;
            if (apart)
                wanted.push_back(r);
        }
        std::sort(wanted.begin(), wanted.end());
        ag_spline* f = agMakeSpline({1, 1, false, {0, 1}, {-wanted[0], 1 - wanted[0]}});
        for (int i = 1; i < degree; ++i) {
            // The values are t - r at 0, 0.5 and 1, so the factor is still a straight line, but
            // its knot at 0.5 splits the product into several spans.
            ag_spline* factor = agMakeSpline({1, 1, false, {0, 0.5, 1}, {-wanted[i], 0.5 - wanted[i], 1 - wanted[i]}});
            ag_spline* product = ag_bs_times_bs(f, factor);
            ag_db_bs(&f);
            ag_db_bs(&factor);
            f = product;
            ASSERT_TRUE(f);
        }
        const std::vector<Zero> got = zerosOf(f);
        ag_db_bs(&f);
        ASSERT_EQ(got.size(), wanted.size()) << "trial " << trial;
        for (size_t k = 0; k < got.size(); ++k)
            EXPECT_NEAR(got[k].t, wanted[k], 1e-10) << "trial " << trial << " zero " << k;
    }
}

} // namespace
