/*
 * Keeps a simulated time that moves by sleeps, by advance and by the cost set for a reading, and
 * serves as the action clock for as long as it lives.
 */
#include "ManualActionClock.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Far more readings than any wait of the tests takes between two sleeps.
const int kSpinningReadings = 100000;

} // namespace

ManualActionClock* ManualActionClock::sm_installed = nullptr;

ManualActionClock::ManualActionClock()
{
    qoActionClock::install(this);
    sm_installed = this;
}

ManualActionClock::~ManualActionClock()
{
    qoActionClock::install(nullptr);
    sm_installed = nullptr;
}

double ManualActionClock::seconds()
{
    // A sleep or an advance restarts the count; the 100001st reading in a row is the one that
    // aborts.
    if (++m_readingsSinceSleep > kSpinningReadings) {
        std::fprintf(stderr, "ManualActionClock: read %d times without a sleep: a loop waits without sleeping\n",
                     kSpinningReadings);
        std::abort();
    }
    // The cost is added before the reading is returned: with a cost of 0.5 the first reading gives
    // 0.5, not 0.
    m_now += m_readingCost;
    return m_now;
}

void ManualActionClock::sleep(int milliseconds)
{
    ++m_sleeps;
    m_readingsSinceSleep = 0;
    m_now += milliseconds / 1000.0;
}
