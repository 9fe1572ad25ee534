#pragma once

#include <cstdint>
#include <ctime>

namespace qoVEK {

// Whole seconds of a clock (CLOCK_REALTIME, CLOCK_PROCESS_CPUTIME_ID).
// Async-signal-safe: the crash handler reads it.
int64_t vekClockSeconds(clockid_t clock);

// Test programs replace the clock so that up times are known; null gives the
// system's back.  The replacement runs inside the crash handler, so it must be
// async-signal-safe itself.
using VEKClockFunction = int64_t (*)(clockid_t clock);
void vekSetClock(VEKClockFunction clock);

// The calendar date and time of seconds since 1970 (UTC, or local time when
// the offset was added first).  Async-signal-safe, unlike localtime.
struct VEKCivilTime
{
    int64_t year;
    int month; // 1 to 12
    int day;   // 1 to 31
    int hour;
    int minute;
    int second;
};
VEKCivilTime vekCivilTime(int64_t seconds);

} // namespace qoVEK
