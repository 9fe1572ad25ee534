#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "PCoreMemBlockAllocator.h"
#include "PCoreMemMgr.h"
#include "PCorePageCache.h"
#include "PCoreTinyBlockAllocator.h"

constexpr uint64_t kMiB = 1048576;

// Runs work(0) ... work(threads - 1) at once, one thread each; every call
// returns whether what it checked held.  A failure names its thread.
template <class Work>
void runOnThreads(int threads, Work work)
{
    std::vector<std::future<bool>> running;
    for (int i = 0; i < threads; ++i)
        running.push_back(std::async(std::launch::async, work, i));
    for (int i = 0; i < threads; ++i) {
        SCOPED_TRACE("thread " + std::to_string(i));
        EXPECT_TRUE(running[size_t(i)].get());
    }
}

// Every page and every tiny allocation of the manager has been given back.
inline void expectManagerEmptied()
{
    EXPECT_EQ(PCoreMemMgr::pageMemory(), 0u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(PCoreMemMgr::tinyAllocator(i)->childCount(), 0);
}

// A system allocator that counts its calls and can be made to fail.
struct TestSource
{
    static std::atomic<bool> failing;
    static std::atomic<int> allocs;
    static std::atomic<int> failedAllocs;
    static std::atomic<int> reallocs;
    static std::atomic<int> frees;
    static uint64_t physicalKiB;

    static void reset()
    {
        failing = false;
        allocs = failedAllocs = reallocs = frees = 0;
        physicalKiB = 8ull << 20;
    }
    static void* alloc(size_t size)
    {
        if (failing) {
            ++failedAllocs;
            return nullptr;
        }
        ++allocs;
        return std::malloc(size);
    }
    static void* realloc(void* p, size_t size)
    {
        ++reallocs;
        return std::realloc(p, size);
    }
    static void free(void* p)
    {
        ++frees;
        std::free(p);
    }
    static uint64_t memoryKiB() { return physicalKiB; }
};

// A ladder of 12, 10, 8, 6, 5, 4, 3 and 2 MiB (two blocks each, one of 2 MiB),
// 50 MiB in first blocks, with a budget of 64 MB.
inline PCoreMemSetup smallSetup(uint64_t budgetMB = 64)
{
    PCoreMemSetup setup = PCoreMemSetup::standard();
    const uint32_t sizes[kMemLevelCount] = {12, 10, 8, 6, 5, 4, 3, 2};
    for (int j = 0; j < kMemLevelCount; ++j)
        setup.levels[j] = {uint32_t(sizes[j] * kMiB), j == kMemLevelCount - 1 ? 1 : 2, 0};
    setup.source = {&TestSource::alloc, &TestSource::realloc, &TestSource::free};
    setup.physicalMemoryKiB = &TestSource::memoryKiB;
    setup.budgetMB = budgetMB;
    return setup;
}

// A page cache over pages it allocated itself: evacuation moves them into fresh
// pages (never into the block being emptied) and releases the old ones.
class FakePageCache : public PCorePageCache
{
public:
    std::vector<void*> bigPages;
    int canPageOutCalls = 0;
    int pageOutCalls = 0;
    bool sawFrozenAlloc = false;
    void* spare = nullptr;   // handed out by PageOutForBigPage

    static FakePageCache* sm_current;
    static PCorePageCache* provide() { return sm_current; }

    void* addBigPage()
    {
        void* p = PCoreMemMgr::allocBigPage(true, false);
        bigPages.push_back(p);
        return p;
    }
    static bool inRange(void* p, void* begin, void* end)
    {
        return p >= begin && p < end;
    }
    bool CanPageOut(void* begin, void* end, int count, int& which) override
    {
        ++canPageOutCalls;
        which = 0;
        if (count < 1)
            return true;
        int found = 0;
        for (void* p : bigPages)
            found += inRange(p, begin, end);
        if (found)
            which = 2;
        return found >= count;
    }
    int64_t PageOut(void* begin, void* end, int count, int) override
    {
        ++pageOutCalls;
        int64_t released = 0;
        for (void*& p : bigPages) {
            if (count == 0 || !inRange(p, begin, end))
                continue;
            int index = 0;
            sawFrozenAlloc = PCoreMemMgr::findAllocator(p, index)->frozenAlloc();
            void* q = PCoreMemMgr::allocBigPage(false, false);
            if (!q || inRange(q, begin, end))
                return released;
            std::memcpy(q, p, 65536);
            PCoreMemMgr::freeBigPage(p, false);
            p = q;
            released += 65536;
            --count;
        }
        return released;
    }
    void* PageOutForBigPage() override { return spare; }
    void* PageOutForSmallPage() override { return nullptr; }
    int GetInMemPageCount() override { return int(bigPages.size()); }
    int GetSwapListCount() override { return 0; }
    int GetPageDataCount() override { return int(bigPages.size()); }
};

// Each test starts from a manager at load over the small ladder and leaves the
// production setup behind.
class MemMgrFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSource::reset();
        PCoreMemMgr::resetForTests(smallSetup());
    }
    void TearDown() override
    {
        PCoreMemMgr::resetForTests(PCoreMemSetup::standard());
    }
    static void start(uint64_t budgetMB = 64)
    {
        PCoreMemMgr::resetForTests(smallSetup(budgetMB));
        PCoreMemMgr::startup(true);
    }
    static bool inEmptyList(const PCoreMemBlockAllocator* block)
    {
        for (const PCoreMemBlockAllocator* b = PCoreMemMgr::emptyListHead(); b; b = b->next())
            if (b == block)
                return true;
        return false;
    }
    static PCoreMemBlockAllocator* blockOf(void* p)
    {
        int index = 0;
        return PCoreMemMgr::findAllocator(p, index);
    }
    // Takes every empty block whole, with the budget already spent, so that no
    // block is left for pages or small requests.
    static std::vector<void*> takeEveryBlock()
    {
        std::vector<void*> taken;
        while (PCoreMemBlockAllocator* b = PCoreMemMgr::emptyListHead()) {
            uint64_t actual = 0;
            void* p = PCoreMemMgr::alloc(b->totalSize(), actual, true);
            if (!p)
                break;
            taken.push_back(p);
        }
        return taken;
    }
};
