// Seeded random and mutated input for the text decoders and encoders: whatever
// the bytes or code points, a conversion stays inside its buffers, measuring and
// converting agree, and text that is valid survives a round trip.

#include "qoIString.h"
#include "qoTextConversion.h"

#include "ScopedThreadLocale.h"
#include "TestLocales.h"
#include "WideText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using qoString::IString;

namespace {

const int kTrials = 2000;

// Bytes that lead, continue, break or end UTF-8 sequences, and plain text.
const unsigned char kInterestingBytes[] = {0x00, 0x01, 0x3F, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0,
                                           0xBB, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0,
                                           0xF4, 0xF5, 0xF8, 0xFC, 0xFE, 0xFF};

wchar_t validCodePoint(std::mt19937& random)
{
    static const unsigned kRanges[][2] = {{1, 0x7F}, {0x80, 0x7FF}, {0x800, 0xD7FF}, {0xE000, 0xFFFF},
                                          {0x10000, 0x10FFFF}};
    const unsigned* range = kRanges[random() % 5];
    return static_cast<wchar_t>(range[0] + random() % (range[1] - range[0] + 1));
}

// Any 32-bit value, often a surrogate, a value past U+10FFFF or a negative one.
wchar_t anyCodePoint(std::mt19937& random)
{
    switch (random() % 5) {
    case 0:
        return static_cast<wchar_t>(0xD800 + random() % 0x800);
    case 1:
        return static_cast<wchar_t>(0x110000 + random() % 0x1000000);
    case 2:
        return static_cast<wchar_t>(static_cast<int>(random()));
    default:
        return validCodePoint(random);
    }
}

std::wstring validText(std::mt19937& random, size_t maxLength)
{
    std::wstring text(random() % (maxLength + 1), L' ');
    for (wchar_t& c : text)
        c = validCodePoint(random);
    return text;
}

std::string utf8Of(const std::wstring& text)
{
    const long n = qoString::WCStoUTF8(text.data(), static_cast<long>(text.size()), nullptr, 0, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    if (n > 0)
        qoString::WCStoUTF8(text.data(), static_cast<long>(text.size()), &bytes[0], n, nullptr);
    return bytes;
}

// Random bytes from the interesting set, or valid UTF-8 with a few bytes
// flipped, dropped, doubled or cut off at the end.
std::string mutatedBytes(std::mt19937& random)
{
    std::string bytes;
    if (random() % 2) {
        bytes.resize(random() % 24);
        for (char& b : bytes)
            b = static_cast<char>(kInterestingBytes[random() % sizeof kInterestingBytes]);
        return bytes;
    }
    bytes = utf8Of(validText(random, 12));
    for (int edits = 1 + static_cast<int>(random() % 3); edits > 0 && !bytes.empty(); --edits) {
        const size_t at = random() % bytes.size();
        switch (random() % 4) {
        case 0:
            bytes[at] = static_cast<char>(kInterestingBytes[random() % sizeof kInterestingBytes]);
            break;
        case 1:
            bytes.erase(at, 1);
            break;
        case 2:
            bytes.insert(at, 1, bytes[at]);
            break;
        default:
            bytes.resize(at);
            break;
        }
    }
    return bytes;
}

std::string withoutZeros(std::string bytes)
{
    for (char& b : bytes)
        if (b == 0)
            b = 'z';
    return bytes;
}

} // namespace

// Measuring gives at most one character per byte, converting into that room gives
// the same count, and a smaller room is never overrun (the vector is exactly the
// capacity, so the sanitizer sees any overrun).
TEST(TextRobustness, UTF8DecodingOfArbitraryBytes)
{
    std::mt19937 random(20240601);
    for (int trial = 0; trial < kTrials; ++trial) {
        const std::string bytes = mutatedBytes(random);
        const bool keepBOM = random() % 2;
        SCOPED_TRACE(testing::Message() << "trial " << trial << ", " << testing::PrintToString(bytes));
        const long n = static_cast<long>(bytes.size());
        bool ok = false;
        const long count = qoString::UTF8toWCS(bytes.data(), n, nullptr, 0, keepBOM, &ok);
        ASSERT_GE(count, 0);
        ASSERT_LE(count, n);

        std::vector<wchar_t> exact(count + 1);
        ASSERT_EQ(qoString::UTF8toWCS(bytes.data(), n, exact.data(), count + 1, keepBOM, nullptr), count);

        const long cap = static_cast<long>(random() % (count + 1));
        std::vector<wchar_t> small(cap);
        wchar_t* into = cap ? small.data() : exact.data();
        const long written = qoString::UTF8toWCS(bytes.data(), n, into, cap, keepBOM, nullptr);
        ASSERT_GE(written, 0);
        ASSERT_LE(written, cap);

        // Zero-terminated source: the count includes the terminator.
        const std::string text = withoutZeros(bytes);
        const long terminated = qoString::UTF8toWCS(text.c_str(), -1, nullptr, 0, keepBOM, nullptr);
        ASSERT_LE(terminated, static_cast<long>(text.size()) + 1);
        std::vector<wchar_t> out(terminated + 1);
        ASSERT_EQ(qoString::UTF8toWCS(text.c_str(), -1, out.data(), terminated + 1, keepBOM, nullptr), terminated);
    }
}

// Whatever the encoder accepts decodes back to the same characters; what UTF-8
// cannot carry is refused rather than written.
TEST(TextRobustness, UTF8EncodingOfArbitraryCodePoints)
{
    std::mt19937 random(777);
    for (int trial = 0; trial < kTrials; ++trial) {
        std::wstring text(1 + random() % 10, L' ');
        for (wchar_t& c : text)
            c = random() % 3 ? anyCodePoint(random) : validCodePoint(random);
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        const long n = static_cast<long>(text.size());
        bool ok = false;
        const long size = qoString::WCStoUTF8(text.data(), n, nullptr, 0, &ok);
        ASSERT_GE(size, 0);
        ASSERT_LE(size, 4 * n);
        if (size == 0) {
            EXPECT_FALSE(ok);
            continue;
        }
        EXPECT_TRUE(ok);
        std::vector<char> bytes(size);
        ASSERT_EQ(qoString::WCStoUTF8(text.data(), n, bytes.data(), size, &ok), size);
        std::vector<char> tooSmall(size - 1);
        EXPECT_EQ(qoString::WCStoUTF8(text.data(), n, size > 1 ? tooSmall.data() : bytes.data(), size - 1, &ok), 0);

        std::vector<wchar_t> back(n);
        ASSERT_EQ(qoString::UTF8toWCS(bytes.data(), size, back.data(), n, true, &ok), n);
        EXPECT_TRUE(ok);
        EXPECT_EQ(std::wstring(back.data(), n), text);
    }
}

// The locale converters in a one-byte, a UTF-8 and a GB18030 locale: the
// measured size is what the conversion writes, terminator included, and a
// buffer one short is refused untouched past its end.
TEST(TextRobustness, LocaleConversionsOfArbitraryInput)
{
    const std::string gb18030 = testLocales::make("zh_CN", "GB18030");
    ASSERT_FALSE(gb18030.empty());
    for (const std::string& name : {std::string("C"), std::string("C.UTF-8"), gb18030}) {
        ScopedThreadLocale locale(name.c_str());
        ASSERT_TRUE(locale.active()) << name;
        std::mt19937 random(4242);
        for (int trial = 0; trial < kTrials / 2; ++trial) {
            SCOPED_TRACE(testing::Message() << name << ", trial " << trial);
            const std::string bytes = withoutZeros(mutatedBytes(random));
            const long count = qoString::MBStoWCS(bytes.c_str(), -1, nullptr, 0, nullptr);
            ASSERT_GE(count, 0);
            ASSERT_LE(count, static_cast<long>(bytes.size()));
            std::vector<wchar_t> wide(count + 1, L'#');
            ASSERT_EQ(qoString::MBStoWCS(bytes.c_str(), -1, wide.data(), count + 1, nullptr), count);
            ASSERT_EQ(wide[count], 0);
            std::vector<wchar_t> shortWide(count);
            if (count > 0) {
                EXPECT_EQ(qoString::MBStoWCS(bytes.c_str(), -1, shortWide.data(), count, nullptr), 0);
            }

            std::wstring text(random() % 10, L' ');
            for (wchar_t& c : text) {
                if ((c = anyCodePoint(random)) == 0)
                    c = L'z';
            }
            const long size = qoString::WCStoMBS(text.c_str(), -1, nullptr, 0, nullptr);
            ASSERT_GE(size, 0);
            std::vector<char> out(size + 1, 'x');
            ASSERT_EQ(qoString::WCStoMBS(text.c_str(), -1, out.data(), size + 1, nullptr), size);
            ASSERT_EQ(out[size], 0);
            ASSERT_EQ(strlen(out.data()), static_cast<size_t>(size));
            std::vector<char> shortOut(size);
            if (size > 0) {
                EXPECT_EQ(qoString::WCStoMBS(text.c_str(), -1, shortOut.data(), size, nullptr), 0);
            }
        }
    }
}

// A string decoded from any bytes holds only characters UTF-8 can carry, so its
// UTF-8 form decodes back to the same string.
TEST(TextRobustness, StringsFromArbitraryBytes)
{
    std::mt19937 random(31337);
    for (int trial = 0; trial < kTrials; ++trial) {
        const std::string bytes = withoutZeros(mutatedBytes(random));
        SCOPED_TRACE(testing::Message() << "trial " << trial << ", " << testing::PrintToString(bytes));
        bool ok = false;
        const IString decoded(bytes.c_str(), qoString::UTF8, &ok);
        ASSERT_LE(decoded.length(), bytes.size());
        if (ok) {
            const size_t bom = bytes.compare(0, 3, "\xEF\xBB\xBF") ? 0 : 3;
            EXPECT_EQ(std::string(decoded.asUTF8()), bytes.substr(bom));
        }
        bool encoded = false;
        const std::string again = decoded.asUTF8(&encoded);
        EXPECT_TRUE(encoded);
        EXPECT_EQ(wide(IString(again.c_str(), qoString::UTF8)), wide(decoded));

        const IString local(bytes.c_str(), qoString::Multibyte);
        ASSERT_LE(local.length(), bytes.size());
    }
}

// Any units decode to a prefix of themselves: re-encoding what was decoded gives
// back the units before the stop.  Valid text round trips whole.
TEST(TextRobustness, UTF16OfArbitraryUnits)
{
    std::mt19937 random(65535);
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        std::vector<unsigned short> units(random() % 12);
        for (unsigned short& u : units)
            u = static_cast<unsigned short>(random() % 2 ? 0xD800 + random() % 0x800 : random() % 0x10000);
        const int count = static_cast<int>(random() % (units.size() + 2)) - 1;  // -1 ... size
        IString s;
        s.convertFromUTF16(units.empty() ? nullptr : units.data(), count);
        ASSERT_LE(s.length(), units.size());

        unsigned short* out = nullptr;
        int outCount = -1;
        s.convertToUTF16(out, outCount);
        if (s.isEmpty()) {
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(outCount, 0);
            continue;
        }
        ASSERT_NE(out, nullptr);
        ASSERT_GE(outCount, 1);
        ASSERT_LE(outCount - 1, count);
        EXPECT_EQ(out[outCount - 1], 0);
        EXPECT_TRUE(std::equal(out, out + outCount - 1, units.begin()));
        delete[] out;
    }

    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(testing::Message() << "wide trial " << trial);
        std::wstring text(1 + random() % 10, L' ');
        bool valid = true;
        for (wchar_t& c : text) {
            c = anyCodePoint(random);
            const unsigned u = static_cast<unsigned>(c);
            valid = valid && u != 0 && u <= 0x10FFFF && (u < 0xD800 || u > 0xDFFF);
        }
        unsigned short* out = nullptr;
        int count = 0;
        IString(text.c_str()).convertToUTF16(out, count);
        const std::wstring given(text.c_str());
        if (given.empty())
            continue;
        ASSERT_NE(out, nullptr);
        ASSERT_LE(count, static_cast<int>(2 * given.size() + 1));
        EXPECT_EQ(out[count - 1], 0);
        IString back;
        back.convertFromUTF16(out, count);
        if (valid) {
            EXPECT_EQ(wide(back), text);
        }
        delete[] out;
    }
}

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own printf parser aborts on malformed directives the C
// library takes (such as "%+%"), which the format runs below feed on purpose.
extern "C" const char* __asan_default_options()
{
    return "check_printf=0";
}
#endif

