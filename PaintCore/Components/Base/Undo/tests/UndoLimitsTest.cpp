/*
 * Checks how the undo manager drops old steps under a group limit and a memory limit. Cases build
 * a history from a short script in which a letter opens a group, a leading "+" makes it dynamic, a
 * number sets how many commands it gets and "u" undoes. The result is compared with describe(),
 * which puts "|" between what can be undone and what can be redone. A group without a number has
 * one command, 1024 bytes unless a case sets another size.
 */
#include "UndoHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using undotest::CommandOptions;
using undotest::History;

TEST(UndoLimits, GroupLimitDeletesTheOldestSteps)
{
    struct Case {
        const char* name;
        int limit;
        const char* script;
        const char* history;
    };
    const Case cases[] = {
        {"limit 3 keeps the newest three", 3, "A B C D E", "C D E|"},
        {"no limit", 0, "A B C D E", "A B C D E|"},
        {"limit 1 keeps only the newest", 1, "A B C", "C|"},
        {"dynamic followers go with their step", 2, "A +B C D", "C D|"},
        {"dynamic followers count as one step", 2, "A +B +C", "A +B +C|"},
        {"an oldest dynamic group goes alone", 2, "+A +B C D", "C D|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History history;
        history.manager().setUndoGroupLimit(c.limit);
        history.run(c.script);
        EXPECT_EQ(history.describe(), c.history);
        EXPECT_EQ(history.manager().getUndoGroupLimit(), c.limit);
    }
}

TEST(UndoLimits, LoweringALimitPrunesOnlyWithNothingToRedo)
{
    struct Case {
        const char* name;
        const char* script;
        int groupLimit;
        int memoryLimit;
        const char* history;
    };
    // A limit of 0 means none, while -1 leaves nothing. Three groups take 3072 bytes; dropping A
    // leaves 2048, which still fits a limit of 2048.
    const Case cases[] = {
        {"group limit at the end", "A B C D", 2, 10000000, "C D|"},
        {"group limit with a redo tail", "A B C D u", 2, 10000000, "A B C |D"},
        {"negative group limit drops everything", "A B", -1, 10000000, "|"},
        {"memory limit at the end", "A B C", 0, 2048, "B C|"},
        {"memory limit with a redo tail", "A B C u", 0, 2048, "A B |C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History history;
        history.run(c.script);
        // The setters run on a finished history, so losses here come from them and not from
        // opening a group.
        history.manager().setUndoGroupLimit(c.groupLimit);
        history.manager().setUndoMemoryLimit(c.memoryLimit);
        EXPECT_EQ(history.describe(), c.history);
    }
}

TEST(UndoLimits, MemoryLimitDeletesTheOldestStepsWhenAGroupOpens)
{
    struct Group {
        const char* word;
        unsigned int bytes;
    };
    struct Case {
        const char* name;
        int limit;
        std::vector<Group> groups;
        const char* history;   // after one more group N opened
    };
    // With a limit of 2500, opening D finds 3072 bytes and drops A, then opening N finds 3072
    // again and drops B. With 3000, the 3072 bytes are too many, and A takes +B with it, leaving
    // 1024.
    const Case cases[] = {
        // 9765 x 1024 = 9,999,360 bytes fit in the default 10,000,000.
        {"9765 default commands fit", 10000000, {{"A5000", 1024}, {"B4765", 1024}}, "A B N|"},
        {"9766 default commands do not", 10000000, {{"A5000", 1024}, {"B4766", 1024}}, "B N|"},
        {"dynamic followers go with the oldest", 3000, {{"A", 1024}, {"+B", 1024}, {"C", 1024}}, "C N|"},
        {"no limit", 0, {{"A3", 1000000000}, {"B3", 1000000000}}, "A B N|"},
        {"as many as needed go", 2500, {{"A", 1024}, {"B", 1024}, {"C", 1024}, {"D", 1024}}, "C D N|"},
        // Each group holds 4 GiB: summed in 32 bits it would look empty.
        {"group sums do not wrap", 10000000, {{"A2", 0x80000000u}, {"B2", 0x80000000u}}, "N|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History history;
        history.manager().setUndoMemoryLimit(c.limit);
        for (const Group& g : c.groups)
            history.open(g.word, {g.bytes, false, false, false});
        // N has no commands and adds no bytes. Opening it makes the commands recorded in the last
        // group count against the limit.
        history.open("N0");
        EXPECT_EQ(history.describe(), c.history);
    }
}

TEST(UndoLimits, GroupByteCountIsSixtyFourBit)
{
    History history;
    // Three times 4,294,967,295 is 12,884,901,885, which needs more than 32 bits.
    qoUndo::Group* group = history.open("A3", {0xFFFFFFFFu, false, false, false});
    EXPECT_EQ(group->getNumBytesUsed(), 3ull * 0xFFFFFFFFull);
    EXPECT_EQ(history.open("E0")->getNumBytesUsed(), 0u);
}

TEST(UndoLimits, AGroupThatIsNotFreeableStopsBothLimits)
{
    struct Case {
        const char* name;
        int groupLimit;
        int memoryLimit;
        const char* history;
    };
    const Case cases[] = {
        {"group limit", 2, 0, "A B C D|"},
        {"memory limit", 0, 2048, "A B C D|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History history;
        history.manager().setUndoGroupLimit(c.groupLimit);
        history.manager().setUndoMemoryLimit(c.memoryLimit);
        // Deletion starts at the oldest group and stops at A instead of passing over it, so B, C
        // and D stay although the limit is exceeded.
        history.open("A")->setGroupFreeable(false);
        history.run("B C D");
        EXPECT_EQ(history.describe(), c.history);
    }
}

TEST(UndoLimits, ANotFreeableDynamicFollowerStaysWithTheLimits)
{
    History history;
    history.manager().setUndoGroupLimit(2);
    history.open("A");
    // When D opens, A with +B, C and D make three steps against a limit of two. A is deleted, but
    // +B stays and becomes the oldest group.
    history.open("+B")->setGroupFreeable(false);
    history.run("C D");
    EXPECT_EQ(history.describe(), "+B C D|");
}

} // namespace
