/*
 * Turns recorded or live view actions into calls on the current canvas controller or on the
 * installed neighbours. Each createInstance() builds an action and hands it to made(), which fills
 * in properties and events. Actual size and zoom to fit act at once in performAction(), while
 * pan-zoom and scroll forward their events step by step. Pan-zoom also raises the playback
 * manager's gesture flag between pen down and pen up.
 */
#include "TpViewActions.h"

#include "TpRazereVivaController.h"
#include "TpScrollEvent.h"
#include "TpSimpleFloatEvent.h"
#include "TpViewActionNeighbours.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoPlaybackManager.h"

namespace {

TpViewActionNeighbours& neighbours() { return TpViewActionNeighbours::theOne(); }

template <class Action>
qoAction* made(Action* action, qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    // Null properties are skipped because TpPanZoomAction::setProperties() dereferences its
    // argument. An action built without them keeps its constructed values, for instance puck
    // offsets of 0.
    if (properties)
        action->setProperties(properties);
    if (!events.empty())
        action->setEvents(events);
    return action;
}

} // namespace

qoAction* TpActualSizeAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return made(new TpActualSizeAction, properties, events);
}

bool TpActualSizeAction::performAction()
{
    // Without a current controller nothing changes, yet the action still reports success.
    if (TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController())
        controller->onActualSize(true);
    return true;
}

qoAction* TpZoomToFitAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return made(new TpZoomToFitAction, properties, events);
}

bool TpZoomToFitAction::performAction()
{
    if (TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController())
        controller->onFitToView();
    return true;
}

TpPanZoomAction::TpPanZoomAction(bool registered) : TpPersistentLayerStackAction(registered) {}

qoAction* TpPanZoomAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    // True marks the instance built through createInstance(); newInstance() passes false.
    return made(new TpPanZoomAction(true), properties, events);
}

void TpPanZoomAction::setProperties(qoDictionary* properties)
{
    TpPersistentLayerStackAction::setProperties(properties);
    // The cast gives null for a null value or one of another type, and the offset then keeps its
    // old value. Each axis is read on its own, so one may be set without the other.
    if (auto* x = dynamic_cast<qoNumberValue*>(properties->valueForKey(L"puckOffsetX")))
        m_puckOffsetX = x->intValue();
    if (auto* y = dynamic_cast<qoNumberValue*>(properties->valueForKey(L"puckOffsetY")))
        m_puckOffsetY = y->intValue();
}

qoDictionary* TpPanZoomAction::properties()
{
    qoDictionary* properties = TpPersistentLayerStackAction::properties();
    // The base class may have nothing to store and return null; the offsets still need a
    // dictionary to go into.
    if (!properties)
        properties = new qoDictionary;
    // Written even when 0, under the same keys that setProperties() reads, so the offsets survive
    // a round trip.
    properties->setValueForKey(L"puckOffsetX", new qoNumberValue(m_puckOffsetX));
    properties->setValueForKey(L"puckOffsetY", new qoNumberValue(m_puckOffsetY));
    return properties;
}

// Passes the action rather than the event, so that the neighbour can read the puck offsets from
// it. The event's coordinates go unused.
void TpPanZoomAction::executeBegin(TpSimpleFloatEvent*) { neighbours().panZoomBegin(*this); }
void TpPanZoomAction::executeFinish(TpSimpleFloatEvent*) { neighbours().panZoomFinish(); }

void TpPanZoomAction::executeDown(TpSimpleFloatEvent* event)
{
    neighbours().panZoomDown(event->x(), event->y());
    // Raised after the tool has handled the pen down, so panZoomDown() still sees the flag off and
    // the first drag sees it on.
    qoPlaybackManager::instance()->setGestureInProgress(true);
}

void TpPanZoomAction::executeDrag(TpSimpleFloatEvent* event) { neighbours().panZoomDrag(event->x(), event->y()); }

void TpPanZoomAction::executeUp(TpSimpleFloatEvent* event)
{
    neighbours().panZoomUp(event->x(), event->y());
    // Lowered after the tool call, so panZoomUp() still runs inside the gesture. executeFinish()
    // leaves the flag alone, so it is the pen up that ends the gesture.
    qoPlaybackManager::instance()->setGestureInProgress(false);
}

TpScrollAction::TpScrollAction(bool registered) : qoPersistentAction(registered) {}

qoAction* TpScrollAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return made(new TpScrollAction(true), properties, events);
}

void TpScrollAction::executeEvent(qoActionEvent* event)
{
    // An event of another type is ignored without an error.
    if (auto* scroll = dynamic_cast<TpScrollEvent*>(event))
        neighbours().performScroll(scroll->orientation(), scroll->hitPart(), scroll->position());
}

void TpScrollAction::scroll(TpScrollBar::Orientation orientation, TpScrollBar::HitPart hitPart, float position)
{
    // Does not call the neighbour directly: the step reaches performScroll() through
    // executeEvent(), the same path a replay takes.
    inputEvent(new TpScrollEvent(orientation, hitPart, position));
}