namespace {

// A random format of literal text (stray bytes included) and conversions with
// odd flags, widths, precisions and letters.  Every conversion takes at most
// three int arguments, so the sixteen given always suffice.
std::string randomFormat(std::mt19937& random)
{
    static const char* const kPieces[] = {"%", "%%", "%-", "%+", "% ", "%#", "%0", "%'", "%5", "%.", "%.3",
                                          "%*", "%.*", "%h", "%hh", "%y", "%k", "%!", "%\xC3\xA9", "%\xFF"};
    static const char kConversions[] = "diuxXoc";
    std::string format;
    for (int pieces = static_cast<int>(random() % 5); pieces > 0; --pieces) {
        switch (random() % 4) {
        case 0:
            format += withoutZeros(mutatedBytes(random));
            break;
        case 1:
            format += kPieces[random() % (sizeof kPieces / sizeof kPieces[0])];
            break;
        default:
            format += kPieces[random() % 14];
            format += kConversions[random() % (sizeof kConversions - 1)];
            break;
        }
    }
    return format;
}

} // namespace

// Odd formats either format or fail leaving the string as it was; they never
// read past their arguments or hang.
TEST(TextRobustness, OddFormats)
{
    std::mt19937 random(1999);
    for (int trial = 0; trial < kTrials; ++trial) {
        const std::string format = randomFormat(random);
        SCOPED_TRACE(testing::Message() << "trial " << trial << ", " << testing::PrintToString(format));
        int a[16];
        for (int& v : a)
            v = static_cast<int>(random() % 200) - 100;
        IString s(L"before");
        const int n = s.format(format.c_str(), a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10],
                               a[11], a[12], a[13], a[14], a[15]);
        if (n < 0) {
            EXPECT_EQ(wide(s), L"before");
        } else {
            EXPECT_EQ(s.length(), static_cast<size_t>(n));
        }

        const IString wideFormat(format.c_str(), qoString::UTF8);
        IString w(L"before");
        const int m = w.format(&wideFormat, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10],
                               a[11], a[12], a[13], a[14], a[15]);
        if (m < 0) {
            EXPECT_EQ(wide(w), L"before");
        } else {
            EXPECT_EQ(w.length(), static_cast<size_t>(m));
        }
    }
}

