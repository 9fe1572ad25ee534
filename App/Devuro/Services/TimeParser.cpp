/*
 * Reads a date or time out of text by following a format of percent directives, and stores what it
 * finds in the caller's struct tm. One loop walks the format and the text side by side; names and
 * numbers go through two helpers that move the text pointer forward, and composite directives run
 * the same loop on a longer format. Fields are written as they are matched, so a failure leaves
 * the earlier ones changed, and fields the format doesn't name keep their values. Fields aren't
 * checked against each other: day 31 passes in any month.
 */
#include "TimeParser.h"

#include <cstring>

namespace TimeParser {

namespace {

// The index is the value stored in tm_wday or tm_mon, so the order matters. The first three
// letters must stay distinct within each table, as readName() accepts them as the abbreviation.
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether text begins with the first n characters of word, in any case.
bool startsWith(const char* text, const char* word, size_t n)
{
    // The end of the text counts as a mismatch, so nothing is read beyond it.
    for (size_t i = 0; i < n; ++i)
        if (text[i] == '\0' || lower(text[i]) != lower(word[i]))
            return false;
    return true;
}

// The entry whose full name or abbreviation begins text; -1 for none.
int readName(const char*& text, const char* const* names, int count)
{
    for (int i = 0; i < count; ++i) {
        const size_t full = std::strlen(names[i]);
        // The full name is tried first, or "Monday" would match as "Mon" and leave "day" unread.
        // "Sept" matches as "Sep" and leaves the "t" to the format.
        if (startsWith(text, names[i], full)) {
            text += full;
            return i;
        }
        if (startsWith(text, names[i], 3)) {
            text += 3;
            return i;
        }
    }
    return -1;
}

bool readNumber(const char*& text, int& value, int low, int high)
{
    if (!isDigit(*text))
        return false;
    int result = 0;
    int digitsLeft = high;
    // Stops before a digit that must exceed the limit, or once there are as many digits as in
    // high. With high 31, "45" gives 4 and leaves "5", since 40 is too large; "12" is read whole.
    // Leading zeros count as digits.
    do {
        result = result * 10 + (*text++ - '0');
        digitsLeft /= 10;
    } while (result * 10 <= high && digitsLeft > 0 && isDigit(*text));
    if (result < low || result > high)
        return false;
    value = result;
    return true;
}

// What %C and %y leave for each other within one parse.
struct YearParts
{
    // -1 means not read yet, since 0 is a valid value for both.
    int century = -1;
    int yearInCentury = -1;
};

const char* parse(const char* text, const char* format, struct tm* time, YearParts& year)
{
    while (*format) {
        char c = *format++;
        if (isSpace(c)) {
            // A space in the format matches any run of white space in the text, even an empty one.
            while (isSpace(*text))
                ++text;
            continue;
        }
        if (c != '%') {
            if (*text != c)
                return nullptr;
            ++text;
            continue;
        }
        c = *format++;
        // The modifiers E and O are skipped, so %Ey reads the same as %y.
        while (c == 'E' || c == 'O')
            c = *format++;
        int value = 0;
        const char* composite = nullptr;
        switch (c) {
        case '%':
            if (*text != '%')
                return nullptr;
            ++text;
            break;
        case 'n':
        case 't':
            while (isSpace(*text))
                ++text;
            break;
        case 'D':
        case 'x':
            composite = "%m/%d/%y";
            break;
        case 'R':
            composite = "%H:%M";
            break;
        case 'T':
        case 'X':
            composite = "%H:%M:%S";
            break;
        case 'c':
            // Nests twice: %x and %X are themselves expanded by the inner call.
            composite = "%x %X";
            break;
        case 'r':
            composite = "%I:%M:%S %p";
            break;
        case 'a':
        case 'A':
            if ((value = readName(text, kDays, 7)) < 0)
                return nullptr;
            time->tm_wday = value;
            break;
        case 'b':
        case 'B':
        case 'h':
            if ((value = readName(text, kMonths, 12)) < 0)
                return nullptr;
            time->tm_mon = value;
            break;
        case 'C':
            if (!readNumber(text, value, 0, 99))
                return nullptr;
            year.century = value;
            // Works in either order with %y: 20 alone gives 100, the year 2000, and with 24
            // already read it gives 124.
            time->tm_year = value * 100 + (year.yearInCentury >= 0 ? year.yearInCentury : 0) - 1900;
            break;
        case 'd':
        case 'e':
            if (!readNumber(text, time->tm_mday, 1, 31))
                return nullptr;
            break;
        case 'H':
        case 'k':
            if (!readNumber(text, time->tm_hour, 0, 23))
                return nullptr;
            break;
        case 'I':
        case 'l':
            if (!readNumber(text, value, 1, 12))
                return nullptr;
            // 12 is stored as hour 0, the other hours as they stand.
            time->tm_hour = value == 12 ? 0 : value;
            break;
        case 'j':
            if (!readNumber(text, value, 1, 366))
                return nullptr;
            time->tm_yday = value - 1;
            break;
        case 'M':
            if (!readNumber(text, time->tm_min, 0, 59))
                return nullptr;
            break;
        case 'm':
            if (!readNumber(text, value, 1, 12))
                return nullptr;
            time->tm_mon = value - 1;
            break;
        case 'S':
            if (!readNumber(text, time->tm_sec, 0, 61))
                return nullptr;
            break;
        case 'U':
        case 'W':
            // The week number is checked and passed over; no field receives it.
            if (!readNumber(text, value, 0, 53))
                return nullptr;
            break;
        case 'w':
            if (!readNumber(text, time->tm_wday, 0, 6))
                return nullptr;
            break;
        case 'Y':
            if (!readNumber(text, value, 0, 9999))
                return nullptr;
            time->tm_year = value - 1900;
            break;
        case 'y':
            if (!readNumber(text, value, 0, 99))
                return nullptr;
            year.yearInCentury = value;
            // Without a century, 0 to 68 fall in 2000 to 2068 and 69 to 99 in 1969 to 1999: "24"
            // gives 124, "70" gives 70.
            if (year.century >= 0)
                time->tm_year = year.century * 100 + value - 1900;
            else
                time->tm_year = value < 69 ? value + 100 : value;
            break;
        default: // %p, any other letter, and a format ending in "%"
            return nullptr;
        }
        // The year parts are handed on, so a century read outside the composite still applies to
        // the %y inside %D.
        if (composite && !(text = parse(text, composite, time, year)))
            return nullptr;
    }
    return text;
}

} // namespace

const char* strptime(const char* text, const char* format, struct tm* time)
{
    if (!text || !format || !time)
        return nullptr;
    // Fresh for each call, so no century carries over from an earlier parse. The result points at
    // the first unread character; text left over is no failure.
    YearParts year;
    return parse(text, format, time, year);
}

} // namespace TimeParser
