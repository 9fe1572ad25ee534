/*
 * Checks how the history's cursor moves on undo and redo, and how lookup, association and failed
 * steps treat the groups around it. Most tests are tables: a row builds a fresh History from
 * script words, acts on its manager and compares describe() with the expected text, often together
 * with the commands' log. The text shows where the cursor stands, the log which commands ran and
 * in what order. Rows share no history, so one can be added without touching the others.
 */
#include "UndoHistory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using undotest::CommandOptions;
using undotest::History;

struct ScriptCase {
    const char* name;
    const char* setup;      // run first, log discarded
    const char* script;
    const char* history;    // as History::describe shows it
    const char* log;        // the commands' calls made by script
};

// A failed setup ends the whole table, since ASSERT_TRUE returns from this function, while a wrong
// result lets the later rows run.
void runCases(const ScriptCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const ScriptCase& c = cases[i];
        SCOPED_TRACE(c.name);
        History history;
        ASSERT_TRUE(history.run(c.setup));
        // Drops what the setup logged, such as uC1 uB1 for "A B C u u", so that c.log lists the
        // script's calls alone.
        history.takeLog();
        EXPECT_TRUE(history.run(c.script));
        EXPECT_EQ(history.describe(), c.history);
        EXPECT_EQ(history.takeLog(), c.log);
    }
}

TEST(UndoCursor, UndoAndRedoMoveByWholeGroups)
{
    // After "A B C u u" the cursor stands before B; opening D discards B and C, oldest first, and
    // D ends the history. An empty group costs no step: in "A B0" one undo passes over B0 and
    // undoes A.
    const ScriptCase cases[] = {
        {"undo one group", "A B", "u", "A |B", "uB1"},
        {"undo then redo", "A B", "u r", "A B|", "uB1 rB1"},
        {"commands undo newest first", "A3", "u", "|A", "uA3 uA2 uA1"},
        {"commands redo oldest first", "A3 u", "r", "A|", "rA1 rA2 rA3"},
        {"undo at the beginning does nothing", "A u", "u u", "|A", ""},
        {"redo at the end does nothing", "A", "r r", "A|", ""},
        {"undo everything and redo it", "A B C", "u u u r r r", "A B C|", "uC1 uB1 uA1 rA1 rB1 rC1"},
        {"new group drops the undone groups", "A B C u u", "D", "A D|",
         "commit:B1 delete:B1 commit:C1 delete:C1"},
        {"an empty group is skipped by undo", "A B0", "u", "|A B", "uA1"},
        {"an empty group is skipped by redo", "A B0 C u u u", "r r", "A B C|", "rA1 rC1"},
    };
    runCases(cases, std::size(cases));
}

TEST(UndoCursor, DynamicGroupsJoinTheStepBeforeThem)
{
    // A dynamic group moves with the group before it. For "A B +C +D" one undo runs D, C and B and
    // stops there because B is plain; redo runs B and goes on while the next group is dynamic. In
    // "+A +B" no plain group exists, so the oldest ends the step.
    const ScriptCase cases[] = {
        {"dynamic group undoes with its predecessor", "A B +C", "u", "A |B +C", "uC1 uB1"},
        {"a chain of dynamic groups is one step", "A B +C +D", "u", "A |B +C +D", "uD1 uC1 uB1"},
        {"redo goes on into the dynamic groups", "A B +C +D u", "r", "A B +C +D|", "rB1 rC1 rD1"},
        {"redo stops before the next plain group", "A +B C u u", "r", "A +B |C", "rA1 rB1"},
        {"the oldest group ends a dynamic chain", "+A +B", "u", "|+A +B", "uB1 uA1"},
    };
    runCases(cases, std::size(cases));
}

TEST(UndoCursor, CommandStepPreviewGroupMovesByOneCommand)
{
    // The number in brackets is the index of the last done command, -1 when none is. P*3 starts at
    // 2, so one undo gives P(1) and three give P(-1), with the cursor still on P. Further undos
    // then do nothing and do not reach A. Redo moves the cursor past P once its last command is
    // done.
    const ScriptCase cases[] = {
        {"one undo, one command", "A P*3", "u", "A |P(1)", "uP3"},
        {"cursor stays until all are undone", "A P*3", "u u u", "A |P(-1)", "uP3 uP2 uP1"},
        {"a preview with nothing done blocks undo", "A P*3 u u u", "u", "A |P(-1)", ""},
        {"redo part of it stays on it", "A P*3 u u", "r", "A |P(1)", "rP2"},
        {"redo of its last command leaves it", "A P*2 u", "r", "A P(1)|", "rP2"},
        {"redo from fully undone", "A P*2 u u", "r r", "A P(1)|", "rP1 rP2"},
        {"as the oldest group", "P*2", "u u u", "|P(-1)", "uP2 uP1"},
        {"reached from a later group", "P*2 B", "u u", "|P(0) B", "uB1 uP2"},
    };
    runCases(cases, std::size(cases));
}

