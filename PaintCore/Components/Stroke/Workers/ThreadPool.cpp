#include "ThreadPool.h"

#include "qoSysInfo.h"

namespace npc {

ThreadPool& ThreadPool::inst()
{
    // Held by a pointer and never deleted: the workers must outlive every
    // static object that might still blend at exit.
    static ThreadPool* const pool = new ThreadPool();
    return *pool;
}

ThreadPool::ThreadPool() : m_scheduler(std::make_unique<TaskScheduler>(*this))
{
    enable(qoOS::sysInfo()->numCPUs());
}

ThreadPool::ThreadPool(unsigned long count) : m_scheduler(std::make_unique<TaskScheduler>(*this))
{
    enable(count);
}

ThreadPool::~ThreadPool()
{
    // Every worker stops before any is freed: a thief may still be looking
    // at a neighbour's queues.
    for (auto& w : m_workers) {
        std::lock_guard<std::mutex> lock(w->m_mutex);
        w->m_stopRequested = true;
        w->m_wake.notify_all();
    }
    for (auto& w : m_workers) {
        if (w->m_thread.joinable())
            w->m_thread.join();
    }
}

void ThreadPool::enable(unsigned long count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_enabled)
        return;
    const unsigned long n = count ? count : 1;
    for (unsigned long i = 0; i < n; ++i) {
        m_workers.push_back(std::make_unique<Thread>());
        if (i > 0)
            m_workers[i - 1]->m_next = m_workers[i].get();
    }
    m_workers.back()->m_next = m_workers.front().get();
    for (auto& w : m_workers)
        w->run();
    m_enabled = true;
}

bool ThreadPool::enabled() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_enabled;
}

TaskFuture ThreadPool::addTask(std::function<void()>&& fn, TaskPriority priority)
{
    return m_scheduler->addTask(std::move(fn), priority, -1);
}

} // namespace npc
