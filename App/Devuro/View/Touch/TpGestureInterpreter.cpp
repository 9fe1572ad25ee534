/*
 * Routes each touch sample to the worker-backed interpreter registered under its id. The map and
 * the id counter are shared between threads, so lookups and changes run under one mutex. push(),
 * stop(), suspend(), resume() and waitUntilIdle() are called through a shared pointer copied or
 * moved out first, with that mutex released.
 */
#include "TpGestureInterpreter.h"

#include <vector>

#include "TpDeviceBoundGestureInterpreter.h"

TpGestureInterpreter::TpGestureInterpreter(TpGestureNotificationCenter& centre) : m_centre(centre) {}

TpGestureInterpreter::~TpGestureInterpreter() = default;

unsigned TpGestureInterpreter::registerDevice(int tag)
{
    auto interpreter = std::make_shared<TpDeviceBoundGestureInterpreter>(m_centre);
    // Started before it enters the map, so no other thread can find one that has not been started.
    interpreter->start();
    std::lock_guard<std::mutex> lock(m_mutex);
    const unsigned id = m_next++;
    m_tags[id] = tag;
    m_interpreters[id] = std::move(interpreter);
    return id;
}

void TpGestureInterpreter::unregisterDevice(unsigned id)
{
    std::shared_ptr<TpDeviceBoundGestureInterpreter> interpreter;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tags.erase(id);
        auto found = m_interpreters.find(id);
        if (found == m_interpreters.end())
            return;
        interpreter = std::move(found->second);
        m_interpreters.erase(found);
    }
    // Outside the lock: the worker may be delivering a result.
    interpreter->stop();
}

void TpGestureInterpreter::pushTouchData(unsigned id, const TouchData& sample, const TpTouchViewState& view)
{
    std::shared_ptr<TpDeviceBoundGestureInterpreter> interpreter;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_interpreters.find(id);
        if (found == m_interpreters.end())
            return;
        // This copy keeps the object alive if another thread unregisters the id before the push
        // below; that push may then come after stop().
        interpreter = found->second;
    }
    interpreter->push(sample, view);
}

namespace {

template <class Map>
std::vector<std::shared_ptr<TpDeviceBoundGestureInterpreter>> all(std::mutex& mutex, const Map& map)
{
    // The lock covers the copying only. An interpreter registered after it is not reached by that
    // suspend, resume or wait, and one unregistered meanwhile still is.
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::shared_ptr<TpDeviceBoundGestureInterpreter>> out;
    for (const auto& entry : map)
        out.push_back(entry.second);
    return out;
}

} // namespace

void TpGestureInterpreter::suspend()
{
    for (auto& interpreter : all(m_mutex, m_interpreters))
        interpreter->suspend();
}

void TpGestureInterpreter::resume()
{
    for (auto& interpreter : all(m_mutex, m_interpreters))
        interpreter->resume();
}

void TpGestureInterpreter::waitUntilIdle()
{
    for (auto& interpreter : all(m_mutex, m_interpreters))
        interpreter->waitUntilIdle();
}

bool TpGestureInterpreter::isSuspended(unsigned id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_interpreters.find(id);
    return found != m_interpreters.end() && found->second->isSuspended();
}

bool TpGestureInterpreter::isRegistered(unsigned id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_interpreters.count(id) != 0;
}
