// The progress dialog over a task whose progress record the test sets, each
// poll played by the test inside the dialog's modal run.

#include <gtest/gtest.h>

#include <functional>

#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "TpCocoaProgressDialog.h"
#include "TpMacProgressController.h"
#include "TpModalResult.h"
#include "TpProgressController.h"
#include "TpProgressSource.h"
#include "qoUtilIdleTasks.h"

namespace {

// A task whose record is plain fields, so a script can set what the next poll reads. A cancel is
// only counted and never finishes the task; the script must set m_finished itself.
class FakeTask : public TpProgressSource
{
public:
    float getProgress() const override { return m_progress; }
    bool isFinished() const override { return m_finished; }
    void cancel() override { ++m_cancels; }
    bool cancelled() const override { return m_cancels > 0; }
    bool enableCancelButton() const override { return m_cancellable; }
    qoString::IString getTitle() const override { return m_title; }

    float m_progress = 0.0f;
    bool m_finished = false;
    int m_cancels = 0;
    bool m_cancellable = true;
    qoString::IString m_title{L"Saving"};
};

struct Shown
{
    TpCocoaProgressDialog& dialog;
    QPushButton& cancel;
    QProgressBar& bar;
};

// Shows the dialog over task and plays script inside its modal run, with the
// dialog's own timer stopped so that every poll is the script's.  A script
// that leaves the dialog up fails and ends it.
bool showWith(TpProgressSource* task, const std::function<void(Shown&)>& script)
{
    // Queued before showDialog() blocks, and fired once the dialog's event loop runs. Capturing by
    // reference holds because this function is still waiting in showDialog() at that time.
    QTimer::singleShot(0, [&] {
        auto* controller = dynamic_cast<TpMacProgressController*>(TpProgressController::sm_theOne);
        ASSERT_NE(controller, nullptr);
        TpCocoaProgressDialog& dialog = controller->dialog();
        auto* timer = dialog.findChild<QTimer*>("m_timer");
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 100);
        // A real timeout during the script, for instance while a simulated click processes events,
        // would add a poll that the test did not count.
        timer->stop();
        Shown shown{dialog, *dialog.findChild<QPushButton*>("m_cancel"), *dialog.findChild<QProgressBar*>("m_progress")};
        script(shown);
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the dialog is still up";
            // Code 0 also makes showDialog() return false, so a caller that expects true fails as
            // well instead of hanging.
            dialog.done(0);
        }
    });
    return TpProgressController::showDialog(nullptr, task);
}

TEST(ProgressDialog, ShowsTheTasksProgressAndTitle)
{
    for (const wchar_t* title : {L"Saving", L""}) {
        FakeTask task;
        task.m_title = qoString::IString(title);
        task.m_progress = 0.5f;
        EXPECT_TRUE(showWith(&task, [&](Shown& shown) {
            EXPECT_EQ(shown.bar.minimum(), 0);
            EXPECT_EQ(shown.bar.maximum(), 1000);
            // The task already stands at 0.5, but doModal() starts the bar at 0 and nothing reads
            // the task before the first poll.
            EXPECT_EQ(shown.bar.value(), 0);
            EXPECT_EQ(shown.dialog.windowTitle(), QString::fromWCharArray(title));
            EXPECT_TRUE(shown.cancel.isEnabled());
            shown.dialog.onTimer();
            // 0.5 * 1000 + 0.5 is 500.5, which is cut to 500.
            EXPECT_EQ(shown.bar.value(), 500);
            EXPECT_TRUE(shown.dialog.isVisible());
            task.m_finished = true;
            // This poll sees the finish and calls exitModal(), whose abort code is not 0, so
            // showWith() returns true.
            shown.dialog.onTimer();
        })) << QString::fromWCharArray(title).toStdString();
    }
}

TEST(ProgressDialog, CancelFreezesTheBarAndWaitsForTheFinish)
{
    FakeTask task;
    task.m_progress = 0.25f;
    EXPECT_TRUE(showWith(&task, [&](Shown& shown) {
        shown.dialog.onTimer();
        QTest::mouseClick(&shown.cancel, Qt::LeftButton);
        EXPECT_EQ(task.m_cancels, 1);
        EXPECT_FALSE(shown.cancel.isEnabled());
        task.m_progress = 0.75f;
        // The poll copies this answer to the button; left true, it would enable Cancel again after
        // the click had disabled it.
        task.m_cancellable = false;
        shown.dialog.onTimer();
        // Still the 250 from the poll before the click. Had the cancelled task's 0.75 been read,
        // the bar would stand at 750.
        EXPECT_EQ(shown.bar.value(), 250);
        EXPECT_TRUE(shown.dialog.isVisible());
        task.m_finished = true;
        shown.dialog.onTimer();
    }));
}

