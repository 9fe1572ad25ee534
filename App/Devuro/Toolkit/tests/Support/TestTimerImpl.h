#pragma once

#include "ManualClock.h"
#include "qoUIToolkitTimerImpl.h"

namespace qoUI {
class Timer;
}

// A toolkit timer's platform side on a manual clock.  The clock must outlive it.
class TestTimerImpl : public qoUI::ToolkitTimerImpl, private ManualClock::Client
{
public:
    TestTimerImpl(ManualClock& clock, qoUI::Timer& timer);
    ~TestTimerImpl() override;

    void startImpl() override;
    void stopImpl() override;

    bool isRunning() const { return m_clock.isScheduled(this); }

private:
    void onDue() override;

    ManualClock& m_clock;
    qoUI::Timer& m_timer;
};
