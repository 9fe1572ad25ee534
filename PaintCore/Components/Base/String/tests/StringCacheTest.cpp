// The byte cache of IString: one conversion per change and encoding.

#include "qoIString.h"

#include "ScopedThreadLocale.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <functional>
#include <iconv.h>
#include <string>

namespace {
int gConverterOpens = 0;
}

// Counts every converter the library opens; UTF-8 conversions open theirs
// per call, so the count shows whether the cache was used.
extern "C" iconv_t iconv_open(const char* to, const char* from)
{
    using OpenFn = iconv_t (*)(const char*, const char*);
    // RTLD_NEXT finds the definition that comes after this one, the library's own; a plain call to
    // iconv_open would come back here without end. The lookup is done once, on the first call.
    static const OpenFn real = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, "iconv_open"));
    ++gConverterOpens;
    return real(to, from);
}

using qoString::IString;

TEST(StringCache, UnchangedStringConvertsOnce)
{
    const IString s(L"h\u00e9llo \U0001F600");
    // The counter runs on across all tests in the process, so only differences from a value read
    // here mean anything.
    const int before = gConverterOpens;
    EXPECT_STREQ(s.asUTF8(), "h\xC3\xA9llo \xF0\x9F\x98\x80");
    const int afterFirst = gConverterOpens;
    EXPECT_GT(afterFirst, before);
    // Pointer, size and copy must all be served from the bytes cached by the first call, so none
    // of the three may open a converter. The copy belongs to the caller and is freed.
    s.asUTF8();
    s.asMultibyteStoreSize(qoString::UTF8);
    free(s.copyAsMultibyte(qoString::UTF8));
    EXPECT_EQ(gConverterOpens, afterFirst);
}

