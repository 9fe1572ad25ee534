#ifndef QOTHREADTESTSUPPORT_H
#define QOTHREADTESTSUPPORT_H

#include "qoThreadSystem.h"

#include <chrono>
#include <functional>
#include <thread>

// Replaces one of the thread module's system calls for the life of the object.
template <class Fn>
class ScopedSystemCall {
public:
    ScopedSystemCall(std::atomic<Fn>& slot, Fn replacement) : m_slot(slot), m_saved(slot.load())
    {
        m_slot.store(replacement);
    }
    ~ScopedSystemCall() { m_slot.store(m_saved); }

private:
    std::atomic<Fn>& m_slot;
    Fn m_saved;
};

// Polls `done` until it holds or the time runs out; true when it held.
inline bool waitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

#endif
