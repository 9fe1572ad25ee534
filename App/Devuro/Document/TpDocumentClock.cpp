/*
 * Routes the documents' waiting through a replaceable clock, whose own methods use the steady
 * clock and the system's sleep.
 */
#include "TpDocumentClock.h"

#include <atomic>
#include <chrono>

#include "qoStopWatch.h"

namespace {

std::atomic<TpDocumentClock*> sm_installed{nullptr};

} // namespace

TpDocumentClock::~TpDocumentClock() = default;

double TpDocumentClock::now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void TpDocumentClock::sleep(int milliseconds)
{
    qoOS::sleep(milliseconds);
}

TpDocumentClock& TpDocumentClock::theOne()
{
    static TpDocumentClock sSystem;
    // Loaded once into a local, so an install on another thread cannot change the pointer between
    // test and use.
    TpDocumentClock* clock = sm_installed.load();
    return clock ? *clock : sSystem;
}

void TpDocumentClock::install(TpDocumentClock* clock)
{
    sm_installed.store(clock);
}
