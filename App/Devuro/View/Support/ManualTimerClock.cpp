/*
 * Registers itself with the engine timers, and moves its time before firing them, so now() already
 * agrees.
 */
#include "ManualTimerClock.h"

ManualTimerClock::ManualTimerClock()
{
    TpEngineTimers::theOne().setClock(this);
}

ManualTimerClock::~ManualTimerClock()
{
    TpEngineTimers::theOne().setClock(nullptr);
}

void ManualTimerClock::advance(double seconds)
{
    m_now += seconds;
    ZUZ_Timer(m_now);
}
