#pragma once

#include "ZizeProperty.h"

namespace Zize {

// One sample of the pen.  Two points are equal when their coordinates are;
// pressure, tilt and time are not compared.
class Point
{
public:
    Point() : Point(0, 0, 0, 0, 0, 0, 0) {}
    Point(double x, double y, double z, unsigned int pressure, int tiltX, int tiltY, unsigned long time)
        : m_x(x), m_y(y), m_z(z), m_pressure(pressure), m_tiltX(tiltX), m_tiltY(tiltY), m_timestamp(time)
    {
    }

    bool operator==(const Point& other) const
    {
        return m_x.Get() == other.m_x.Get() && m_y.Get() == other.m_y.Get() && m_z.Get() == other.m_z.Get();
    }
    bool operator!=(const Point& other) const { return !(*this == other); }

    Property<double> m_x;
    Property<double> m_y;
    Property<double> m_z;
    Property<unsigned int> m_pressure;
    Property<int> m_tiltX;
    Property<int> m_tiltY;
    Property<unsigned long> m_timestamp;
};

// The smallest box around what a region holds: x and y of the two corners.
class BindingRectangle
{
public:
    BindingRectangle() = default;
    // Both corners at the point.
    explicit BindingRectangle(const Point& point) : m_min(corner(point.m_x, point.m_y)), m_max(m_min) {}

    // Grows the box to take in another box.
    void widen(const BindingRectangle& other);

    double minX() const { return m_min.Get().m_x; }
    double minY() const { return m_min.Get().m_y; }
    double maxX() const { return m_max.Get().m_x; }
    double maxY() const { return m_max.Get().m_y; }

    Property<Point> m_min;
    Property<Point> m_max;

private:
    static Point corner(double x, double y) { return Point(x, y, 0, 0, 0, 0, 0); }
};

} // namespace Zize
