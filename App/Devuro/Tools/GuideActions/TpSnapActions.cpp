/*
 * Turns pen input into stroke events and plays those events on the active snapping guide. down,
 * drag and up convert the pen's screen point to image-plane pixels and pass a new event to
 * inputEvent; executeEvent takes such an event, converts its point back to the screen and calls
 * the guide. The guide is looked up afresh at each step and may be null, in which case that step's
 * guide call is skipped.
 */
#include "TpSnapActions.h"

#include <cmath>

#include "TpActionSupport.h"
#include "TpBrush.h"
#include "TpBrushAction.h"
#include "TpCoords.h"
#include "TpPenEvent.h"
#include "TpSimpleFloatEvent.h"
#include "TpSnapTool.h"
#include "TpStrokeEvents.h"
#include "qoPlaybackManager.h"

namespace {

// The pen's screen point in image-plane pixels.
void imagePlanePoint(const TpPenEvent& pen, float& x, float& y)
{
    // The view scale goes in before the conversions: a pen at 100 with scale 2 enters them as 200.
    // screenPoint runs the opposite chain but leaves the scale in.
    x = pen.m_x * pen.m_viewScale;
    y = pen.m_y * pen.m_viewScale;
    TpCoords::convertToLayerStackCoords(x, y);
    TpCoords::convertLayerStackToImagePlaneCoords(x, y);
}

// An image-plane point on the screen.
void screenPoint(float& x, float& y)
{
    TpCoords::convertImagePlaneToLayerStackCoords(x, y);
    TpCoords::convertToScreenCoords(x, y);
}

// A fixed-point coordinate of 1/256 pixel; 0 for one beyond its range.
int32_t fixedOf(float value)
{
    // 1.5 becomes 384, and 1.999 becomes 511 because the cast drops the fraction. The range test
    // must precede the cast, since converting NaN or a float outside int32_t is undefined; the
    // bound is the largest float below 2 to the 31st.
    const float scaled = value * 256;
    return std::isfinite(scaled) && std::fabs(scaled) < 2147483520.0f ? int32_t(scaled) : 0;
}

// The pen a guide gets from a recorded sample: no device, view scale 1, and
// the modifiers only where the sample recorded them (the down's Shift).
TpPenEvent penAt(float x, float y, uint16_t pressure, float rotation, float tiltX, float tiltY,
                 unsigned int modifiers = 0)
{
    // The point returned by the conversion already includes the view scale, so the pen is built
    // with scale 1; any other value would scale it twice when multiplied again. Pressure 65535
    // becomes 1.0.
    screenPoint(x, y);
    return TpPenEvent(x, y, pressure / 65535.0f, rotation, tiltX, tiltY, modifiers, TpPenEvent::kInputNone, 1);
}

} // namespace

TpSnapAction::TpSnapAction(bool registered) : TpPersistentLayerStackAction(registered) {}

qoAction* TpSnapAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    TpSnapAction* action = new TpSnapAction(true);
    if (properties)
        action->setProperties(properties);
    if (!events.empty())
        action->setEvents(events);
    return action;
}

bool TpSnapAction::performAction()
{
    // Too short a recording counts as success, so the caller sees true although nothing was drawn.
    if (m_events.size() < 2)
        return true;
    return TpPersistentLayerStackAction::performAction();
}

