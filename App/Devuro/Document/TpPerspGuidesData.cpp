/*
 * Keeps the points of four perspective modes in one flat array, fills them from the canvas bounds
 * and converts them to and from a line of text. Both the defaults and an accepted text end by
 * deriving the circle's points and setting m_initialized, without which serialize writes nothing.
 * As initialize leaves a filled record alone, defaults do not replace a text read earlier. A
 * separate helper computes the padded pixel box around a list of points.
 */
#include "TpPerspGuidesData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "PaintManager.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"

namespace {

// The text form: the mode, points 0 to 6, the radius.
const char* const kWritePattern = "%1d, {%.3f, %.3f}, {%.3f, %.3f}, {%.3f, %.3f}, {%.3f, %.3f}, {%.3f, %.3f}, "
                                  "{%.3f, %.3f}, {%.3f, %.3f}, %.3f";
// Kept apart from the write pattern because sscanf has no precision: "%.3f" is not a valid
// conversion there.
const char* const kReadPattern =
    "%d, {%f, %f}, {%f, %f}, {%f, %f}, {%f, %f}, {%f, %f}, {%f, %f}, {%f, %f}, %f";
// The mode, seven points of two numbers each and the radius: 1 + 14 + 1.
constexpr int kValues = 16;
constexpr int kWrittenPoints = 7;

bool isSane(float value)
{
    return std::isfinite(value) && std::fabs(value) <= TpPerspectiveGuidesData::kLargestValue;
}

} // namespace

TpPerspectiveGuidesData* TpPerspectiveGuidesData::fromCurrentDocument()
{
    TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument();
    return document ? &document->perspectiveGuides() : nullptr;
}

void TpPerspectiveGuidesData::initialize()
{
    if (m_initialized)
        return;
    TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument();
    if (!document)
        return;
    const int stack = document->GetLayerStackHandle();
    if (stack == -1)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    PaintCore.GetCanvasBounds(x, y, w, h, stack);
    if (w < 1 || h < 1)
        return;
    m_currentMode = kTwoPoints;
    // Whole-number division: a 1000 by 500 canvas at (0, 0) has its centre at (500, 250) and
    // insets of 100 and 50, which puts the two-point pair at (100, 250) and (900, 250).
    const int cx = x + w / 2, cy = y + h / 2, dx = w / 10, dy = h / 10;
    const auto at = [](int px, int py) { return Point(float(px), float(py)); };
    m_points[0] = at(cx, cy);
    m_points[1] = at(x + dx, cy);
    m_points[2] = at(x + w - dx, cy);
    m_points[3] = at(x + dx, y + dy);
    m_points[4] = at(x + w - dx, y + dy);
    m_points[5] = at(cx, y + h - dy);
    m_points[6] = at(cx, cy);
    m_radius = float(0.4 * std::min(w, h));
    placeCirclePoints();
    m_initialized = true;
}

TpPerspectiveGuidesData::Point TpPerspectiveGuidesData::getVanishPointPosition(_mode mode, unsigned int index) const
{
    // The cast makes a negative mode a huge number, so one comparison refuses both ends before the
    // tables are indexed.
    if (unsigned(mode) >= kModeFirstPoint.size() || index >= kModePointCount[size_t(mode)])
        return Point();
    // Fish-eye index 2 reads slot 6 + 2 = 8, the circle's point at 90 degrees.
    return m_points[kModeFirstPoint[size_t(mode)] + index];
}

void TpPerspectiveGuidesData::setVanishPointPosition(_mode mode, unsigned int index, Point point)
{
    if (unsigned(mode) >= kModeFirstPoint.size() || index >= kModePointCount[size_t(mode)])
        return;
    m_points[kModeFirstPoint[size_t(mode)] + index] = point;
}

void TpPerspectiveGuidesData::serialize(char* buffer, int offsetX, int offsetY) const
{
    // Terminated before the test, so an unfilled record gives an empty text, which deserialize
    // ignores.
    buffer[0] = '\0';
    if (!m_initialized)
        return;
    const auto x = [&](int i) { return double(m_points[size_t(i)].x + float(offsetX)); };
    const auto y = [&](int i) { return double(m_points[size_t(i)].y + float(offsetY)); };
    std::snprintf(buffer, kTextSize, kWritePattern, int(m_currentMode), x(0), y(0), x(1), y(1), x(2), y(2), x(3), y(3),
                  x(4), y(4), x(5), y(5), x(6), y(6), double(m_radius));
}

void TpPerspectiveGuidesData::deserialize(const char* text, int offsetX, int offsetY)
{
    if (!text || !*text)
        return;
    // Read aside: a refused text must not leave half its values behind.
    int mode = -1;
    std::array<Point, kWrittenPoints> p{};
    float radius = 0;
    const int read = std::sscanf(text, kReadPattern, &mode, &p[0].x, &p[0].y, &p[1].x, &p[1].y, &p[2].x, &p[2].y,
                                 &p[3].x, &p[3].y, &p[4].x, &p[4].y, &p[5].x, &p[5].y, &p[6].x, &p[6].y, &radius);
    // sscanf returns the number of values converted, so a text cut short gives fewer than 16 and
    // is refused.
    bool sane = read == kValues && mode >= kOnePoint && mode <= kFishEye && isSane(radius) && radius >= kSmallestRadius;
    for (const Point& point : p)
        sane = sane && isSane(point.x) && isSane(point.y);
    if (!sane) {
        // Only the flag falls; the old mode and points stay until initialize() or a complete text
        // overwrites them.
        m_initialized = false;
        return;
    }
    m_currentMode = _mode(mode);
    // Undoes the shift of serialize: with an offset of 10, x = 100 is written as 110 and read back
    // as 100.
    for (size_t i = 0; i < p.size(); ++i)
        m_points[i] = Point(p[i].x - float(offsetX), p[i].y - float(offsetY));
    m_radius = radius;
    // Must follow the centre and radius, from which slots 7 to 10 are computed.
    placeCirclePoints();
    m_initialized = true;
}

void TpPerspectiveGuidesData::placeCirclePoints()
{
    const double halfPi = double(1.5707964f);
    const Point centre = m_points[6];
    for (int k = 0; k < 4; ++k) {
        const double angle = halfPi * k;
        // With centre (500, 250) and radius 200, k = 1 gives about (500, 450).
        m_points[size_t(7 + k)] = Point(float(double(centre.x) + double(m_radius) * std::cos(angle)),
                                        float(double(centre.y) + double(m_radius) * std::sin(angle)));
    }
}

ilTile PGUtil::getBounds(const float* points, unsigned int count)
{
    // The first point seeds all four limits, so it is read even before count is looked at.
    float minX = points[0], maxX = points[0], minY = points[1], maxY = points[1];
    for (unsigned int i = 1; i < count; ++i) {
        minX = std::min(minX, points[2 * i]);
        maxX = std::max(maxX, points[2 * i]);
        minY = std::min(minY, points[2 * i + 1]);
        maxY = std::max(maxY, points[2 * i + 1]);
    }
    // The size grows by 4, two pixels for each side: x from 10 to 20 gives origin 8 and width 14.
    return ilTile(int32_t(std::floor(minX - 2)), int32_t(std::floor(minY - 2)), 0,
                  int32_t(std::ceil(maxX - minX + 4)), int32_t(std::ceil(maxY - minY + 4)), 0);
}
