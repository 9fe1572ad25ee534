/*
 * Checks qoTimeOfDay through tables of hand-computed dates, each row run under SCOPED_TRACE so
 * that a failure names its case. Construction comes first, with the derived day of the year,
 * weekday and Julian day. Formatting, day shifts and ordering build on it, since their rows and
 * expected dates are themselves constructed qoTimeOfDay values. The last test reads the system
 * clock and can therefore compare the object only with itself.
 */
#include "qoTimeOfDay.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Converts to a std::wstring so that EXPECT_EQ compares characters and not pointers. The copy is
// made within the return expression, so the pointer from asWChar need not stay valid after it.
std::wstring format(const qoTimeOfDay& t, const wchar_t* f)
{
    return t.asString(qoString::IString(f)).asWChar();
}

// Weekdays count from Sunday as 1, so Saturday is 7 and Thursday 5. Days of the year count from 1:
// 1 March 1900 is 31 + 28 + 1 = 60, while in the leap year 2000 it is 61. The Julian day rises
// with them, from 2451545 on 1 January 2000 to 2451545 + 59 = 2451604 on 29 February.
struct DerivedCase {
    const char* name;
    unsigned year, month, day;
    int dayOfYear;
    int weekday;
    int julian;
};

TEST(qoTimeOfDayTest, DerivedFieldsOfConstructedDates)
{
    const DerivedCase cases[] = {
        {"1 Jan 2000 is a Saturday", 2000, 1, 1, 1, 7, 2451545},
        {"29 Feb 2000 leap day", 2000, 2, 29, 60, 3, 2451604},
        {"1 Mar 2000 after a leap day", 2000, 3, 1, 61, 4, 2451605},
        {"1 Mar 1900 century is no leap year", 1900, 3, 1, 60, 5, 2415080},
        {"31 Dec 2012 leap year end", 2012, 12, 31, 366, 2, 2456293},
        {"1 Jan 1970 is a Thursday", 1970, 1, 1, 1, 5, 2440588},
    };
    for (const DerivedCase& c : cases) {
        SCOPED_TRACE(c.name);
        qoTimeOfDay t(c.year, c.month, c.day);
        EXPECT_EQ(c.dayOfYear, t.dayOfYear());
        EXPECT_EQ(c.weekday, t.weekday());
        EXPECT_EQ(c.julian, t.asJulian());
        EXPECT_EQ(0, t.hour());
        EXPECT_EQ(0, t.minute());
        EXPECT_EQ(0, t.second());
    }
}

struct FormatCase {
    const char* name;
    qoTimeOfDay time;
    const wchar_t* format;
    const wchar_t* expected;
};

TEST(qoTimeOfDayTest, Formats)
{
    const qoTimeOfDay may7(2014, 5, 7, 13, 5, 9);
    // The last two rows pin down that replacement works on the text as changed so far. With "%%x"
    // in September, %x gives "%Sep", whose new %S then becomes the seconds: "07ep". With "%%W",
    // the first pass gives "%Wednesday", and the %W formed there is replaced again, leaving
    // "Wednesdayednesday". Changing the order of the codes, or scanning the format only once,
    // would change these results.
    const FormatCase cases[] = {
        {"long date", qoTimeOfDay(2000, 1, 1), L"%W %d %X %Y", L"Saturday 1 January 2000"},
        {"preference date", may7, L"%Y-%M-%D:%H:%N:%S", L"2014-05-07:13:05:09"},
        {"short names", may7, L"%w %x %y", L"Wed May 14"},
        {"month and day without zeros", may7, L"%m/%d", L"5/7"},
        {"day of year both widths", qoTimeOfDay(2014, 1, 9), L"%j %J", L"9 009"},
        {"year of century keeps zero", qoTimeOfDay(2005, 3, 4), L"%y", L"05"},
        {"four-place year is right-aligned", qoTimeOfDay(999, 1, 1), L"[%Y]", L"[ 999]"},
        {"every occurrence replaced", may7, L"%D%D-%N%N", L"0707-0505"},
        {"lone and unknown codes kept", may7, L"100% %q %", L"100% %q %"},
        {"empty format", may7, L"", L""},
        {"code formed by an earlier name is replaced too", qoTimeOfDay(2014, 9, 1, 0, 0, 7),
         L"%%x", L"07ep"},
        {"code formed by its own name is replaced again", may7, L"%%W", L"Wednesdayednesday"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::wstring(c.expected), format(c.time, c.format));
    }
}

TEST(qoTimeOfDayTest, OutOfRangePartsGiveNoNames)
{
    // Month 13 is kept as given and not carried into the next year: %m still prints 13, while both
    // month names come out empty.
    qoTimeOfDay t(2014, 13, 40);
    EXPECT_EQ(std::wstring(L"[][]13"), format(t, L"[%x][%X]%m"));
}

