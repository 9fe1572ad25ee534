#pragma once

// One point of a stroke handed to the paint manager: canvas pixels, and a
// pressure the paint manager clamps to 0 .. 1.
class StrokePointData
{
public:
    StrokePointData() = default;
    StrokePointData(float x, float y, float pressure) : m_x(x), m_y(y), m_pressure(pressure) {}
    virtual ~StrokePointData() = default;

    float m_x = 0;
    float m_y = 0;
    float m_pressure = 0;
};
