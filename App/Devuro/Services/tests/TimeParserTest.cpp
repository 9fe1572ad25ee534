// The project's own strptime: what it reads and where it stops, as a table,
// then seeded formats and texts that must never read past their ends.

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "TimeParser.h"

namespace {

// The fields of a parse, -1 for those left alone, and how much was read
// (-1 for a failure).
struct Parsed
{
    // The year is the calendar year, but month, weekDay and yearDay keep tm's numbering from 0:
    // May is 4, Friday is 5 and the 366th day is 365.
    int read, year, month, day, hour, minute, second, weekDay, yearDay;
};

// The length read comes from the returned end pointer, with a null pointer turned into -1. After a
// failure the other fields may hold whatever was stored before the parser stopped, so callers
// should compare only read then.
Parsed parse(const char* text, const char* format)
{
    struct tm time;
    // Zero would not do as the mark for an untouched field, because 0 is a real month, hour,
    // minute, second and week day.
    std::memset(&time, 0xff, sizeof time); // every int field -1
    const char* end = TimeParser::strptime(text, format, &time);
    // The -1 is tested before 1900 is added, or an untouched year would show as 1899. The year
    // 1899 itself is therefore the one value that reads as untouched.
    return {end ? static_cast<int>(end - text) : -1,
            time.tm_year == -1 ? -1 : time.tm_year + 1900,
            time.tm_mon,
            time.tm_mday,
            time.tm_hour,
            time.tm_min,
            time.tm_sec,
            time.tm_wday,
            time.tm_yday};
}

// Comparing one string instead of nine fields makes a mismatch print the whole parse at once.
std::string describe(const Parsed& p)
{
    // Nine 32-bit ints need at most 11 characters each, 99 in all, and the fixed words add 24, so
    // the text is not cut off.
    char text[160];
    std::snprintf(text, sizeof text, "read %d: %d-%d-%d %d:%d:%d wday %d yday %d", p.read, p.year, p.month, p.day,
                  p.hour, p.minute, p.second, p.weekDay, p.yearDay);
    return text;
}

TEST(TimeParser, Table)
{
    // Stands for "left alone" in the rows below, and in the first column for a failed parse.
    const int _ = -1;
    // The first expected number is how much text was used, so leftovers count: "45" under %d reads
    // 4 and leaves the 5, while "24" under %H fails instead of giving 2. %C and %y combine in
    // either order, so "0419" under "%y%C" is 1904.
    const struct { const char* name; const char* text; const char* format; Parsed expected; } cases[] = {
        {"month names in any case", "MAY 4, 2015 13:05:00", "%B %d, %Y %H:%M:%S", {20, 2015, 4, 4, 13, 5, 0, _, _}},
        {"the comma after the month", "May, 04 2015 13:05:00", "%B, %d %Y %H:%M:%S", {21, 2015, 4, 4, 13, 5, 0, _, _}},
        {"an abbreviation", "sep 9", "%b %d", {5, _, 8, 9, _, _, _, _, _}},
        {"the full name first", "June1", "%B%d", {5, _, 5, 1, _, _, _, _, _}},
        {"a name that is no month", "Mayo 4", "%B %d", {_, _, _, _, _, _, _, _, _}},
        {"day names", "thursday Fri", "%A %a", {12, _, _, _, _, _, _, 5, _}},
        {"hour 23", "23", "%H", {2, _, _, _, 23, _, _, _, _}},
        {"hour 24 fails", "24", "%H", {_, _, _, _, _, _, _, _, _}},
        {"a third digit is left", "234", "%H", {2, _, _, _, 23, _, _, _, _}},
        {"digits stop at the limit", "45", "%d", {1, _, _, 4, _, _, _, _, _}},
        {"two digits within it", "2015", "%d", {2, _, _, 20, _, _, _, _, _}},
        {"%y 69 is 1969", "69", "%y", {2, 1969, _, _, _, _, _, _, _}},
        {"%y 68 is 2068", "68", "%y", {2, 2068, _, _, _, _, _, _, _}},
        {"%C then %y", "1904", "%C%y", {4, 1904, _, _, _, _, _, _, _}},
        {"%y then %C", "0419", "%y%C", {4, 1904, _, _, _, _, _, _, _}},
        {"%I 12 is hour 0", "12", "%I", {2, _, _, _, 0, _, _, _, _}},
        {"%I 13 fails", "13", "%I", {_, _, _, _, _, _, _, _, _}},
        {"%l 7", "7", "%l", {1, _, _, _, 7, _, _, _, _}},
        {"%p fails", "PM", "%p", {_, _, _, _, _, _, _, _, _}},
        {"%r fails", "01:02:03 PM", "%r", {_, _, _, _, _, _, _, _, _}},
        {"%S takes 61", "61", "%S", {2, _, _, _, _, _, 61, _, _}},
        {"%S 62 fails", "62", "%S", {_, _, _, _, _, _, _, _, _}},
        {"%m is stored from 0", "12", "%m", {2, _, 11, _, _, _, _, _, _}},
        {"%j is stored from 0", "366", "%j", {3, _, _, _, _, _, _, _, 365}},
        {"%U is read, not stored", "53", "%U", {2, _, _, _, _, _, _, _, _}},
        {"%D", "12/31/99", "%D", {8, 1999, 11, 31, _, _, _, _, _}},
        {"%c", "01/02/03 04:05:06", "%c", {17, 2003, 0, 2, 4, 5, 6, _, _}},
        {"%R and %T", "01:02 03:04:05", "%R %T", {14, _, _, _, 3, 4, 5, _, _}},
        {"%E and %O are skipped", "2015 07", "%EY %Od", {7, 2015, _, 7, _, _, _, _, _}},
        {"%%", "%5", "%%%d", {2, _, _, 5, _, _, _, _, _}},
        {"a space matches none", "May4", "%B %d", {4, _, 4, 4, _, _, _, _, _}},
        {"a space matches a run", "May \t\n 4", "%B %d", {8, _, 4, 4, _, _, _, _, _}},
        {"%n and %t match white space", "1 \t2", "%d%n%H", {4, _, _, 1, 2, _, _, _, _}},
        {"a literal must match", "4.5", "%d,%H", {_, _, _, _, _, _, _, _, _}},
        {"no space before a number", " 4", "%d", {_, _, _, _, _, _, _, _, _}},
        {"an unknown conversion fails", "x", "%Q", {_, _, _, _, _, _, _, _, _}},
        {"a lone % fails", "5", "%d%", {_, _, _, _, _, _, _, _, _}},
        {"the rest of the text is left", "4 and more", "%d", {1, _, _, 4, _, _, _, _, _}},
    };
    for (const auto& c : cases) {
        // Failed rows are flattened to zeros here and the result is flattened below in the same
        // way. Only the failure itself is compared, not the fields stored on the way to it.
        Parsed expected = c.expected;
        if (expected.read < 0)
            expected = {-1, 0, 0, 0, 0, 0, 0, 0, 0};
        Parsed got = parse(c.text, c.format);
        if (got.read < 0)
            got = {-1, 0, 0, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(describe(got), describe(expected)) << c.name;
    }
}

// Random formats of conversions and literals against random texts, each in
// a buffer of exactly its size, so that the sanitizers see any read past the
// end.  A parse either fails or ends inside the text.
TEST(TimeParser, SeededFormatsAndTextsStayInBounds)
{
    const char* env = std::getenv("DEVURO_FUZZ_ITERATIONS");
    // Text that is no number, zero and negative values all fall back to 20000 rounds. Only a
    // positive number changes the count.
    const unsigned long iterations = env && std::atol(env) > 0 ? std::strtoul(env, nullptr, 10) : 20000;
    // Joining pieces makes more than the listed conversions: "%" followed by "%d" becomes "%%d", a
    // literal percent sign and a d, and a "%" drawn last leaves the format ending in the middle of
    // a conversion.
    const char* const pieces[] = {"%B", "%b", "%A", "%a", "%d", "%e", "%H", "%I", "%M", "%S", "%Y", "%y", "%C",
                                  "%m", "%j", "%U", "%w", "%D", "%c", "%x", "%X", "%T", "%R", "%r", "%p", "%E",
                                  "%O", "%%", "%n", "%t", "%",  " ",  ",",  ":",  "/",  "x",  "%Z"};
    // Fragments of month and day names give near matches. The last two bytes are above 0x7f and so
    // negative where char is signed, which matters to character classification and table lookups.
    const std::string textAlphabet = "0123456789 ,:/%\tMayJunSeptemberthursdayAPM\xc3\xa9";
    unsigned long state = 19700101;
    // Gives a number from 0 to bound - 1, so bound must not be 0. The high bits are used because
    // the low bits of such a generator repeat quickly, and the shift by 33 needs a 64-bit unsigned
    // long. The fixed start makes each run draw the same sequence.
    auto next = [&state](unsigned long bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<size_t>((state >> 33) % bound);
    };
    for (unsigned long i = 0; i < iterations; ++i) {
        std::string format;
        // Draws 0 to 7 pieces, so empty formats occur too. The count is drawn once, when the loop
        // starts.
        for (size_t n = next(8); n; --n)
            format += pieces[next(sizeof pieces / sizeof pieces[0])];
        std::string text;
        for (size_t n = next(24); n; --n)
            text += textAlphabet[next(textAlphabet.size())];
        // The extra byte holds the terminator. A std::string may have spare room behind its text,
        // where a read too far would go unnoticed.
        const auto formatBuffer = std::make_unique<char[]>(format.size() + 1);
        std::memcpy(formatBuffer.get(), format.c_str(), format.size() + 1);
        const auto textBuffer = std::make_unique<char[]>(text.size() + 1);
        std::memcpy(textBuffer.get(), text.c_str(), text.size() + 1);
        struct tm time;
        std::memset(&time, 0, sizeof time);
        const char* end = TimeParser::strptime(textBuffer.get(), formatBuffer.get(), &time);
        // An end equal to text.size() is allowed, since it points at the terminator after the
        // whole text was read.
        if (end) {
            ASSERT_GE(end, textBuffer.get()) << format << " / " << text;
            ASSERT_LE(end, textBuffer.get() + text.size()) << format << " / " << text;
        }
    }
}

} // namespace
