/*
 * Hands out one process-wide time source in seconds: the borrowed clock installed last, or a
 * steady_clock reader that is constructed on the first call to theOne().
 */
#include "TpPlaybackClock.h"

#include <chrono>

namespace {

class SystemClock : public TpPlaybackClock
{
public:
    double seconds() override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

TpPlaybackClock* sInstalled = nullptr;

} // namespace

TpPlaybackClock::~TpPlaybackClock() = default;

TpPlaybackClock& TpPlaybackClock::theOne()
{
    static SystemClock sSystem;
    return sInstalled ? *sInstalled : sSystem;
}

void TpPlaybackClock::install(TpPlaybackClock* clock) { sInstalled = clock; }
