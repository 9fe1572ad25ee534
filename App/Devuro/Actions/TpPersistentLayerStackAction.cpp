/*
 * Translates gesture steps between the screen and the layer stack in both directions. The input
 * methods funnel into inputStep, which converts the point and passes a new event to inputEvent;
 * executeEvent converts a step's point back and calls the operation for its type. Subclasses
 * override those operations, which are empty here.
 */
#include "TpPersistentLayerStackAction.h"

#include "TpCoords.h"
#include "TpPenEvent.h"
#include "TpSimpleFloatEvent.h"

TpPersistentLayerStackAction::TpPersistentLayerStackAction(bool registered) : qoPersistentAction(registered) {}

void TpPersistentLayerStackAction::executeEvent(qoActionEvent* event)
{
    // A recording may put any kind of event into any action.
    TpSimpleFloatEvent* step = dynamic_cast<TpSimpleFloatEvent*>(event);
    if (!step)
        return;
    // The point is converted in local copies and handed over in a temporary event, so the recorded
    // one keeps its layer-stack point and can be replayed under another view. An operation must
    // not keep the pointer, as the temporary ends with this call.
    float x = step->x(), y = step->y();
    TpCoords::convertToScreenCoords(x, y);
    TpSimpleFloatEvent onScreen(step->type(), x, y);
    switch (step->type()) {
    case TpSimpleFloatEvent::kDown: executeDown(&onScreen); break;
    case TpSimpleFloatEvent::kUp: executeUp(&onScreen); break;
    case TpSimpleFloatEvent::kDrag: executeDrag(&onScreen); break;
    case TpSimpleFloatEvent::kBegin: executeBegin(&onScreen); break;
    case TpSimpleFloatEvent::kFinish: executeFinish(&onScreen); break;
    default: break;
    }
}

void TpPersistentLayerStackAction::executeBegin(TpSimpleFloatEvent*) {}
void TpPersistentLayerStackAction::executeFinish(TpSimpleFloatEvent*) {}
void TpPersistentLayerStackAction::executeDown(TpSimpleFloatEvent*) {}
void TpPersistentLayerStackAction::executeDrag(TpSimpleFloatEvent*) {}
void TpPersistentLayerStackAction::executeUp(TpSimpleFloatEvent*) {}

void TpPersistentLayerStackAction::inputStep(char type, float x, float y)
{
    TpCoords::convertToLayerStackCoords(x, y);
    inputEvent(new TpSimpleFloatEvent(type, x, y));
}

void TpPersistentLayerStackAction::begin(float x, float y)
{
    inputStep(TpSimpleFloatEvent::kBegin, x, y);
}

void TpPersistentLayerStackAction::finish(float x, float y)
{
    inputStep(TpSimpleFloatEvent::kFinish, x, y);
}

void TpPersistentLayerStackAction::down(const TpPenEvent& pen)
{
    // A view position of 50 at scale 2 gives 100 before the conversion.
    inputStep(TpSimpleFloatEvent::kDown, pen.m_x * pen.m_viewScale, pen.m_y * pen.m_viewScale);
}

void TpPersistentLayerStackAction::drag(const TpPenEvent& pen)
{
    inputStep(TpSimpleFloatEvent::kDrag, pen.m_x * pen.m_viewScale, pen.m_y * pen.m_viewScale);
}

void TpPersistentLayerStackAction::up(const TpPenEvent& pen)
{
    inputStep(TpSimpleFloatEvent::kUp, pen.m_x * pen.m_viewScale, pen.m_y * pen.m_viewScale);
}
