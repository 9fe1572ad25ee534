#ifndef QOTIMEOFDAY_H
#define QOTIMEOFDAY_H

#include "qoIString.h"

#include <cstdint>

// A calendar date and time of day in the local time zone, as stored in date
// preferences and used to decide whether a periodic check is due.  The parts are
// stored as given, without validation; weekday and day of the year are derived.
class qoTimeOfDay {
public:
    // 1 January 1900, 00:00:00: the first value of every part.
    qoTimeOfDay();
    qoTimeOfDay(unsigned year, unsigned month, unsigned day);
    qoTimeOfDay(unsigned year, unsigned month, unsigned day,
                unsigned hour, unsigned minute, unsigned second);
    qoTimeOfDay(const qoTimeOfDay& other) = default;
    qoTimeOfDay& operator=(const qoTimeOfDay& other) = default;

    // Replaces the value with the local time now.
    qoTimeOfDay& sNow();

    // Compare year, day of the year, hour, minute and second in that order.
    bool operator<(const qoTimeOfDay& other) const;
    bool operator>(const qoTimeOfDay& other) const;

    // Julian day number of the date in the Gregorian calendar (2451545 for
    // 1 January 2000); the time of day plays no part.
    int asJulian() const;

    // Move the date by whole days, keeping the time of day.
    void addDays(int n);
    void subtractDays(int n);

    // Replaces the codes %y %Y %m %M %d %D %j %J %x %X %w %W %H %N %S (note: %M is the
    // month, %N the minute); any other text is copied unchanged.
    qoString::IString asString(const qoString::IString& format) const;

    int second() const { return m_second; }
    int minute() const { return m_minute; }
    int hour() const { return m_hour; }
    int day() const { return m_day; }
    int month() const { return m_month; }
    int year() const { return m_year + 1900; }
    int weekday() const { return m_weekday; }     // 1 Sunday ... 7 Saturday
    int dayOfYear() const { return m_dayOfYear; } // 1 for 1 January

    static const int sm_monthSizes[12];
    static const int sm_leapDays[12];
    static const char* const sm_monthNamesLong[12];
    static const char* const sm_monthNamesShort[12];
    static const char* const sm_weekdayNamesLong[7];
    static const char* const sm_weekdayNamesShort[7];

private:
    void shiftDays(long long n);
    void computeDerived();

    std::int32_t m_second = 0;
    std::int32_t m_minute = 0;
    std::int32_t m_hour = 0;
    std::int32_t m_day = 1;
    std::int32_t m_month = 1;
    std::int32_t m_year = 0;      // years since 1900
    std::int32_t m_weekday = 0;
    std::int32_t m_dayOfYear = 0;
};

#endif
