// The allocator report of the memory manager (a debug menu command).  It reads
// the tables and prints; it never evacuates or moves anything.

#include <cstdio>

#include "PCoreMemBlockAllocator.h"
#include "PCoreMemLock.h"
#include "PCoreMemMgr.h"
#include "PCorePageCache.h"
#include "PCoreTinyBlockAllocator.h"
#include "PCoreTinyChildBlockAllocator.h"

namespace {

constexpr uint64_t kMiB = 1048576;
constexpr uint64_t kKiB = 1024;

// Counts by following next() until null, so a null head gives 0.
long listLength(const PCoreMemBlockAllocator* head)
{
    long n = 0;
    for (; head; head = head->next())
        ++n;
    return n;
}

// An empty whole gives 0.0 instead of a division by zero, which lets the totals print when no
// block exists.
double percent(uint64_t part, uint64_t whole)
{
    return whole ? double(part) * 100.0 / double(whole) : 0.0;
}

} // namespace

// Prints nothing but a notice while the manager is disabled. Otherwise dumpBlocks() runs first and
// its result is kept, because the fixed count is printed only after the tiny table and the cache
// figures.
void PCoreMemMgr::dump()
{
    if (!s_enabled) {
        std::puts("\nPaint Core Memory Manager is not enabled!");
        std::fflush(stdout);
        return;
    }
    // Held to the end of the report: the block lists are walked through raw links, and the page
    // cache expects its calls under the manager's lock.
    PCoreMemLock lock(true);
    lock.lock();
    const int fixedCount = dumpBlocks();
    dumpTiny();
    PCorePageCache* cache = pageCache();
    if (cache) {
        std::printf("In Memory Page Count = %d.\n", cache->GetInMemPageCount());
        std::printf("Swap object count = %d.\n", cache->GetSwapListCount());
    }
    if (fixedCount > 0) {
        std::puts("------------------------*****----------------------");
        std::printf("There are %d fixed allocator(s).\n", fixedCount);
        std::puts("------------------------*****----------------------");
    }
    std::printf("PageData count is %d.\n", cache ? cache->GetPageDataCount() : 0);
    std::fflush(stdout);
}

// Prints one line per slot, then the totals, and returns how many blocks were printed as fixed. A
// block that is both frozen and fixed prints as frozen and is left out of that count.
int PCoreMemMgr::dumpBlocks()
{
    std::puts("\n------------------------------------------------");
    std::printf("Allocator count: %d.\n", s_allocatorCount);
    std::puts("#: TSize-ESize-ACount");

    uint64_t total = 0;
    uint64_t used = 0;
    long bigBlocks = 0;
    long smallBlocks = 0;
    int fixedCount = 0;
    for (int slot = 0; slot < s_allocatorCount; ++slot) {
        const PCoreMemBlockAllocator* b = s_blockAllocators[slot];
        if (!b) {
            // An empty slot has no block to ask, so its size comes from the level table: 2097152
            // >> 20 prints as 2M. It adds nothing to the totals.
            std::printf("%d: %uM------\n", slot, unsigned(MEM_LEVEL_TABLE[levelOfSlot(slot)].blockSize >> 20));
            continue;
        }
        const long elementSize = long(b->elementSize());
        std::printf("%d: %ldM-", slot, long(b->totalSize() >> 20));
        total += b->totalSize();
        // Ownership is counted apart from the state printed below, so fixed blocks are among the
        // big ones. A block with neither page allocator is in neither count.
        if (b->getPageAllocator() == &m_bigPageAllocator)
            ++bigBlocks;
        else if (b->getPageAllocator() == &m_smallPageAllocator)
            ++smallBlocks;

        // The first matching state wins, and each branch ends the line begun above. Frozen, fixed
        // and frozenAlloc blocks count as wholly used, even a fixed block with no page handed out.
        if (b->frozen()) {
            std::puts("*Frozen");
            used += b->totalSize();
        } else if (b->isFixed()) {
            std::printf("#Fixed-%ld\n", elementSize);
            used += b->totalSize();
            ++fixedCount;
        } else if (b->frozenAlloc()) {
            std::puts("*frozenAlloc");
            used += b->totalSize();
        } else if (b->numFreed() > 0) {
            // With 3 elements of 65536 bytes allocated and 29 free this prints 65536-3/32, and
            // 196608 bytes are added to the used total.
            std::printf("%ld-%d/%d\n", elementSize, b->numAllocated(), b->numAllocated() + b->numFreed());
            used += b->elementSize() * uint64_t(b->numAllocated());
        } else {
            std::printf("%ld-(Free=0)\n", elementSize);
            // A full page block is all used; an empty block holds nothing.
            if (b->getPageAllocator())
                used += b->totalSize();
        }
    }

    std::printf("---Big Allocators is %ld/%ld(bigPage/free).\n", bigBlocks,
                listLength(m_bigPageAllocator.getFreeBlockAllocators()));
    std::printf("---Small Allocators is %ld/%ld(smallPage/free).\n", smallBlocks,
                listLength(m_smallPageAllocator.getFreeBlockAllocators()));
    std::printf("---Fixed Big Free Allocators is %ld.\n", listLength(m_bigPageAllocator.getFixedBlockAllocators()));
    std::printf("---Empty Big Allocators is %ld.\n", listLength(s_emptyBlockAllocatorHead));
    // Below 1 MiB the used figure would shift down to 0M, so it is given in KiB. For example,
    // 196608 bytes used of 2097152 print as 2M, 192K and 9.38%.
    if (used < kMiB)
        std::printf("---------------Big Total Size = %ldM, Used = %ldK (%.2f%%)---------------------------------\n",
                    long(total >> 20), long(used / kKiB), percent(used, total));
    else
        std::printf("---------------Big Total Size = %ldM, Used = %ldM (%.2f%%)---------------------------------\n",
                    long(total >> 20), long(used >> 20), percent(used, total));
    return fixedCount;
}

