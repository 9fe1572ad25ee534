#pragma once

#include "qoUIToolkitImpl.h"

namespace qoUI {

// The platform side of a qoUI::Timer, owned by the timer.  It reads the
// timer's interval and repeating flag when it starts, and calls the timer's
// sendSignal() each time it fires.  sendSignal() may destroy the timer and with
// it this object, so the platform touches nothing of it afterwards.
class ToolkitTimerImpl : public ToolkitImpl
{
public:
    // Starting a running timer restarts it: one platform timer at a time.
    virtual void startImpl() = 0;
    // Does nothing on a timer that is not running.
    virtual void stopImpl() = 0;
};

} // namespace qoUI
