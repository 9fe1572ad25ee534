// What the crash handler writes without the C library's formatting: numbers,
// escaped XML, cut texts, the calendar of the crash folder's name, and the
// crash folder's parents.

#include <climits>
#include <cstdio>
#include <functional>
#include <cstdint>
#include <ctime>
#include <random>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "TempTree.h"
#include "VEKClock.h"
#include "VEKFolders.h"
#include "VEKSignalText.h"

using qoVEK::VEKSignalText;

namespace {

TEST(VEKSignalText, WritesNumbersAndEscapedText)
{
    struct Case
    {
        const char* name;
        std::function<void(VEKSignalText&)> write;
        const char* expected;
    };
    // INT64_MIN has no positive counterpart in int64_t, so its digits show that the sign is
    // handled without a plain negation. The padding is a least width: 7 in 4 places is 0007, while
    // 12345 in 2 keeps its five digits.
    const std::vector<Case> cases = {
        {"zero", [](VEKSignalText& t) { t.addUnsigned(0); }, "0"},
        {"the largest unsigned", [](VEKSignalText& t) { t.addUnsigned(UINT64_MAX); }, "18446744073709551615"},
        {"minus one", [](VEKSignalText& t) { t.addSigned(-1); }, "-1"},
        {"the smallest signed", [](VEKSignalText& t) { t.addSigned(INT64_MIN); }, "-9223372036854775808"},
        {"padded", [](VEKSignalText& t) { t.addPadded(7, 4).add('-').addPadded(12345, 2); }, "0007-12345"},
        {"hex", [](VEKSignalText& t) { t.addHex(0).add(' ').addHex(0xdeadbeef); }, "0x0 0xdeadbeef"},
        {"XML", [](VEKSignalText& t) { t.addXMLEscaped("a\"b<c>&d"); }, "a&quot;b&lt;c&gt;&amp;d"},
    };
    for (const Case& c : cases) {
        // Larger than the longest expected text, so cut() must stay false in all these cases.
        char buffer[64];
        VEKSignalText text(buffer, sizeof buffer);
        c.write(text);
        EXPECT_STREQ(text.text(), c.expected) << c.name;
        EXPECT_FALSE(text.cut()) << c.name;
    }

    // Five bytes hold four characters and the terminator. The second add comes after the cut and
    // must change nothing, and length() counts the characters kept, not those offered.
    char small[5];
    VEKSignalText text(small, sizeof small);
    text.add("abcdefgh").add("more");
    EXPECT_STREQ(text.text(), "abcd");
    EXPECT_TRUE(text.cut());
    EXPECT_EQ(text.length(), 4u);
}

// Puts the calendar fields into one comparable text. The year is cast because %lld takes exactly a
// long long.
std::string civil(int64_t seconds)
{
    const qoVEK::VEKCivilTime t = qoVEK::vekCivilTime(seconds);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02d %02d:%02d:%02d", static_cast<long long>(t.year), t.month,
                  t.day, t.hour, t.minute, t.second);
    return buffer;
}

TEST(VEKCivilTime, NamedDates)
{
    // -1 checks that seconds before 1970 round down to the day before. 2000 and 2400 are leap
    // years as multiples of 400, while 2100 is not, so its February ends with the 28th.
    const std::vector<std::pair<int64_t, const char*>> cases = {
        {0, "1970-01-01 00:00:00"},
        {-1, "1969-12-31 23:59:59"},
        {951782400, "2000-02-29 00:00:00"},
        {946684799, "1999-12-31 23:59:59"},
        {4107542400, "2100-03-01 00:00:00"},
        {13574563200, "2400-02-29 00:00:00"},
        {1000000000, "2001-09-09 01:46:40"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(civil(c.first), c.second) << c.first;
}

// The C library's calendar as the independent reference.
TEST(VEKCivilTime, AgreesWithTheCLibrary)
{
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // The remainder is taken unsigned and then moved down, which gives -6000000000 to
        // 13999999999 seconds, about the years 1779 to 2413. That covers both kinds of century
        // year and times before 1970.
        const int64_t seconds = int64_t(random() % 20000000000ull) - 6000000000ll;
        const time_t t = time_t(seconds);
        tm reference{};
        ASSERT_TRUE(gmtime_r(&t, &reference));
        char expected[64];
        // tm counts years from 1900 and months from 0, hence the two corrections.
        std::snprintf(expected, sizeof expected, "%04d-%02d-%02d %02d:%02d:%02d", reference.tm_year + 1900,
                      reference.tm_mon + 1, reference.tm_mday, reference.tm_hour, reference.tm_min, reference.tm_sec);
        ASSERT_EQ(civil(seconds), expected) << seconds;
    }
}

class VEKFolders : public TempTree
{
protected:
    // The permission bits of a path in the temporary tree, or -1 when it can't be read, which
    // equals no mode and so fails a comparison.
    int mode(const std::string& relative) const
    {
        struct stat info;
        return stat(path(relative).c_str(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    }
};

TEST_F(VEKFolders, MakesMissingParentsPrivateAndStopsAtAFile)
{
    makeDir("kept");
    EXPECT_TRUE(qoVEK::vekMakeFolders(path("kept/a/b/c").c_str()));
    EXPECT_EQ(mode("kept"), 0755) << "an existing parent keeps its mode";
    // The folder in the middle and the last one are both checked, since each is created separately
    // and must be open to its owner alone.
    EXPECT_EQ(mode("kept/a"), 0700);
    EXPECT_EQ(mode("kept/a/b/c"), 0700);
    EXPECT_TRUE(qoVEK::vekMakeFolders(path("kept/a/b/c").c_str())) << "existing folders are fine";

    writeFile("file", "x");
    // A plain file in the way makes the call fail and leaves the file where it is. A relative path
    // is refused as well.
    EXPECT_FALSE(qoVEK::vekMakeFolders(path("file/below").c_str()));
    EXPECT_FALSE(exists("file/below"));
    EXPECT_FALSE(qoVEK::vekMakeFolders("relative/folder"));
}

} // namespace
