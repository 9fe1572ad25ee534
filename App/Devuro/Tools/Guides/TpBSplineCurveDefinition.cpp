/*
 * Holds one spline that is scaled, turned and flipped in place, always about the template's
 * origin. m_scale and m_rotate record what the spline already carries, so each setter applies only
 * the difference between the old value and the new. Choosing a template builds a fresh spline and
 * replays scale, rotation and flip on it in that order. Snapping and sampling then read the
 * transformed spline directly, while the handle positions are worked out from the unscaled size.
 */
#include "TpBSplineCurveDefinition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "TpFrenchCurveTemplates.h"
#include "agDispatch.h"
#include "agEvalEntries.h"
#include "agSpline.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kScaleSkip = 0.02f;
// In radians, just under one degree.
constexpr float kRotateSkip = 0.017f;

// The point at t moved by offset along the left normal of the direction of
// travel; false when the spline cannot be evaluated there.
bool offsetPoint(ag_spline* bs, double t, float offset, double& x, double& y)
{
    double q[3] = {0, 0, 0}, d[3] = {0, 0, 0};
    if (ag_eval1_1(bs, q, d, t) != 0)
        return false;
    x = q[0];
    y = q[1];
    const double length = std::hypot(d[0], d[1]);
    // A curve travelling along +x with offset 5 has its point moved by +5 in y. Where the
    // derivative is zero there is no direction, and the point stays on the curve.
    if (offset != 0 && length > 0) {
        x += offset * -d[1] / length;
        y += offset * d[0] / length;
    }
    return std::isfinite(x) && std::isfinite(y);
}

} // namespace

void TpBSplineCurveDefinition::create(TpBSplineDataProvider* provider)
{
    const int degree = provider->getDegree();
    const int count = provider->getControlPointNumber();
    int error = 0;
    // The second argument is the number of spans: 10 control points of degree 3 make 7.
    ag_spline* bs = ag_bs_array(degree, count - degree, nullptr, 0, provider->getControlPoints(),
                                provider->getDimension(), provider->isRational() ? 1 : 0, &error);
    m_curve = qo::Reference<AgSplineRef>(new AgSplineRef(qoAG::AGSharedHandle<ag_spline>(bs)));
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    if (!bs || ag_box_get(bs, lo, hi) != 0)
        return;
    // A box from -30 to 50 along x gives a width of 100, so a box centred on the origin still
    // encloses the outline.
    m_width = float(2 * std::max(std::fabs(lo[0]), std::fabs(hi[0])));
    m_height = float(2 * std::max(std::fabs(lo[1]), std::fabs(hi[1])));
}

void TpBSplineCurveDefinition::setDataProvider(TpBSplineDataProvider* provider)
{
    if (!provider)
        return;
    m_dataProvider = provider;
    // Must be read before create() replaces m_height. A template 20 high at scale 3 shows 60, so a
    // next one 30 high gets scale 2.
    const float shown = m_height > 0 ? m_height * m_scale : -1;
    m_curve = nullptr;
    create(provider);
    const float scale = shown > 0 && m_height > 0 ? shown / m_height : m_scale;
    const float rotate = m_rotate;
    // The new spline is unscaled and unturned, so the record must say so before the setters work
    // out their differences.
    m_scale = 1;
    m_rotate = 0;
    setScale(scale);
    setRotate(rotate);
    // Comes after the rotation because the mirror axis is taken from m_rotate. The provider's flag
    // is already set, so only the spline is flipped.
    if (provider->isMirrored())
        mirrorSpline();
    m_curveImageName = provider->getCurveImageName();
    m_defaultScale = provider->getDefaultScale();
}

