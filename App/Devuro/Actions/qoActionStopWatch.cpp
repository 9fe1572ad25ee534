/*
 * Adds up seconds over start/stop pairs; an interval joins the total only when stopped, so a
 * second start while running drops the time since the first.
 */
#include "qoActionStopWatch.h"

#include "qoActionClock.h"

double qoActionStopWatch::start()
{
    m_startedAt = qoActionClock::theOne().seconds();
    m_running = true;
    return m_total;
}

double qoActionStopWatch::stop()
{
    if (m_running) {
        m_total += qoActionClock::theOne().seconds() - m_startedAt;
        m_running = false;
    }
    return m_total;
}

double qoActionStopWatch::check() const
{
    return m_running ? m_total + (qoActionClock::theOne().seconds() - m_startedAt) : m_total;
}

double qoActionStopWatch::clear()
{
    const double total = stop();
    m_total = 0;
    return total;
}
