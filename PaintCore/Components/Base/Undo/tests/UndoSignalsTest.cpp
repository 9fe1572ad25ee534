/*
 * Checks which signals the undo manager sends, in what order, and how one installed manager
 * replaces another. SignalLog attaches to a manager and appends each signal to one string, so a
 * plain comparison covers both order and repetition. active(1) and active(0) enclose work such as
 * an undo or the deletion of a group, and changed(1) reports a new state of the history.
 */
#include "UndoHistory.h"

#include "qoUndoManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using undotest::CommandOptions;
using undotest::History;
using undotest::SignalLog;

TEST(UndoSignals, EveryChangeOfTheHistoryIsSignalled)
{
    struct Case {
        const char* name;
        const char* setup;
        std::function<void(History&)> act;
        const char* signals;
    };
    // Each deleted group gets its own active pair, while a clear sends one changed(1) after the
    // last of them. Pruning sends a changed(1) of its own before that of the new group. In the
    // failing undo, the clear is nested inside the undo, so an active(0) arrives while the outer
    // work still runs. Recording into P, which is stepped command by command, sends changed(1);
    // recording into a plain group sends nothing.
    const Case cases[] = {
        {"open a group", "", [](History& h) { h.open("A"); }, "changed(1)"},
        {"open a group over a redo tail", "A B u", [](History& h) { h.open("C"); },
         "active(1) deleted(B) active(0) changed(1) changed(1)"},
        {"open a group over the group limit", "A B",
         [](History& h) {
             // Two groups meet a limit of 2, so the setter deletes nothing and sends no signal.
             // Opening C then removes A.
             h.manager().setUndoGroupLimit(2);
             h.open("C");
         },
         "active(1) deleted(A) active(0) changed(1) changed(1)"},
        {"undo", "A", [](History& h) { h.manager().undoIt(nullptr); }, "active(1) active(0) changed(1)"},
        {"redo", "A u", [](History& h) { h.manager().doIt(nullptr); }, "active(1) active(0) changed(1)"},
        {"undo with nothing to undo", "", [](History& h) { h.manager().undoIt(nullptr); }, "changed(1)"},
        {"redo with nothing to redo", "A", [](History& h) { h.manager().doIt(nullptr); }, "changed(1)"},
        {"failing undo", "",
         [](History& h) {
             h.open("A", {1024, false, true, false});
             h.manager().undoIt(nullptr);
         },
         "changed(1) active(1) active(1) deleted(A) active(0) changed(1) active(0) changed(1)"},
        {"associate groups", "A B", [](History& h) { h.manager().associateGroups(1, 2); }, "changed(1)"},
        {"clear", "A B", [](History& h) { h.manager().clearAllGroups(); },
         "active(1) deleted(A) active(0) active(1) deleted(B) active(0) changed(1)"},
        {"delete an empty newest group", "A B0", [](History& h) { h.manager().deleteLastGroup(); },
         "active(1) deleted(B) active(0) changed(1)"},
        {"record into a command-step group", "P*1",
         [](History& h) { new undotest::LoggingCommand(h.manager().getGroup(0), "P2", h.log); }, "changed(1)"},
        {"record into a plain group", "A",
         [](History& h) { new undotest::LoggingCommand(h.manager().getGroup(0), "A2", h.log); }, ""},
        {"suspended changes are sent once on resume", "",
         [](History& h) {
             // The signals of three operations are held back and merged, so each kind is sent once
             // on resume.
             h.manager().suspendSignal();
             h.run("A B u");
             EXPECT_TRUE(h.manager().isSignalSuspended());
             h.manager().resumeSignal();
         },
         "active(1) active(0) changed(1)"},
        {"resume without a change sends nothing", "",
         [](History& h) {
             h.manager().suspendSignal();
             h.manager().resumeSignal();
         },
         ""},
        {"group deleted from outside", "A",
         [](History& h) { delete h.manager().getGroup(0); }, "active(1) deleted(A) active(0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History history;
        // The setup runs before the log is attached, which keeps its signals out of the
        // comparison.
        history.run(c.setup);
        SignalLog signals(history.manager());
        c.act(history);
        EXPECT_EQ(signals.text, c.signals);
    }
}

TEST(UndoSignals, AManagerSignalsItsEnd)
{
    std::unique_ptr<qoUndo::Manager> manager(qoUndo::newManager());
    manager->newGroup("A", false, false);
    SignalLog signals(*manager);
    // The log outlives the manager, so its text can still be read. It shows an ordinary clear
    // followed by changed(0), which marks the manager's end.
    manager.reset();
    EXPECT_EQ(signals.text, "active(1) deleted(A) active(0) changed(1) changed(0)");
}

TEST(UndoSignals, ActiveWhileAnUndoRuns)
{
    History history;
    struct Probe : undotest::LoggingCommand {
        Probe(qoUndo::Group* g, std::string& log, qoUndo::Manager& m) : LoggingCommand(g, "probe", log), manager(m) {}
        bool commandUndoIt() override
        {
            seenActive = manager.currentlyActive();
            return true;
        }
        qoUndo::Manager& manager;
        bool seenActive = false;
    };
    // The group owns the probe, and an undone group stays in the history for redo, so the pointer
    // remains valid after a successful undo.
    auto* probe = new Probe(history.manager().newGroup("A", false, false), history.log, history.manager());
    EXPECT_FALSE(history.manager().currentlyActive());
    // This has to stop the test on failure: a failed undo clears the history and deletes the probe
    // that is read next.
    ASSERT_TRUE(history.manager().undoIt(nullptr));
    EXPECT_TRUE(probe->seenActive);
    EXPECT_FALSE(history.manager().currentlyActive());
}

TEST(UndoSignals, PreviewGroupDeletedFromOutsideAtTheCursor)
{
    History history;
    history.run("A P*2 u u");
    ASSERT_EQ(history.describe(), "A |P(-1)");
    SignalLog signals(history.manager());
    // P is at the cursor with none of its commands done, shown as -1. Deleting it sends changed(1)
    // before active(0), whereas deleting a plain, done group from outside sends no changed signal.
    delete history.manager().getCurrentGroup();
    EXPECT_EQ(history.describe(), "A|");
    EXPECT_EQ(signals.text, "active(1) deleted(P) changed(1) active(0)");
}

TEST(UndoInstall, InstallingReplacesAndDeletesTheOldManager)
{
    qoUndo::Manager* first = qoUndo::newManager();
    qoUndo::installManager(first);
    EXPECT_EQ(qoUndo::getInstalledManager(), first);
    first->newGroup("A", false, false);
    qoUndo::installManager(first);   // the same manager stays
    EXPECT_EQ(qoUndo::getInstalledManager(), first);
    EXPECT_EQ(first->getNumGroups(false), 1);

    auto signals = std::make_unique<SignalLog>(*first);
    qoUndo::Manager* second = qoUndo::newManager();
    // Deletes first, as its final signals show, so that pointer must not be used from here on.
    qoUndo::installManager(second);
    EXPECT_EQ(qoUndo::getInstalledManager(), second);
    EXPECT_EQ(signals->text, "active(1) deleted(A) active(0) changed(1) changed(0)");

    // Deleting the installed manager leaves nothing installed behind.
    delete second;
    EXPECT_EQ(qoUndo::getInstalledManager(), nullptr);
    qoUndo::installManager(nullptr);
}

TEST(UndoInstall, NewManagerDefaults)
{
    std::unique_ptr<qoUndo::Manager> manager(qoUndo::newManager());
    EXPECT_EQ(manager->getUndoGroupLimit(), 0);
    EXPECT_EQ(manager->getUndoMemoryLimit(), 10000000);
    EXPECT_FALSE(manager->currentlyActive());
    EXPECT_FALSE(manager->isSignalSuspended());
    // Group IDs and newID() draw on one counter that starts at 1.
    EXPECT_EQ(manager->newGroup("A", false, false)->getID(), 1);
    EXPECT_EQ(manager->newID(), 2);
}

} // namespace
