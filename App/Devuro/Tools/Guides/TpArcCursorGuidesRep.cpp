/*
 * Computes the fish-eye cursor guides for one pen position and hands them out as point lists.
 * update() fills the member arrays and the tile around them, and getVisualCurve() then returns
 * pointers into those arrays, so it must follow an update and its points change with the next one.
 * Each arc is cut from a circle found by solveArcs(), or from a straight line where there is no
 * such circle.
 */
#include "TpArcCursorGuidesRep.h"

#include <cmath>

#include "TpLineSegCursorGuidesRep.h"
#include "TpPerspGuidesData.h"
#include "agConic.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The circle through p and the two points of the fish-eye circle at the
// angles; never read from a construction that failed.
TpArcCursorGuidesRep::Circle circleThrough(const TpArcCursorGuidesRep::Point& centre,
                                           const TpArcCursorGuidesRep::Point& p, double radius, double angle0,
                                           double angle1)
{
    const double a[2] = {centre.x + radius * std::cos(angle0), centre.y + radius * std::sin(angle0)};
    const double b[2] = {centre.x + radius * std::cos(angle1), centre.y + radius * std::sin(angle1)};
    const double start[2] = {p.x, p.y};
    double c[2] = {0, 0}, r = 0, normal[3] = {0, 0, 0};
    TpArcCursorGuidesRep::Circle circle;
    // Three points on one line have no circle. A failed call or an unusable radius leaves found
    // false, and the caller draws a line instead.
    if (ag_cir_CrN_3pt(start, a, b, 2, c, &r, normal) == 0 && std::isfinite(r) && r > 0) {
        circle.centre = TpArcCursorGuidesRep::Point(float(c[0]), float(c[1]));
        circle.radius = float(r);
        circle.found = true;
    }
    return circle;
}

} // namespace

void TpArcCursorGuidesRep::solveArcs(const Point& centre, const Point& point, float radius, float angle,
                                     Circle& circle0, Circle& circle1)
{
    const double a = double(angle + 0.0f);
    // The ends of an axis lie half a turn apart, and the second axis is a quarter turn on. With
    // the centre at the origin, radius 100 and angle 0, the first circle passes through (100, 0)
    // and (-100, 0), the second through (0, 100) and (0, -100).
    circle0 = circleThrough(centre, point, radius, a, a + kPi);
    circle1 = circleThrough(centre, point, radius, a + kPi / 2, a + 3 * kPi / 2);
}

void TpArcCursorGuidesRep::update(const qoLinear::Point2Flt& p, const qoLinear::Point2Flt& centre, float radius,
                                  float angle)
{
    m_outside = false;
    if (qoLinear::distance(p, centre) > radius) {
        m_outside = true;
        return;
    }
    float length = cursorGuideHalfLength();
    qoLinear::Vector2Flt radial(centre.x - p.x, centre.y - p.y);
    radial.normalize();
    // The first end lies towards the centre and the second away from it, with the pen in the
    // middle.
    m_segment[0] = p.x + length * radial.x;
    m_segment[1] = p.y + length * radial.y;
    m_segment[2] = p.x - length * radial.x;
    m_segment[3] = p.y - length * radial.y;

    const Point pen(p.x, p.y);
    Circle circles[2];
    solveArcs(Point(centre.x, centre.y), pen, radius, angle, circles[0], circles[1]);
    for (int k = 0; k < 2; ++k) {
        float* arc = m_arcs[k];
        length = cursorGuideHalfLength();
        const Circle& circle = circles[k];
        if (!circle.found) {
            // The pen is on this axis: its arc is the axis line itself.
            const double axis = double(angle) + k * kPi / 2;
            const float dx = float(std::cos(axis)), dy = float(std::sin(axis));
            for (int i = 0; i < kArcPoints; ++i) {
                // Runs evenly from -length to +length, reaching both ends because the divisor is
                // one less than the number of points.
                const float t = -length + 2 * length * float(i) / float(kArcPoints - 1);
                arc[2 * i] = p.x + t * dx;
                arc[2 * i + 1] = p.y + t * dy;
            }
            continue;
        }
        const float dx = p.x - circle.centre.x, dy = p.y - circle.centre.y;
        // atan covers only the right half of the circle, so a pen left of the circle's centre
        // needs half a turn added. A dx of 0 gives an infinite quotient and so a quarter turn up
        // or down.
        float theta = std::atan(dy / dx);
        if (dx < 0)
            theta += float(kPi);
        // Arc length divided by radius is the angle in radians. A half length of 40 on a radius of
        // 100 gives 0.4 to each side of the pen, in 15 steps of about 0.053.
        const float span = length / circle.radius;
        const float step = 2 * span / float(kArcPoints - 1);
        for (int i = 0; i < kArcPoints; ++i) {
            const float at = theta - span + step * float(i);
            arc[2 * i] = std::cos(at) * circle.radius + circle.centre.x;
            arc[2 * i + 1] = std::sin(at) * circle.radius + circle.centre.y;
        }
    }
    // The two arcs lie one after the other in memory, so one call measures all 32 points.
    m_tile = ilTileUnion(PGUtil::getBounds(m_segment, 2), PGUtil::getBounds(&m_arcs[0][0], 2 * kArcPoints));
}

void TpArcCursorGuidesRep::getVisualCurve(unsigned int index, float** points, int& count, unsigned char* colour,
                                          bool& dashed, bool& closed)
{
    // The count is 0 while the pen is outside, so every index is turned away then. The colour and
    // the two flags are left unwritten in that case.
    if (index >= getVisualCurvesCount()) {
        *points = nullptr;
        count = 0;
        return;
    }
    *points = index == 0 ? m_segment : m_arcs[index - 1];
    count = index == 0 ? 2 : kArcPoints;
    cursorGuideColour(m_activeSnapDir, index, colour);
    dashed = true;
    closed = false;
}
