/*
 * Checks asynchronous tasks from submission to report, on the default pool and on pools made by
 * the tests. A task runs first, on a worker or, when none could start, during the submitting call.
 * Its `sigFinished` is then emitted from the idle list, which these tests run by hand on the main
 * thread. A shared journal records both halves, so one comparison covers the order of runs and
 * reports. Waits are bounded by time, and reports are awaited with `runIdleUntil`, because waiting
 * alone would not turn the idle list.
 */
#include "qoAsyncThreadPool.h"

#include "qoUtilAsyncTaskProgress.h"
#include "qoUtilIdleTasks.h"
#include "qoThreadTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

namespace {

// What the tasks of one test did, in order, and on which threads.
struct Journal {
    // Called from the worker by `run` and from the main thread by the watcher, hence the lock.
    void add(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(event);
    }
    // Returns a copy, so the caller can compare it without holding the lock while a worker may
    // still be adding.
    std::vector<std::string> events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

    std::mutex m_mutex;
    std::vector<std::string> m_events;
};

// Brackets its run with two journal entries. If two tasks overlapped, another task's entry would
// fall between them and the expected list would not match.
class RecordingTask : public qoThread::AsyncTask {
public:
    RecordingTask(Journal& journal, std::string name, bool* destroyed = nullptr)
        : m_journal(journal), m_name(std::move(name)), m_destroyed(destroyed)
    {
    }
    ~RecordingTask() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }

    void run() override
    {
        m_journal.add("start " + m_name);
        // A plain field written on the running thread; the tests read it only after `isFinished`
        // has turned true.
        m_runThread = pthread_self();
        m_journal.add("end " + m_name);
    }

    pthread_t m_runThread{};

private:
    Journal& m_journal;
    std::string m_name;
    // May be null. Otherwise the flag must outlive the task, whose destructor sets it.
    bool* m_destroyed;
};

// Receives completion signals and notes the thread that emitted them.
class CompletionWatcher {
public:
    explicit CompletionWatcher(Journal& journal) : m_journal(journal) {}

    // The slot receives the task as its argument, so one watcher can serve several tasks.
    void watch(qoThread::AsyncTask* task)
    {
        task->sigFinished.addCallback(
            new qoRTB::FunctionArgMember<qoThread::AsyncTask*, CompletionWatcher>(
                this, &CompletionWatcher::onFinished),
            m_client);
    }
    void onFinished(qoThread::AsyncTask* task)
    {
        EXPECT_TRUE(task->isFinished());
        EXPECT_TRUE(pthread_equal(pthread_self(), m_mainThread));
        // Numbers the reports as they arrive and not by task: "reported 1" is the first report,
        // whichever task it came from.
        m_journal.add("reported " + std::to_string(++m_reports));
    }

    int m_reports = 0;

private:
    Journal& m_journal;
    // Taken at construction, so a watcher has to be created on the thread that will run the idle
    // list.
    pthread_t m_mainThread = pthread_self();
    qoRTB::SignalClient m_client;
};

// Runs the idle list until `done` holds or the time runs out.  The worker may still
// be about to set a finished flag, so the bound is time, not a number of turns.
bool runIdleUntil(const std::function<bool()>& done)
{
    // Each turn runs the list before asking `done`, so the answer takes in the reports just made.
    // The slots run on the calling thread.
    return waitUntil([&] {
        qoUtil::getIdleTasks()->run();
        return done();
    });
}

// Stands in for `pthread_create`: it makes no thread and returns the error number directly, as the
// POSIX call does.
int failCreate(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)
{
    return EAGAIN;
}

TEST(qoAsyncTaskTest, TasksRunInOrderAndAreReportedOnTheMainThread)
{
    Journal journal;
    CompletionWatcher watcher(journal);
    std::vector<qo::Reference<RecordingTask>> tasks;
    for (const char* name : {"1", "2", "3"}) {
        tasks.emplace_back(new RecordingTask(journal, name));
        watcher.watch(tasks.back().get());
        tasks.back()->submit();
    }
    // Waiting for the last task is enough: the tasks run in order, so the loop below can expect
    // the earlier ones to be finished too.
    ASSERT_TRUE(waitUntil([&] { return tasks.back()->isFinished(); }));
    for (auto& task : tasks) {
        EXPECT_TRUE(task->isFinished());
        EXPECT_FALSE(pthread_equal(pthread_self(), task->m_runThread));
    }
    // Finished work is reported only when the idle list runs.
    EXPECT_EQ(0, watcher.m_reports);

    ASSERT_TRUE(runIdleUntil([&] { return watcher.m_reports == 3; }));
    EXPECT_EQ((std::vector<std::string>{"start 1", "end 1", "start 2", "end 2", "start 3",
                                        "end 3", "reported 1", "reported 2", "reported 3"}),
              journal.events());
    for (auto& task : tasks)
        EXPECT_EQ(1, task->refCount());   // the watchers have let go
}

