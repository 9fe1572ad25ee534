/*
 * Keeps a list of clients with due times and, when advanced, calls them one at a time, moving the
 * time to each due moment. A client has at most one entry, since scheduling first cancels the
 * earlier one.
 */
#include "ManualClock.h"

#include <algorithm>

namespace {

constexpr double kSameTime = 1e-9;

} // namespace

bool ManualClock::eligible(const Entry& e, double until) const
{
    // An entry without delay made in the current pass is held back; otherwise a client that
    // reschedules itself with 0 would keep advance() looping.
    return e.due <= until + kSameTime && !(e.interval <= 0 && e.pass == m_pass);
}

void ManualClock::advance(double seconds)
{
    const double until = m_now + std::max(seconds, 0.0);
    ++m_pass;
    for (;;) {
        // Searched afresh each round, because onDue() may change the list and invalidate
        // iterators.
        auto next = m_entries.end();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (eligible(*it, until) &&
                (next == m_entries.end() || it->due < next->due || (it->due == next->due && it->order < next->order)))
                next = it;
        if (next == m_entries.end())
            break;
        // The entry is moved on or erased before onDue(), so the client can reschedule or cancel
        // itself there. Repeating every 0.4, an advance of 1.0 fires at 0.4 and 0.8 and leaves 1.2
        // due.
        Client* client = next->client;
        m_now = std::max(m_now, next->due);
        if (next->repeating) {
            next->due += next->interval;
            next->order = ++m_order;
            next->pass = m_pass;
        } else {
            m_entries.erase(next);
        }
        client->onDue();
    }
    m_now = until;
}

void ManualClock::schedule(Client* client, double interval, bool repeating)
{
    cancel(client);
    m_entries.push_back({client, m_now + interval, interval, repeating, ++m_order, m_pass});
}

void ManualClock::cancel(Client* client)
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [client](const Entry& e) { return e.client == client; }),
                    m_entries.end());
}

bool ManualClock::isScheduled(const Client* client) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [client](const Entry& e) { return e.client == client; });
}
