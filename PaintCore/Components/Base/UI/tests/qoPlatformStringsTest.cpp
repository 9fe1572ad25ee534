/*
 * Checks the conversions between wide text, qoString and QString, and the formatting and reading
 * of numbers. Number text depends on Qt's default locale, which is shared by the whole process:
 * the fixture sets the C locale before a test, and a GermanLocale object switches to decimal
 * commas for the rest of its scope.
 */
#include "qoNSString.h"
#include "qoNumberFormatter.h"

#include <gtest/gtest.h>

#include <string>

#include <QLocale>

#include "TempTree.h"
#include "qoPathText.h"

namespace {

// Makes the user's locale German for one test.
class GermanLocale {
public:
    GermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Returns to the C locale, the one SetUp chose, rather than to a remembered one.
    ~GermanLocale() { QLocale::setDefault(QLocale::c()); }
};

class PlatformStrings : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(PlatformStrings, WideTextSurvivesTheRoundTrip)
{
    // The last two symbols lie beyond U+FFFF, so QString holds them as surrogate pairs that have
    // to be joined again on the way back.
    const wchar_t text[] = L"Pinsel \u00e9\u20ac \U0001F58C\U00010348 end";
    const QString string = qoNSString::stringWithWCString(text);
    EXPECT_EQ(qoNSString::WCString(string), text);
    EXPECT_EQ(std::wstring(qoNSString::IString(qoNSString::stringWithIString(qoString::IString(text))).asWChar()),
              text);
    EXPECT_EQ(qoNSString::stringWithWCString(text, 6), "Pinsel");

    // One unpaired surrogate empties the whole result; the letters around it are not kept. A null
    // pointer gives an empty string too.
    const wchar_t lone[] = {L'a', wchar_t(0xD800), L'b', 0};
    EXPECT_TRUE(qoNSString::stringWithWCString(lone).isEmpty()) << "UTF-8 cannot carry a lone surrogate";
    EXPECT_TRUE(qoNSString::stringWithWCString(nullptr).isEmpty());

    wchar_t buffer[8];
    wmemset(buffer, L'#', 8);
    // The limit of 4 does not count the terminator: four letters and a null fill buffer[0] to
    // buffer[4], so the caller needs room for five. buffer[5] must stay untouched.
    qoNSString::getWCString(QStringLiteral("abcdefghij"), buffer, 4);
    EXPECT_EQ(std::wstring(buffer), L"abcd");
    EXPECT_EQ(buffer[5], L'#');
    qoNSString::getWCString(QStringLiteral("xy"), buffer);
    EXPECT_EQ(std::wstring(buffer), L"xy");
}

// What names show: a byte that no text holds, as U+FFFD.
TEST_F(PlatformStrings, NamesInNoEncodingShowAsText)
{
    const qoString::IString name = qoOS::fromUTF8("/tmp/bad\xFF_001.png");
    EXPECT_EQ(qoNSString::stringWithIString(name), QString::fromUtf8("/tmp/bad\uFFFD_001.png"));
    // "/tmp/bad" has 8 characters, so a length of 9 takes in the bad byte, which counts as one
    // wide character.
    EXPECT_EQ(qoNSString::stringWithWCString(name.asWChar(), 9), QString::fromUtf8("/tmp/bad\uFFFD"));
}

TEST_F(PlatformStrings, ByteSizes)
{
    // Units are powers of 1024, but the next one starts at 1000 of the last: 1023999 / 1024 rounds
    // to "1000 KB", while 1024000 is exactly 1000 KB and becomes 0.98, shown as "1.0 MB". 102350
    // bytes still get a decimal, and 204800, or 200 KB, gets none.
    const struct {
        long long size;
        const char* text;
    } cases[] = {
        {0, "0.0 KB"},          {512, "0.5 KB"},           {102350, "100.0 KB"},
        {204800, "200 KB"},     {1023999, "1000 KB"},      {1024000, "1.0 MB"},
        {1048575999, "1000.0 MB"}, {1048576000, "1.0 GB"}, {1073741824, "1.0 GB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qoNSString::stringAsFormattedByteSize(c.size), c.text) << c.size;
    GermanLocale german;
    EXPECT_EQ(qoNSString::stringAsFormattedByteSize(512), "0,5 KB");
}

TEST_F(PlatformStrings, NumberFormatting)
{
    using F = qoNumberFormatter;
    // The second argument is the number of decimals and the third drops trailing zeros: with two
    // decimals, 3 gives "3.00" without it and 12 gives "12%" with it. kByteSize ignores both, as 5
    // and 0 decimals alike print one.
    const struct {
        F formatter;
        double value;
        const char* text;
    } cases[] = {
        {F(F::kPercent, 2, true), 12.5, "12.5%"},
        {F(F::kPercent, 2, true), 12, "12%"},
        {F(F::kDegrees, 0, false), 45.4, "45\u00b0"},
        {F(F::kPlain, 3, true), 2.5, "2.5"},
        {F(F::kPlain, 3, true), 3, "3"},
        {F(F::kPlain, 0, true), 100, "100"},
        {F(F::kPlain, 2, true), 10.1, "10.1"},
        {F(F::kPlain, 2, false), 3, "3.00"},
        {F(F::kPlain, 1, false), 150, "150.0"},
        {F(F::kPlain, 4, true), -0.25, "-0.25"},
        {F(F::kByteSize, 5, true), 511.6, "0.5 KB"},
        {F(F::kByteSize, 0, false), 1073741824.0, "1.0 GB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toStd(c.formatter.format(c.value, false)), c.text) << c.text;

    // From here on only the calls that pass true use the comma.
    GermanLocale german;
    EXPECT_EQ(toStd(F(F::kPlain, 1, false).format(150, true)), "150,0");
    EXPECT_EQ(toStd(F(F::kPercent, 2, true).format(12.5, true)), "12,5%");
    EXPECT_EQ(toStd(F(F::kPlain, 2, true).format(7, true)), "7");
    EXPECT_EQ(toStd(F(F::kPlain, 1, false).format(150, false)), "150.0") << "unlocalised stays plain";
}

TEST_F(PlatformStrings, LocalizedFloatValueReadsTheLeadingNumber)
{
    // Leading blanks are skipped and reading stops at the first character that does not fit: "
    // -2.25e2x" gives -225. An exponent without digits is ignored, so "1e" is 1, and text without
    // a number gives 0.
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"3.5", 3.5f},   {"  -2.25e2x", -225.0f}, {"abc", 0.0f}, {".5", 0.5f},
        {"7.", 7.0f},    {"12px", 12.0f},         {"", 0.0f},    {"1e", 1.0f},
        {"+4", 4.0f},    {"-", 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(qoNSString::localizedFloatValue(QString::fromUtf8(c.text)), c.value) << c.text;
    GermanLocale german;
    EXPECT_FLOAT_EQ(qoNSString::localizedFloatValue(QStringLiteral("3,5")), 3.5f);
    // The point is not the German decimal sign, so reading ends after the 3.
    EXPECT_FLOAT_EQ(qoNSString::localizedFloatValue(QStringLiteral("3.5")), 3.0f);
}

} // namespace
