/*
 * Walks pen points along a guide curve through CurveInterpolate2D and checks the stamps, the final
 * point and the direction that come out. Most cases use a closed square, where the seam at (0, 0)
 * makes arc length jump between 400 and 0. A second guide reports whatever length it is given, so
 * unusable totals can be fed in. The walk helper drives the path in both kinds of case, and the
 * checks that follow it depend on the state it leaves behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "CurveInterpolate2D.h"
#include "PolylineGuide.h"

namespace {

using point = Interpolate2D::point;

// The square (0, 0) (100, 0) (100, 100) (0, 100), closed at (0, 0); its arc
// length runs counter-clockwise from (0, 0) to 400.
qo::Reference<npc::GuideSpline> square()
{
    // The first corner is repeated at the end because the polyline counts as closed only when its
    // two ends coincide.
    return qo::Reference<npc::GuideSpline>(
        new PolylineGuideSpline({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}));
}

std::vector<point> walk(CurveInterpolate2D& path, const std::vector<point>& pen, float step)
{
    std::vector<point> stamps;
    for (const point& p : pen) {
        path.add_point(p);
        point out;
        // Stamps are drained after each pen point, before the next is added. The cap covers the
        // whole walk, so a path that never stops yielding stamps still lets the test end.
        while (path.interpolate(step, out, nullptr) && stamps.size() < 10000)
            stamps.push_back(out);
    }
    return stamps;
}

// A closed curve of the given total length whose arc length at a pen position
// is the position's x: lets the walk leave [0, total].
class MeasuredCurve : public npc::GuideCurve
{
public:
    explicit MeasuredCurve(double total) : m_total(total) {}
    bool isClosed() override { return true; }
    double length() override { return m_total; }
    double lengthToPoint(double x, double) override { return x; }
    void pointAtLength(double s, double& x, double& y, double& parameter) override { x = s; y = 0; parameter = s; }
    void tangent(double, double& dx, double& dy) override { dx = 1; dy = 0; }

private:
    double m_total;
};

// The copy carries the same total, so a path sees the same length whether it uses this spline or a
// copy. There are no control points to map.
class MeasuredSpline : public npc::GuideSpline
{
public:
    explicit MeasuredSpline(double total) : m_total(total) {}
    qo::Reference<npc::GuideSpline> copy() const override { return new MeasuredSpline(m_total); }
    qo::Reference<npc::GuideCurve> makeCurve() const override { return new MeasuredCurve(m_total); }
    void mapControlPoints(const std::function<void(double&, double&)>&) override {}

private:
    double m_total;
};

} // namespace

TEST(CurveInterpolate2D, ClosedGuideIsFollowedTheShortWay)
{
    // The bounds prove which way round the walk went. In the first case (-3, 10) projects to arc
    // length 390 and (10, 3) to 10: 20 forward over the seam against 380 back. A stamp from the
    // long way would leave the 10 by 10 box.
    struct Case { const char* name; std::vector<point> pen; float minX, maxX, minY, maxY; point end; };
    const Case cases[] = {
        {"forward across the seam", {point(-3, 10), point(10, 3)}, 0, 10, 0, 10, point(10, 0)},
        {"backward across the seam", {point(10, -3), point(3, 10)}, 0, 10, 0, 10, point(0, 10)},
        {"along one side", {point(10, -3), point(90, 2)}, 10, 90, 0, 0, point(90, 0)},
        {"round a far corner", {point(90, 2), point(98, 10)}, 90, 100, 0, 10, point(100, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurveInterpolate2D path(square());
        const std::vector<point> stamps = walk(path, c.pen, 0.5f);
        // Without this, a walk that gave no stamps would pass the bounds loop unchecked.
        ASSERT_GT(stamps.size(), 10u);
        for (const point& s : stamps) {
            EXPECT_GE(s.x, c.minX - 1e-3f);
            EXPECT_LE(s.x, c.maxX + 1e-3f);
            EXPECT_GE(s.y, c.minY - 1e-3f);
            EXPECT_LE(s.y, c.maxY + 1e-3f);
        }
        point end;
        float t = 0;
        // Asked after the walk is drained, this must give the last pen point's projection on the
        // guide, not the pen point itself: (10, 3) ends at (10, 0).
        ASSERT_TRUE(path.interpolate(end, &t));
        EXPECT_NEAR(end.x, c.end.x, 1e-3);
        EXPECT_NEAR(end.y, c.end.y, 1e-3);
        EXPECT_EQ(t, 1);
    }
}

TEST(CurveInterpolate2D, DirectionFollowsTheWalk)
{
    // Expected directions have unit length and point along the travel. In the last case the walk
    // goes from arc length 5 back to 360; the left side itself runs downward, so going backward on
    // it points up.
    struct Case { const char* name; point from, to; float dx, dy; };
    const Case cases[] = {
        {"forward along the bottom", point(10, 0), point(50, 0), 1, 0},
        {"backward along the bottom", point(50, 0), point(10, 0), -1, 0},
        {"up the right side", point(100, 10), point(100, 50), 0, 1},
        {"backward across the seam onto the left side", point(5, 0), point(0, 40), 0, 1},
    };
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

// Nothing is asserted about the stamps; returning from each walk is the check. The stamp cap
// cannot interrupt a loop inside a single interpolate call.
TEST(CurveInterpolate2D, DegenerateLengthsDoNotHang)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double totals[] = {0, -5, nan, inf};
    for (double total : totals) {
        SCOPED_TRACE(total);
        CurveInterpolate2D path(qo::Reference<npc::GuideSpline>(new MeasuredSpline(total)));
        // Each x is used directly as an arc length, so 5 and 12 lie beyond a total of 0. A finite
        // position follows the NaN to exercise the walk after it.
        walk(path, {point(0, 0), point(5, 0), point(12, 0), point(std::nanf(""), 0), point(3, 0)}, 0.5f);
    }
}

TEST(CurveInterpolate2D, WithoutAGuideNothingComes)
{
    CurveInterpolate2D path{qo::Reference<npc::GuideSpline>()};
    path.ref();
    EXPECT_TRUE(walk(path, {point(0, 0), point(5, 0)}, 0.5f).empty());
    point out;
    float dx = 0, dy = 0;
    EXPECT_FALSE(path.interpolate(out, nullptr));
    EXPECT_FALSE(path.dir(dx, dy));
}
