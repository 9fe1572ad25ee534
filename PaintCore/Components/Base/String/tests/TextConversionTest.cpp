// The converters between wide text and bytes, and UTF-16.

#include "qoIString.h"
#include "qoTextConversion.h"

#include "ScopedThreadLocale.h"
#include "TestLocales.h"
#include "WideText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using qoString::IString;

namespace {

// A locale converter measures text, then converts it into a buffer of the
// measured size; both calls give the expected count and verdict (which starts
// out the other way), and the result is terminated.
template <class From, class To>
void expectLocaleConversion(long (*convert)(const From*, long, To*, long, bool*), const From* text,
                            const std::basic_string<To>& expected, bool expectedOk)
{
    bool ok = !expectedOk;
    // A length of -1 means zero-terminated input, and a null buffer of size 0 asks for the count
    // only. That count leaves out the terminator, so the buffer below needs one element more.
    const long count = convert(text, -1, nullptr, 0, &ok);
    EXPECT_EQ(count, static_cast<long>(expected.size()));
    EXPECT_EQ(ok, expectedOk);
    // The filler shows that the terminator was really written and was not just there from a zeroed
    // buffer.
    std::vector<To> out(count + 1, To('#'));
    ok = !expectedOk;
    EXPECT_EQ(convert(text, -1, out.data(), count + 1, &ok), count);
    EXPECT_EQ(std::basic_string<To>(out.data(), count), expected);
    EXPECT_EQ(out[count], To(0)) << "terminated";
    EXPECT_EQ(ok, expectedOk);
}

} // namespace

TEST(TextConversion, UTF8RoundTrips)
{
    // The texts cover every length of UTF-8 form: one byte for ASCII, two for U+00E9, three for
    // U+20AC and four for U+1F600 and U+10FFFF, the highest code point.
    const wchar_t* texts[] = {L"plain", L"caf\u00e9", L"\u20ac 100", L"\U0001F600\U0010FFFF", L"\u00e9\u00e9\u00e9"};
    for (const wchar_t* text : texts) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        bool ok = false;
        const long bytes = qoString::WCStoUTF8(text, static_cast<long>(wcslen(text)), nullptr, 0, &ok);
        ASSERT_GT(bytes, 0);
        EXPECT_TRUE(ok);
        // With an explicit length no terminator is counted or written, so a buffer of exactly the
        // measured size is enough, here and for the decoded text below.
        std::vector<char> encoded(bytes);
        ASSERT_EQ(qoString::WCStoUTF8(text, static_cast<long>(wcslen(text)), encoded.data(), bytes, &ok), bytes);

        ok = false;
        const long chars = qoString::UTF8toWCS(encoded.data(), bytes, nullptr, 0, false, &ok);
        EXPECT_TRUE(ok);
        std::vector<wchar_t> decoded(chars);
        ASSERT_EQ(qoString::UTF8toWCS(encoded.data(), bytes, decoded.data(), chars, false, &ok), chars);
        EXPECT_EQ(std::wstring(decoded.data(), chars), text);
    }
}