// Widths past what a result may hold are refused, the string left as it was.
// (Widths up to INT_MAX are refused too, but only after the C library has
// padded them out, which takes seconds.)
TEST(TextRobustness, HugeWidthsAreRefused)
{
    const wchar_t* const formats[] = {L"%16777217d", L"%.16777217d", L"%2147483648d", L"%99999999999999999999d",
                                      L"%.99999999999999999999d", L"%-2147483648d"};
    for (const wchar_t* format : formats) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(format)));
        IString s(L"before");
        EXPECT_EQ(s.format(format, 1), -1);
        EXPECT_EQ(wide(s), L"before");
    }
}

// Inputs the random runs above found.
TEST(TextRobustness, FoundInputs)
{
    struct Encoding { const char* name; std::wstring text; long bytes; };
    const Encoding utf8Cases[] = {
        {"first value past U+10FFFF", std::wstring(1, static_cast<wchar_t>(0x110000)), 0},
        {"value glibc writes in six bytes", L"a" + std::wstring(1, static_cast<wchar_t>(0x7FFFFFFF)), 0},
        {"last code point still encodes", std::wstring(1, static_cast<wchar_t>(0x10FFFF)), 4},
    };
    for (const Encoding& c : utf8Cases) {
        SCOPED_TRACE(c.name);
        bool ok = c.bytes == 0;
        EXPECT_EQ(qoString::WCStoUTF8(c.text.data(), static_cast<long>(c.text.size()), nullptr, 0, &ok), c.bytes);
        EXPECT_EQ(ok, c.bytes != 0);
        EXPECT_EQ(std::string(IString(c.text.c_str()).asUTF8()).size(), static_cast<size_t>(c.bytes));
    }

    struct Decoding { const char* name; std::string bytes; std::wstring expected; };
    const Decoding decodingCases[] = {
        {"lead byte F5 of an obsolete four-byte form", "x\xDB\x8F\xF5\x80\x87\xAD\xEC\xA0\xAB",
         L"x\u06CF????\uC82B"},
        {"lead byte F7, largest obsolete four-byte form", "\xF7\xBF\xBF\xBF", L"????"},
    };
    for (const Decoding& c : decodingCases) {
        SCOPED_TRACE(c.name);
        bool ok = true;
        const IString decoded(c.bytes.c_str(), qoString::UTF8, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(wide(decoded), c.expected);
    }

    // Lossy text in a UTF-8 locale whose one-byte replacement has less room than
    // the characters before the bad one need: wcstombs stopped short there.
    ScopedThreadLocale locale("C.UTF-8");
    if (!locale.active())
        GTEST_SKIP() << "no C.UTF-8 locale";
    struct Lossy { const char* name; std::wstring text; std::string expected; };
    const Lossy lossyCases[] = {
        {"five-byte form then a surrogate",
         std::wstring{static_cast<wchar_t>(0xD630CF), static_cast<wchar_t>(0xDC1A), L'5'}, "??5"},
        {"accented letters then a surrogate", std::wstring{L'\u00e9', L'\u00e9', L'\u00e9', static_cast<wchar_t>(0xDC00)},
         "????"},
    };
    for (const Lossy& c : lossyCases) {
        SCOPED_TRACE(c.name);
        bool ok = true;
        const long size = qoString::WCStoMBS(c.text.c_str(), -1, nullptr, 0, &ok);
        EXPECT_FALSE(ok);
        ASSERT_EQ(size, static_cast<long>(c.expected.size()));
        std::vector<char> out(size + 1, 'x');
        ok = true;
        EXPECT_EQ(qoString::WCStoMBS(c.text.c_str(), -1, out.data(), size + 1, &ok), size);
        EXPECT_FALSE(ok);
        EXPECT_EQ(std::string(out.data()), c.expected);
    }
}
