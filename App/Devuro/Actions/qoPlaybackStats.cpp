/*
 * Starts the stopwatch without clearing it, so that runs add up.
 */
#include "qoPlaybackStats.h"

void qoPlaybackStats::startPlayback()
{
    m_watch.start();
}

double qoPlaybackStats::stopPlayback()
{
    return m_watch.stop();
}
