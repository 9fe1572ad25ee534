/*
 * Keeps an unturned ellipse as two vertices plus a rotation, and derives the centre, the opposite
 * vertices, the outline and the snapped points from them. Handle drags change the vertices or the
 * rotation, and calculateDragHandlePosition() must then bring the derived points up to date. The
 * picture size links the rest: getEllipseSize() stores it, and the outline, the picture offset and
 * the snapped points are computed from it. After a change of shape the order is therefore derived
 * points, size, outline, offset.
 */
#include "TpEllipseDefinition.h"

#include <algorithm>
#include <cmath>

#include "PaintManager.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

double radians(double degrees)
{
    return degrees * kPi / 180;
}

} // namespace

void TpEllipseDefinition::init()
{
    if (PaintCore.isValidSize(m_imageSize.x, m_imageSize.y))
        return;
    m_leftPoint = Point(400, 500);
    m_bottomPoint = Point(700, 600);
    m_center = Point(700, 500);
    m_rightPoint = Point(1000, 500);
    m_topPoint = Point(700, 400);
    m_scaleBase = Point(300, -100);
}

void TpEllipseDefinition::calculateDragHandlePosition()
{
    // The centre shares its x with the bottom point and its y with the left point, which is why
    // semiAxes() can work from those two points alone. The top is placed above the centre even if
    // the bottom point has crossed it.
    m_center = Point(m_bottomPoint.x, m_leftPoint.y);
    m_rightPoint = Point(2 * m_bottomPoint.x - m_leftPoint.x, m_leftPoint.y);
    m_topPoint = Point(m_bottomPoint.x, m_leftPoint.y - std::fabs(m_leftPoint.y - m_bottomPoint.y));
}

void TpEllipseDefinition::onScale(float factor)
{
    // The factor applies to the base size, not the current one, so the steps of one drag do not
    // compound: with a base of 300, factors 1.1 and then 1.2 give 330 and then 360. The base is
    // centre minus vertex, hence negative in y for a bottom point below the centre.
    m_scale = factor;
    m_leftPoint.x = m_center.x - m_scaleBase.x * factor;
    m_bottomPoint.y = m_center.y - m_scaleBase.y * factor;
}

void TpEllipseDefinition::onNonProportionChange(float factor)
{
    m_nonProportion = factor;
    m_bottomPoint.y = m_center.y - m_scaleBase.y * factor;
}

TpEllipseDefinition::Point TpEllipseDefinition::rotated(const Point& p, float degrees) const
{
    if (degrees == 0)
        return p;
    // With y growing downwards a positive angle turns clockwise on the screen. Callers pass
    // -m_rotation to go from the unturned ellipse to the screen, and m_rotation to go back.
    const double phi = radians(degrees), c = std::cos(phi), s = std::sin(phi);
    const double dx = p.x - m_center.x, dy = p.y - m_center.y;
    return Point(float(m_center.x + c * dx - s * dy), float(m_center.y + s * dx + c * dy));
}

void TpEllipseDefinition::getBounds(int margin, Point& below, Point& left, Point& right, Point& above)
{
    // The right and top points may still belong to the shape before the last change.
    calculateDragHandlePosition();
    below = rotated(Point(m_center.x, m_bottomPoint.y + margin), -m_rotation);
    left = rotated(Point(m_leftPoint.x - margin, m_center.y), -m_rotation);
    right = rotated(Point(m_rightPoint.x + margin, m_center.y), -m_rotation);
    above = rotated(Point(m_center.x, m_topPoint.y - margin), -m_rotation);
}

void TpEllipseDefinition::extent(float& ex, float& ey) const
{
    const float a = std::fabs(m_leftPoint.x - m_center.x);
    const Point p1 = rotated(Point(m_center.x + a, m_bottomPoint.y), -m_rotation);
    const Point p2 = rotated(Point(m_center.x + a, m_topPoint.y), -m_rotation);
    const float dy1 = std::fabs(p1.y - m_center.y), dy2 = std::fabs(p2.y - m_center.y);
    ex = dy1 > dy2 ? std::fabs(p2.x - m_center.x) : std::fabs(p1.x - m_center.x);
    ey = std::max(dy1, dy2);
}

void TpEllipseDefinition::getEllipseSize(int& w, int& h)
{
    float ex = 0, ey = 0;
    extent(ex, ey);
    // Unturned semi-axes of 300 and 100 give 600 by 200, stored as 720 by 240.
    const int w0 = int(2 * ex), h0 = int(2 * ey);
    w = w0 + int(w0 * 0.2);
    h = h0 + int(h0 * 0.2);
    m_imageSize.x = w;
    m_imageSize.y = h;
}

bool TpEllipseDefinition::isValid() const
{
    float ex = 0, ey = 0;
    extent(ex, ey);
    // Tests the shape without touching the stored picture size, so a rejected step leaves that
    // size matching the picture on display.
    return PaintCore.isValidSize(int(2 * ex) * 3, int(2 * ey) * 3);
}

