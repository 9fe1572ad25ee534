#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "MemTestSupport.h"

namespace {

const uintptr_t kSystemPage = uintptr_t(sysconf(_SC_PAGESIZE));

uintptr_t firstWholePage(const void* p)
{
    return (reinterpret_cast<uintptr_t>(p) + kSystemPage - 1) & ~(kSystemPage - 1);
}

uintptr_t endOfWholePages(const void* p, uint64_t bytes)
{
    return (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kSystemPage - 1);
}

// Bytes of the system pages wholly inside [p, p + bytes) that are resident.
uint64_t residentBytes(const void* p, uint64_t bytes)
{
    const uintptr_t start = firstWholePage(p);
    const uintptr_t end = endOfWholePages(p, bytes);
    if (end <= start)
        return 0;
    std::vector<unsigned char> pages((end - start) / kSystemPage);
    if (mincore(reinterpret_cast<void*>(start), end - start, pages.data()) != 0)
        return ~uint64_t(0);
    uint64_t resident = 0;
    for (unsigned char page : pages)
        resident += (page & 1) ? kSystemPage : 0;
    return resident;
}

bool filledWith(const void* p, size_t bytes, unsigned char value)
{
    const unsigned char* bytesOf = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < bytes; ++i)
        if (bytesOf[i] != value)
            return false;
    return true;
}

struct Range
{
    const void* begin;
    uint64_t bytes;
};

uint64_t residentBytes(const std::vector<Range>& ranges)
{
    uint64_t resident = 0;
    for (const Range& r : ranges)
        resident += residentBytes(r.begin, r.bytes);
    return resident;
}

// Bytes of the system pages wholly inside the ranges: what can be seen.
uint64_t wholePageBytes(const std::vector<Range>& ranges)
{
    uint64_t bytes = 0;
    for (const Range& r : ranges) {
        const uintptr_t start = firstWholePage(r.begin);
        const uintptr_t end = endOfWholePages(r.begin, r.bytes);
        bytes += end > start ? end - start : 0;
    }
    return bytes;
}

enum class Taken { kBigPages, kSmallPages, kWholeBlock };

struct ReturnCase
{
    const char* name;
    Taken taken;
    int count;          // pages, or 1 for a whole block
    bool keepFirst;     // the first page stays in use, so its block does
};

void* take(Taken taken)
{
    switch (taken) {
    case Taken::kBigPages:
        return PCoreMemMgr::allocBigPage(true, false);
    case Taken::kSmallPages:
        return PCoreMemMgr::allocSmallPage(true, false);
    case Taken::kWholeBlock:
        return PCoreMemMgr::alloc(5 * kMiB);
    }
    return nullptr;
}

void release(Taken taken, void* p)
{
    if (taken == Taken::kBigPages)
        PCoreMemMgr::freeBigPage(p, false);
    else if (taken == Taken::kSmallPages)
        PCoreMemMgr::freeSmallPage(p);
    else
        PCoreMemMgr::free(p, 0);
}

// Memory freed to the manager stays resident until it is returned; then the
// system has it back (all of it for an emptied block; all of a free page but
// the system pages holding its link for a block still in use), while every
// block stays the manager's and what is in use keeps its bytes.
TEST_F(MemMgrFixture, FreedMemoryGoesBackToTheSystemWhileTheBlocksStay)
{
    const ReturnCase cases[] = {
        {"big pages of an emptied block", Taken::kBigPages, 64, false},
        {"small pages of an emptied block", Taken::kSmallPages, 128, false},
        {"a block handed out whole", Taken::kWholeBlock, 1, false},
        {"free big pages of a block in use", Taken::kBigPages, 64, true},
        {"free small pages of a block in use", Taken::kSmallPages, 128, true},
    };
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        std::vector<void*> taken;
        for (int i = 0; i < c.count; ++i)
            taken.push_back(take(c.taken));
        const uint64_t size = PCoreMemMgr::getDataSize(taken.front());
        std::set<PCoreMemBlockAllocator*> blocks;
        for (void* p : taken) {
            ASSERT_NE(blockOf(p), nullptr);
            blocks.insert(blockOf(p));
            std::memset(p, 0x5a, size);
        }

        std::vector<Range> written;
        for (size_t i = c.keepFirst ? 1 : 0; i < taken.size(); ++i) {
            release(c.taken, taken[i]);
            written.push_back({taken[i], size});
        }
        // An emptied block is looked at whole: none of it may stay.
        std::vector<Range> freed = written;
        if (!c.keepFirst) {
            freed.clear();
            for (const PCoreMemBlockAllocator* b : blocks)
                freed.push_back({b->dataPtr(), b->totalSize()});
        }
        // What was written and freed is still resident: nothing gave it back.
        EXPECT_GE(residentBytes(freed), wholePageBytes(written) * 9 / 10);

        const uint64_t blocksMB = PCoreMemMgr::allocatedMem();
        const int blockCount = PCoreMemMgr::sortedAllocatorCount();
        const int sourceFrees = TestSource::frees;
        PCoreMemMgr::returnFreeMemoryToSystem();

        // Of a free page only the system page holding its link may stay.
        const uint64_t kept = c.keepFirst ? uint64_t(freed.size()) * kSystemPage : 0;
        EXPECT_LE(residentBytes(freed), kept);
        EXPECT_EQ(PCoreMemMgr::allocatedMem(), blocksMB);
        EXPECT_EQ(PCoreMemMgr::sortedAllocatorCount(), blockCount);
        EXPECT_EQ(TestSource::frees, sourceFrees);
        if (c.keepFirst) {
            EXPECT_TRUE(filledWith(taken.front(), size, 0x5a));
            EXPECT_EQ(PCoreMemMgr::pageMemory(), size);
            release(c.taken, taken.front());
        }
        expectManagerEmptied();
    }
}

