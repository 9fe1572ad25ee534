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
    static const OpenFn real = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, "iconv_open"));
    ++gConverterOpens;
    return real(to, from);
}

using qoString::IString;

TEST(StringCache, UnchangedStringConvertsOnce)
{
    const IString s(L"h\u00e9llo \U0001F600");
    const int before = gConverterOpens;
    EXPECT_STREQ(s.asUTF8(), "h\xC3\xA9llo \xF0\x9F\x98\x80");
    const int afterFirst = gConverterOpens;
    EXPECT_GT(afterFirst, before);
    s.asUTF8();
    s.asMultibyteStoreSize(qoString::UTF8);
    free(s.copyAsMultibyte(qoString::UTF8));
    EXPECT_EQ(gConverterOpens, afterFirst);
}

TEST(StringCache, EveryChangeConvertsAgain)
{
    const unsigned short unitsX[] = {'x', 0};
    struct Case
    {
        const char* name;
        std::function<void(IString&)> change;
        const char* expected;
    };
    const Case cases[] = {
        {"append", [](IString& s) { s.append(L'!'); }, "ab!"},
        {"prepend", [](IString& s) { s.prepend(L'>'); }, ">ab"},
        {"insert", [](IString& s) { s.insert(1, L"-"); }, "a-b"},
        {"erase", [](IString& s) { s.erase(0, 1); }, "b"},
        {"replace", [](IString& s) { s.replace(0, 1, L"zz"); }, "zzb"},
        {"assign", [](IString& s) { s.assign(L"q"); }, "q"},
        {"operator=", [](IString& s) { s = IString(L"r"); }, "r"},
        {"upper case", [](IString& s) { s.toUpperCase(); }, "AB"},
        {"strip", [](IString& s) { s.strip(L'a'); }, "b"},
        {"subscript write", [](IString& s) { s[0] = L'c'; }, "cb"},
        {"format", [](IString& s) { s.format(L"%d", 42); }, "42"},
        {"from UTF-16", [&](IString& s) { s.convertFromUTF16(unitsX, 2); }, "x"},
        {"from bytes", [](IString& s) { s.assign("yz", qoString::UTF8); }, "yz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IString s(L"ab");
        s.asUTF8();
        const int before = gConverterOpens;
        c.change(s);
        EXPECT_STREQ(s.asUTF8(), c.expected);
        EXPECT_GT(gConverterOpens, before);
    }
}

TEST(StringCache, VerdictRequestAfterPlainConversionConvertsAgain)
{
    const IString s(L"abc");
    s.asUTF8();
    EXPECT_EQ(s.status(), 0);

    const int before = gConverterOpens;
    bool ok = false;
    EXPECT_STREQ(s.asUTF8(&ok), "abc");
    EXPECT_TRUE(ok);
    EXPECT_EQ(s.status(), 1);
    EXPECT_GT(gConverterOpens, before);

    const int afterVerdict = gConverterOpens;
    ok = false;
    s.asUTF8(&ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(gConverterOpens, afterVerdict);
}

TEST(StringCache, EmptyStringConvertsToEmptyBytes)
{
    const IString s;
    bool ok = false;
    EXPECT_STREQ(s.asUTF8(&ok), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(s.status(), 1);
    EXPECT_EQ(s.asMultibyteStoreSize(qoString::UTF8), 1u);
}

TEST(StringCache, UnencodableTextLeavesNoBytesAndStatusTwo)
{
    IString s(L"a");
    s.append(static_cast<wchar_t>(0xD800));
    bool ok = true;
    EXPECT_STREQ(s.asUTF8(&ok), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(s.status(), 2);
    // The failed verdict is cached too.
    const int before = gConverterOpens;
    ok = true;
    s.asUTF8(&ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(gConverterOpens, before);
}

TEST(StringCache, OtherEncodingReplacesTheCache)
{
    const ScopedThreadLocale plain("C");
    const IString s(L"caf\u00e9");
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
    EXPECT_STREQ(s.convertToCString().asChar(), "name");
    char* copy = s.copyAsMultibyte();
    EXPECT_STREQ(copy, "name");
    free(copy);
}
