#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Task.h"
#include "TaskScheduler.h"
#include "Thread.h"

namespace npc {

// The stroke renderer's workers, one per processor the process may run on,
// linked in a ring for stealing.  Callers submit the tasks of one operation,
// keep their futures and wait on each in order; a waiter runs a task no
// worker has started itself, so the submitting thread always takes part.
class ThreadPool
{
public:
    // The process-wide pool, built and enabled on the first call and never
    // destroyed; its workers run until the process ends.
    static ThreadPool& inst();

    // A pool of its own with count workers (0 counts as 1), for comparing
    // worker counts; destroying it stops and joins them.
    explicit ThreadPool(unsigned long count);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Creates and starts count workers (0 counts as 1) unless the pool is
    // enabled already.
    void enable(unsigned long count);
    bool enabled() const;
    unsigned long getNumberOfThreads() const { return m_workers.size(); }

    TaskFuture addTask(std::function<void()>&& fn, TaskPriority priority);

    Thread* worker(unsigned long index) const { return m_workers[index].get(); }
    TaskScheduler& scheduler() { return *m_scheduler; }

private:
    ThreadPool();

    bool m_enabled = false;
    std::unique_ptr<TaskScheduler> m_scheduler;
    std::vector<std::unique_ptr<Thread>> m_workers;
    mutable std::mutex m_mutex; // guards the enabled flag and the creation of workers
};

} // namespace npc
