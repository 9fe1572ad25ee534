// Downloads a 128 MiB update package from an in-process loopback server and
// prints how much the download raised the process's peak memory, "raised
// <KiB>", so that a test can tell a streamed download from a held one.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "TpLoopbackServer.h"
#include "TpMacThreadedTaskDownloadUpdate.h"
#include "TpNetworkSettings.h"
#include "qoRTBFunction.h"

namespace {

// VmHWM is the highest resident size the process has had, in kB, as Linux reports it. The 6 skips
// "VmHWM:", and atol passes over the blanks and stops before the unit. The result is -1 if there
// is no such line.
long peakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// Holds only a reference, so the int it writes to must outlive the task that calls it.
struct Ended : qoRTB::FunctionArg<TpThreadedTaskDownloadUpdate::DownloadState>
{
    explicit Ended(int& s) : state(s) {}
    void call(TpThreadedTaskDownloadUpdate::DownloadState s) override { state = s; }
    int& state;
};

} // namespace

int main()
{
    // 128 shifted by 20 bits is 134217728 bytes, which a complete download must show as its file
    // size.
    const uint64_t size = uint64_t(128) << 20;
    TpLoopbackServer server;
    TpLoopbackServer::Response package;
    package.generatedSize = size;
    package.generate = [](uint64_t, size_t count) { return std::string(count, 'p'); };
    server.route("/p.zip", package);
    TpNetworkSettings& settings = TpNetworkSettings::theOne();
    settings.m_caBundle = server.caBundle();
    settings.m_fetchTimeout = 60;
    // The cap of 2 GiB lies well above the package, so it does not cut the download short.
    settings.m_updatePackageCap = int64_t(2) << 30;

    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the X
    // characters.
    char folder[] = "/tmp/peak.XXXXXX";
    if (!mkdtemp(folder))
        return 2;
    // Taken after the server is set up, so that this part of the peak is not counted as the
    // download's.
    const long before = peakKiB();
    int state = -1;
    {
        TpMacThreadedTaskDownloadUpdate task(
            qoString::IString(server.url("/p.zip", TpLoopbackServer::kTLS).c_str(), qoString::UTF8),
            qoString::IString(folder, qoString::UTF8), qoString::IString(L"p.zip"));
        // Registered before start, so the end of even a very quick download is reported. A state
        // still at -1 in the output means that no end was reported.
        task.m_finished.addCallback(new Ended(state));
        task.start();
        task.wait();
    }
    const long after = peakKiB();
    const std::string file = std::string(folder) + "/p.zip";
    // Opened at its end, so the position is the file's size.
    std::ifstream written(file, std::ios::binary | std::ios::ate);
    const long long bytes = written ? static_cast<long long>(written.tellg()) : -1;
    // The file goes first, as rmdir removes only an empty folder.
    unlink(file.c_str());
    rmdir(folder);
    std::printf("state %d bytes %lld raised %ld\n", state, bytes, after - before);
    return 0;
}
