#pragma once

#include "qoReference.h"
#include "qoReferenceCount.h"

// One scheduled delay of a running timer on the main event loop.  When the delay
// has passed it reports its timer id to qoTimer and, for a repeating timer that
// is still started, waits again.  While a modal loop runs, the report waits for
// its end.
class qoCocoaTimerImpl : public qo::ReferenceCount
{
public:
    // A new delay object, started with the interval (milliseconds).
    static qo::Reference<qoCocoaTimerImpl> scheduleTimer(int timerId, unsigned interval, bool repeat);

    qoCocoaTimerImpl(int timerId, bool repeat);
    ~qoCocoaTimerImpl() override;

    // Asks the event loop for onTimer after the delay (seconds).
    void start(double seconds);
    // Cancels a pending delay.
    void stop();
    void onTimer();

    // The event loop's call once the requested delay has passed.
    void delayPassed();

private:
    void requestDelay(double seconds);
    void cancelDelay();

    int m_timerId;
    bool m_repeat;
    bool m_started = false;
    double m_interval = 0.0;
    int m_pendingDelay = 0; // the event loop's id of the requested delay, 0 when none
};
