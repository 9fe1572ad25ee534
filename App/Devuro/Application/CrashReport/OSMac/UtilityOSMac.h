#pragma once

#include <cstdint>
#include <string>

#include "VEKConfigureFile.h"

namespace qoVEK {

// The session counters and up times, kept in the counters file.  Loading
// happens once at start-up; updating and writing also run inside the crash
// handler, so they allocate nothing and call only async-signal-safe
// functions.
class UtilityOSMac
{
public:
    static UtilityOSMac* getInstance();

    // Remembers the file (a UTF-8 path), notes the wall-clock second and reads
    // the counters, all 0 when the file is missing.  The file is outside
    // input: what does not read counts from 0, with one log line naming it.
    // An empty path keeps everything at 0 and writes nothing.
    void setVEKConfigure(const std::string& path);

    uint32_t getCrashCount() const { return m_counters.crashCount; }
    void setCrashCount(uint32_t count) { m_counters.crashCount = count; }
    uint32_t getSessionStartCount() const { return m_counters.sessionStartCount; }
    void setSessionStartCount(uint32_t count) { m_counters.sessionStartCount = count; }
    uint32_t getCleanCloseCount() const { return m_counters.cleanCloseCount; }
    void setCleanCloseCount(uint32_t count) { m_counters.cleanCloseCount = count; }
    int64_t getCurrentSessionLength() const { return m_sessionLength; }
    int64_t getUpTime() const { return m_counters.upTime; }
    int64_t getCalUpTime() const { return m_counters.calUpTime; }

    // The session length becomes the process's processor seconds (user plus
    // system); the up times are those read at start-up plus this session's,
    // held at the largest value rather than wrapping.
    void updateQueryUptime();
    // Writes the five lines to a temporary name beside the file, flushes it
    // to the disk and renames it over the file, so that a crash or a full
    // disk leaves the previous counters; false when that failed.
    bool writeConfigure();

private:
    UtilityOSMac() = default;

    std::string m_path;
    std::string m_temporaryPath; // unpredictable, chosen when the path is set
    VEKCounters m_counters;
    int64_t m_sessionLength = 0;
    int64_t m_loadedUpTime = 0;
    int64_t m_loadedCalUpTime = 0;
    int64_t m_loadSecond = 0;
};

} // namespace qoVEK