bool TpBSplineCurveDefinition::setScale(float scale)
{
    if (!std::isfinite(scale))
        return false;
    // A scale handle dragged onto the centre would give 0, and every later
    // change would divide by it.
    if (m_height > 0)
        scale = std::max(scale, kMinimumHeight / m_height);
    // Compared after the raise to the minimum. At height 40 the lowest scale is 8 / 40 = 0.2, and
    // once there, any smaller request counts as no change.
    const float d = std::fabs(scale - m_scale);
    if (d < kScaleSkip) {
        std::printf("skip scale within %f.\n", double(d));
        return false;
    }
    const float previous = m_scale;
    m_scale = scale;
    if (ag_spline* bs = spline()) {
        const double origin[3] = {0, 0, 0};
        // Going from scale 2 to 3 multiplies the spline by 1.5.
        ag_scale(bs, origin, double(scale) / double(previous));
    }
    return true;
}

bool TpBSplineCurveDefinition::setRotate(float radians)
{
    if (!std::isfinite(radians))
        return false;
    const float d = std::fabs(m_rotate - radians);
    if (d < kRotateSkip) {
        std::printf("skip rotate within %f.\n", double(d));
        return false;
    }
    const float previous = m_rotate;
    m_rotate = radians;
    if (ag_spline* bs = spline()) {
        const double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
        // ag_rotate takes degrees: a turn from 0.5 to 1 radian passes about 28.6.
        ag_rotate(bs, origin, axis, (double(radians) - double(previous)) * 180 / kPi);
    }
    return true;
}

void TpBSplineCurveDefinition::mirrorSpline()
{
    if (ag_spline* bs = spline()) {
        const double origin[3] = {0, 0, 0};
        // The plane's normal is the template's x axis after turning, so at rotation 0 the flip
        // negates x.
        const double normal[3] = {std::cos(double(m_rotate)), std::sin(double(m_rotate)), 0};
        ag_mirror(bs, origin, normal);
    }
}

void TpBSplineCurveDefinition::mirror()
{
    if (!m_dataProvider)
        return;
    // The flag lives in the provider, so each template remembers its own flip while another is
    // shown.
    m_dataProvider->setMirrored(!m_dataProvider->isMirrored());
    mirrorSpline();
}

bool TpBSplineCurveDefinition::mirrored() const
{
    return m_dataProvider && m_dataProvider->isMirrored();
}

bool TpBSplineCurveDefinition::calculateSnapPoint(float& x, float& y, float offset) const
{
    ag_spline* bs = spline();
    if (!bs || !std::isfinite(x) || !std::isfinite(y))
        return false;
    // Works on copies, so x and y are written only once every step has succeeded.
    const double p[3] = {double(x), double(y), 0};
    double t = 0;
    if (ag_close_point(bs, p, &t) != 0 || !std::isfinite(t))
        return false;
    double qx = 0, qy = 0;
    if (!offsetPoint(bs, t, offset, qx, qy))
        return false;
    x = float(qx);
    y = float(qy);
    return true;
}

void TpBSplineCurveDefinition::getDescriptionPoints(TpGuideOutline::Points& points, float offset, bool coarse) const
{
    ag_spline* bs = spline();
    double domain[2] = {0, 0};
    if (!bs || ag_domain(bs, domain) != 0)
        return;
    const int n = coarse ? 100 : 200;
    points.reserve(points.size() + size_t(n) + 1);
    for (int j = 0; j <= n; ++j) {
        const double t = domain[0] + j * (domain[1] - domain[0]) / n;
        double qx = 0, qy = 0;
        // A parameter that cannot be evaluated is skipped, so fewer points may be added than were
        // reserved.
        if (offsetPoint(bs, t, offset, qx, qy))
            points.push_back(Point(float(qx), float(qy)));
    }
}

void TpBSplineCurveDefinition::getBounds(int margin, Point& p1, Point& p2, Point& p3, Point& p4) const
{
    const double r = m_rotate;
    // The margin is added after scaling, so it stays the same on the view at any scale: width 100
    // at scale 2 with margin 10 gives 110.
    const double a = 0.5 * m_width * m_scale + margin, b = 0.5 * m_height * m_scale + margin;
    const auto at = [](double length, double angle) {
        return Point(float(length * std::cos(angle)), float(length * std::sin(angle)));
    };
    p1 = at(b, r + kPi / 2);
    p2 = at(a, r + kPi);
    p3 = at(a, r);
    p4 = at(b, r + 3 * kPi / 2);
}
