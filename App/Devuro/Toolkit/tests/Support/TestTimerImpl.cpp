#include "TestTimerImpl.h"

#include "qoUITimer.h"

TestTimerImpl::TestTimerImpl(ManualClock& clock, qoUI::Timer& timer) : m_clock(clock), m_timer(timer)
{
}

TestTimerImpl::~TestTimerImpl()
{
    m_clock.cancel(this);
}

void TestTimerImpl::startImpl()
{
    m_clock.schedule(this, m_timer.getInterval(), m_timer.isRepeating());
}

void TestTimerImpl::stopImpl()
{
    m_clock.cancel(this);
}

void TestTimerImpl::onDue()
{
    // May destroy the timer, and this object with it.
    m_timer.sendSignal();
}
