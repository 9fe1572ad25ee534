// Editing, search, comparison and decoding of IString.

#include "qoIString.h"

#include "ScopedThreadLocale.h"
#include "WideText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

using qoString::IString;

namespace {

// The table rows of the search test use npos both as "not found" and as the start that lets rfind
// look from the end.
const size_t npos = IString::npos;

// "ab", a zero character, "cd".
IString withEmbeddedZero()
{
    // The zero goes in through the one-character append, because a pointer to a wide literal
    // carries no length and its text would be taken to end at the first zero. The result has 2 + 1
    // + 2 = 5 characters.
    IString s(L"ab");
    s.append(L'\0');
    s.append(L"cd");
    return s;
}

} // namespace

TEST(IString, ConstructionAndAssignment)
{
    EXPECT_TRUE(IString().isEmpty());
    // A null pointer gives an empty string here and, through assign further down, a null one;
    // neither is an error.
    EXPECT_TRUE(IString(static_cast<const wchar_t*>(nullptr)).isEmpty());
    EXPECT_EQ(wide(IString(L'x')), L"x");

    IString s(L"abc");
    EXPECT_EQ(s.length(), 3u);
    // Both are indexes, not characters: the last one is length minus one, 3 - 1 = 2. An empty
    // string also answers 0, so last() alone does not show that there is a character to read.
    EXPECT_EQ(s.first(), 0u);
    EXPECT_EQ(s.last(), 2u);
    EXPECT_EQ(IString().last(), 0u);
    // Self-assignment has to keep the text, so assignment cannot release its own characters before
    // reading the source.
    s = s;
    EXPECT_EQ(wide(s), L"abc");
    s.assign(static_cast<const wchar_t*>(nullptr));
    EXPECT_TRUE(s.isNull());
    EXPECT_EQ(s.maxSize(), 4294967279u);
    // The returned capacity may exceed the request, hence a lower bound and not an exact number.
    EXPECT_GE(s.reserve(100), 100u);
}

