#pragma once

#include <cstdint>

namespace qoOS {

// Accumulates elapsed seconds over any number of start/stop intervals.  Time comes
// from the monotonic clock, so changes of the wall clock do not disturb it.
class StopWatch
{
public:
    // A point of the monotonic clock.
    struct CurTime
    {
        int32_t int1; // seconds
        int32_t int2; // nanoseconds
    };

    StopWatch();

    double start();       // restarts the interval when already running; returns the total so far
    double stop();        // returns the total
    double check() const; // total including the running interval; changes nothing
    double clear();       // stops, returns the total, then resets it to 0
    bool running() const { return m_running; }

private:
    double elapsed() const;

    double m_dtime;
    bool m_running;
    CurTime m_time;
};

// One nanosleep of the given milliseconds; an interrupted sleep is not resumed.
// Returns nanosleep's result.
int sleep(int milliseconds);

} // namespace qoOS
