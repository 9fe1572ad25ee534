/*
 * Derives snapping directions, horizon lines and cursor guides from a single vanishing point, all
 * in screen coordinates. Each is worked out afresh from the point's present screen position and
 * the view's rotation, so this class caches neither. A drag must go through onManipDragBegin
 * first, because onManipDragging adds to the position stored there.
 */
#include "TpPGModeOnePoint.h"

#include <cmath>

#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "TpPGModeStraight.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

qoLinear::Vector2Flt atAngle(double angle)
{
    return qoLinear::Vector2Flt(float(std::cos(angle)), float(std::sin(angle)));
}

} // namespace

float TpPGModeOnePoint::viewRotation()
{
    const int stack = layerStackHandle();
    const LayerStackTransform* transform = stack == -1 ? nullptr : PaintCore.GetLayerStackTransform(stack);
    // The transform's angle is in degrees: 90 comes back as about 1.571.
    return transform ? float(double(transform->m_angle) * kPi / 180) : 0.0f;
}

void TpPGModeOnePoint::setupSnapCalculator(const Point& start, TpSnapCalculator& calculator)
{
    const Point vp = vanishPointOnScreen(0);
    const double theta = viewRotation();
    const qoLinear::Vector2Flt dirs[3] = {qoLinear::Vector2Flt(vp.x - start.x, vp.y - start.y), atAngle(theta),
                                          atAngle(theta + kPi / 2)};
    // A horizon stroke leaves out the vanishing point: dirs + 1 hands over just the two view axes.
    if (calculator.isHorizon())
        calculator.setup2(start, dirs + 1);
    else
        calculator.setup(start, dirs);
}

ilTile TpPGModeOnePoint::updateHorizonLines(TpHorizonLinesRep1& rep)
{
    int width = 0, height = 0;
    TpPGModeStraight::viewSize(width, height);
    return rep.update(vanishPointOnScreen(0), width, height, viewRotation());
}

void TpPGModeOnePoint::updateCursorGuides(TpLineSegCursorGuidesRepAdapt& rep, const Point& cursor)
{
    const qoLinear::Point2Flt vp = TpPGModeStraight::toLinear(vanishPointOnScreen(0));
    rep.update1(TpPGModeStraight::toLinear(cursor), &vp, viewRotation());
}

void TpPGModeOnePoint::onManipDragBegin(unsigned int index)
{
    m_dragStartScreen = vanishPointOnScreen(index);
}

void TpPGModeOnePoint::onManipDragging(unsigned int index, const Point& displacement, unsigned int)
{
    // Added to the stored start, not to the current position: from x 100, displacements of 10 and
    // then 15 give 110 and 115.
    moveVanishPoint(index, screenToCanvasCoord(Point(m_dragStartScreen.x + displacement.x,
                                                     m_dragStartScreen.y + displacement.y)));
}
