#pragma once

// The seconds a flipbook playback is timed by: a monotonic clock, since the
// wall clock jumps and playback only compares differences.  Tests install a
// clock they advance by hand.  Main thread only.
class TpPlaybackClock
{
public:
    virtual ~TpPlaybackClock();
    virtual double seconds() = 0;

    // The installed clock, else the monotonic system clock.
    static TpPlaybackClock& theOne();
    // Borrowed; null puts the system clock back.
    static void install(TpPlaybackClock* clock);
};
