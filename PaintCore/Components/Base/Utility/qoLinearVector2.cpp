/*
 * Implements the 2-D arithmetic in double and float. As in 3-D, subtracting points gives a vector
 * and adding a vector moves a point. The two normalize methods treat short input differently, so a
 * caller that ignores the result is left with the old vector in double but with zeros in float.
 * Exact comparison and comparison within a tolerance are kept apart as operator== and equivalent.
 */
#include "qoLinearVector2.h"

#include "qoLinearTolerance.h"

#include <cmath>

namespace qoLinear {

const Point2 Point2::origin(0, 0);
const Tuple2 Tuple2::zero(0, 0);

double Vector2::length() const { return std::sqrt(x * x + y * y); }

bool Vector2::normalize()
{
    const double len = length();
    if (len < epsilonTol)
        return false;
    x /= len;
    y /= len;
    return true;
}

Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
Vector2 operator*(double s, const Vector2& v) { return {s * v.x, s * v.y}; }
double dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
// Positive when b lies counter-clockwise from a, negative when clockwise, zero when parallel: (1,
// 0) and (0, 1) give 1.
double cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

Vector2 operator-(const Point2& a, const Point2& b) { return {a.x - b.x, a.y - b.y}; }
Point2 operator+(const Point2& p, const Vector2& v) { return {p.x + v.x, p.y + v.y}; }
bool operator==(const Point2& a, const Point2& b) { return a.x == b.x && a.y == b.y; }
bool operator!=(const Point2& a, const Point2& b) { return !(a == b); }
double distance(const Point2& a, const Point2& b) { return (a - b).length(); }

// The tolerance holds for each axis on its own and is strict, so a tol of 0 never matches.
bool equivalent(const Point2& a, const Point2& b, double tol)
{
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol;
}

bool Vector2Flt::normalize()
{
    const float length2 = x * x + y * y;
    // The limit is a squared length, matching length2, and the root is taken only once the vector
    // is known to be long enough.
    if (length2 > epsilon2TolFlt) {
        const float len = std::sqrt(length2);
        x /= len;
        y /= len;
        return true;
    }
    x = 0;
    y = 0;
    return false;
}

float dot(const Vector2Flt& a, const Vector2Flt& b) { return a.x * b.x + a.y * b.y; }
float cross(const Vector2Flt& a, const Vector2Flt& b) { return a.x * b.y - a.y * b.x; }

// Goes through the double version, so the subtraction and the squares are not computed in float.
double distance(const Point2Flt& a, const Point2Flt& b)
{
    return distance(Point2(a.x, a.y), Point2(b.x, b.y));
}

bool equivalent(const Point2Flt& a, const Point2Flt& b, float tol)
{
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol;
}

bool operator==(const Tuple2& a, const Tuple2& b) { return a.x == b.x && a.y == b.y; }
bool operator!=(const Tuple2& a, const Tuple2& b) { return !(a == b); }

} // namespace qoLinear
