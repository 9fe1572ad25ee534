#include "LayerStackTransform.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A scale pair within a millionth of 1 is applied as 1: no multiplication.
bool isUnit(float x, float y)
{
    return x - 1 < 1e-6 && 1 - x < 1e-6 && y - 1 < 1e-6 && 1 - y < 1e-6;
}

} // namespace

void LayerStackTransform::RegenMatrix()
{
    m_inverseScaleX = m_scaleX != 0 ? 1 / m_scaleX : 0;
    m_inverseScaleY = m_scaleY != 0 ? 1 / m_scaleY : 0;
    // The half turns in single precision, the radians in double: the canvas
    // view computes its matrix the same way.
    const float halfTurns = m_angle / 360 * 2;
    const double radians = double(halfTurns) * kPi;
    m_sine = float(std::sin(radians));
    m_cosine = float(std::cos(radians));
    m_inverseSine = float(std::sin(-radians));
    m_inverseCosine = float(std::cos(radians));
}

void LayerStackTransform::XformCoords(float& x, float& y, ScaleStrategy, bool skipRotation) const
{
    if (!isUnit(m_scaleX, m_scaleY)) {
        x = m_scaleX * x;
        y = m_scaleY * y;
    }
    if (m_angle != 0) {
        x = x - m_offsetX;
        y = y - m_offsetY;
    } else {
        x = x + (m_centreX - m_offsetX);
        y = y + (m_centreY - m_offsetY);
    }
    x = x - m_centreX;
    y = y - m_centreY;
    if (!skipRotation && m_angle != 0) {
        const float turnedX = x * m_cosine - y * m_sine;
        const float turnedY = x * m_sine + y * m_cosine;
        x = turnedX;
        y = turnedY;
    }
    x = x + m_centreX;
    y = y + m_centreY;
}

// With the angle 0 the centre cancels out of the forward mapping, so the
// inverse leaves it out too and undoes the offset and the scale alone; with a
// centre of (0, 0) that is exactly (x + offset) times the inverse scale.
void LayerStackTransform::InvXformCoords(float& x, float& y, ScaleStrategy, bool skipRotation) const
{
    const bool unit = isUnit(m_inverseScaleX, m_inverseScaleY);
    if (m_angle == 0) {
        x = x - (m_centreX - m_offsetX);
        y = y - (m_centreY - m_offsetY);
    } else {
        x = x - m_centreX;
        y = y - m_centreY;
        if (!skipRotation) {
            const float turnedX = x * m_inverseCosine - y * m_inverseSine;
            const float turnedY = x * m_inverseSine + y * m_inverseCosine;
            x = turnedX;
            y = turnedY;
        }
        x = x + m_centreX + m_offsetX;
        y = y + m_centreY + m_offsetY;
    }
    if (!unit) {
        x = x * m_inverseScaleX;
        y = y * m_inverseScaleY;
    }
}