struct ShiftCase {
    const char* name;
    qoTimeOfDay start;
    int days;   // positive: addDays, negative: subtractDays(-days)
    unsigned year, month, day;
};

TEST(qoTimeOfDayTest, DayArithmetic)
{
    const ShiftCase cases[] = {
        {"add across the year", qoTimeOfDay(2013, 12, 31), 1, 2014, 1, 1},
        {"subtract into a leap day", qoTimeOfDay(2012, 3, 1), -1, 2012, 2, 29},
        {"subtract into February of a common year", qoTimeOfDay(2013, 3, 1), -1, 2013, 2, 28},
        {"subtract across the year", qoTimeOfDay(2014, 1, 1), -1, 2013, 12, 31},
        {"add a whole leap year", qoTimeOfDay(2012, 1, 1), 366, 2013, 1, 1},
        {"add zero", qoTimeOfDay(2014, 5, 7), 0, 2014, 5, 7},
        {"add many months", qoTimeOfDay(2000, 1, 31), 31 + 29 + 31, 2000, 5, 1},
        {"1900 February has 28 days", qoTimeOfDay(1900, 2, 28), 1, 1900, 3, 1},
    };
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Works on a copy because the table is const and the shift changes the object in place.
        qoTimeOfDay t = c.start;
        if (c.days >= 0)
            t.addDays(c.days);
        else
            t.subtractDays(-c.days);
        // A freshly built date supplies the expected derived fields, so a shift that moved the day
        // but left an old weekday or day of the year behind would fail here.
        qoTimeOfDay expected(c.year, c.month, c.day);
        EXPECT_EQ(expected.year(), t.year());
        EXPECT_EQ(expected.month(), t.month());
        EXPECT_EQ(expected.day(), t.day());
        EXPECT_EQ(expected.dayOfYear(), t.dayOfYear());
        EXPECT_EQ(expected.weekday(), t.weekday());
    }
}

TEST(qoTimeOfDayTest, NegativeShiftsMirrorEachOther)
{
    qoTimeOfDay byAdd(2014, 3, 15, 10, 20, 30);
    qoTimeOfDay bySubtract = byAdd;
    // A negative count must reach the same date by either method. 15 March 2014 is day 74, and 74
    // - 31 = 43 is 12 February; the time of day stays 10:20:30.
    byAdd.addDays(-31);
    bySubtract.subtractDays(31);
    EXPECT_EQ(format(bySubtract, L"%Y-%M-%D:%H:%N:%S"), format(byAdd, L"%Y-%M-%D:%H:%N:%S"));
    EXPECT_EQ(std::wstring(L"2014-02-12:10:20:30"), format(byAdd, L"%Y-%M-%D:%H:%N:%S"));

    qoTimeOfDay back = byAdd;
    back.subtractDays(-31);
    EXPECT_EQ(std::wstring(L"2014-03-15"), format(back, L"%Y-%M-%D"));
}

struct OrderCase {
    const char* name;
    qoTimeOfDay a, b;
    bool less, greater;
};

TEST(qoTimeOfDayTest, Ordering)
{
    const OrderCase cases[] = {
        {"one second later", qoTimeOfDay(2014, 5, 7, 13, 5, 9), qoTimeOfDay(2014, 5, 7, 13, 5, 10),
         true, false},
        {"earlier year wins over later day", qoTimeOfDay(2013, 12, 31), qoTimeOfDay(2014, 1, 1),
         true, false},
        {"later day of the year", qoTimeOfDay(2014, 6, 1), qoTimeOfDay(2014, 5, 31), false, true},
        {"minute before hour? hour decides", qoTimeOfDay(2014, 1, 1, 9, 59, 59),
         qoTimeOfDay(2014, 1, 1, 10, 0, 0), true, false},
        {"equal", qoTimeOfDay(2014, 5, 7, 1, 2, 3), qoTimeOfDay(2014, 5, 7, 1, 2, 3), false, false},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.less, c.a < c.b);
        EXPECT_EQ(c.greater, c.a > c.b);
        // The same answer is expected with the operands swapped, which ties the two operators
        // together. For equal times both are false.
        EXPECT_EQ(c.less, c.b > c.a);
    }
}

TEST(qoTimeOfDayTest, NowIsAConsistentLocalDate)
{
    qoTimeOfDay now;
    qoTimeOfDay& same = now.sNow();
    EXPECT_EQ(&now, &same);
    EXPECT_GE(now.year(), 2020);
    // Rebuilding from the fields already read, rather than reading the clock again, keeps the
    // comparison valid even if midnight passes during the test.
    qoTimeOfDay rebuilt(now.year(), now.month(), now.day());
    EXPECT_EQ(rebuilt.weekday(), now.weekday());
    EXPECT_EQ(rebuilt.dayOfYear(), now.dayOfYear());
}

} // namespace
