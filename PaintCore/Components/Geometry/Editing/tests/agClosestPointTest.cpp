#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agSplineReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Squared distance from P to the curve at t.
double dist2At(ag_curve* crv, const double* P, double t)
{
    double X[3];
    ag_cpoint out{nullptr, nullptr, X};
    if (ag_eval_crv(t, 0, crv, &out) < 0)
        return std::numeric_limits<double>::infinity();
    return ag_v_dist2(X, P, crv->dim);
}

// The nearest distance by brute force: 10^4 samples a span, then a golden
// section search about the best sample.
double referenceDistance(ag_curve* crv, const double* P)
{
    std::vector<double> breaks;
    for (ag_spline* bs = crv->bs0;;) {
        std::vector<double> T(std::size_t(bs->span_count + 1));
        const int count = ag_span_vector_bs(bs, T.data());
        for (int i = 0; i < count; ++i)
            if (breaks.empty() || T[std::size_t(i)] > breaks.back())
                breaks.push_back(T[std::size_t(i)]);
        bs = bs->next;
        if (bs == crv->bs0)
            break;
    }
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t s = 0; s + 1 < breaks.size(); ++s) {
        const double a = breaks[s], b = breaks[s + 1];
        const int samples = 10000;
        const double h = (b - a) / samples;
        int bestI = 0;
        double spanBest = std::numeric_limits<double>::infinity();
        for (int i = 0; i <= samples; ++i) {
            const double q = dist2At(crv, P, i == samples ? b : a + i * h);
            if (q < spanBest) {
                spanBest = q;
                bestI = i;
            }
        }
        double lo = std::fmax(a, a + (bestI - 1) * h), hi = std::fmin(b, a + (bestI + 1) * h);
        const double g = (std::sqrt(5.0) - 1) / 2;
        for (int k = 0; k < 80; ++k) {
            const double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
            if (dist2At(crv, P, x1) < dist2At(crv, P, x2))
                hi = x2;
            else
                lo = x1;
        }
        best = std::fmin(best, std::fmin(spanBest, dist2At(crv, P, (lo + hi) / 2)));
    }
    return std::sqrt(best);
}

// A curve of `splines` clamped splines of the degree, each of two spans over
// [k, k + 1], joined end to start, with random points (weights 0.5 to 2 when
// rational; rat -1 stores them homogeneously).
ag_curve* randomCurve(std::mt19937& random, int degree, int rat, int splines, int dim, int spans = 2)
{
    std::uniform_real_distribution<double> coordinate(-5, 5), weight(0.5, 2), inner(0.2, 0.8);
    std::vector<ag_spline*> list;
    std::vector<double> joint;
    for (int k = 0; k < splines; ++k) {
        agSplineData s{degree, dim, rat != 0, {}, {}};
        s.knots.assign(std::size_t(degree), double(k));
        for (int i = 1; i < spans; ++i)
            s.knots.push_back(k + double(i) / spans);
        s.knots.insert(s.knots.end(), std::size_t(degree), double(k + 1));
        for (int i = 0; i < degree + spans; ++i) {
            for (int c = 0; c < dim; ++c)
                s.points.push_back(i == 0 && !joint.empty() ? joint[std::size_t(c)] : coordinate(random));
            if (rat != 0)
                s.points.push_back(weight(random));
        }
        const std::size_t last = s.points.size() - std::size_t(s.pointSize());
        joint.assign(s.points.begin() + long(last), s.points.begin() + long(last) + dim);
        ag_spline* bs = agMakeSpline(s);
        if (rat < 0)
            ag_bs_to_hom(bs);
        list.push_back(bs);
    }
    return agMakeCurve(list, 0);
}

