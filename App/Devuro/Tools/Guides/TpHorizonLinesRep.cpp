/*
 * Works out the line segments and circle that stand for horizons and axes, and hands them out one
 * curve at a time. Each update fills a flat array of x, y pairs held by the object and returns a
 * box to redraw; getVisualCurve then points into that array by index. Lines that run across the
 * picture go through clip, which cuts an endless line through two points to the picture's edges.
 */
#include "TpHorizonLinesRep.h"

#include <algorithm>
#include <cmath>

#include "TpPerspGuidesData.h"

namespace TpHorizonLines {

// Writes the two ends as x, y, x, y. The line is first cut at the left and right edges; an end
// that falls above or below the picture is moved along the line to y = 0 or y = h. For a 100 x 50
// picture and points (50, 25) and (60, 45), y0 is -75 and yW is 125, so the ends become (37.5, 0)
// and (62.5, 50). A line passing wholly above or below gives the same point twice.
void clip(const Point& p1, const Point& p2, int width, int height, float* ends)
{
    const float w = float(width), h = float(height);
    // Vertical and horizontal lines are taken out first because the formulas below divide by both
    // differences. Two equal points count as vertical. Neither case is limited to the picture: x =
    // -5 gives a line left of it.
    if (p1.x == p2.x) {
        const float line[4] = {p1.x, 0, p1.x, h};
        std::copy(line, line + 4, ends);
        return;
    }
    if (p1.y == p2.y) {
        const float line[4] = {0, p1.y, w, p1.y};
        std::copy(line, line + 4, ends);
        return;
    }
    // Where the line crosses y = 0 and y = h.
    const float xAtTop = (p1.y * p2.x - p1.x * p2.y) / (p1.y - p2.y);
    const float xAtBottom = ((p1.y - h) * p2.x - (p2.y - h) * p1.x) / (p1.y - p2.y);
    const float y0 = (p1.x * p2.y - p1.y * p2.x) / (p1.x - p2.x);
    const float yW = ((p1.x - w) * p2.y - (p2.x - w) * p1.y) / (p1.x - p2.x);
    if (y0 >= 0 && y0 <= h) {
        ends[0] = 0;
        ends[1] = y0;
    } else if (y0 < 0) {
        ends[0] = xAtTop;
        ends[1] = 0;
    } else {
        ends[0] = xAtBottom;
        ends[1] = h;
    }
    if (yW >= 0 && yW <= h) {
        ends[2] = w;
        ends[3] = yW;
    } else if (yW > h) {
        ends[2] = xAtBottom;
        ends[3] = h;
    } else {
        ends[2] = xAtTop;
        ends[3] = 0;
    }
}

// Hands out the caller's array itself, not a copy, so the points change with the next update.
// pointCount counts points, not floats, and colour needs room for four bytes.
void curve(float* points, int pointCount, bool secondColour, bool closed, float** out, int& count,
           unsigned char* colour, bool& dashed, bool& isClosed)
{
    static const unsigned char kHorizon[4] = {65, 128, 214, 255};
    static const unsigned char kToThirdPoint[4] = {106, 226, 234, 255};
    *out = points;
    count = pointCount;
    std::copy(secondColour ? kToThirdPoint : kHorizon, (secondColour ? kToThirdPoint : kHorizon) + 4, colour);
    dashed = false;
    isClosed = closed;
}

} // namespace TpHorizonLines

namespace {

// Tells the caller there is no curve at this index; colour, dashed and closed are left untouched.
void noCurve(float** points, int& count)
{
    *points = nullptr;
    count = 0;
}

} // namespace

ilTile TpHorizonLinesRep2::update(const Point& p1, const Point& p2, int width, int height)
{
    TpHorizonLines::clip(p1, p2, width, height, m_line);
    const ilTile previous = m_tile;
    m_tile = PGUtil::getBounds(m_line, 2);
    // The union covers both where the line was and where it is now, so a redraw of that box also
    // removes the old line.
    return ilTileUnion(previous, m_tile);
}

void TpHorizonLinesRep2::getVisualCurve(unsigned int index, float** points, int& count, unsigned char* colour,
                                        bool& dashed, bool& closed)
{
    if (index > 0)
        return noCurve(points, count);
    TpHorizonLines::curve(m_line, 2, false, false, points, count, colour, dashed, closed);
}

ilTile TpHorizonLinesRep1::update(const Point& p, int width, int height, float angle)
{
    // The second point sets only the direction, so one unit away is enough; angle is in radians.
    // At 0 both points share the same y and clip takes its horizontal case.
    if (angle == 0)
        return m_line.update(p, Point(p.x + 1, p.y), width, height);
    return m_line.update(p, Point(p.x + std::cos(angle), p.y + std::sin(angle)), width, height);
}

ilTile TpHorizonLinesRep3::update(const Point& p1, const Point& p2, const Point& p3, int width, int height)
{
    TpHorizonLines::clip(p1, p2, width, height, m_lines);
    // m_lines holds three segments of four floats: the clipped line at 0, p1 to p3 at 4 and p2 to
    // p3 at 8. Segment i therefore starts at 4 * i, and the bounds take 6 points. The two segments
    // to p3 are not clipped.
    const float toThird[8] = {p1.x, p1.y, p3.x, p3.y, p2.x, p2.y, p3.x, p3.y};
    std::copy(toThird, toThird + 8, m_lines + 4);
    const ilTile previous = m_tile;
    m_tile = PGUtil::getBounds(m_lines, 6);
    return ilTileUnion(previous, m_tile);
}

void TpHorizonLinesRep3::getVisualCurve(unsigned int index, float** points, int& count, unsigned char* colour,
                                        bool& dashed, bool& closed)
{
    if (index > 2)
        return noCurve(points, count);
    TpHorizonLines::curve(m_lines + 4 * index, 2, index > 0, false, points, count, colour, dashed, closed);
}

ilTile TpHorizonLinesRep5::update(const Point& centre, float radius, int width, int height, float angle)
{
    const float halfPi = 1.5707964f;
    TpHorizonLines::clip(centre, Point(centre.x + std::cos(angle), centre.y + std::sin(angle)), width, height,
                         m_axes);
    TpHorizonLines::clip(centre, Point(centre.x + std::cos(angle + halfPi), centre.y + std::sin(angle + halfPi)),
                         width, height, m_axes + 4);
    // 2π/127 apart, so that the last point repeats the first.
    const float step = 0.0494739f;
    for (int i = 0; i < kCirclePoints; ++i) {
        const float at = float(i) * step;
        m_circle[2 * i] = std::cos(at) * radius + centre.x;
        m_circle[2 * i + 1] = std::sin(at) * radius + centre.y;
    }
    // The axes reach across the picture, so the full picture size is returned each time and no
    // earlier box is kept.
    return ilTile(0, 0, 0, width, height, 0);
}

void TpHorizonLinesRep5::getVisualCurve(unsigned int index, float** points, int& count, unsigned char* colour,
                                        bool& dashed, bool& closed)
{
    // Indices 0 and 1 are the two perpendicular axes and 2 is the circle, the one curve here
    // marked closed.
    if (index > 2)
        return noCurve(points, count);
    if (index == 2)
        return TpHorizonLines::curve(m_circle, kCirclePoints, false, true, points, count, colour, dashed, closed);
    TpHorizonLines::curve(m_axes + 4 * index, 2, false, false, points, count, colour, dashed, closed);
}
