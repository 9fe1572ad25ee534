#include "UtilityOSMac.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "VEKClock.h"
#include "VEKSignalText.h"
#include "qoLog.h"

namespace qoVEK {

namespace {

// A counters file is a few lines; anything longer is damage.
const size_t kMaxFileSize = 4096;

const char* const kLogCategory = "RazereViva";

// The file's bytes; false when it does not exist.  Damage shows as text
// that does not read.
bool readCountersFile(const std::string& path, std::string& text)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            qoLog::log(kLogCategory, "The crash counters file %s cannot be read (%s); counting starts from 0",
                       path.c_str(), std::strerror(errno));
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        qoLog::log(kLogCategory, "The crash counters file %s is not a file; counting starts from 0", path.c_str());
        return false;
    }
    char buffer[kMaxFileSize + 1];
    size_t length = 0;
    while (length < sizeof buffer) {
        const ssize_t got = read(fd, buffer + length, sizeof buffer - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        length += size_t(got);
    }
    close(fd);
    text.assign(buffer, length);
    return true;
}

std::string randomSuffix()
{
    unsigned char bytes[8] = {};
    if (getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes))
        return std::to_string(getpid());
    static const char kDigits[] = "0123456789abcdef";
    std::string suffix;
    for (unsigned char b : bytes)
        suffix += kDigits[b >> 4], suffix += kDigits[b & 15];
    return suffix;
}

// Up times saturate: a file holding the largest value must not wrap negative.
int64_t addSeconds(int64_t total, int64_t seconds)
{
    int64_t sum = 0;
    return __builtin_add_overflow(total, seconds, &sum) ? std::numeric_limits<int64_t>::max() : sum;
}

} // namespace

UtilityOSMac* UtilityOSMac::getInstance()
{
    static UtilityOSMac sTheOne;
    return &sTheOne;
}

void UtilityOSMac::setVEKConfigure(const std::string& path)
{
    m_path = path;
    m_temporaryPath = path.empty() ? std::string() : path + "." + randomSuffix() + ".tmp";
    m_loadSecond = vekClockSeconds(CLOCK_REALTIME);
    m_counters = VEKCounters();

    std::string text;
    if (!path.empty() && readCountersFile(path, text)) {
        std::vector<std::string> problems;
        m_counters = parseVEKConfigure(text, problems);
        if (!problems.empty()) {
            std::string list;
            for (const std::string& problem : problems)
                list += (list.empty() ? "" : ", ") + problem;
            qoLog::log(kLogCategory, "The crash counters file %s is damaged (%s): what does not read counts from 0",
                       path.c_str(), list.c_str());
        }
    }
    m_loadedUpTime = m_counters.upTime;
    m_loadedCalUpTime = m_counters.calUpTime;
    m_sessionLength = 0;
}

void UtilityOSMac::updateQueryUptime()
{
    m_sessionLength = vekClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    m_counters.upTime = addSeconds(m_loadedUpTime, m_sessionLength);
    // A wall clock set back during the run adds nothing.
    const int64_t wallSeconds = vekClockSeconds(CLOCK_REALTIME) - m_loadSecond;
    m_counters.calUpTime = addSeconds(m_loadedCalUpTime, wallSeconds > 0 ? wallSeconds : 0);
}

bool UtilityOSMac::writeConfigure()
{
    if (m_path.empty())
        return false;
    char text[kMaxTextLength];
    const size_t length = formatVEKConfigure(m_counters, text, sizeof text);
    if (length == 0)
        return false;

    const char* temporary = m_temporaryPath.c_str();
    unlink(temporary); // left by a write that a crash cut short
    const int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = vekWriteAll(fd, text, length) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (written && closed && rename(temporary, m_path.c_str()) == 0)
        return true;
    unlink(temporary);
    return false;
}

} // namespace qoVEK
