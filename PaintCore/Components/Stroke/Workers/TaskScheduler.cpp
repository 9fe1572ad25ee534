/*
 * Places each callable in one worker's queue and returns a future that shares its state. Up to
 * four passes look for a worker, each less choosy than the last, and every queue access happens
 * under that worker's mutex. The shared counter is atomic, so submitters on different threads need
 * no lock of their own here.
 */
#include "TaskScheduler.h"

#include <mutex>

#include "Thread.h"
#include "ThreadPool.h"

namespace npc {

TaskScheduler::TaskScheduler(ThreadPool& pool) : m_pool(pool) {}

Thread* TaskScheduler::probe(unsigned long workers)
{
    // fetch_add returns the old value: with 3 workers and the counter at 5, this picks worker 2
    // and leaves 6. The count must not be zero.
    return m_pool.worker(m_counter.fetch_add(1) % workers);
}

TaskFuture TaskScheduler::addTask(std::function<void()>&& fn, TaskPriority priority, int preferred)
{
    Task task(std::move(fn));
    // Taken first, because queuing moves the task away.
    TaskFuture future = task.getFuture();
    if (!m_pool.enabled())
        return future;
    const unsigned long n = m_pool.getNumberOfThreads();
    // With 3 workers, 3 becomes -1 and leaves the counter alone, while 2 makes the next probe
    // start at worker 2.
    if (preferred < 0 || static_cast<unsigned long>(preferred) >= n)
        preferred = -1;
    else
        m_counter.exchange(static_cast<uint64_t>(preferred));

    // Sleepers first, so that new work goes to an idle processor.
    for (unsigned long i = 0; i < n; ++i) {
        Thread* w = probe(n);
        std::unique_lock<std::mutex> lock(w->m_mutex, std::try_to_lock);
        if (lock && !w->m_stopRequested && w->m_idle) {
            assignTask2Worker(task, priority, w);
            return future;
        }
    }
    if (preferred != -1) {
        Thread* w = m_pool.worker(static_cast<unsigned long>(preferred));
        std::lock_guard<std::mutex> lock(w->m_mutex);
        if (!w->m_stopRequested) {
            assignTask2Worker(task, priority, w);
            return future;
        }
    }
    for (unsigned long i = 0; i < n; ++i) {
        Thread* w = probe(n);
        std::unique_lock<std::mutex> lock(w->m_mutex, std::try_to_lock);
        if (lock && !w->m_stopRequested) {
            assignTask2Worker(task, priority, w);
            return future;
        }
    }
    for (unsigned long i = 0; i < n; ++i) {
        Thread* w = probe(n);
        std::lock_guard<std::mutex> lock(w->m_mutex);
        if (!w->m_stopRequested) {
            assignTask2Worker(task, priority, w);
            return future;
        }
    }
    // Reached when every worker is stopping; the future still holds the callable.
    return future;
}

void TaskScheduler::assignTask2Worker(Task& task, TaskPriority priority, Thread* worker)
{
    switch (priority) {
    case kPriorityHigh:
        worker->m_queue.push_front(std::move(task));
        break;
    case kPriorityLow:
        worker->m_lowQueue.push(std::move(task));
        break;
    default:
        worker->m_queue.push_back(std::move(task));
        break;
    }
    // The worker checks its queues under this same mutex before it sleeps, so the wake-up cannot
    // fall between check and sleep.
    worker->m_wake.notify_one();
}

} // namespace npc
