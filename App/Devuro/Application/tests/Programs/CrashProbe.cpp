// A program that arms the crash reporter as the application does and then
// ends as its first argument says:
//   clean       finalises the reporter and returns 0
//   segv        writes through a null pointer
//   abort       calls abort()
//   alarm       raises SIGALRM, which is no crash
//   busy-segv   faults while another thread allocates without pause
//   thread-segv overflows the stack of a thread that prepared itself
//   malloc-on-signal-stack  allocates inside a handler of its own on the
//               signal stack (the control of the allocation detector)
// "--clock=CPU,WALL" replaces the clock: the run then lasts CPU processor
// seconds and WALL wall-clock seconds, counted from 1,000,000,000.  The
// clean-up writes "cleaned up" to the file $CRASH_PROBE_MARK.

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "TpFeatureManager.h"
#include "TpFullFeatureKey.h"
#include "TpMacVEKInfo.h"
#include "VEKClock.h"
#include "qoLog.h"
#include "qoLogWriter.h"
#include "qoResourceManager.h"
#include "qoVEKClient.h"

namespace {

const int64_t kClockStart = 1000000000;
int64_t sCpuSeconds = 0;
int64_t sWallSeconds = 0;
int sWallReads = 0;

int64_t probeClock(clockid_t clock)
{
    if (clock == CLOCK_PROCESS_CPUTIME_ID)
        return sCpuSeconds;
    return kClockStart + (sWallReads++ > 0 ? sWallSeconds : 0);
}

char sMark[4096];

void cleanUp()
{
    const int fd = open(sMark, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        (void)!write(fd, "cleaned up\n", 11);
        close(fd);
    }
}

int* volatile sNowhere = nullptr;
volatile int sNever = -1;

} // namespace

// Named in the crash log's backtrace: the program exports its symbols.
extern "C" __attribute__((noinline, no_sanitize("undefined"))) void crashProbeWriteThroughNull()
{
    *sNowhere = 1;
}

extern "C" __attribute__((noinline)) int crashProbeRecurse(int depth)
{
    volatile char frame[1024];
    frame[0] = char(depth);
    if (depth == sNever)
        return 0;
    return crashProbeRecurse(depth + 1) + frame[0];
}

namespace {

void allocateForever(std::atomic<bool>& started)
{
    started = true;
    for (;;) {
        void* volatile block = std::malloc(64);
        std::free(block);
    }
}

void onUser1(int)
{
    void* volatile block = std::malloc(16);
    std::free(block);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "clean";
    for (int i = 2; i < argc; ++i) {
        long long cpu = 0, wall = 0;
        if (std::sscanf(argv[i], "--clock=%lld,%lld", &cpu, &wall) == 2) {
            sCpuSeconds = cpu;
            sWallSeconds = wall;
            qoVEK::vekSetClock(probeClock);
        }
    }
    if (const char* mark = std::getenv("CRASH_PROBE_MARK"))
        std::snprintf(sMark, sizeof sMark, "%s", mark);

    qoConsoleLogWriter writer;
    qoLog::setLogWriter(&writer);
    qoLog::enable();
    qoLog::enableCategory("RazereViva");
    qoResourceManager::makeMeTheOne();
    if (TpFeatureManager::create(new TpFullFeatureKey()).code() != 0)
        return 2;
    qoVEK::VEKClient::getVEKClient()->initialize(std::make_unique<TpMacVEKInfo>(), sMark[0] ? cleanUp : nullptr);
    std::printf("armed\n");
    std::fflush(stdout);

    if (mode == "busy-segv" || mode == "thread-segv")
        alarm(60); // the watchdog: a handler that deadlocks ends by SIGALRM, not 254
    if (mode == "segv") {
        crashProbeWriteThroughNull();
    } else if (mode == "abort") {
        std::abort();
    } else if (mode == "alarm") {
        raise(SIGALRM);
    } else if (mode == "busy-segv") {
        std::atomic<bool> started{false};
        std::thread busy(allocateForever, std::ref(started));
        while (!started)
            std::this_thread::yield();
        crashProbeWriteThroughNull();
        busy.join();
    } else if (mode == "thread-segv") {
        std::thread worker([] {
            qoVEK::VEKClient::prepareThread();
            crashProbeRecurse(0);
        });
        worker.join();
    } else if (mode == "malloc-on-signal-stack") {
        struct sigaction action{};
        action.sa_handler = onUser1;
        action.sa_flags = SA_ONSTACK;
        sigaction(SIGUSR1, &action, nullptr);
        raise(SIGUSR1);
    }

    qoVEK::VEKClient::getVEKClient()->finalize();
    delete TpFeatureManager::theOne();
    return 0;
}
