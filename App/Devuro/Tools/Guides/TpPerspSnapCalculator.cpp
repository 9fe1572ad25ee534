/*
 * Turns a stroke's start point and its candidate directions into one line and moves later points
 * onto it. After setup, determineSnapDirection has to return true before snapTo has a chosen
 * direction to follow, unless the direction is fixed. The horizon flag sends both calls to the
 * horizon calculator, which gets its own start and directions through setup2.
 */
#include "TpPerspSnapCalculator.h"

#include <algorithm>
#include <cmath>

#include "qoLinearQueries.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kHorizonThreshold = 15;

// The angle between the lines of two directions, in [0, π/2].
double lineAngle(double a, double b)
{
    double d = std::fabs(a - b);
    // Directions at 350 and 10 degrees differ by 340, which folds to 20; a difference of 170
    // becomes 10 below, since a line runs both ways.
    if (d > kPi)
        d = 2 * kPi - d;
    return std::min(d, kPi - d);
}

} // namespace

namespace TpPerspSnap {

double foldedAngle(const Vector& v, const Vector& c)
{
    const double angle = qoLinear::angle(v, c);
    return angle > kPi ? 2 * kPi - angle : angle;
}

float snapStartOffset(const Vector* dirs)
{
    const Vector xAxis(1, 0);
    const double a0 = qoLinear::angle(dirs[0], xAxis), a1 = qoLinear::angle(dirs[1], xAxis),
                 a2 = qoLinear::angle(dirs[2], xAxis);
    const double smallest = std::min({lineAngle(a0, a2), lineAngle(a1, a0), lineAngle(a2, a1)});
    // Three lines cannot all be more than 60 degrees apart, so f stays within 0 and 1: a smallest
    // angle of 30 degrees gives 0.5 and 22.5 pixels.
    const double f = smallest / (kPi / 3);
    return float((1 - f) * 30 + f * 15);
}

void projectOntoLine(const Point& start, const Vector& direction, float& x, float& y)
{
    // A zero vector also ends here, so the division below never meets a zero length.
    if (std::fabs(direction.x) < kEpsilon) {
        x = start.x;
        return;
    }
    if (std::fabs(direction.y) < kEpsilon) {
        y = start.y;
        return;
    }
    const double dx = direction.x, dy = direction.y;
    const double t = ((double(x) - start.x) * dx + (double(y) - start.y) * dy) / (dx * dx + dy * dy);
    x = float(start.x + t * dx);
    y = float(start.y + t * dy);
}

float distance(const Point& a, const Point& b)
{
    return float(qoLinear::distance(qoLinear::Point2Flt(a.x, a.y), qoLinear::Point2Flt(b.x, b.y)));
}

} // namespace TpPerspSnap

void TpSnapHorizonCalculator::setup(const Point& start, const Vector* dirs)
{
    m_dirs[0] = dirs[0];
    m_dirs[1] = dirs[1];
    m_start = start;
}

bool TpSnapHorizonCalculator::determineSnapDirection(const Point& point)
{
    if (TpPerspSnap::distance(m_start, point) < kHorizonThreshold)
        return false;
    m_chosen = m_dirs[TpPerspSnap::findClosestVector<2>(m_dirs, Vector(point.x - m_start.x, point.y - m_start.y))];
    return true;
}

void TpSnapCalculator::setup(const Point& start, const Vector* dirs)
{
    std::copy(dirs, dirs + 3, m_dirs);
    m_start = start;
    m_startThreshold = TpPerspSnap::snapStartOffset(dirs);
}

bool TpSnapCalculator::determineSnapDirection(const Point& point)
{
    // The horizon comes before a fixed direction here and in snapTo; the two must agree on that
    // order.
    if (isHorizon())
        return m_horizon.determineSnapDirection(point);
    if (isFixed())
        return true;
    if (TpPerspSnap::distance(m_start, point) < m_startThreshold)
        return false;
    m_chosen = m_dirs[TpPerspSnap::findClosestVector<3>(m_dirs, Vector(point.x - m_start.x, point.y - m_start.y))];
    return true;
}

void TpSnapCalculator::snapTo(float& x, float& y) const
{
    if (isHorizon())
        m_horizon.snapTo(x, y);
    else
        TpPerspSnap::projectOntoLine(m_start, isFixed() ? m_dirs[activeSnapDir()] : m_chosen, x, y);
}
