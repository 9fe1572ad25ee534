#pragma once

// The seconds the tools time with (double clicks, stroke event times): a
// monotonic clock, since the wall clock jumps and the tools only compare
// differences.  Tests install a clock they advance by hand.  Main thread only.
class TpToolClock
{
public:
    virtual ~TpToolClock();
    virtual double seconds() = 0;

    // The installed clock, else the monotonic system clock.
    static TpToolClock& theOne();
    // Borrowed; null puts the system clock back.
    static void install(TpToolClock* clock);
};
