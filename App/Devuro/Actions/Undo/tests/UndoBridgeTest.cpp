// The engine undo bridge on a real engine canvas: engine records outside and
// inside an application command, the history's limit and the engine's list,
// the sizes the memory limit weighs, records nobody takes, the user's undo
// and redo with the layer pane and the canvas held still, the redraw-block
// pair, and records made on another thread.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "ManualDocumentClock.h"
#include "PaintManager.h"
#include "PaintUndoList.h"
#include "TpBlockLayerEditorUpdateCommand.h"
#include "TpBlockRedrawCommand.h"
#include "TpDevuroDocument.h"
#include "TpPaintCoreCommand.h"
#include "TpThreadedTaskWithProgress.h"
#include "TpUndoRedoActions.h"
#include "UndoCanvas.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

namespace {

using Calls = std::vector<std::string>;

// An application command whose change is made by the engine records of its
// group: it keeps what the canvas looked like when it was undone.
class WitnessCommand : public qoUndo::Command
{
public:
    WitnessCommand(qoUndo::Group* group, const UndoCanvas& canvas) : qoUndo::Command(group, "Witness"), m_canvas(canvas)
    {
    }
    // Changes nothing itself, so any difference in the picture comes from the engine records in
    // the same group.
    bool commandDoIt() override { return true; }
    bool commandUndoIt() override
    {
        // Taken in the middle of the group's undo, so it shows which of the other commands had
        // been undone before this one.
        seenAtUndo = m_canvas.fingerprint();
        return true;
    }

    StackFingerprint seenAtUndo;

private:
    // Held by reference: the canvas must outlive the command, which reads it on undo.
    const UndoCanvas& m_canvas;
};

bool isEngineCommand(qoUndo::Command* command)
{
    return dynamic_cast<TpPaintCoreCommand*>(command) != nullptr;
}

// With no group set, every stroke gets a group holding a single command, so the two strokes undo
// one at a time. The three fingerprints are first checked to differ, since the later comparisons
// would prove nothing if two of them were equal.
TEST(UndoBridge, EachRecordOutsideACommandIsAStepOfItsOwn)
{
    UndoCanvas canvas;
    const StackFingerprint blank = canvas.fingerprint();
    canvas.stroke(10);
    const StackFingerprint first = canvas.fingerprint();
    canvas.stroke(30);
    const StackFingerprint both = canvas.fingerprint();
    ASSERT_NE(first, blank);
    ASSERT_NE(both, first);

    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(canvas.groups(), (Calls{"GenericPaintCore:1", "GenericPaintCore:1"}));
    for (int i = 0; i < 2; ++i) {
        auto* command = dynamic_cast<TpPaintCoreCommand*>(canvas.manager().getGroup(i)->getCommand(0));
        ASSERT_NE(command, nullptr);
        // Ties the history to the engine's list: the id kept by the command must name a record
        // that the bridge still has.
        EXPECT_TRUE(canvas.bridge.holds(command->recordID()));
        EXPECT_EQ(command->getName(), nullptr);
    }
    EXPECT_EQ(canvas.bridge.recordCount(), 2);

    TpUndoAction::OnUndo();
    EXPECT_EQ(canvas.fingerprint(), first) << "only the last stroke goes";
    // An undone group stays in the history, and as the next one to redo it carries the star.
    EXPECT_EQ(canvas.groups(), (Calls{"GenericPaintCore:1", "GenericPaintCore:1*"}));
    TpRedoAction::OnRedo();
    EXPECT_EQ(canvas.fingerprint(), both);
    // Both strokes are painted again after the redo, so it takes two undos to get back to the
    // blank canvas.
    TpUndoAction::OnUndo();
    TpUndoAction::OnUndo();
    EXPECT_EQ(canvas.fingerprint(), blank);
}

// The witness is made before the strokes, which makes it command 0 and the strokes commands 1 to
// 3. Undo runs from the last command to the first, so the witness must find the canvas already
// blank.
TEST(UndoBridge, RecordsInsideACommandJoinItsGroupAndUndoInReverse)
{
    UndoCanvas canvas;
    const StackFingerprint blank = canvas.fingerprint();
    qoUndo::Group* group = canvas.manager().newGroup("FlipCommand", false, false);
    auto* witness = new WitnessCommand(group, canvas);
    // From here until the group is set to null, engine records are added to this group instead of
    // getting groups of their own.
    TpPaintCoreCommand::setUndoGroup(group);
    canvas.stroke(10);
    canvas.stroke(20);
    canvas.stroke(30);
    TpPaintCoreCommand::setUndoGroup(nullptr);
    const StackFingerprint painted = canvas.fingerprint();

    EXPECT_EQ(canvas.groups(), (Calls{"FlipCommand:4"}));
    // Starts at 1 because command 0 is the witness, which is no engine command.
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(isEngineCommand(group->getCommand(i))) << i;
    // Zero again after the group is closed: the block taken when it was opened has been given
    // back.
    EXPECT_EQ(canvas.neighbours.blockCount(), 0);
    const Calls calls = canvas.log.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "setUpdatesBlocked(true, true)") << "the layer pane holds still while the group is open";
    EXPECT_EQ(calls.back(), "setUpdatesBlocked(false, true)");

