/*
 * Runs the fish-eye circle, whose centre and radius live in the document's data. A change to
 * either goes through layout, which recomputes the four points on the circle and moves the
 * handles. Drawing and snapping start from onScreen, which gives the same circle in screen terms.
 * Once the calculator has picked a direction, the code here tells whether the stroke is straight
 * or an arc, builds the arc as a spline and moves pen points onto it.
 */
#include "TpPGModeFishEye.h"

#include <algorithm>
#include <cmath>

#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "TpPGModeStraight.h"
#include "agConic.h"
#include "agEvalEntries.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TpPerspectiveGuidesData* record() { return TpPerspectiveGuidesData::fromCurrentDocument(); }

qoLinear::Vector2Flt atAngle(double angle)
{
    return qoLinear::Vector2Flt(float(std::cos(angle)), float(std::sin(angle)));
}

} // namespace

// The radius is scaled by the horizontal scale alone, and the stack's angle is turned from degrees
// into radians. Without a document the radius is 0; without a transform the scale is 1 and the
// angle 0.
void TpPGModeFishEye::onScreen(Point& centre, float& radius, float& angle) const
{
    const TpPerspectiveGuidesData* data = record();
    const int stack = layerStackHandle();
    const LayerStackTransform* transform = stack == -1 ? nullptr : PaintCore.GetLayerStackTransform(stack);
    centre = vanishPointOnScreen(0);
    radius = data ? data->getRadius() * (transform ? transform->m_scaleX : 1.0f) : 0.0f;
    angle = transform ? float(double(transform->m_angle) * kPi / 180) : 0.0f;
}

void TpPGModeFishEye::layout()
{
    TpPerspectiveGuidesData* data = record();
    if (!data)
        return;
    const Point centre = data->getVanishPointPosition(TpPerspectiveGuidesData::kFishEye, 0);
    const double radius = data->getRadius();
    // Quarter turns from the centre: with centre (100, 100) and radius 50, points 1 to 4 are (150,
    // 100), (100, 150), (50, 100) and (100, 50). onManipDragging relies on odd points lying along
    // x and even ones along y.
    for (unsigned int i = 1; i <= 4; ++i) {
        const double a = double(float((i - 1) * kPi / 2));
        data->setVanishPointPosition(TpPerspectiveGuidesData::kFishEye, i,
                                     Point(float(centre.x + radius * std::cos(a)), float(centre.y + radius * std::sin(a))));
    }
    updateManipPositions();
}

void TpPGModeFishEye::setRadius(float radius)
{
    TpPerspectiveGuidesData* data = record();
    if (!data)
        return;
    // Stored before the calls below, which read the radius back from the document. A request for
    // 30 is kept as 45.
    data->setRadius(std::max(radius, kSmallestRadius));
    layout();
    calculateVisualLinesCoord();
    updateView(true);
}

// Moving the centre carries the four circle points along. layout writes them straight to the data,
// not through moveVanishPoint, so this is not entered again.
void TpPGModeFishEye::onVPPositionChanged(unsigned int, const Point&) { layout(); }

// The displacement is counted from the start of the drag, so it must be added to this fixed
// position and not to the handle's current one.
void TpPGModeFishEye::onManipDragBegin(unsigned int index) { m_dragStartScreen = vanishPointOnScreen(index); }

void TpPGModeFishEye::onManipDragging(unsigned int index, const Point& displacement, unsigned int)
{
    const TpPerspectiveGuidesData* data = record();
    if (!data)
        return;
    const Point q =
        screenToCanvasCoord(Point(m_dragStartScreen.x + displacement.x, m_dragStartScreen.y + displacement.y));
    if (index == 0) {
        moveVanishPoint(0, q);
        return;
    }
    // Only the distance along the handle's own axis sets the radius.
    const Point centre = data->getVanishPointPosition(TpPerspectiveGuidesData::kFishEye, 0);
    // With the centre at (100, 100) and the pen at (160, 130), handles 1 and 3 ask for 60; handles
    // 2 and 4 ask for 30, which setRadius raises to 45.
    setRadius(index % 2 == 1 ? std::fabs(q.x - centre.x) : std::fabs(q.y - centre.y));
}

// Handle 0 changes the centre and the others the radius, so just the value about to change is
// saved. commitMoveVPCommand must branch on the index in the same way.
void TpPGModeFishEye::initializeMoveVPCommand(unsigned int index)
{
    if (const TpPerspectiveGuidesData* data = record()) {
        if (index == 0)
            m_savedCentre = data->getVanishPointPosition(TpPerspectiveGuidesData::kFishEye, 0);
        else
            m_savedRadius = data->getRadius();
    }
}

void TpPGModeFishEye::commitMoveVPCommand(unsigned int index)
{
    const TpPerspectiveGuidesData* data = record();
    if (!data)
        return;
    if (index == 0)
        tool()->pushMoveVPCommand(0, m_savedCentre, data->getVanishPointPosition(TpPerspectiveGuidesData::kFishEye, 0));
    else
        tool()->pushMoveVPCommand(m_savedRadius, data->getRadius());
}

