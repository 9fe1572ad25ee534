/*
 * Keeps a fish-eye stroke on the radial line or on one of two axis arcs. setup() fixes the
 * candidates for a stroke, determineSnapDirection() then picks one from the pen's first travel,
 * and snapTo() moves points only where that choice is a straight line. True arcs are handed out
 * through getSnapCircle(). When the base class reports the horizon, choosing and snapping go to
 * m_horizon instead.
 */
#include "TpFishEyeSnapCalculator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kStartThreshold = 30;

TpFishEyeSnapCalculator::Vector axisVector(const TpFishEyeSnapCalculator::Point& centre, float radius, double angle)
{
    const float x = float(centre.x + double(radius) * std::cos(angle));
    const float y = float(centre.y + double(radius) * std::sin(angle));
    return TpFishEyeSnapCalculator::Vector(x - centre.x, y - centre.y);
}

TpFishEyeSnapCalculator::Vector negated(const TpFishEyeSnapCalculator::Vector& v)
{
    return TpFishEyeSnapCalculator::Vector(-v.x, -v.y);
}

} // namespace

void TpFishEyeSnapCalculator::setup(const Point& start, const Point& centre, float radius, float angle)
{
    m_snapped = kNone;
    m_outside = false;
    // This return leaves the start, candidates and circles of the stroke before in place;
    // m_outside makes getSnappedDirection() answer kNone, so they are not used for snapping.
    if (TpPerspSnap::distance(start, centre) > radius) {
        m_outside = true;
        return;
    }
    const Vector radial(start.x - centre.x, start.y - centre.y);
    const Vector axis0 = axisVector(centre, radius, double(angle));
    const Vector axis1 = axisVector(centre, radius, double(angle) + kPi / 2);
    const Vector candidates[6] = {radial, negated(radial), axis0, negated(axis0), axis1, negated(axis1)};
    std::copy(candidates, candidates + 6, m_candidates);
    TpArcCursorGuidesRep::solveArcs(centre, start, radius, angle, m_circles[0], m_circles[1]);
    m_start = start;
}

bool TpFishEyeSnapCalculator::determineSnapDirection(const Point& point)
{
    if (isHorizon())
        return m_horizon.determineSnapDirection(point);
    if (isFixed() || m_outside)
        return true;
    if (TpPerspSnap::distance(m_start, point) < kStartThreshold)
        return false;
    // Each direction holds two neighbouring candidates, a vector and its negation, so halving the
    // index drops the sign: index 3, the negated first axis, gives 1, kArc0.
    m_snapped = TpPerspSnap::findClosestVector2<6>(m_candidates, Vector(point.x - m_start.x, point.y - m_start.y)) / 2;
    return true;
}

int TpFishEyeSnapCalculator::getSnappedDirection() const
{
    if (m_outside)
        return kNone;
    return isFixed() ? activeSnapDir() : m_snapped;
}

bool TpFishEyeSnapCalculator::getSnapCircle(unsigned int i, Point& centre, float& radius) const
{
    const TpArcCursorGuidesRep::Circle& circle = m_circles[i < 2 ? i : 1];
    centre = circle.centre;
    radius = circle.radius;
    return circle.found;
}

bool TpFishEyeSnapCalculator::isSnappedToLine() const
{
    const int direction = getSnappedDirection();
    // Arc directions start at 1 and circles at 0, hence the minus one; the range test must come
    // first, as kNone would index before the array.
    return direction == kRadial || ((direction == kArc0 || direction == kArc1) && !m_circles[direction - 1].found);
}

void TpFishEyeSnapCalculator::snapTo(float& x, float& y) const
{
    if (isHorizon()) {
        m_horizon.snapTo(x, y);
        return;
    }
    if (!isSnappedToLine())
        return;
    // The radial vector, or the first vector of the arc's axis.
    const int direction = getSnappedDirection();
    TpPerspSnap::projectOntoLine(m_start, m_candidates[2 * direction], x, y);
}