    TpUndoAction::OnUndo();
    // Undoing the strokes oldest first would leave the first one painted.
    EXPECT_EQ(canvas.fingerprint(), blank);
    EXPECT_EQ(witness->seenAtUndo, blank) << "the command itself is undone last";
    TpRedoAction::OnRedo();
    EXPECT_EQ(canvas.fingerprint(), painted);
}

TEST(UndoBridge, TheOldestStepLeavesWithItsEngineRecord)
{
    UndoCanvas canvas;
    canvas.stroke(10);
    const unsigned int oldest = canvas.bridge.newestID();
    // The first stroke and these 29 fill the history to its limit of 30 groups. The rows run from
    // 11 to 39, so the remainder never wraps here.
    for (int i = 1; i < 30; ++i)
        canvas.stroke(10 + i % 50);
    EXPECT_EQ(canvas.manager().getNumGroups(false), 30);
    EXPECT_EQ(canvas.bridge.recordCount(), 30);
    EXPECT_TRUE(canvas.bridge.holds(oldest));

    // The 31st stroke pushes out the oldest group. Both counts stay at 30 because the engine's
    // record has to go together with the step that used it.
    canvas.stroke(60);
    EXPECT_EQ(canvas.manager().getNumGroups(false), 30);
    EXPECT_EQ(canvas.bridge.recordCount(), 30);
    EXPECT_FALSE(canvas.bridge.holds(oldest));

    // A new step after undoing throws the undone record away as well.
    const unsigned int newest = canvas.bridge.newestID();
    TpUndoAction::OnUndo();
    // After the undo there are 29 steps done and one undone. The new stroke replaces the undone
    // one, which brings the count back to 30.
    canvas.stroke(70);
    EXPECT_FALSE(canvas.bridge.holds(newest));
    EXPECT_EQ(canvas.bridge.recordCount(), 30);
}

// An engine command reports the bytes of its record plus a fixed 32, so its size follows the
// picture data it keeps alive. The block command stands for those that report a flat 1024.
TEST(UndoBridge, EngineCommandsWeighTheirRecordOthersAKilobyte)
{
    UndoCanvas canvas;
    canvas.stroke(10);
    auto* command = dynamic_cast<TpPaintCoreCommand*>(canvas.manager().getGroup(0)->getCommand(0));
    ASSERT_NE(command, nullptr);
    // Asked of the engine's own list, so the expected size does not come from the command under
    // test.
    const int recordBytes = canvas.bridge.list().GetBytesUsed(command->recordID());
    ASSERT_GT(recordBytes, 0);
    EXPECT_EQ(command->getNumBytesUsed(), unsigned(recordBytes) + 32);

    qoUndo::Group* group = canvas.manager().newGroup("Sizes", false, false);
    // With no group and record id 0 there is no record behind this command: only the fixed 32
    // bytes remain, and both do and undo answer false.
    TpPaintCoreCommand none(nullptr, 0);
    EXPECT_EQ(none.getNumBytesUsed(), 32u);
    EXPECT_FALSE(none.commandDoIt());
    EXPECT_FALSE(none.commandUndoIt());
    TpBlockLayerEditorUpdateCommand::performCommand(group, true);
    EXPECT_EQ(group->getCommand(0)->getNumBytesUsed(), 1024u);
    // Matches the block two lines up, so the pane is not left blocked.
    TpBlockLayerEditorUpdateCommand::performCommand(group, false);
}