void TpEllipseDefinition::calculateEllipseOffset()
{
    // Needs the size of the current shape: a centre of (700, 500) and a 720 by 240 picture give
    // (340, 380).
    m_ellipseOffset.x = int(m_center.x) - (m_imageSize.x >> 1);
    m_ellipseOffset.y = int(m_center.y) - (m_imageSize.y >> 1);
}

bool TpEllipseDefinition::semiAxes(double& a, double& b) const
{
    a = std::fabs(m_leftPoint.x - m_bottomPoint.x);
    b = std::fabs(m_leftPoint.y - m_bottomPoint.y);
    return a != 0 && b != 0;
}

double TpEllipseDefinition::parameterOf(float x, float y) const
{
    // The point is turned back into the unturned frame. The ray's slope is then stretched by a /
    // b, because the parameter is not the ray's angle: with semi-axes 300 and 100, an offset of
    // (300, 100) has slope 1/3 but parameter pi/4.
    const Point p = rotated(Point(x, y), m_rotation);
    const double dy = double(p.y) - m_leftPoint.y, dx = double(p.x) - m_bottomPoint.x;
    double a = 0, b = 0;
    semiAxes(a, b);
    double t = 0;
    if (dx == 0)
        t = dy < 0 ? -kPi / 2 : dy > 0 ? kPi / 2 : 0;
    else
        t = std::atan(std::tan(std::atan(dy / dx)) * (a / b));
    // atan only covers the right half, so the left half is moved by half a turn and the upper
    // right quarter by a full one, keeping the result from 0 up to 2 pi.
    if (dx < 0)
        t += kPi;
    else if (dy < 0)
        t += 2 * kPi;
    return t;
}

TpEllipseDefinition::Point TpEllipseDefinition::pointAt(double t) const
{
    double a = 0, b = 0;
    semiAxes(a, b);
    const double phi = radians(-m_rotation), c = std::cos(phi), s = std::sin(phi);
    const double ex = a * std::cos(t), ey = b * std::sin(t);
    // Half the picture size plus the offset is the centre cut to whole pixels, the same centre the
    // displayed outline has.
    return Point(float(c * ex - s * ey + (m_imageSize.x >> 1) + m_ellipseOffset.x),
                 float(c * ey + s * ex + (m_imageSize.y >> 1) + m_ellipseOffset.y));
}

void TpEllipseDefinition::calculateSnapPoint(float& x, float& y) const
{
    double a = 0, b = 0;
    if (!semiAxes(a, b))
        return;
    const Point p = pointAt(parameterOf(x, y));
    x = p.x;
    y = p.y;
}

void TpEllipseDefinition::arcBetween(const Point& from, const Point& to, float step,
                                     TpGuideOutline::Points& between) const
{
    between.clear();
    double a = 0, b = 0;
    if (!semiAxes(a, b) || !(step > 0))
        return;
    const double t0 = parameterOf(from.x, from.y);
    // remainder() brings the difference into -pi to pi, which picks the shorter way even across
    // angle 0: from 6.1 to 0.1 the turn is about 0.28, not -6. With a longer semi-axis of 300, a
    // turn of 0.1 and a step of 5 there are 6 steps and so 5 points between.
    const double turn = std::remainder(parameterOf(to.x, to.y) - t0, 2 * kPi);
    // The arc is at most the longer semi-axis times the turn.
    const int steps = int(std::ceil(std::fabs(turn) * std::max(a, b) / step));
    for (int i = 1; i < steps; ++i)
        between.push_back(pointAt(t0 + turn * i / steps));
}

void TpEllipseDefinition::getDescriptionPoints(TpGuideOutline::Points& points) const
{
    points.clear();
    const double a = std::fabs(m_leftPoint.x - m_center.x), b = std::fabs(m_bottomPoint.y - m_center.y);
    const double phi = radians(-m_rotation), c = std::cos(phi), s = std::sin(phi);
    const double w2 = m_imageSize.x >> 1, h2 = m_imageSize.y >> 1;
    for (int t = 0; t <= 360;) {
        const double ex = a * std::cos(radians(t)), ey = b * std::sin(radians(t));
        points.push_back(Point(float(c * ex - s * ey + w2), float(c * ey + s * ex + h2)));
        const bool nearVertex = t < 10 || t > 350 || (t > 80 && t < 100) || (t > 170 && t < 190) ||
                                (t > 260 && t < 280);
        // Step changes fall on even degrees, so 90, 180 and 270 are all hit and 360 closes the
        // outline on its starting point.
        t += nearVertex ? 1 : 2;
    }
}

void TpEllipseDefinition::recordLastPointsInfo()
{
    m_lastPoints[0] = m_leftPoint;
    m_lastPoints[1] = m_bottomPoint;
    m_lastPoints[2] = m_center;
    m_lastOffset = m_ellipseOffset;
    m_lastRotation = m_rotation;
}

void TpEllipseDefinition::recoverPointsInfo()
{
    m_leftPoint = m_lastPoints[0];
    m_bottomPoint = m_lastPoints[1];
    m_center = m_lastPoints[2];
    m_ellipseOffset = m_lastOffset;
    m_rotation = m_lastRotation;
    // The right and top points are not recorded but derived again from the restored ones.
    calculateDragHandlePosition();
}
