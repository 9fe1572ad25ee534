/*
 * Keeps the sum of finished intervals in m_dtime and the start of the current one in m_time, so a
 * total is that sum plus, while running, the time since the last start.
 */
#include "qoStopWatch.h"

#include <time.h>

namespace qoOS {

namespace {

StopWatch::CurTime now()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return {static_cast<int32_t>(ts.tv_sec), static_cast<int32_t>(ts.tv_nsec)};
}

} // namespace

StopWatch::StopWatch() : m_dtime(0.0), m_running(false), m_time{0, 0}
{
}

double StopWatch::elapsed() const
{
    const CurTime t = now();
    // The nanosecond part may be negative and then corrects the seconds: from 1 s 900000000 ns to
    // 3 s 100000000 ns gives 2 - 0.8 = 1.2.
    return static_cast<double>(t.int1 - m_time.int1) + static_cast<double>(t.int2 - m_time.int2) / 1e9;
}

double StopWatch::start()
{
    m_time = now();
    m_running = true;
    return m_dtime;
}

double StopWatch::stop()
{
    if (m_running) {
        m_dtime += elapsed();
        m_running = false;
    }
    return m_dtime;
}

double StopWatch::check() const
{
    return m_running ? m_dtime + elapsed() : m_dtime;
}

double StopWatch::clear()
{
    const double total = stop();
    m_dtime = 0.0;
    return total;
}

int sleep(int milliseconds)
{
    timespec ts;
    ts.tv_sec = milliseconds / 1000;
    ts.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    return nanosleep(&ts, nullptr);
}

} // namespace qoOS
