/*
 * Reads a clock through a replaceable function pointer and turns seconds into calendar fields with
 * integer arithmetic alone. vekClockSeconds goes through sClock on each call, so a clock set by
 * vekSetClock holds for later callers until null restores the system's.
 */
#include "VEKClock.h"

namespace qoVEK {

namespace {

int64_t systemClock(clockid_t clock)
{
    timespec now{};
    if (clock_gettime(clock, &now) != 0)
        return 0;
    return int64_t(now.tv_sec);
}

VEKClockFunction sClock = systemClock;

int64_t floorDivide(int64_t a, int64_t b)
{
    // Division in C++ rounds toward zero; this steps down for negative remainders. Second -1 gives
    // day -1 and 86399 seconds in the day, so 23:59:59 on 1969-12-31.
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

} // namespace

int64_t vekClockSeconds(clockid_t clock)
{
    return sClock(clock);
}

void vekSetClock(VEKClockFunction clock)
{
    sClock = clock ? clock : systemClock;
}

VEKCivilTime vekCivilTime(int64_t seconds)
{
    const int64_t days = floorDivide(seconds, 86400);
    const int64_t inDay = seconds - days * 86400;
    // Days to a date in the proleptic Gregorian calendar, counted in 400-year
    // eras from 0000-03-01 so that the leap day ends each year.
    const int64_t z = days + 719468;
    const int64_t era = floorDivide(z, 146097);
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // 1000000000 seconds gives era 5, year 1 of the era, day 192 and month 6 from March:
    // 2001-09-09.
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;

    VEKCivilTime civil{};
    civil.day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    civil.month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    civil.year = yearOfEra + era * 400 + (civil.month <= 2);
    civil.hour = int(inDay / 3600);
    civil.minute = int(inDay / 60 % 60);
    civil.second = int(inDay % 60);
    return civil;
}

} // namespace qoVEK
