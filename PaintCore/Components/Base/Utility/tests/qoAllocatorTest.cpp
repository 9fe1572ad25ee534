/*
 * Checks a pool of fixed-size slots and a set of replaceable allocation hooks. The pool tests read
 * sizes and the live and free counts around alloc and free calls. The hook tests install static
 * functions that count their calls in shared static counters, so the fixture zeroes the counters
 * before a test and uninstalls the hooks after it; otherwise one test's hooks would serve the
 * next.
 */
#include "qoBlockAllocator.h"
#include "qoMemAllocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <malloc.h>
#include <set>

namespace {

TEST(BlockAllocator, SlotSizesAreRoundedUp)
{
    const size_t cases[][2] = {{1, 8}, {4, 8}, {8, 8}, {9, 16}, {24, 24}, {60, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        // Slots are multiples of 8 and a block adds 16 bytes to its ten slots: a request of 9
        // gives slots of 16 and a block of 16 * 10 + 16 = 176.
        qo::BlockAllocator pool(c[0], 10);
        EXPECT_EQ(pool.slotSize(), c[1]);
        EXPECT_EQ(pool.blockSize(), c[1] * 10 + 16);
    }
}

TEST(BlockAllocator, FreedSlotIsHandedOutNext)
{
    qo::BlockAllocator pool(4, 10);
    void* a = pool.alloc();
    void* b = pool.alloc();
    EXPECT_EQ(static_cast<char*>(b) - static_cast<char*>(a), 8);
    pool.free(a);
    pool.free(nullptr);
    EXPECT_EQ(pool.liveCount(), 1);
    EXPECT_EQ(pool.freeCount(), 1);
    EXPECT_EQ(pool.alloc(), a);
    EXPECT_EQ(pool.freeCount(), 0);
    EXPECT_EQ(pool.liveCount(), 2);
}

TEST(BlockAllocator, SlotsAreDistinctAndAlignedAcrossBlocks)
{
    qo::BlockAllocator pool(32, 10);
    std::set<void*> slots;
    // 35 slots at 10 per block need four blocks, so slots at the start of later blocks are checked
    // too.
    for (int i = 0; i < 35; ++i) {
        void* p = pool.alloc();
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        static_cast<char*>(p)[31] = 1; // the whole slot is usable
        slots.insert(p);
    }
    EXPECT_EQ(slots.size(), 35u);
    EXPECT_EQ(pool.liveCount(), 35);
}

struct HookLog
{
    static int allocs, reallocs, frees;
    static bool freeHandled;
    static void* alloc(size_t size)
    {
        ++allocs;
        return std::malloc(size);
    }
    static void* realloc(void* p, size_t size)
    {
        ++reallocs;
        return std::realloc(p, size);
    }
    static bool free(void* p, size_t)
    {
        ++frees;
        // The result tells the allocator whether the memory is gone. On false the hook must not
        // have freed it, or the fallback would free it twice.
        if (freeHandled)
            std::free(p);
        return freeHandled;
    }
};
int HookLog::allocs = 0;
int HookLog::reallocs = 0;
int HookLog::frees = 0;
bool HookLog::freeHandled = true;

class MemAllocatorTest : public ::testing::Test
{
protected:
    void SetUp() override { HookLog::allocs = HookLog::reallocs = HookLog::frees = 0; }
    void TearDown() override { qoMemAllocator::setMemAllocator(nullptr, nullptr, nullptr); }
};

TEST_F(MemAllocatorTest, WithoutHooksUsesSystemAllocator)
{
    char* p = static_cast<char*>(qoMemAllocator::alloc(16));
    ASSERT_NE(p, nullptr);
    p[15] = 'x';
    p = static_cast<char*>(qoMemAllocator::realloc(p, 4096));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[15], 'x');
    qoMemAllocator::free(p, 4096);
}

TEST_F(MemAllocatorTest, InstalledHooksServeEveryCall)
{
    qoMemAllocator::setMemAllocator(&HookLog::alloc, &HookLog::realloc, &HookLog::free);
    // SetUp does not reset this flag, so a test that installs the hooks sets it itself.
    HookLog::freeHandled = true;
    void* p = qoMemAllocator::alloc(10);
    p = qoMemAllocator::realloc(p, 20);
    qoMemAllocator::free(p, 20);
    EXPECT_EQ(HookLog::allocs, 1);
    EXPECT_EQ(HookLog::reallocs, 1);
    EXPECT_EQ(HookLog::frees, 1);
}

// A hook that declines still leaves the memory released by the system free.
TEST_F(MemAllocatorTest, DeclinedFreeFallsBackToSystemFree)
{
    qoMemAllocator::setMemAllocator(&HookLog::alloc, &HookLog::realloc, &HookLog::free);
    HookLog::freeHandled = false;
    const size_t big = 64u << 20; // served by mmap, so the release shows at once
    size_t before = mallinfo2().hblkhd;
    void* p = qoMemAllocator::alloc(big);
    size_t during = mallinfo2().hblkhd;
    qoMemAllocator::free(p, big);
    size_t after = mallinfo2().hblkhd;
    EXPECT_EQ(HookLog::frees, 1);
    // If the statistics did not rise by the full 64 MiB, the last comparison would prove nothing.
    if (during < before + big)
        GTEST_SKIP() << "allocator statistics not available (sanitizer build)";
    EXPECT_EQ(after, before);
}

} // namespace
