/*
 * Tests the search for the points where a spline turns as seen along a direction d. ag_ext_dir_bs
 * returns a circular list of points, each with a parameter and the codes of the pieces before and
 * after it; ag_ext_Bez does the same for one span into plain arrays. Known shapes fix the codes,
 * random cubics are compared with zeros found from a separate evaluation, and a last test refuses
 * memory to see that the spline comes back unchanged. A list belongs to the caller and is given
 * back with ag_db_bs_pt.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agSplineReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// A copy of one list entry, so the results can still be compared after the list is released.
struct Point
{
    int from;
    int to;
    double t;
};

// Walks the ring once from head. The do loop is needed because the stop condition already holds at
// the start, and the limit of 1000 ends the walk if the links never lead back to head. A null head
// gives an empty result.
std::vector<Point> listed(ag_bs_pt* head)
{
    std::vector<Point> out;
    if (!head)
        return out;
    ag_bs_pt* p = head;
    do {
        out.push_back({p->from, p->to, p->t});
        p = p->next;
    } while (p != head && out.size() < 1000);
    return out;
}

// Flattens the degree + span_count control points from node0 on into one vector, so a later
// comparison catches a change in any single double.
std::vector<double> controlPoints(const ag_spline* bs)
{
    std::vector<double> out;
    const ag_cnode* n = bs->node0;
    for (int i = 0; i < bs->degree + bs->span_count; ++i, n = n->next)
        out.insert(out.end(), n->Pw, n->Pw + AGI_bs_point_size(bs));
    return out;
}

} // namespace

TEST(agExtremalPoints, ShapesWithKnownCodes)
{
    struct Case
    {
        const char* name;
        agSplineData s;
        std::vector<double> d;
        // The sign of a code tells whether the projection on d rises or falls, and 0 means flat.
        // In these rows 3 stands outside the two ends of the curve. A corner of a polygon turns
        // from 1 to -1, while a smooth top, where the derivative vanishes, turns from 2 to -2.
        std::vector<Point> want;
    };
    // The arch (0, 0), (1, 2), (2, 0) rises to its top at t = 1/2.  With the
    // weights 1, 1, 4 its height is 2t(1 - t) / (1 + 3t^2), whose derivative
    // vanishes where 3t^2 + 2t - 1 = 0, at t = 1/3.
    const Case cases[] = {
        {"a rising segment", {1, 2, false, {0, 1}, {0, 0, 1, 1}}, {0, 1}, {{3, 1, 0}, {1, 3, 1}}},
        {"a segment across d", {1, 2, false, {0, 1}, {0, 0, 1, 1e-7}}, {0, 1}, {{3, 0, 0}, {0, 3, 1}}},
        {"a falling polygon with a flat step", {1, 2, false, {0, 1, 2}, {0, 3, 1, 2, 2, 2}}, {0, 1},
         {{3, -1, 0}, {-1, 0, 1}, {0, 3, 2}}},
        {"a polygon that turns", {1, 2, false, {0, 1, 2}, {0, 0, 1, 1, 2, 0}}, {0, 1},
         {{3, 1, 0}, {1, -1, 1}, {-1, 3, 2}}},
        {"an open quadratic arch", {2, 2, false, {0, 0, 1, 1}, {0, 0, 1, 2, 2, 0}}, {0, 1},
         {{3, 1, 0}, {2, -2, 0.5}, {-1, 3, 1}}},
        {"a rational arch, weighted towards its end", {2, 2, true, {0, 0, 1, 1}, {0, 0, 1, 1, 2, 1, 2, 0, 4}},
         {0, 1}, {{3, 1, 0}, {2, -2, 1.0 / 3}, {-1, 3, 1}}},
    };
    for (const Case& c : cases) {
        ag_spline* bs = agMakeSpline(c.s);
        ASSERT_NE(bs, nullptr) << c.name;
        ag_bs_pt* list = nullptr;
        // Not 0 beforehand, so the check below proves that the call clears it.
        int err = 7;
        ag_ext_dir_bs(c.d.data(), bs, &list, &err, AG_tol_dist);
        EXPECT_EQ(err, 0) << c.name;
        const auto got = listed(list);
        // Has to stop the test on a mismatch, since the loop below indexes both vectors by the
        // same i.
        ASSERT_EQ(got.size(), c.want.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].from, c.want[i].from) << c.name << " point " << i;
            EXPECT_EQ(got[i].to, c.want[i].to) << c.name << " point " << i;
            EXPECT_NEAR(got[i].t, c.want[i].t, 1e-12) << c.name << " point " << i;
        }
        EXPECT_EQ(list->prev->next, list) << c.name << ": circular";
        ag_db_bs_pt(&list);
        EXPECT_EQ(list, nullptr) << c.name << ": the release nulls the head";
        ag_db_bs(&bs);
    }
}

TEST(agExtremalPoints, OneSpan)
{
    // One coordinate and no direction: the control values themselves are the function. With all
    // four equal the span is flat, so the inner codes are 0 and the outer ones -4.
    ag_spline* flat = agMakeSpline({3, 1, false, {0, 0, 0, 1, 1, 1}, {2, 2, 2, 2}});
    double t[AG_EXT_BEZ_MAX];
    int from[AG_EXT_BEZ_MAX], to[AG_EXT_BEZ_MAX], n = 0;
    ag_ext_Bez(flat, t, from, to, &n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(to[0], 0);
    EXPECT_EQ(from[1], 0);
    EXPECT_EQ(from[0], -4);
    EXPECT_EQ(to[1], -4);
    ag_db_bs(&flat);

    // A flat first step, then a rise: code 2 and no zero near the start.
    ag_spline* rise = agMakeSpline({3, 1, false, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 3}});
    // The values 0, 0, 1, 3 describe 3t^2. Its slope 6t vanishes just at t = 0, so the start has
    // code 2 and no further point may be listed beside it.
    ag_ext_Bez(rise, t, from, to, &n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(to[0], 2);
    EXPECT_EQ(from[1], 1);
    ag_db_bs(&rise);
}

TEST(agExtremalPoints, SeededCubicsTurnWhereTheirDerivativeVanishes)
{
    // A fixed seed makes the same curves on each run, so a trial number in a failure message can
    // be looked up.
    std::mt19937 random(131);
    std::uniform_real_distribution<double> coordinate(-2, 2);
    for (int trial = 0; trial < 30; ++trial) {
        const int spans = 1 + trial % 5;
        agSplineData s{3, 2, false, {}, {}};
        // Three equal knots at each end clamp the cubic, with simple knots at 1, 2, ... between
        // them. That makes spans + 3 control points of two coordinates.
        for (int i = 0; i < 3; ++i)
            s.knots.push_back(0);
        for (int i = 1; i < spans; ++i)
            s.knots.push_back(i);
        for (int i = 0; i < 3; ++i)
            s.knots.push_back(spans);
        for (int i = 0; i < 2 * (spans + 3); ++i)
            s.points.push_back(coordinate(random));
        ag_spline* bs = agMakeSpline(s);
        ASSERT_NE(bs, nullptr);
        const double d[2] = {coordinate(random), coordinate(random)};
        ag_bs_pt* list = nullptr;
        int err = 0;
        ag_ext_dir_bs(d, bs, &list, &err, AG_tol_dist);
        ASSERT_EQ(err, 0);
        const auto got = listed(list);

        // The derivative of the projection on each span is a quadratic: its
        // zeros from the formula, the quadratic fitted through three samples.
        std::vector<double> want;
        // The derivative of the projection on d, evaluated from the data s and not from the spline
        // under test.
        auto slope = [&](double t) {
            const auto D = agReferenceEval(s, t, 1)[1];
            return D[0] * d[0] + D[1] * d[1];
        };
        for (int k = 0; k < spans; ++k) {
            const double f0 = slope(k), fh = slope(k + 0.5), f1 = slope(k + 1);
            // f(u) = A u^2 + B u + C over u in [0, 1].
            const double C = f0, A = 2 * f1 - 4 * fh + 2 * f0, B = f1 - f0 - A;
            std::vector<double> roots;
            if (std::fabs(A) > 1e-14) {
                const double disc = B * B - 4 * A * C;
                // A double root is left out, because the slope touches zero there without changing
                // sign.
                if (disc > 0) {
                    // Adding the root with the sign of B avoids cancellation when the two are
                    // nearly equal, and keeps q away from zero, so C / q is defined.
                    const double q = -0.5 * (B + std::copysign(std::sqrt(disc), B));
                    roots = {q / A, C / q};
                }
            } else if (std::fabs(B) > 1e-14) {
                roots = {-C / B};
            }
            // The two roots come in no fixed order, but they are compared pairwise with a list
            // that runs along the curve.
            std::sort(roots.begin(), roots.end());
            for (double u : roots)
                if (u > 1e-9 && u < 1 - 1e-9)
                    want.push_back(k + u);
        }
        ASSERT_GE(got.size(), 2u);
        std::vector<double> interior;
        // The first and last entries are the ends of the domain, not turns, and are checked
        // separately below.
        for (size_t i = 1; i + 1 < got.size(); ++i)
            interior.push_back(got[i].t);
        ASSERT_EQ(interior.size(), want.size()) << "trial " << trial;
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(interior[i], want[i], 1e-10) << "trial " << trial;
        EXPECT_EQ(got.front().t, 0);
        EXPECT_EQ(got.back().t, spans);

        // Monotone between neighbours, in the sense their codes say.
        for (size_t i = 0; i + 1 < got.size(); ++i) {
            // The code after a point must agree with the one sense of the whole piece up to the
            // next point. For a flat code the product below is 0 and nothing is tested.
            const int sense = got[i].to > 0 ? 1 : got[i].to < 0 ? -1 : 0;
            double previous = 0;
            for (int k = 0; k <= 50; ++k) {
                const double t = got[i].t + (got[i + 1].t - got[i].t) * k / 50;
                const auto X = agReferenceEval(s, t, 0)[0];
                const double value = X[0] * d[0] + X[1] * d[1];
                if (k > 0) {
                    EXPECT_GE(sense * (value - previous), -1e-12) << "trial " << trial << " piece " << i;
                }
                previous = value;
            }
        }
        ag_db_bs_pt(&list);
        ag_db_bs(&bs);
    }
}

TEST(agExtremalPoints, TheSplineIsLeftAsItWasOnEveryPath)
{
    ag_spline* bs = agMakeSpline({3, 2, true, {0, 0, 0, 1, 2, 2, 2}, {0, 0, 1, 1, 2, 2, 3, 0.5, 1, 4, 1, 1.5, 5, 2, 1}});
    ASSERT_NE(bs, nullptr);
    // Converted before the snapshot is taken, so the comparison is between homogeneous points; rat
    // = -1 below is the state that must survive.
    ag_bs_to_hom(bs);
    const std::vector<double> before = controlPoints(bs);
    // A node other than the first, so a search that moves the spline's current node and does not
    // put it back is noticed.
    ag_cnode* current = bs->node0->next;
    bs->node = current;
    const double d[2] = {1, 0.5};
    ag_bs_pt* warm = nullptr;
    int warmErr = 0;
    ag_ext_dir_bs(d, bs, &warm, &warmErr, AG_tol_dist);  // the span store fills outside the count
    ag_db_bs_pt(&warm);
    ag_bs_pt stale{};
    // 0 refuses nothing; the others refuse the first, second or third allocation. Both outcomes
    // are accepted, as a call may need fewer allocations than that, but each must leave no memory
    // behind and the spline as it was.
    for (int refuse : {0, 1, 2, 3}) {
        agCountingHooks hooks;
        if (refuse)
            hooks.refuseAllocation(refuse);
        ag_bs_pt* list = &stale;  // overwritten
        int err = 0;
        ag_ext_dir_bs(d, bs, &list, &err, AG_tol_dist);
        if (err) {
            EXPECT_EQ(list, nullptr) << "refusal " << refuse;
        } else {
            EXPECT_NE(list, nullptr) << "refusal " << refuse;
            ag_db_bs_pt(&list);
        }
        EXPECT_EQ(hooks.outstanding(), 0) << "refusal " << refuse;
        EXPECT_EQ(controlPoints(bs), before) << "refusal " << refuse;
        EXPECT_EQ(bs->dim, 2);
        EXPECT_EQ(bs->rat, -1);
        EXPECT_EQ(bs->node, current) << "refusal " << refuse;
    }
    // A direction that is not a number is an error, with no list to release.
    const double nan[2] = {std::nan(""), 1};
    ag_bs_pt* list = nullptr;
    int err = 0;
    ag_ext_dir_bs(nan, bs, &list, &err, AG_tol_dist);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(list, nullptr);
    ag_db_bs(&bs);

    // Releasing through a null pointer and releasing an empty list must both be harmless.
    ag_db_bs_pt(nullptr);
    ag_db_bs_pt(&list);
}
