#pragma once

#include "TpPerspGuidesData.h"
#include "qoLinearVector2.h"

// What the straight perspective modes compute alike, on screen.
namespace TpPGModeStraight {

using Point = TpPerspectiveGuidesData::Point;

qoLinear::Point2Flt toLinear(const Point& p);
// The unit vector from a towards b; zero when they coincide.
qoLinear::Vector2Flt towards(const Point& from, const Point& to);
// The horizon through a and b, and across it, both of unit length.
void horizonDirections(const Point& a, const Point& b, qoLinear::Vector2Flt* dirs);
// The view's size in pixels; 0 by 0 without a view.
void viewSize(int& width, int& height);
// The dragged point moved to the other's height within the snap distance.
Point levelled(Point p, const Point& other, float distance);

} // namespace TpPGModeStraight