struct Owned
{
    explicit Owned(ag_curve* c) : crv(c) {}
    ~Owned() { ag_delete(&crv); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ag_curve* crv;
};

TEST(agClosestPoint, AgreesWithDenseSamplingOnRandomCurves)
{
    std::mt19937 random(42);
    std::uniform_real_distribution<double> near(-6, 6), far(-60, 60);
    for (int degree = 1; degree <= 5; ++degree)
        for (int rat : {0, 1, -1})
            for (int splines : {1, 3, 12}) {
                const int dim = degree % 2 ? 2 : 3;
                Owned c(randomCurve(random, degree, rat, splines, dim));
                for (int k = 0; k < 2; ++k) {
                    double P[3];
                    for (int i = 0; i < dim; ++i)
                        P[i] = k == 0 ? near(random) : far(random);
                    const std::string name = "degree " + std::to_string(degree) + " rat " + std::to_string(rat) +
                                             " splines " + std::to_string(splines) + (k ? " far" : " near");
                    double t = -99;
                    int err = 7;
                    ASSERT_EQ(ag_cls_pt_crv(c.crv, P, &t, &err), 1) << name;
                    EXPECT_EQ(err, 0) << name;
                    const double found = std::sqrt(dist2At(c.crv, P, t));
                    EXPECT_NEAR(found, referenceDistance(c.crv, P), 1e-9) << name;
                }
            }
}

TEST(agClosestPoint, APointOnTheCurveNamesItsPiece)
{
    std::mt19937 random(7);
    Owned c(randomCurve(random, 3, 1, 3, 2));
    for (double t : {0.3, 1.1, 1.6, 2.9}) {
        double P[2];
        ag_eval_crv_0(c.crv, P, t);
        c.crv->bs = c.crv->bs0;
        double found = -1;
        int err = 0;
        ASSERT_EQ(ag_cls_pt_crv(c.crv, P, &found, &err), 1);
        EXPECT_NEAR(found, t, 1e-9) << t;
        ag_spline* bs = c.crv->bs;
        EXPECT_LE(*bs->node0->t, t);
        EXPECT_GE(*bs->noden->t, t);
        EXPECT_LE(*bs->node->t, t) << t;
        EXPECT_GE(*bs->node->next->t, t) << t;
    }
}

TEST(agClosestPoint, JointsEndsAndCircles)
{
    // A cubic of two spans joined at 0.5: the joint's own point.
    std::mt19937 random(3);
    Owned c(randomCurve(random, 3, 0, 1, 2));
    double P[2], t = -1;
    int err = 0;
    ag_eval_crv_0(c.crv, P, 0.5);
    ASSERT_EQ(ag_cls_pt_crv(c.crv, P, &t, &err), 1);
    EXPECT_DOUBLE_EQ(t, 0.5);

    // Beyond the end of a curve that runs straight out.
    ag_spline* line = agMakeSpline(agSplineData{3, 2, false, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 0.1, 2, -0.1, 3, 0}});
    const double out[2] = {10, 0.5};
    ASSERT_EQ(ag_cls_pt_bs(line, out, &t, &err), 1);
    EXPECT_EQ(t, 1.0);
    ag_delete(&line);

    // A quarter circle about the point: every parameter is a foot; the start wins.
    const double w = std::sqrt(0.5);
    ag_spline* arc = agMakeSpline(agSplineData{2, 2, true, {0, 0, 1, 1}, {2, 0, 1, 2, 2, w, 0, 2, 1}});
    const double centre[2] = {0, 0};
    t = -1;
    ASSERT_EQ(ag_cls_pt_bs(arc, centre, &t, &err), 1);
    EXPECT_EQ(t, 0.0);
    double onArc = -1;
    EXPECT_EQ(ag_close_point(arc, centre, &onArc), 0);
    EXPECT_EQ(onArc, 0.0);
    ag_delete(&arc);

    // A point that is not finite fails at once.
    const double bad[2] = {std::numeric_limits<double>::quiet_NaN(), 0};
    t = 5;
    EXPECT_EQ(ag_cls_pt_crv(c.crv, bad, &t, &err), 0);
    EXPECT_EQ(ag_cls_pt_bs(c.crv->bs0, bad, &t, &err), 0);
    EXPECT_EQ(ag_close_point(c.crv, bad, &t), -1);
    EXPECT_EQ(t, 5.0);
}

// Counts the spans that reach the candidate stage, and checks that each has
// length.
int sm_spans = 0;
int countingCandidates(ag_spline*, void*, double**)
{
    ++sm_spans;
    return -1;
}

