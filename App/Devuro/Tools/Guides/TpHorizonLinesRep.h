#pragma once

#include "ilTile.h"
#include "ilXY.h"

// The construction lines each perspective mode shows: the horizon through
// its vanishing points across the view, the lines to a third vanishing
// point, or the fish-eye circle with its two axes.  Points in view pixels;
// each update returns the area to redraw (where the lines were and are).
namespace TpHorizonLines {

using Point = ilXYobj<ilXYstruct<float>, float>;

// The two ends of the line through p1 and p2 where it leaves the view
// [0, width] × [0, height]; a line missing the view still gets two ends.
void clip(const Point& p1, const Point& p2, int width, int height, float* ends);

// The protocol of the canvas view's overlay curves: none past the count.
void curve(float* points, int pointCount, bool secondColour, bool closed, float** out, int& count,
           unsigned char* colour, bool& dashed, bool& isClosed);

} // namespace TpHorizonLines

// The horizon through two vanishing points.
class TpHorizonLinesRep2
{
public:
    using Point = TpHorizonLines::Point;

    ilTile update(const Point& p1, const Point& p2, int width, int height);
    unsigned int getVisualCurvesCount() const { return 1; }
    void getVisualCurve(unsigned int index, float** points, int& count, unsigned char* colour, bool& dashed,
                        bool& closed);
    const float* line() const { return m_line; }

private:
    float m_line[4] = {};
    ilTile m_tile;
};

// The horizon through one vanishing point, at the view's rotation.
class TpHorizonLinesRep1
{
public:
    using Point = TpHorizonLines::Point;

    ilTile update(const Point& p, int width, int height, float angle);
    unsigned int getVisualCurvesCount() const { return 1; }
    void getVisualCurve(unsigned int index, float** points, int& count, unsigned char* colour, bool& dashed,
                        bool& closed)
    {
        m_line.getVisualCurve(index, points, count, colour, dashed, closed);
    }

private:
    TpHorizonLinesRep2 m_line;
};

// The horizon through the first two vanishing points, and the lines from
// each of them to the third.
class TpHorizonLinesRep3
{
public:
    using Point = TpHorizonLines::Point;

    ilTile update(const Point& p1, const Point& p2, const Point& p3, int width, int height);
    unsigned int getVisualCurvesCount() const { return 3; }
    void getVisualCurve(unsigned int index, float** points, int& count, unsigned char* colour, bool& dashed,
                        bool& closed);

private:
    // Line 0 the horizon, 1 and 2 from the first and second point to the third.
    float m_lines[12] = {};
    ilTile m_tile;
};

// The fish-eye circle and its two axes across the view.
class TpHorizonLinesRep5
{
public:
    using Point = TpHorizonLines::Point;
    static constexpr int kCirclePoints = 128;

    // Always the whole view.
    ilTile update(const Point& centre, float radius, int width, int height, float angle);
    unsigned int getVisualCurvesCount() const { return 3; }
    void getVisualCurve(unsigned int index, float** points, int& count, unsigned char* colour, bool& dashed,
                        bool& closed);

private:
    float m_axes[8] = {};
    float m_circle[2 * kCirclePoints] = {};
};
