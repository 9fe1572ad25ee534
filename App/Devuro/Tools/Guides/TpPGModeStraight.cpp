/*
 * Stateless screen geometry shared by the perspective modes built on straight lines.
 */
#include "TpPGModeStraight.h"

#include <cmath>

#include "TpRazereVivaController.h"

namespace TpPGModeStraight {

qoLinear::Point2Flt toLinear(const Point& p) { return qoLinear::Point2Flt(p.x, p.y); }

qoLinear::Vector2Flt towards(const Point& from, const Point& to)
{
    qoLinear::Vector2Flt v(to.x - from.x, to.y - from.y);
    v.normalize();
    return v;
}

void horizonDirections(const Point& a, const Point& b, qoLinear::Vector2Flt* dirs)
{
    dirs[0] = towards(a, b);
    // A quarter turn, (x, y) to (-y, x): a horizon along (3, 4) gives (-0.8, 0.6) once normalized.
    dirs[1] = qoLinear::Vector2Flt(-(b.y - a.y), b.x - a.x);
    dirs[1].normalize();
}

void viewSize(int& width, int& height)
{
    TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController();
    width = view ? view->widthInPixel() : 0;
    height = view ? view->heightInPixel() : 0;
}

Point levelled(Point p, const Point& other, float distance)
{
    // Strictly less: with distance 10 and the other at 200, a y of 195 becomes 200 while 210
    // stays.
    if (std::fabs(p.y - other.y) < distance)
        p.y = other.y;
    return p;
}

} // namespace TpPGModeStraight