// Ending the run while the task works would hand the document back to the
// main thread under the worker's hands.
TEST(ProgressDialog, EscapeAndTheCloseBoxNeverEndTheRun)
{
    struct Case
    {
        const char* how;
        std::function<void(QDialog&)> act;
    };
    const Case ways[] = {
        {"Escape", [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
        {"close box", [](QDialog& dialog) { dialog.close(); }},
    };
    // Two ways by two task states gives four runs, each with a fresh task so that the cancel count
    // starts at 0.
    for (const Case& way : ways) {
        for (bool cancellable : {true, false}) {
            FakeTask task;
            task.m_cancellable = cancellable;
            EXPECT_TRUE(showWith(&task, [&](Shown& shown) {
                EXPECT_EQ(shown.cancel.isEnabled(), cancellable);
                way.act(shown.dialog);
                // The repeat shows that one request is enough. With a cancellable task the first
                // act disables the button, and reject() then ignores the second, as no poll has
                // run in between to enable it.
                way.act(shown.dialog);
                EXPECT_TRUE(shown.dialog.isVisible());
                EXPECT_EQ(task.m_cancels, cancellable ? 1 : 0);
                // Disabled in both cases, but for different reasons: by the cancel request when
                // the task allows one, and from the start by doModal() when it does not.
                EXPECT_FALSE(shown.cancel.isEnabled());
                task.m_finished = true;
                shown.dialog.onTimer();
            })) << way.how << (cancellable ? ", cancellable" : ", not cancellable");
        }
    }
}

// The button is not fixed when the dialog opens: each poll copies the task's current answer, so
// leave given later enables it.
TEST(ProgressDialog, ThePollFollowsTheTasksLeaveToCancel)
{
    FakeTask task;
    task.m_cancellable = false;
    EXPECT_TRUE(showWith(&task, [&](Shown& shown) {
        shown.dialog.onTimer();
        EXPECT_FALSE(shown.cancel.isEnabled());
        task.m_cancellable = true;
        shown.dialog.onTimer();
        EXPECT_TRUE(shown.cancel.isEnabled());
        task.m_finished = true;
        shown.dialog.onTimer();
    }));
}

// Adds one to a counter shared by several tasks, so the total tells how many idle runs took place,
// whichever task was picked. m_runs must be set before the first run, as onIdle() writes through
// it unchecked.
class CountingIdleTask : public qoUtil::IdleTask
{
public:
    void onIdle() override { ++*m_runs; }
    int* m_runs = nullptr;
};

TEST(ProgressDialog, EachPollRunsOneIdleTask)
{
    int runs = 0;
    qo::Reference<CountingIdleTask> first = new CountingIdleTask;
    qo::Reference<CountingIdleTask> second = new CountingIdleTask;
    first->m_runs = &runs;
    second->m_runs = &runs;
    qoUtil::getIdleTasks()->addTask(first);
    qoUtil::getIdleTasks()->addTask(second);
    FakeTask task;
    EXPECT_TRUE(showWith(&task, [&](Shown& shown) {
        // Nine polls here and the finishing one below make ten. onTimer() runs the idle tasks
        // before it tests for the finish, so the last poll counts too.
        for (int poll = 0; poll < 9; ++poll)
            shown.dialog.onTimer();
        task.m_finished = true;
        shown.dialog.onTimer();
    }));
    // Both tasks point at the local counter, so they must leave the idle list before it goes out
    // of scope; a later test's poll would otherwise write through a dangling pointer.
    qoUtil::getIdleTasks()->removeTask(first);
    qoUtil::getIdleTasks()->removeTask(second);
    // With two tasks registered, a poll that ran them both would have given 20.
    EXPECT_EQ(runs, 10);
}

TEST(ProgressDialog, TheControllerIsReachableExactlyWhileShown)
{
    EXPECT_EQ(TpProgressController::sm_theOne, nullptr);
    FakeTask task;
    bool seen = false;
    // The flag is read inside the run and checked after it, because sm_theOne is already null
    // again once showDialog() has returned.
    showWith(&task, [&](Shown& shown) {
        seen = TpProgressController::sm_theOne != nullptr;
        task.m_finished = true;
        shown.dialog.onTimer();
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(TpProgressController::sm_theOne, nullptr);
}

// The answer depends on the code alone: only 0 gives false. An ordinary finish ends with the abort
// code and so counts as true.
TEST(ProgressDialog, TheCodeThatEndsTheRunGivesTheFormAAnswer)
{
    struct Case
    {
        const char* how;
        int code;
        bool shown;
    };
    const Case cases[] = {
        {"stop", TpModalResult::kStop, true},
        {"stop with 7", 7, true},
        {"abort", TpModalResult::kAbort, true},
        {"stop with 0", 0, false},
    };
    for (const Case& c : cases) {
        FakeTask task;
        // Ends the run through done() directly, with the task still unfinished and no poll played.
        EXPECT_EQ(showWith(&task, [&](Shown& shown) { shown.dialog.done(c.code); }), c.shown) << c.how;
    }
}

TEST(ProgressDialog, WithoutATaskCancelEndsTheRun)
{
    EXPECT_TRUE(showWith(nullptr, [&](Shown& shown) {
        // No task means no leave to cancel, so a click could not end this run; the script calls
        // the controller's onCancel() itself, which goes straight to exitModal().
        EXPECT_FALSE(shown.cancel.isEnabled());
        EXPECT_EQ(shown.dialog.windowTitle(), QString());
        auto* controller = TpProgressController::sm_theOne;
        EXPECT_FALSE(controller->cancelled());
        EXPECT_FALSE(controller->isFinished());
        EXPECT_EQ(controller->getProgress(), 0.0f);
        controller->onCancel();
    }));
}

} // namespace
