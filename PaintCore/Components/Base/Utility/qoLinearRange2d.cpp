/*
 * Grows a box around points: set makes it a single point and include stretches it from there,
 * while a default box has its limits reversed so that isEmpty holds.
 */
#include "qoLinearRange2d.h"

#include <algorithm>
#include <cfloat>

namespace qoLinear {

const Range2d Range2d::unitSquare(0, 0, 1, 1);

Range2d::Range2d() : minX(DBL_MAX), minY(DBL_MAX), maxX(-DBL_MAX), maxY(-DBL_MAX) {}

void Range2d::set(double x, double y)
{
    minX = maxX = x;
    minY = maxY = y;
}

void Range2d::get(Point2& min, Point2& max) const
{
    min = Point2(minX, minY);
    max = Point2(maxX, maxY);
}

void Range2d::include(double x, double y)
{
    if (isEmpty())
        return;
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
}

} // namespace qoLinear
