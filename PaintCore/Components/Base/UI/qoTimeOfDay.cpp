/*
 * Holds a date as separate parts and keeps the weekday and day of the year in step with them. The
 * constructors and shiftDays end in computeDerived, which works both out from day, month and year,
 * while sNow takes them from the C library. The comparisons read the stored day of the year and
 * asString prints both values, so code that changes the date must refresh them before it returns.
 */
#include "qoTimeOfDay.h"

#include <ctime>
#include <cwchar>
#include <string>

const int qoTimeOfDay::sm_monthSizes[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Extra days in a leap year, which monthSize adds to the size above: February becomes 28 + 1 = 29.
const int qoTimeOfDay::sm_leapDays[12] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const char* const qoTimeOfDay::sm_monthNamesLong[12] = {
    "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December"};
const char* const qoTimeOfDay::sm_monthNamesShort[12] = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const qoTimeOfDay::sm_weekdayNamesLong[7] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const qoTimeOfDay::sm_weekdayNamesShort[7] = {
    "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

namespace {

// Centuries are leap years only when divisible by 400: 1900 is not one, 2000 is.
bool isLeapYear(long long calendarYear)
{
    return (calendarYear % 4 == 0 && calendarYear % 100 != 0) || calendarYear % 400 == 0;
}

// Parts are not validated, so a month outside 1-12 must not index the tables; it
// counts as a 31-day month.
int monthSize(int month, long long calendarYear)
{
    if (month < 1 || month > 12)
        return 31;
    int size = qoTimeOfDay::sm_monthSizes[month - 1];
    if (isLeapYear(calendarYear))
        size += qoTimeOfDay::sm_leapDays[month - 1];
    return size;
}

// Out-of-range parts give an empty name rather than a read outside the table.
std::wstring tableName(const char* const* table, int count, int position)
{
    if (position < 1 || position > count)
        return std::wstring();
    const char* name = table[position - 1];
    return std::wstring(name, name + std::char_traits<char>::length(name));
}

std::wstring number(const wchar_t* format, int value)
{
    // The longest int takes 11 characters, so 32 hold any result here; a negative count from
    // swprintf means failure and gives an empty text.
    wchar_t buffer[32];
    int n = std::swprintf(buffer, sizeof buffer / sizeof buffer[0], format, value);
    return n < 0 ? std::wstring() : std::wstring(buffer, static_cast<size_t>(n));
}

// Each search starts again at the beginning, so a code that a replacement completes
// ("%%W" on a Wednesday) is replaced too.  Replacements hold no '%', so every round
// uses one up and the loop ends.
void replaceAll(std::wstring& text, const wchar_t* code, const std::wstring& value)
{
    for (size_t pos = text.find(code); pos != std::wstring::npos; pos = text.find(code))
        text.replace(pos, 2, value);
}

} // namespace

qoTimeOfDay::qoTimeOfDay()
{
    computeDerived();
}

qoTimeOfDay::qoTimeOfDay(unsigned year, unsigned month, unsigned day)
    : qoTimeOfDay(year, month, day, 0, 0, 0)
{
}

// The year is kept less 1900, so 2024 is stored as 124, and 1900 is added back before any calendar
// arithmetic.
qoTimeOfDay::qoTimeOfDay(unsigned year, unsigned month, unsigned day,
                         unsigned hour, unsigned minute, unsigned second)
    : m_second(static_cast<std::int32_t>(second)),
      m_minute(static_cast<std::int32_t>(minute)),
      m_hour(static_cast<std::int32_t>(hour)),
      m_day(static_cast<std::int32_t>(day)),
      m_month(static_cast<std::int32_t>(month)),
      m_year(static_cast<std::int32_t>(year) - 1900)
{
    computeDerived();
}

qoTimeOfDay& qoTimeOfDay::sNow()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // On failure the old value stays whole, because the parts are written only after this test.
    if (!localtime_r(&now, &local))
        return *this;
    m_second = local.tm_sec;
    m_minute = local.tm_min;
    m_hour = local.tm_hour;
    m_day = local.tm_mday;
    // The C library counts months, weekdays and days of the year from 0, this class from 1;
    // tm_year is already less 1900.
    m_month = local.tm_mon + 1;
    m_year = local.tm_year;
    m_weekday = local.tm_wday + 1;
    m_dayOfYear = local.tm_yday + 1;
    return *this;
}

// The first part that differs decides. The day of the year stands for month and day, so 31
// February and 3 March 2023, both day 62, rank equal.
bool qoTimeOfDay::operator<(const qoTimeOfDay& other) const
{
    const std::int32_t mine[] = {m_year, m_dayOfYear, m_hour, m_minute, m_second};
    const std::int32_t theirs[] = {other.m_year, other.m_dayOfYear, other.m_hour,
                                   other.m_minute, other.m_second};
    for (int i = 0; i < 5; ++i) {
        if (mine[i] != theirs[i])
            return mine[i] < theirs[i];
    }
    return false;
}

bool qoTimeOfDay::operator>(const qoTimeOfDay& other) const
{
    return other < *this;
}

int qoTimeOfDay::asJulian() const
{
    // Gregorian calendar date to Julian day number, counting years from March so
    // that the leap day falls at the end of the counted year.
    long long a = (14 - m_month) / 12;
    // For 1 January 2000, a = 1, y = 6799 and m = 10, which gives 1 + 306 + 2481635 + 1699 - 67 +
    // 16 - 32045 = 2451545.
    long long y = static_cast<long long>(m_year) + 1900 + 4800 - a;
    long long m = m_month + 12 * a - 3;
    long long jdn = m_day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
    return static_cast<int>(jdn);
}

void qoTimeOfDay::addDays(int n)
{
    shiftDays(n);
}

void qoTimeOfDay::subtractDays(int n)
{
    // Widened before the sign changes, since the negative of the smallest int does not fit in an
    // int.
    shiftDays(-static_cast<long long>(n));
}

// Adds n to the day, then carries whole months until the day fits: 31 January 2024 plus 30 is day
// 61, and taking off 31 for January and 29 for February leaves 1 March.
void qoTimeOfDay::shiftDays(long long n)
{
    long long day = m_day + n;
    long long year = static_cast<long long>(m_year) + 1900;
    int month = m_month;
    while (day > monthSize(month, year)) {
        day -= monthSize(month, year);
        if (month == 12) {
            month = 1;
            ++year;
        } else {
            ++month;
        }
    }
    while (day <= 0) {
        if (month == 1) {
            month = 12;
            --year;
        } else {
            --month;
        }
        // The size added is that of the month just entered: 1 March 2024 less one day is day 0,
        // and February's 29 days make it 29 February.
        day += monthSize(month, year);
    }
    m_day = static_cast<std::int32_t>(day);
    m_month = month;
    m_year = static_cast<std::int32_t>(year - 1900);
    computeDerived();
}

void qoTimeOfDay::computeDerived()
{
    long long year = static_cast<long long>(m_year) + 1900;
    int dayOfYear = m_day;
    for (int month = 1; month < m_month && month <= 12; ++month)
        dayOfYear += monthSize(month, year);
    m_dayOfYear = dayOfYear;
    long long julian = asJulian();
    // Day number 2451545 gives 2451546 % 7 + 1 = 7, a Saturday. The added 7 keeps the remainder
    // from being negative for day numbers below 0.
    m_weekday = static_cast<std::int32_t>(((julian + 1) % 7 + 7) % 7 + 1);
}

qoString::IString qoTimeOfDay::asString(const qoString::IString& format) const
{
    std::wstring text(format.asWChar(), format.length());
    const int calendarYear = m_year + 1900;
    // Adding 100 keeps the remainder from being negative for years below 0: -5 gives 95, while
    // 2007 gives 07.
    replaceAll(text, L"%y", number(L"%02d", (calendarYear % 100 + 100) % 100));
    replaceAll(text, L"%Y", number(L"%4d", calendarYear));
    replaceAll(text, L"%m", number(L"%d", m_month));
    replaceAll(text, L"%M", number(L"%02d", m_month));
    replaceAll(text, L"%d", number(L"%d", m_day));
    replaceAll(text, L"%D", number(L"%02d", m_day));
    replaceAll(text, L"%j", number(L"%d", m_dayOfYear));
    replaceAll(text, L"%J", number(L"%03d", m_dayOfYear));
    replaceAll(text, L"%x", tableName(sm_monthNamesShort, 12, m_month));
    replaceAll(text, L"%X", tableName(sm_monthNamesLong, 12, m_month));
    replaceAll(text, L"%w", tableName(sm_weekdayNamesShort, 7, m_weekday));
    replaceAll(text, L"%W", tableName(sm_weekdayNamesLong, 7, m_weekday));
    replaceAll(text, L"%H", number(L"%02d", m_hour));
    replaceAll(text, L"%N", number(L"%02d", m_minute));
    replaceAll(text, L"%S", number(L"%02d", m_second));
    return qoString::IString(text.c_str());
}
