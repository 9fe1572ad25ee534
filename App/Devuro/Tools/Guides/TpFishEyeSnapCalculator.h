#pragma once

#include "TpArcCursorGuidesRep.h"
#include "TpPerspSnapCalculator.h"

// The fish-eye mode's strokes: along the radial line through the start
// point, or along the image of one of the two axis directions, the arc of
// the circle through the start point and that axis's ends (the mode snaps
// to the arcs; where the start lies on an axis, that arc is the axis line
// and snapped here).  A stroke begun outside the fish-eye circle is free.
class TpFishEyeSnapCalculator : public TpPerspSnapCalculatorBase
{
public:
    enum Direction : int { kNone = -1, kRadial = 0, kArc0 = 1, kArc1 = 2 };

    // A stroke from start in the fish-eye circle of the centre, radius and
    // angle, all on screen.
    void setup(const Point& start, const Point& centre, float radius, float angle);
    // Whether the stroke is snapped (or free) from now on; false until the
    // direction is known.
    bool determineSnapDirection(const Point& point);
    // Onto the radial line, or onto an axis line that stands for its arc;
    // other points are left for the mode.
    void snapTo(float& x, float& y) const;

    // The fixed direction, else the one chosen; kNone until then and for a
    // stroke begun outside the circle.
    int getSnappedDirection() const;
    // The circle of arc i (0 or 1); false when the arc is its axis line.
    bool getSnapCircle(unsigned int i, Point& centre, float& radius) const;
    // Whether the stroke follows a straight line (the radial line, or an arc
    // that is its axis line).
    bool isSnappedToLine() const;
    const Point& getSnapStartPoint() const { return m_start; }

private:
    // The radial vector, the first axis, the second, each followed by its negation.
    Vector m_candidates[6];
    TpArcCursorGuidesRep::Circle m_circles[2];
    Point m_start;
    int m_snapped = kNone;
    bool m_outside = false;
};
