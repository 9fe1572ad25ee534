/*
 * Checks the way of a message through qoLog: it reaches the writer if the log is on, its category
 * is enabled and a writer is set. The console writer then prints one "category - message" line for
 * it, from narrow or wide text. All of this is static state shared by the tests, so they switch
 * the log off and clear the writer before their local writer is destroyed.
 */
#include "qoLog.h"

#include "qoCaptureOutput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(qoConsoleLogWriterTest, PrintsCategoryDashMessageLines)
{
    qoConsoleLogWriter writer;
    CaptureOutput out(stdout);
    qoLog::setLogWriter(&writer);
    qoLog::enable();
    qoLog::enableCategory("RazereViva");
    qoLog::log("RazereViva", "x");
    qoLog::log("RazereViva", "%d pages, %s", 3, "done");
    // The accented letter has to come out as the two UTF-8 bytes c3 a9, on the same stream as the
    // narrow lines.
    qoLog::wlog("RazereViva", L"wide %S \u00e9", L"text");
    // Narrow output after wide output must not be lost either.
    qoLog::log("RazereViva", "after");
    qoLog::disable();
    qoLog::setLogWriter(nullptr);
    EXPECT_EQ(std::string("RazereViva - x\n"
                          "RazereViva - 3 pages, done\n"
                          "RazereViva - wide text \xc3\xa9\n"
                          "RazereViva - after\n"),
              out.text());
    // With 0, fwide only asks for the orientation; a positive answer means wide. A stream that has
    // turned wide stays so until it is reopened, and narrow output to it then fails.
    EXPECT_LT(fwide(stdout, 0), 1);   // the stream never turned wide
}

// Worker threads log while the configuration stays as the main thread set it:
// every message arrives once, as a line of its own.
TEST(qoConsoleLogWriterTest, LinesFromSeveralThreadsStayWhole)
{
    constexpr int kThreads = 4;
    constexpr int kMessages = 300;
    qoConsoleLogWriter writer;
    CaptureOutput out(stdout);
    qoLog::setLogWriter(&writer);
    qoLog::enableCategory("Worker");
    qoLog::enable();
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([t] {
            // Odd messages take the narrow path and even ones the wide path, so both kinds compete
            // for the stream.
            for (int m = 0; m < kMessages; ++m)
                if (m % 2)
                    qoLog::log("Worker", "t%d m%d", t, m);
                else
                    qoLog::wlog("Worker", L"t%d m%d", t, m);
        });
    // All workers must have finished before the writer they use is taken away below.
    for (std::thread& worker : workers)
        worker.join();
    qoLog::disable();
    qoLog::setLogWriter(nullptr);

    std::set<std::string> seen;
    std::istringstream lines(out.text());
    std::string line;
    while (std::getline(lines, line)) {
        int t = -1, m = -1;
        char tail = 0;
        // A result of 2 means both numbers were read and nothing follows them. A line with another
        // glued on, such as "Worker - t1 m2Worker", would fill `tail` as well and give 3.
        const bool whole = std::sscanf(line.c_str(), "Worker - t%d m%d%c", &t, &m, &tail) == 2;
        EXPECT_TRUE(whole) << "mixed line: " << line;
        EXPECT_TRUE(seen.insert(line).second) << "repeated line: " << line;
    }
    // 4 threads with 300 messages make 1200 different lines; as repeats are caught above, a
    // smaller count means lost ones.
    EXPECT_EQ(size_t(kThreads * kMessages), seen.size());
}

// Notes what reaches it.
class RecordingWriter : public qoLogWriter {
public:
    void log(const char* category, const char* format, va_list arguments) override
    {
        char buffer[128];
        std::vsnprintf(buffer, sizeof buffer, format, arguments);
        m_lines += std::string(category) + ":" + buffer + "\n";
    }
    // Records only that a wide message arrived; its text is not formatted.
    void wlog(const char* category, const wchar_t*, va_list) override
    {
        m_lines += std::string(category) + ":wide\n";
    }
    std::string m_lines;
};

struct FilterCase {
    const char* name;
    bool enabled;
    bool withWriter;
    const char* category;
    bool reaches;
};

TEST(qoLogTest, SwitchCategoriesAndWriterFilterMessages)
{
    // Category names are kept by pointer and compared by their bytes.
    static const char kOther[] = "Other";
    // An array with storage of its own, so its address differs from that of the literal "Shown"
    // and only a comparison of the bytes can match it.
    static char sameTextElsewhere[] = "Shown";
    qoLog::enableCategory("Shown");

    const FilterCase cases[] = {
        {"enabled category", true, true, "Shown", true},
        {"same name at another address", true, true, sameTextElsewhere, true},
        {"category not enabled", true, true, kOther, false},
        {"log switched off", false, true, "Shown", false},
        {"no writer", true, false, "Shown", false},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each row, so m_lines holds only what this row let through.
        RecordingWriter writer;
        qoLog::setLogWriter(c.withWriter ? &writer : nullptr);
        if (c.enabled)
            qoLog::enable();
        else
            qoLog::disable();
        qoLog::log(c.category, "m%d", 1);
        qoLog::wlog(c.category, L"w");
        std::string expected = c.reaches ? std::string(c.category) + ":m1\n" + c.category + ":wide\n"
                                         : std::string();
        EXPECT_EQ(expected, writer.m_lines);
        qoLog::setLogWriter(nullptr);
    }
    qoLog::disable();
    // Switching the log off leaves the enabled categories as they were.
    EXPECT_TRUE(qoLog::isCategoryEnabled("Shown"));
    EXPECT_FALSE(qoLog::isCategoryEnabled(kOther));
}

} // namespace
