// The perspective guides' geometry on screen: how a stroke's first movement
// chooses its direction and how its points follow it, and the cursor guides
// and construction lines the view draws.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "StandInViewNeighbours.h"
#include "TpArcCursorGuidesRep.h"
#include "TpFishEyeSnapCalculator.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpHorizonLinesRep.h"
#include "TpLineSegCursorGuidesRep.h"
#include "TpPerspSnapCalculator.h"
#include "agSetup.h"

namespace {

// Sets up the geometry library while statics are built, ahead of the first test.
const bool sGeometry = (ag_init(), true);

using Point = TpPerspSnap::Point;
using Vector = TpPerspSnap::Vector;
constexpr double kPi = 3.14159265358979323846;

// A unit vector. Rounding leaves a tiny x at 90 degrees rather than an exact zero, so tests that
// need exact axes write them out.
Vector atDegrees(double degrees)
{
    return Vector(float(std::cos(degrees * kPi / 180)), float(std::sin(degrees * kPi / 180)));
}

// The distance of p from the line through s along d, in double.
double offLine(const Point& s, const Vector& d, double x, double y)
{
    // The cross product divided by the direction's length, so d need not be a unit vector but must
    // not be zero. Working in double keeps the check's own rounding far below the tolerances.
    return std::fabs((x - s.x) * d.y - (y - s.y) * d.x) / std::hypot(double(d.x), double(d.y));
}

TEST(PerspectiveSnap, TheCloserTwoLinesLieTheFartherThePenTravelsBeforeChoosing)
{
    // Each row fits 30 pixels less a quarter of the smallest angle between two lines: 0 degrees
    // gives 30, 30 gives 22.5 and 60 gives 15. Opposite directions count as 0 degrees apart, so 10
    // and 190 give 30.
    const struct
    {
        const char* name;
        double degrees[3];
        float threshold;
    } cases[] = {
        {"two lines coincide", {0, 180, 90}, 30},
        {"sixty degrees apart", {0, 60, 120}, 15},
        {"0, 30 and 90 degrees", {0, 30, 90}, 22.5f},
        {"a direction and its opposite are one line", {10, 190, 100}, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector dirs[3] = {atDegrees(c.degrees[0]), atDegrees(c.degrees[1]), atDegrees(c.degrees[2])};
        EXPECT_NEAR(TpPerspSnap::snapStartOffset(dirs), c.threshold, 1e-4);
    }
}

TEST(PerspectiveSnap, TheFirstMovementChoosesTheClosestLineEitherWayAlongIt)
{
    // The directions differ in length on purpose, as only the angle may count. A travel of (30, 0)
    // lies 45 degrees from both diagonals, and the swapped table shows that the index settles the
    // tie, not the direction.
    const Vector dirs[3] = {Vector(1, 1), Vector(1, -1), Vector(0, 1)};
    const Vector swapped[3] = {Vector(1, -1), Vector(1, 1), Vector(0, 1)};
    const struct
    {
        const char* name;
        // Points at one of the two tables above; the calls below read three directions through it.
        const Vector* dirs;
        Vector travel;
        int chosen;
    } cases[] = {
        {"along direction 2", dirs, Vector(1, 30), 2},
        {"backwards along direction 2", dirs, Vector(-1, -30), 2},
        {"backwards along direction 0", dirs, Vector(-20, -21), 0},
        {"a tie goes to the lower index", dirs, Vector(30, 0), 0},
        {"whichever direction comes first", swapped, Vector(30, 0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TpPerspSnap::findClosestVector<3>(c.dirs, c.travel), c.chosen);
        // The calculator then keeps the stroke on that line.
        TpSnapCalculator calculator;
        calculator.setup(Point(100, 100), c.dirs);
        const Point pen(100 + c.travel.x, 100 + c.travel.y);
        ASSERT_TRUE(calculator.determineSnapDirection(pen));
        // Twice as far along the travel and 5 pixels down, which puts the pen off the line and
        // gives snapTo something to correct.
        float x = 100 + 2 * c.travel.x, y = 100 + 2 * c.travel.y + 5;
        calculator.snapTo(x, y);
        EXPECT_NEAR(offLine(Point(100, 100), c.dirs[c.chosen], x, y), 0, 1e-4);
    }
}

TEST(PerspectiveSnap, AStrokeWaitsForItsThresholdUnlessItsDirectionIsFixed)
{
    const Vector dirs[3] = {Vector(1, 0), Vector(0, 1), atDegrees(45)};
    const Point start(0, 0);
    TpSnapCalculator calculator;
    calculator.setup(start, dirs);
    // Asked for rather than written out, so the two checks below sit just under and exactly on the
    // limit; reaching it is enough.
    const float threshold = TpPerspSnap::snapStartOffset(dirs);
    EXPECT_FALSE(calculator.determineSnapDirection(Point(threshold - 0.1f, 0)));
    EXPECT_TRUE(calculator.determineSnapDirection(Point(threshold, 0)));

    // A fixed direction decides at once and holds whatever the pen does.
    calculator.setActiveSnapDir(1);
    // Setup runs again with the direction already fixed, and the fixed choice has to survive it.
    calculator.setup(start, dirs);
    // The pen has not moved at all, so no threshold can be at work.
    EXPECT_TRUE(calculator.determineSnapDirection(start));
    // Direction 1 is vertical through the origin: x falls back to 0 and y stays 3.
    float x = 40, y = 3;
    calculator.snapTo(x, y);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 3);

    // A horizon stroke decides at 15 pixels between the horizon's two directions.
    TpSnapCalculator horizon;
    // Index 2 lies outside the horizon's own pair of directions, so the choice between those two
    // is still open and waits for the pen to move.
    horizon.setActiveSnapDir(2);
    horizon.setHorizon(true);
    const Vector horizonDirs[2] = {Vector(1, 0), Vector(0, 1)};
    horizon.setup2(Point(10, 10), horizonDirs);
    // Travels of 14.9 and 15 pixels from y 10, so the limit itself counts as reached.
    EXPECT_FALSE(horizon.determineSnapDirection(Point(10, 24.9f)));
    EXPECT_TRUE(horizon.determineSnapDirection(Point(10, 25.0f)));
    // The downward movement chose the vertical through x 10, so 13 goes back to 10 and y is kept.
    x = 13, y = 40;
    horizon.snapTo(x, y);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 40);
}

TEST(PerspectiveSnap, PointsAreProjectedOntoTheLineExactly)
{
    // For the diagonal, (2, 0) has dot product 2 with (1, 1), whose squared length is 2, so the
    // foot is one whole step along: (1, 1). The zero direction has no length to divide by and
    // needs its own answer.
    const struct
    {
        const char* name;
        Point start;
        Vector direction;
        float x, y;
        float wantX, wantY;
    } cases[] = {
        {"onto the diagonal", {0, 0}, {1, 1}, 2, 0, 1, 1},
        {"a vertical line keeps y", {5, 5}, {1e-8f, 1}, 9, 7, 5, 7},
        {"a horizontal line keeps x", {5, 5}, {1, 1e-8f}, 9, 7, 9, 5},
        {"a zero direction counts as vertical", {5, 5}, {0, 0}, 9, 7, 5, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float x = c.x, y = c.y;
        TpPerspSnap::projectOntoLine(c.start, c.direction, x, y);
        EXPECT_NEAR(x, c.wantX, 1e-6);
        EXPECT_NEAR(y, c.wantY, 1e-6);
    }

    // A stroke started 0.01 pixel off a levelled horizon whose vanishing
    // point is 2000 pixels away stays on its line along the whole way.
    const Point start(0, 300.01f);
    // Over 2000 pixels this line falls by 0.01, from 300.01 to 300. Treating it as level would
    // miss by 0.01 at the far end, ten times the tolerance below.
    const Vector towards(2000, -0.01f);
    for (float x0 = 100; x0 <= 2000; x0 += 100) {
        float x = x0, y = 330;
        TpPerspSnap::projectOntoLine(start, towards, x, y);
        EXPECT_LT(offLine(start, towards, x, y), 1e-3) << "at x " << x0;
    }
}

TEST(PerspectiveSnap, AFishEyeStrokeFollowsTheRadialLineOrTheCircleThroughItsAxisEnds)
{
    const Point centre(0, 0);
    TpFishEyeSnapCalculator calculator;
    // The start, the centre, the circle's radius and the angle its axes are turned by.
    calculator.setup(Point(0, 50), centre, 100, 0);
    Point circleCentre;
    float radius = 0;
    // The circle passes through (-100, 0), (100, 0) and the start (0, 50). With its centre at (0,
    // k), 10000 + k² = (50 - k)² gives k = -75, and the radius is 50 + 75 = 125.
    ASSERT_TRUE(calculator.getSnapCircle(0, circleCentre, radius));
    EXPECT_NEAR(circleCentre.x, 0, 1e-4);
    EXPECT_NEAR(circleCentre.y, -75, 1e-4);
    EXPECT_NEAR(radius, 125, 1e-4);
    // The start and the second axis's ends (0, -100) and (0, 100) lie on one straight line, so no
    // circle goes through them.
    EXPECT_FALSE(calculator.getSnapCircle(1, circleCentre, radius)) << "the start is on the second axis";

    // From this start the radial line and the second axis coincide, which calls for the full 30
    // pixels: 29 is too short and 30 is enough.
    EXPECT_FALSE(calculator.determineSnapDirection(Point(29, 50)));
    EXPECT_TRUE(calculator.determineSnapDirection(Point(30, 50)));
    EXPECT_EQ(calculator.getSnappedDirection(), TpFishEyeSnapCalculator::kArc0);
    EXPECT_FALSE(calculator.isSnappedToLine());
    float x = 40, y = 60;
    calculator.snapTo(x, y);
    EXPECT_EQ(x, 40) << "arcs are the mode's to follow";
    EXPECT_EQ(y, 60);

    // The arc of the axis the start lies on is that axis line itself.
    calculator.setActiveSnapDir(TpFishEyeSnapCalculator::kArc1);
    calculator.setup(Point(0, 50), centre, 100, 0);
    EXPECT_TRUE(calculator.determineSnapDirection(Point(0, 50)));
    EXPECT_TRUE(calculator.isSnappedToLine());
    // The second axis is vertical through the centre, so x goes to 0 and y stays.
    x = 7, y = 80;
    calculator.snapTo(x, y);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 80);

    // A radial first movement keeps the stroke on the radial line.
    calculator.setActiveSnapDir(-1);
    // The start is 50 pixels from the centre, and the movement below goes 40 pixels straight
    // towards it, more than the longest threshold.
    calculator.setup(Point(30, 40), centre, 100, 0);
    EXPECT_TRUE(calculator.determineSnapDirection(Point(30 - 24, 40 - 32)));
    EXPECT_EQ(calculator.getSnappedDirection(), TpFishEyeSnapCalculator::kRadial);
    // The line runs through the centre along (3, 4), so (0, 10) lands at about (4.8, 6.4).
    x = 0, y = 10;
    calculator.snapTo(x, y);
    EXPECT_NEAR(offLine(Point(30, 40), Vector(3, 4), x, y), 0, 1e-4);
}

TEST(PerspectiveSnap, AFishEyeStrokeBegunOutsideTheCircleIsFree)
{
    // -1 leaves the direction open and the others fix it; a start outside has to win over both.
    for (int fixed : {-1, 0, 1, 2}) {
        SCOPED_TRACE(fixed);
        TpFishEyeSnapCalculator calculator;
        calculator.setActiveSnapDir(fixed);
        // (90, 90) is about 127 pixels from the centre, beyond the radius of 100.
        calculator.setup(Point(90, 90), Point(0, 0), 100, 0.3f);
        // Decided without any movement, so a free stroke is not held back by a threshold.
        EXPECT_TRUE(calculator.determineSnapDirection(Point(90, 90)));
        EXPECT_EQ(calculator.getSnappedDirection(), TpFishEyeSnapCalculator::kNone);
        float x = 120, y = 95;
        calculator.snapTo(x, y);
        EXPECT_EQ(x, 120);
        EXPECT_EQ(y, 95);
    }
}

// A copy of one curve as a guide hands it out, with points as x, y pairs in one row.
struct Curve
{
    std::vector<float> points;
    unsigned char colour[4] = {};
    bool dashed = false, closed = false;
};

template <class Rep>
Curve curveOf(Rep& rep, unsigned int index)
{
    Curve curve;
    float* points = nullptr;
    int count = 0;
    rep.getVisualCurve(index, &points, count, curve.colour, curve.dashed, curve.closed);
    // The count is in points and each takes two floats. Copying them means a later update of the
    // guide cannot change a curve already fetched.
    curve.points.assign(points, points + 2 * count);
    return curve;
}

std::string colourOf(const Curve& curve)
{
    // to_string takes each byte as a number, so a failed comparison prints four readable values
    // instead of characters.
    return std::to_string(curve.colour[0]) + "," + std::to_string(curve.colour[1]) + "," +
           std::to_string(curve.colour[2]) + "," + std::to_string(curve.colour[3]);
}

TEST(PerspectiveCursorGuides, ThreeDashedSegmentsThroughThePenAndOnlyTheFixedOneStaysBlack)
{
    StandInViewNeighbours neighbours;
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        // The update below is given no scale, yet the segments' length has to follow the one set
        // on this view.
        TpHeadlessRazereVivaController view(400, 300, scale);
        TpLineSegCursorGuidesRepAdapt rep;
        const qoLinear::Point2Flt pen(200, 100);
        // Both vanishing points are at y 150, so the horizon is level and the guide across it must
        // be vertical.
        const qoLinear::Point2Flt vps[2] = {{0, 150}, {400, 150}};
        rep.update2(pen, vps);
        ASSERT_EQ(rep.getVisualCurvesCount(), 3u);
        for (unsigned int i = 0; i < 3; ++i) {
            const Curve curve = curveOf(rep, i);
            ASSERT_EQ(curve.points.size(), 4u);
            EXPECT_NEAR(std::hypot(curve.points[2] - curve.points[0], curve.points[3] - curve.points[1]), 100 * scale,
                        1e-3);
            EXPECT_NEAR((curve.points[0] + curve.points[2]) / 2, 200, 1e-3) << "centred on the pen";
            EXPECT_NEAR((curve.points[1] + curve.points[3]) / 2, 100, 1e-3);
            EXPECT_TRUE(curve.dashed);
            EXPECT_FALSE(curve.closed);
            EXPECT_EQ(colourOf(curve), "0,0,0,255");
        }
        // The third guide runs across the horizon.
        const Curve across = curveOf(rep, 2);
        // One end at x 200 is enough: the midpoint was checked to be at 200 too, so the other end
        // is there as well.
        EXPECT_NEAR(across.points[0], 200, 1e-3);

        // The colours must change without another update of the pen's position.
        rep.setActiveSnapDir(1);
        EXPECT_EQ(colourOf(curveOf(rep, 0)), "192,192,192,255");
        EXPECT_EQ(colourOf(curveOf(rep, 1)), "0,0,0,255");
        EXPECT_EQ(colourOf(curveOf(rep, 2)), "192,192,192,255");
    }
}

