// The document task runner and the tasks' thresholds: a task runs on the
// worker while the main thread runs the idle tasks every 100 ms with the
// layer stack marked busy, or shows the progress dialog for a large job; a
// cancel from the dialog ends it with status 2; the undo bridge's records are
// handed on before start() returns.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ManualDocumentClock.h"
#include "ScriptedProgressDialog.h"
#include "StandInCanvasViewPort.h"
#include "StandInNeighbours.h"
#include "TpThreadedTaskLayerTransform.h"
#include "TpThreadedTaskOpenFile.h"
#include "TpThreadedTaskRestoreFile.h"
#include "TpThreadedTaskRotateCanvas.h"
#include "TpThreadedTaskRunner.h"
#include "TpThreadedTaskSaveFile.h"
#include "TpThreadedTaskScaleCanvas.h"
#include "ilSmartImageFlags.h"
#include "qoFileIOContext.h"
#include "qoUtilIdleTasks.h"

namespace {

using Status = qoUtil::AsyncTaskProgress::Status;
using TaskInfo = qoUtil::AsyncTaskProgress::TaskInfo;

// A task that reports its size, then takes the given seconds of the
// documents' clock from its making on, unless cancelled, and succeeds.
class TimedTask : public TpThreadedTaskWithProgress
{
public:
    // The start time and beginWork belong to the making of the task, on the test's thread, so the
    // clock knows of the work before the worker runs. The matching endWork comes at the end of
    // run.
    TimedTask(ManualDocumentClock& clock, double seconds, bool large)
        : m_clock(clock), m_seconds(seconds), m_large(large), m_start(clock.now())
    {
        m_clock.beginWork();
    }

    void run(qoUtil::AsyncTaskProgress* progress) override
    {
        m_worker = std::this_thread::get_id();
        // Reports the size first: the runner needs it to ask showUI whether the job gets a dialog.
        progress->start(TaskInfo(100, 100, 1));
        // Ten steps for a second, the 0.5 rounding to the nearest whole: 2.0 seconds give
        // int(20.5) = 20 steps.
        for (int step = 1; step <= int(m_seconds * 10 + 0.5); ++step) {
            // Each deadline is counted from the start, not from the previous step, so rounding
            // errors do not add up.
            m_clock.waitUntil(m_start + step * 0.1);
            progress->set(float(step) / float(m_seconds * 10));
            // Looked at once a step, so a cancel takes effect up to 0.1 seconds after it was
            // given. Leaving by break still reaches the endWork below.
            if (progress->cancelled())
                break;
        }
        // Success is set only without a cancel, so that it does not replace the cancelled outcome.
        if (!progress->cancelled())
            progress->setStatus(qoUtil::AsyncTaskProgress::Succeeded);
        m_clock.endWork();
    }
    qoString::IString getTitle() const override { return qoString::IString(L"Test..."); }
    bool showUI(const TaskInfo&) const override { return m_large; }

    std::thread::id m_worker;

private:
    ManualDocumentClock& m_clock;
    double m_seconds;
    bool m_large;
    double m_start;
};

// Notes at each of its turns the clock's time and whether the stack was busy.
class IdleProbe : public qoUtil::IdleTask
{
public:
    IdleProbe(ManualDocumentClock& clock, StandInCanvasViewPort& view) : m_clock(clock), m_view(view) {}
    // Adds one entry to each vector, so the same index means the same pass in all three. No lock
    // is needed, as the idle tasks run on the main thread, which also reads the vectors after
    // start() has returned.
    void onIdle() override
    {
        times.push_back(m_clock.now());
        busy.push_back(m_view.isLayerStackBusy());
        multiThreaded.push_back(startedMultiThreading());
    }

