/*
 * Drives the 64 KiB and 16 KiB page paths of PCoreMemMgr and follows blocks as they move between
 * the empty list, a page allocator's free list and its fixed reserve. Every test starts the
 * manager with start() first, and the table-driven ones restart it for each case. Where pages have
 * to be moved or given up, FakePageCache is reached through the static sm_current, which is
 * cleared at the end because the cache is a local object. The counters in TestSource tell whether
 * a request or a release went to the system instead of to a block.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "MemTestSupport.h"
#include "PCorePageAllocator.h"

namespace {

int listLength(const PCoreMemBlockAllocator* head)
{
    int n = 0;
    for (; head; head = head->next())
        ++n;
    return n;
}

// Null for an empty list, otherwise the element whose next() is null. The reserve tests use it to
// see that a released block went to the end.
const PCoreMemBlockAllocator* lastOf(const PCoreMemBlockAllocator* head)
{
    while (head && head->next())
        head = head->next();
    return head;
}

// Blocks are taken from the tail of the empty list and come back at its head, so the block used
// most recently is the last to be picked again.
TEST_F(MemMgrFixture, PagesComeFromTheLongestEmptyBlock)
{
    start();
    PCoreMemBlockAllocator* oldest = PCoreMemMgr::emptyListTail();
    void* big = PCoreMemMgr::allocBigPage(true, false);
    EXPECT_EQ(blockOf(big), oldest);
    // Cutting the first page gives the whole block its element size and its owning allocator. The
    // block must also be off the empty list, or the 16 KiB request below could be given the same
    // memory.
    EXPECT_EQ(oldest->elementSize(), 65536u);
    EXPECT_EQ(oldest->getPageAllocator(), &PCoreMemMgr::bigPageAllocator());
    EXPECT_FALSE(inEmptyList(oldest));

    PCoreMemBlockAllocator* next = PCoreMemMgr::emptyListTail();
    void* small = PCoreMemMgr::allocSmallPage(true, false);
    EXPECT_EQ(blockOf(small), next);
    EXPECT_EQ(next->elementSize(), 16384u);
    EXPECT_EQ(PCoreMemMgr::getDataSize(big), 65536u);
    EXPECT_EQ(PCoreMemMgr::getDataSize(small), 16384u);
    // One page of each size is out: 65536 + 16384 = 81920 bytes. The counter follows the pages
    // handed out, not the size of the blocks behind them.
    EXPECT_EQ(PCoreMemMgr::pageMemory(), 65536u + 16384u);

    // The last page of a block sends it back to the head of the empty list.
    PCoreMemMgr::freeBigPage(big, false);
    EXPECT_EQ(PCoreMemMgr::emptyListHead(), oldest);
    EXPECT_EQ(oldest->getPageAllocator(), nullptr);
    PCoreMemMgr::freeSmallPage(small);
    // This block emptied after the other one, so it now stands in front of it.
    EXPECT_EQ(PCoreMemMgr::emptyListHead(), next);
    EXPECT_EQ(PCoreMemMgr::pageMemory(), 0u);
}

// A full block has nothing to offer and drops off the free list; the first page freed in it puts
// it back at the head, in front of the block that replaced it.
TEST_F(MemMgrFixture, FullBlockLeavesTheFreeListAndReturnsAsCurrent)
{
    start();
    PCoreMemBlockAllocator* block = PCoreMemMgr::emptyListTail();
    // Number of 64 KiB pages in the block; a 12 MiB block gives 12582912 / 65536 = 192.
    const int capacity = int(block->totalSize() / 65536);
    std::vector<void*> pages;
    for (int i = 0; i < capacity; ++i)
        pages.push_back(PCoreMemMgr::allocBigPage(true, false));
    ASSERT_TRUE(block->isFull());
    EXPECT_EQ(PCoreMemMgr::bigPageAllocator().getFreeBlockAllocators(), nullptr);

    // With the first block full and off the list, this page has to open a second block.
    void* beyond = PCoreMemMgr::allocBigPage(true, false);
    EXPECT_NE(blockOf(beyond), block);
    const PCoreMemBlockAllocator* second = blockOf(beyond);

    // Any page but the last would do here; the block needs just one free element to return.
    PCoreMemMgr::freeBigPage(pages[7], false);
    EXPECT_EQ(PCoreMemMgr::bigPageAllocator().getFreeBlockAllocators(), block);
    EXPECT_EQ(block->next(), second);
    // Taking the same page again also keeps the vector valid: pages[7] is allocated once more, so
    // the loop below frees every entry exactly once.
    EXPECT_EQ(PCoreMemMgr::allocBigPage(true, false), pages[7]);   // current again

    for (void* p : pages)
        PCoreMemMgr::freeBigPage(p, false);
    PCoreMemMgr::freeBigPage(beyond, false);
    EXPECT_EQ(PCoreMemMgr::pageMemory(), 0u);
}

// One outcome of a request that no block can serve. With both expectations false the page must
// come from the system.
struct ShortCase
{
    const char* name;
    bool allowPageOut;
    bool cacheHasPage;
    bool expectNull;
    bool expectCachePage;
};

TEST_F(MemMgrFixture, PageRequestsWhenNoBlockIsLeft)
{
    const ShortCase cases[] = {
        {"no page-out allowed: null", false, true, true, false},
        {"page-out: the page the cache gives up", true, true, false, true},
        {"page-out finds nothing: the system", true, false, false, false},
    };
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.name);
        start(50);
        // start(50) leaves no budget for new blocks and this takes the existing ones, so the
        // request below has to fall through to page-out, the system or null.
        std::vector<void*> blocks = takeEveryBlock();
        FakePageCache cache;
        // Stands in for a page the cache gives up. It must outlive the checks on p, and it belongs
        // to this vector, not to the manager.
        std::vector<char> given(65536);
        cache.spare = c.cacheHasPage ? given.data() : nullptr;
        FakePageCache::sm_current = &cache;
        PCoreMemMgr::setPageCacheProvider(&FakePageCache::provide);

        const int systemBefore = TestSource::allocs;
        void* p = PCoreMemMgr::allocBigPage(c.allowPageOut, false);
        EXPECT_EQ(p == nullptr, c.expectNull);
        EXPECT_EQ(p == given.data(), c.expectCachePage);
        const bool fromSystem = !c.expectNull && !c.expectCachePage;
        EXPECT_EQ(TestSource::allocs, systemBefore + (fromSystem ? 1 : 0));
        // A page from the system is released through the manager. The cache's page is the vector's
        // own memory and null needs no release, so both are left alone.
        if (fromSystem)
            PCoreMemMgr::freeBigPage(p, false);
        FakePageCache::sm_current = nullptr;
        // The whole blocks go back before the next case starts the manager again.
        for (void* b : blocks)
            PCoreMemMgr::free(b, 0);
    }
}

// ---- the fixed reserve -----------------------------------------------------

struct ReleaseCase
{
    const char* name;
    int locksAtRelease;
    bool staysReserved;
};

// An emptied reserve block stays reserved as long as one lock is held, however deeply nested;
// without a lock, freeing its last page returns it to the empty list.
TEST_F(MemMgrFixture, FixedPageReleaseKeepsItsBlockWhileLocked)
{
    const ReleaseCase cases[] = {
        {"one lock held: reserved, at the end", 1, true},
        {"nested locks held: reserved, at the end", 2, true},
        {"no lock held: back to the empty list", 0, false},
    };
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        // More than the 12 MiB block: the 10 MiB block is reserved too.
        PCoreMemMgr::lockFixedAllocators(13 * kMiB);
        // One lock is already held, so a count of 2 adds one more here. A count of 0 also starts
        // with that lock and drops it below, after the page has been taken.
        for (int i = 1; i < c.locksAtRelease; ++i)
            PCoreMemMgr::lockFixedAllocators(64 * kMiB);   // nested: reserves nothing more
        PCorePageAllocator& pages = PCoreMemMgr::bigPageAllocator();
        // 12 MiB alone falls short of 13 MiB, while 12 + 10 = 22 MiB covers it: two blocks.
        ASSERT_EQ(listLength(pages.getFixedBlockAllocators()), 2);

        void* page = PCoreMemMgr::allocBigPage(false, true);
        PCoreMemBlockAllocator* block = blockOf(page);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(block->isFixed());
        EXPECT_EQ(pages.getFixedBlockAllocators(), block);
        if (c.locksAtRelease == 0)
            PCoreMemMgr::unlockFixedAllocators();   // the page keeps its block reserved

        PCoreMemMgr::freeBigPage(page, true);
        EXPECT_EQ(block->isFixed(), c.staysReserved);
        EXPECT_EQ(inEmptyList(block), !c.staysReserved);
        // Moving the emptied block to the end brings the other reserved block to the head, and the
        // next fixed page is expected from that head.
        if (c.staysReserved) {
            EXPECT_EQ(lastOf(pages.getFixedBlockAllocators()), block);
            EXPECT_NE(pages.getFixedBlockAllocators(), block);
            // The reserved empty block is used again before anything new.
            EXPECT_EQ(blockOf(PCoreMemMgr::allocBigPage(false, true)), pages.getFixedBlockAllocators());
        }
        // Releases whatever locks the case still holds: one, two or none.
        while (PCoreMemMgr::fixedMemLockCount() > 0)
            PCoreMemMgr::unlockFixedAllocators();
    }
}

// Locks are counted: the first one sizes the reserve, later ones just raise the count, and the
// reserve is dissolved when the count returns to 0.
TEST_F(MemMgrFixture, UnlockingReleasesTheReserve)
{
    start();
    PCoreMemMgr::unlockFixedAllocators();   // unmatched: nothing happens
    EXPECT_EQ(PCoreMemMgr::fixedMemLockCount(), 0);

    PCoreMemMgr::lockFixedAllocators(64 * 1024);
    // Asks for far more than the first lock, yet the list below still has one block, because a
    // nested lock reserves nothing.
    PCoreMemMgr::lockFixedAllocators(100 * kMiB);
    PCorePageAllocator& pages = PCoreMemMgr::bigPageAllocator();
    EXPECT_EQ(listLength(pages.getFixedBlockAllocators()), 1);
    EXPECT_EQ(PCoreMemMgr::fixedMemLockCount(), 2);

    void* page = PCoreMemMgr::allocBigPage(false, true);
    PCoreMemMgr::freeBigPage(page, true);
    PCoreMemMgr::unlockFixedAllocators();
    // The count went from 2 to 1, so the emptied block is still held in reserve.
    EXPECT_EQ(listLength(pages.getFixedBlockAllocators()), 1);
    PCoreMemMgr::unlockFixedAllocators();
    EXPECT_EQ(pages.getFixedBlockAllocators(), nullptr);
    // All 8 blocks are empty again, including the one that had been reserved, and none may keep
    // its fixed mark.
    EXPECT_EQ(listLength(PCoreMemMgr::emptyListHead()), 8);
    for (const PCoreMemBlockAllocator* b = PCoreMemMgr::emptyListHead(); b; b = b->next())
        EXPECT_FALSE(b->isFixed());
    PCoreMemMgr::unlockFixedAllocators();
    EXPECT_EQ(PCoreMemMgr::fixedMemLockCount(), 0);
}

// allocatedMB is the block memory after the lock, counted in MiB, and fixedBlocks the length of
// the reserve list.
struct ReserveCase
{
    const char* name;
    uint64_t bytes;
    int fixedBlocks;
    uint64_t allocatedMB;
};

// The 8 starting blocks hold 50 MiB. For 55 MiB, three new 2 MiB blocks are added: 8 + 3 = 11
// blocks and 50 + 6 = 56 MiB. For 1024 MiB the budget of 64 leaves room for 14 MiB, so seven are
// added: 15 blocks and 64 MiB.
TEST_F(MemMgrFixture, ReserveTakesNewBlocksWithinTheBudget)
{
    const ReserveCase cases[] = {
        {"the empty blocks cover it", 50 * kMiB, 8, 50},
        {"new 2 MiB blocks make up the rest", 55 * kMiB, 11, 56},
        {"the budget ends the reserve short", 1024 * kMiB, 15, 64},
    };
    for (const ReserveCase& c : cases) {
        SCOPED_TRACE(c.name);
        start(64);
        PCoreMemMgr::lockFixedAllocators(c.bytes);
        PCorePageAllocator& pages = PCoreMemMgr::bigPageAllocator();
        EXPECT_EQ(listLength(pages.getFixedBlockAllocators()), c.fixedBlocks);
        EXPECT_EQ(PCoreMemMgr::allocatedMem(), c.allocatedMB);
        EXPECT_EQ(PCoreMemMgr::emptyListHead(), nullptr);

        void* page = PCoreMemMgr::allocBigPage(false, true);
        ASSERT_NE(blockOf(page), nullptr);
        EXPECT_TRUE(blockOf(page)->isFixed());
        PCoreMemMgr::freeBigPage(page, true);
        PCoreMemMgr::unlockFixedAllocators();
        EXPECT_EQ(pages.getFixedBlockAllocators(), nullptr);
        // Blocks made for the reserve are kept when it ends: they join the empty list beside the
        // original ones.
        EXPECT_EQ(listLength(PCoreMemMgr::emptyListHead()), c.fixedBlocks);
    }
}

// The fixed flag given at release must match the one used to allocate. On a mismatch the page
// stays allocated and is not passed to the system either; the matching call then frees it.
TEST_F(MemMgrFixture, FixedPageReleasedAsNonFixedIsRefused)
{
    start();
    PCoreMemMgr::lockFixedAllocators(64 * 1024);
    void* page = PCoreMemMgr::allocBigPage(false, true);
    PCoreMemBlockAllocator* block = blockOf(page);
    const int frees = TestSource::frees;
    PCoreMemMgr::freeBigPage(page, false);
    EXPECT_EQ(block->numAllocated(), 1);
    EXPECT_EQ(TestSource::frees, frees);
    PCoreMemMgr::freeBigPage(page, true);
    EXPECT_EQ(block->numAllocated(), 0);
    PCoreMemMgr::unlockFixedAllocators();
}

// ---- evacuation through the page cache -------------------------------------

TEST_F(MemMgrFixture, PageOutEmptiesABlockThroughTheCache)
{
    start();
    FakePageCache cache;
    FakePageCache::sm_current = &cache;
    PCoreMemMgr::setPageCacheProvider(&FakePageCache::provide);
    // Each page gets its own letter, so a page copied to the wrong place would show up in the
    // contents checked below.
    for (int i = 0; i < 3; ++i)
        std::memset(cache.addBigPage(), 'a' + i, 65536);
    PCoreMemBlockAllocator* block = blockOf(cache.bigPages[0]);

    EXPECT_TRUE(PCoreMemMgr::pageOut(&cache, block));
    // While the move runs, the block must refuse new allocations; otherwise a replacement page
    // could be cut from the very block being emptied. The mark has to be gone afterwards, or the
    // block would stay unusable.
    EXPECT_TRUE(cache.sawFrozenAlloc);
    EXPECT_FALSE(block->frozenAlloc());
    EXPECT_EQ(block->numAllocated(), 0);
    EXPECT_TRUE(inEmptyList(block));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(blockOf(cache.bigPages[i]), block);
        // The last byte shows that the copy reached the end of the page.
        EXPECT_EQ(static_cast<char*>(cache.bigPages[i])[65535], 'a' + i);
    }
    EXPECT_EQ(PCoreMemMgr::pageMemory(), 3u * 65536u);

    // With every page moved, a report-free evacuation of everything succeeds only
    // when each block can be emptied.
    EXPECT_TRUE(PCoreMemMgr::pageOutAll());
    EXPECT_EQ(PCoreMemMgr::pageMemory(), 3u * 65536u);
    FakePageCache::sm_current = nullptr;
}

struct WinBackCase
{
    const char* name;
    bool cacheMoves;   // false: no page cache is installed
};

const WinBackCase kWinBackCases[] = {
    {"the cache moves the pages out", true},
    {"nothing can move", false},
};

// A whole-block request with no block of its size free and none to be made
// empties the least used block of its level through the cache.
TEST_F(MemMgrFixture, WholeBlockRequestWinsABlockBackFromItsPages)
{
    for (const WinBackCase& c : kWinBackCases) {
        SCOPED_TRACE(c.name);
        start(50);   // the budget is spent: no new block
        FakePageCache cache;
        FakePageCache::sm_current = &cache;
        if (c.cacheMoves)
            PCoreMemMgr::setPageCacheProvider(&FakePageCache::provide);
        std::memset(cache.addBigPage(), 0x5a, 65536);
        PCoreMemBlockAllocator* block = blockOf(cache.bigPages[0]);
        ASSERT_EQ(block->totalSize(), 12 * kMiB);

        const int systemBefore = TestSource::allocs;
        uint64_t actual = 0;
        void* whole = PCoreMemMgr::alloc(12 * kMiB, actual, false);
        ASSERT_NE(whole, nullptr);
        if (c.cacheMoves) {
            // The request gets the emptied block itself, frozen as a whole, and the system is not
            // asked.
            EXPECT_EQ(whole, block->dataPtr());
            EXPECT_TRUE(block->frozen());
            EXPECT_EQ(actual, 12 * kMiB);
            EXPECT_NE(blockOf(cache.bigPages[0]), block);
            EXPECT_EQ(static_cast<unsigned char*>(cache.bigPages[0])[65535], 0x5a);
            EXPECT_EQ(TestSource::allocs, systemBefore);
        } else {
            // Memory outside every block has no owning block, so blockOf gives null, and the page
            // stays where it was.
            EXPECT_EQ(blockOf(whole), nullptr);
            EXPECT_EQ(TestSource::allocs, systemBefore + 1);
            EXPECT_EQ(blockOf(cache.bigPages[0]), block);
        }
        PCoreMemMgr::free(whole, 0);
        PCoreMemMgr::freeBigPage(cache.bigPages[0], false);
        FakePageCache::sm_current = nullptr;
    }
}

// A fixed page with no empty block and none to be made empties a block that
// holds pages, but never the one in slot 0.
TEST_F(MemMgrFixture, FixedPageEmptiesABlockBeyondTheFirstSlot)
{
    for (const WinBackCase& c : kWinBackCases) {
        SCOPED_TRACE(c.name);
        start(50);
        FakePageCache cache;
        FakePageCache::sm_current = &cache;
        if (c.cacheMoves)
            PCoreMemMgr::setPageCacheProvider(&FakePageCache::provide);
        // 192 pages fill the 12 MiB block in slot 0; the next goes to the 10 MiB one.
        for (int i = 0; i < 193; ++i)
            cache.addBigPage();
        PCoreMemBlockAllocator* first = blockOf(cache.bigPages[0]);
        PCoreMemBlockAllocator* second = blockOf(cache.bigPages[192]);
        ASSERT_EQ(first, PCoreMemMgr::blockAt(0));
        ASSERT_NE(second, first);
        std::memset(cache.bigPages[192], 0x3c, 65536);
        // Leaves one page in the first block, which gives the page moved out of the second block
        // 191 free places to go.
        for (int i = 1; i < 192; ++i)
            PCoreMemMgr::freeBigPage(cache.bigPages[size_t(i)], false);
        // The cache's list must match what is still allocated. After the erase, index 0 is the
        // page in the first block and index 1 is the former index 192.
        cache.bigPages.erase(cache.bigPages.begin() + 1, cache.bigPages.begin() + 192);
        // Takes the empty blocks, so that the two blocks holding pages are the ones left to choose
        // from.
        std::vector<void*> blocks = takeEveryBlock();

        const int systemBefore = TestSource::allocs;
        void* fixed = PCoreMemMgr::allocBigPage(false, true);
        ASSERT_NE(fixed, nullptr);
        if (c.cacheMoves) {
            EXPECT_EQ(blockOf(fixed), second);
            EXPECT_TRUE(second->isFixed());
            EXPECT_EQ(blockOf(cache.bigPages[1]), first);
            // Its own page plus the one moved in from the second block.
            EXPECT_EQ(first->numAllocated(), 2);
            EXPECT_EQ(static_cast<unsigned char*>(cache.bigPages[1])[0], 0x3c);
            EXPECT_EQ(TestSource::allocs, systemBefore);
        } else {
            EXPECT_EQ(blockOf(fixed), nullptr);
            EXPECT_EQ(TestSource::allocs, systemBefore + 1);
            EXPECT_EQ(blockOf(cache.bigPages[1]), second);
        }
        PCoreMemMgr::freeBigPage(fixed, true);
        for (void* p : cache.bigPages)
            PCoreMemMgr::freeBigPage(p, false);
        for (void* b : blocks)
            PCoreMemMgr::free(b, 0);
        FakePageCache::sm_current = nullptr;
    }
}

// Without a cache nothing can be moved, so a block holding a page makes evacuation fail and keeps
// its page. Once the page is freed there is nothing left to move and pageOutAll succeeds.
TEST_F(MemMgrFixture, NoPageCacheEvacuatesNothing)
{
    start();
    void* page = PCoreMemMgr::allocBigPage(true, false);
    PCoreMemBlockAllocator* block = blockOf(page);
    EXPECT_FALSE(PCoreMemMgr::pageOut(PCoreMemMgr::pageCache(), block));
    EXPECT_FALSE(PCoreMemMgr::pageOutAll());
    EXPECT_EQ(block->numAllocated(), 1);
    PCoreMemMgr::freeBigPage(page, false);
    EXPECT_TRUE(PCoreMemMgr::pageOutAll());
}

} // namespace