// Painting must not depend on undo. In both cases the stroke changes the picture, but its record
// finds no group to go to, so it is not kept and the document does not become dirty.
TEST(UndoBridge, RecordsNobodyTakesStayOutOfTheEnginesList)
{
    const struct
    {
        const char* name;
        bool uninstall;   // no undo manager at all
        int groupLimit;   // else this limit
    } cases[] = {
        {"no undo manager", true, 30},
        {"a manager that gives no group", false, -1},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so that a manager removed or limited in one round does not
        // carry over to the next.
        UndoCanvas canvas;
        // The limit of the first row is never applied, as that row takes the manager away instead.
        if (c.uninstall)
            qoUndo::installManager(nullptr);
        else
            canvas.manager().setUndoGroupLimit(c.groupLimit);
        const StackFingerprint before = canvas.fingerprint();
        canvas.stroke(10);
        EXPECT_NE(canvas.fingerprint(), before) << c.name << ": the stroke is still painted";
        EXPECT_EQ(canvas.bridge.recordCount(), 0) << c.name;
        // Calls the callback directly: its false answer is the refusal that the stroke's record
        // met above.
        EXPECT_FALSE(TpPaintCoreCommand::addUndoOperCallback(12345)) << c.name;
        EXPECT_FALSE(canvas.document().isDirty()) << c.name << ": a refused record changes no undo step";
    }
}

// First an empty history, where undo and redo must not even block and unblock the pane. Then a
// real undo while the canvas's redraw was already blocked, a state that the undo must put back
// rather than clear.
TEST(UndoBridge, UndoWithNothingToUndoLeavesThePaneAlone)
{
    UndoCanvas canvas;
    TpUndoAction::OnUndo();
    TpRedoAction::OnRedo();
    EXPECT_EQ(canvas.neighbours.blockCount(), 0);
    EXPECT_EQ(canvas.log.calls(), Calls{});

    canvas.stroke(10);
    // Drops the calls made by the stroke, so the positions checked below count from the start of
    // the undo.
    canvas.log.clear();
    // Sets up a block that was there before the undo, as if some other code were holding the
    // canvas still.
    canvas.neighbours.m_redrawBlocked = true;
    TpUndoAction::OnUndo();
    EXPECT_EQ(canvas.neighbours.blockCount(), 0);
    EXPECT_TRUE(canvas.neighbours.m_redrawBlocked) << "the canvas's own block is put back";
    const Calls calls = canvas.log.calls();
    // An ASSERT, because the indexing below needs these entries to exist.
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls.front(), "setUpdatesBlocked(true, true)");
    EXPECT_EQ(calls[1], "blockRedraw(true)");
    EXPECT_EQ(calls.back(), "setUpdatesBlocked(false, true)");
    EXPECT_EQ(calls[calls.size() - 2], "needClearMultiSelectedStatus(true)");
    // One is the undo's own block, the other restores the block set up above.
    EXPECT_EQ(canvas.log.count("blockRedraw(true)"), 2) << "blocked again as it was";
}

// The group holds a block command, the engine's record and an unblock command, in that order. Redo
// runs them forwards and undo backwards, and in either direction the picture may be redrawn just
// once, after the engine has changed it.
TEST(UndoBridge, ABlockRedrawPairRedrawsOnceUnlessTheToolSkipsIt)
{
    UndoCanvas canvas;
    qoUndo::Group* group = canvas.manager().newGroup("TransformLayer", false, false);
    (new TpBlockRedrawCommand(group, "blockRedrawOnRedo", true, true))->commandDoIt();
    TpPaintCoreCommand::setUndoGroup(group);
    canvas.stroke(10);
    TpPaintCoreCommand::setUndoGroup(nullptr);
    (new TpBlockRedrawCommand(group, "unblockRedrawOnRedo", false, true))->commandDoIt();
    // Performing the commands for the first time already gives the single redraw.
    EXPECT_EQ(canvas.log.count("redrawAll()"), 1);

    // The rows build on each other: each step starts from the history the one before left, so undo
    // and redo have to alternate.
    const struct
    {
        const char* name;
        bool undo;
        bool skip;
        int redraws;
    } steps[] = {
        {"undo", true, false, 1},
        {"redo", false, false, 1},
        {"undo after the tool undid a transform", true, true, 0},
        {"redo", false, false, 1},
    };
    for (const auto& s : steps) {
        canvas.log.clear();
        // Works for one step only. It is set before the step and must be false after it, so a
        // skipped redraw does not swallow the next one: the third row redraws 0 times, the fourth
        // once again.
        TpBlockRedrawCommand::sm_disableNextRedrawOnUnblock = s.skip;
        if (s.undo)
            TpUndoAction::OnUndo();
        else
            TpRedoAction::OnRedo();
        EXPECT_EQ(canvas.log.count("redrawAll()"), s.redraws) << s.name;
        EXPECT_FALSE(TpBlockRedrawCommand::sm_disableNextRedrawOnUnblock) << s.name;
        EXPECT_FALSE(canvas.neighbours.m_redrawBlocked) << s.name;
    }
}

