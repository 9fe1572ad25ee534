/*
 * Checks how the image cache budget is derived from the physical memory a host reports. The host
 * is a callback table whose functions read two globals in kilobytes, so a test sets the globals
 * and holds a PntScopedCallBacks while it asks. The pure functions of a megabyte figure run from
 * tables; the process-wide budget runs in a child process.
 */
#include "ilCacheBudget.h"

#include "PntCallBackTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// What the test host reports, in kilobytes.
std::int64_t g_totalKiB = 0;
std::int64_t g_availKiB = 0;
std::int64_t totalKiB() { return g_totalKiB; }
std::int64_t availKiB() { return g_availKiB; }

// The table points at functions, not figures, so a test can change the globals after the table is
// installed and the next query sees it.
PntCallBackTable memoryHost()
{
    PntCallBackTable table;
    table.m_totalPhysicalMemory = &totalKiB;
    table.m_availablePhysicalMemory = &availKiB;
    return table;
}

TEST(CacheBudget, BudgetByPhysicalMemory)
{
    struct Case { const char* name; std::int64_t megabytes; int expected; };
    // The budget is memory less a reserve that steps up with size, held between 16 and 1536. The
    // steps make it fall at a boundary: 767 - 192 = 575, but 768 - 256 = 512.
    const Case cases[] = {
        {"8 GB is capped", 8192, 1536},
        {"largest uncapped", 1792, 1536},
        {"1.5 GB", 1536, 1280},
        {"768", 768, 512},
        {"767", 767, 575},
        {"384", 384, 192},
        {"383", 383, 255},
        {"256", 256, 128},
        {"192", 192, 96},
        {"191", 191, 111},
        {"128", 128, 48},
        {"96", 96, 32},
        {"95", 95, 47},
        {"64 reaches the floor", 64, 16},
        {"48", 48, 16},
        {"nothing known", 0, 16},
        {"nonsense", -5, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MaxVQImageCacheSizeFor(c.megabytes), c.expected);
    }
}

// Growth keeps the same reserve back but passes the first budget's ceiling.
TEST(CacheBudget, GrowthLimitByPhysicalMemory)
{
    struct Case { const char* name; std::int64_t megabytes; std::int64_t expected; };
    const Case cases[] = {
        {"24 GB", 24576, 24320},
        {"8 GB", 8192, 7936},
        {"largest first budget", 1792, 1536},
        {"767", 767, 575},
        {"96", 96, 32},
        {"64 reaches the floor", 64, 16},
        {"nothing known", 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MaxGrownCacheSizeFor(c.megabytes), c.expected);
        EXPECT_EQ(MaxVQImageCacheSizeFor(c.megabytes), std::min<std::int64_t>(c.expected, 1536));
    }
}

TEST(CacheBudget, PhysicalMemoryFromTheHostInMegabytes)
{
    struct Case { const char* name; bool installed; std::int64_t kib; std::int64_t megabytes; };
    // Kilobytes over 1024: 8 << 20 gives 8192, and 1023 truncates to 0. The 6 TiB figure exceeds
    // 32 bits both as kilobytes and as an intermediate.
    const Case cases[] = {
        {"no host: 2048 assumed", false, 0, 2048},
        {"8 GiB", true, 8LL << 20, 8192},
        {"6 TiB stays 64-bit", true, 6LL << 30, 6LL << 20},
        {"under a megabyte", true, 1023, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_totalKiB = c.kib;
        g_availKiB = c.kib / 2;
        PntScopedCallBacks host(c.installed ? memoryHost() : PntCallBackTable());
        EXPECT_EQ(PhysicalMemoryTotal(), c.megabytes);
        EXPECT_EQ(PhysicalMemoryAvail(), c.installed ? c.kib / 2 / 1024 : 2048);
    }
    EXPECT_EQ(FSCacheSize(), 8);
}

TEST(CacheBudget, MemoryIsAskedUntilKnownThenKept)
{
    // In a fresh process: the figure is kept for the process's lifetime.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A total of 0 yields the floor of 16 but is not kept, so 8 GiB then gives 1536. The last 256
    // MiB alone would give 128; 1536 shows the known figure stayed.
    EXPECT_EXIT(
        {
            PntScopedCallBacks host(memoryHost());
            g_totalKiB = 0;
            const int unknown = MaxVQImageCacheSize();
            g_totalKiB = 8LL << 20;
            const int known = MaxVQImageCacheSize();
            g_totalKiB = 256LL << 10;
            const int kept = MaxVQImageCacheSize();
            std::exit(unknown == 16 && known == 1536 && kept == 1536 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
