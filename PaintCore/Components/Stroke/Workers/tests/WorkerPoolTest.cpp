#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CPUFeatures.h"
#include "ThreadPool.h"
#include "qoSysInfo.h"

namespace {

using namespace std::chrono_literals;

// Holds tasks back until opened, so a test knows what a busy worker has queued.
class Gate
{
public:
    void open()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_cv.notify_all();
    }
    void pass()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_open = false;
};

// Polls until done() or a generous time has passed.
template <class Done>
bool eventually(Done done)
{
    for (int i = 0; i < 4000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return done();
}

// Every worker has started and gone to sleep.
bool allAsleep(npc::ThreadPool& pool)
{
    for (unsigned long i = 0; i < pool.getNumberOfThreads(); ++i) {
        if (pool.worker(i)->name().empty() || !pool.worker(i)->idle())
            return false;
    }
    return true;
}

// Occupies the only worker of pool until the gate opens; returns once the
// worker has started it.
npc::TaskFuture occupy(npc::ThreadPool& pool, Gate& gate)
{
    std::atomic<bool> started{false};
    npc::TaskFuture future = pool.addTask(
        [&gate, &started] {
            started = true;
            gate.pass();
        },
        npc::kPriorityNormal);
    EXPECT_TRUE(eventually([&] { return started.load(); }));
    return future;
}

TEST(WorkerPool, ProcessPoolHasOneWorkerPerAvailableProcessor)
{
    npc::ThreadPool& pool = npc::ThreadPool::inst();
    EXPECT_TRUE(pool.enabled());
    EXPECT_EQ(pool.getNumberOfThreads(), qoOS::sysInfo()->numCPUs());
    EXPECT_EQ(&pool, &npc::ThreadPool::inst());
    // x86-64 always has SSE2, which is all the kernels ask of the probe.
    EXPECT_TRUE(npc::CPUFeatures::inst().sse2);
}

TEST(WorkerPool, WorkersFormARingAndAreNamedInOrder)
{
    // Workers take their numbers as their threads start, and the process-wide
    // pool's outlive the case that built it: all of them must have taken theirs
    // before this pool's first number is read.
    ASSERT_TRUE(eventually([] { return allAsleep(npc::ThreadPool::inst()); }));
    const int first = npc::g_workerThreadNo.load();
    npc::ThreadPool pool(3);
    ASSERT_EQ(pool.getNumberOfThreads(), 3u);
    std::set<std::string> names, expected;
    for (unsigned long i = 0; i < 3; ++i) {
        EXPECT_EQ(pool.worker(i)->next(), pool.worker((i + 1) % 3));
        ASSERT_TRUE(eventually([&] { return !pool.worker(i)->name().empty(); }));
        names.insert(pool.worker(i)->name());
        expected.insert("NPC Worker Thread " + std::to_string(first + int(i)));
    }
    EXPECT_EQ(names, expected);

    // The operating system keeps at most 15 characters of a name.
    std::string osName;
    std::atomic<bool> done{false};
    npc::TaskFuture f = pool.addTask(
        [&] {
            char buffer[16] = {};
            pthread_getname_np(pthread_self(), buffer, sizeof buffer);
            osName = buffer;
            done = true;
        },
        npc::kPriorityNormal);
    // Waiting at once could run the task here; a worker must get to it.
    ASSERT_TRUE(eventually([&] { return done.load(); }));
    f.wait();
    EXPECT_EQ(osName.rfind("NPC Worker ", 0), 0u) << osName;
    EXPECT_LE(osName.size(), 15u);
}

TEST(WorkerPool, OneWorkerIsItsOwnNeighbourAndStillCompletesEverything)
{
    npc::ThreadPool pool(0);
    ASSERT_EQ(pool.getNumberOfThreads(), 1u);
    EXPECT_EQ(pool.worker(0)->next(), pool.worker(0));
    EXPECT_FALSE(pool.worker(0)->stealTaskFromNeighbor(pool.worker(0)).valid());

    std::vector<std::atomic<int>> runs(500);
    std::vector<npc::TaskFuture> futures;
    for (auto& r : runs)
        futures.push_back(pool.addTask([&r] { ++r; }, npc::kPriorityNormal));
    for (auto& f : futures)
        f.wait();
    for (size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].load(), 1) << "task " << i;
}

