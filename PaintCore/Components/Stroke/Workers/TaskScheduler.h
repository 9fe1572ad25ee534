#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "Task.h"

namespace npc {

class Thread;
class ThreadPool;

// Hands each new task to one worker of a pool: a sleeping worker first, then
// the preferred one, then any whose lock is free, and only then waits for a
// lock.  A rotating counter spreads consecutive probes over the workers.
class TaskScheduler
{
public:
    explicit TaskScheduler(ThreadPool& pool);

    // The future of the new task.  A task no worker takes (the pool is not
    // enabled, or every worker refuses) runs inside the first wait on it.
    // preferred, when it names a worker, is where the probing starts.
    TaskFuture addTask(std::function<void()>&& fn, TaskPriority priority, int preferred);
    // Queues the task at worker, whose mutex the caller holds, and wakes it.
    void assignTask2Worker(Task& task, TaskPriority priority, Thread* worker);

    uint64_t counter() const { return m_counter.load(); }

private:
    Thread* probe(unsigned long workers);

    ThreadPool& m_pool;
    std::atomic<uint64_t> m_counter{0};
};

} // namespace npc
