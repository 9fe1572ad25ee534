#pragma once

#include "qoActionStopWatch.h"

// The duration and the failed actions of playback runs; one object may serve
// several runs, and both add up.
class qoPlaybackStats
{
public:
    void startPlayback();
    // The seconds of all runs so far.
    double stopPlayback();
    void addToError() { ++m_errors; }
    int numErrors() const { return m_errors; }

private:
    qoActionStopWatch m_watch;
    int m_errors = 0;
};
