/*
 * Builds lines from two points and evaluates them: t is a distance on a Line, whose direction is
 * normalized, but a fraction of the way from p1 to p2 on a ParamLine2.
 */
#include "qoLinearLine.h"

namespace qoLinear {

Line::Line(const Point& p1, const Point& p2) : origin(p1), direction(p2 - p1) {}

Point Line::eval(double t) const { return origin + t * direction; }

ParamLine::ParamLine(const Point& p1, const Point& p2) : origin(p1), direction(p2 - p1) {}

ParamLine2::ParamLine2(const Point2& p1, const Point2& p2) : origin(p1), direction(p2 - p1) {}

Point2 ParamLine2::eval(double t) const { return origin + t * direction; }

double Plane::calculateD() const
{
    return -(normal.x * point.x + normal.y * point.y + normal.z * point.z);
}

} // namespace qoLinear
