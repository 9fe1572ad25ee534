#pragma once

#include "ilTile.h"
#include "TpPerspSnapCalculator.h"
#include "qoLinearVector2.h"

// The fish-eye mode's cursor guides around the hovering pen: a dashed
// segment along the radial line and two dashed arcs, each of length twice
// the cursor guides' half length, along the images of the two axis
// directions through the pen (the circles through the pen and the ends of
// each axis).  Nothing shows while the pen is outside the fish-eye circle.
class TpArcCursorGuidesRep
{
public:
    using Point = TpPerspSnap::Point;

    // The circle through a start point and the ends of one axis of the
    // fish-eye circle.  Not found when the start lies on that axis (or at
    // the centre): that arc is then the axis line itself.
    struct Circle
    {
        Point centre;
        float radius = 0;
        bool found = false;
    };
    static constexpr int kArcPoints = 16;

    // The circles of the first axis (at the angle) and of the second (at
    // the angle plus 90 degrees) of the fish-eye circle through the point.
    static void solveArcs(const Point& centre, const Point& point, float radius, float angle, Circle& circle0,
                          Circle& circle1);

    void update(const qoLinear::Point2Flt& p, const qoLinear::Point2Flt& centre, float radius, float angle);
    // -1 for none; else that guide is black and the others grey.
    void setActiveSnapDir(int dir) { m_activeSnapDir = dir; }
    const ilTile& getTile() const { return m_tile; }
    void clearTile() { m_tile = ilTile(); }

    // The radial segment, then the two arcs; none while outside the circle.
    unsigned int getVisualCurvesCount() const { return m_outside ? 0 : 3; }
    void getVisualCurve(unsigned int index, float** points, int& count, unsigned char* colour, bool& dashed,
                        bool& closed);

private:
    float m_segment[4] = {};
    float m_arcs[2][2 * kArcPoints] = {};
    bool m_outside = false;
    ilTile m_tile;
    int m_activeSnapDir = -1;
};
