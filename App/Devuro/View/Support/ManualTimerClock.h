#pragma once

#include "TpEngineTimers.h"

// A clock the test moves on; installed on the process's engine timers while
// it lives.
class ManualTimerClock : public TpEngineTimers::Clock
{
public:
    ManualTimerClock();
    ~ManualTimerClock() override;

    double now() const override { return m_now; }
    // Moves on and fires what is due, as the canvas view's frame timer does.
    void advance(double seconds);

    double m_now = 100.0;
};
