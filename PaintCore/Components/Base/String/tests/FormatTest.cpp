// printf-style formatting of both string classes.

#include "qoCString.h"
#include "qoFormat.h"
#include "qoIString.h"

#include "ScopedThreadLocale.h"
#include "TestLocales.h"
#include "WideText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using qoString::CString;
using qoString::IString;

namespace {

// Gives ZV_vswprintf, which takes a va_list, an ordinary argument list, so that the tests can
// choose the exact buffer capacity.
int wideInto(wchar_t* buffer, size_t capacity, const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const int n = qoString::ZV_vswprintf(buffer, capacity, fmt, args);
    va_end(args);
    return n;
}

int bytesInto(char* buffer, size_t size, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const int n = qoString::ZV_vsnprintf(buffer, size, fmt, args);
    va_end(args);
    return n;
}

// The process-wide numeric locale switched to a decimal comma for one test.
class ScopedCommaNumerics
{
public:
    // The name is copied because a later setlocale call may overwrite the storage behind the
    // returned pointer, and the destructor still needs it.
    ScopedCommaNumerics() : m_previous(setlocale(LC_NUMERIC, nullptr))
    {
        const std::string name = testLocales::decimalComma();
        // An empty name must not reach setlocale, which would take it as the locale of the
        // environment and could report success without a decimal comma.
        m_active = !name.empty() && setlocale(LC_NUMERIC, name.c_str()) != nullptr;
    }
    ~ScopedCommaNumerics() { setlocale(LC_NUMERIC, m_previous.c_str()); }
    bool active() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};

} // namespace

TEST(Format, WideArguments)
{
    // Under the "C" locale a conversion that relied on the caller's locale could not carry the
    // accented letter, the emoji or the euro sign.
    const ScopedThreadLocale plain("C");
    IString s;
    // The result counts wide characters: 1 + 5 + 1 + 1 + 1 = 9, the emoji being a single 32-bit
    // code point.
    EXPECT_EQ(s.format(L"<%S|%ls>", L"h\u00e9llo", L"\U0001F600"), 9);
    EXPECT_EQ(wide(s), L"<h\u00e9llo|\U0001F600>");
    // The "%s" argument is read as UTF-8: its five bytes become four characters, which brings the
    // total to 16.
    EXPECT_EQ(s.format(L"%d %u %s %c %.2f", -3, 7u, "caf\xC3\xA9", 'x', 0.5), 16);
    EXPECT_EQ(wide(s), L"-3 7 caf\u00e9 x 0.50");
    EXPECT_EQ(s.format("%d-%S", 5, L"\u20ac"), 3);
    EXPECT_EQ(wide(s), L"5-\u20ac");
    const IString fmt(L"%d%%");
    EXPECT_EQ(s.format(&fmt, 7), 2);
    EXPECT_EQ(wide(s), L"7%");
}

TEST(Format, EmptyResultEmptiesTheString)
{
    IString s(L"previous name");
    // Fills the byte cache before formatting. If format failed to drop it, the last asUTF8 of this
    // string would still return the previous name.
    s.asUTF8();
    EXPECT_EQ(s.format(L"%S", L""), 0);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_STREQ(s.asUTF8(), "");

    CString c("previous");
    EXPECT_EQ(c.format("%s", ""), 0);
    EXPECT_TRUE(c.isEmpty());
}

TEST(Format, ResultLengthsAroundTheBufferSizes)
{
    // A result needs a spare element: 254 characters fit the first 256
    // buffer, 255 are formatted again at 1280.
    for (size_t length : {0u, 1u, 254u, 255u, 256u, 1278u, 1279u, 1280u, 5000u}) {
        SCOPED_TRACE(length);
        // Each of these characters takes two bytes in UTF-8, so a length counted in bytes instead
        // of characters would come out doubled.
        const std::wstring text(length, L'\u00e9');
        IString s(L"x");
        EXPECT_EQ(s.format(L"%S", text.c_str()), static_cast<int>(length));
        EXPECT_EQ(wide(s), text);

        const std::string bytes(length, 'b');
        CString c("x");
        EXPECT_EQ(c.format("%s", bytes.c_str()), static_cast<int>(length));
        EXPECT_EQ(std::string(c.asChar()), bytes);
    }
}

