#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace npc {

// Where a task is queued at its worker.
enum TaskPriority : int {
    kPriorityNormal = 0, // back of the main queue
    kPriorityLow = 1,    // back of the low-priority queue
    kPriorityHigh = 2,   // front of the main queue
};

// What a task and its futures share: the callable and how far it has got.
// The callable runs exactly once, on whichever thread gets to it first; a
// second thread that arrives while it runs waits for the end.
class AssociatedState
{
public:
    enum Status : int { kPending = 0, kRunning = 1, kDone = 2 };

    explicit AssociatedState(std::function<void()>&& fn);
    AssociatedState(const AssociatedState&) = delete;
    AssociatedState& operator=(const AssociatedState&) = delete;

    // Runs the callable if nobody has, else waits until its run has ended.
    void setValue();
    void wait() { setValue(); }

    bool hasCallable() const { return bool(m_fn); }
    // Read without the lock: only good for skipping work already done.
    int status() const { return m_status.load(std::memory_order_acquire); }

private:
    std::atomic<int> m_status{kPending};
    std::function<void()> m_fn;
    std::mutex m_mutex;
    std::condition_variable m_done;
};

class TaskFuture;

// A unit of work without arguments or result; movable, not copyable.
class Task
{
public:
    // No callable: not valid, and its future returns at once.
    Task() = default;
    explicit Task(std::function<void()>&& fn);
    Task(Task&&) noexcept = default;
    Task& operator=(Task&&) noexcept = default;

    // Runs the callable unless it has run already.
    void operator()();
    TaskFuture getFuture() const;
    bool valid() const { return m_state && m_state->hasCallable(); }

private:
    std::shared_ptr<AssociatedState> m_state;
};

// The submitter's handle of a task: waiting runs the task itself when no
// worker has started it, so no task is ever lost.
class TaskFuture
{
public:
    explicit TaskFuture(std::shared_ptr<AssociatedState> state) : m_state(std::move(state)) {}
    TaskFuture(TaskFuture&&) noexcept = default;
    TaskFuture& operator=(TaskFuture&&) noexcept = default;

    void wait()
    {
        if (m_state)
            m_state->wait();
    }

private:
    std::shared_ptr<AssociatedState> m_state;
};

} // namespace npc
