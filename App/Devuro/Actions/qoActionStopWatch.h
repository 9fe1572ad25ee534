#pragma once

// Elapsed seconds over start/stop intervals, read from the action clock; it
// behaves as the foundation's stopwatch does.
class qoActionStopWatch
{
public:
    double start();       // restarts the interval when already running; returns the total so far
    double stop();        // returns the total
    double check() const; // total including the running interval
    double clear();       // stops, returns the total, then resets it to 0
    bool running() const { return m_running; }

private:
    double m_total = 0;
    double m_startedAt = 0;
    bool m_running = false;
};