TEST(UndoBridge, ABlockUpdatePairHoldsThePaneThroughAStep)
{
    UndoCanvas canvas;
    qoUndo::Group* group = canvas.manager().newGroup("MergeDown", false, false);
    EXPECT_TRUE(TpBlockLayerEditorUpdateCommand::performCommand(group, true));
    // Each command takes effect as it is made, so the count is 1 between the two calls and 0 after
    // the second.
    EXPECT_EQ(canvas.neighbours.blockCount(), 1);
    EXPECT_TRUE(TpBlockLayerEditorUpdateCommand::performCommand(group, false));
    EXPECT_EQ(canvas.neighbours.blockCount(), 0);
    EXPECT_STREQ(group->getCommand(0)->getName(), "BlockUpdate");
    EXPECT_STREQ(group->getCommand(1)->getName(), "UnBlockUpdate");
    // Without a group there is nothing to hold the command, so the call answers false.
    EXPECT_FALSE(TpBlockLayerEditorUpdateCommand::performCommand(nullptr, true));

    canvas.log.clear();
    bool refresh = false;
    // Goes to the document directly, so the log holds only what the pair itself does. Undo takes
    // the commands from the end: undoing the unblock blocks the pane, and undoing the block then
    // releases it.
    canvas.document().undo(refresh);
    EXPECT_EQ(canvas.log.calls(), (Calls{"setUpdatesBlocked(true, true)", "setUpdatesBlocked(false, true)"}));
    EXPECT_EQ(canvas.neighbours.blockCount(), 0);
}

// Waits as the document task runner does, without sleeping: until the task
// has returned.
void waitAsTheRunnerDoes(std::future<void>& task)
{
    // A zero wait only polls. The task must be started with std::launch::async: a deferred one
    // would never report ready and this loop would not end. Seeing it ready also makes the task's
    // writes visible here, so its results can be read without a lock.
    while (task.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        std::this_thread::yield();
}

// Records made on a worker only wait at first. The main thread hands them on with
// addWaitingRecords, which adds them to the open group, so the count goes from 0 to 2 at that
// call.
TEST(UndoBridge, RecordsOfAnotherThreadJoinTheOpenGroupInOrderOnTheMainThread)
{
    UndoCanvas canvas;
    void* layer = PaintCore.GetLayerHandle(1, canvas.stack(), true);
    qoUndo::Group* group = canvas.manager().newGroup("ScaleCanvasCommand", false, false);
    TpPaintCoreCommand::setUndoGroup(group);
    canvas.log.clear();
    std::vector<unsigned int> made;
    std::future<void> task = std::async(std::launch::async, [&] {
        for (int i = 0; i < 2; ++i) {
            PaintCore.FlipImageLayer(true, false, false, layer);
            // Read on the same thread right after each flip, so the ids are stored in the order
            // the records were made.
            made.push_back(canvas.bridge.newestID());
        }
    });
    waitAsTheRunnerDoes(task);
    EXPECT_EQ(group->getNumCommands(), 0) << "nothing is made on the task's thread";
    EXPECT_EQ(canvas.log.calls(), Calls{});
    // Has to come before the group is set to null; otherwise each record would become a step of
    // its own.
    TpPaintCoreCommand::addWaitingRecords();
    TpPaintCoreCommand::setUndoGroup(nullptr);

    ASSERT_EQ(made.size(), 2u);
    ASSERT_NE(made[0], made[1]);
    ASSERT_EQ(group->getNumCommands(), 2);
    for (int i = 0; i < 2; ++i) {
        auto* command = dynamic_cast<TpPaintCoreCommand*>(group->getCommand(i));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->recordID(), made[size_t(i)]) << "in the order made";
    }
    EXPECT_EQ(canvas.log.callsOffMainThread(), 0);
    // Two records arrive, but the document is marked dirty only once.
    EXPECT_EQ(canvas.log.count("setDocumentIsDirty(true)"), 1);
    EXPECT_EQ(canvas.groups(), (Calls{"ScaleCanvasCommand:2"}));
}

// A canvas-wide task's engine work, done on the worker.
class FlipTwiceTask : public TpThreadedTaskWithProgress
{
public:
    explicit FlipTwiceTask(void* layer) : m_layer(layer) {}
    void run(qoUtil::AsyncTaskProgress* progress) override
    {
        PaintCore.FlipImageLayer(true, false, false, m_layer);
        PaintCore.FlipImageLayer(false, true, false, m_layer);
        // The status set here is what start() answers in the test below.
        progress->setStatus(qoUtil::AsyncTaskProgress::Succeeded);
    }
    qoString::IString getTitle() const override { return qoString::IString(); }
    bool showUI(const TaskInfo&) const override { return false; }

private:
    void* m_layer;
};

