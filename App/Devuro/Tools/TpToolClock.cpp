/*
 * Picks the clock anew on each theOne() call, so an install takes effect from the next call.
 */
#include "TpToolClock.h"

#include <ctime>

namespace {

class MonotonicClock : public TpToolClock
{
public:
    double seconds() override
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        // Whole seconds plus scaled nanoseconds: tv_sec 12 with tv_nsec 500000000 gives 12.5.
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    }
};

TpToolClock* sInstalled = nullptr;

} // namespace

TpToolClock::~TpToolClock() = default;

TpToolClock& TpToolClock::theOne()
{
    static MonotonicClock system;
    return sInstalled ? *sInstalled : system;
}

void TpToolClock::install(TpToolClock* clock)
{
    sInstalled = clock;
}
