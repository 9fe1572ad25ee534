#pragma once

#include "TouchData.h"

class TpGestureNotificationCenter;

// A gesture offered the samples of one touch device on its interpreter's
// worker thread.  Its state belongs to the instance.
class TpGesture
{
public:
    virtual ~TpGesture();
    // True: the gesture claims the sample and the touch sequence.  view is
    // the canvas view as it was when the sample was made.
    virtual bool onTouchEvent(const TouchData& sample, const TpTouchViewState& view) = 0;
    // Back to idle; a begun transform ends as aborted.
    virtual void onAbort() = 0;
};