// Nothing here calls addWaitingRecords, yet the group holds both records as soon as start()
// returns. They must arrive while the group is still set, because after that each would be a
// separate step.
TEST(UndoBridge, ADocumentTasksRecordsJoinTheOpenGroupBeforeStartReturns)
{
    UndoCanvas canvas;
    ManualDocumentClock clock;
    void* layer = PaintCore.GetLayerHandle(1, canvas.stack(), true);
    qoUndo::Group* group = canvas.manager().newGroup("RotateCommand", false, false);
    TpPaintCoreCommand::setUndoGroup(group);
    canvas.log.clear();
    FlipTwiceTask task(layer);
    EXPECT_EQ(task.start(), qoUtil::AsyncTaskProgress::Succeeded);
    EXPECT_EQ(group->getNumCommands(), 2) << "handed on by the runner, not by the command";
    TpPaintCoreCommand::setUndoGroup(nullptr);
    EXPECT_EQ(canvas.log.callsOffMainThread(), 0);
    EXPECT_EQ(canvas.groups(), (Calls{"RotateCommand:2"}));
}

// A worker's record enters the engine's list as soon as it is made; what becomes of it is decided
// when it is handed on. With a manager but no group it becomes a step of its own, and without a
// manager it leaves the list again.
TEST(UndoBridge, RecordsOfAnotherThreadThatNoGroupTakesLeaveTheList)
{
    const struct
    {
        const char* name;
        bool managerGoesBeforeTheyArrive;
        int steps;
        int records;
    } cases[] = {
        {"without a group each is a step of its own", false, 2, 2},
        {"the manager went before they were handed on", true, 0, 0},
    };
    for (const auto& c : cases) {
        UndoCanvas canvas;
        void* layer = PaintCore.GetLayerHandle(1, canvas.stack(), true);
        std::future<void> task = std::async(std::launch::async, [&] {
            PaintCore.FlipImageLayer(true, false, false, layer);
            PaintCore.FlipImageLayer(false, true, false, layer);
        });
        waitAsTheRunnerDoes(task);
        // Still waiting, but already in the list, in both cases.
        EXPECT_EQ(canvas.bridge.recordCount(), 2) << c.name;
        // Taken away between the making of the records and their handing on, which is the gap this
        // case is about.
        if (c.managerGoesBeforeTheyArrive)
            qoUndo::installManager(nullptr);
        TpPaintCoreCommand::addWaitingRecords();
        EXPECT_EQ(canvas.bridge.recordCount(), c.records) << c.name;
        // Without a manager groups() answers an empty list, hence 0 steps.
        EXPECT_EQ(int(canvas.groups().size()), c.steps) << c.name;
        EXPECT_EQ(canvas.log.callsOffMainThread(), 0) << c.name;
    }

    // Without a manager another thread's record is refused at once.
    UndoCanvas canvas;
    // This time the manager goes before the record is made, so the list stays empty with no call
    // to addWaitingRecords.
    qoUndo::installManager(nullptr);
    void* layer = PaintCore.GetLayerHandle(1, canvas.stack(), true);
    std::future<void> task =
        std::async(std::launch::async, [&] { PaintCore.FlipImageLayer(true, false, false, layer); });
    waitAsTheRunnerDoes(task);
    EXPECT_EQ(canvas.bridge.recordCount(), 0);
}

TEST(UndoBridge, TheApplicationInstallsItOnceWithTheEngine)
{
    ASSERT_EQ(PaintUndoList(), nullptr) << "no other list is set";
    // The first call installs the list and answers true; the second finds it in place and answers
    // false.
    ASSERT_TRUE(TpPaintCoreCommand::installEngineUndo());
    EXPECT_FALSE(TpPaintCoreCommand::installEngineUndo());
    PntUndoDatabase* installed = PaintUndoList();
    ASSERT_NE(installed, nullptr);

    StandInCallLog log;
    StandInNeighbours neighbours(log);
    DocumentOnStack canvas;
    // One flip must give one record in the installed list and one group in the document's history.
    PaintCore.FlipImageLayer(true, false, false, PaintCore.GetLayerHandle(1, canvas.stack(), true));
    EXPECT_EQ(installed->GetRecordCount(), 1);
    ASSERT_NE(canvas.document().undoManager(), nullptr);
    EXPECT_EQ(canvas.document().undoManager()->getNumGroups(false), 1);
}

} // namespace