TEST(TextConversion, UTF8Decoding)
{
    // Under the C locale a correct result cannot come from the locale's own decoding; UTF-8 has to
    // be handled without it.
    const ScopedThreadLocale plain("C");
    struct Case
    {
        const char* name;
        const char* bytes;
        long length;
        bool keepBOM;
        std::wstring expected;  // as counted: the terminator too when converted
        bool ok;
    };
    // The count depends on how the input was given: "abc" with length -1 counts 4, its terminator
    // included, which is why the expected text is built with four characters. Empty input and
    // input with a bad byte count no terminator even at -1, so "a", 0xFF, "b" gives 3. A
    // byte-order mark is dropped unless the caller asks to keep it.
    const Case cases[] = {
        {"kept byte-order mark", "\xEF\xBB\xBF" "a", 4, true, L"\uFEFF" L"a", true},
        {"skipped byte-order mark", "\xEF\xBB\xBF" "a", 4, false, L"a", true},
        {"zero-terminated input counts the terminator", "abc", -1, false, std::wstring(L"abc", 4), true},
        {"zero-terminated empty input", "", -1, false, L"", true},
        {"no bytes", "abc", 0, false, L"", true},
        {"invalid byte", "a\xFF" "b", 3, false, L"a?b", false},
        {"invalid byte, zero-terminated", "a\xFF" "b", -1, false, L"a?b", false},
        {"invalid text around valid multibyte text", "\xE2\x82\xAC\xFF\xC3\xA9", 6, false, L"\u20ac?\u00e9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = !c.ok;
        const long count = qoString::UTF8toWCS(c.bytes, c.length, nullptr, 0, c.keepBOM, &ok);
        EXPECT_EQ(count, static_cast<long>(c.expected.size()));
        EXPECT_EQ(ok, c.ok);

        // One element more than expected leaves room for the terminator; the comparison below uses
        // the returned count, so the spare filler does not matter.
        std::vector<wchar_t> out(c.expected.size() + 1, L'#');
        ok = !c.ok;
        const long written =
            qoString::UTF8toWCS(c.bytes, c.length, out.data(), static_cast<long>(out.size()), c.keepBOM, &ok);
        EXPECT_EQ(std::wstring(out.data(), written), c.expected);
        EXPECT_EQ(ok, c.ok);
    }
    bool ok = true;
    // To the converter null input is a failure, whereas an IString built from null bytes reports
    // success.
    EXPECT_EQ(qoString::UTF8toWCS(nullptr, -1, nullptr, 0, false, &ok), 0);
    EXPECT_FALSE(ok);
}

TEST(TextConversion, UTF8DecodingIntoSmallBufferTruncatesAndTerminates)
{
    wchar_t out[4] = {L'#', L'#', L'#', L'#'};
    bool ok = true;
    // Six characters do not fit in four elements: three are kept, the last element takes the
    // terminator, and the false verdict reports the cut. Reading the buffer as a zero-terminated
    // string then proves that the filler in the last place was overwritten.
    EXPECT_EQ(qoString::UTF8toWCS("abcdef", 6, out, 4, false, &ok), 3);
    EXPECT_FALSE(ok);
    EXPECT_EQ(std::wstring(out), L"abc");
}

TEST(TextConversion, UTF8EncodingFailures)
{
    const wchar_t surrogate[] = {L'a', static_cast<wchar_t>(0xD800), 0};
    bool ok = true;
    // A character that cannot be encoded makes the whole call return 0, without a count for the
    // valid "a" before it.
    EXPECT_EQ(qoString::WCStoUTF8(surrogate, 2, nullptr, 0, &ok), 0);
    EXPECT_FALSE(ok);

    char small[2];
    ok = true;
    // Two characters of two bytes each need 4 bytes. Unlike decoding, encoding into a buffer that
    // is too small returns 0 and not a shortened result.
    EXPECT_EQ(qoString::WCStoUTF8(L"\u00e9\u00e9", 2, small, 2, &ok), 0);
    EXPECT_FALSE(ok);

    ok = false;
    // Empty text also returns 0, but with a true verdict, so a caller has to look at the flag to
    // tell it from a failure.
    EXPECT_EQ(qoString::WCStoUTF8(L"", -1, nullptr, 0, &ok), 0);
    EXPECT_TRUE(ok);
}

TEST(TextConversion, LocaleDecoding)
{
    // GB18030 has four-byte forms whose second and fourth bytes are ASCII digits, so a cut one
    // partly decodes again: of 81 30 the first byte becomes "?" and 30 is read as "0", and 81 30
    // 81 gives "?0?". UTF-8 cannot show this, as its continuation bytes are never ASCII.
    const std::string gb18030 = testLocales::make("zh_CN", "GB18030");
    ASSERT_FALSE(gb18030.empty());
    struct Case
    {
        const char* name;
        std::string locale;
        const char* bytes;
        std::wstring expected;
        bool ok;
    };
    // A byte that does not decode, a sequence cut off by the end of the text
    // too, becomes "?" and is stepped over alone.
    const Case cases[] = {
        {"ASCII in C", "C", "abc", L"abc", true},
        {"high byte in C", "C", "a\xE9" "b", L"a?b", false},
        {"UTF-8 in a UTF-8 locale", "C.UTF-8", "caf\xC3\xA9", L"caf\u00e9", true},
        {"bad byte in a UTF-8 locale", "C.UTF-8", "\xC3\xA9\xFF", L"\u00e9?", false},
        {"cut sequence in a UTF-8 locale", "C.UTF-8", "A\xE2\x82", L"A??", false},
        {"two- and four-byte GB18030", gb18030, "\xD6\xD0" "A\x81\x30\x81\x30", L"\u4e2d" L"A\u0080", true},
        {"GB18030 cut after two of four bytes", gb18030, "A\x81\x30", L"A?0", false},
        {"GB18030 cut after three of four bytes", gb18030, "A\x81\x30\x81", L"A?0?", false},
        {"GB18030 cut after one of two bytes", gb18030, "A\xD6", L"A?", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one row, so the former locale is back before the next row sets its own.
        const ScopedThreadLocale locale(c.locale.c_str());
        ASSERT_TRUE(locale.active());
        expectLocaleConversion(qoString::MBStoWCS, c.bytes, c.expected, c.ok);
    }
}

TEST(TextConversion, LocaleEncoding)
{
    struct Case
    {
        const char* name;
        const char* locale;
        const wchar_t* text;
        std::string expected;
        bool ok;
    };
    // A character without a form in the locale becomes a single "?" and the rest is still
    // converted, with a false verdict; encoding to UTF-8 gives up on the whole text instead.
    const Case cases[] = {
        {"ASCII in C", "C", L"abc", "abc", true},
        {"no one-byte form in C", "C", L"a\u00e9b", "a?b", false},
        {"UTF-8 locale", "C.UTF-8", L"caf\u00e9", "caf\xC3\xA9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedThreadLocale locale(c.locale);
        ASSERT_TRUE(locale.active());
        expectLocaleConversion(qoString::WCStoMBS, c.text, c.expected, c.ok);
    }
}

TEST(TextConversion, LocaleConversionRefusals)
{
    wchar_t wideOut[4];
    char byteOut[4];
    bool ok = true;
    // The length is not a way to convert a prefix: 2 for a text of four characters is refused with
    // 0.
    EXPECT_EQ(qoString::MBStoWCS("abcd", 2, nullptr, 0, &ok), 0) << "length shorter than the text";
    EXPECT_EQ(qoString::WCStoMBS(L"abcd", 2, nullptr, 0, &ok), 0) << "length shorter than the text";
    // Four characters need five elements with the terminator. The locale converters refuse a
    // buffer that is one short, while UTF8toWCS would shorten the text to fit.
    EXPECT_EQ(qoString::MBStoWCS("abcd", -1, wideOut, 4, &ok), 0) << "no room for the terminator";
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(qoString::WCStoMBS(L"abcd", -1, byteOut, 4, &ok), 0) << "no room for the terminator";
    EXPECT_FALSE(ok);
    // Null input gives 0 as well, even with a buffer to write to.
    EXPECT_EQ(qoString::MBStoWCS(nullptr, -1, wideOut, 4, &ok), 0);
    EXPECT_EQ(qoString::WCStoMBS(nullptr, -1, byteOut, 4, &ok), 0);
}

TEST(UTF16, FromWideText)
{
    struct Case
    {
        const char* name;
        std::wstring text;
        std::vector<unsigned short> units;  // with the terminator
    };
    // A character above U+FFFF becomes two units: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits
    // 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00. The two invalid kinds differ: a
    // surrogate code point ends the text, so the "b" after it is lost, but a value beyond U+10FFFF
    // is merely left out and "b" stays.
    const Case cases[] = {
        {"basic plane", L"a\u00e9", {0x61, 0xE9, 0}},
        {"surrogate pair", L"\U0001F600", {0xD83D, 0xDE00, 0}},
        {"highest code point", L"\U0010FFFF", {0xDBFF, 0xDFFF, 0}},
        {"surrogate code point ends the text", std::wstring(L"a") + wchar_t(0xDC00) + L"b", {0x61, 0}},
        {"beyond U+10FFFF left out", std::wstring(L"a") + wchar_t(0x110000) + L"b", {0x61, 0x62, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IString s;
        for (wchar_t ch : c.text)
            s.append(ch);
        unsigned short* units = nullptr;
        int count = -1;
        // Allocates the array and stores it in units; the count includes the terminator. The
        // caller owns the array and must release it with delete[].
        s.convertToUTF16(units, count);
        ASSERT_NE(units, nullptr);
        EXPECT_EQ(std::vector<unsigned short>(units, units + count), c.units);
        delete[] units;
    }

    // Starts as a pointer that is not null, so the check below proves that the call wrote it.
    // Empty text gives a null pointer and count 0, not an array holding just a terminator.
    unsigned short* units = reinterpret_cast<unsigned short*>(1);
    int count = -1;
    IString().convertToUTF16(units, count);
    EXPECT_EQ(units, nullptr);
    EXPECT_EQ(count, 0);
}

TEST(UTF16, ToWideText)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned short> units;
        std::wstring expected;
    };
    // Decoding stops at the first surrogate without its partner and keeps what came before: 0x61,
    // 0xD83D, 0x62 gives "a", without the "b". A zero unit ends the text too, so the count may
    // include a terminator or not.
    const Case cases[] = {
        {"surrogate pair", {0xD83D, 0xDE00}, L"\U0001F600"},
        {"lone low surrogate", {0xDC00}, L""},
        {"high surrogate at the end", {0x61, 0xD83D}, L"a"},
        {"high surrogate before a plain unit", {0x61, 0xD83D, 0x62}, L"a"},
        {"zero unit ends the text", {0x61, 0, 0x62}, L"a"},
        {"with terminator", {0x61, 0xE9, 0}, L"a\u00e9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old text must be replaced even when nothing can be decoded, as with the lone low
        // surrogate.
        IString s(L"old");
        s.convertFromUTF16(c.units.data(), static_cast<int>(c.units.size()));
        EXPECT_EQ(wide(s), c.expected);
    }
    IString s(L"old");
    // With a null pointer the count is ignored and the string becomes empty.
    s.convertFromUTF16(nullptr, 3);
    EXPECT_TRUE(s.isEmpty());
}

TEST(UTF16, RoundTrip)
{
    // Mixes characters of one and two units; U+10000 is the lowest that needs a pair.
    const IString text(L"Layer \u00e9\u20ac \U0001F600\U00010000 end");
    unsigned short* units = nullptr;
    int count = 0;
    text.convertToUTF16(units, count);
    IString back;
    // The count from convertToUTF16 includes the terminator and can be passed on unchanged,
    // because decoding ends at the zero unit and does not add it to the text.
    back.convertFromUTF16(units, count);
    delete[] units;
    EXPECT_EQ(wide(back), wide(text));
}