TEST(agClosestPoint, ZeroLengthSpansAreSkipped)
{
    // A cubic with a triple interior knot at 1 and a double one at 2.
    agSplineData s{3, 2, false, {0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 3}, {}};
    for (int i = 0; i < 3 + s.spans(); ++i) {
        s.points.push_back(i);
        s.points.push_back(i % 2);
    }
    ag_spline* bs = agMakeSpline(s);
    ASSERT_EQ(ag_n_sp_in_bs(bs), 3);
    const double P[2] = {100, 100};
    double d2 = -2, t = -1;
    int err = 0;
    sm_spans = 0;
    // From far away every bound is below the best found only for some; never
    // more than the three spans of length.
    ASSERT_EQ(ag_cls_bs(bs, countingCandidates, nullptr, P, &d2, &t, &err), 1);
    EXPECT_GE(sm_spans, 1);
    EXPECT_LE(sm_spans, 3);
    EXPECT_NE(bs->node->t, bs->node->next->t);
    // A best already nearer than every bound: nothing changes.
    d2 = 1e-6;
    t = 42;
    ag_cnode* node = bs->node;
    EXPECT_EQ(ag_cls_bs(bs, countingCandidates, nullptr, P, &d2, &t, &err), 0);
    EXPECT_EQ(t, 42.0);
    EXPECT_EQ(bs->node, node);
    ag_delete(&bs);
}

TEST(agClosestPoint, ManyPiecesUseTheHeapAndGiveItBack)
{
    std::mt19937 random(11);
    Owned many(randomCurve(random, 2, 0, 12, 2, 12));
    const double P[2] = {1, -2};
    double t = -1, expected = 0;
    int err = 0;
    // The span store keeps the records it hands out; fill it first.
    ASSERT_EQ(ag_cls_pt_crv(many.crv, P, &t, &err), 1);
    {
        agCountingHooks hooks;
        ASSERT_EQ(ag_cls_pt_crv(many.crv, P, &t, &err), 1);
        EXPECT_GT(hooks.allocations(), 0) << "12 splines and 12 spans take the heap";
        EXPECT_EQ(hooks.outstanding(), 0);
        EXPECT_TRUE(hooks.sizesMatched());
    }
    expected = referenceDistance(many.crv, P);
    EXPECT_NEAR(std::sqrt(dist2At(many.crv, P, t)), expected, 1e-9);
    {
        agCountingHooks hooks;
        hooks.refuseAllocation(1);
        EXPECT_EQ(ag_cls_pt_crv(many.crv, P, &t, &err), 0) << "memory refused";
        EXPECT_EQ(hooks.outstanding(), 0);
    }
}

TEST(agClosestPoint, HomogeneousSplineWithAFarRawBox)
{
    // The middle span's points carry weight 1000: stored homogeneously they sit
    // a thousand times farther out than the curve.
    agSplineData s{1, 2, true, {0, 1, 2, 3}, {}};
    const double xs[4][2] = {{10, 10}, {0, 1}, {1, 1}, {10, 10}};
    const double ws[4] = {1, 1000, 1000, 1};
    for (int i = 0; i < 4; ++i)
        s.points.insert(s.points.end(), {xs[i][0], xs[i][1], ws[i]});
    ag_spline* bs = agMakeSpline(s);
    ag_bs_to_hom(bs);
    ag_curve* crv = agMakeCurve({bs}, 0);
    const double P[2] = {0.5, 0.9};
    double t = -1;
    int err = 0;
    ASSERT_EQ(ag_cls_pt_crv(crv, P, &t, &err), 1);
    EXPECT_NEAR(std::sqrt(dist2At(crv, P, t)), 0.1, 1e-9);
    EXPECT_NEAR(t, 1.5, 1e-9);
    ag_delete(&crv);
}

TEST(agClosestPoint, PowerFormEntryLeavesTheSpanAsItWas)
{
    std::mt19937 random(5);
    Owned c(randomCurve(random, 3, 1, 1, 2, 1));
    ag_spline* bs = c.crv->bs0;
    // Put the span on [2, 5].
    *bs->node0->t = 2;
    *bs->noden->t = 5;
    bs->node = bs->node0;
    int flag = 0;
    ag_spline* pow = ag_bs_sp_to_pow(bs, nullptr, &flag);
    ASSERT_NE(pow, nullptr);
    ASSERT_EQ(pow->ctype, AG_POWER);
    const double P[2] = {0.3, -0.4};
    double t = -1, direct = -1;
    ASSERT_EQ(ag_cls_pt_powab(pow, P, &t), 1);
    EXPECT_EQ(pow->ctype, AG_POWER);
    EXPECT_EQ(*pow->node0->t, 2.0);
    EXPECT_EQ(*pow->noden->t, 5.0);
    int err = 0;
    ASSERT_EQ(ag_cls_pt_bs(bs, P, &direct, &err), 1);
    EXPECT_NEAR(t, direct, 1e-9);
    ag_Bez_ret(&pow);
}

} // namespace
