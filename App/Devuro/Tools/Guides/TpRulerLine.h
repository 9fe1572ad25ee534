#pragma once

#include "TpGuideOutline.h"

// A guide line held as a point and a slope dy/dx in screen coordinates:
// slope 0 is horizontal, the largest finite float stands for vertical.
namespace TpRulerLine {

using Point = TpGuideOutline::Point;

// The slope for vertical, and the one of the line through a and b.
float verticalSlope();
float slopeOf(const Point& a, const Point& b);

// The two ends of the visible part of the line on a width × height view; a
// vertical or horizontal line's second end is one pixel further across.
void ends(const Point& point, float slope, int width, int height, TpGuideOutline::Points& out);

// The point moved onto the line through a with the given slope (computed in
// double, so that a nearly level line across a wide view stays exact).
Point project(const Point& p, const Point& a, const Point& b, float slope);

} // namespace TpRulerLine
