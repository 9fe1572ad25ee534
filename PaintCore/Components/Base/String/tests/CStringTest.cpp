// The byte string class and the character classes.

#include "qoCString.h"
#include "qoCharClass.h"

#include "ScopedThreadLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

using qoString::CString;

namespace {

const size_t npos = CString::npos;

// Builds from pointer and length, so bytes after an embedded zero take part in the comparison
// instead of being cut off at it.
std::string bytes(const CString& s)
{
    return std::string(s.asChar(), s.length());
}

} // namespace

TEST(CString, Construction)
{
    EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).isEmpty());
    EXPECT_EQ(bytes(CString("abcdef", 3)), "abc");
    // A negative length gives an empty string here; it does not mean "up to the terminator" as the
    // -1 of the text converters does.
    EXPECT_EQ(bytes(CString("abc", -1)), "");
    EXPECT_EQ(bytes(CString('x')), "x");
    CString s("abc");
    s.assign(nullptr);
    EXPECT_TRUE(s.isNull());
    // An empty string has no last index, and last() reports 0 for it instead of wrapping round to
    // npos.
    EXPECT_EQ(s.last(), 0u);
}

TEST(CString, CopiesKeepBytesAfterAZero)
{
    // The length has to be passed: the literal has a zero in third place, where a plain C string
    // would end after "ab".
    const CString source("ab\0cd", 5);
    struct Case
    {
        const char* name;
        std::function<CString()> copy;
    };
    const Case cases[] = {
        {"copy constructor", [&] { return CString(source); }},
        {"operator=", [&] { CString s; s = source; return s; }},
        {"plus", [&] { return qoString::plus(source, CString()); }},
        {"substr", [&] { return source.substr(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString copy = c.copy();
        EXPECT_EQ(copy.length(), 5u);
        EXPECT_TRUE(qoString::equal(copy, source));
    }
    char* raw = source.copyAsChar();
    // Six bytes are compared, the five of the text and the terminator that copyAsChar adds after
    // them.
    EXPECT_EQ(std::string(raw, 6), std::string("ab\0cd\0", 6));
    free(raw);
}

TEST(CString, Editing)
{
    struct Case
    {
        const char* name;
        const char* start;
        std::function<void(CString&)> edit;
        const char* expected;
    };
    // Each edit starts from its own string. The erase on an empty string passes position 3, past
    // the end, and still must do nothing, unlike the erase on "abc" further down.
    const Case cases[] = {
        {"append", "ab", [](CString& s) { s.append("cd").append('e').append(CString("f")); }, "abcdef"},
        {"append null", "ab", [](CString& s) { s.append(static_cast<const char*>(nullptr)); }, "ab"},
        {"insert", "ad", [](CString& s) { s.insert(1, "bc"); }, "abcd"},
        {"erase", "abcd", [](CString& s) { s.erase(1, 2); }, "ad"},
        {"erase on empty", "", [](CString& s) { s.erase(3, 1); }, ""},
        {"strip spaces", " \ta ", [](CString& s) { s.stripSpaces(); }, "a "},
        {"rstrip spaces", " a\n\r ", [](CString& s) { s.rstripSpaces(); }, " a"},
        {"lower case", "AbC1", [](CString& s) { s.toLowerCase(); }, "abc1"},
        {"upper case", "AbC1", [](CString& s) { s.toUpperCase(); }, "ABC1"},
        {"subscript", "abc", [](CString& s) { s[1] = 'X'; }, "aXc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString s(c.start);
        c.edit(s);
        EXPECT_EQ(bytes(s), c.expected);
    }
    // Position 4 lies beyond the end of this three-byte string, so the three calls have to throw
    // instead of clamping the position.
    CString s("abc");
    EXPECT_THROW(s.erase(4, 1), std::out_of_range);
    EXPECT_THROW(s.insert(4, "x"), std::out_of_range);
    EXPECT_THROW(s.substr(4), std::out_of_range);
}

TEST(CString, CaseChangeKeepsMultibyteCharacters)
{
    const ScopedThreadLocale utf8("C.UTF-8");
    ASSERT_TRUE(utf8.active());
    // The text holds two-byte UTF-8 characters in both cases: C3 A9 is a small e with acute, C3 89
    // the capital. Changing case may touch the ASCII letters only, so these pairs stay as they are
    // even though the locale knows their counterparts.
    CString s("caf\xC3\xA9 \xC3\x89t\xC3\xA9");
    EXPECT_EQ(bytes(s.toUpperCase()), "CAF\xC3\xA9 \xC3\x89T\xC3\xA9");
    // Works on the string that the line before turned to upper case. The capital C3 89 stays, so
    // the result equals the starting text.
    EXPECT_EQ(bytes(s.toLowerCase()), "caf\xC3\xA9 \xC3\x89t\xC3\xA9");
}

TEST(CString, SearchAndComparison)
{
    const CString text("abcabc");
    EXPECT_EQ(text.find("bc"), 1u);
    EXPECT_EQ(text.find("bc", 2), 4u);
    // From index 5 a single byte is left, too few for the two-byte needle.
    EXPECT_EQ(text.find("bc", 5), npos);
    EXPECT_EQ(text.find(""), npos);
    EXPECT_EQ(CString().find("a"), npos);
    EXPECT_EQ(text.rfind("bc"), 4u);
    // The start of a match may not exceed 3, which rules out the one at 4 and leaves the one at 1.
    EXPECT_EQ(text.rfind(CString("bc"), 3), 1u);

    struct Case
    {
        const char* name;
        CString a;
        CString b;
        int compare;
        int compareNoCase;
    };
    // The FF row fails if bytes are compared as signed char, where FF is -1 and sorts before "a"
    // (97); unsigned it is 255 and sorts after. In the case-only row "A" (65) is below "a" (97),
    // hence -1, while folding the case leaves no difference.
    const Case cases[] = {
        {"prefix is smaller", CString("ab"), CString("abc"), -1, -1},
        {"bytes are unsigned", CString("\xFF"), CString("a"), 1, 1},
        {"case only", CString("ABC"), CString("abc"), -1, 0},
        {"first difference decides", CString("ABC"), CString("abd"), -1, -1},
        {"equal", CString("x"), CString("x"), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.compare(c.b), c.compare);
        EXPECT_EQ(c.a.compareNoCase(c.b), c.compareNoCase);
        // The free functions must agree with compare, or ordered containers and equality tests
        // would contradict each other.
        EXPECT_EQ(qoString::less(c.a, c.b), c.compare < 0);
        EXPECT_EQ(qoString::notEqual(c.a, c.b), c.compare != 0);
    }
    EXPECT_LT(CString("ab").compare("ac"), 0);
    EXPECT_EQ(CString("").compare(static_cast<const char*>(nullptr)), 0);
    EXPECT_TRUE(qoString::equal(CString("ab"), "ab"));
    // The zero counts as a character: three bytes against two, so the strings differ although both
    // print as "ab".
    EXPECT_FALSE(qoString::equal(CString("ab\0", 3), "ab"));
}

TEST(CharClass, Classes)
{
    // The em space and the accented letters below need a locale that classifies characters beyond
    // ASCII.
    const ScopedThreadLocale utf8("C.UTF-8");
    ASSERT_TRUE(utf8.active());
    struct Case
    {
        const char* name;
        wchar_t c;
        bool digit;
        bool space;
    };
    // Digits are the ASCII ones only, so the two other Unicode digits must be refused, whereas
    // spaces do include the em space. The negative value checks that wchar_t, signed on this
    // platform, is handled below zero.
    const Case cases[] = {
        {"ASCII digit", L'7', true, false},
        {"Arabic-Indic digit", L'\u0663', false, false},
        {"fullwidth digit", L'\uFF11', false, false},
        {"vertical tab", L'\v', false, true},
        {"space", L' ', false, true},
        {"letter", L'a', false, false},
        {"em space", L'\u2003', false, true},
        {"negative", static_cast<wchar_t>(-1), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qoString::isDigit(c.c), c.digit);
        EXPECT_EQ(qoString::isSpace(c.c), c.space);
    }
    EXPECT_TRUE(qoString::isSpace('\f'));
    EXPECT_FALSE(qoString::isSpace('\xA0'));
    // The wide form maps the accented letter, since here it is one whole character; the byte form
    // further down leaves E9 alone.
    EXPECT_EQ(qoString::toUpper(L'\u00e9'), L'\u00c9');
    EXPECT_EQ(qoString::toLower(L'A'), L'a');
    EXPECT_EQ(qoString::toUpper('a'), 'A');
    EXPECT_EQ(qoString::toUpper('\xE9'), '\xE9') << "a lead byte is no character of its own";
}
