#pragma once

#include "TpGestureNotificationCenter.h"

// Hands the gestures' results to the current canvas view controller on the
// main thread, in the order they come, without making the gesture threads
// wait: the main thread may itself be waiting for one of them.  The scale of
// a transform is limited there, by the pan-zoom tool.  One for the process,
// never deleted, so that a result still queued finds it.
class TpMacGestureNotificationCenter : public TpGestureNotificationCenter
{
public:
    static TpMacGestureNotificationCenter& theOne();

protected:
    void onFreeXformBegin() override;
    void onFreeXformUpdate(const Transform& transform) override;
    void onFreeXformEnd(bool aborted) override;
    void onDoubleTap() override;

private:
    TpMacGestureNotificationCenter() = default;
};
