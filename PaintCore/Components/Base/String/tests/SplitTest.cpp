// Splitting text at a separator character.

#include "qoSplit.h"

#include "WideText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the parts into standard types, which the test framework can compare and print.
std::vector<std::wstring> texts(const qo::vector<qoString::IString>& parts)
{
    std::vector<std::wstring> result;
    for (const qoString::IString& part : parts)
        result.push_back(wide(part));
    return result;
}

} // namespace

TEST(Split, Table)
{
    struct Case
    {
        const char* name;
        const wchar_t* text;
        wchar_t separator;
        bool skipEmpty;
        bool keepSeparators;
        std::vector<std::wstring> expected;
    };
    // A separator ends a part, and what follows the last one counts only if it is not empty:
    // "a,b," gives two parts and ",," gives two empty ones, not three. When separators are kept,
    // each is a part of its own and empty parts disappear even without skipEmpty, so "a,,b" gives
    // "a", ",", ",", "b" and ",a" gives ",", "a". Empty text has no parts at all.
    const Case cases[] = {
        {"empty part kept", L"a,,b", L',', false, false, {L"a", L"", L"b"}},
        {"empty part skipped", L"a,,b", L',', true, false, {L"a", L"b"}},
        {"separators kept", L"a,,b", L',', false, true, {L"a", L",", L",", L"b"}},
        {"trailing separator", L"a,b,", L',', false, false, {L"a", L"b"}},
        {"leading separator", L",a", L',', false, false, {L"", L"a"}},
        {"leading separator skipped", L",a", L',', true, false, {L"a"}},
        {"leading separator kept", L",a", L',', false, true, {L",", L"a"}},
        {"no separator", L"abc", L',', false, false, {L"abc"}},
        {"empty text", L"", L',', false, false, {}},
        {"only separators", L",,", L',', false, false, {L"", L""}},
        {"path list", L"/usr/bin::/bin", L':', true, false, {L"/usr/bin", L"/bin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(texts(qoUtil::split(qoString::IString(c.text), c.separator, c.skipEmpty, c.keepSeparators)),
                  c.expected);
    }
}
