/*
 * Combines /proc/meminfo with the memory limits of the process's cgroup, and the CPUs the
 * scheduler allows with an environment variable that can lower their number. Both memory queries
 * take the smaller of the machine's figure and the cgroup's, which is converted from bytes to
 * kilobytes. Total memory and the CPU count are cached in atomics where 0 means not known yet, so
 * threads that meet in a first call may each work the value out.
 */
#include "qoSysInfo.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sched.h>
#include <string>
#include <unistd.h>

namespace qoOS {

namespace {

// As the largest value it is also a neutral start for std::min.
const uint64_t kUnknown = std::numeric_limits<uint64_t>::max();

// A "Name:   123 kB" line of /proc/meminfo, in kilobytes.
uint64_t meminfoKB(char const* name)
{
    std::ifstream in("/proc/meminfo");
    std::string key;
    uint64_t value = 0;
    std::string unit;
    while (in >> key >> value) {
        // Reads only to the end of the line, so a line without a unit does not swallow the next
        // line's key.
        std::getline(in, unit);
        if (key == name)
            return value;
    }
    return 0;
}

// A number of bytes in a cgroup file; kUnknown for "max" or no file.
uint64_t cgroupBytes(std::string const& path)
{
    std::ifstream in(path);
    std::string text;
    if (!(in >> text) || text == "max")
        return kUnknown;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    return errno || end == text.c_str() ? kUnknown : static_cast<uint64_t>(value);
}

// The tightest memory limit and headroom, in bytes, over the process's cgroup and
// its ancestors.
void cgroupMemory(uint64_t& limit, uint64_t& headroom)
{
    limit = headroom = kUnknown;
    std::ifstream in("/proc/self/cgroup");
    std::string line;
    std::string group;
    // The cgroup v2 entry starts with "0::"; "0::/a/b" leaves "/a/b".
    while (std::getline(in, line))
        if (line.compare(0, 3, "0::") == 0)
            group = line.substr(3);
    if (group.empty())
        return;
    // An ancestor's limit binds too, so the walk goes from "/a/b" to "/a" to "/", whose folder is
    // /sys/fs/cgroup itself.
    for (;;) {
        const std::string folder = "/sys/fs/cgroup" + (group == "/" ? std::string() : group);
        const uint64_t max = cgroupBytes(folder + "/memory.max");
        if (max != kUnknown) {
            limit = std::min(limit, max);
            const uint64_t current = cgroupBytes(folder + "/memory.current");
            // Usage can stand above the limit, where the unsigned subtraction would wrap to a huge
            // headroom; that case and unreadable usage count as no room.
            const uint64_t room = current == kUnknown || current > max ? 0 : max - current;
            headroom = std::min(headroom, room);
        }
        if (group == "/" || group.empty())
            break;
        const size_t slash = group.rfind('/');
        group = slash == 0 || slash == std::string::npos ? "/" : group.substr(0, slash);
    }
}

int systemCPUs()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return count;
    }
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 0;
}

} // namespace

SysInfo::SysInfo() : m_totalKB(0), m_cpuCount(0)
{
}

unsigned long SysInfo::totalPhysicalMemory() const
{
    if (m_totalKB == 0) {
        uint64_t total = meminfoKB("MemTotal:");
        uint64_t limit, headroom;
        cgroupMemory(limit, headroom);
        if (limit != kUnknown && total != 0)
            total = std::min(total, limit / 1024);
        // A total that could not be read stays 0, so the next call tries again.
        m_totalKB = total;
    }
    return static_cast<unsigned long>(m_totalKB);
}

unsigned long SysInfo::availPhysicalMemory() const
{
    uint64_t available = meminfoKB("MemAvailable:");
    uint64_t limit, headroom;
    cgroupMemory(limit, headroom);
    if (headroom != kUnknown)
        available = std::min(available, headroom / 1024);
    return static_cast<unsigned long>(available);
}

unsigned int SysInfo::numCPUs() const
{
    if (m_cpuCount == 0) {
        int count = 1;
        if (const int system = systemCPUs())
            count = system;
        if (char const* text = std::getenv("QO_NUM_CPUS")) {
            const int wanted = std::atoi(text);
            // With 8 CPUs, "4" gives 4, while "16", "0" and "abc" leave 8.
            if (wanted > 0 && wanted < count)
                count = wanted;
        }
        m_cpuCount = count;
    }
    return static_cast<unsigned int>(m_cpuCount.load());
}

SysInfo* sysInfo()
{
    static SysInfo sm_theOne;
    return &sm_theOne;
}

} // namespace qoOS
