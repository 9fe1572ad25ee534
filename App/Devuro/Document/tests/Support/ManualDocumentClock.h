#pragma once

#include <condition_variable>
#include <mutex>
#include <set>
#include <vector>

#include "TpDocumentClock.h"

// The documents' clock in tests, installed while it lives: time moves only
// when the main thread sleeps (by the milliseconds asked) or the test moves
// it on.  Work that takes time on another thread is announced with
// beginWork(), waits with waitUntil() and ends with endWork(); a sleep of
// the main thread returns only once every such worker waits for a later time
// or has ended, so both threads move in step.
class ManualDocumentClock : public TpDocumentClock
{
public:
    ManualDocumentClock();
    ~ManualDocumentClock() override;
    ManualDocumentClock(const ManualDocumentClock&) = delete;
    ManualDocumentClock& operator=(const ManualDocumentClock&) = delete;

    double now() override;
    void sleep(int milliseconds) override;

    void advance(double seconds);
    // Any thread.
    void beginWork();
    void endWork();
    // A worker's wait: returns once now() has reached the time.
    void waitUntil(double seconds);
    // The sleeps asked for, in order.
    std::vector<int> sleeps() const;

private:
    void moveOn(double seconds);

    mutable std::mutex m_lock;
    std::condition_variable m_moved;
    double m_now = 1000.0;
    int m_workers = 0;
    std::multiset<double> m_waiting;
    std::vector<int> m_sleeps;
};
