#ifndef QOLINEARLINE_H
#define QOLINEARLINE_H

#include "qoLinearVector.h"
#include "qoLinearVector2.h"

// Lines and planes.  A `Line` has a unit direction (invalid when built from two
// equal points); the parametric forms keep the direction's length, so that
// parameter 1 lies at origin + direction.

namespace qoLinear {

struct Line {
    Point origin;
    Normal direction;

    Line() = default;
    Line(const Point& o, const Normal& d) : origin(o), direction(d) {}
    Line(const Point& p1, const Point& p2);

    Point eval(double t) const;
};

struct ParamLine {
    Point origin;
    Vector direction;

    ParamLine() = default;
    ParamLine(const Point& p1, const Point& p2);
};

struct ParamLine2 {
    Point2 origin;
    Vector2 direction;

    ParamLine2() = default;
    ParamLine2(const Point2& p1, const Point2& p2);

    Point2 eval(double t) const;
    operator Vector2() const { return direction; }
};

struct Plane {
    Point point;
    Normal normal;

    Plane() = default;
    Plane(const Point& p, const Normal& n) : point(p), normal(n) {}

    // The plane's constant: normal · x + D = 0 for every point x on it.
    double calculateD() const;
};

} // namespace qoLinear

#endif
