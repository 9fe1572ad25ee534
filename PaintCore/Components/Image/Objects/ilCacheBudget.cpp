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

std::int64_t MaxGrownCacheSizeFor(std::int64_t m)
{
    // Smaller machines keep a larger share for everything else.
    struct Reserve { std::int64_t atLeast; std::int64_t reserve; };
    static constexpr Reserve kReserves[] = {
        {768, 256}, {384, 192}, {256, 128}, {192, 96}, {128, 80}, {96, 64}, {64, 48},
    };
    for (const Reserve& r : kReserves) {
        if (m >= r.atLeast)
            return std::max<std::int64_t>(m - r.reserve, 16);
    }
    return 16;
}

int MaxVQImageCacheSizeFor(std::int64_t m)
{
    return static_cast<int>(std::min<std::int64_t>(MaxGrownCacheSizeFor(m), 1536));
}

namespace {

// The physical memory, asked until known and then kept.
std::int64_t keptPhysicalMegabytes()
{
    static std::int64_t physicalMegabytes = 0;
    if (physicalMegabytes <= 0)
        physicalMegabytes = PhysicalMemoryTotal();
    return physicalMegabytes;
}

} // namespace

int MaxVQImageCacheSize()
{
    return MaxVQImageCacheSizeFor(keptPhysicalMegabytes());
}

std::int64_t MaxGrownCacheSize()
{
    return MaxGrownCacheSizeFor(keptPhysicalMegabytes());
}
