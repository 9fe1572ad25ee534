/*
 * Walks a guide curve by arc length, following pen points. add_point projects each point onto the
 * curve and sets a segment from the current position to it; interpolate then moves along that
 * segment by a step or to its end, and dir gives the direction at the last evaluated position.
 * Positions on a closed curve may run below 0 or past the total length while a segment crosses the
 * seam, and are wrapped when evaluated or when the next segment starts.
 */
#include "CurveInterpolate2D.h"

#include <cmath>

#include "PntHostGeometry.h"

namespace {

// The geometry's distance tolerance, which its length queries are asked for.
constexpr double kTolerance = 1e-6;

// s wrapped into [0, total]; left alone when there is no length to wrap by
// (a degenerate guide) or s is not a number.
double wrapped(double s, double total)
{
    if (!(total > 0) || !std::isfinite(s) || (s >= 0 && s <= total))
        return s;
    // fmod keeps the sign of s: with a total of 100, -10 stays -10 and becomes 90 below.
    s = std::fmod(s, total);
    return s < 0 ? s + total : s;
}

} // namespace

CurveInterpolate2D::CurveInterpolate2D(const qo::Reference<AgSplineRef>& spline)
{
    ag_spline* copy = spline ? PntHost::AgBSplineCopy(spline->object()) : nullptr;
    if (!copy)
        return;
    ag_curve* curve = PntHost::AgCurveFromBSpline(copy);
    if (!curve) {
        // The copy goes with the handle that takes it over.
        const qoAG::AGSharedHandle<ag_spline> drop(copy);
        return;
    }
    m_curve = new AgCurveRef(qoAG::AGSharedHandle<ag_curve>(curve));
    m_closed = PntHost::AgCurveClosed(curve);
}

void CurveInterpolate2D::add_point(const point& p)
{
    // m_count stays 0 without a curve, so both interpolate methods return false before they would
    // reach evaluate.
    if (!m_curve)
        return;
    ++m_count;
    const double pen[3] = {p.x, p.y, 0};
    const double s = PntHost::AgCurveLengthToPoint(m_curve->object(), pen);
    if (m_count == 1) {
        m_start = m_end = m_current = s;
        m_total = PntHost::AgCurveLength(m_curve->object(), kTolerance);
        return;
    }
    if (s == m_current)
        return;
    m_current = wrapped(m_current, m_total);
    // The new segment starts where the walk stopped, not at the previous pen point, so distance
    // too short for a step carries over.
    m_start = m_current;
    m_end = s;
    // With a total of 100, going from 90 to 10 sets the end to 110, a walk of 20 forward; from 10
    // to 90 sets it to -10, a walk of 20 back.
    if (m_closed && std::fabs(m_start - m_end) > m_total / 2)
        m_end = m_start > m_total / 2 ? s + m_total : s - m_total;
}

bool CurveInterpolate2D::interpolate(float step, point& out, float* t)
{
    if (m_count < 1)
        return false;
    // The first call yields the starting point whatever the step, so one pen point is enough for
    // it.
    if (!m_started) {
        m_started = true;
        evaluate(m_current, out);
        if (t)
            *t = 0;
        return true;
    }
    double signedStep = step;
    if (m_start > m_end)
        signedStep = -signedStep;
    if (!(std::fabs(signedStep) <= std::fabs(m_end - m_start)))
        return false;
    const double d = m_current + signedStep;
    // The fraction holds in both directions: from 10 to -10 a step of 5 gives d = 5 and f = -5 /
    // -20 = 0.25. A step past the end is refused with m_current unmoved.
    const double f = m_end != m_start ? (d - m_start) / (m_end - m_start) : 0;
    if (!(f >= 0 && f <= 1))
        return false;
    m_current = d;
    evaluate(d, out);
    if (t)
        *t = static_cast<float>(f);
    return true;
}

bool CurveInterpolate2D::interpolate(point& out, float* t)
{
    if (m_count < 2)
        return false;
    // Jumps to the end however little is left, so the next segment starts exactly there.
    m_current = m_end;
    evaluate(m_end, out);
    if (t)
        *t = 1;
    return true;
}

bool CurveInterpolate2D::dir(float& dx, float& dy)
{
    if (!m_curve)
        return false;
    double tangent[3] = {0, 0, 0};
    // Uses the parameter stored by the last evaluate, so a position must have been produced first.
    if (!PntHost::AgCurveTangent(m_curve->object(), m_parameter, tangent))
        return false;
    double tx = tangent[0], ty = tangent[1];
    // The curve's tangent is turned round when the walk goes towards smaller arc lengths.
    if (m_start > m_end) {
        tx = -tx;
        ty = -ty;
    }
    const double length = std::sqrt(tx * tx + ty * ty);
    if (!(length > 0))
        return false;
    dx = static_cast<float>(tx / length);
    dy = static_cast<float>(ty / length);
    return true;
}

double CurveInterpolate2D::onCurve(double s) const
{
    if (m_closed)
        return wrapped(s, m_total);
    return s < 0 ? 0 : (s > m_total ? m_total : s);
}

void CurveInterpolate2D::evaluate(double s, point& out)
{
    double P[3] = {0, 0, 0};
    PntHost::AgCurvePointAtDistance(m_curve->object(), onCurve(s), kTolerance, P, m_parameter);
    out = point(static_cast<float>(P[0]), static_cast<float>(P[1]));
}
