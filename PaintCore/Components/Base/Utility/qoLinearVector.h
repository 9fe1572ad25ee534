#ifndef QOLINEARVECTOR_H
#define QOLINEARVECTOR_H

// 3-D points, vectors and unit normals.  A point minus a point is a vector; a point
// plus a vector is a point.

namespace qoLinear {

struct Vector2;
struct PointFlt;

struct Vector {
    double x = 0, y = 0, z = 0;

    Vector() = default;
    Vector(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
    explicit Vector(const Vector2& v);  // z = 0

    double length() const;

    // (1, 0, 0); named so, as the fields take the axis names.
    static const Vector xAxis;
};

Vector operator+(const Vector& a, const Vector& b);
Vector operator-(const Vector& a, const Vector& b);
Vector operator-(const Vector& v);
Vector operator*(double s, const Vector& v);
Vector operator*(const Vector& v, double s);
double dot(const Vector& a, const Vector& b);
Vector cross(const Vector& a, const Vector& b);

struct Point {
    double x = 0, y = 0, z = 0;

    Point() = default;
    Point(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
    explicit Point(const PointFlt& p);
};

Vector operator-(const Point& a, const Point& b);
Point operator+(const Point& p, const Vector& v);
Point operator-(const Point& p, const Vector& v);
double distance(const Point& a, const Point& b);

struct PointFlt {
    float x = 0, y = 0, z = 0;

    PointFlt() = default;
    PointFlt(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    PointFlt(int ax, int ay, int az)
        : x(static_cast<float>(ax)), y(static_cast<float>(ay)), z(static_cast<float>(az)) {}
};

double distance(const PointFlt& a, const PointFlt& b);
bool equivalent(const PointFlt& a, const PointFlt& b, float tol);

// Unit length when valid, all zero when not (a vector too short to have a direction).
struct Normal {
    double x = 0, y = 0, z = 0;
    bool valid = false;

    Normal() = default;
    Normal(double ax, double ay, double az);
    explicit Normal(const Vector& v);
    Normal& operator=(const Vector& v);

    Vector toVector() const { return Vector(x, y, z); }

    // (0, 0, 1), valid; named so, as the fields take the axis names.
    static const Normal zAxis;
};

double dot(const Vector& a, const Normal& n);
double dot(const Normal& a, const Normal& b);
Vector operator*(double s, const Normal& n);

} // namespace qoLinear

#endif
