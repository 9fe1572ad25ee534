#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "MemTestSupport.h"
#include "PCoreChunkBlockAllocator.h"
#include "PCoreMemBlockAllocator.h"
#include "PCorePagePopulate.h"

namespace {

struct CapacityCase
{
    const char* name;
    uint64_t total;
    uint64_t elementSize;
    uint64_t expectedElementSize;
    int32_t expectedCount;
};

TEST(MemBlockAllocator, CapacitiesFollowTotalAndElementSize)
{
    const CapacityCase cases[] = {
        {"2 MiB of big pages", 2097152, 65536, 65536, 32},
        {"2 MiB of small pages", 2097152, 16384, 16384, 128},
        {"300 MiB of big pages", 314572800, 65536, 65536, 4800},
        {"tiny child of the 32-byte class", 2097152, 32, 32, 65536},
        {"tiny child of the 262144-byte class", 2097152, 262144, 262144, 8},
        {"element size 5 is raised to 8", 1000, 5, 8, 125},
        {"remainder is not used", 100000, 65536, 65536, 1},
    };
    for (const CapacityCase& c : cases) {
        SCOPED_TRACE(c.name);
        PCoreMemBlockAllocator counted(nullptr, c.total, c.elementSize);
        EXPECT_EQ(counted.elementSize(), c.expectedElementSize);
        EXPECT_EQ(counted.elementCount(), c.expectedCount);
        EXPECT_EQ(counted.numFreed(), 0);   // no region, no free list

        PCoreMemBlockAllocator whole(nullptr, c.total, 0);
        whole.reinit(c.elementSize);
        EXPECT_EQ(whole.elementSize(), c.expectedElementSize);
        EXPECT_EQ(whole.elementCount(), c.expectedCount);
    }
}

TEST(MemBlockAllocator, HandsOutEveryElementOnceInAscendingOrder)
{
    std::vector<char> region(2097152);
    PCoreMemBlockAllocator block(region.data(), region.size(), 65536);
    ASSERT_EQ(block.numFreed(), 32);
    std::vector<void*> pages;
    while (void* p = block.alloc())
        pages.push_back(p);
    ASSERT_EQ(pages.size(), 32u);
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i], region.data() + i * 65536);
    EXPECT_TRUE(block.isFull());
    EXPECT_FALSE(block.canAlloc());

    // Releases are taken again last in, first out.
    EXPECT_TRUE(block.free(pages[5]));
    EXPECT_TRUE(block.free(pages[9]));
    EXPECT_EQ(block.alloc(), pages[9]);
    EXPECT_EQ(block.alloc(), pages[5]);
    EXPECT_EQ(block.numAllocated(), 32);
}

// A block links no element before it is handed out, so a new block leaves its
// region untouched; the order of what it hands out is that of a list linking
// every element up front (ascending, releases last in first out).
TEST(MemBlockAllocator, CarvesLazilyInTheOrderOfAFullyLinkedList)
{
    constexpr uint64_t kElement = 4096;
    constexpr int kCount = 64;
    std::vector<unsigned char> region(kElement * kCount, 0xa5);
    PCoreMemBlockAllocator block(region.data(), region.size(), kElement);
    for (int round = 0; round < 8; ++round)
        block.alloc();
    EXPECT_EQ(std::count(region.begin(), region.end(), 0xa5), std::ptrdiff_t(region.size()));
    block.reinit(kElement);

    std::vector<void*> model;   // the fully linked free list, head at the back
    for (int i = kCount - 1; i >= 0; --i)
        model.push_back(region.data() + uint64_t(i) * kElement);
    std::vector<void*> held;
    std::srand(130);
    for (int step = 0; step < 4000; ++step) {
        if (!held.empty() && (model.empty() || std::rand() % 3 == 0)) {
            const size_t k = size_t(std::rand()) % held.size();
            ASSERT_TRUE(block.free(held[k]));
            model.push_back(held[k]);
            held.erase(held.begin() + std::ptrdiff_t(k));
        } else {
            void* p = block.alloc();
            ASSERT_EQ(p, model.back()) << "step " << step;
            model.pop_back();
            held.push_back(p);
        }
        ASSERT_EQ(block.numAllocated(), int32_t(held.size()));
        ASSERT_EQ(block.numFreed(), int32_t(model.size()));
        ASSERT_EQ(block.canAlloc(), !model.empty());
    }
}

// Only the first carving of each run of a block's untouched memory is made
// resident ahead, and never past the block's last element: a run reported
// for a reused element or beyond the region would make memory resident that
// is already in use or not the block's.
TEST(MemBlockAllocator, ReportsEachFreshRunOnceAtItsFirstCarving)
{
    constexpr uint64_t kPage = 65536, kRun = 4 * kPage;
    // Ten pages and a remainder: runs of four, four and the last two.
    std::vector<char> region(10 * kPage + 100);
    PCoreMemBlockAllocator block(region.data(), region.size(), kPage);
    std::vector<uint64_t> runs;
    std::vector<void*> pages;
    while (void* p = block.alloc()) {
        pages.push_back(p);
        runs.push_back(block.freshRunAt(p, kRun));
    }
    const std::vector<uint64_t> expected = {kRun, 0, 0, 0, kRun, 0, 0, 0, 2 * kPage, 0};
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(block.freshRunAt(region.data() - 1, kRun), 0u);
    EXPECT_EQ(block.freshRunAt(region.data() + region.size(), kRun), 0u);

    // Taken again from the free list, a run's first page is not fresh.
    ASSERT_TRUE(block.free(pages[4]));
    EXPECT_EQ(block.alloc(), pages[4]);
    EXPECT_EQ(block.freshRunAt(pages[4], kRun), 0u);
    // A block re-cut for another size carves untouched order again.
    block.reinit(kPage);
    void* first = block.alloc();
    EXPECT_EQ(block.freshRunAt(first, kRun), kRun);
}

