#include "VEKClientOSMac.h"

#include <atomic>
#include <sys/mman.h>
#include <unistd.h>

#include "UtilityOSMac.h"
#include "VEKFolders.h"
#include "VEKSignalText.h"
#include "qoLog.h"

namespace qoVEK {

namespace {

const int kFatalSignals[] = {SIGILL, SIGFPE, SIGBUS, SIGSEGV, SIGSYS, SIGABRT};
// Room for the handler's own buffers, the unwinder and backtrace_symbols_fd.
const size_t kSignalStackSize = 256 * 1024;
const char* const kLogCategory = "RazereViva";

std::atomic<bool> sHandling{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the handler's flag must not take a lock");
VEKClientOSMac* sArmed = nullptr;

// The signal stack of one thread, given back when the thread ends.
struct SignalStack
{
    void* memory = nullptr;

    ~SignalStack()
    {
        if (!memory)
            return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        munmap(memory, kSignalStackSize);
    }
};
thread_local SignalStack tSignalStack;

std::string utf8(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}

} // namespace

void VEKClientOSMac::prepareThread()
{
    if (tSignalStack.memory)
        return;
    void* memory = mmap(nullptr, kSignalStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK,
                        -1, 0);
    if (memory == MAP_FAILED)
        return;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = kSignalStackSize;
    if (sigaltstack(&stack, nullptr) != 0) {
        munmap(memory, kSignalStackSize);
        return;
    }
    tSignalStack.memory = memory;
}

void VEKClientOSMac::initialize(std::unique_ptr<IVEKInfo> info, CleanupCallback cleanup)
{
    if (m_armed || !info)
        return;
    m_info = std::move(info);
    m_cleanup = cleanup;
    getVEKClientInstance()->initialize();

    m_ignoreSendReport = m_info->ingoreSendReport();
    m_programPath = utf8(m_info->getReportProgramPath());
    if (!m_programPath.empty() && m_programPath[0] != '/') {
        qoLog::log(kLogCategory, "The crash report program %s is no absolute path; none is started",
                   m_programPath.c_str());
        m_programPath.clear();
    }
    m_server = utf8(m_info->getReportServer());
    m_productName = utf8(m_info->getProductName());
    m_buildVersion = utf8(m_info->getBuildVersion());
    m_upiTokenPath = utf8(m_info->getUPITokenPath());
    m_localeId = std::to_string(m_info->getLocaleID());
    m_configurePath = utf8(m_info->getConfigurePath());
    m_resourcePath = utf8(m_info->getResourcePath());

    UtilityOSMac& utility = *UtilityOSMac::getInstance();
    if (!m_configurePath.empty() && !vekMakeFolders(m_configurePath.c_str()))
        qoLog::log(kLogCategory, "The crash folder %s cannot be made; crashes are not counted",
                   m_configurePath.c_str());
    utility.setVEKConfigure(m_configurePath.empty() ? std::string() : m_configurePath + "/VEKConfigure");
    utility.setSessionStartCount(utility.getSessionStartCount() + 1);

    prepareThread();
    sArmed = this;
    m_armed = true;
    installHandlers();
}

void VEKClientOSMac::finalize()
{
    if (!m_armed)
        return;
    restoreHandlers();
    sArmed = nullptr;
    m_armed = false;
    UtilityOSMac& utility = *UtilityOSMac::getInstance();
    utility.updateQueryUptime();
    utility.setCleanCloseCount(utility.getCleanCloseCount() + 1);
    utility.writeConfigure();
}

void VEKClientOSMac::installHandlers()
{
    struct sigaction action{};
    action.sa_sigaction = onFatalSignal;
    // A fault inside the handler enters it again (SA_NODEFER) and ends the
    // process at once.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals)
        sigaction(signal, &action, nullptr);
}

void VEKClientOSMac::restoreHandlers()
{
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals)
        sigaction(signal, &action, nullptr);
}

void VEKClientOSMac::onFatalSignal(int signal, siginfo_t* info, void*)
{
    if (sHandling.exchange(true))
        _exit(kCrashExitStatus);
    vekWriteAll(STDOUT_FILENO, "Application Crashed\r\n");

    UtilityOSMac& utility = *UtilityOSMac::getInstance();
    utility.updateQueryUptime();
    utility.setCrashCount(utility.getCrashCount() + 1);
    utility.writeConfigure();

    VEKClientOSMac* client = sArmed;
    if (client && !client->m_ignoreSendReport) {
        client->m_signal = signal;
        client->m_signalCode = info ? info->si_code : 0;
        client->m_faultAddress = info ? info->si_addr : nullptr;
        client->sendReport();
    }
    _exit(kCrashExitStatus);
}

void VEKClientOSMac::fillParams(VEKHelper::Params& params)
{
    const UtilityOSMac& utility = *UtilityOSMac::getInstance();
    auto number = [this](int slot, int64_t value) {
        VEKSignalText(m_numbers[slot], sizeof m_numbers[slot]).addSigned(value);
        return m_numbers[slot];
    };
    params.calUpTime = number(kCalUpTime, utility.getCalUpTime());
    params.server = m_server.c_str();
    params.productName = m_productName.c_str();
    params.buildVersion = m_buildVersion.c_str();
    params.bundleName = m_productName.c_str();
    params.sessionStartCount = number(kSessionStarts, utility.getSessionStartCount());
    params.cleanCloseCount = number(kCleanCloses, utility.getCleanCloseCount());
    params.currentSessionLength = number(kSessionLength, utility.getCurrentSessionLength());
    params.upTime = number(kUpTime, utility.getUpTime());
    params.upiTokenPath = m_upiTokenPath.c_str();
    params.localeId = m_localeId.c_str();
    params.tempFileLocation = m_configurePath.c_str();
    params.sampleDescAltPath = m_resourcePath.c_str();
    params.crashCount = number(kCrashCount, utility.getCrashCount());
    params.forceQuit = true;
    params.sandbox = false;
    params.altForceSend = false;
    params.signal = m_signal;
    params.signalCode = m_signalCode;
    params.faultAddress = m_faultAddress;
}

void VEKClientOSMac::sendReport()
{
    vekWriteAll(STDOUT_FILENO, "Send report!\r\n");
    if (!m_programPath.empty()) {
        vekWriteAll(STDOUT_FILENO, m_programPath.c_str());
        vekWriteAll(STDOUT_FILENO, "\r\n");
    }
    VEKHelper::Params params;
    fillParams(params);
    VEKHelper* helper = getVEKClientInstance();
    helper->setParameters(m_programPath.c_str(), params);
    helper->report();
    if (m_cleanup)
        m_cleanup();
}

} // namespace qoVEK
