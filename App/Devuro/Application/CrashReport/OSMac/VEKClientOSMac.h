#pragma once

#include <csignal>
#include <string>

#include "VEKHelper.h"
#include "qoVEKClient.h"

namespace qoVEK {

// The crash reporter on this platform.  Everything the handler needs is
// prepared when it is armed: the texts of the report, the counters file's
// names, a signal stack for the arming thread, the unwinder.  The handler
// (SA_SIGINFO | SA_ONSTACK, for SIGILL, SIGFPE, SIGBUS, SIGSEGV, SIGSYS and
// SIGABRT) then only formats numbers by hand and makes system calls that are
// async-signal-safe.  SIGTERM and SIGINT are an orderly quit and SIGALRM is
// no crash: they are left to others.
class VEKClientOSMac : public VEKClient
{
public:
    void initialize(std::unique_ptr<IVEKInfo> info, CleanupCallback cleanup) override;
    void finalize() override;
    void sendReport() override;

    static void prepareThread();

private:
    static void onFatalSignal(int signal, siginfo_t* info, void* context);
    static void installHandlers();
    static void restoreHandlers();
    // The report's values; the numbers are formatted into m_numbers.
    void fillParams(VEKHelper::Params& params);

    std::unique_ptr<IVEKInfo> m_info;
    CleanupCallback m_cleanup = nullptr;
    bool m_armed = false;
    bool m_ignoreSendReport = false;

    // Read from the product information when armed, UTF-8.
    std::string m_programPath;
    std::string m_server;
    std::string m_productName;
    std::string m_buildVersion;
    std::string m_upiTokenPath;
    std::string m_localeId;
    std::string m_configurePath;
    std::string m_resourcePath;

    // The numbers of the report, as text.
    enum { kCalUpTime, kSessionStarts, kCleanCloses, kSessionLength, kUpTime, kCrashCount, kNumberCount };
    char m_numbers[kNumberCount][24] = {};
    // Of the signal being handled.
    int m_signal = 0;
    int m_signalCode = 0;
    const void* m_faultAddress = nullptr;
};

} // namespace qoVEK
