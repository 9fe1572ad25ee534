/*
 * Implements a guide made of straight pieces between listed points. The spline holds the editable
 * points and makes curves from them; a curve adds a table of arc lengths, which its queries use to
 * turn positions into lengths and back. A closed shape must repeat its first point, since no
 * closing piece is added.
 */
#include "PolylineGuide.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

qo::Reference<npc::GuideSpline> PolylineGuideSpline::copy() const
{
    return qo::Reference<npc::GuideSpline>(new PolylineGuideSpline(m_points));
}

qo::Reference<npc::GuideCurve> PolylineGuideSpline::makeCurve() const
{
    // The curve takes its points by value, so mapping the spline later leaves this curve
    // unchanged.
    return qo::Reference<npc::GuideCurve>(new PolylineGuideCurve(m_points));
}

void PolylineGuideSpline::mapControlPoints(const std::function<void(double& x, double& y)>& map)
{
    for (auto& p : m_points)
        map(p.first, p.second);
}

PolylineGuideCurve::PolylineGuideCurve(PolylineGuideSpline::Points points) : m_points(std::move(points))
{
    // Entry i is the arc length from the start to point i; a square of side 100 gives 0, 100, 200,
    // 300, 400.
    double s = 0;
    for (size_t i = 0; i < m_points.size(); ++i) {
        if (i > 0)
            s += std::hypot(m_points[i].first - m_points[i - 1].first, m_points[i].second - m_points[i - 1].second);
        m_lengthAt.push_back(s);
    }
}

bool PolylineGuideCurve::isClosed()
{
    return m_points.size() > 2 && std::hypot(m_points.front().first - m_points.back().first,
                                             m_points.front().second - m_points.back().second) < 1e-9;
}

double PolylineGuideCurve::length()
{
    return m_lengthAt.empty() ? 0 : m_lengthAt.back();
}

double PolylineGuideCurve::lengthToPoint(double x, double y)
{
    double best = 0, bestDistance = INFINITY;
    for (size_t i = 0; i + 1 < m_points.size(); ++i) {
        const double ax = m_points[i].first, ay = m_points[i].second;
        const double ex = m_points[i + 1].first - ax, ey = m_points[i + 1].second - ay;
        const double e2 = ex * ex + ey * ey;
        // The clamp keeps the projection on the piece, and a zero-length piece uses its start
        // instead of dividing by zero. From (0, 0) to (100, 0), the point (10, 3) gives u = 0.1
        // and distance 3.
        const double u = e2 > 0 ? std::clamp(((x - ax) * ex + (y - ay) * ey) / e2, 0.0, 1.0) : 0.0;
        const double distance = std::hypot(ax + u * ex - x, ay + u * ey - y);
        // Strictly less, so the earlier piece wins a tie: the seam of a closed curve yields 0, not
        // the total.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = m_lengthAt[i] + u * std::sqrt(e2);
        }
    }
    return best;
}

size_t PolylineGuideCurve::pieceAt(double s) const
{
    size_t i = 0;
    // Stops at the last piece, so i + 1 stays a valid index given two or more points. A length
    // exactly at a corner belongs to the piece before it.
    while (i + 2 < m_points.size() && s > m_lengthAt[i + 1])
        ++i;
    return i;
}

void PolylineGuideCurve::pointAtLength(double s, double& x, double& y, double& parameter)
{
    if (m_points.empty())
        return;
    // Lengths outside the curve stick to its ends and do not wrap, even when it is closed.
    s = std::clamp(s, 0.0, length());
    parameter = s;
    if (m_points.size() == 1) {
        x = m_points[0].first;
        y = m_points[0].second;
        return;
    }
    const size_t i = pieceAt(s);
    const double piece = m_lengthAt[i + 1] - m_lengthAt[i];
    const double u = piece > 0 ? (s - m_lengthAt[i]) / piece : 0;
    x = m_points[i].first + u * (m_points[i + 1].first - m_points[i].first);
    y = m_points[i].second + u * (m_points[i + 1].second - m_points[i].second);
}

// The parameter is the arc length that pointAtLength stores. The result is as long as its piece,
// not normalised.
void PolylineGuideCurve::tangent(double parameter, double& dx, double& dy)
{
    if (m_points.size() < 2)
        return;
    const size_t i = pieceAt(parameter);
    dx = m_points[i + 1].first - m_points[i].first;
    dy = m_points[i + 1].second - m_points[i].second;
}

qo::Reference<PolylineGuideSpline> makePolygonGuide(double cx, double cy, double radius, int n)
{
    PolylineGuideSpline::Points points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        points.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    // An exact copy closes the ring, so n = 4 gives five points; n must be at least 1.
    points.push_back(points.front());
    return qo::Reference<PolylineGuideSpline>(new PolylineGuideSpline(points));
}
