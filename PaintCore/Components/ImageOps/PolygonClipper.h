#pragma once

#include "ilXY.h"
#include "qoVector.h"

namespace PCore {

// Clips closed polygons against an axis-aligned rectangle, one boundary after
// the other (right, bottom, left, top edge; a point on a boundary is
// inside).  Built on the stack for one rectangle, used for any number of
// polygons.
class PolygonClipper {
public:
    using Point = ilXYobj<ilXYstruct<float>, float>;
    using Polygon = qo::vector<Point>;

    PolygonClipper(float xmin, float ymin, float xmax, float ymax);

    // result becomes the clipped polygon; empty when the polygon does not
    // meet the rectangle (fewer than three points may remain where it only
    // touches it).
    void Clip(const Polygon& polygon, Polygon& result) const;

private:
    float m_xmin, m_ymin, m_xmax, m_ymax;
};

} // namespace PCore
