/*
 * Finds out whether the web can be reached by running a fetch on a worker thread and polling an
 * atomic flag for its end. connected joins a finished probe, starts a new one and waits for it in
 * short steps; InternetStateCheckThreadProc fetches and publishes the result; shutdown raises the
 * abort flag and joins. The two sides signal each other through the atomic flags.
 */
#include "InternetState.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "TpNetworkSettings.h"
#include "TpThreadHelper.h"
#include "qoThread.h"
#include "qoWeb.h"

namespace {

std::atomic<bool> g_checkInProgress{false};
std::atomic<bool> g_checkResult{false};
// Set at shutdown: a running probe stops.
std::atomic<bool> g_abortProbe{false};
InternetState::Pause g_pause;

// Owns the last probe's thread; at process exit a probe still running is
// aborted and joined rather than left behind.
struct ProbeThread
{
    std::unique_ptr<qoThread::Thread> thread;
    ~ProbeThread() { InternetState::shutdown(); }
};

ProbeThread& g_checkThread()
{
    static ProbeThread sThread;
    return sThread;
}

} // namespace

void InternetStateCheckThreadProc(void*)
{
    TpThreadHelper pool;
    pool.onThreadBegin();
    const qoString::IString address(TpNetworkSettings::theOne().m_probeAddress.c_str(), qoString::UTF8);
    std::unique_ptr<qoWeb> web = qoWeb::sCreate(qoString::IString());
    web->setCancelFlag(&g_abortProbe);
    // Any answer, an error page too, shows that the web can be reached.
    const bool fetched = web->openForRead(address);
    web.reset();
    // Stored before the progress flag is lowered, so a caller that sees the flag down reads this
    // probe's answer and not an older one.
    g_checkResult = fetched;
    g_checkInProgress = false;
    pool.onThreadEnd();
}

namespace InternetState {

bool connected()
{
    if (TpNetworkSettings::theOne().m_probeAddress.empty())
        return true;
    std::unique_ptr<qoThread::Thread>& thread = g_checkThread().thread;
    if (thread) {
        // A slow probe of an earlier call is not waited for again.
        if (g_checkInProgress)
            return true;
        // The flag falls shortly before the thread ends, so the thread may still need joining
        // here.
        if (thread->isRunning())
            thread->wait();
        thread.reset();
    }
    // Lowered before the start, since an abort left by shutdown would stop the new probe too.
    g_abortProbe = false;
    thread = std::make_unique<qoThread::Thread>(&InternetStateCheckThreadProc, nullptr);
    g_checkInProgress = true;
    if (thread->start().code())
        return true;
    for (int i = 0; i < 11; ++i) {
        const std::chrono::milliseconds step(100);
        if (g_pause)
            g_pause(step);
        else
            std::this_thread::sleep_for(step);
        if (!g_checkInProgress)
            return g_checkResult;
    }
    return true;
}

void setPause(Pause pause)
{
    g_pause = std::move(pause);
}

bool isProbing()
{
    return g_checkInProgress;
}

void shutdown()
{
    std::unique_ptr<qoThread::Thread>& thread = g_checkThread().thread;
    if (!thread)
        return;
    g_abortProbe = true;
    if (thread->isRunning())
        thread->wait();
    thread.reset();
    g_checkInProgress = false;
}

} // namespace InternetState