TEST(qoAsyncTaskTest, ATaskDroppedAtOnceIsStillRunReportedAndThenDestroyed)
{
    Journal journal;
    CompletionWatcher watcher(journal);
    bool destroyed = false;
    RecordingTask* task = new RecordingTask(journal, "dropped", &destroyed);
    watcher.watch(task);
    task->submit();   // no reference kept by the caller
    // The test holds no reference, so it watches the journal instead of asking the task. The two
    // events are "start dropped" and "end dropped".
    ASSERT_TRUE(waitUntil([&] { return journal.events().size() == 2; }));
    // The idle list has not run yet, so the report is outstanding and the task must still be alive
    // for it.
    EXPECT_FALSE(destroyed);
    // Waits for the destruction and not for the report; the count checked next then shows that the
    // report came before the task died.
    ASSERT_TRUE(runIdleUntil([&] { return destroyed; }));
    EXPECT_EQ(1, watcher.m_reports);
}

TEST(qoAsyncTaskTest, APoolWhoseWorkerCannotStartStillRunsAndReports)
{
    Journal journal;
    CompletionWatcher watcher(journal);
    std::unique_ptr<qoThread::AsyncThreadPool> pool;
    {
        // The block limits the failing call to the pool's construction, which is where its worker
        // would be started.
        ScopedSystemCall<qoThread::SystemCalls::CreateFn> fail(qoThread::systemCalls().create,
                                                               &failCreate);
        pool.reset(new qoThread::AsyncThreadPool);
    }
    EXPECT_EQ(1, pool->startError().code());
    EXPECT_EQ(std::string("pthread_create() failed: Resource temporarily unavailable"),
              pool->startError().message());

    qo::Reference<RecordingTask> first(new RecordingTask(journal, "1"));
    qo::Reference<RecordingTask> second(new RecordingTask(journal, "2"));
    watcher.watch(first.get());
    watcher.watch(second.get());
    pool->submitTask(first.get());
    pool->submitTask(second.get());
    // Checked without any wait: with no worker, a task has to be finished by the time `submitTask`
    // returns.
    EXPECT_TRUE(first->isFinished());
    EXPECT_TRUE(second->isFinished());
    // Even a task run during the submitting call is reported later, from the idle list, and not
    // from inside `submitTask`.
    EXPECT_EQ(0, watcher.m_reports);
    ASSERT_TRUE(runIdleUntil([&] { return watcher.m_reports == 2; }));
    EXPECT_EQ((std::vector<std::string>{"start 1", "end 1", "start 2", "end 2", "reported 1",
                                        "reported 2"}),
              journal.events());
    pool.reset();
}

TEST(qoAsyncTaskTest, DestroyingAPoolRunsWhatWasQueuedFirst)
{
    Journal journal;
    CompletionWatcher watcher(journal);
    std::vector<qo::Reference<RecordingTask>> tasks;
    auto pool = std::make_unique<qoThread::AsyncThreadPool>();
    EXPECT_EQ(0, pool->startError().code());
    for (const char* name : {"1", "2", "3"}) {
        tasks.emplace_back(new RecordingTask(journal, name));
        watcher.watch(tasks.back().get());
        pool->submitTask(tasks.back().get());
    }
    // The checks that follow do not wait, so the destructor itself must see the queued tasks
    // through before it returns.
    pool.reset();
    for (auto& task : tasks)
        EXPECT_TRUE(task->isFinished());
    // The reports are still delivered although the pool that ran the tasks is gone.
    ASSERT_TRUE(runIdleUntil([&] { return watcher.m_reports == 3; }));
}

TEST(qoAsyncTaskTest, ShutdownJoinsTheDefaultWorkerAndALaterSubmitStartsAnew)
{
    Journal journal;
    CompletionWatcher watcher(journal);
    qo::Reference<RecordingTask> before(new RecordingTask(journal, "before"));
    watcher.watch(before.get());
    before->submit();
    ASSERT_NE(nullptr, qoThread::sImpl);

    qoThread::AsyncThreadPool::shutdownDefault();
    EXPECT_EQ(nullptr, qoThread::sImpl);
    // No wait here either: shutting down has to finish what was submitted earlier.
    EXPECT_TRUE(before->isFinished());

    qo::Reference<RecordingTask> after(new RecordingTask(journal, "after"));
    watcher.watch(after.get());
    after->submit();
    ASSERT_NE(nullptr, qoThread::sImpl);
    ASSERT_TRUE(waitUntil([&] { return after->isFinished(); }));
    // Two reports are expected because the one for `before` was still pending at the shutdown and
    // must survive it.
    ASSERT_TRUE(runIdleUntil([&] { return watcher.m_reports == 2; }));
}

