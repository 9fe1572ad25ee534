/*
 * Keeps the wheel's measures and works out pixel positions from them. Every setter ends in
 * updateSnapPoints(), so the two snap lists match the current centre and radius and stay parallel,
 * index by index. adjustSatLumIndicatorPos() reads the centre and diamond radius and changes just
 * the point it is given.
 */
#include "TpColorWheelCalculator.h"

#include <cmath>
#include <cstdlib>

void TpColorWheelCalculator::setCenter(const QPoint& centre)
{
    m_center = centre;
    updateSnapPoints();
}

void TpColorWheelCalculator::setOuterRadius(double radius)
{
    m_outerRadius = radius;
    updateSnapPoints();
}

void TpColorWheelCalculator::setInnerRadius(double radius)
{
    m_innerRadius = radius;
    updateSnapPoints();
}

void TpColorWheelCalculator::setDiamondRadius(double radius)
{
    m_diamondRadius = radius;
    updateSnapPoints();
}

int TpColorWheelCalculator::away(double v)
{
    return int(std::round(v));
}

void TpColorWheelCalculator::updateSnapPoints()
{
    m_snapPoints.clear();
    m_snapAngles.clear();
    for (int k = 0; k < 6; ++k) {
        // k·π/3 exactly so: at k = 2 and 4 the products fall on either side
        // of a half, which decides the pixel.
        const double angle = k * M_PI / 3;
        // With centre (100, 100) and outer radius 80, k = 1 gives (140, 31): 80 · sin 60° is
        // 69.28, rounded to 69 and subtracted because y grows downwards.
        m_snapPoints.emplace_back(m_center.x() + away(m_outerRadius * std::cos(angle)),
                                  m_center.y() - away(m_outerRadius * std::sin(angle)));
        m_snapAngles.push_back(angle);
    }
}

void TpColorWheelCalculator::adjustSatLumIndicatorPos(QPoint& point) const
{
    const double r = m_diamondRadius;
    const int cx = m_center.x(), cy = m_center.y();
    int dx = point.x() - cx, dy = cy - point.y();
    const int sum = std::abs(dx) + std::abs(dy);
    // Scales both offsets by r / sum. With centre (100, 100) and r = 50, (160, 80) has sum 80 and
    // becomes (137, 87). The sum exceeds r here, so it is not zero.
    if (sum > r) {
        const double sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
        point = QPoint(int(cx + sx * r * std::abs(dx) / sum), int(cy - sy * r * std::abs(dy) / sum));
        dx = point.x() - cx;
        dy = cy - point.y();
    }
    const int ir = int(r);
    auto near = [&](int x, int y) { return std::hypot(dx - x, dy - y) < 3; };
    // Corners are tried before the edge, which would otherwise claim points near them.
    if (near(0, ir)) {
        point = QPoint(cx, cy - ir);
    } else if (near(ir, 0)) {
        point = QPoint(cx + ir, cy);
    } else if (near(0, -ir)) {
        point = QPoint(cx, cy + ir);
    } else if (near(-ir, 0)) {
        point = QPoint(cx - ir, cy);
    } else if (std::abs(std::abs(dx) + std::abs(dy) - r) < 2) {
        // Keeps x and recomputes y: for the same diamond, (130, 119) has sum 49 and moves to (130,
        // 120). Points further inside stay put.
        const int rest = int(r - std::abs(dx));
        point.setY(dy >= 0 ? cy - rest : cy + rest);
    }
}
