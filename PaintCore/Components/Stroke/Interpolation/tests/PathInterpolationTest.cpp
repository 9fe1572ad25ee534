/*
 * Checks the smoothing filter and the path walkers built for strokes, from one axis up to a whole
 * pen stroke. The first tests drive the one-axis filter with inputs worked out by hand, and the
 * next shows the two-axis smoother handing out its sub-points. The last ones walk paths by arc
 * length: points go in with add_point, and interpolate is called until it returns false, before
 * the next point is added. What a walker carries from one segment to the next is the main thing
 * pinned here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "FltInterpolate2D.h"
#include "Smooth.h"
#include "Smooth2D.h"
#include "SmoothInterpolate2D.h"

namespace {

using point = Interpolate2D::point;

} // namespace

TEST(Smooth, FirstInputOnlyStarts)
{
    Smooth filter(0.9f, 0.921f);
    float out[6] = {};
    int n = 6;
    filter.smooth(4, n, out);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(filter.started());
    EXPECT_EQ(filter.value(), 4);
    EXPECT_EQ(filter.velocity(), 0);
}

TEST(Smooth, ReachesTheDampedVelocityAfterNSubSteps)
{
    struct Case { const char* name; float lag; float damping; std::vector<float> inputs; int n; bool exact; };
    const Case cases[] = {
        // Gain 1/2, damping 1/2, x = 10 from rest: target 2.5, D = 10, increment 1/4.
        {"dyadic values: exact", 2, 0.5f, {0, 10}, 4, true},
        {"one sub-step: D = 1", 2, 0.5f, {0, 10}, 1, true},
        {"two sub-steps: D = 3", 1, 0.25f, {0, 12}, 2, true},
        {"the stroke's filter, moving", 0.9f, 0.921f, {0, 10, 25, 30}, 6, false},
        {"the stroke's filter, turning back", 0.9f, 0.921f, {0, 40, 20}, 6, false},
        {"no gain: only damping", 0, 0.5f, {0, 10, 10}, 3, false},
        {"many sub-steps", 0.9f, 0.921f, {0, 100}, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Smooth filter(c.lag, c.damping);
        std::vector<float> out(c.n);
        for (size_t i = 0; i + 1 < c.inputs.size(); ++i) {
            // The filter writes n back, 0 for a first input, so it must be set again before every
            // call.
            int n = c.n;
            filter.smooth(c.inputs[i], n, out.data());
        }
        // A lag of 0 means no gain, which leaves damping alone and avoids a division by zero.
        const float gain = c.lag != 0 ? 1 / c.lag : 0;
        // Must be worked out before the last call, because it uses the value and velocity that the
        // call replaces.
        const float target =
            (1 - c.damping) * ((c.inputs.back() - filter.value()) * gain + filter.velocity());
        int n = c.n;
        filter.smooth(c.inputs.back(), n, out.data());
        ASSERT_EQ(n, c.n);
        if (c.exact)
            EXPECT_EQ(filter.velocity(), target);
        else
            EXPECT_NEAR(filter.velocity(), target, 1e-5f * (1 + std::fabs(target)));
        EXPECT_EQ(out[c.n - 1], filter.value());
    }
}

// The target velocity is 2.5 and D is 10, so the acceleration grows by 0.25 per sub-step.
// Velocities run 0.25, 0.75, 1.5, 2.5, and their running sum gives the expected positions. The
// final acceleration is 4 x 0.25 = 1.
TEST(Smooth, ExactSubSteps)
{
    Smooth filter(2, 0.5f);
    float out[4];
    int n = 4;
    filter.smooth(0, n, out);
    n = 4;
    filter.smooth(10, n, out);
    const float expected[4] = {0.25f, 1.0f, 2.5f, 5.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[i], expected[i]) << "sub-step " << i;
    EXPECT_EQ(filter.acceleration(), 1.0f);
}

TEST(Smooth2D, SubPointsAfterTheFirstPoint)
{
    const qo::Reference<Smooth2D> smoother(new Smooth2D(0.9f, 0.921f, 6));
    point p;
    smoother->add_point(point(0, 0));
    EXPECT_FALSE(smoother->interpolate(p));
    smoother->add_point(point(60, 30));
    float lastX = 0;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(smoother->interpolate(p)) << "sub-point " << i;
        EXPECT_GT(p.x, lastX);
        EXPECT_FLOAT_EQ(p.y, p.x / 2) << "both axes run the same filter";
        lastX = p.x;
    }
    EXPECT_LT(lastX, 60.0f);
    EXPECT_FALSE(smoother->interpolate(p));
}

// Steps of 4 on a segment of 10 give 0, 4 and 8. The fourth call fails with 2 left over and leaves
// the point and fraction as they were.
TEST(FltInterpolate2D, StepsAndFlush)
{
    const qo::Reference<FltInterpolate2D> path(new FltInterpolate2D(true));
    point out;
    float t = -1;
    float dx = 0, dy = 0;
    path->add_point(point(0, 0));
    EXPECT_FALSE(path->interpolate(1, out, &t)) << "one point is no path";
    EXPECT_FALSE(path->dir(dx, dy));
    path->add_point(point(0, 10));

    struct Step { float step; bool ok; float y; float t; };
    const Step steps[] = {
        {4, true, 0, 0},    // the first call returns the first point
        {4, true, 4, 0.4f},
        {4, true, 8, 0.8f},
        {4, false, 8, 0.8f}, // 2 left
    };
    for (const Step& s : steps) {
        EXPECT_EQ(path->interpolate(s.step, out, &t), s.ok);
        EXPECT_FLOAT_EQ(out.y, s.y);
        EXPECT_FLOAT_EQ(t, s.t);
    }
    ASSERT_TRUE(path->dir(dx, dy));
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 1);

    // The next segment starts 2 back: the next step lands 2 past the corner.
    path->add_point(point(10, 10));
    ASSERT_TRUE(path->interpolate(4, out, &t));
    EXPECT_FLOAT_EQ(out.x, 2);
    EXPECT_FLOAT_EQ(out.y, 10);
    EXPECT_FLOAT_EQ(t, 0.2f);

    // The overload without a step goes straight to the segment's end, whatever length is left.
    ASSERT_TRUE(path->interpolate(out, &t));
    EXPECT_FLOAT_EQ(out.x, 10);
    EXPECT_EQ(t, 1);
    EXPECT_FALSE(path->interpolate(out, &t)) << "the end is given once";
}

// Without continuity the 2 units left after x = 8 are dropped. The new segment runs from (8, 0) to
// (8, 6), so a step of 3 lands on (8, 3).
TEST(FltInterpolate2D, DiscontinuousSegmentsStartAtThePosition)
{
    const qo::Reference<FltInterpolate2D> path(new FltInterpolate2D(false));
    point out;
    path->add_point(point(0, 0));
    path->add_point(point(10, 0));
    ASSERT_TRUE(path->interpolate(4, out, nullptr));
    ASSERT_TRUE(path->interpolate(4, out, nullptr));
    ASSERT_TRUE(path->interpolate(4, out, nullptr));
    EXPECT_FLOAT_EQ(out.x, 8);
    path->add_point(point(8, 6));
    ASSERT_TRUE(path->interpolate(3, out, nullptr));
    EXPECT_FLOAT_EQ(out.x, 8);
    EXPECT_FLOAT_EQ(out.y, 3);
}

TEST(SmoothInterpolate2D, FollowsTheStrokeAndSettlesOnItsEnd)
{
    const qo::Reference<SmoothInterpolate2D> path(new SmoothInterpolate2D(0.9f, 0.921f, 6, 2));
    EXPECT_EQ(path->kind(), Interpolate2D::kSmooth);
    std::vector<point> stamps;
    std::vector<float> fractions;
    const auto drain = [&] {
        point out;
        float t = -1;
        // The cap keeps a path that never runs dry from looping forever.
        while (path->interpolate(1.0f, out, &t) && stamps.size() < 10000) {
            stamps.push_back(out);
            fractions.push_back(t);
        }
    };
    for (int x = 0; x <= 100; x += 10) {
        path->add_point(point(static_cast<float>(x), 5));
        drain();
    }
    float dx = 0, dy = 0;
    ASSERT_TRUE(path->dir(dx, dy));
    EXPECT_NEAR(dx, 1, 1e-5);
    // The filter trails the pen, so repeated samples at the end are needed before the stamps catch
    // up with it.
    for (int i = 0; i < 40; ++i) { // the pen rests
        path->add_point(point(100, 5));
        drain();
    }
    ASSERT_GT(stamps.size(), 50u);
    float furthest = 0;
    for (size_t i = 0; i < stamps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(stamps[i].y, 5, 1e-4);
        EXPECT_GE(fractions[i], 0);
        EXPECT_LE(fractions[i], 1);
        furthest = std::max(furthest, stamps[i].x);
    }
    // The filter swings a little past the end and settles back on it.
    EXPECT_LT(furthest, 103.0f);
    EXPECT_NEAR(stamps.back().x, 100, 1.0);
}