void TpPGModeFishEye::setupSnapCalculator(const Point& start, TpFishEyeSnapCalculator& calculator)
{
    Point centre;
    float radius = 0, angle = 0;
    onScreen(centre, radius, angle);
    if (calculator.isHorizon()) {
        // A horizon-only stroke chooses between the two axis directions and needs no circle.
        const qoLinear::Vector2Flt dirs[2] = {atAngle(angle), atAngle(double(angle) + kPi / 2)};
        calculator.setup2(start, dirs);
        return;
    }
    calculator.setup(start, centre, radius, angle);
}

ilTile TpPGModeFishEye::updateHorizonLines(TpHorizonLinesRep5& rep)
{
    int width = 0, height = 0;
    TpPGModeStraight::viewSize(width, height);
    // A view without area leaves the representation as it was and asks for no redraw.
    if (width <= 0 || height <= 0)
        return ilTile();
    Point centre;
    float radius = 0, angle = 0;
    onScreen(centre, radius, angle);
    return rep.update(centre, radius, width, height, angle);
}

void TpPGModeFishEye::updateCursorGuides(TpArcCursorGuidesRep& rep, const Point& cursor)
{
    Point centre;
    float radius = 0, angle = 0;
    onScreen(centre, radius, angle);
    rep.update(TpPGModeStraight::toLinear(cursor), TpPGModeStraight::toLinear(centre), radius, angle);
}

bool TpPGModeFishEye::followsArc(const TpFishEyeSnapCalculator& calculator)
{
    // Direction 0 is the radial line, 1 and 2 are the arcs, and a negative value means that none
    // is chosen yet.
    return !calculator.isHorizon() && calculator.getSnappedDirection() > 0 && !calculator.isSnappedToLine();
}

// Gives 0 for straight, 1 while no direction is chosen and 2 for a stroke along the curve from
// _getInterpCurve.
int TpPGModeFishEye::_getInterpType(const TpFishEyeSnapCalculator& calculator) const
{
    if (calculator.isHorizon())
        return 0;
    if (calculator.getSnappedDirection() < 0)
        return 1;
    // The radial line, or an arc that is its own axis line, is straight.
    return followsArc(calculator) ? 2 : 0;
}

qo::Reference<AgSplineRef> TpPGModeFishEye::_getInterpCurve(TpFishEyeSnapCalculator& calculator)
{
    return followsArc(calculator) ? calculateCurve(calculator) : nullptr;
}

qo::Reference<AgSplineRef> TpPGModeFishEye::calculateCurve(const TpFishEyeSnapCalculator& calculator) const
{
    const int direction = calculator.getSnappedDirection();
    Point circleCentre;
    float circleRadius = 0;
    // Directions 1 and 2 use snap circles 0 and 1. The range test comes first, so the unsigned
    // index cannot wrap around.
    if (direction < 1 || direction > 2 || !calculator.getSnapCircle(unsigned(direction - 1), circleCentre, circleRadius))
        return nullptr;
    Point centre;
    float radius = 0, angle = 0;
    onScreen(centre, radius, angle);
    // A and B are the two ends of the axis the arc belongs to, half a turn apart; direction 2
    // takes the axis a quarter turn on.
    const double a = double(angle) + (direction == 2 ? kPi / 2 : 0);
    const double A[3] = {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), 0};
    const double B[3] = {centre.x + radius * std::cos(a + kPi), centre.y + radius * std::sin(a + kPi), 0};
    const Point s = calculator.getSnapStartPoint();
    // The sign tells on which side of the line from A to B the stroke began, and so which end the
    // arc starts from. With A (150, 100) and B (50, 100), a start at (100, 80) gives 2000 and runs
    // from B; one at (100, 120) gives -2000 and runs from A.
    const double side = (s.y - A[1]) * (B[0] - A[0]) - (s.x - A[0]) * (B[1] - A[1]);
    const bool fromA = std::fabs(side) < 1e-5 || side <= 0;
    const double O[3] = {circleCentre.x, circleCentre.y, 0};
    const double N[3] = {0, 0, -1};
    int code = 0;
    ag_spline* arc = ag_bs_carc_radius(fromA ? A : B, fromA ? B : A, O, N, 3, &code, circleRadius);
    return qo::Reference<AgSplineRef>(new AgSplineRef(qoAG::AGSharedHandle<ag_spline>(arc)));
}

bool TpPGModeFishEye::_snapTo(const TpFishEyeSnapCalculator& calculator, float& x, float& y, AgSplineRef* curve)
{
    if (!followsArc(calculator))
        return false;
    // Holds a curve built here for as long as the raw pointer below is used. A curve passed in is
    // used as it is, which spares building one for the point.
    qo::Reference<AgSplineRef> own;
    ag_spline* arc = curve ? curve->object() : nullptr;
    if (!arc) {
        own = calculateCurve(calculator);
        arc = own ? own->object() : nullptr;
    }
    if (!arc)
        return false;
    const double p[3] = {x, y, 0};
    double t = 0;
    double at[3] = {0, 0, 0}, tangent[3] = {0, 0, 0};
    // If the search or the evaluation fails, x and y stay unchanged, yet the result is still true,
    // so the calculator does not snap the point instead.
    if (ag_close_point(arc, p, &t) == 0 && std::isfinite(t) &&
        ag_eval1_1(arc, at, tangent, t) == 0) {
        x = float(at[0]);
        y = float(at[1]);
    }
    return true;
}