// Walks each tiny allocator's child chain from child(), which holds the children that have
// storage; spare children are not on it and do not appear. Null table entries are skipped.
void PCoreMemMgr::dumpTiny()
{
    std::puts("\n------------------------------------------------");
    std::printf("Tiny allocator count: %d.\n", 8);
    std::puts("#: TSize(M)-ESize-ACount");

    uint64_t size = 0;
    uint64_t used = 0;
    for (const PCoreTinyBlockAllocator* tiny : s_tinyBlockAllocators) {
        if (!tiny)
            continue;
        const uint64_t elementSize = tiny->elementSize();
        // Chosen once per allocator so that its heading and child lines use the same unit. The
        // division truncates, so the K figure is exact only for whole multiples of 1024.
        const bool inKiB = elementSize >= kKiB;
        if (inKiB)
            std::printf("\t->%ldK (x%d)\n", long(elementSize / kKiB), tiny->childCount());
        else
            std::printf("\t->%ld (x%d)\n", long(elementSize), tiny->childCount());
        for (const PCoreMemBlockAllocator* c = tiny->child(); c; c = c->next()) {
            const int32_t inUse = c->numAllocated();
            // Share of the child's elements in use: 25 allocated and 75 free give 25.00%.
            const double share = percent(uint64_t(inUse), uint64_t(inUse + c->numFreed()));
            if (inKiB)
                std::printf("\t\t->%ld-%ldK-%u(%.2f%%)", long(c->totalSize() >> 20), long(elementSize / kKiB),
                            unsigned(inUse), share);
            else
                std::printf("\t\t->%ld-%ld-%d(%.2f%%)", long(c->totalSize() >> 20), long(elementSize), inUse, share);
            // Both branches end the line, which the printf above left open.
            if (c->dataPtr())
                std::printf("\t0x%lx\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(c->dataPtr())));
            else
                std::puts("@(DataPtr is NULL)");
            size += c->totalSize();
            used += elementSize * uint64_t(inUse);
        }
    }
    // The used amount picks the units of both figures: 524288 used of 1048576 prints 1048576B and
    // 512K, while from 1 MiB used on they change to K and M.
    if (used < kMiB)
        std::printf("---------------Tiny Size = %ldB, Used = %ldK(%.2f%%) ---------------------------------\n",
                    long(size), long(used / kKiB), percent(used, size));
    else
        std::printf("---------------Tiny Size = %ldK, Used = %ldM(%.2f%%) ---------------------------------\n",
                    long(size / kKiB), long(used >> 20), percent(used, size));
}
