/*
 * Derives snapping directions, horizon lines and cursor guides from three vanishing points in
 * screen coordinates. Points 0 and 1 span the horizon and point 2 stands apart, a split that both
 * the snapping and the dragging code depend on. A drag starts from the position stored by
 * onManipDragBegin, is adjusted on screen and is converted to canvas coordinates at the end.
 */
#include "TpPGModeThreePoints.h"

#include <cmath>

#include "TpPGModeStraight.h"

void TpPGModeThreePoints::setupSnapCalculator(const Point& start, TpSnapCalculator& calculator)
{
    const Point vp0 = vanishPointOnScreen(0), vp1 = vanishPointOnScreen(1), vp2 = vanishPointOnScreen(2);
    // A horizon stroke depends on the first two points alone; the third has no part in its
    // directions.
    if (calculator.isHorizon()) {
        qoLinear::Vector2Flt horizon[2];
        TpPGModeStraight::horizonDirections(vp0, vp1, horizon);
        calculator.setup2(start, horizon);
        return;
    }
    const qoLinear::Vector2Flt dirs[3] = {TpPGModeStraight::towards(start, vp0), TpPGModeStraight::towards(start, vp1),
                                          TpPGModeStraight::towards(start, vp2)};
    calculator.setup(start, dirs);
}

ilTile TpPGModeThreePoints::updateHorizonLines(TpHorizonLinesRep3& rep)
{
    int width = 0, height = 0;
    TpPGModeStraight::viewSize(width, height);
    return rep.update(vanishPointOnScreen(0), vanishPointOnScreen(1), vanishPointOnScreen(2), width, height);
}

void TpPGModeThreePoints::updateCursorGuides(TpLineSegCursorGuidesRepAdapt& rep, const Point& cursor)
{
    const qoLinear::Point2Flt vps[3] = {TpPGModeStraight::toLinear(vanishPointOnScreen(0)),
                                        TpPGModeStraight::toLinear(vanishPointOnScreen(1)),
                                        TpPGModeStraight::toLinear(vanishPointOnScreen(2))};
    rep.update3(TpPGModeStraight::toLinear(cursor), vps);
}

void TpPGModeThreePoints::onManipDragBegin(unsigned int index)
{
    m_dragStartScreen = vanishPointOnScreen(index);
}

void TpPGModeThreePoints::onManipDragging(unsigned int index, const Point& displacement, unsigned int)
{
    Point p(m_dragStartScreen.x + displacement.x, m_dragStartScreen.y + displacement.y);
    // Points 0 and 1 each level with the other, so just y can be adjusted here and x follows the
    // pen.
    if (index < 2) {
        p = TpPGModeStraight::levelled(p, vanishPointOnScreen(index == 0 ? 1 : 0), vanishPointSnapDistance());
    } else {
        // The third point onto the vertical through the horizon points' middle.
        const float middle = (vanishPointOnScreen(0).x + vanishPointOnScreen(1).x) * 0.5f;
        // Here x is adjusted and y stays free: with horizon points at x 100 and 500 the middle is
        // 300, and at a snap distance of 8 an x of 295 becomes 300.
        if (std::fabs(p.x - middle) < vanishPointSnapDistance())
            p.x = middle;
    }
    moveVanishPoint(index, screenToCanvasCoord(p));
}
