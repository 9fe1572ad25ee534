/*
 * Implements the 3-D arithmetic on which the lines, matrices and queries rest. Points, vectors and
 * normals are separate types, so an operator's result type tells whether a position or a
 * displacement comes out. Normalizing happens in one constructor of Normal, through which the
 * conversion and the assignment from a vector also pass, so the valid flag always matches the
 * components they set.
 */
#include "qoLinearVector.h"

#include "qoLinearTolerance.h"
#include "qoLinearVector2.h"

#include <cmath>

namespace qoLinear {

const Vector Vector::xAxis(1, 0, 0);
const Normal Normal::zAxis(0, 0, 1);

Vector::Vector(const Vector2& v) : x(v.x), y(v.y), z(0) {}

double Vector::length() const { return std::sqrt(x * x + y * y + z * z); }

Vector operator+(const Vector& a, const Vector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector operator-(const Vector& a, const Vector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector operator-(const Vector& v) { return {-v.x, -v.y, -v.z}; }
Vector operator*(double s, const Vector& v) { return {s * v.x, s * v.y, s * v.z}; }
Vector operator*(const Vector& v, double s) { return s * v; }

double dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector cross(const Vector& a, const Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Point::Point(const PointFlt& p) : x(p.x), y(p.y), z(p.z) {}

Vector operator-(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point operator+(const Point& p, const Vector& v) { return {p.x + v.x, p.y + v.y, p.z + v.z}; }
Point operator-(const Point& p, const Vector& v) { return {p.x - v.x, p.y - v.y, p.z - v.z}; }

double distance(const Point& a, const Point& b) { return (a - b).length(); }

// The coordinates are widened before they are subtracted, so the differences are not rounded to
// float.
double distance(const PointFlt& a, const PointFlt& b)
{
    return distance(Point(a), Point(b));
}

// Compares axis by axis and strictly: a tol of 0 matches nothing, not even equal points, and
// points on a diagonal may be farther apart than tol.
bool equivalent(const PointFlt& a, const PointFlt& b, float tol)
{
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

Normal::Normal(double ax, double ay, double az)
{
    const double length2 = ax * ax + ay * ay + az * az;
    // Squares are compared to spare the root for short input. When the test fails, the default
    // member values stand: zeros and valid = false.
    if (length2 > epsilon2Tol) {
        const double length = std::sqrt(length2);
        x = ax / length;
        y = ay / length;
        z = az / length;
        valid = true;
    }
}

Normal::Normal(const Vector& v) : Normal(v.x, v.y, v.z) {}

// Replaces valid as well, so assigning a vector that is too short makes a formerly valid normal
// invalid.
Normal& Normal::operator=(const Vector& v)
{
    *this = Normal(v);
    return *this;
}

double dot(const Vector& a, const Normal& n) { return a.x * n.x + a.y * n.y + a.z * n.z; }
double dot(const Normal& a, const Normal& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Gives a plain Vector, since the scaled result is in general no longer of unit length.
Vector operator*(double s, const Normal& n) { return {s * n.x, s * n.y, s * n.z}; }

} // namespace qoLinear
