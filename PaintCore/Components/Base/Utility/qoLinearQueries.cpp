/*
 * Answers geometric questions about lines, segments and directions by way of dot and cross
 * products. A dot product with a direction gives a position along it; a cross product tells how
 * far two directions are from parallel and serves as the divisor when lines are intersected.
 * Near-zero lengths and divisors are caught before dividing, and the outcome is reported through a
 * flag, a return value or a fallback result. Results on a Line are distances, those on the
 * parametric lines are fractions of the direction's length.
 */
#include "qoLinearQueries.h"

#include "qoLinearTolerance.h"

#include <algorithm>
#include <cmath>

namespace qoLinear {

namespace {

const double kPi = 3.14159265358979323846;

// Rounding can push the dot product of two unit vectors just past 1 or -1, where acos would return
// NaN.
double clampedAcos(double cosine) { return std::acos(std::clamp(cosine, -1.0, 1.0)); }

} // namespace

double distance(const Point& p, const Line& line)
{
    // Removing the part of w along the line leaves the perpendicular part. With an invalid
    // direction, which is all zero, the result is the distance to the origin of the line.
    const Vector w = p - line.origin;
    return (w - dot(w, line.direction) * line.direction).length();
}

Point project(const Point& p, const Line& line)
{
    return line.eval(dot(p - line.origin, line.direction));
}

double projectParam(const Point& p, const ParamLine& line)
{
    const double len = line.direction.length();
    if (len < epsilonTol)
        return 0;
    // One division by len makes the direction unit, the other turns the distance into a parameter.
    // With a direction of length 2 and p 1 unit along it, the dot product is 2 and the result 2 /
    // 4 = 0.5.
    return dot(p - line.origin, line.direction) / (len * len);
}

Point2 project(const Point2& p, const ParamLine2& line, double& t)
{
    const double len = line.direction.length();
    t = len < epsilonTol ? 0 : dot(p - line.origin, line.direction) / (len * len);
    return line.eval(t);
}

Vector rotate(const Vector& v, const Normal& axis, double angle)
{
    if (!axis.valid)
        return v;
    // The part p along the axis does not change; the perpendicular part q turns in the plane
    // spanned by q and axis × q.
    const Vector p = dot(v, axis) * axis;
    const Vector q = v - p;
    return p + std::cos(angle) * q + std::sin(angle) * cross(axis.toVector(), q);
}

Point intersect(const Line& line1, const Line& line2, bool& ok, double tol)
{
    const Vector d1 = line1.direction.toVector(), d2 = line2.direction.toVector();
    const Vector n = cross(d1, d2);
    // Both directions are unit, so dot(n, n) is the squared sine of the angle between the lines,
    // and tol is compared with that square.
    if (dot(n, n) < tol) {
        ok = false;
        return line1.origin;
    }
    ok = true;
    // The plane holding line1 and the common perpendicular cuts line2 at its point
    // nearest to line1.
    const Normal w(cross(n, d1));
    const double wd2 = dot(d2, w);
    if (std::fabs(wd2) < tol)
        return line2.origin;
    const Point& o1 = line1.origin;
    const Point& o2 = line2.origin;
    const double d = -(w.x * o1.x + w.y * o1.y + w.z * o1.z);
    // Solves w·(o2 + s·d2) + d = 0 for s, the place where line2 passes through the plane.
    const double s = -(d + (w.x * o2.x + w.y * o2.y + w.z * o2.z)) / wd2;
    return o2 + s * d2;
}

bool intersect(const ParamLine2& l1, const ParamLine2& l2, double& t1, double& t2, bool& onBoth)
{
    const double e = cross(l1.direction, l2.direction);
    if (std::fabs(e) < epsilonTol) {
        t1 = t2 = 0;
        onBoth = false;
        return false;
    }
    const Vector2 w = l1.origin - l2.origin;
    // Crossing the equation with one direction removes that line's unknown. For (0, 0)–(2, 0) and
    // (1, -1)–(1, 1), e = 4 and w = (-1, 1), so both parameters are 2 / 4 = 0.5.
    t1 = cross(l2.direction, w) / e;
    t2 = cross(l1.direction, w) / e;
    onBoth = t1 >= 0 && t1 <= 1 && t2 >= 0 && t2 <= 1;
    return true;
}

bool doesRayIntersectLineSegment(const Point2& origin, const Vector2& direction, const Point2& a,
                                 const Point2& b, double& rayParam, double& segParam,
                                 bool& determined, double)
{
    // Defined values also on the paths that find no meeting point.
    determined = false;
    rayParam = segParam = 0;
    const Vector2 s = b - a;
    const Vector2 w = origin - a;
    const double dirLength = direction.length();
    if (dirLength < epsilonTol || equivalent(a, b, epsilonTol))
        return false;

    const double h = cross(direction, s);
    if (std::fabs(h) >= epsilonTol) {
        // The parameters are set even when the test below fails, and then tell where the two
        // extended lines meet.
        rayParam = cross(s, w) / h;
        segParam = cross(direction, w) / h;
        determined = true;
        return rayParam >= 0 && segParam >= 0 && segParam <= 1;
    }
    // Parallel, but a is off the ray's line: there is certainly no meeting, so the answer counts
    // as determined.
    if (std::fabs(cross(s, w)) >= epsilonTol) {
        determined = true;
        rayParam = segParam = 0;
        return false;
    }

    // On one line: compare where a and b lie along the ray.
    const double len2 = dirLength * dirLength;
    const double ta = dot(a - origin, direction) / len2;
    const double tb = dot(b - origin, direction) / len2;
    // One end touches the ray's origin and the other lies behind it, so they share exactly that
    // point.
    if (std::fabs(ta) < epsilonTol && tb < 0) {
        determined = true;
        rayParam = 0;
        segParam = 0;
        return true;
    }
    if (std::fabs(tb) < epsilonTol && ta < 0) {
        determined = true;
        rayParam = 0;
        segParam = 1;
        return true;
    }
    if (ta < 0 && tb < 0) {
        determined = true;
        return false;
    }
    // What remains is an overlap, for example ta = 1 and tb = 3; determined is still false and
    // both parameters are 0.
    return true;
}

double toRadians(double degrees) { return degrees * kPi / 180; }

double toDegrees(double radians) { return radians * 180 / kPi; }

bool angle(const Normal& u, const Normal& v, double& result)
{
    if (!u.valid || !v.valid) {
        result = kPi / 2;
        return false;
    }
    result = clampedAcos(dot(u, v));
    return true;
}

// A vector too short to normalize becomes (0, 0), which gives a dot product of 0 and so π/2. The
// small negative limit on the side test keeps rounding noise between equal directions from turning
// 0 into nearly 2π.
double angle(const Vector2Flt& a, const Vector2Flt& b)
{
    Vector2Flt na = a, nb = b;
    na.normalize();
    nb.normalize();
    const double theta = clampedAcos(dot(na, nb));
    // The side test on the unit copies, so it does not depend on the lengths.
    return cross(na, nb) < -0.000001f ? 2 * kPi - theta : theta;
}

} // namespace qoLinear
