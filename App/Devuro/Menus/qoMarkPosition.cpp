/*
 * Converts between the compass points, angles and x, y offsets that place an item in a radial
 * menu.
 */
#include "qoMarkPosition.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

qoMarkPosition::qoMarkPosition(int compass, float distance) : m_distance(distance), m_compass(compass)
{
    if (compass == kStraightDown) {
        m_angle = -1.5707965f;
    } else if (compass >= 0 && compass < kCompassCount) {
        // Single precision on purpose: west comes out a hair above pi and
        // so lands on -pi, which selection by direction relies on.
        float angle = static_cast<float>(compass) * static_cast<float>(2.0 * kPi) * 0.0625f;
        // Angles above pi come down by a full turn: compass 12 gives 4.71 and is stored as -1.57.
        if (angle > kPi)
            angle = static_cast<float>(angle - 2.0 * kPi);
        m_angle = angle;
    }
}

qoMarkPosition::qoMarkPosition(float x, float y)
{
    setPosition(x, y);
}

void qoMarkPosition::setPosition(float x, float y)
{
    // At the origin atan2 gives 0, so both angle and distance are 0.
    m_angle = std::atan2(y, x);
    m_distance = std::sqrt(x * x + y * y);
}

void qoMarkPosition::setRadial(float angle, float distance)
{
    m_angle = angle;
    m_distance = distance;
    m_compass = kFree;
}

void qoMarkPosition::getPosition(float& x, float& y) const
{
    x = m_distance * std::cos(m_angle);
    y = m_distance * std::sin(m_angle);
}

void qoMarkPosition::getRadial(float& angle, float& distance) const
{
    angle = m_angle;
    distance = m_distance;
}

bool qoMarkPosition::isDiagonal() const
{
    // qoMarkMenu::addItem() ends the tight layout when this is true, so a free or straight-down
    // item ends it too.
    return !(m_compass == 0 || m_compass == 4 || m_compass == 8 || m_compass == 12);
}