    std::vector<double> times;
    std::vector<bool> busy;
    std::vector<bool> multiThreaded;

private:
    ManualDocumentClock& m_clock;
    StandInCanvasViewPort& m_view;
};

// Kept outside the fixture because the return hook is a plain function without an object to write
// to; SetUp resets the count for each test.
int sHookCalls = 0;
std::thread::id sHookThread;
void countHook()
{
    ++sHookCalls;
    sHookThread = std::this_thread::get_id();
}

class DocumentTasks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sHookCalls = 0;
        TpThreadedTaskRunner::setReturnHook(&countHook);
    }
    void TearDown() override { TpThreadedTaskRunner::setReturnHook(nullptr); }

    // The order of declaration is the order of construction: the neighbours take the log and the
    // view takes the neighbours, so these must not be rearranged.
    StandInCallLog m_log;
    StandInNeighbours m_neighbours{m_log};
    StandInCanvasViewPort m_view{m_neighbours};
    ManualDocumentClock m_clock;
};

TEST_F(DocumentTasks, TheMainThreadRunsTheIdleTasksEvery100msWithTheStackBusy)
{
    // Switched on beforehand so that both changes show: off during the passes, and on again after
    // the task.
    startMultiThreading(true);
    qo::Reference<IdleProbe> probe(new IdleProbe(m_clock, m_view));
    qoUtil::getIdleTasks()->addTask(probe);
    const double start = m_clock.now();
    TimedTask task(m_clock, 2.0, false);
    EXPECT_EQ(task.start(), qoUtil::AsyncTaskProgress::Succeeded);
    // Taken out before the checks, so that a failing ASSERT cannot leave the probe registered for
    // later tests.
    qoUtil::getIdleTasks()->removeTask(probe);

    EXPECT_NE(task.m_worker, std::this_thread::get_id()) << "the work ran on the worker";
    EXPECT_GE(m_clock.now() - start, 2.0);
    // Two seconds at one pass every 0.1 seconds give at least 20 passes. The ASSERT also keeps the
    // loops below from passing on empty vectors.
    ASSERT_GE(probe->times.size(), 20u);
    for (size_t i = 1; i < probe->times.size(); ++i)
        EXPECT_NEAR(probe->times[i] - probe->times[i - 1], 0.1, 1e-9) << "pass " << i;
    for (int sleep : m_clock.sleeps())
        EXPECT_EQ(sleep, 100);
    for (size_t i = 0; i < probe->busy.size(); ++i) {
        EXPECT_TRUE(probe->busy[i]) << "pass " << i;
        EXPECT_FALSE(probe->multiThreaded[i]) << "pass " << i;
    }
    EXPECT_FALSE(m_view.isLayerStackBusy());
    // The stack is marked busy once for the whole task, not anew at each pass.
    EXPECT_EQ(m_view.marks(), 1);
    EXPECT_TRUE(startedMultiThreading()) << "the setting is put back";
    EXPECT_EQ(m_neighbours.m_busy, false);
    EXPECT_EQ(sHookCalls, 1);
    EXPECT_EQ(sHookThread, std::this_thread::get_id()) << "the undo bridge's drain runs on the main thread";
    // The setting is global, so it is switched off again for the tests that follow.
    startMultiThreading(false);
}

