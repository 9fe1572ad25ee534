#pragma once

// The engine timers: 64 entries, each a callback with its data, an interval
// and the time it is next due.  They fire only when fire() (ZUZ_Timer) runs,
// which the canvas view's frame timer and the viewers' update checks do, so a
// timer never fires more often than those calls.  Times are seconds on a
// monotonic clock, so that a change of the time of day neither stalls timers
// nor fires them in bunches.  Main thread only; not locked.
class TpEngineTimers
{
public:
    static constexpr int kTimerCount = 64;
    using Callback = void (*)(void* data);

    // Seconds since some fixed moment, never going back.
    class Clock
    {
    public:
        virtual ~Clock();
        virtual double now() const = 0;
    };

    // On the steady clock of the system.
    TpEngineTimers();
    // On clock, which outlives the table.
    explicit TpEngineTimers(const Clock& clock);
    TpEngineTimers(const TpEngineTimers&) = delete;
    TpEngineTimers& operator=(const TpEngineTimers&) = delete;

    // The process's table, behind the host functions.
    static TpEngineTimers& theOne();

    // Another clock from now on (null: the steady clock), kept alive by the caller.
    void setClock(const Clock* clock);
    double now() const;

    // Starts a timer due interval after now (the clock's, also inside a
    // callback); its id is 1 to 64, or -1 when all 64 are running or there is
    // no callback.  The entry
    // freed last is taken when free, else the lowest free one.
    int start(int milliseconds, Callback callback, void* data);
    // Ids of 0 or below and timers not running are ignored.
    void stop(int id);
    // Fires, in entry order, every timer due at now; a fired timer is next due
    // interval after now (missed firings are not caught up).  A timer started
    // or stopped by a callback counts in the same pass.
    void fire(double now);

    // The highest entry index in use (it may name a free entry, and is -1
    // once the last entry is stopped).
    int highestIndex() const { return m_highest; }
    bool running(int id) const;
    // Of a running timer or one stopped since (stopping keeps them); 0 for
    // ids outside 1 to 64.
    double nextDue(int id) const;
    int fireCount(int id) const;

private:
    struct Entry
    {
        int id = 0; // the index plus 1 while running
        Callback callback = nullptr;
        void* data = nullptr;
        int fireCount = 0;
        double interval = 0;
        double nextDue = 0;
    };

    const Entry* entry(int id) const;

    const Clock* m_clock;
    Entry m_entries[kTimerCount];
    int m_highest = 0;
    int m_lastFreed = 0;
};

// The host functions over the process's table.  ZUZ_Timer takes the time of
// its clock: TpEngineTimers::theOne().now().
void ZUZ_Timer(double now);
int ZUZ_TP_StartTimer(int milliseconds, void (*callback)(void*), void* data);
void ZUZ_TP_StopTimer(int id);