TEST(UndoCursor, AvailabilityFollowsTheCursor)
{
    struct Case {
        const char* name;
        const char* script;
        bool undo, redo;
    };
    // The last two columns are undo, then redo. P*0 is the newest group and has no done command,
    // so undo is unavailable although A before it is done.
    const Case cases[] = {
        {"empty history", "", false, false},
        {"one done group", "A", true, false},
        {"one undone group", "A u", false, true},
        {"between two groups", "A B u", true, true},
        {"empty preview group blocks undo", "A P*0", false, false},
        {"preview group with a command", "A P*2", true, false},
        {"preview group partly undone", "A P*2 u", true, true},
        {"preview group fully undone", "A P*2 u u", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History history;
        ASSERT_TRUE(history.run(c.script));
        EXPECT_EQ(history.manager().undoAvailable(), c.undo);
        EXPECT_EQ(history.manager().doAvailable(), c.redo);
    }
}

TEST(UndoCursor, GroupLookupCountsFromBothEnds)
{
    History history;
    history.run("A B C");
    struct Case {
        int n;
        const char* expected;   // null: no group
    };
    // With three groups, -1 to -3 count back from the newest, while 3 and -4 fall just outside.
    const Case cases[] = {{0, "A"}, {2, "C"}, {3, nullptr}, {-1, "C"}, {-3, "A"}, {-4, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE("getGroup(" + std::to_string(c.n) + ")");
        qoUndo::Group* group = history.manager().getGroup(c.n);
        if (!c.expected) {
            EXPECT_EQ(group, nullptr);
            continue;
        }
        ASSERT_NE(group, nullptr);
        EXPECT_STREQ(group->getName(), c.expected);
    }
    // IDs start at 1 in a new manager, so B, the second group, has ID 2 but index 1.
    EXPECT_EQ(history.manager().findGroupWithID(2), history.manager().getGroup(1));
    EXPECT_EQ(history.manager().findGroupWithID(9), nullptr);
    EXPECT_EQ(History().manager().getGroup(0), nullptr);
}

TEST(UndoCursor, StepsCountTheOldestAndEveryPlainGroup)
{
    struct Case {
        const char* name;
        const char* script;
        int groups, steps;
    };
    // A step starts at a plain group or at the oldest one. "A +B C" has two, A with B and then C;
    // "+A +B" has one, headed by A although A is dynamic.
    const Case cases[] = {
        {"empty", "", 0, 0},
        {"plain groups", "A B C", 3, 3},
        {"dynamic follower", "A +B C", 3, 2},
        {"oldest dynamic still counts", "+A +B", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History history;
        history.run(c.script);
        EXPECT_EQ(history.manager().getNumGroups(false), c.groups);
        EXPECT_EQ(history.manager().getNumGroups(true), c.steps);
    }
}

TEST(UndoCursor, WillGroupBeUndoneLooksAtTheNextStep)
{
    // Group IDs follow the order of opening: A 1, B 2, C 3.
    struct Case {
        const char* name;
        const char* script;
        int id;
        bool expected;
    };
    // The given ID is measured against the group that heads the next undo step. In "A B +C" that
    // is B with ID 2, so 2 and 3 give true and 1 gives false. The ID need not exist: after "A B u"
    // the head is A with ID 1, and 5 still gives true.
    const Case cases[] = {
        {"newest group", "A B +C", 3, true},
        {"reached through a dynamic group", "A B +C", 2, true},
        {"behind a plain group", "A B +C", 1, false},
        {"a plain newest group hides older ones", "A B", 1, false},
        {"any ID at or above the step's head", "A B u", 5, true},
        {"cursor at the oldest", "A u", 1, false},
        {"empty history", "", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History history;
        history.run(c.script);
        EXPECT_EQ(history.manager().willGroupBeUndone(c.id), c.expected);
    }
}

TEST(UndoCursor, AssociatedGroupsUndoAsOneStep)
{
    struct Case {
        const char* name;
        const char* setup;
        int firstID, lastID;
        const char* associated;
        const char* afterUndo;
        const char* log;
    };
    // The first group of the range becomes plain and the later ones dynamic, so the range is a
    // step of its own. In "A +B +C" this takes B out of A's step. D after the range stays plain
    // and is undone alone.
    const Case cases[] = {
        {"plain range", "A B C", 2, 3, "A B +C|", "A |B +C", "uC1 uB1"},
        {"range head loses dynamic", "A +B +C", 2, 3, "A B +C|", "A |B +C", "uC1 uB1"},
        {"range in the middle", "A B C D", 2, 3, "A B +C D|", "A B +C |D", "uD1"},
        {"no group in range", "A B", 7, 9, "A B|", "A |B", "uB1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History history;
        history.run(c.setup);
        history.takeLog();
        history.manager().associateGroups(c.firstID, c.lastID);
        EXPECT_EQ(history.describe(), c.associated);
        EXPECT_TRUE(history.run("u"));
        EXPECT_EQ(history.describe(), c.afterUndo);
        EXPECT_EQ(history.takeLog(), c.log);
    }
}

TEST(UndoCursor, DeleteLastGroup)
{
    // A newest group that holds commands takes the whole history with it: the
    // older groups were recorded on top of its change.
    const ScriptCase cases[] = {
        {"empty newest group goes alone", "A B0", "", "A|", ""},
        {"newest group with commands clears all", "A B", "", "|", "commit:A1 delete:A1 commit:B1 delete:B1"},
        {"nothing while groups are undone", "A B u", "", "A |B", ""},
        {"nothing on an empty history", "", "", "|", ""},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        History history;
        history.run(c.setup);
        history.takeLog();
        history.manager().deleteLastGroup();
        EXPECT_EQ(history.describe(), c.history);
        EXPECT_EQ(history.takeLog(), c.log);
    }
}

TEST(UndoCursor, NewGroupRefusals)
{
    History history;
    EXPECT_EQ(history.manager().newGroup(nullptr, false, false), nullptr);
    // A negative limit refuses new groups, and the null name above is refused whatever the limit
    // was. Neither attempt may leave a group behind, hence the count of 0.
    history.manager().setUndoGroupLimit(-1);
    EXPECT_EQ(history.manager().newGroup("A", false, false), nullptr);
    EXPECT_EQ(history.manager().getNumGroups(false), 0);
}

TEST(UndoCursor, InvalidGroupAtTheEndIsDroppedByTheNextGroup)
{
    int layer = 0;
    struct Case {
        const char* name;
        bool freeable;
        const char* history;
    };
    const Case cases[] = {
        {"freeable", true, "A C|"},
        {"not freeable", false, "A B C|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History history;
        history.open("A");
        qoUndo::Group* b = history.open("B");
        b->setGroupFreeable(c.freeable);
        b->declarePtr(&layer);
        // B declared this address and A did not, so B alone becomes invalid. Opening C then drops
        // B if it is freeable; otherwise B stays, invalid, between A and C.
        history.manager().deletePtr(&layer);
        history.open("C");
        EXPECT_EQ(history.describe(), c.history);
    }
}

// A failed step leaves a history that can no longer be trusted: it is dropped
// and the caller is told, also when no command ran.
TEST(UndoCursor, FailedStepDropsTheHistoryAndReportsFailure)
{
    int layer = 0;
    struct Case {
        const char* name;
        CommandOptions newest;   // of group B, opened after A
        bool undoFirst;
        bool invalidate;         // B's declared pointer is destroyed before the step
        bool redo;
        const char* log;
    };
    // The options are bytes, failDo, failUndo and refresh. A command that fails is logged before
    // the clean-up, while an invalid group adds no u or r entry. The clean-up goes oldest first
    // and finishes A before it starts on B.
    const Case cases[] = {
        {"undo fails", {1024, false, true, false}, false, false, false,
         "uB1 commit:A1 delete:A1 commit:B1 delete:B1"},
        {"redo fails", {1024, true, false, false}, true, false, true,
         "uB1 rB1 commit:A1 delete:A1 commit:B1 delete:B1"},
        {"undo of an invalid group", {}, false, true, false, "commit:A1 delete:A1 commit:B1 delete:B1"},
        {"redo of an invalid group", {}, true, true, true, "uB1 commit:A1 delete:A1 commit:B1 delete:B1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History history;
        history.open("A");
        history.open("B", c.newest)->declarePtr(&layer);
        history.takeLog();
        // The redo rows need something undone first. This undo has to succeed, and its uB1 stays
        // in the expected log.
        if (c.undoFirst) {
            ASSERT_TRUE(history.manager().undoIt(nullptr));
        }
        if (c.invalidate)
            history.manager().deletePtr(&layer);
        const bool ok = c.redo ? history.manager().doIt(nullptr) : history.manager().undoIt(nullptr);
        EXPECT_FALSE(ok);
        EXPECT_EQ(history.describe(), "|");
        EXPECT_EQ(history.takeLog(), c.log);
        // A failure must clear the active flag too, or the manager would go on reporting a step in
        // progress.
        EXPECT_FALSE(history.manager().currentlyActive());
    }
}

TEST(UndoCursor, RefreshIsReportedForTheCommandsThatRan)
{
    struct Case {
        const char* name;
        bool refresh;
        const char* setup;   // after the refreshing group A
        std::function<bool(qoUndo::Manager&, bool*)> act;
        bool expected;
    };
    auto undo = [](qoUndo::Manager& m, bool* r) { return m.undoIt(r); };
    // The undo gets null, so that the flag can be set by the redo alone.
    auto redo = [](qoUndo::Manager& m, bool* r) { return m.undoIt(nullptr) && m.doIt(r); };
    const Case cases[] = {
        {"undo asks", true, "", undo, true},
        {"undo does not ask", false, "", undo, false},
        {"redo asks", true, "", redo, true},
        {"undo past an empty group", true, "E0", undo, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History history;
        history.open("A", {1024, false, false, c.refresh});
        history.run(c.setup);
        bool refresh = false;
        EXPECT_TRUE(c.act(history.manager(), &refresh));
        EXPECT_EQ(refresh, c.expected);
    }
}

} // namespace
