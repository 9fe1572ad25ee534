// A run of the application as far as analytics goes, for the tests that
// need whole processes: the product configuration and the preferences over
// the XDG folders of the environment, start-up through the shell's port,
// the steps named on the command line, shutdown, the preferences stored, and
// the end of the process, where the client ends.  Prints how many threads
// the process has when main begins and, after everything else has ended, how
// many transfers it made.
//
// Steps: "off", "on", "table" (an event of each family), "tools=N" (N tool
// events).

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "NetworkPort.h"
#include "TpFeatureManager.h"
#include "TpFullFeatureKey.h"
#include "TpNetworkAdapter.h"
#include "TpPreferences.h"
#include "TpServiceRegistry.h"
#include "qoMutex.h"
#include "qoNetworkGuard.h"

namespace {

// Counts the transfers and lets only the loopback interface be reached.
class LoopbackOnly : public qoNetworkGuard
{
public:
    bool allowTransfer(const std::string& address) override
    {
        ++m_transfers;
        return address.rfind("http://127.0.0.1:", 0) == 0 || address.rfind("https://127.0.0.1:", 0) == 0;
    }
    bool allowConnection(const std::string& peer) override { return peer.rfind("127.0.0.1:", 0) == 0; }

    std::atomic<int> m_transfers{0};
};

// Outlives every function-local static, the analytics client's included.
LoopbackOnly sGuard;

// Whether libcurl was ever opened: it stays once it is.
bool libcurlLoaded()
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("libcurl") != std::string::npos)
            return true;
    return false;
}

void reportTransfers()
{
    std::printf("transfers %d\n", sGuard.m_transfers.load());
    std::printf("libcurl loaded %d\n", libcurlLoaded() ? 1 : 0);
    std::fflush(stdout);
}

void everyFamily(NetworkPort& port)
{
    port.toolEvent(2);
    port.fileEvent(2, 0, 640, 480, 2);
    port.brushEvent(3, 0);
    port.symmetryEvent(1024, 6);
    port.preferencesHotkeyEvent(L"Undo");
    port.helpEvent(2);
}

} // namespace

int main(int argc, char** argv)
{
    const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
    std::printf("threads at start %d\n", static_cast<int>(std::distance(begin(tasks), end(tasks))));
    qoNetworkGuard::install(&sGuard);
    // Registered before the client exists, so called after it has ended.
    std::atexit(reportTransfers);
    if (TpFeatureManager::create(new TpFullFeatureKey()).code() != 0)
        return 2;
    TpPreferences preferences;
    preferences.load();
    registerServicesAdapters(TpServiceRegistry::theOne());
    NetworkPort& port = tpPort<NetworkPort>();

    // "approved" first: the user consented in an earlier run.
    int first = 1;
    if (argc > 1 && std::string(argv[1]) == "approved") {
        port.enableAnalytics(true);
        first = 2;
    }
    port.initializeAnalytics();
    port.appEvent(0);
    port.preferencesEvent();
    for (int i = first; i < argc; ++i) {
        const std::string step = argv[i];
        if (step == "off" || step == "on")
            port.enableAnalytics(step == "on");
        else if (step == "table")
            everyFamily(port);
        else if (step.rfind("tools=", 0) == 0)
            for (int n = std::atoi(step.c_str() + 6); n > 0; --n)
                port.toolEvent(2);
        else
            return 3;
    }
    port.appEvent(1);

    qoThread::Mutex mutex(true);
    preferences.store(mutex);
    return 0;
}