TEST_F(DocumentTasks, ALargeJobShowsTheDialogAndItsCancelEndsTheTask)
{
    struct Case
    {
        const char* name;
        bool large;
        // The poll at which the dialog cancels, 0 for not at all. The small job is given 3 as
        // well, but shows no dialog, so nothing polls and the task succeeds.
        int cancelAtPoll;
        Status status;
        int shown;
    } cases[] = {
        {"a small job shows no dialog", false, 3, qoUtil::AsyncTaskProgress::Succeeded, 0},
        {"a large job shows it and ends with the task", true, 0, qoUtil::AsyncTaskProgress::Succeeded, 1},
        {"a cancel at the third poll", true, 3, qoUtil::AsyncTaskProgress::Cancelled, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedProgressDialog dialog(c.cancelAtPoll);
        // One second makes ten steps, which leaves time after the third poll for the cancel to be
        // noticed.
        TimedTask task(m_clock, 1.0, c.large);
        EXPECT_EQ(task.start(), c.status);
        EXPECT_EQ(dialog.m_shown, c.shown);
        if (c.status == qoUtil::AsyncTaskProgress::Cancelled) {
            // The cancel falls at poll 3 while the task is still waiting for its next step, so the
            // dialog polls at least once more before the task ends.
            EXPECT_GE(dialog.m_polls, 4) << "the task notices at its next step";
        }
        EXPECT_FALSE(m_view.isLayerStackBusy());
    }
}

TEST_F(DocumentTasks, EachTaskShowsTheDialogFromItsOwnSize)
{
    qoFileIOContext context;
    // The tasks are only asked for showUI and not started, so paths that need not exist, null
    // pointers and empty arguments will do.
    TpThreadedTaskOpenFile open(context);
    TpThreadedTaskSaveFile save(context, qoOS::Filename(qoString::IString(L"/tmp/x/a.tif")), true);
    TpThreadedTaskSaveFile quietSave(context, qoOS::Filename(qoString::IString(L"/tmp/x/a.tif")), false);
    TpThreadedTaskScaleCanvas scale(2, 2, 1);
    TpThreadedTaskRotateCanvas rotate(true);
    TpThreadedTaskLayerTransform transform(-2, 0, nullptr, {});
    TpThreadedTaskRestoreFile restore(nullptr);
    // The size is width x height x layers. Saving turns at 16,000,000: 4000 x 4000 shows the
    // dialog, 3999 x 4000 = 15,996,000 does not. Restoring turns between two layers of 4096 x
    // 4096, 33,554,432, and three, 50,331,648. Its last case is 4,500,000,000, above the
    // 4,294,967,296 values of 32 bits, so the product has to be formed in a wider type.
    struct Case
    {
        const char* name;
        const TpThreadedTaskWithProgress& task;
        TaskInfo info;
        bool shown;
    } cases[] = {
        {"opening 3000 x 3000 x 1", open, {3000, 3000, 1}, false},
        {"opening 6000 x 6000 x 1", open, {6000, 6000, 1}, true},
        {"saving 4000 x 4000 x 1", save, {4000, 4000, 1}, true},
        {"saving 3999 x 4000 x 1", save, {3999, 4000, 1}, false},
        {"saving with progress off, however large", quietSave, {30000, 30000, 50}, false},
        {"scaling one layer, however large", scale, {30000, 30000, 1}, false},
        {"scaling 4000 x 4000 x 2", scale, {4000, 4000, 2}, true},
        {"turning 2000 x 2000 x 3", rotate, {2000, 2000, 3}, false},
        {"turning 4000 x 4000 x 2", rotate, {4000, 4000, 2}, true},
        {"transforming 4000 x 4000 x 1", transform, {4000, 4000, 1}, false},
        {"transforming 4000 x 4000 x 2", transform, {4000, 4000, 2}, true},
        {"restoring 4096 x 4096 x 3", restore, {4096, 4096, 3}, true},
        {"restoring 4096 x 4096 x 2", restore, {4096, 4096, 2}, false},
        {"restoring 30000 x 30000 x 5, which wraps in 32 bits", restore, {30000, 30000, 5}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.task.showUI(c.info), c.shown) << c.name;
}

TEST_F(DocumentTasks, TitlesAndCancelButtons)
{
    qoFileIOContext context;
    TpThreadedTaskSaveFile save(context, qoOS::Filename(), true);
    EXPECT_EQ(std::wstring(save.getTitle().asWChar()), L"Saving...");
    // Changed after the task was made: the title is worked out from the context at each call, not
    // fixed by the constructor.
    context.m_export = true;
    EXPECT_EQ(std::wstring(save.getTitle().asWChar()), L"Export...");
    EXPECT_TRUE(save.enableCancelButton());
    // Scaling, turning and transforming offer no cancel button, unlike saving, whichever arguments
    // they are made with here.
    EXPECT_FALSE(TpThreadedTaskScaleCanvas(1, 1, 1).enableCancelButton());
    EXPECT_FALSE(TpThreadedTaskRotateCanvas(false).enableCancelButton());
    TpThreadedTaskLayerTransform transform(-2, 0, nullptr, {});
    EXPECT_FALSE(transform.enableCancelButton());
    EXPECT_EQ(std::wstring(transform.getTitle().asWChar()), L"Transform...");
}

} // namespace