TEST(PerspectiveCursorGuides, FishEyeArcsLieOnTheirCirclesAndTheAxisArcIsTheAxis)
{
    const qoLinear::Point2Flt centre(0, 0);
    TpArcCursorGuidesRep rep;
    // The same start and circle as in the snap test, so the first arc's centre is (0, -75) and its
    // radius 125; hence the 75 added to y below.
    rep.update(qoLinear::Point2Flt(0, 50), centre, 100, 0);
    ASSERT_EQ(rep.getVisualCurvesCount(), 3u);
    const Curve arc0 = curveOf(rep, 1);
    ASSERT_EQ(arc0.points.size(), size_t(2 * TpArcCursorGuidesRep::kArcPoints));
    for (size_t i = 0; i < arc0.points.size(); i += 2)
        EXPECT_NEAR(std::hypot(arc0.points[i], arc0.points[i + 1] + 75), 125, 1e-3);
    // The pen on the second axis: that arc is the axis line through the pen.
    const Curve arc1 = curveOf(rep, 2);
    for (size_t i = 0; i < arc1.points.size(); i += 2) {
        // A circle through three points in line would have an endless radius, so besides x being 0
        // the y values must be finite.
        EXPECT_NEAR(arc1.points[i], 0, 1e-4);
        EXPECT_TRUE(std::isfinite(arc1.points[i + 1]));
    }
    const ilTile inside = rep.getTile();
    EXPECT_GT(inside.nx, 0);
    EXPECT_GT(inside.ny, 0);

    // At the centre both arcs are axis lines; nothing is undefined.
    rep.update(centre, centre, 100, 0.5f);
    // The pen at the centre lies on both axes and has no radial direction either, so each of the
    // three curves could divide by zero.
    for (unsigned int i = 0; i < 3; ++i)
        for (float v : curveOf(rep, i).points)
            EXPECT_TRUE(std::isfinite(v)) << "curve " << i;

    // Outside the circle nothing shows and the bounds stay.
    rep.update(qoLinear::Point2Flt(0, 50), centre, 100, 0);
    // About 283 pixels out, well past the radius. The kept bounds still cover the curves shown
    // before, until clearTile empties them.
    rep.update(qoLinear::Point2Flt(200, 200), centre, 100, 0);
    EXPECT_EQ(rep.getVisualCurvesCount(), 0u);
    EXPECT_EQ(rep.getTile(), inside);
    rep.clearTile();
    EXPECT_EQ(rep.getTile(), ilTile());
}