TEST(IString, CopiesKeepTextAfterAZeroCharacter)
{
    const IString source = withEmbeddedZero();
    ASSERT_EQ(source.length(), 5u);
    struct Case
    {
        const char* name;
        std::function<IString()> copy;
    };
    // Each row copies the same text by another route. A route that measured the text by scanning
    // for a zero would stop after "ab" and give length 2 where 5 is expected. The operand added by
    // plus is empty and substr starts at 0 with no count, so both must yield the whole source.
    const Case cases[] = {
        {"copy constructor", [&] { return IString(source); }},
        {"assign", [&] { IString s; s.assign(source); return s; }},
        {"operator=", [&] { IString s; s = source; return s; }},
        {"plus", [&] { return qoString::plus(source, IString()); }},
        {"substr", [&] { return source.substr(0); }},
        {"append", [&] { IString s; s.append(source); return s; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IString copy = c.copy();
        EXPECT_EQ(copy.length(), 5u);
        EXPECT_TRUE(qoString::equal(copy, source));
    }
    wchar_t* raw = source.copyAsWChar();
    // The count is passed explicitly, since building the wstring from the bare pointer would stop
    // at the zero at index 2. The terminator proper is the sixth element, raw[5].
    EXPECT_EQ(std::wstring(raw, 5), wide(source));
    EXPECT_EQ(raw[5], L'\0');
    // copyAsWChar hands over a buffer that the caller owns and releases with free, not delete[].
    free(raw);
}

TEST(IString, Editing)
{
    struct Case
    {
        const char* name;
        const wchar_t* start;
        std::function<void(IString&)> edit;
        const wchar_t* expected;
    };
    // The second argument of erase and replace is a count: erase(1, 2) takes "bc" out of "abcd",
    // while remove(1) without a count cuts to the end. Appending a string to itself must read its
    // old text even if the buffer grows. The strip calls work on the front only and the rstrip
    // calls on the back only, so "xxaxx" becomes "axx" or "xxa", and blanks inside the text stay.
    // Erasing from an empty string does nothing at any of the positions tried, even 5.
    const Case cases[] = {
        {"append text", L"ab", [](IString& s) { s.append(L"cd"); }, L"abcd"},
        {"append itself", L"ab", [](IString& s) { s.append(s); }, L"abab"},
        {"prepend", L"ab", [](IString& s) { s.prepend(IString(L"xy")); }, L"xyab"},
        {"insert at end", L"ab", [](IString& s) { s.insert(2, L'c'); }, L"abc"},
        {"insert string", L"ad", [](IString& s) { s.insert(1, IString(L"bc")); }, L"abcd"},
        {"erase middle", L"abcd", [](IString& s) { s.erase(1, 2); }, L"ad"},
        {"erase to end", L"abcd", [](IString& s) { s.remove(1); }, L"a"},
        {"erase on empty", L"", [](IString& s) { s.erase(0, 1); }, L""},
        {"erase far on empty", L"", [](IString& s) { s.erase(5, 1); }, L""},
        {"replace", L"abcd", [](IString& s) { s.replace(1, 2, L"XYZ"); }, L"aXYZd"},
        {"strip leading", L"xxaxx", [](IString& s) { s.strip(L'x'); }, L"axx"},
        {"rstrip trailing", L"xxaxx", [](IString& s) { s.rstrip(L'x'); }, L"xxa"},
        {"strip everything", L"xxx", [](IString& s) { s.strip(L'x'); }, L""},
        {"strip spaces", L" \t\n\va b ", [](IString& s) { s.stripSpaces(); }, L"a b "},
        {"rstrip spaces", L" a b\r\f ", [](IString& s) { s.rstripSpaces(); }, L" a b"},
        {"lower case", L"AbC", [](IString& s) { s.toLowerCase(); }, L"abc"},
        {"upper case", L"AbC", [](IString& s) { s.toUpperCase(); }, L"ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IString s(c.start);
        // Each edit works in place on a fresh string, so no row depends on the one before.
        c.edit(s);
        EXPECT_EQ(wide(s), c.expected);
    }
}

TEST(IString, PositionsPastTheEndRaiseOutOfRange)
{
    // With three characters, position 3 is the end and still valid, as substr(3) shows by
    // returning empty text; position 4 is the first that raises.
    IString s(L"abc");
    EXPECT_THROW(s.erase(4, 1), std::out_of_range);
    EXPECT_THROW(s.remove(4), std::out_of_range);
    EXPECT_THROW(s.insert(4, L'x'), std::out_of_range);
    // The position is checked even when there is no text to insert, so a null pointer does not
    // hide a bad position.
    EXPECT_THROW(s.insert(4, static_cast<const wchar_t*>(nullptr)), std::out_of_range);
    EXPECT_THROW(s.replace(4, 1, L"x"), std::out_of_range);
    EXPECT_THROW(s.substr(4), std::out_of_range);
    // The refused edits leave the text as it was.
    EXPECT_EQ(wide(s), L"abc");
    EXPECT_EQ(wide(s.substr(3)), L"");
}

TEST(IString, Search)
{
    struct Case
    {
        const char* name;
        const wchar_t* text;
        const wchar_t* needle;
        size_t from;
        size_t found;
        size_t rfound;
    };
    // The same start serves both directions: find takes the first match at or after it, rfind the
    // last match that begins at or before it. In "abcabc", "bc" begins at 1 and 4, so from 2 find
    // gives 4 and rfind gives 1, and from 0 rfind finds nothing. A start of 5 in "abc" is too far
    // for find, but rfind falls back to the end and gives 1. An empty needle is never found in
    // these rows, unlike with std::wstring, which would report the start position.
    const Case cases[] = {
        {"empty needle", L"abc", L"", 0, npos, npos},
        {"empty text", L"", L"a", 0, npos, npos},
        {"start past the end", L"abc", L"b", 5, npos, 1},
        {"too few characters left", L"abc", L"bc", 2, npos, 1},
        {"from the start", L"abcabc", L"bc", 0, 1, npos},
        {"from the end", L"abcabc", L"bc", npos, npos, 4},
        {"from the middle", L"abcabc", L"bc", 2, 4, 1},
        {"needle longer than text", L"ab", L"abc", 0, npos, npos},
        {"needle at the end", L"abcabc", L"bc", 4, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IString text(c.text);
        EXPECT_EQ(text.find(c.needle, c.from), c.found);
        // The overloads for a pointer and for an IString have to agree on every row.
        EXPECT_EQ(text.find(IString(c.needle), c.from), c.found);
        EXPECT_EQ(text.rfind(c.needle, c.from), c.rfound);
    }
    const IString text(L"a/b/c");
    // Without a start, find begins at the front and rfind at the back, so they meet the slashes at
    // 1 and 3.
    EXPECT_EQ(text.find(L'/'), 1u);
    EXPECT_EQ(text.rfind(L'/'), 3u);
    // A null needle counts as not found, like an empty one.
    EXPECT_EQ(text.find(static_cast<const wchar_t*>(nullptr)), npos);
}

TEST(IString, Comparison)
{
    // The expected order treats characters as signed: -1 sorts before L'a' (97), whereas as an
    // unsigned value it would be the largest of all.
    const IString negative(static_cast<wchar_t>(-1));
    struct Case
    {
        const char* name;
        IString a;
        IString b;
        int compare;
        int compareNoCase;
    };
    // The results are exactly -1, 0 or 1, not just a sign. In "ABC" against "abd" the plain
    // comparison is settled at once, as 'A' (65) is below 'a' (97); without case it is settled
    // only at the third character, 'c' before 'd'. If one text is the start of the other, the
    // shorter is smaller.
    const Case cases[] = {
        {"prefix is smaller", IString(L"ab"), IString(L"abc"), -1, -1},
        {"longer is larger", IString(L"abc"), IString(L"ab"), 1, 1},
        {"first difference decides", IString(L"ABC"), IString(L"abd"), -1, -1},
        {"case only", IString(L"ABC"), IString(L"abc"), -1, 0},
        {"equal", IString(L"abc"), IString(L"abc"), 0, 0},
        {"both empty", IString(), IString(), 0, 0},
        {"signed characters", negative, IString(L"a"), -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.compare(c.b), c.compare);
        EXPECT_EQ(c.a.compareNoCase(c.b), c.compareNoCase);
        // The free functions are checked against the case-sensitive column, so "ABC" and "abc" are
        // not equal and "ABC" is less, although compareNoCase gives 0.
        EXPECT_EQ(qoString::equal(c.a, c.b), c.compare == 0);
        EXPECT_EQ(qoString::notEqual(c.a, c.b), c.compare != 0);
        EXPECT_EQ(qoString::less(c.a, c.b), c.compare < 0);
    }
}

TEST(IString, PlusAndHash)
{
    IString a(L"ab");
    EXPECT_EQ(wide(qoString::plus(a, IString(L"cd"))), L"abcd");
    // plusEqual changes its first argument, while plus above returned a new string and left a as
    // "ab"; that is why the result is "ab!" and not "abcd!".
    qoString::plusEqual(a, IString(L"!"));
    EXPECT_EQ(wide(a), L"ab!");

    EXPECT_EQ(qoString::hashfunction(IString()), 0u);
    // Both names hold the same characters in another order, so a hash that merely summed them
    // would give equal values.
    EXPECT_NE(qoString::hashfunction(IString(L"brush.png")), qoString::hashfunction(IString(L"png.brush")));
    // The functor used by hashed containers must give the same value as the free function.
    EXPECT_EQ(qo::hash<IString>()(IString(L"ab")), qoString::hashfunction(IString(L"ab")));
}

TEST(IString, DecodingBytes)
{
    // The Multibyte rows depend on the thread's locale. In a Latin-1 locale, for instance, the
    // byte 0xE9 would decode and those rows would fail.
    const ScopedThreadLocale plain("C");
    struct Case
    {
        const char* name;
        const char* bytes;
        qoString::Encoding encoding;
        const wchar_t* expected;
        bool ok;
    };
    // A bad byte becomes "?" and decoding goes on after it. The cut-off sequence E2 82 gives a
    // single "?", but each of the three bytes of the encoded surrogate and both bytes of the
    // overlong form give one of their own. A lone byte-order mark yields empty text and a false
    // verdict, unlike null or empty input. Literals are split after an escape because a following
    // a, b or c would be read as another hex digit.
    const Case cases[] = {
        {"null", nullptr, qoString::UTF8, L"", true},
        {"empty", "", qoString::UTF8, L"", true},
        {"byte-order mark skipped", "\xEF\xBB\xBF" "abc", qoString::UTF8, L"abc", true},
        {"byte-order mark only", "\xEF\xBB\xBF", qoString::UTF8, L"", false},
        {"astral character", "\xF0\x9F\x98\x80", qoString::UTF8, L"\U0001F600", true},
        {"bad byte between valid text", "\xC3\xA9\xFF\xE2\x82\xAC", qoString::UTF8, L"\u00e9?\u20ac", false},
        {"cut-off sequence", "a\xE2\x82" "b", qoString::UTF8, L"a?b", false},
        {"encoded surrogate", "a\xED\xA0\x80", qoString::UTF8, L"a???", false},
        {"overlong form", "\xC0\xAF" "x", qoString::UTF8, L"??x", false},
        {"locale bytes", "abc", qoString::Multibyte, L"abc", true},
        {"undecodable locale byte", "a\xE9" "b", qoString::Multibyte, L"a?b", false},
        {"unknown encoding is the locale", "a\xE9", 5, L"a?", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag starts as the opposite of the expected verdict, so a call that never wrote it
        // would fail the row.
        bool ok = !c.ok;
        const IString s(c.bytes, c.encoding, &ok);
        EXPECT_EQ(wide(s), c.expected);
        EXPECT_EQ(ok, c.ok);

        // assign must drop the old text and otherwise behave like the constructor, even for null
        // input.
        IString assigned(L"old");
        ok = !c.ok;
        assigned.assign(c.bytes, c.encoding, &ok);
        EXPECT_EQ(wide(assigned), c.expected);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(IString, DecodingFollowsTheLocale)
{
    const ScopedThreadLocale utf8("C.UTF-8");
    // If the locale could not be made, the thread would keep its former one and the results below
    // would say nothing about UTF-8.
    ASSERT_TRUE(utf8.active());
    bool ok = false;
    const IString s(qoString::CString("caf\xC3\xA9"), qoString::Multibyte, &ok);
    EXPECT_EQ(wide(s), L"caf\u00e9");
    EXPECT_TRUE(ok);
    // Without an encoding argument the text is encoded by the thread's locale again, which gives
    // back the bytes it was decoded from.
    EXPECT_STREQ(s.asMultibyte(), "caf\xC3\xA9");
}
