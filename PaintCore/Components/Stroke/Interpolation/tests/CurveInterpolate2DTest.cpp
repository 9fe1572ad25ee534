/*
 * Checks a path that follows a guide curve while the pen moves near it. walk feeds the pen
 * positions and collects stamps; the tests then look at where the stamps lie, the direction at the
 * end, and what happens with degenerate or absent guides. Most expectations rest on arc lengths
 * along a closed square of perimeter 400.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "CurveInterpolate2D.h"
#include "GuideHost.h"

namespace {

using point = Interpolate2D::point;

// The square (0, 0) (100, 0) (100, 100) (0, 100), closed at (0, 0); its arc
// length runs counter-clockwise from (0, 0) to 400.
qo::Reference<AgSplineRef> square()
{
    return polylineGuide({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
}

std::vector<point> walk(CurveInterpolate2D& path, const std::vector<point>& pen, float step)
{
    std::vector<point> stamps;
    for (const point& p : pen) {
        path.add_point(p);
        point out;
        // The cap counts stamps over the whole walk, so a path that keeps answering still ends the
        // loop.
        while (path.interpolate(step, out, nullptr) && stamps.size() < 10000)
            stamps.push_back(out);
    }
    return stamps;
}

} // namespace

TEST(CurveInterpolate2D, ClosedGuideIsFollowedTheShortWay)
{
    struct Case { const char* name; std::vector<point> pen; float minX, maxX, minY, maxY; point end; };
    // In the first case the pen is nearest to (0, 10) at arc length 390 and then to (10, 0) at 10.
    // The short way is 20 units across the seam, not 380 back round the square, and the bounds
    // fail as soon as a stamp takes the long way.
    const Case cases[] = {
        {"forward across the seam", {point(-3, 10), point(10, 3)}, 0, 10, 0, 10, point(10, 0)},
        {"backward across the seam", {point(10, -3), point(3, 10)}, 0, 10, 0, 10, point(0, 10)},
        {"along one side", {point(10, -3), point(90, 2)}, 10, 90, 0, 0, point(90, 0)},
        {"round a far corner", {point(90, 2), point(98, 10)}, 90, 100, 0, 10, point(100, 10)},
    };
    const GuideHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurveInterpolate2D path(square());
        const std::vector<point> stamps = walk(path, c.pen, 0.5f);
        // Without enough stamps the bounds loop would pass while checking next to nothing.
        ASSERT_GT(stamps.size(), 10u);
        for (const point& s : stamps) {
            EXPECT_GE(s.x, c.minX - 1e-3f);
            EXPECT_LE(s.x, c.maxX + 1e-3f);
            EXPECT_GE(s.y, c.minY - 1e-3f);
            EXPECT_LE(s.y, c.maxY + 1e-3f);
        }
        point end;
        float t = 0;
        // Asks for the end of the path, which must be the guide point nearest the last pen
        // position, with t exactly 1.
        ASSERT_TRUE(path.interpolate(end, &t));
        EXPECT_NEAR(end.x, c.end.x, 1e-3);
        EXPECT_NEAR(end.y, c.end.y, 1e-3);
        EXPECT_EQ(t, 1);
    }
}

TEST(CurveInterpolate2D, DirectionFollowsTheWalk)
{
    struct Case { const char* name; point from, to; float dx, dy; };
    // The last case goes from arc length 5 back over the seam to 360. The left side runs downwards
    // in guide order, so walking it backwards must report (0, 1).
    const Case cases[] = {
        {"forward along the bottom", point(10, 0), point(50, 0), 1, 0},
        {"backward along the bottom", point(50, 0), point(10, 0), -1, 0},
        {"up the right side", point(100, 10), point(100, 50), 0, 1},
        {"backward across the seam onto the left side", point(5, 0), point(0, 40), 0, 1},
    };
    const GuideHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurveInterpolate2D path(square());
        ASSERT_FALSE(walk(path, {c.from, c.to}, 1).empty());
        float dx = 0, dy = 0;
        ASSERT_TRUE(path.dir(dx, dy));
        EXPECT_NEAR(dx, c.dx, 1e-6);
        EXPECT_NEAR(dy, c.dy, 1e-6);
    }
}

TEST(CurveInterpolate2D, DegenerateGuidesDoNotHang)
{
    // Declared first, so it outlives the guides and paths below.
    const GuideHost host;
    const float nan = std::nanf("");
    struct Case { const char* name; qo::Reference<AgSplineRef> guide; };
    const Case cases[] = {
        {"all points equal", polylineGuide({{5, 5}, {5, 5}, {5, 5}})},
        {"closed, all points equal", polylineGuide({{5, 5}, {5, 5}, {5, 5}, {5, 5}})},
        {"beyond every length", straightGuide(-1e300, 0, 1e300, 0)},
        {"a closed square", square()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurveInterpolate2D path(c.guide);
        // The NaN pen position is followed by an ordinary one, so stamps made after it are checked
        // as well.
        for (const point& s : walk(path, {point(0, 0), point(5, 0), point(12, 0), point(nan, 0), point(3, 0)}, 0.5f)) {
            EXPECT_FALSE(std::isnan(s.x));
            EXPECT_FALSE(std::isnan(s.y));
        }
    }
}

TEST(CurveInterpolate2D, WithoutAGuideNothingComes)
{
    // Asks in all three ways, by step, for the end and for the direction, and each must yield
    // nothing.
    const auto nothingComes = [](const qo::Reference<AgSplineRef>& guide) {
        CurveInterpolate2D path{guide};
        path.ref();
        EXPECT_TRUE(walk(path, {point(0, 0), point(5, 0)}, 0.5f).empty());
        point out;
        float dx = 0, dy = 0;
        EXPECT_FALSE(path.interpolate(out, nullptr));
        EXPECT_FALSE(path.dir(dx, dy));
    };
    {
        SCOPED_TRACE("no guide");
        const GuideHost host;
        nothingComes(qo::Reference<AgSplineRef>());
    }
    {
        SCOPED_TRACE("an empty holder");
        const GuideHost host;
        nothingComes(qo::Reference<AgSplineRef>(new AgSplineRef()));
    }
    {
        SCOPED_TRACE("a host without geometry");
        // No GuideHost is alive in this block, although the guide itself holds a real spline.
        nothingComes(straightGuide(0, 0, 10, 0));
    }
}
