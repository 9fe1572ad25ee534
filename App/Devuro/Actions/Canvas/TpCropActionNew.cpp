/*
 * Replays crop gestures into the crop tool and records the crop's typed sizes, nudges and
 * cancellation. Both ways meet in executeEvent: resizeRegion, nudge, endNudge and cancel wrap
 * their input in a TpCropEvent for inputEvent, and executeEvent sends each kind on to
 * TpCropToolLink. Numbers from events are brought into range there, before the tool gets them.
 */
#include "TpCropActionNew.h"

#include <cmath>

#include "TpCropEvent.h"
#include "TpCropToolLink.h"
#include "qoPlaybackManager.h"

namespace {

// A typed size as an int; 0 for one that is not a number or out of range.
int sizeOf(float value)
{
    // The constant rounds to 2147483648 as a float, so the strict comparison keeps out the first
    // value an int cannot hold. Fractions are dropped: 99.9 gives 99.
    return std::isfinite(value) && std::fabs(value) < 2147483647.0f ? int(value) : 0;
}

// A recorded nudge as at most a pixel either way; 0 for one that is not a
// number.
float nudgeOf(float value)
{
    // A recorded 3.5 becomes 1 and 0.25 stays; an infinity gives 0, not 1, as it fails the first
    // test.
    return std::isfinite(value) ? std::fmax(-1.0f, std::fmin(1.0f, value)) : 0.0f;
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
    // Events of another class give null here and, like crop events of other kinds, go to the base.
    TpCropEvent* crop = dynamic_cast<TpCropEvent*>(event);
    if (crop && crop->type() == kResizeRegion)
        executeResizeRegion(sizeOf(crop->x()), sizeOf(crop->y()));
    else if (crop && crop->type() == kNudge)
        executeNudge(nudgeOf(crop->x()), nudgeOf(crop->y()));
    else if (crop && crop->type() == kNudgeEnd)
        executeNudgeEnd();
    else if (crop && crop->type() == kCancel)
        executeCancel();
    else
        TpPersistentLayerStackAction::executeEvent(event);
}

void TpCropActionNew::executeBegin(TpSimpleFloatEvent*)
{
    TpCropToolLink::theOne().onStart(*this);
    // Stays set until executeFinish clears it, so a begin needs its finish.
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
    // The size travels as floats, which hold whole numbers exactly up to 16777216.
    inputEvent(new TpCropEvent(kResizeRegion, float(width), float(height)));
}

void TpCropActionNew::executeNudge(float dx, float dy) { TpCropToolLink::theOne().performNudge(dx, dy); }

void TpCropActionNew::executeNudgeEnd() { TpCropToolLink::theOne().performNudgeEnd(); }

void TpCropActionNew::nudge(float dx, float dy) { inputEvent(new TpCropEvent(kNudge, dx, dy)); }

// The zeros are fillers; executeEvent reads no coordinates for this kind or for kCancel.
void TpCropActionNew::endNudge() { inputEvent(new TpCropEvent(kNudgeEnd, 0, 0)); }

void TpCropActionNew::executeCancel() { TpCropToolLink::theOne().performCancel(); }

void TpCropActionNew::cancel() { inputEvent(new TpCropEvent(kCancel, 0, 0)); }
