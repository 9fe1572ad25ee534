#pragma once

// The time source of recording and replay: every stopwatch reading of the
// playback manager, of persistent actions and of playback statistics, and the
// short sleeps of the replay's waiting loops.  The system clock serves unless
// another clock is installed (tests install a manual one, so that timing is
// shown without sleeping).  Main thread only.
class qoActionClock
{
public:
    virtual ~qoActionClock();

    // Seconds of a monotonic clock from an arbitrary origin.
    virtual double seconds() = 0;
    // Gives the processor away for about that long.
    virtual void sleep(int milliseconds) = 0;

    // The installed clock, else the system clock.
    static qoActionClock& theOne();
    // Borrowed; null puts the system clock back.
    static void install(qoActionClock* clock);

private:
    static qoActionClock* sm_installed;
};
