/*
 * Carries the warp tool's gesture between the recording and the tool. Calls such as nudge and
 * cancel wrap their values in an event and give it to inputEvent; executeEvent unpacks such
 * events, bounds their values and calls the matching execute method, which forwards to the tool
 * link. Pen steps pass on their coordinates, and down and up also set and clear the gesture flag.
 */
#include "TpWarpAction.h"

#include <cmath>

#include "TpWarpEvent.h"
#include "TpWarpToolLink.h"
#include "qoPlaybackManager.h"

namespace {

// A recorded mode as an int; 0 for one that is not a number or out of range.
int modeOf(float value)
{
    // The constant rounds to 2147483648 as a float, so the strict comparison keeps the conversion
    // within an int. Fractions are cut off: 2.9 gives 2.
    return std::isfinite(value) && std::fabs(value) < 2147483647.0f ? int(value) : 0;
}

// A recorded nudge as at most a pixel either way; 0 for one that is not a
// number.
float nudgeOf(float value)
{
    // 3.5 becomes 1, but infinity becomes 0, because it fails the first test and is never clamped.
    return std::isfinite(value) ? std::fmax(-1.0f, std::fmin(1.0f, value)) : 0.0f;
}

} // namespace

TpWarpAction::TpWarpAction(bool registered) : TpPersistentLayerStackAction(registered) {}

qoAction* TpWarpAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    TpWarpAction* action = new TpWarpAction(true);
    if (properties)
        action->setProperties(properties);
    if (!events.empty())
        action->setEvents(events);
    return action;
}

void TpWarpAction::executeEvent(qoActionEvent* event)
{
    // Null for an event of another class, which is why each branch tests it before reading the
    // type.
    TpWarpEvent* warp = dynamic_cast<TpWarpEvent*>(event);
    if (warp && warp->type() == kSetOperationMode)
        executeSetOperationMode(modeOf(warp->x()));
    else if (warp && warp->type() == kNudge)
        executeNudge(nudgeOf(warp->x()), nudgeOf(warp->y()));
    else if (warp && warp->type() == kNudgeEnd)
        executeNudgeEnd();
    else if (warp && warp->type() == kCancel)
        executeCancel();
    else
        TpPersistentLayerStackAction::executeEvent(event);
}

void TpWarpAction::executeBegin(TpSimpleFloatEvent*) { TpWarpToolLink::theOne().onStart(*this); }
void TpWarpAction::executeFinish(TpSimpleFloatEvent*) { TpWarpToolLink::theOne().onFinish(); }

void TpWarpAction::executeDown(TpSimpleFloatEvent* event)
{
    TpWarpToolLink::theOne().onDown(event->x(), event->y());
    // Keeps a replay going past a stop request until the drag ends.
    qoPlaybackManager::instance()->setGestureInProgress(true);
}

void TpWarpAction::executeDrag(TpSimpleFloatEvent* event) { TpWarpToolLink::theOne().onDrag(event->x(), event->y()); }

void TpWarpAction::executeUp(TpSimpleFloatEvent* event)
{
    TpWarpToolLink::theOne().onUp(event->x(), event->y());
    // Cleared only after the tool has handled the last point.
    qoPlaybackManager::instance()->setGestureInProgress(false);
}

void TpWarpAction::executeSetOperationMode(int mode) { TpWarpToolLink::theOne().performSetOperationMode(mode); }

void TpWarpAction::setOperationMode(int mode)
{
    // The mode travels as a float, which is exact for whole numbers up to 16777216.
    inputEvent(new TpWarpEvent(kSetOperationMode, float(mode), 0));
}

void TpWarpAction::executeNudge(float dx, float dy) { TpWarpToolLink::theOne().performNudge(dx, dy); }

void TpWarpAction::executeNudgeEnd() { TpWarpToolLink::theOne().performNudgeEnd(); }

void TpWarpAction::executeCancel() { TpWarpToolLink::theOne().performCancel(); }

// The kind alone carries the meaning; the zeros are not read on execution.
void TpWarpAction::cancel() { inputEvent(new TpWarpEvent(kCancel, 0, 0)); }

void TpWarpAction::nudge(float dx, float dy) { inputEvent(new TpWarpEvent(kNudge, dx, dy)); }

void TpWarpAction::endNudge() { inputEvent(new TpWarpEvent(kNudgeEnd, 0, 0)); }
