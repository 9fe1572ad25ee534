#include "VEKHelperImpl.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "VEKClock.h"
#include "VEKFolders.h"
#include "VEKSignalText.h"

#if !__GLIBC_PREREQ(2, 34)
#error "the crash handler starts the report program with _Fork (glibc 2.34)"
#endif

namespace qoVEK {

namespace {

const int kBacktraceDepth = 128;

const char* signalName(int signal)
{
    switch (signal) {
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGBUS: return "SIGBUS";
    case SIGSEGV: return "SIGSEGV";
    case SIGSYS: return "SIGSYS";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

// Appends the loaded images, as the kernel lists the process's mappings.
void copyLoadedImages(int fd)
{
    const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0)
        return;
    char chunk[4096];
    for (;;) {
        const ssize_t got = read(maps, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || !vekWriteAll(fd, chunk, size_t(got)))
            break;
    }
    close(maps);
}

} // namespace

void VEKHelperImpl::initialize()
{
    // The first backtrace loads the unwinder, which allocates: never first
    // inside the handler.
    void* frames[4];
    backtrace(frames, 4);

    const time_t now = time(nullptr);
    tm local{};
    if (localtime_r(&now, &local))
        m_utcOffset = local.tm_gmtoff;
}

bool VEKHelperImpl::addArgument(const char* text)
{
    if (m_count >= kMaxArguments - 1)
        return false;
    VEKSignalText copy(m_arena + m_used, kArenaSize - m_used);
    copy.add(text);
    if (copy.cut())
        return false;
    m_arguments[m_count++] = m_arena + m_used;
    m_arguments[m_count] = nullptr;
    m_used += copy.length() + 1;
    return true;
}

bool VEKHelperImpl::addOption(const char* option, const char* value)
{
    if (!value || !*value)
        return true;
    return addArgument(option) && addArgument(value);
}

bool VEKHelperImpl::addAppXML(const Params& params)
{
    if (!addArgument("-APPXML") || m_count >= kMaxArguments - 1)
        return false;
    struct Attribute
    {
        const char* name;
        const char* value;
    };
    const Attribute attributes[] = {
        {"build_version", params.buildVersion},
        {"ui_language", params.uiLanguage},
        {"bundle_name", params.bundleName},
        {"session_start_count", params.sessionStartCount},
        {"session_clean_close_count", params.cleanCloseCount},
        {"current_session_length", params.currentSessionLength},
        {"uptime", params.upTime},
    };
    VEKSignalText xml(m_arena + m_used, kArenaSize - m_used);
    xml.add("<ProductInformation name=\"").addXMLEscaped(params.productName).add("\" ");
    for (const Attribute& attribute : attributes)
        if (attribute.value && *attribute.value)
            xml.add(attribute.name).add("=\"").addXMLEscaped(attribute.value).add("\" ");
    xml.add("/>");
    if (xml.cut())
        return false;
    m_arguments[m_count++] = m_arena + m_used;
    m_arguments[m_count] = nullptr;
    m_used += xml.length() + 1;
    return true;
}

bool VEKHelperImpl::addTempFileLocation(const char* location)
{
    if (!location || !*location)
        return true;
    const VEKCivilTime now = vekCivilTime(vekClockSeconds(CLOCK_REALTIME) + m_utcOffset);
    VEKSignalText folder(m_crashFolder, sizeof m_crashFolder);
    folder.add(location).add("/Brenvik_").addPadded(uint64_t(now.year), 4).add('-').addPadded(now.month, 2);
    folder.add('-').addPadded(now.day, 2).add('-').addPadded(now.hour, 2).addPadded(now.minute, 2);
    folder.addPadded(now.second, 2);
    if (folder.cut()) {
        m_crashFolder[0] = '\0';
        return false;
    }
    return addArgument("-TEMPFILELOCATION") && addArgument(m_crashFolder);
}

bool VEKHelperImpl::setParameters(const char* programPath, const Params& params)
{
    m_complete = false;
    m_used = 0;
    m_count = 0;
    m_arguments[0] = nullptr;
    m_crashFolder[0] = '\0';
    m_signal = params.signal;
    m_signalCode = params.signalCode;
    m_faultAddress = params.faultAddress;

    bool fits = addArgument(programPath ? programPath : "");
    fits = fits && addOption("-CALUPTIME", params.calUpTime) && addOption("-SERVER", params.server) &&
           addOption("-REPORTSPATH", params.reportsPath);
    fits = fits && addAppXML(params);
    fits = fits && addOption("-UPITOKEN", params.upiTokenPath) && addOption("-APPLOCALEID", params.localeId) &&
           addOption("-ALTTYPGPATH", params.altPath);
    fits = fits && addTempFileLocation(params.tempFileLocation);
    fits = fits && addOption("-STACKTRACE", params.stackTrace) &&
           addOption("-SAMPLEDESCALTPATH", params.sampleDescAltPath) && addOption("-APPCDATA", params.appCData) &&
           addOption("-DWG", params.document) && addOption("-COUNT", params.crashCount) &&
           addOption("-EXTRA", params.extra);
    fits = fits && addArgument("-FORCEQUIT") && addArgument(params.forceQuit ? "true" : "false");
    fits = fits && addArgument("-SANDBOX") && addArgument(params.sandbox ? "true" : "false");
    fits = fits && addArgument("-ALTFORCESEND") && addArgument(params.altForceSend ? "true" : "false");
    m_complete = fits;
    return fits;
}

void VEKHelperImpl::writeCrashLog() const
{
    char path[kMaxPath + 16];
    VEKSignalText name(path, sizeof path);
    name.add(m_crashFolder).add("/crashLog.txt");
    if (name.cut())
        return;
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;

    char header[256];
    VEKSignalText text(header, sizeof header);
    if (m_signal != 0) {
        text.add("Signal: ").addSigned(m_signal).add(" (").add(signalName(m_signal)).add("), code ");
        text.addSigned(m_signalCode).add(", address ").addHex(uint64_t(uintptr_t(m_faultAddress))).add('\n');
    }
    text.add("Process: ").addSigned(getpid()).add(", thread ").addSigned(gettid()).add("\n\nBacktrace:\n");
    vekWriteAll(fd, text.text(), text.length());

    void* frames[kBacktraceDepth];
    backtrace_symbols_fd(frames, backtrace(frames, kBacktraceDepth), fd);

    vekWriteAll(fd, "\nLoaded images:\n");
    copyLoadedImages(fd);
    close(fd);
}

void VEKHelperImpl::startReportProgram() const
{
    const pid_t child = _Fork();
    if (child == 0) {
        execve(m_arguments[0], m_arguments, environ);
        _exit(1);
    }
}

void VEKHelperImpl::report()
{
    if (m_crashFolder[0] && vekMakeFolders(m_crashFolder))
        writeCrashLog();
    if (m_complete && m_arguments[0][0])
        startReportProgram();
}

} // namespace qoVEK
