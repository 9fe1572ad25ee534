// The documents' task runner showing the real progress dialog over a task on
// the async worker, which waits at its midpoint until the test lets it go.

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "StandInCanvasViewPort.h"
#include "StandInNeighbours.h"
#include "TpCocoaProgressDialog.h"
#include "TpMacProgressController.h"
#include "TpProgressDialogLink.h"
#include "TpServiceRegistry.h"
#include "TpThreadedTaskWithProgress.h"
#include "TpWindowsPortAdapter.h"

namespace {

using Status = qoUtil::AsyncTaskProgress::Status;

// Good for one run only: a promise can be fulfilled just once and the gate never shuts again, so
// each round of the test makes a new task.
class GatedTask : public TpThreadedTaskWithProgress
{
public:
    void run(qoUtil::AsyncTaskProgress* progress) override
    {
        progress->start(TaskInfo(4000, 4000, 1));
        progress->set(0.5f);
        m_halfway.set_value();
        std::unique_lock<std::mutex> lock(m_mutex);
        // The condition is checked before sleeping and after each wake-up, so a release that comes
        // early is not missed and a spurious wake-up does not let the task through.
        m_wake.wait(lock, [this] { return m_released; });
        // A cancelled task leaves the status alone, so that start() can report Cancelled and not
        // Succeeded.
        if (!progress->cancelled())
            progress->setStatus(qoUtil::AsyncTaskProgress::Succeeded);
    }
    qoString::IString getTitle() const override { return qoString::IString(L"Saving..."); }
    bool showUI(const TaskInfo&) const override { return true; }

    void release()
    {
        // The flag changes under the lock, so the change cannot slip in between the worker's check
        // and its sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_wake.notify_all();
    }

    std::promise<void> m_halfway;

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_released = false;
};

class ProgressDialogAdapterTest : public testing::Test
{
protected:
    ProgressDialogAdapterTest() { registerDialogsAdapters(TpServiceRegistry::theOne()); }
    ~ProgressDialogAdapterTest() override
    {
        // Runs before the members are destroyed, so neither the link nor the registry outlives the
        // neighbours.
        TpProgressDialogLink::install(nullptr);
        TpServiceRegistry::theOne().clear();
    }

    StandInCallLog m_log;
    StandInNeighbours m_neighbours{m_log};
};

TEST_F(ProgressDialogAdapterTest, ALargeTaskRunsUnderTheDialogUntilItFinishes)
{
    enum Ending { kFinish, kCancelButton, kCloseBox, kEscape };
    for (Ending ending : {kFinish, kCancelButton, kCloseBox, kEscape}) {
        StandInCanvasViewPort view(m_neighbours);
        GatedTask task;
        bool shown = false;
        // Queued before start(), which blocks until the task ends. The callback fires from the
        // event loop that runs meanwhile, and may use the locals by reference because they outlive
        // that call.
        QTimer::singleShot(0, [&] {
            auto* controller = dynamic_cast<TpMacProgressController*>(TpProgressController::sm_theOne);
            ASSERT_NE(controller, nullptr);
            shown = true;
            TpCocoaProgressDialog& dialog = controller->dialog();
            // With its own timer stopped, the dialog updates only when the test calls onTimer().
            dialog.findChild<QTimer*>("m_timer")->stop();
            auto* bar = dialog.findChild<QProgressBar*>("m_progress");
            auto* button = dialog.findChild<QPushButton*>("m_cancel");
            // Blocks this thread until the worker has set 0.5, so the next onTimer() is sure to
            // see it and show 500 on the bar.
            task.m_halfway.get_future().wait();
            dialog.onTimer();
            EXPECT_EQ(bar->value(), 500);
            EXPECT_EQ(dialog.windowTitle(), QString("Saving..."));
            EXPECT_TRUE(view.isLayerStackBusy());
            // Escape and the close box ask for a cancel, and the dialog
            // stays up for the task's finish like after Cancel.
            if (ending == kCancelButton)
                QTest::mouseClick(button, Qt::LeftButton);
            else if (ending == kCloseBox)
                dialog.close();
            else if (ending == kEscape)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            EXPECT_TRUE(dialog.isVisible());
            // All three ways of cancelling disable the button; only the undisturbed run leaves it
            // enabled.
            EXPECT_EQ(button->isEnabled(), ending == kFinish);
            task.release();
            // The worker marks the task finished just after it returns.
            while (dialog.isVisible()) {
                std::this_thread::yield();
                dialog.onTimer();
            }
        });
        const Status status = task.start();
        // Catches a callback that never ran, or stopped at its first assertion, as its other
        // checks would then be skipped.
        EXPECT_TRUE(shown);
        EXPECT_EQ(status, ending == kFinish ? qoUtil::AsyncTaskProgress::Succeeded
                                            : qoUtil::AsyncTaskProgress::Cancelled)
            << ending;
        EXPECT_FALSE(view.isLayerStackBusy());
        EXPECT_EQ(TpProgressController::sm_theOne, nullptr);
    }
}

} // namespace
