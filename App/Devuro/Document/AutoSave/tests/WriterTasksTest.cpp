// The auto-save writer tasks: files written on the auto-save worker, their
// completions announced one polling check at a time, cancels that wait for a
// running write, and failures that reach the observer.

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <thread>

#include "ITaskObserver.h"
#include "RunProgram.h"
#include "TpAsyncTaskManager.h"
#include "TpAutoSaveRecords.h"
#include "TpAutoSaveWriters.h"
#include "qoPathText.h"

namespace {

qoString::IString wide(const std::string& text) { return qoOS::fromUTF8(text.c_str()); }

bool exists(const std::string& path)
{
    struct stat seen = {};
    return stat(path.c_str(), &seen) == 0;
}

// What the observer was told, by task id.
struct Observer : ITaskObserver
{
    void onComplete(int taskId, bool written) override { told[taskId] = written; }
    std::map<int, bool> told;
};

// A writer the test moves in step with: it tells when it starts, may wait to
// be let go, and tells when it is done.
class SteppedWriter : public FileWriter
{
public:
    explicit SteppedWriter(bool waits) : FileWriter(qoString::IString(L"stepped")), m_waits(waits) {}

    void waitUntilStarted()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [&] { return m_started; });
    }
    void waitUntilDone()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [&] { return m_done; });
    }
    void letGo()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_released = true;
        m_changed.notify_all();
    }
    bool done()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_done;
    }

private:
    void write() override
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_started = true;
        m_changed.notify_all();
        m_changed.wait(hold, [&] { return !m_waits || m_released; });
        m_done = true;
        m_changed.notify_all();
    }

    const bool m_waits;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_started = false;
    bool m_released = false;
    bool m_done = false;
};

int submit(qo::Reference<FileWriter> writer, Observer& observer)
{
    TpAsyncTaskManager& manager = TpAsyncTaskManager::theOne();
    const int id = manager.createTask(writer);
    manager.addObserver(id, &observer);
    manager.runTask(id);
    return id;
}

// Ticks until the manager has announced every task.
void announceAll()
{
    while (TpAsyncTaskManager::theOne().pendingCount() > 0)
        TpAsyncTaskManager::theOne().runIdle();
}

TEST(WriterTasks, FilesWrittenBeforeATickAreNoticedOneATick)
{
    TestFolder folder;
    DocumentInfo record;
    Observer observer;
    std::vector<int> ids;
    for (int i = 0; i < 10; ++i)
        ids.push_back(submit(new DocInfoWriter(wide(folder.file("index-" + std::to_string(i))), record), observer));
    qo::Reference<SteppedWriter> last(new SteppedWriter(false));
    const int lastId = submit(last.get(), observer);
    last->waitUntilDone();
    for (int tick = 1; tick <= 10; ++tick) {
        TpAsyncTaskManager::theOne().runIdle();
        EXPECT_EQ(observer.told.size(), size_t(tick)) << "one completion a tick";
    }
    for (int id : ids)
        EXPECT_TRUE(observer.told.count(id) && observer.told[id]);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(exists(folder.file("index-" + std::to_string(i))));
    announceAll();
    EXPECT_TRUE(observer.told[lastId]);
}

TEST(WriterTasks, ACancelWaitsForTheRunningWriteAndQueuedTasksNeverWrite)
{
    TestFolder folder;
    DocumentInfo record;
    Observer observer;
    qo::Reference<SteppedWriter> running(new SteppedWriter(true));
    const int runningId = submit(running.get(), observer);
    const int queuedId = submit(new DocInfoWriter(wide(folder.file("queued")), record), observer);
    running->waitUntilStarted();
    // Cancelled while the write before it still holds the worker: let go any
    // earlier and the worker could begin the queued task first.
    TpAsyncTaskManager::theOne().cancelTask(queuedId);
    std::thread releaser([&] { running->letGo(); });
    TpAsyncTaskManager::theOne().cancelTask(runningId);
    EXPECT_TRUE(running->done()) << "the cancel came back before the running write ended";
    releaser.join();
    announceAll();
    EXPECT_FALSE(exists(folder.file("queued")));
    EXPECT_TRUE(observer.told[runningId]) << "the running write was whole";
    EXPECT_FALSE(observer.told[queuedId]) << "a cancelled task wrote nothing";
}

TEST(WriterTasks, AFailedWriteReachesTheObserverAndAnUnobservedTaskTellsNoOne)
{
    TestFolder folder;
    FrameInfo frame;
    frame.stack.canvas = ilTile(0, 0, 0, 10, 10, 1);
    Observer observer;
    const int missingFolder =
        submit(new FrameInfoWriter(wide(folder.file("gone/index")), std::make_unique<FrameInfo>(frame)), observer);
    const int written =
        submit(new FrameInfoWriter(wide(folder.file("index")), std::make_unique<FrameInfo>(frame)), observer);
    const int unobserved =
        submit(new FrameInfoWriter(wide(folder.file("other")), std::make_unique<FrameInfo>(frame)), observer);
    TpAsyncTaskManager::theOne().removeObserver(unobserved);
    announceAll();
    EXPECT_FALSE(observer.told.at(missingFolder));
    EXPECT_TRUE(observer.told.at(written));
    EXPECT_EQ(observer.told.count(unobserved), 0u);
    EXPECT_TRUE(exists(folder.file("other")));
    // Ids without a task do nothing.
    TpAsyncTaskManager::theOne().runTask(100000);
    TpAsyncTaskManager::theOne().cancelTask(100000);
    TpAsyncTaskManager::theOne().removeObserver(100000);
}

} // namespace
