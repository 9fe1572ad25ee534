#pragma once

#include <cstdint>
#include <vector>

// A clock that moves only when a test moves it: advance() fires, in time
// order, what falls due on the way, each at its own due time.  Times within a
// nanosecond count as equal, so that sums of decimal steps reach their marks.
// Something due after no delay that is scheduled while the clock advances
// waits for the next advance, as it would wait for the next pass of an event
// loop.
class ManualClock
{
public:
    class Client
    {
    public:
        // May schedule, cancel or destroy any client, this one included.
        virtual void onDue() = 0;

    protected:
        ~Client() = default;
    };

    double now() const { return m_now; }
    void advance(double seconds);

    // Due interval seconds from now, then every interval when repeating;
    // replaces the client's earlier entry.
    void schedule(Client* client, double interval, bool repeating);
    void cancel(Client* client);
    bool isScheduled(const Client* client) const;
    int pending() const { return int(m_entries.size()); }

private:
    struct Entry
    {
        Client* client;
        double due;
        double interval;
        bool repeating;
        uint64_t order; // ties fire in the order they were scheduled
        uint64_t pass;  // the advance during which it was scheduled
    };

    bool eligible(const Entry& e, double until) const;

    std::vector<Entry> m_entries;
    double m_now = 0;
    uint64_t m_order = 0;
    uint64_t m_pass = 0;
};
