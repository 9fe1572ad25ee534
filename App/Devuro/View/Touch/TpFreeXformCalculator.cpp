/*
 * Turns the movement of two fingers into an offset, scale and rotation. init() stores the starting
 * transform and finger positions, and update() works from those each time rather than from its
 * previous result, so rounding errors don't build up.
 */
#include "TpFreeXformCalculator.h"

#include <cmath>

namespace {

using Point = TpFreeXformCalculator::Point;

const double kPi = 3.14159265358979323846;

// Positive angles turn clockwise with y up: (1, 0) by 90 degrees gives (0, -1). Callers therefore
// negate an angle to turn counter-clockwise.
Point rotated(Point v, double radians)
{
    if (std::fabs(radians) < 0.000001)
        return v;
    const double c = std::cos(radians), s = std::sin(radians);
    return Point{float(v.x * c + v.y * s), float(v.y * c - v.x * s)};
}

double radians(double degrees)
{
    return degrees * kPi / 180.0;
}

float length(Point v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Counter-clockwise from a to b, 0 up to 360 degrees.
double angleBetween(Point a, Point b)
{
    // The difference of two atan2 results can be negative: from 170 to -170 degrees it is -340,
    // which becomes 20.
    double degrees = (std::atan2(b.y, b.x) - std::atan2(a.y, a.x)) * 180.0 / kPi;
    if (degrees < 0)
        degrees += 360;
    return degrees;
}

} // namespace

void TpFreeXformCalculator::init(const Transform& start, Point first, Point second, bool rotationAllowed,
                                 std::function<void(float&)> clamp)
{
    m_start = m_current = m_reported = start;
    m_first = first;
    m_second = second;
    m_startDistance = length(Point{first.x - second.x, first.y - second.y});
    m_rotationAllowed = rotationAllowed;
    m_clamp = std::move(clamp);
}

bool TpFreeXformCalculator::update(Point p1, Point p2)
{
    const Transform& s = m_start;
    float rotation = s.rotation;
    if (m_rotationAllowed) {
        double r = angleBetween(Point{m_second.x - m_first.x, m_second.y - m_first.y}, Point{p2.x - p1.x, p2.y - p1.y}) +
                   s.rotation;
        if (r > 360)
            r -= 360;
        // Snaps to upright or upside down within 3 degrees: 358 becomes 0 and 182 becomes 180.
        if (std::fabs(r) < 3 || std::fabs(r - 360) < 3)
            r = 0;
        else if (std::fabs(r - 180) < 3)
            r = 180;
        rotation = float(r);
    }
    // Fingers that start on the same point give no distance to divide by, so the scale is kept.
    const float k = m_startDistance > 0 ? length(Point{p1.x - p2.x, p1.y - p2.y}) / m_startDistance : 1.0f;
    float scale = s.scale * k;
    if (m_clamp)
        m_clamp(scale);

    const Point c{s.centreX, s.centreY};
    // q is the fixed point of the scaling. The first finger's start is scaled about q and turned
    // about the centre, and its remaining distance from p1 goes into the offset. Unrotated at
    // offset 0, with fingers moving from 10 and 20 to 10 and 30, k is 2, the start lands on 20 and
    // the offset grows by 10.
    const Point back = rotated(Point{-s.offsetX - c.x, -s.offsetY - c.y}, radians(-s.rotation));
    const Point q{c.x + back.x, c.y + back.y};
    const Point w{q.x + k * (m_first.x - q.x) - c.x, q.y + k * (m_first.y - q.y) - c.y};
    const Point w2 = rotated(w, radians(s.rotation - rotation));
    const Point v{c.x + w2.x - p1.x, c.y + w2.y - p1.y};
    const Point v2 = rotated(v, radians(rotation));
    m_current = Transform{s.offsetX + v2.x, s.offsetY + v2.y, scale, rotation, s.centreX, s.centreY};

    // Compares with the last reported transform, so slow movement adds up: at 1.5 pixels per
    // update, the second one reports.
    const Transform& last = m_reported;
    const bool changed = std::fabs(m_current.offsetX - last.offsetX) > 2 ||
                         std::fabs(m_current.offsetY - last.offsetY) > 2 ||
                         std::fabs(m_current.scale - last.scale) > 0.01f * std::fabs(last.scale) ||
                         std::fabs(m_current.rotation - last.rotation) > 1;
    if (changed)
        m_reported = m_current;
    return changed;
}
