/*
 * Finds where a line given by a point and a slope meets the edges of the view, and moves points
 * onto such a line. Vertical is recognised by exact comparison with FLT_MAX, so slopes have to
 * come from slopeOf or verticalSlope.
 */
#include "TpRulerLine.h"

#include <cfloat>
#include <cmath>

namespace TpRulerLine {

namespace {

constexpr float kEpsilon = 1.1920929e-7f;

} // namespace

float verticalSlope()
{
    return FLT_MAX;
}

float slopeOf(const Point& a, const Point& b)
{
    const float dx = b.x - a.x;
    // Two coinciding points also count as vertical, which keeps project from dividing by zero.
    return std::fabs(dx) < kEpsilon ? FLT_MAX : (b.y - a.y) / dx;
}

void ends(const Point& point, float slope, int width, int height, TpGuideOutline::Points& out)
{
    out.clear();
    const float x0 = point.x, y0 = point.y, w = float(width), h = float(height);
    if (slope == FLT_MAX) {
        out.push_back(Point(x0, 0));
        out.push_back(Point(x0 + 1, h));
        return;
    }
    if (slope == 0) {
        out.push_back(Point(0, y0));
        out.push_back(Point(w, y0 + 1));
        return;
    }
    // b is the height at the left edge. Slope 0.5 through (100, 20) gives b = -30, so the first
    // end moves to (60, 0); on a 200 × 100 view the second is (200, 70).
    const float b = y0 - slope * x0;
    if (b < 0)
        out.push_back(Point(-b / slope, 0));
    else if (b > h)
        out.push_back(Point((h - b) / slope, h));
    else
        out.push_back(Point(0, b));
    const float y = slope * w + b;
    if (y > h)
        out.push_back(Point((h - b) / slope, h));
    else if (y < 0)
        out.push_back(Point((0 - b) / slope, 0));
    else
        out.push_back(Point(w, y));
}

Point project(const Point& p, const Point& a, const Point& b, float slope)
{
    if (slope == FLT_MAX)
        return Point(a.x, p.y);
    if (std::fabs(slope) < kEpsilon)
        return Point(p.x, a.y);
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double t = ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / (dx * dx + dy * dy);
    return Point(float(a.x + t * dx), float(a.y + t * dy));
}

} // namespace TpRulerLine
