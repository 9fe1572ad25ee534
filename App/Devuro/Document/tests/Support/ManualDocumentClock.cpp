/*
 * Keeps a simulated time under one mutex and one condition variable, shared by the thread that
 * moves the time and the workers that wait for it. moveOn() raises the time, wakes the workers and
 * blocks until they have settled; waitUntil() and endWork() signal back so that it checks again.
 */
#include "ManualDocumentClock.h"

ManualDocumentClock::ManualDocumentClock() { install(this); }

ManualDocumentClock::~ManualDocumentClock() { install(nullptr); }

double ManualDocumentClock::now()
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_now;
}

void ManualDocumentClock::moveOn(double seconds)
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_now += seconds;
    m_moved.notify_all();
    // With one worker waiting for 1000.25, a step to 1000.1 returns at once; a step to 1000.3
    // blocks until that worker waits for a later time or calls endWork().
    m_moved.wait(hold, [&] {
        return m_workers == int(m_waiting.size()) && (m_waiting.empty() || *m_waiting.begin() > m_now);
    });
}

void ManualDocumentClock::sleep(int milliseconds)
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_sleeps.push_back(milliseconds);
    }
    moveOn(milliseconds / 1000.0);
}

void ManualDocumentClock::advance(double seconds) { moveOn(seconds); }

void ManualDocumentClock::beginWork()
{
    const std::lock_guard<std::mutex> hold(m_lock);
    ++m_workers;
}

void ManualDocumentClock::endWork()
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        --m_workers;
    }
    m_moved.notify_all();
}

void ManualDocumentClock::waitUntil(double seconds)
{
    std::unique_lock<std::mutex> hold(m_lock);
    // A multiset, as two workers may wait for the same time; erasing by iterator removes just this
    // worker's entry.
    const auto entry = m_waiting.insert(seconds);
    m_moved.notify_all();
    m_moved.wait(hold, [&] { return m_now >= seconds; });
    m_waiting.erase(entry);
}

std::vector<int> ManualDocumentClock::sleeps() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_sleeps;
}
