/*
 * Exercises single groups and their commands: indexing, range removal, IDs, state bits, declared
 * pointers, recording after a partial undo, failure and destruction. Groups are opened through a
 * History, whose log receives the commands' undo, redo, commit and delete calls, so tests can
 * check what was called and in what order. Some tests step a group directly, others go through the
 * manager.
 */
#include "UndoHistory.h"

#include "qoUndoState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using undotest::CommandOptions;
using undotest::History;
using undotest::LoggingCommand;

std::string commandNames(qoUndo::Group* group)
{
    std::string names;
    for (int i = 0; i < group->getNumCommands(); ++i)
        names += (names.empty() ? "" : " ") + std::string(group->getCommand(i)->getName());
    return names;
}

TEST(UndoGroup, GetCommandCountsNegativeIndexesFromTheNewest)
{
    History history;
    qoUndo::Group* three = history.open("A3");
    qoUndo::Group* empty = history.open("E0");
    struct Case {
        const char* name;
        qoUndo::Group* group;
        int index;
        const char* expected;   // null: no command
    };
    // For three commands the accepted indexes run from -3 to 2. In the empty group both 0 and -1
    // are out of range and give null.
    const Case cases[] = {
        {"first", three, 0, "A1"},         {"last", three, 2, "A3"},
        {"minus one is newest", three, -1, "A3"}, {"minus count is oldest", three, -3, "A1"},
        {"past the end", three, 3, nullptr}, {"before the start", three, -4, nullptr},
        {"empty group, 0", empty, 0, nullptr}, {"empty group, -1", empty, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qoUndo::Command* command = c.group->getCommand(c.index);
        if (!c.expected) {
            EXPECT_EQ(command, nullptr);
            continue;
        }
        ASSERT_NE(command, nullptr);
        EXPECT_STREQ(command->getName(), c.expected);
    }
}

TEST(UndoGroup, RemoveCommandsDeletesOnlyAWholeRangeInside)
{
    struct Case {
        const char* name;
        int from, to;
        const char* remaining;
        int currentIndex;
        const char* deleted;
    };
    // The range is half open: 1 to 3 deletes A2 and A3. The current index drops with them, from 3
    // to 1, and becomes -1 once nothing is left. An empty, reversed or partly outside range
    // changes nothing, so 3 to 5 does not delete A4.
    const Case cases[] = {
        {"middle range", 1, 3, "A1 A4", 1, "delete:A2 delete:A3"},
        {"everything", 0, 4, "", -1, "delete:A1 delete:A2 delete:A3 delete:A4"},
        {"last one", 3, 4, "A1 A2 A3", 2, "delete:A4"},
        {"empty range", 2, 2, "A1 A2 A3 A4", 3, ""},
        {"reversed range", 3, 1, "A1 A2 A3 A4", 3, ""},
        {"beyond the end", 3, 5, "A1 A2 A3 A4", 3, ""},
        {"negative start", -1, 2, "A1 A2 A3 A4", 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History history;
        qoUndo::Group* group = history.open("A4");
        history.takeLog();
        group->removeCommands(c.from, c.to);
        EXPECT_EQ(commandNames(group), c.remaining);
        EXPECT_EQ(group->getCurrentCommandIndex(), c.currentIndex);
        EXPECT_EQ(history.takeLog(), c.deleted);
    }
}

TEST(UndoGroup, CommandIDsCountFromOneWithinEachGroup)
{
    History history;
    qoUndo::Group* a = history.open("A2");
    qoUndo::Group* b = history.open("B1");
    EXPECT_EQ(a->getCommand(0)->getID(), 1);
    EXPECT_EQ(a->getCommand(1)->getID(), 2);
    EXPECT_EQ(b->getCommand(0)->getID(), 1);

    // A command made without a group has no ID until a group takes it.
    auto* loose = new LoggingCommand(nullptr, "loose", history.log);
    EXPECT_EQ(loose->getID(), 0);
    b->addCommand(loose);
    // B1 already took ID 1 in this group, so the late command gets 2. The null added next is
    // ignored and leaves the count at 2.
    EXPECT_EQ(loose->getID(), 2);
    b->addCommand(nullptr);
    EXPECT_EQ(b->getNumCommands(), 2);
}

TEST(UndoGroup, CommandStateWordFollowsDoAndUndo)
{
    using S = qoUndo::State;
    struct Case {
        const char* name;
        std::vector<bool> steps;   // true: redo, false: undo
        std::uint32_t expected;
    };
    // A recorded command carries neither kDone nor kUndone, yet it can be undone. The HasBeen bits
    // add up over undo and redo, while kDone and kUndone replace each other.
    const Case cases[] = {
        {"recorded", {}, S::kValid},
        {"undone", {false}, S::kValid | S::kUndone | S::kHasBeenUndone},
        {"undone and redone", {false, true}, S::kValid | S::kDone | S::kHasBeenDone | S::kHasBeenUndone},
        {"undone twice over", {false, true, false},
         S::kValid | S::kUndone | S::kHasBeenDone | S::kHasBeenUndone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History history;
        qoUndo::Group* group = history.open("A");
        for (bool redo : c.steps)
            ASSERT_TRUE(redo ? history.manager().doIt(nullptr) : history.manager().undoIt(nullptr));
        EXPECT_EQ(group->getCommand(0)->getState(), c.expected);
        // The group is compared on direction alone; its HasBeen bits are left out.
        EXPECT_EQ(group->getState() & (S::kDone | S::kUndone), c.expected & (S::kDone | S::kUndone));
    }
}

TEST(UndoGroup, DestroyedDeclaredPointerInvalidatesTheGroup)
{
    int layer = 0, other = 0;
    History history;
    qoUndo::Group* group = history.open("A");
    group->declarePtr(&layer);
    // A null declaration is not kept, so asking for null below gives false.
    group->declarePtr(nullptr);
    EXPECT_TRUE(group->isPointerPresent(&layer));
    EXPECT_FALSE(group->isPointerPresent(&other));
    EXPECT_FALSE(group->isPointerPresent(nullptr));

    group->deletePtr(&other);
    EXPECT_TRUE(group->isValid());
    history.manager().deletePtr(&layer);
    EXPECT_FALSE(group->isValid());
    bool refresh = false;
    EXPECT_FALSE(group->undoIt(&refresh));
    EXPECT_FALSE(group->doIt(&refresh));
    // Both steps were refused before a command ran, so nothing was logged.
    EXPECT_EQ(history.takeLog(), "");
}

TEST(UndoGroup, RecordingAfterAPartialUndoReplacesTheGroupsRedoTail)
{
    History history;
    qoUndo::Group* group = history.open("P*3");
    // Two undos take the index from 2 over 1 to 0, leaving P1 as recorded and P2 and P3 as the
    // redo tail.
    ASSERT_TRUE(history.run("u u"));
    EXPECT_EQ(group->getCurrentCommandIndex(), 0);
    history.takeLog();
    new LoggingCommand(group, "P4", history.log);
    EXPECT_EQ(history.takeLog(), "delete:P2 delete:P3");
    EXPECT_EQ(commandNames(group), "P1 P4");
    EXPECT_EQ(group->getCurrentCommandIndex(), 1);
    // P2 and P3 used IDs 2 and 3, and deleting them does not hand those numbers out again.
    EXPECT_EQ(group->getCommand(1)->getID(), 4);
}

TEST(UndoGroup, FailingCommandInvalidatesItAndItsGroup)
{
    struct Case {
        const char* name;
        CommandOptions options;
        std::function<bool(qoUndo::Group*)> act;
        const char* log;
    };
    // Undo starts at A2, whose failure keeps A1 from being undone. In the redo case the undo
    // passes and A1 fails first, so A2 is not redone.
    const Case cases[] = {
        {"undo fails", {1024, false, true, false}, [](qoUndo::Group* g) { return g->undoIt(nullptr); },
         "uA2"},
        {"redo fails", {1024, true, false, false},
         [](qoUndo::Group* g) { return g->undoIt(nullptr) && g->doIt(nullptr); }, "uA2 uA1 rA1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History history;
        qoUndo::Group* group = history.open("A2", c.options);
        EXPECT_FALSE(c.act(group));
        EXPECT_FALSE(group->isValid());
        EXPECT_EQ(history.takeLog(), c.log);
        int invalid = 0;
        for (int i = 0; i < group->getNumCommands(); ++i)
            invalid += group->getCommand(i)->isValid() ? 0 : 1;
        // The command that failed turns invalid; the other keeps its valid bit although the group
        // is lost.
        EXPECT_EQ(invalid, 1);
    }
}

TEST(UndoGroup, DestructionCommitsThenDeletesOldestFirst)
{
    History history;
    history.open("A2");
    history.manager().clearAllGroups();
    // Both commands are committed before the first is deleted, so a commit does not meet a deleted
    // neighbour.
    EXPECT_EQ(history.takeLog(), "commit:A1 commit:A2 delete:A1 delete:A2");
}

} // namespace