TEST(WorkerPool, WaiterRunsAQueuedTaskThatTheWorkerThenSkips)
{
    npc::ThreadPool pool(1);
    Gate gate;
    npc::TaskFuture blocker = occupy(pool, gate);

    std::atomic<int> runs{0};
    std::thread::id ranOn;
    npc::TaskFuture queued = pool.addTask(
        [&] {
            ++runs;
            ranOn = std::this_thread::get_id();
        },
        npc::kPriorityNormal);
    queued.wait();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    gate.open();
    blocker.wait();
    // The worker dequeues the finished task and must not run it again.
    std::atomic<bool> after{false};
    pool.addTask([&after] { after = true; }, npc::kPriorityNormal);
    ASSERT_TRUE(eventually([&] { return after.load(); }));
    EXPECT_EQ(runs.load(), 1);
}

TEST(WorkerPool, HighPriorityJumpsTheQueueAndLowWaitsForAnEmptyOne)
{
    npc::ThreadPool pool(1);
    Gate gate;
    npc::TaskFuture blocker = occupy(pool, gate);

    std::mutex orderMutex;
    std::string order;
    const auto record = [&](char c) {
        return [&orderMutex, &order, c] {
            std::lock_guard<std::mutex> lock(orderMutex);
            order += c;
        };
    };
    std::vector<npc::TaskFuture> futures;
    futures.push_back(pool.addTask(record('L'), npc::kPriorityLow));
    futures.push_back(pool.addTask(record('a'), npc::kPriorityNormal));
    futures.push_back(pool.addTask(record('b'), npc::kPriorityNormal));
    futures.push_back(pool.addTask(record('H'), npc::kPriorityHigh));
    gate.open();
    // Waiting would run the tasks here; the worker must get to them first.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::mutex> lock(orderMutex);
        return order.size() == 4;
    }));
    EXPECT_EQ(order, "HabL");
    blocker.wait();
    for (auto& f : futures)
        f.wait();
}

TEST(WorkerPool, EnablingTwiceKeepsTheWorkers)
{
    npc::ThreadPool pool(2);
    npc::Thread* first = pool.worker(0);
    pool.enable(5);
    EXPECT_EQ(pool.getNumberOfThreads(), 2u);
    EXPECT_EQ(pool.worker(0), first);
}

TEST(WorkerPool, PreferredWorkerStartsTheProbingOnlyWhenItExists)
{
    npc::ThreadPool pool(3);
    struct Case
    {
        const char* name;
        int preferred;
    };
    const Case cases[] = {{"worker 2", 2}, {"worker 1", 1}, {"none", -1}, {"past the end", 3}, {"far past", 40}};
    for (const Case& c : cases) {
        ASSERT_TRUE(eventually([&] { return allAsleep(pool); })) << c.name;
        const uint64_t before = pool.scheduler().counter();
        const unsigned long expectedWorker = c.preferred >= 0 && c.preferred < 3 ? unsigned(c.preferred) : before % 3;
        std::thread::id ranOn;
        std::atomic<bool> done{false};
        npc::TaskFuture f = pool.scheduler().addTask(
            [&] {
                ranOn = std::this_thread::get_id();
                done = true;
            },
            npc::kPriorityNormal, c.preferred);
        ASSERT_TRUE(eventually([&] { return done.load(); })) << c.name;
        f.wait();
        EXPECT_EQ(ranOn, pool.worker(expectedWorker)->id()) << c.name;
        // One probe found a sleeper; the counter moved past it by one.
        const uint64_t start = c.preferred >= 0 && c.preferred < 3 ? uint64_t(c.preferred) : before;
        EXPECT_EQ(pool.scheduler().counter(), start + 1) << c.name;
    }
}

TEST(WorkerPool, ManySubmittersTasksEachRunOnce)
{
    npc::ThreadPool pool(4);
    std::vector<std::atomic<int>> runs(20000);
    std::vector<npc::TaskFuture> futures;
    futures.reserve(runs.size());
    for (auto& r : runs)
        futures.push_back(pool.addTask([&r] { ++r; }, npc::kPriorityNormal));
    for (auto& f : futures)
        f.wait();
    int wrong = 0;
    for (auto& r : runs)
        wrong += r.load() != 1;
    EXPECT_EQ(wrong, 0);
}

TEST(WorkerPool, WaitingOnAnEmptyTaskReturnsAtOnce)
{
    npc::Task empty;
    EXPECT_FALSE(empty.valid());
    empty.getFuture().wait();
    npc::Task none{std::function<void()>()};
    EXPECT_FALSE(none.valid());
    none.getFuture().wait();
}

} // namespace
