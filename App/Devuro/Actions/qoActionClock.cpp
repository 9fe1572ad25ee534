/*
 * Supplies the time to whoever calls theOne(): an installed clock wins, otherwise one system clock
 * serves, made on first need, so its stopwatch starts at that moment and not at program start.
 */
#include "qoActionClock.h"

#include "qoStopWatch.h"

namespace {

class SystemClock : public qoActionClock
{
public:
    SystemClock() { m_watch.start(); }
    double seconds() override { return m_watch.check(); }
    void sleep(int milliseconds) override { qoOS::sleep(milliseconds); }

private:
    qoOS::StopWatch m_watch;
};

} // namespace

qoActionClock* qoActionClock::sm_installed = nullptr;

qoActionClock::~qoActionClock() = default;

qoActionClock& qoActionClock::theOne()
{
    if (sm_installed)
        return *sm_installed;
    static SystemClock sSystem;
    return sSystem;
}

void qoActionClock::install(qoActionClock* clock)
{
    sm_installed = clock;
}
