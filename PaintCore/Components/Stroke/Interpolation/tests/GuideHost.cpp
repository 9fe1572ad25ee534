/*
 * Gives the tests a geometry callback table and guides of known shape. GuideHost holds the table
 * for as long as it lives, while the builders and measuring helpers call the geometry library
 * directly and so work without one. Each builder hands its new spline to a shared handle inside a
 * counted reference.
 */
#include "GuideHost.h"

#include <cmath>

#include "agGeometry.h"

namespace {

PntCallBackTable geometryTable()
{
    ag_init();
    PntCallBackTable table;
    table.m_agDelete = [](ag_ob** ob) { return ag_delete(ob); };
    table.m_agCurveClosed = &ag_q_crv_clsd;
    table.m_agCurveFromBSpline = &ag_crv_bs;
    table.m_agCurveLength = &ag_len_crv;
    table.m_agEvaluateCurveTangent = &Ag_evaluate_crv_tangent;
    table.m_agCurveLengthToPoint = &Ag_get_crv_length_to_pt;
    table.m_agCurvePointAtDistance = &ag_crvp_fs_crv;
    table.m_agCurveCopy = &ag_crv_copy;
    table.m_agBSplineCopy = &ag_bs_copy;
    table.m_agBSplineLength = &ag_len_bs;
    table.m_agBSplinePointAtDistance = &ag_crvp_fs_bs;
    return table;
}

qo::Reference<AgSplineRef> hold(ag_spline* bs)
{
    return qo::Reference<AgSplineRef>(new AgSplineRef(qoAG::AGSharedHandle<ag_spline>(bs)));
}

} // namespace

GuideHost::GuideHost() : m_scope(geometryTable()) {}

qo::Reference<AgSplineRef> straightGuide(double x0, double y0, double x1, double y1)
{
    // Called in every builder, because a guide can be made before or without a GuideHost.
    ag_init();
    const double P0[2] = {x0, y0}, P1[2] = {x1, y1};
    return hold(ag_bs_line_2pt(P0, P1, 2));
}

qo::Reference<AgSplineRef> polylineGuide(const std::vector<std::pair<double, double>>& points)
{
    ag_init();
    std::vector<double> coordinates;
    for (const auto& p : points) {
        coordinates.push_back(p.first);
        coordinates.push_back(p.second);
    }
    // A polyline of degree 1 has one span fewer than points, so five points give four spans; at
    // least two points are needed.
    const int spans = int(points.size()) - 1;
    return hold(ag_bs_array(1, spans, nullptr, 0, coordinates.data(), 2, 0, nullptr));
}

qo::Reference<AgSplineRef> circleGuide(double cx, double cy, double r)
{
    ag_init();
    // The cosine of 45 degrees, the middle weight that makes a quadratic rational segment an exact
    // quarter circle.
    const double w = std::sqrt(0.5);
    const double corners[9][3] = {{1, 0, 1}, {1, 1, w},  {0, 1, 1},  {-1, 1, w}, {-1, 0, 1},
                                  {-1, -1, w}, {0, -1, 1}, {1, -1, w}, {1, 0, 1}};
    std::vector<double> points;
    for (const auto& c : corners) {
        points.push_back(cx + r * c[0]);
        points.push_back(cy + r * c[1]);
        points.push_back(c[2]);
    }
    const double knots[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4};
    // Nine control points are 7 spans plus the degree 2. The doubled inner knots leave three spans
    // empty, so the other four are the quarter arcs.
    ag_spline* bs = ag_bs_array(2, 7, knots, 0, points.data(), 2, 1, nullptr);
    if (bs)
        bs->ctype = AG_BS_CIRCLE;
    return hold(bs);
}

qo::Reference<AgSplineRef> closedCubicGuide(double cx, double cy, double r)
{
    ag_init();
    const int spans = 8, count = spans + 3;
    std::vector<double> points;
    for (int i = 0; i < count; ++i) {
        // The eleventh control point repeats the first, weight included, to close the curve; the
        // ten others are 36 degrees apart.
        const int k = i == count - 1 ? 0 : i;
        const double a = 2 * M_PI * k / (count - 1);
        // The radius swings between 0.85 r and 1.15 r three times per turn, so the shape is not a
        // plain circle.
        const double radius = r * (1 + 0.15 * std::sin(3 * a));
        points.push_back(cx + radius * std::cos(a));
        points.push_back(cy + radius * std::sin(a));
        points.push_back(k % 3 == 0 ? 1.0 : (k % 3 == 1 ? 0.7 : 1.4));
    }
    return hold(ag_bs_array(3, spans, nullptr, 0, points.data(), 2, 1, nullptr));
}

double lengthAlong(const qo::Reference<AgSplineRef>& guide, double x, double y)
{
    // The guide must be non-null and hold a spline, since it is dereferenced unchecked.
    const double pt[2] = {x, y};
    double length = 0;
    Ag_get_crv_length_to_pt(guide->object(), pt, nullptr, &length);
    return length;
}

double guideLength(const qo::Reference<AgSplineRef>& guide)
{
    return ag_len_bs(guide->object(), nullptr, 1e-6);
}
