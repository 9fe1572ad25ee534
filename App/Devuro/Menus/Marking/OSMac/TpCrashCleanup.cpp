/*
 * Calls the crash mark installed at start-up, if there is one, and ends the process.
 */
#include "TpCrashCleanup.h"

#include <atomic>
#include <unistd.h>

#include "qoVEKClient.h"

namespace {

std::atomic<void (*)()> sMarkCrash{nullptr};
// A lock held by the interrupted thread would hang the handler.
static_assert(std::atomic<void (*)()>::is_always_lock_free, "the handler may only touch lock-free atomics");

} // namespace

void cleanup()
{
    if (void (*markCrash)() = sMarkCrash.load())
        markCrash();
    // Unlike exit, _exit runs no atexit handlers or static destructors.
    _exit(qoVEK::VEKClient::kCrashExitStatus);
}

void setCrashCleanupMark(void (*markCrash)()) { sMarkCrash = markCrash; }
