#include "TpPerspGuidesData.h"

#include <cmath>
#include <cstdio>

namespace {

// The text form: the mode, points 0 to 6, the radius.
const char* const kWritePattern = "%1d, {%.3f, %.3f}, {%.3f, %.3f}, {%.3f, %.3f}, {%.3f, %.3f}, {%.3f, %.3f}, "
                                  "{%.3f, %.3f}, {%.3f, %.3f}, %.3f";
const char* const kReadPattern =
    "%d, {%f, %f}, {%f, %f}, {%f, %f}, {%f, %f}, {%f, %f}, {%f, %f}, {%f, %f}, %f";
constexpr int kValues = 16;

} // namespace

void TpPerspectiveGuidesData::serialize(char* buffer, int offsetX, int offsetY) const
{
    buffer[0] = '\0';
    if (!m_initialized)
        return;
    const auto x = [&](int i) { return double(m_points[size_t(i)].x + float(offsetX)); };
    const auto y = [&](int i) { return double(m_points[size_t(i)].y + float(offsetY)); };
    std::snprintf(buffer, kTextSize, kWritePattern, int(m_currentMode), x(0), y(0), x(1), y(1), x(2), y(2), x(3), y(3),
                  x(4), y(4), x(5), y(5), x(6), y(6), double(m_radius));
}

void TpPerspectiveGuidesData::deserialize(const char* text)
{
    if (!text || !*text)
        return;
    int mode = 0;
    std::array<Point, 11>& p = m_points;
    const int read = std::sscanf(text, kReadPattern, &mode, &p[0].x, &p[0].y, &p[1].x, &p[1].y, &p[2].x, &p[2].y,
                                 &p[3].x, &p[3].y, &p[4].x, &p[4].y, &p[5].x, &p[5].y, &p[6].x, &p[6].y, &m_radius);
    // Every use of the record indexes the four modes by it.
    if (read != kValues || mode < kOnePoint || mode > kFishEye) {
        m_initialized = false;
        return;
    }
    m_currentMode = _mode(mode);
    placeCirclePoints();
    m_initialized = true;
}

void TpPerspectiveGuidesData::placeCirclePoints()
{
    const double halfPi = double(1.5707964f);
    const Point centre = m_points[6];
    for (int k = 0; k < 4; ++k) {
        const double angle = halfPi * k;
        m_points[size_t(7 + k)] = Point(float(double(centre.x) + double(m_radius) * std::cos(angle)),
                                        float(double(centre.y) + double(m_radius) * std::sin(angle)));
    }
}
