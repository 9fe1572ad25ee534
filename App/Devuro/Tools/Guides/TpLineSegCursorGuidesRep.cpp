/*
 * Turns a pen position and three directions into three segments of four floats each, handed out
 * one at a time as two-point dashed curves. The adapter's update methods differ in how they derive
 * the directions from the vanishing points, and then share one update that also refreshes the
 * bounding tile. Pen and vanishing points are subtracted directly, so they must be in the same
 * coordinates.
 */
#include "TpLineSegCursorGuidesRep.h"

#include <cmath>

#include "TpPerspGuidesData.h"
#include "TpRazereVivaController.h"

float cursorGuideHalfLength()
{
    // Without a current view the scale counts as 1. At a view scale of 2 the guides reach 100
    // pixels on each side.
    TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController();
    return 50 * (view ? view->viewScale() : 1);
}

void cursorGuideColour(int activeSnapDir, unsigned int index, unsigned char* colour)
{
    const unsigned char level = activeSnapDir < 0 || unsigned(activeSnapDir) == index ? 0 : 192;
    colour[0] = colour[1] = colour[2] = level;
    colour[3] = 255;
}

void TpLineSegCursorGuidesRep::update(const qoLinear::Point2Flt& p, const qoLinear::Vector2Flt* dirs)
{
    // With p at (100, 100), a length of 50 and direction (1, 0), the ends are (150, 100) and (50,
    // 100).
    for (int i = 0; i < 3; ++i) {
        const float length = cursorGuideHalfLength();
        float* segment = m_segments + 4 * i;
        segment[0] = p.x + length * dirs[i].x;
        segment[1] = p.y + length * dirs[i].y;
        segment[2] = p.x - length * dirs[i].x;
        segment[3] = p.y - length * dirs[i].y;
    }
    m_tile = PGUtil::getBounds(m_segments, 6);
}

void TpLineSegCursorGuidesRep::getVisualCurve(unsigned int index, float** points, int& count, unsigned char* colour,
                                              bool& dashed, bool& closed)
{
    if (index >= 3) {
        *points = nullptr;
        count = 0;
        return;
    }
    *points = m_segments + 4 * index;
    count = 2;
    cursorGuideColour(m_activeSnapDir, index, colour);
    dashed = true;
    closed = false;
}

namespace {

qoLinear::Vector2Flt towards(const qoLinear::Point2Flt& from, const qoLinear::Point2Flt& to)
{
    qoLinear::Vector2Flt v(to.x - from.x, to.y - from.y);
    v.normalize();
    return v;
}

qoLinear::Vector2Flt atAngle(double angle)
{
    return qoLinear::Vector2Flt(float(std::cos(angle)), float(std::sin(angle)));
}

} // namespace

void TpLineSegCursorGuidesRepAdapt::update1(const qoLinear::Point2Flt& p, const qoLinear::Point2Flt* vp, float angle)
{
    const double halfPi = 1.57079632679489661923;
    // The position in this array is the index that setActiveSnapDir compares with, so the order
    // matters. The angle is in radians.
    const qoLinear::Vector2Flt dirs[3] = {towards(p, vp[0]), atAngle(angle), atAngle(double(angle) + halfPi)};
    m_rep.update(p, dirs);
}

void TpLineSegCursorGuidesRepAdapt::update2(const qoLinear::Point2Flt& p, const qoLinear::Point2Flt* vps)
{
    // The horizon's direction turned by a quarter: points at (0, 0) and (10, 0) give (0, 1) once
    // normalized.
    qoLinear::Vector2Flt across(-(vps[1].y - vps[0].y), vps[1].x - vps[0].x);
    across.normalize();
    const qoLinear::Vector2Flt dirs[3] = {towards(p, vps[0]), towards(p, vps[1]), across};
    m_rep.update(p, dirs);
}

void TpLineSegCursorGuidesRepAdapt::update3(const qoLinear::Point2Flt& p, const qoLinear::Point2Flt* vps)
{
    const qoLinear::Vector2Flt dirs[3] = {towards(p, vps[0]), towards(p, vps[1]), towards(p, vps[2])};
    m_rep.update(p, dirs);
}
