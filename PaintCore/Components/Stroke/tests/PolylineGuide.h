#pragma once

#include <utility>
#include <vector>

#include "GuideCurve.h"

// A guide made of straight pieces through its control points, standing in for
// the curve geometry in tests: the curve parameter is the arc length, and the
// curve is closed when its last point is its first.
class PolylineGuideSpline : public npc::GuideSpline
{
public:
    using Points = std::vector<std::pair<double, double>>;

    explicit PolylineGuideSpline(Points points) : m_points(std::move(points)) {}

    qo::Reference<npc::GuideSpline> copy() const override;
    qo::Reference<npc::GuideCurve> makeCurve() const override;
    void mapControlPoints(const std::function<void(double& x, double& y)>& map) override;

    const Points& points() const { return m_points; }

private:
    Points m_points;
};

class PolylineGuideCurve : public npc::GuideCurve
{
public:
    explicit PolylineGuideCurve(PolylineGuideSpline::Points points);

    bool isClosed() override;
    double length() override;
    double lengthToPoint(double x, double y) override;
    void pointAtLength(double s, double& x, double& y, double& parameter) override;
    void tangent(double parameter, double& dx, double& dy) override;

private:
    // The piece holding arc length s (clamped to the curve).
    size_t pieceAt(double s) const;

    PolylineGuideSpline::Points m_points;
    std::vector<double> m_lengthAt; // arc length at each point
};

// A regular polygon of n sides round (cx, cy), closed, starting at angle 0 and
// running counter-clockwise.
qo::Reference<PolylineGuideSpline> makePolygonGuide(double cx, double cy, double radius, int n);
