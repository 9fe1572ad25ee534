#include "Thread.h"

#include <pthread.h>

#include <cstdio>

namespace npc {

std::atomic<int> g_workerThreadNo{0};

namespace {

// Idle cycles a worker spins through before it sleeps.
constexpr int kSpinCycles = 6;

} // namespace

Thread::Thread() = default;

Thread::~Thread()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopRequested = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void Thread::run()
{
    if (!m_thread.joinable())
        m_thread = std::thread([this] { loop(); });
}

std::string Thread::name() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_name;
}

bool Thread::idle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_idle;
}

void Thread::loop()
{
    const int number = g_workerThreadNo.fetch_add(1);
    char name[32];
    std::snprintf(name, sizeof name, "NPC Worker Thread %d", number);
    char shortName[16];
    std::snprintf(shortName, sizeof shortName, "NPC Worker %d", number);
    pthread_setname_np(pthread_self(), shortName);
    {
        // Named and busy in one step: a worker that reports a name has left
        // its constructed idle state, so idle() then means asleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_name = name;
        m_idle = false;
    }

    for (;;) {
        Task current;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopRequested) {
                m_idle = true;
                return;
            }
            m_idle = false;
            if (!m_queue.empty()) {
                current = std::move(m_queue.front());
                m_queue.pop_front();
            } else if (!m_lowQueue.empty()) {
                current = std::move(m_lowQueue.front());
                m_lowQueue.pop();
            }
        }
        if (!current.valid())
            current = stealTaskFromNeighbor(this);
        if (current.valid()) {
            current();
            m_idleCycles = 0;
            continue;
        }

        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_queue.empty() || !m_lowQueue.empty())
            continue;
        if (m_idleCycles++ < kSpinCycles)
            continue;
        m_idle = true;
        // Any wake-up, spurious or not, starts a new cycle.
        m_wake.wait(lock);
        m_idleCycles = 0;
    }
}

Task Thread::stealTaskFromNeighbor(Thread* origin)
{
    for (Thread* victim = m_next; victim && victim != origin; victim = victim->m_next) {
        std::unique_lock<std::mutex> lock(victim->m_mutex, std::try_to_lock);
        if (!lock)
            continue;
        // The owner pops from the front, so the thief takes the newest.
        if (!victim->m_queue.empty()) {
            Task task = std::move(victim->m_queue.back());
            victim->m_queue.pop_back();
            return task;
        }
        if (!victim->m_lowQueue.empty()) {
            Task task = std::move(victim->m_lowQueue.front());
            victim->m_lowQueue.pop();
            return task;
        }
    }
    return Task();
}

} // namespace npc
