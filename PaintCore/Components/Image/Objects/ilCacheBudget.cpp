#include "ilCacheBudget.h"

#include "PaintManager.h"

#include <algorithm>

namespace {

constexpr std::int64_t kAssumedMegabytes = 2048;

std::int64_t megabytesFrom(PntHostMemoryFunction kilobytes)
{
    // The host's figure stays 64-bit: a machine past 4 TiB must not wrap.
    return kilobytes ? kilobytes() / 1024 : kAssumedMegabytes;
}

} // namespace

std::int64_t PhysicalMemoryTotal()
{
    return megabytesFrom(PaintCore.HostCallBacks().m_totalPhysicalMemory);
}

std::int64_t PhysicalMemoryAvail()
{
    return megabytesFrom(PaintCore.HostCallBacks().m_availablePhysicalMemory);
}

int FSCacheSize()
{
    return 8;
}

int MaxVQImageCacheSizeFor(std::int64_t m)
{
    // Smaller machines keep a larger share for everything else.
    struct Reserve { std::int64_t atLeast; std::int64_t reserve; };
    static constexpr Reserve kReserves[] = {
        {768, 256}, {384, 192}, {256, 128}, {192, 96}, {128, 80}, {96, 64}, {64, 48},
    };
    std::int64_t budget = 16;
    for (const Reserve& r : kReserves) {
        if (m >= r.atLeast) {
            budget = m - r.reserve;
            break;
        }
    }
    return static_cast<int>(std::clamp<std::int64_t>(budget, 16, 1536));
}

int MaxVQImageCacheSize()
{
    static std::int64_t physicalMegabytes = 0;
    if (physicalMegabytes <= 0)
        physicalMegabytes = PhysicalMemoryTotal();
    return MaxVQImageCacheSizeFor(physicalMegabytes);
}
