#include "TpCropActionNew.h"

#include <cmath>

#include "TpCropEvent.h"
#include "TpCropToolLink.h"
#include "qoPlaybackManager.h"

namespace {

// A typed size as an int; 0 for one that is not a number or out of range.
int sizeOf(float value)
{
    return std::isfinite(value) && std::fabs(value) < 2147483647.0f ? int(value) : 0;
}

} // namespace

TpCropActionNew::TpCropActionNew(bool registered) : TpPersistentLayerStackAction(registered) {}

qoAction* TpCropActionNew::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    TpCropActionNew* action = new TpCropActionNew(true);
    if (properties)
        action->setProperties(properties);
    if (!events.empty())
        action->setEvents(events);
    return action;
}

void TpCropActionNew::executeEvent(qoActionEvent* event)
{
    TpCropEvent* crop = dynamic_cast<TpCropEvent*>(event);
    if (crop && crop->type() == kResizeRegion)
        executeResizeRegion(sizeOf(crop->x()), sizeOf(crop->y()));
    else
        TpPersistentLayerStackAction::executeEvent(event);
}

void TpCropActionNew::executeBegin(TpSimpleFloatEvent*)
{
    TpCropToolLink::theOne().onStart(*this);
    qoPlaybackManager::instance()->setGestureInProgress(true);
}

void TpCropActionNew::executeFinish(TpSimpleFloatEvent*)
{
    TpCropToolLink::theOne().onFinish();
    qoPlaybackManager::instance()->setGestureInProgress(false);
}

void TpCropActionNew::executeDown(TpSimpleFloatEvent* event) { TpCropToolLink::theOne().onDown(event->x(), event->y()); }
void TpCropActionNew::executeDrag(TpSimpleFloatEvent* event) { TpCropToolLink::theOne().onDrag(event->x(), event->y()); }
void TpCropActionNew::executeUp(TpSimpleFloatEvent* event) { TpCropToolLink::theOne().onUp(event->x(), event->y()); }

void TpCropActionNew::executeResizeRegion(int width, int height)
{
    TpCropToolLink::theOne().performResizeRegion(width, height);
}

void TpCropActionNew::resizeRegion(int width, int height)
{
    inputEvent(new TpCropEvent(kResizeRegion, float(width), float(height)));
}
