#include "Task.h"

#include <thread>

namespace npc {

AssociatedState::AssociatedState(std::function<void()>&& fn) : m_fn(std::move(fn)) {}

void AssociatedState::setValue()
{
    if (!m_fn)
        return;
    // The state's lock is held only for a few instructions, so it is taken
    // by spinning; the yield keeps a loaded machine from starving the holder.
    for (unsigned spins = 1; !m_mutex.try_lock(); ++spins) {
        if (spins % 64 == 0)
            std::this_thread::yield();
    }
    std::unique_lock<std::mutex> lock(m_mutex, std::adopt_lock);
    switch (m_status.load(std::memory_order_relaxed)) {
    case kDone:
        return;
    case kRunning:
        m_done.wait(lock, [this] { return m_status.load(std::memory_order_relaxed) == kDone; });
        return;
    default:
        break;
    }
    m_status.store(kRunning, std::memory_order_relaxed);
    lock.unlock();
    m_fn();
    lock.lock();
    m_status.store(kDone, std::memory_order_release);
    lock.unlock();
    m_done.notify_all();
}

Task::Task(std::function<void()>&& fn) : m_state(std::make_shared<AssociatedState>(std::move(fn))) {}

void Task::operator()()
{
    if (!m_state || m_state->status() == AssociatedState::kDone)
        return;
    m_state->setValue();
}

TaskFuture Task::getFuture() const
{
    return TaskFuture(m_state);
}

} // namespace npc
