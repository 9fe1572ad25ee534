#ifndef QOLINEARVECTOR2_H
#define QOLINEARVECTOR2_H

// 2-D points and vectors in double and float, and a plain pair of doubles.

namespace qoLinear {

struct Vector2 {
    double x = 0, y = 0;

    Vector2() = default;
    Vector2(double ax, double ay) : x(ax), y(ay) {}

    double length() const;
    // False, leaving the vector as it is, when it is too short to have a direction.
    bool normalize();
};

Vector2 operator+(const Vector2& a, const Vector2& b);
Vector2 operator-(const Vector2& a, const Vector2& b);
Vector2 operator*(double s, const Vector2& v);
double dot(const Vector2& a, const Vector2& b);
double cross(const Vector2& a, const Vector2& b);  // a.x * b.y - a.y * b.x

struct Point2 {
    double x = 0, y = 0;

    Point2() = default;
    Point2(double ax, double ay) : x(ax), y(ay) {}

    static const Point2 origin;
};

Vector2 operator-(const Point2& a, const Point2& b);
Point2 operator+(const Point2& p, const Vector2& v);
bool operator==(const Point2& a, const Point2& b);  // exact
bool operator!=(const Point2& a, const Point2& b);
double distance(const Point2& a, const Point2& b);
bool equivalent(const Point2& a, const Point2& b, double tol);

struct Vector2Flt {
    float x = 0, y = 0;

    Vector2Flt() = default;
    Vector2Flt(float ax, float ay) : x(ax), y(ay) {}

    // False, setting the vector to (0, 0), when it is too short to have a direction.
    bool normalize();
};

float dot(const Vector2Flt& a, const Vector2Flt& b);
float cross(const Vector2Flt& a, const Vector2Flt& b);

struct Point2Flt {
    float x = 0, y = 0;

    Point2Flt() = default;
    Point2Flt(float ax, float ay) : x(ax), y(ay) {}
    Point2Flt(int ax, int ay) : x(static_cast<float>(ax)), y(static_cast<float>(ay)) {}
    explicit Point2Flt(const Point2& p)
        : x(static_cast<float>(p.x)), y(static_cast<float>(p.y)) {}
};

double distance(const Point2Flt& a, const Point2Flt& b);
bool equivalent(const Point2Flt& a, const Point2Flt& b, float tol);

struct Tuple2 {
    double x = 0, y = 0;

    Tuple2() = default;
    Tuple2(double ax, double ay) : x(ax), y(ay) {}
    void set(double ax, double ay) { x = ax; y = ay; }

    static const Tuple2 zero;
};

bool operator==(const Tuple2& a, const Tuple2& b);  // exact
bool operator!=(const Tuple2& a, const Tuple2& b);

} // namespace qoLinear

#endif
