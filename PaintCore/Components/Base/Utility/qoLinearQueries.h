#ifndef QOLINEARQUERIES_H
#define QOLINEARQUERIES_H

#include "qoLinearLine.h"

// Geometric queries of the tools: projections, distances, intersections and angles.
// Angles are in radians.

namespace qoLinear {

double distance(const Point& p, const Line& line);
Point project(const Point& p, const Line& line);
// The parameter of p's projection; 0 for a line without direction.
double projectParam(const Point& p, const ParamLine& line);
Point2 project(const Point2& p, const ParamLine2& line, double& t);

// Right-handed rotation about the axis; v unchanged for an invalid axis.
Vector rotate(const Vector& v, const Normal& axis, double angle);

// The point of line2 nearest to line1; ok is false (and line1's origin returned)
// when the lines are parallel within tol.
Point intersect(const Line& line1, const Line& line2, bool& ok, double tol);

// Solves o1 + t1·d1 = o2 + t2·d2.  False, with t1 = t2 = 0, for parallel lines;
// onBoth tells whether the point lies on both segments (parameters in [0, 1]).
bool intersect(const ParamLine2& l1, const ParamLine2& l2, double& t1, double& t2, bool& onBoth);

// Whether the ray from origin along direction meets the segment a–b.  determined is
// false when the answer is true but no single meeting point exists (the ray runs
// along the segment).  tol is accepted for callers but epsilonTol applies.
bool doesRayIntersectLineSegment(const Point2& origin, const Vector2& direction, const Point2& a,
                                 const Point2& b, double& rayParam, double& segParam,
                                 bool& determined, double tol);

double toRadians(double degrees);
double toDegrees(double radians);

// The angle between two normals in [0, π]; false (and π/2) when either is invalid.
bool angle(const Normal& u, const Normal& v, double& result);
// The counter-clockwise angle from a to b in [0, 2π).
double angle(const Vector2Flt& a, const Vector2Flt& b);

} // namespace qoLinear

#endif