TEST(PerspectiveHorizonLines, TheHorizonIsClippedToTheView)
{
    using P = TpHorizonLines::Point;
    // The points only define the line, which is extended or cut to meet the view's edges. From (0,
    // -50) to (100, 150) the slope is 2, so y is 0 at x 25 and 100 at x 75. A vertical line has no
    // slope and needs its own row.
    const struct
    {
        const char* name;
        P p1, p2;
        float ends[4];
    } cases[] = {
        {"through top and bottom", {0, -50}, {100, 150}, {25, 0, 75, 100}},
        {"in through the left, out through the bottom", {10, 20}, {20, 30}, {0, 10, 90, 100}},
        {"through left and right", {0, 20}, {100, 30}, {0, 20, 100, 30}},
        {"vertical", {30, 5}, {30, 80}, {30, 0, 30, 100}},
        {"horizontal", {5, 40}, {80, 40}, {0, 40, 100, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float ends[4];
        TpHorizonLines::clip(c.p1, c.p2, 100, 100, ends);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(ends[i], c.ends[i], 1e-4) << "value " << i;
    }

    // One object serves both updates, because the second result depends on where the first left
    // the line.
    TpHorizonLinesRep2 rep;
    const ilTile first = rep.update(P(0, 20), P(50, 20), 100, 100);
    // A line at y 20 across 100 pixels with a margin of 2 on each side: from (-2, 18), 104 wide
    // and 4 high.
    EXPECT_EQ(first, ilTile(-2, 18, 0, 104, 4, 0)) << "the first update reports only the new line";
    const ilTile moved = rep.update(P(0, 60), P(50, 60), 100, 100);
    // The old strip covers y 18 to 22 and the new one 58 to 62, so together they are 44 high.
    EXPECT_EQ(moved, ilTile(-2, 18, 0, 104, 44, 0)) << "where the line was and is";
    const Curve line = curveOf(rep, 0);
    EXPECT_EQ(colourOf(line), "65,128,214,255");
    EXPECT_FALSE(line.dashed);
    EXPECT_FALSE(line.closed);
}

TEST(PerspectiveHorizonLines, EachModeShowsItsConstruction)
{
    using P = TpHorizonLines::Point;
    TpHorizonLinesRep1 level;
    level.update(P(0, 30), 100, 80, 0);
    EXPECT_EQ(curveOf(level, 0).points, (std::vector<float>{0, 30, 100, 30}));
    level.update(P(40, 30), 100, 80, float(kPi / 2));
    const Curve upright = curveOf(level, 0);
    // The cosine of a float quarter turn is not exactly zero, so these are compared with a
    // tolerance, unlike the level line above.
    EXPECT_NEAR(upright.points[0], 40, 1e-3) << "a view turned by 90 degrees shows it upright";
    EXPECT_NEAR(upright.points[2], 40, 1e-3);

    TpHorizonLinesRep3 three;
    three.update(P(10, 20), P(90, 20), P(50, 70), 100, 80);
    ASSERT_EQ(three.getVisualCurvesCount(), 3u);
    EXPECT_EQ(colourOf(curveOf(three, 0)), "65,128,214,255");
    // The two construction lines run from the first and the second point to the third and stop
    // there, while the horizon has a colour of its own.
    EXPECT_EQ(curveOf(three, 1).points, (std::vector<float>{10, 20, 50, 70}));
    EXPECT_EQ(curveOf(three, 2).points, (std::vector<float>{90, 20, 50, 70}));
    EXPECT_EQ(colourOf(curveOf(three, 1)), "106,226,234,255");

    TpHorizonLinesRep5 fishEye;
    // The reported area is the whole 100 x 80 view, as the axis lines reach from edge to edge.
    EXPECT_EQ(fishEye.update(P(50, 40), 30, 100, 80, 0), ilTile(0, 0, 0, 100, 80, 0));
    const Curve circle = curveOf(fishEye, 2);
    ASSERT_EQ(circle.points.size(), size_t(2 * TpHorizonLinesRep5::kCirclePoints));
    EXPECT_TRUE(circle.closed);
    // The last point repeats the first although the curve is also flagged as closed, so the
    // outline meets without a gap either way.
    EXPECT_NEAR(circle.points[0], circle.points[circle.points.size() - 2], 1e-4);
    EXPECT_NEAR(circle.points[1], circle.points[circle.points.size() - 1], 1e-4);
    for (size_t i = 0; i < circle.points.size(); i += 2)
        EXPECT_NEAR(std::hypot(circle.points[i] - 50, circle.points[i + 1] - 40), 30, 1e-3);
    // With no turn the first axis is level through the centre's y of 40, and the second is upright
    // through its x of 50.
    EXPECT_EQ(curveOf(fishEye, 0).points, (std::vector<float>{0, 40, 100, 40}));
    const Curve second = curveOf(fishEye, 1);
    EXPECT_NEAR(second.points[0], 50, 1e-3);
    EXPECT_NEAR(second.points[2], 50, 1e-3);
}

} // namespace