// The blocks whose memory went back serve as before: a block in use hands
// its free pages out again in the order it would have (its links are kept),
// an emptied block is cut afresh, a whole block is whole again, and every
// page holds what is written into it.
TEST_F(MemMgrFixture, MemoryGivenBackServesAgain)
{
    start();
    std::vector<void*> pages;
    for (int i = 0; i < 64; ++i)
        pages.push_back(PCoreMemMgr::allocBigPage(true, false));
    for (void* p : pages)
        std::memset(p, 0x11, 65536);
    PCoreMemBlockAllocator* block = blockOf(pages.front());
    for (size_t i = 1; i < pages.size(); ++i)
        PCoreMemMgr::freeBigPage(pages[i], false);
    PCoreMemMgr::returnFreeMemoryToSystem();

    // The last page freed comes first, as from any free list.
    for (size_t i = pages.size() - 1; i >= 1; --i) {
        void* again = PCoreMemMgr::allocBigPage(true, false);
        ASSERT_EQ(again, pages[i]);
        std::memset(again, int(i), 65536);
    }
    EXPECT_EQ(block->numAllocated(), 64);
    EXPECT_EQ(PCoreMemMgr::pageMemory(), 64u * 65536u);
    EXPECT_TRUE(filledWith(pages.front(), 65536, 0x11));
    for (size_t i = 1; i < pages.size(); ++i)
        ASSERT_TRUE(filledWith(pages[i], 65536, static_cast<unsigned char>(i))) << "page " << i;

    for (void* p : pages)
        PCoreMemMgr::freeBigPage(p, false);
    EXPECT_TRUE(inEmptyList(block));
    PCoreMemMgr::returnFreeMemoryToSystem();
    std::vector<void*> fresh;
    for (int i = 0; i < int(block->totalSize() / 65536); ++i)
        fresh.push_back(PCoreMemMgr::allocSmallPage(true, false));
    std::set<void*> distinct(fresh.begin(), fresh.end());
    EXPECT_EQ(distinct.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i)
        std::memset(fresh[i], int(i * 7), 16384);
    for (size_t i = 0; i < fresh.size(); ++i)
        ASSERT_TRUE(filledWith(fresh[i], 16384, static_cast<unsigned char>(i * 7))) << "page " << i;
    for (void* p : fresh)
        PCoreMemMgr::freeSmallPage(p);

    void* whole = PCoreMemMgr::alloc(5 * kMiB);
    std::memset(whole, 0x33, 5 * kMiB);
    PCoreMemMgr::free(whole, 0);
    PCoreMemMgr::returnFreeMemoryToSystem();
    void* wholeAgain = PCoreMemMgr::alloc(5 * kMiB);
    EXPECT_EQ(wholeAgain, whole);
    EXPECT_TRUE(blockOf(wholeAgain)->frozen());
    std::memset(wholeAgain, 0x44, 5 * kMiB);
    EXPECT_TRUE(filledWith(wholeAgain, 5 * kMiB, 0x44));
    PCoreMemMgr::free(wholeAgain, 0);
    expectManagerEmptied();
}

// With the manager off, pages are the system allocator's, which keeps what
// is freed to it between its chunks: returning free memory gives it back.
TEST_F(MemMgrFixture, DisabledManagerGivesTheSystemAllocatorsFreeMemoryBack)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "only glibc's allocator is known to keep freed pages";
#elif defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator holds freed memory in its quarantine";
#endif
    ASSERT_FALSE(PCoreMemMgr::isEnabled());
    std::vector<void*> pages;
    for (int i = 0; i < 512; ++i)
        pages.push_back(PCoreMemMgr::allocBigPage(true, false));
    for (void* p : pages)
        std::memset(p, 0x5a, 65536);
    // Every eighth page stays, the last one among them, as the pages of a
    // document read meanwhile stay between a closed one's: freeing the others
    // cannot shrink the heap from its top.
    std::vector<Range> freed;
    std::vector<void*> kept;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i % 8 == 7) {
            kept.push_back(pages[i]);
            continue;
        }
        PCoreMemMgr::freeBigPage(pages[i], false);
        freed.push_back({pages[i], 65536});
    }
    EXPECT_GE(residentBytes(freed), wholePageBytes(freed) * 9 / 10);

    PCoreMemMgr::returnFreeMemoryToSystem();
    EXPECT_LE(residentBytes(freed), wholePageBytes(freed) / 10);
    for (void* p : kept) {
        EXPECT_TRUE(filledWith(p, 65536, 0x5a));
        PCoreMemMgr::freeBigPage(p, false);
    }
}

} // namespace