// Fills plain, unguarded results on the worker; the completion slot reads them.
class SquaresTask : public qoThread::AsyncTask {
public:
    explicit SquaresTask(int count) : m_count(count) {}

    void run() override
    {
        for (int i = 0; i < m_count; ++i)
            m_squares.push_back(i * i);
    }

    // The task is the receiver of its own signal, so it must still be alive when the report is
    // made.
    void onFinished(qoThread::AsyncTask*)
    {
        // The size is compared first, so the loop never indexes past a short result. The verdict
        // becomes 1 for a full, correct list and 0 otherwise.
        bool complete = int(m_squares.size()) == m_count;
        for (int i = 0; complete && i < m_count; ++i)
            complete = m_squares[size_t(i)] == i * i;
        *m_verdict = complete ? 1 : 0;
    }

    int* m_verdict = nullptr;

private:
    int m_count;
    std::vector<int> m_squares;
};

// The main thread keeps running the idle list and submitting while the worker is
// busy, and drops every task at once: each report comes after the whole result,
// and the last release on the main thread is safe while the worker goes on.
TEST(qoAsyncTaskTest, IdleTurnsDuringTheWorkSeeOnlyCompleteResults)
{
    constexpr int kTasks = 40;
    // -1 means not reported yet, which keeps a missing report apart from a wrong result, 0.
    std::vector<int> verdicts(kTasks, -1);
    qoRTB::SignalClient client;
    int reported = 0;
    auto allReported = [&] {
        // Counts wrong results as reported too, so they end the wait and are then named by the
        // trace in the final loop.
        reported = int(std::count_if(verdicts.begin(), verdicts.end(), [](int v) { return v >= 0; }));
        return reported == kTasks;
    };
    for (int t = 0; t < kTasks; ++t) {
        // The sizes grow from 2000 to 5900 entries, so the tasks differ in length. The largest
        // square, 5899 * 5899, still fits an int.
        SquaresTask* task = new SquaresTask(2000 + 100 * t);
        task->m_verdict = &verdicts[size_t(t)];
        task->sigFinished.addCallback(
            new qoRTB::FunctionArgMember<qoThread::AsyncTask*, SquaresTask>(task, &SquaresTask::onFinished),
            client);
        task->submit();
        // One idle turn after each submit lets reports mix with work still going on. The raw
        // pointer is not touched after `submit`, since the task may be gone once reported.
        qoUtil::getIdleTasks()->run();
    }
    ASSERT_TRUE(runIdleUntil(allReported)) << reported << " of " << kTasks << " reported";
    for (int t = 0; t < kTasks; ++t) {
        SCOPED_TRACE("task " + std::to_string(t));
        EXPECT_EQ(1, verdicts[size_t(t)]);
    }
    // Nothing may stay behind in the idle list once every task has been reported.
    EXPECT_FALSE(qoUtil::getIdleTasks()->haveTasks());
}

// Reports progress from the worker until the main thread cancels it.
class CancellableTask : public qoThread::AsyncTask {
public:
    void run() override
    {
        m_progress.start(qoUtil::AsyncTaskProgress::TaskInfo(640, 480, 3));
        // Bounds the loop: if the cancel never arrives, the task ends as Failed after five seconds
        // instead of keeping the worker for good.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (int step = 1; !m_progress.cancelled(); ++step) {
            // Gives 0.5, 0.667, 0.75 and so on, rising towards 1, so the first step already makes
            // the progress positive.
            m_progress.set(step / (step + 1.0f));
            if (std::chrono::steady_clock::now() > deadline) {
                m_progress.setStatus(qoUtil::AsyncTaskProgress::Failed);
                return;
            }
        }
    }

    qoUtil::AsyncTaskProgress m_progress;
};

TEST(qoAsyncTaskTest, ProgressAndCancelCrossBetweenWorkerAndMainThread)
{
    Journal journal;
    CompletionWatcher watcher(journal);
    qo::Reference<CancellableTask> task(new CancellableTask);
    watcher.watch(task.get());
    task->submit();
    // Positive progress means `run` has passed `start` and its first `set`, so the task info read
    // below is already there.
    ASSERT_TRUE(waitUntil([&] { return task->m_progress.get() > 0.0f; }));
    EXPECT_TRUE(task->m_progress.started());
    EXPECT_EQ(480, task->m_progress.getTaskInfo().height);
    task->m_progress.cancel();
    ASSERT_TRUE(waitUntil([&] { return task->isFinished(); }));
    // Cancelled rather than Failed shows that the loop ended through the cancel and not through
    // its deadline.
    EXPECT_EQ(qoUtil::AsyncTaskProgress::Cancelled, task->m_progress.getStatus());
    EXPECT_FALSE(task->m_progress.enableCancelButton());
    ASSERT_TRUE(runIdleUntil([&] { return watcher.m_reports == 1; }));
}

} // namespace
