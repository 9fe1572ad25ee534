#pragma once

#include "ilXY.h"
#include "qoLinearVector2.h"

// How a perspective stroke chooses its direction and follows it, in screen
// pixels.  The pen first travels a little from the start point; its travel
// then picks the closest of the mode's directions (each standing for the
// whole line, either way along it), and every later point is moved onto the
// line through the start point along that direction.

namespace TpPerspSnap {

using Point = ilXYobj<ilXYstruct<float>, float>;
using Vector = qoLinear::Vector2Flt;

// The angle between v and c in [0, π], either way round.
double foldedAngle(const Vector& v, const Vector& c);

// The index of the candidate closest in angle to v; a tie goes to the lower.
template <int N>
int findClosestVector2(const Vector* candidates, const Vector& v)
{
    int best = 0;
    double bestAngle = foldedAngle(v, candidates[0]);
    for (int i = 1; i < N; ++i) {
        const double angle = foldedAngle(v, candidates[i]);
        if (angle < bestAngle) {
            best = i;
            bestAngle = angle;
        }
    }
    return best;
}

// The index of the direction whose line (either way along it) is closest in
// angle to v; a tie goes to the lower.
template <int N>
int findClosestVector(const Vector* dirs, const Vector& v)
{
    Vector both[2 * N];
    for (int i = 0; i < N; ++i) {
        both[2 * i] = dirs[i];
        both[2 * i + 1] = Vector(-dirs[i].x, -dirs[i].y);
    }
    return findClosestVector2<2 * N>(both, v) / 2;
}

// How far the pen travels before one of three directions is chosen: 30
// pixels when two of their lines coincide, down to 15 when the three lie 60
// degrees apart, so that close lines are told apart by a longer travel.
float snapStartOffset(const Vector* dirs);

// The point moved onto the line through start along the direction (not
// necessarily of unit length), computed in double so that a long, nearly
// level line stays exact; a nearly vertical or horizontal line keeps the
// other coordinate.
void projectOntoLine(const Point& start, const Vector& direction, float& x, float& y);

float distance(const Point& a, const Point& b);

} // namespace TpPerspSnap

// The two horizon directions of a stroke begun with Shift, decided at 15 pixels.
class TpSnapHorizonCalculator
{
public:
    using Point = TpPerspSnap::Point;
    using Vector = TpPerspSnap::Vector;

    void setup(const Point& start, const Vector* dirs);
    // False while the pen has not yet travelled far enough.
    bool determineSnapDirection(const Point& point);
    void snapTo(float& x, float& y) const { TpPerspSnap::projectOntoLine(m_start, m_chosen, x, y); }

private:
    Vector m_dirs[2];
    Vector m_chosen;
    Point m_start;
};

// What every perspective calculator has: the user's fixed direction, and
// the horizon stroke (begun with Shift) that decides between the horizon's
// two directions instead.
class TpPerspSnapCalculatorBase
{
public:
    using Point = TpPerspSnap::Point;
    using Vector = TpPerspSnap::Vector;

    // A stroke along one of the horizon's two directions.
    void setup2(const Point& start, const Vector* dirs) { m_horizon.setup(start, dirs); }
    // -1 lets the pen's travel choose; 0 to 2 fix that direction.
    void setActiveSnapDir(int dir) { m_activeSnapDir = dir; }
    int activeSnapDir() const { return m_activeSnapDir; }
    // Set before each setup: the stroke follows the horizon.
    void setHorizon(bool horizon) { m_horizonFlag = horizon; }
    bool isHorizon() const { return m_horizonFlag; }

protected:
    bool isFixed() const { return unsigned(m_activeSnapDir) < 3; }

    TpSnapHorizonCalculator m_horizon;

private:
    int m_activeSnapDir = -1;
    bool m_horizonFlag = false;
};

// The straight strokes of the one-, two- and three-point modes: three
// directions, or the horizon's two, through the stroke's start point.
class TpSnapCalculator : public TpPerspSnapCalculatorBase
{
public:
    // A stroke along one of three directions (their length does not matter).
    void setup(const Point& start, const Vector* dirs);
    // Whether the stroke is snapped from now on; false until the direction
    // is known.  A fixed direction is known at once.
    bool determineSnapDirection(const Point& point);
    void snapTo(float& x, float& y) const;

private:
    Vector m_dirs[3];
    Vector m_chosen;
    Point m_start;
    float m_startThreshold = 30;
};
