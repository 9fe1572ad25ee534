/*
 * Keeps a fixed table of callbacks and runs those that are due whenever fire is called; nothing
 * here runs by itself. start and stop take and free entries, where a null callback marks a free
 * one, and fire walks the table up to m_highest. That bound may be too high but must not be too
 * low, or a running timer would be missed.
 */
#include "TpEngineTimers.h"

#include <chrono>

namespace {

class SteadyClock : public TpEngineTimers::Clock
{
public:
    double now() const override
    {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration<double>(since).count();
    }
};

const TpEngineTimers::Clock& steadyClock()
{
    // Built while the first table is being constructed, so it is destroyed after the process's
    // table that points to it.
    static const SteadyClock clock;
    return clock;
}

} // namespace

TpEngineTimers::Clock::~Clock() = default;

TpEngineTimers::TpEngineTimers() : m_clock(&steadyClock()) {}

TpEngineTimers::TpEngineTimers(const Clock& clock) : m_clock(&clock) {}

TpEngineTimers& TpEngineTimers::theOne()
{
    static TpEngineTimers timers;
    return timers;
}

void TpEngineTimers::setClock(const Clock* clock)
{
    // Due times already stored are not converted, so timers that are running are from now on
    // judged by the new clock.
    m_clock = clock ? clock : &steadyClock();
}

double TpEngineTimers::now() const
{
    return m_clock->now();
}

int TpEngineTimers::start(int milliseconds, Callback callback, void* data)
{
    if (!callback)
        return -1;
    int index = -1;
    // m_lastFreed keeps naming its entry after that is taken again, and then the scan decides.
    // With 1 to 20 running and 10 stopped, the next ids are 10 and 21.
    if (!m_entries[m_lastFreed].callback) {
        index = m_lastFreed;
    } else {
        for (int i = 0; i < kTimerCount && index == -1; ++i) {
            if (!m_entries[i].callback)
                index = i;
        }
    }
    if (index == -1)
        return -1;

    Entry& e = m_entries[index];
    e.callback = callback;
    e.data = data;
    e.id = index + 1;
    e.interval = milliseconds * 0.001;
    e.nextDue = now() + e.interval;
    if (index > m_highest)
        m_highest = index;
    return e.id;
}

void TpEngineTimers::stop(int id)
{
    if (id <= 0 || id > kTimerCount || m_entries[id - 1].id <= 0)
        return;
    const int index = id - 1;
    Entry& e = m_entries[index];
    e.id = 0;
    e.data = nullptr;
    e.callback = nullptr;
    m_lastFreed = index;

    if (index == m_highest) {
        // The entry below may be free too, which does no harm as fire skips free entries.
        m_highest = index - 1;
        return;
    }
    m_highest = -1;
    for (int i = 0; i < kTimerCount; ++i) {
        if (m_entries[i].callback)
            m_highest = i;
    }
}

void TpEngineTimers::fire(double now)
{
    // The bound is read again after every callback.
    for (int i = 0; i <= m_highest && i < kTimerCount; ++i) {
        Entry& e = m_entries[i];
        if (!e.callback || e.nextDue > now)
            continue;
        // Set before the callback runs, so that a callback may stop or restart its own timer
        // without being overwritten afterwards. With an interval of 0.1, a timer due at 1000.1 but
        // checked at 1000.35 is next due at 1000.45.
        e.nextDue = now + e.interval;
        ++e.fireCount;
        e.callback(e.data);
    }
}

const TpEngineTimers::Entry* TpEngineTimers::entry(int id) const
{
    return id >= 1 && id <= kTimerCount ? &m_entries[id - 1] : nullptr;
}

bool TpEngineTimers::running(int id) const
{
    const Entry* e = entry(id);
    // A stopped entry has id 0, so it never equals an id that passed the range check.
    return e && e->id == id;
}

double TpEngineTimers::nextDue(int id) const
{
    const Entry* e = entry(id);
    return e ? e->nextDue : 0;
}

int TpEngineTimers::fireCount(int id) const
{
    const Entry* e = entry(id);
    return e ? e->fireCount : 0;
}

void ZUZ_Timer(double now)
{
    TpEngineTimers::theOne().fire(now);
}

int ZUZ_TP_StartTimer(int milliseconds, void (*callback)(void*), void* data)
{
    return TpEngineTimers::theOne().start(milliseconds, callback, data);
}

void ZUZ_TP_StopTimer(int id)
{
    TpEngineTimers::theOne().stop(id);
}