TEST(Format, BuffersNeedASpareElement)
{
    const std::wstring text254(254, L'a');
    const std::wstring text255(255, L'a');
    std::vector<wchar_t> wideBuffer(1280);
    EXPECT_EQ(wideInto(wideBuffer.data(), 256, L"%S", text254.c_str()), 254);
    EXPECT_EQ(std::wstring(wideBuffer.data()), text254);
    // Cleared first, so that EOVERFLOW can only come from the call that follows.
    errno = 0;
    // 255 characters and the terminator would fill the 256 elements exactly, yet the call refuses
    // them because no spare is left.
    EXPECT_EQ(wideInto(wideBuffer.data(), 256, L"%S", text255.c_str()), -1);
    EXPECT_EQ(errno, EOVERFLOW);
    EXPECT_EQ(wideInto(wideBuffer.data(), 1280, L"%S", text255.c_str()), 255);

    char bytes[4];
    EXPECT_EQ(bytesInto(bytes, 4, "%s", "ab"), 2);
    EXPECT_STREQ(bytes, "ab");
    errno = 0;
    // Four bytes hold "ab", the terminator and the spare; "abc" would use up the spare.
    EXPECT_EQ(bytesInto(bytes, 4, "%s", "abc"), -1);
    EXPECT_EQ(errno, EOVERFLOW);
    EXPECT_EQ(bytesInto(nullptr, 0, "%s", ""), -1);
}

TEST(Format, CStringInitialSize)
{
    const std::string text(40, 'z');
    struct Case
    {
        const char* name;
        unsigned int initialSize;
    };
    // The initial size is only a starting point: 0, 1 and 16 are too small for the 43 bytes (40 +
    // 1 + 2) and must lead to the same text as 4096.
    const Case cases[] = {{"no buffer", 0}, {"one byte", 1}, {"too small", 16}, {"roomy", 4096}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString s;
        EXPECT_EQ(s.format(c.initialSize, "%s=%d", text.c_str(), 12), 43);
        EXPECT_EQ(std::string(s.asChar()), text + "=12");
        // The string still holds the 43 bytes here, and an empty result must return 0 whatever the
        // initial size, not be taken for a failure.
        EXPECT_EQ(s.format(c.initialSize, "%s", ""), 0);
    }
}

TEST(Format, FailuresAreReportedAtOnceAndLeaveTheString)
{
    // D800 is a lone surrogate, which UTF-8 cannot carry, so no larger buffer can make the
    // formatting succeed.
    const wchar_t surrogate[] = {L'a', static_cast<wchar_t>(0xD800), 0};
    const auto start = std::chrono::steady_clock::now();

    IString s(L"kept");
    EXPECT_EQ(s.format(L"%S", surrogate), -1) << "argument without a UTF-8 form";
    EXPECT_EQ(s.format(surrogate), -1) << "format without a UTF-8 form";
    EXPECT_EQ(s.format(static_cast<const wchar_t*>(nullptr)), -1);
    EXPECT_EQ(s.format(static_cast<const IString*>(nullptr)), -1);
    EXPECT_EQ(wide(s), L"kept");

    CString c("kept");
    EXPECT_EQ(c.format("%ls", surrogate), -1) << "argument without a UTF-8 form";
    // The width argument 1 << 25 pads the single digit to 33554432 characters.
    EXPECT_EQ(c.format("%*d", 1 << 25, 1), -1) << "result beyond the size cap";
    EXPECT_STREQ(c.asChar(), "kept");

    // The limit catches an implementation that takes a permanent error for a short buffer and goes
    // on growing it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(Format, NumbersUseThePointWhateverTheProcessLocale)
{
    const ScopedCommaNumerics comma;
    ASSERT_TRUE(comma.active());
    // Confirms that the comma is really in force; with a point in the process locale the checks
    // below would prove nothing.
    ASSERT_STREQ(localeconv()->decimal_point, ",");

    CString c;
    // The comma between the two conversions is literal text and must stay, while both numbers take
    // a point.
    c.format("%.2f,%f", 1.5, 0.25);
    EXPECT_STREQ(c.asChar(), "1.50,0.250000");
    IString s;
    s.format(L"%.1f", 2.5);
    EXPECT_EQ(wide(s), L"2.5");
}

TEST(Format, ThreadsFormatWithoutSwitchingTheProcessLocale)
{
    // Copied into a string, since the watcher's own setlocale calls may reuse the storage behind
    // the pointer.
    const std::string processLocale = setlocale(LC_ALL, nullptr);
    std::atomic<bool> running{true};
    std::atomic<int> localeChanges{0};
    // Polls the process locale while the workers format, so that even a switch undone right
    // afterwards has a chance to be seen.
    std::thread watcher([&] {
        while (running) {
            if (processLocale != setlocale(LC_ALL, nullptr))
                ++localeChanges;
        }
    });
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs; the
        // counter is shared by reference and therefore atomic.
        workers.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                IString s;
                s.format(L"%d:%S:%d", t, L"\u00e9\u20ac", i);
                if (wide(s) != std::to_wstring(t) + L":\u00e9\u20ac:" + std::to_wstring(i))
                    ++wrong;
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    // Cleared only after the workers are joined, so the watcher covers their whole run; joining it
    // before that would wait for ever.
    running = false;
    watcher.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(localeChanges, 0);
    EXPECT_EQ(uselocale(nullptr), LC_GLOBAL_LOCALE) << "the thread locale is restored after formatting";
}
