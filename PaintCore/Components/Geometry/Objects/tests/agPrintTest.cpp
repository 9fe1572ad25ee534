#include "agPrint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every text the print hook receives, one entry per call.
std::vector<std::string> sm_calls;
void record(const char* text)
{
    sm_calls.push_back(text);
}

struct Recording
{
    Recording() : saved(ag_init_prstr(record)) { sm_calls.clear(); }
    ~Recording() { ag_init_prstr(saved); }
    agPrintHook saved;
};

// A line built from pieces reaches the hook whole; a line too long for its
// width is cut there and keeps its closing break.
TEST(agPrint, LinesAreCutNeverOverflowed)
{
    const std::string wide = "-1.23457e+100";  // -1.23456789e100 as %g prints it
    struct Case
    {
        const char* name;
        int width;
        int numbers;       // pieces " %g" of -1.23457e+100 after "  tangent: "
        bool lineBreak;
    } cases[] = {
        {"fits", 100, 2, true},
        {"exactly 99 characters", 100, 0, false},
        {"cut with its break", 100, 7, true},
        {"cut without a break", 100, 7, false},
        {"fits a wide line", 1024, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recording recording;
        AGI_line line(c.width);
        std::string full;
        if (c.numbers == 0) {
            line.add("%s", std::string(99, 'x').c_str());
            full = std::string(99, 'x');
        } else {
            line.add("  tangent:");
            full = "  tangent:";
            for (int i = 0; i < c.numbers; ++i) {
                line.add(" %g", -1.23456789e100);
                full += " " + wide;
            }
            if (c.lineBreak) {
                line.add("\n");
                full += "\n";
            }
        }
        line.print();
        ASSERT_EQ(sm_calls.size(), 1u);
        const std::string& printed = sm_calls[0];
        EXPECT_LT(int(printed.size()), c.width);
        if (int(full.size()) < c.width) {
            EXPECT_EQ(printed, full);
        } else {
            // The first width - 2 characters, then the break or one more character.
            const std::string kept = full.substr(0, std::size_t(c.width - 2));
            EXPECT_EQ(printed, kept + (c.lineBreak ? "\n" : full.substr(std::size_t(c.width - 2), 1)));
        }
    }
}

TEST(agPrint, PrintfCutsTheSameWayAndEmptyLinesPrintNothing)
{
    Recording recording;
    AGI_printf("%s %s\n", std::string(80, 'a').c_str(), std::string(80, 'b').c_str());
    ASSERT_EQ(sm_calls.size(), 1u);
    EXPECT_EQ(sm_calls[0], std::string(80, 'a') + " " + std::string(17, 'b') + "\n");

    AGI_line empty;
    empty.print();
    EXPECT_EQ(sm_calls.size(), 1u);

    // A line is empty again once printed.
    AGI_line twice;
    twice.add("first\n");
    twice.print();
    twice.add("second\n");
    twice.print();
    ASSERT_EQ(sm_calls.size(), 3u);
    EXPECT_EQ(sm_calls[2], "second\n");
}

} // namespace
