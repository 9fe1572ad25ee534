/*
 * Checks how attribute texts become numbers and booleans and how values become text again. A
 * reader gets a default from its caller and returns it when the text holds nothing usable, while
 * text after a leading integer is ignored. Floating-point text first gets a canonical form with a
 * decimal point, so the result doesn't depend on the locale.
 */
#include <gtest/gtest.h>


#include "XMLTestSupport.h"
#include "qoXMLConversion.h"

using qoString::IString;
using namespace qoXML;

namespace {

std::wstring wide(const IString& s)
{
    return std::wstring(s.asWChar(), s.length());
}

} // namespace

TEST(XMLConversion, CanonicalFloatingPointForms)
{
    struct Case { const wchar_t* text; const wchar_t* canonical; double value; };
    // When both marks occur, the last one is the decimal mark and the other is dropped, so 1.234,5
    // and 1,234.5 both give 1234.5. A lone comma is a decimal mark, as in -2,5, and spaces vanish.
    const Case cases[] = {
        {L"1.234,5", L"1234.5", 1234.5},
        {L"1,234.5", L"1234.5", 1234.5},
        {L"12 345,6", L"12345.6", 12345.6},
        {L" 12 ", L"12", 12},
        {L"1e5", L"1e5", 100000},
        {L"-2,5", L"-2.5", -2.5},
        {L"0", L"0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text '" << IString(c.text).asUTF8() << "'");
        EXPECT_EQ(wide(CanonicalizeFloatingPointNumber(c.text)), c.canonical);
        // The default -99 isn't among the expected values, so a failed read can't pass unnoticed.
        EXPECT_DOUBLE_EQ(StringToDouble(c.text, -99), c.value);
    }
    // Text without digits leaves a lone point, which isn't a number, so the conversions below give
    // their defaults.
    EXPECT_EQ(wide(CanonicalizeFloatingPointNumber(L"abc")), L".");
    EXPECT_EQ(StringToDouble(L"abc", -99), -99);
    EXPECT_EQ(StringToDouble(L"", -99), -99);
    EXPECT_EQ(StringToFloat(L"abc", 3.5f), 3.5f);
    EXPECT_EQ(StringToFloat(L"0,25", 3.5f), 0.25f);
}

TEST(XMLConversion, IntegerTexts)
{
    struct Case { const char* name; const wchar_t* text; unsigned defaultValue; unsigned byte; };
    // A value above 255 isn't cut to its low byte: 256 gives the default 7, where truncation would
    // give 0.
    const Case bytes[] = {
        {"above 255 gives the default", L"256", 7, 7},
        {"empty gives the default", L"", 7, 7},
        {"zero read is zero", L"0", 7, 0},
        {"hex prefix", L"0x1F", 0, 31},
        {"trailing text ignored", L"12abc", 0, 12},
        {"hex digits without prefix read nothing", L"ff", 9, 9},
        {"255 fits", L"255", 1, 255},
    };
    for (const Case& c : bytes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unsigned(StringToByte(c.text, uint8_t(c.defaultValue))), c.byte);
    }

    EXPECT_EQ(StringToUnsignedLongInteger(L"0X10", 5), 16u);
    // The largest 64-bit unsigned value, which a detour through a signed type or a double would
    // spoil.
    EXPECT_EQ(StringToUnsignedLongInteger(L"18446744073709551615", 5), 18446744073709551615ull);
    EXPECT_EQ(StringToUnsignedLongInteger(L"x", 5), 5u);
    EXPECT_EQ(StringToLongInteger(L"-42", 5), -42);
    EXPECT_EQ(StringToLongInteger(L"0x10", 5), 0); // always base 10: the 0 is read
    EXPECT_EQ(StringToLongInteger(L"z", 5), 5);
    EXPECT_EQ(StringToInteger(L"-17 apples", 3), -17);
    EXPECT_EQ(StringToInteger(L"apples 17", 3), 3);
    EXPECT_EQ(StringToUnsignedInteger(L"30", 3), 30u);
    EXPECT_EQ(StringToUnsignedInteger(L"", 3), 3u);
}

TEST(XMLConversion, BooleanTexts)
{
    struct Case { const wchar_t* text; bool defaultValue; bool result; };
    // The digits 1 and 0 aren't booleans. Each is paired with the default that its usual meaning
    // would match, and the empty text with both.
    const Case cases[] = {
        {L"YES", false, true}, {L"True", false, true}, {L"1", false, false}, {L"", false, false},
        {L"No", true, false},  {L"FALSE", true, false}, {L"0", true, true},  {L"", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << IString(c.text).asUTF8() << "' default " << c.defaultValue);
        EXPECT_EQ(StringToBoolean(c.text, c.defaultValue), c.result);
    }
    EXPECT_TRUE(StringIs(L"UserPreferences", L"userpreferences"));
    EXPECT_FALSE(StringIs(L"bool2", L"bool"));
}

TEST(XMLConversion, NumbersToText)
{
    EXPECT_EQ(wide(BooleanToString(true)), L"true");
    EXPECT_EQ(wide(BooleanToString(false)), L"false");
    EXPECT_EQ(wide(FloatToString(0.5f, 3)), L"0.500");
    EXPECT_EQ(wide(IntegerToString(-12)), L"-12");
    // Lies above 2147483647, the largest signed 32-bit value, so printing it as signed would give
    // a negative number.
    EXPECT_EQ(wide(UnsignedIntegerToString(4000000000u)), L"4000000000");
}

// A desktop session with a decimal comma must not change stored numbers.
TEST(XMLConversion, NumbersIgnoreTheDecimalCommaLocale)
{
    // Lives until the end of the test, so each conversion below runs under this locale.
    CommaLocale comma;
    ASSERT_TRUE(comma.active());
    EXPECT_EQ(wide(FloatToString(1.25f, 2)), L"1.25");
    EXPECT_DOUBLE_EQ(StringToDouble(L"1.25", 0), 1.25);
    EXPECT_EQ(StringToFloat(L"0.5", 0), 0.5f);
    EXPECT_DOUBLE_EQ(StringToDouble(L"1.234,5", 0), 1234.5);
}
