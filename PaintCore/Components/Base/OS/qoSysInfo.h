#pragma once

#include <atomic>
#include <cstdint>

namespace qoOS {

// Facts about the machine the process runs on.  Memory figures honour the limit of
// the process's control group, so a container's budget is what the program sees.
class SysInfo
{
public:
    SysInfo();

    unsigned long totalPhysicalMemory() const; // kilobytes; cached once known
    unsigned long availPhysicalMemory() const; // kilobytes; read afresh each call
    // CPUs the process may run on, lowered (never raised) by QO_NUM_CPUS; the
    // first answer is kept.
    unsigned int numCPUs() const;

private:
    mutable std::atomic<uint64_t> m_totalKB;
    mutable std::atomic<int> m_cpuCount;
};

SysInfo* sysInfo();

} // namespace qoOS