// Making memory resident ahead of use leaves what is written there: the
// pages another thread has already filled keep their bytes.
TEST(PagePopulate, KeepsTheBytesAlreadyWritten)
{
    constexpr size_t kBytes = PCorePagePopulate::kWindowBytes;
    std::vector<unsigned char> memory(kBytes + 4096);
    for (size_t i = 0; i < memory.size(); i += 4096 + 7)
        memory[i] = static_cast<unsigned char>(i * 31 + 1);
    const std::vector<unsigned char> before = memory;
    PCorePagePopulate::populate(memory.data() + 3, kBytes);
    EXPECT_TRUE(memory == before);
    EXPECT_FALSE(PCorePagePopulate::populate(nullptr, kBytes));
    EXPECT_FALSE(PCorePagePopulate::populate(memory.data(), 0));
}

TEST(MemBlockAllocator, RefusesPointersOutsideItsRegion)
{
    std::vector<char> region(4096 + 16);
    PCoreMemBlockAllocator block(region.data(), 4096, 512);
    void* p = block.alloc();
    EXPECT_FALSE(block.free(nullptr));
    EXPECT_FALSE(block.free(region.data() + 4096));   // one past the end
    EXPECT_FALSE(block.isInside(region.data() + 4096));
    EXPECT_TRUE(block.isInside(region.data() + 4095));
    EXPECT_EQ(block.numAllocated(), 1);
    EXPECT_TRUE(block.free(p));
}

TEST(MemBlockAllocator, WholeAndEvacuatingBlocksHandOutNothing)
{
    std::vector<char> region(8192);
    PCoreMemBlockAllocator block(region.data(), region.size(), 1024);
    block.alloc();
    block.setFrozen(true);
    EXPECT_TRUE(block.frozenAlloc());
    EXPECT_EQ(block.numAllocated(), 0);
    EXPECT_EQ(block.numFreed(), 0);
    EXPECT_EQ(block.alloc(), nullptr);

    block.reinit(1024);
    EXPECT_FALSE(block.frozen());
    EXPECT_EQ(block.numFreed(), 8);
    block.setFrozenAlloc(true);
    EXPECT_EQ(block.alloc(), nullptr);
    block.setFrozenAlloc(false);
    EXPECT_NE(block.alloc(), nullptr);
}

struct ChunkCase
{
    const char* name;
    uint64_t elementSize;
    int perChunk;
    int records;
    uint64_t expectedBytes;
};

TEST(ChunkBlockAllocator, GrowsByWholeChunks)
{
    const ChunkCase cases[] = {
        {"one record takes a chunk", 40, 64, 1, 40 * 64 + 16},
        {"a full chunk", 40, 64, 64, 40 * 64 + 16},
        {"one more record takes a second chunk", 40, 64, 65, 2 * (40 * 64 + 16)},
        {"element size 5 is raised to 8", 5, 64, 64, 8 * 64 + 16},
        {"records stay 8-byte aligned", 12, 4, 5, 2 * (16 * 4 + 16)},
    };
    for (const ChunkCase& c : cases) {
        SCOPED_TRACE(c.name);
        PCoreChunkBlockAllocator pool(c.elementSize, c.perChunk);
        std::set<void*> seen;
        for (int i = 0; i < c.records; ++i) {
            void* p = pool.alloc();
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
            EXPECT_TRUE(seen.insert(p).second);
        }
        EXPECT_EQ(pool.numAllocated(), c.records);
        EXPECT_EQ(pool.totalBytes(), c.expectedBytes);
    }
}

TEST(ChunkBlockAllocator, ReusesReleasedRecordsLastInFirstOut)
{
    PCoreChunkBlockAllocator pool(40, 64);
    void* a = pool.alloc();
    void* b = pool.alloc();
    EXPECT_TRUE(pool.free(a));
    EXPECT_TRUE(pool.free(b));
    EXPECT_TRUE(pool.free(nullptr));
    EXPECT_EQ(pool.numAllocated(), 0);
    EXPECT_EQ(pool.alloc(), b);
    EXPECT_EQ(pool.alloc(), a);
    EXPECT_EQ(pool.totalBytes(), uint64_t(40 * 64 + 16));
}

// The page records and the swap file use the pools from any thread, without
// the manager lock.
TEST(ChunkBlockAllocator, ThreadsShareThePoolButNeverARecord)
{
    PCoreChunkBlockAllocator pool(40, 64);
    constexpr int kThreads = 4;
    constexpr int kRecords = 3000;
    auto work = [&pool](uint64_t id) {
        std::vector<uint64_t*> mine(kRecords, nullptr);
        bool intact = true;
        auto check = [&](int i) {
            intact = intact && mine[size_t(i)][1] == id && mine[size_t(i)][2] == uint64_t(i);
        };
        for (int i = 0; i < kRecords; ++i) {
            mine[size_t(i)] = static_cast<uint64_t*>(pool.alloc());
            if (!mine[size_t(i)])
                return false;
            mine[size_t(i)][1] = id;   // past the word the free list uses
            mine[size_t(i)][2] = uint64_t(i);
            if (i % 2 == 1) {
                check(i - 1);
                pool.free(mine[size_t(i - 1)]);
                mine[size_t(i - 1)] = nullptr;
            }
        }
        for (int i = 1; i < kRecords; i += 2) {
            check(i);
            pool.free(mine[size_t(i)]);
        }
        return intact;
    };
    runOnThreads(kThreads, work);
    EXPECT_EQ(pool.numAllocated(), 0);
}

} // namespace