void TpSnapAction::executeEvent(qoActionEvent* event)
{
    TpSnapTool* guide = TpSnapTool::activeTool();
    qoPlaybackManager* manager = qoPlaybackManager::instance();
    if (TpStrokeDownEvent* down = dynamic_cast<TpStrokeDownEvent*>(event)) {
        // Live, the brush already is the one recorded.
        if (manager->isPlaying()) {
            // Colour and preset are put back before the guide gets the pen down, so the stroke
            // starts with the recorded brush.
            TpBrush::m_color = down->m_colour;
            TpBrushAction::setBrushPreset(down);
        }
        if (guide)
            guide->OnDownAction(penAt(down->m_x, down->m_y, down->m_pressure, down->m_rotation, down->m_tiltX,
                                      down->m_tiltY, unsigned(down->m_flags)));
        // Raised at the down and lowered at the up whether or not a guide is active, so a guide
        // that goes away during the stroke does not leave the flag set.
        manager->setGestureInProgress(true);
    } else if (TpStrokeUpEvent* up = dynamic_cast<TpStrokeUpEvent*>(event)) {
        if (guide)
            guide->OnUpAction(penAt(up->m_x, up->m_y, up->m_pressure, up->m_rotation, up->m_tiltX, up->m_tiltY));
        manager->setGestureInProgress(false);
    } else if (TpStrokePointEvent* point = dynamic_cast<TpStrokePointEvent*>(event)) {
        // A preview point is no stroke point.
        if (guide && point->name() == TpStrokePointEvent::kCode)
            guide->OnDragAction(penAt(point->m_x / 256.0f, point->m_y / 256.0f, point->m_pressure, point->m_rotation,
                                     point->m_tiltX, point->m_tiltY));
    } else {
        // Preview points do not get here: the branch above claims them and drops them.
        TpPersistentLayerStackAction::executeEvent(event);
    }
}

void TpSnapAction::executeBegin(TpSimpleFloatEvent*)
{
    if (TpSnapTool* guide = TpSnapTool::activeTool())
        guide->OnStartAction(this);
}

void TpSnapAction::executeFinish(TpSimpleFloatEvent*)
{
    if (TpSnapTool* guide = TpSnapTool::activeTool())
        guide->OnFinishAction();
}

void TpSnapAction::down(const TpPenEvent& pen)
{
    TpStrokeDownEvent* event = new TpStrokeDownEvent();
    imagePlanePoint(pen, event->m_x, event->m_y);
    event->m_pressure = tpPressureToFixed(pen.m_pressure);
    event->m_rotation = pen.m_rotation;
    // Altitude travels in m_tiltX and direction in m_tiltY. All three pen steps use this order and
    // executeEvent passes the pair on unchanged, so a change in one place must be made in all.
    event->m_tiltX = pen.m_tiltAltitude;
    event->m_tiltY = pen.m_tiltDirection;
    // The down alone records the modifiers; drags and the up reach the guide with 0, so a guide
    // that needs Shift during the stroke has to remember it from here.
    event->m_flags = pen.m_modifiers;
    inputEvent(event);
}

void TpSnapAction::drag(const TpPenEvent& pen)
{
    float x = 0, y = 0;
    imagePlanePoint(pen, x, y);
    TpStrokePointEvent* event = new TpStrokePointEvent();
    // Points are stored in 1/256 pixel, unlike the float positions of down and up: 10.5 is kept as
    // 2688 and executeEvent divides it back to 10.5.
    event->initFixed(fixedOf(x), fixedOf(y), tpPressureToFixed(pen.m_pressure), pen.m_rotation, pen.m_tiltAltitude,
                     pen.m_tiltDirection, 0);
    inputEvent(event);
}

void TpSnapAction::up(const TpPenEvent& pen)
{
    TpStrokeUpEvent* event = new TpStrokeUpEvent();
    imagePlanePoint(pen, event->m_x, event->m_y);
    event->m_pressure = tpPressureToFixed(pen.m_pressure);
    event->m_rotation = pen.m_rotation;
    event->m_tiltX = pen.m_tiltAltitude;
    event->m_tiltY = pen.m_tiltDirection;
    inputEvent(event);
}

qoAction* TpSnapSwitchAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return TpActionSupport::create<TpSnapSwitchAction>(properties, events);
}

bool TpSnapSwitchAction::performAction()
{
    TpSnapTool* guide = TpSnapTool::activeTool();
    if (!guide)
        return false;
    guide->OnTurnOnSnapAction(m_snap);
    return true;
}

void TpSnapSwitchAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    TpActionSupport::readBool(properties, L"snap", m_snap);
}

qoDictionary* TpSnapSwitchAction::properties()
{
    qoDictionary* values = TpActionSupport::baseProperties(*this);
    // The key must match the one setProperties reads, or a stored switch would not get its value
    // back.
    values->setValueForKey(L"snap", new qoNumberValue(m_snap));
    return values;
}