TEST(StringCache, EveryChangeConvertsAgain)
{
    // Plain ASCII converts without a converter, so every text here holds a
    // degree sign (no letter case, one form in every UTF-8).
    const unsigned short unitsX[] = {'x', 0xB0, 0};
    struct Case
    {
        const char* name;
        std::function<void(IString&)> change;
        const char* expected;
    };
    // One row for each way of changing the text, including a write through the subscript, which
    // changes a character without calling a named editing method. The UTF-16 row passes 3 units,
    // the terminator included.
    const Case cases[] = {
        {"append", [](IString& s) { s.append(L'!'); }, "ab\xC2\xB0!"},
        {"prepend", [](IString& s) { s.prepend(L'>'); }, ">ab\xC2\xB0"},
        {"insert", [](IString& s) { s.insert(1, L"-"); }, "a-b\xC2\xB0"},
        {"erase", [](IString& s) { s.erase(0, 1); }, "b\xC2\xB0"},
        {"replace", [](IString& s) { s.replace(0, 1, L"zz"); }, "zzb\xC2\xB0"},
        {"assign", [](IString& s) { s.assign(L"q\u00b0"); }, "q\xC2\xB0"},
        {"operator=", [](IString& s) { s = IString(L"r\u00b0"); }, "r\xC2\xB0"},
        {"upper case", [](IString& s) { s.toUpperCase(); }, "AB\xC2\xB0"},
        {"strip", [](IString& s) { s.strip(L'a'); }, "b\xC2\xB0"},
        {"subscript write", [](IString& s) { s[0] = L'c'; }, "cb\xC2\xB0"},
        {"format", [](IString& s) { s.format(L"%d\u00b0", 42); }, "42\xC2\xB0"},
        {"from UTF-16", [&](IString& s) { s.convertFromUTF16(unitsX, 3); }, "x\xC2\xB0"},
        {"from bytes", [](IString& s) { s.assign("yz\xC2\xB0", qoString::UTF8); }, "yz\xC2\xB0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IString s(L"ab\u00b0");
        // Fills the cache before the change. Without this the conversion below would be the first
        // one and would open a converter even if the change had left old bytes in the cache.
        s.asUTF8();
        const int before = gConverterOpens;
        c.change(s);
        EXPECT_STREQ(s.asUTF8(), c.expected);
        EXPECT_GT(gConverterOpens, before);
    }
}

TEST(StringCache, VerdictRequestAfterPlainConversionConvertsAgain)
{
    const IString s(L"ab\u00b0");
    s.asUTF8();
    // The status tells what the cache knows: 0 after a conversion that nobody asked a verdict for,
    // 1 after a good verdict, 2 after a bad one.
    EXPECT_EQ(s.status(), 0);

    const int before = gConverterOpens;
    // The cached bytes carry no verdict yet, so the first request for one has to convert again,
    // although the text has not changed.
    bool ok = false;
    EXPECT_STREQ(s.asUTF8(&ok), "ab\xC2\xB0");
    EXPECT_TRUE(ok);
    EXPECT_EQ(s.status(), 1);
    EXPECT_GT(gConverterOpens, before);

    const int afterVerdict = gConverterOpens;
    // Now the verdict is cached with the bytes: the flag is still written, but no converter is
    // opened.
    ok = false;
    s.asUTF8(&ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(gConverterOpens, afterVerdict);
}

TEST(StringCache, PlainASCIIConvertsWithoutAConverter)
{
    // Read before the string is built, so that decoding the bytes is covered as well as encoding
    // them.
    const int before = gConverterOpens;
    const IString s("plain text 123", qoString::UTF8);
    bool ok = false;
    EXPECT_STREQ(s.asUTF8(&ok), "plain text 123");
    EXPECT_TRUE(ok);
    EXPECT_EQ(s.status(), 1);
    EXPECT_EQ(gConverterOpens, before);
}

TEST(StringCache, EmptyStringConvertsToEmptyBytes)
{
    const IString s;
    bool ok = false;
    EXPECT_STREQ(s.asUTF8(&ok), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(s.status(), 1);
    // The store size includes the terminator, so it is 1 even for empty text.
    EXPECT_EQ(s.asMultibyteStoreSize(qoString::UTF8), 1u);
}

TEST(StringCache, UnencodableTextLeavesNoBytesAndStatusTwo)
{
    IString s(L"a");
    // A lone surrogate has no UTF-8 form. The whole result is then empty, even the valid "a"
    // before it is lost, and no "?" is put in its place.
    s.append(static_cast<wchar_t>(0xD800));
    bool ok = true;
    EXPECT_STREQ(s.asUTF8(&ok), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(s.status(), 2);
    // The failed verdict is cached too.
    const int before = gConverterOpens;
    // Set to true again, so the false below has to come from the cached verdict.
    ok = true;
    s.asUTF8(&ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(gConverterOpens, before);
}

TEST(StringCache, OtherEncodingReplacesTheCache)
{
    const ScopedThreadLocale plain("C");
    const IString s(L"caf\u00e9");
    // Puts UTF-8 bytes in the cache first. The string keeps bytes for one encoding at a time, so
    // the locale conversion below replaces them and the later asUTF8 has to open a converter
    // again.
    s.asUTF8();
    // The C locale has no form for U+00E9.
    bool ok = true;
    EXPECT_STREQ(s.asMultibyte(qoString::Multibyte, &ok), "caf?");
    EXPECT_FALSE(ok);
    EXPECT_EQ(s.status(), 2);
    // Unknown encodings behave as Multibyte and hit that cache.
    EXPECT_STREQ(s.asMultibyte(7), "caf?");

    const int before = gConverterOpens;
    EXPECT_STREQ(s.asUTF8(), "caf\xC3\xA9");
    EXPECT_GT(gConverterOpens, before);
}

TEST(StringCache, ConvertToCStringKeepsTheMultibyteBytes)
{
    const IString s(L"name");
    // The bytes handed out as a CString must still be there for the copy that follows.
    EXPECT_STREQ(s.convertToCString().asChar(), "name");
    char* copy = s.copyAsMultibyte();
    EXPECT_STREQ(copy, "name");
    free(copy);
}
