/*
 * Derives snapping directions, horizon lines and cursor guides from two vanishing points in screen
 * coordinates. The line through both points is the horizon, so moving either one also turns the
 * direction across it. A drag adds its displacement to the position stored by onManipDragBegin,
 * and the result is levelled on screen before it becomes a canvas position.
 */
#include "TpPGModeTwoPoints.h"

#include "TpPGModeStraight.h"

void TpPGModeTwoPoints::setupSnapCalculator(const Point& start, TpSnapCalculator& calculator)
{
    const Point vp0 = vanishPointOnScreen(0), vp1 = vanishPointOnScreen(1);
    qoLinear::Vector2Flt horizon[2];
    // Needed by both branches: a horizon stroke takes the pair, an ordinary one takes the
    // direction across as its third choice.
    TpPGModeStraight::horizonDirections(vp0, vp1, horizon);
    if (calculator.isHorizon()) {
        calculator.setup2(start, horizon);
        return;
    }
    const qoLinear::Vector2Flt dirs[3] = {TpPGModeStraight::towards(start, vp0), TpPGModeStraight::towards(start, vp1),
                                          horizon[1]};
    calculator.setup(start, dirs);
}

ilTile TpPGModeTwoPoints::updateHorizonLines(TpHorizonLinesRep2& rep)
{
    int width = 0, height = 0;
    TpPGModeStraight::viewSize(width, height);
    return rep.update(vanishPointOnScreen(0), vanishPointOnScreen(1), width, height);
}

void TpPGModeTwoPoints::updateCursorGuides(TpLineSegCursorGuidesRepAdapt& rep, const Point& cursor)
{
    const qoLinear::Point2Flt vps[2] = {TpPGModeStraight::toLinear(vanishPointOnScreen(0)),
                                        TpPGModeStraight::toLinear(vanishPointOnScreen(1))};
    rep.update2(TpPGModeStraight::toLinear(cursor), vps);
}

void TpPGModeTwoPoints::onManipDragBegin(unsigned int index)
{
    m_dragStartScreen = vanishPointOnScreen(index);
}

void TpPGModeTwoPoints::onManipDragging(unsigned int index, const Point& displacement, unsigned int)
{
    const Point p(m_dragStartScreen.x + displacement.x, m_dragStartScreen.y + displacement.y);
    const Point other = vanishPointOnScreen(index == 0 ? 1 : 0);
    // Levelling comes before the conversion because the snap distance is compared with screen
    // coordinates.
    moveVanishPoint(index, screenToCanvasCoord(TpPGModeStraight::levelled(p, other, vanishPointSnapDistance())));
}
