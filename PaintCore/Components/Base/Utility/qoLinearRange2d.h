#ifndef QOLINEARRANGE2D_H
#define QOLINEARRANGE2D_H

#include "qoLinearVector2.h"

namespace qoLinear {

// An axis-aligned 2-D box; empty when minX > maxX, and an empty box stays empty
// under `include` (start one with `set`).
struct Range2d {
    double minX, minY, maxX, maxY;

    Range2d();  // empty
    Range2d(double x0, double y0, double x1, double y1)
        : minX(x0), minY(y0), maxX(x1), maxY(y1) {}

    bool isEmpty() const { return minX > maxX; }
    void set(double x, double y);
    void get(Point2& min, Point2& max) const;
    void include(double x, double y);

    static const Range2d unitSquare;
};

} // namespace qoLinear

#endif
