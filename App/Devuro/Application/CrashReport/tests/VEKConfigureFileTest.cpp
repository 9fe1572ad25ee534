// The counters file: its exact text, what a damaged file gives, and the
// reader under mutated input.

#include <algorithm>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "FuzzDriver.h"
#include "VEKConfigureFile.h"

using qoVEK::VEKCounters;

namespace {

// Builds the string from the returned length, so it doesn't depend on a terminator in the buffer.
// A text that doesn't fit has length 0 and would come back as an empty string.
std::string format(const VEKCounters& counters)
{
    char buffer[qoVEK::kMaxTextLength];
    const size_t length = qoVEK::formatVEKConfigure(counters, buffer, sizeof buffer);
    return std::string(buffer, length);
}

// The arguments follow the order of the file's lines, so a call reads like the text it stands for:
// counters(1, 3, 2, 5, 12) is CrashCount=1 down to CalUpTime=12.
VEKCounters counters(uint32_t crashes, uint32_t starts, uint32_t closes, int64_t up, int64_t calendar)
{
    VEKCounters c;
    c.crashCount = crashes;
    c.sessionStartCount = starts;
    c.cleanCloseCount = closes;
    c.upTime = up;
    c.calUpTime = calendar;
    return c;
}

// Pins the written text byte for byte: the key spelling, the order, no blanks, and a line end
// after the last line too, without which the reader would refuse that line.
TEST(VEKConfigureFile, WritesTheFiveLinesInOrder)
{
    EXPECT_EQ(format(counters(1, 3, 2, 5, 12)),
              "CrashCount=1\nSessionStartCount=3\nCleanCloseCount=2\nUpTime=5\nCalUpTime=12\n");
    // The largest values give the longest text for non-negative counters: 22 + 29 + 27 + 27 + 30 =
    // 135 bytes. They show that kMaxTextLength has room for it and that counts are written as
    // unsigned.
    const uint32_t most = std::numeric_limits<uint32_t>::max();
    const int64_t longest = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(format(counters(most, most, most, longest, longest)),
              "CrashCount=4294967295\nSessionStartCount=4294967295\nCleanCloseCount=4294967295\n"
              "UpTime=9223372036854775807\nCalUpTime=9223372036854775807\n");
    // Twenty bytes hold the first line (13 bytes) but not the second (20 more). The answer must be
    // 0 and not 13, since a partial file would read back as counters lost.
    char small[20];
    EXPECT_EQ(qoVEK::formatVEKConfigure(counters(1, 3, 2, 5, 12), small, sizeof small), 0u) << "cut, not written";
}

// One text with the counters it must give and the problems it must report. Problems are line
// numbers, counted from 1, for lines that belong to no key or repeat one, followed by the keys
// left at 0 in the order in which they are written.
struct DamageCase
{
    const char* name;
    std::string text;
    VEKCounters expected;
    std::vector<std::string> problems;
};

// Damage costs the values it touches and no others: a key that is missing or refused counts from
// 0, and the remaining keys keep what their lines say.
TEST(VEKConfigureFile, WhatDoesNotReadCountsFromZero)
{
    const char* good = "CrashCount=1\nSessionStartCount=3\nCleanCloseCount=2\nUpTime=5\nCalUpTime=12\n";
    // A line counts once its line end is there, because CalUpTime=50 at the end of a cut file may
    // have been 500. A value is digits alone: a sign, a blank, a letter, a carriage return or a
    // zero byte refuses it. A number past the field's range gives 0 and is not clamped, so
    // 4294967296 crashes read as 0 while 4294967295 is kept. The zero byte case passes its length,
    // 14 + 20 = 34, since a string built from the bare literal would end at that byte.
    const std::vector<DamageCase> cases = {
        {"well formed", good, counters(1, 3, 2, 5, 12), {}},
        {"without the last line end: cut", "CrashCount=1\nSessionStartCount=3\nCleanCloseCount=2\nUpTime=5\nCalUpTime=12",
         counters(1, 3, 2, 5, 0), {"CalUpTime"}},
        {"cut inside the last value", "CrashCount=1\nSessionStartCount=3\nCleanCloseCount=2\nUpTime=5\nCalUpTime=50",
         counters(1, 3, 2, 5, 0), {"CalUpTime"}},
        {"in another order", "UpTime=5\nCalUpTime=12\nCrashCount=1\nSessionStartCount=3\nCleanCloseCount=2\n",
         counters(1, 3, 2, 5, 12), {}},
        {"cut mid-line", "CrashCount=1\nSessionStartCount=3\nCleanClo", counters(1, 3, 0, 0, 0),
         {"line 3", "CleanCloseCount", "UpTime", "CalUpTime"}},
        {"cut after a key", "CrashCount=1\nSessionStartCount=", counters(1, 0, 0, 0, 0),
         {"SessionStartCount", "CleanCloseCount", "UpTime", "CalUpTime"}},
        {"letters", "CrashCount=one\nSessionStartCount=3\nCleanCloseCount=2x\nUpTime=5\nCalUpTime=12\n",
         counters(0, 3, 0, 5, 12), {"CrashCount", "CleanCloseCount"}},
        {"negative values", "CrashCount=1\nSessionStartCount=3\nCleanCloseCount=2\nUpTime=-5\nCalUpTime=-1\n",
         counters(1, 3, 2, 0, 0), {"UpTime", "CalUpTime"}},
        {"signs and blanks", "CrashCount=+1\nSessionStartCount= 3\nCleanCloseCount=2 \nUpTime=5\nCalUpTime=12\n",
         counters(0, 0, 0, 5, 12), {"CrashCount", "SessionStartCount", "CleanCloseCount"}},
        {"a count past 32 bits",
         "CrashCount=4294967296\nSessionStartCount=4294967295\nCleanCloseCount=2\nUpTime=5\nCalUpTime=12\n",
         counters(0, 4294967295u, 2, 5, 12), {"CrashCount"}},
        {"times past 64 bits",
         "CrashCount=1\nSessionStartCount=3\nCleanCloseCount=2\nUpTime=9223372036854775808\n"
         "CalUpTime=99999999999999999999999\n",
         counters(1, 3, 2, 0, 0), {"UpTime", "CalUpTime"}},
        {"the largest time", "CrashCount=1\nSessionStartCount=3\nCleanCloseCount=2\nUpTime=9223372036854775807\n"
                             "CalUpTime=12\n",
         counters(1, 3, 2, std::numeric_limits<int64_t>::max(), 12), {}},
        {"missing lines", "CrashCount=2\nUpTime=7\n", counters(2, 0, 0, 7, 0),
         {"SessionStartCount", "CleanCloseCount", "CalUpTime"}},
        {"empty", "", counters(0, 0, 0, 0, 0),
         {"CrashCount", "SessionStartCount", "CleanCloseCount", "UpTime", "CalUpTime"}},
        {"a key twice: the first holds",
         "CrashCount=1\nCrashCount=9\nSessionStartCount=3\nCleanCloseCount=2\nUpTime=5\nCalUpTime=12\n",
         counters(1, 3, 2, 5, 12), {"line 2"}},
        {"an unknown line", "CrashCount=1\nSessionStartCount=3\nColour=red\nCleanCloseCount=2\nUpTime=5\nCalUpTime=12\n",
         counters(1, 3, 2, 5, 12), {"line 3"}},
        {"carriage returns", "CrashCount=1\r\nSessionStartCount=3\nCleanCloseCount=2\nUpTime=5\nCalUpTime=12\n",
         counters(0, 3, 2, 5, 12), {"CrashCount"}},
        {"a zero byte in a value", std::string("CrashCount=1\0\nSessionStartCount=3\n", 34), counters(0, 3, 0, 0, 0),
         {"CrashCount", "CleanCloseCount", "UpTime", "CalUpTime"}},
    };
    for (const DamageCase& c : cases) {
        // A new list for each case keeps one case's problems out of the next comparison.
        std::vector<std::string> problems;
        EXPECT_EQ(qoVEK::parseVEKConfigure(c.text, problems), c.expected) << c.name;
        // Compares the whole list, so an extra problem or another order fails as well as a missing
        // one.
        EXPECT_EQ(problems, c.problems) << c.name;
    }
}

TEST(VEKConfigureFile, ReadsBackWhatItWrites)
{
    // A fixed seed repeats the same draws on each run, so a failing sample can be met again.
    std::mt19937_64 random(20240611);
    const uint32_t most = std::numeric_limits<uint32_t>::max();
    const int64_t longest = std::numeric_limits<int64_t>::max();
    // The two ends of the range are put in by hand, as random draws would hardly hit them.
    std::vector<VEKCounters> samples = {counters(0, 0, 0, 0, 0), counters(most, most, most, longest, longest)};
    // Shifting by at least 1 clears the sign bit, since the reader refuses negative times. The
    // last field shifts by 1 to 63, which spreads its values from 63 bits down to a single bit and
    // so covers numbers of many lengths.
    for (int i = 0; i < 200; ++i)
        samples.push_back(counters(uint32_t(random()), uint32_t(random()), uint32_t(random()),
                                   int64_t(random() >> 1), int64_t(random() >> (1 + random() % 63))));
    for (const VEKCounters& sample : samples) {
        std::vector<std::string> problems;
        EXPECT_EQ(qoVEK::parseVEKConfigure(format(sample), problems), sample) << format(sample);
        // A sample value of 0 equals what a refused line gives, so equality alone would not show
        // that the line was read. The empty list does.
        EXPECT_TRUE(problems.empty());
    }
}

// Under mutation every value taken comes from the first line of its key, as
// that line's digits, and every other one is 0 and named.
TEST(VEKConfigureFile, FuzzedTextTakesOnlyWellFormedLines)
{
    const std::string good = format(counters(1, 3, 2, 5, 12));
    // The second seed stops after 30 bytes: 13 for the first line and the 17 letters of
    // SessionStartCount, just before its equals sign. Mutation thus also starts from a cut file.
    const std::vector<FuzzBytes> seeds = {FuzzBytes(good.begin(), good.end()),
                                          FuzzBytes(good.begin(), good.begin() + 30)};
    const char* keys[5] = {"CrashCount", "SessionStartCount", "CleanCloseCount", "UpTime", "CalUpTime"};
    FuzzOptions options;
    options.seconds = fuzzSeconds(1);
    const int runs = runFuzz(seeds, [&](const FuzzBytes& bytes) {
        const std::string text(bytes.begin(), bytes.end());
        std::vector<std::string> problems;
        const VEKCounters read = qoVEK::parseVEKConfigure(text, problems);
        // Stands in the order of keys, because the loop below joins the two by index. int64_t
        // holds the 32-bit counts unchanged.
        const int64_t values[5] = {read.crashCount, read.sessionStartCount, read.cleanCloseCount, read.upTime,
                                   read.calUpTime};
        std::vector<std::string> lines;
        // Splits without the reader's help, to have an independent view of the text. Without a
        // further line end, find gives npos and min brings it back to the end, so a last
        // unfinished line is listed too.
        for (size_t start = 0; start < text.size();) {
            const size_t end = std::min(text.find('\n', start), text.size());
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        for (int i = 0; i < 5; ++i) {
            // A key that was named must have given 0. One that was not named must be traced to a
            // line below.
            if (std::find(problems.begin(), problems.end(), keys[i]) != problems.end()) {
                ASSERT_EQ(values[i], 0) << keys[i];
                continue;
            }
            // Takes the first line whose text before the equals sign is the whole key. A longer or
            // shorter name doesn't match, and a repeated key is judged by its first line.
            auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
                const size_t equals = l.find('=');
                return equals != std::string::npos && l.compare(0, equals, keys[i]) == 0;
            });
            ASSERT_NE(line, lines.end()) << keys[i] << " read from nowhere in " << text;
            std::string digits = line->substr(line->find('=') + 1);
            // Drops leading zeros but keeps the last digit: 007 becomes 7, and 000 becomes 0,
            // where find_first_not_of gives npos and min takes size - 1 = 2. The result can then
            // be compared with to_string, which writes no leading zeros.
            digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
            ASSERT_EQ(digits, std::to_string(values[i])) << keys[i] << " in " << text;
        }
    }, options);
    // Two seeds go in, so a count of 2 or less fails the test.
    EXPECT_GT(runs, 2);
}

} // namespace
