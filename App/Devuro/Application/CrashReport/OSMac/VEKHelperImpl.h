#pragma once

#include <cstddef>
#include <cstdint>

#include "VEKHelper.h"

namespace qoVEK {

// The report layer on this platform.  Everything it builds at crash time
// lives in fixed storage of its own; the crashing thread's backtrace comes
// from backtrace(), the loaded images from /proc/self/maps, and the report
// program is started with _Fork and execve (no fork handlers run, so a lock
// that the crash left held cannot stop it).
class VEKHelperImpl : public VEKHelper
{
public:
    // The most entries of the argument list, its terminating null included.
    static constexpr int kMaxArguments = 44;

    void initialize() override;
    bool setParameters(const char* programPath, const Params& params) override;
    void report() override;

    // The list setParameters built, ending with a null entry.
    const char* const* arguments() const { return m_arguments; }
    int argumentCount() const { return m_count; }
    // The time-stamped crash folder; empty without a temporary-file location.
    const char* crashFolder() const { return m_crashFolder; }

private:
    static constexpr size_t kArenaSize = 32768;
    static constexpr size_t kMaxPath = 4096;

    // A private copy of the text as the next entry; false when it does not fit.
    bool addArgument(const char* text);
    // The option and its value when the value is not empty.
    bool addOption(const char* option, const char* value);
    bool addAppXML(const Params& params);
    bool addTempFileLocation(const char* location);
    void writeCrashLog() const;
    void startReportProgram() const;

    char m_arena[kArenaSize] = {};
    size_t m_used = 0;
    char* m_arguments[kMaxArguments] = {};
    int m_count = 0;
    bool m_complete = false; // a list cut short starts no program
    char m_crashFolder[kMaxPath] = {};
    int64_t m_utcOffset = 0; // of local time, read at start-up
    int m_signal = 0;
    int m_signalCode = 0;
    const void* m_faultAddress = nullptr;
};

} // namespace qoVEK
