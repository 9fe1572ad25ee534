/*
 * Hands out memory from large blocks obtained from a replaceable source, falling back to that
 * source when no block will do. Two tables share the same blocks: one ordered by ladder level,
 * which drives creation and evacuation, and one ordered by address, which lets a bare pointer be
 * traced to its block on release. A request tries the tiny classes, then a whole block by level,
 * then the system; image pages go through the two page allocators instead. Public entry points
 * take the manager lock before touching the shared tables, and startup must run before any of this
 * replaces the plain system calls.
 */
#include "PCoreMemMgr.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "PCoreMemBlockAllocator.h"
#include "PCoreMemLock.h"
#include "PCorePageCache.h"
#include "PCorePagePopulate.h"
#include "PCorePageRelease.h"
#include "PCoreTinyBlockAllocator.h"
#include "qoMemAllocator.h"

std::array<PCoreMemLevel, kMemLevelCount> MEM_LEVEL_TABLE = PCoreMemSetup::standard().levels;
int32_t LeveLStartIndex[kMemLevelCount] = {};
uint16_t MEM_TREE_ALLOC_MASK = 0;

namespace {

// Requests strictly below it go to the tiny classes.
const uint64_t MEM_TINY_LIMIT = 262144;
// Must stay in ascending order, since allocTiny walks it by index. The last entry equals
// MEM_TINY_LIMIT, so any request below the limit fits at least one class.
constexpr uint64_t kTinyElementSizes[8] = {32, 128, 512, 1024, 4096, 16384, 65536, 262144};
constexpr int kTinyClass4096 = 4;
constexpr int kLastTinyClass = 7;
constexpr int kLastLevel = kMemLevelCount - 1;
constexpr uint64_t kMinBudgetMB = 1536;
constexpr uint64_t kInitialBudgetMB = 4096;
// A small request may take a larger block only up to this many times its size.
constexpr uint64_t kWasteFactor = 5;
// Level-7 blocks created before large levels are tried again.
constexpr int32_t kLargeRetryAfter = 100;
constexpr int32_t kLargePreferredAfter = 200;
// Bits 0 to 6, leaving out bit 7 of the last level, which may grow past its maxCount and is
// therefore not governed by the mask.
constexpr uint16_t kLargeLevelMask = 0x7f;

uintptr_t address(const void* p)
{
    return reinterpret_cast<uintptr_t>(p);
}

// Returns null instead of throwing, and does not release data in that case: the caller still owns
// it and must give it back. The flag is put back to its previous value, not to false, because
// init() calls this with the flag already raised and needs it to stay so.
PCoreMemBlockAllocator* newBlockObject(void* data, uint64_t size)
{
    const bool previous = PCoreMemMgr::setUseSystemOperator(true);
    PCoreMemBlockAllocator* block = new (std::nothrow) PCoreMemBlockAllocator(data, size, 0);
    PCoreMemMgr::setUseSystemOperator(previous);
    return block;
}

PCorePageCache* noPageCache()
{
    return PCoreNoPageCache::theOne();
}

uint64_t lastLevelBlockSize()
{
    return MEM_LEVEL_TABLE[kLastLevel].blockSize;
}

} // namespace

bool PCoreMemMgr::s_enabled = false;
// Counted in MiB, like s_allocatedMem, against which it is compared.
uint64_t PCoreMemMgr::s_maxMemSize = kInitialBudgetMB;
int32_t PCoreMemMgr::s_maxMemBlockCount = kInitialBudgetMB >> 1;
uint64_t PCoreMemMgr::s_allocatedMem = 0;
// Indexed by slot: each level owns a contiguous range beginning at LeveLStartIndex, so there can
// be null entries wherever a level has not used its reserve.
PCoreMemBlockAllocator** PCoreMemMgr::s_blockAllocators = nullptr;
int32_t PCoreMemMgr::s_allocatorCount = 0;
// The same block pointers in ascending address order and without gaps; it owns nothing of its own.
PCoreMemBlockAllocator** PCoreMemMgr::s_sortedBlockAllocators = nullptr;
int32_t PCoreMemMgr::s_sortedAllocatorCount = 0;
PCoreMemBlockAllocator* PCoreMemMgr::s_emptyBlockAllocatorHead = nullptr;
PCoreMemBlockAllocator* PCoreMemMgr::s_emptyBlockAllocatorTail = nullptr;
PCoreTinyBlockAllocator* PCoreMemMgr::s_tinyBlockAllocators[8] = {};
PCorePageAllocator PCoreMemMgr::m_bigPageAllocator;
PCorePageAllocator PCoreMemMgr::m_smallPageAllocator;
int32_t PCoreMemMgr::s_fixedMemLockCount = 0;
// True until startup finishes, because before that the manager has no tables to serve from.
bool PCoreMemMgr::s_useSystemNew = true;
PCoreMemSetup PCoreMemMgr::s_setup = PCoreMemSetup::standard();
PCorePageCache* (*PCoreMemMgr::s_pageCacheProvider)() = &noPageCache;

// ---- start-up -------------------------------------------------------------

bool PCoreMemMgr::enabledByEnvironment()
{
    return std::getenv("IKZ_DISABLE_MEMMGMT") == nullptr;
}

void PCoreMemMgr::startup(bool enable)
{
    // Comes before the early return, so the lock exists even when the manager stays disabled. A
    // second call after a successful start changes nothing else.
    PCoreMemLock::mutex();
    if (!enable || s_enabled)
        return;

    // 64-bit throughout: KiB of a large machine overflow 32 bits.
    uint64_t budget = s_setup.budgetMB;
    // Three quarters of the physical memory, in MiB, but not less than the minimum. With 16 GiB,
    // 16777216 KiB become 16384 MiB and the budget is 12288; with 1 GiB the result of 768 is
    // raised to 1536. A budget given in the setup is taken as it is, without the minimum.
    if (budget == 0)
        budget = std::max<uint64_t>(((s_setup.physicalMemoryKiB() >> 10) * 3) >> 2, kMinBudgetMB);
    s_maxMemSize = budget;

    // The table must hold at least the slots the large levels reserve.
    int64_t reserved = 0;
    // Uses the same max(maxCount, 1) as init(), which hands out the slots; if the two differed,
    // init() could write beyond the tables.
    for (const PCoreMemLevel& level : s_setup.levels)
        reserved += std::max(level.maxCount, 1);
    // One slot for every 2 MiB of budget, so 12288 MiB give 6144 slots unless the levels reserve
    // more.
    const int64_t slots = std::max<int64_t>(int64_t(budget >> 1), reserved);
    s_maxMemBlockCount = int32_t(std::min<int64_t>(slots, INT32_MAX));

    MEM_LEVEL_TABLE = s_setup.levels;
    for (PCoreMemLevel& level : MEM_LEVEL_TABLE)
        level.count = 0;

    // The tables are built before the hook is installed, and s_enabled is set last: an allocation
    // arriving through the hook in between still goes to the system. Memory obtained before this
    // point can be freed later, since no block contains it and free() passes it on to the system.
    init();
    qoMemAllocator::setMemAllocator(static_cast<void* (*)(size_t)>(&PCoreMemMgr::alloc),
                                    &PCoreMemMgr::realloc, &PCoreMemMgr::free);
    s_useSystemNew = false;
    s_enabled = true;
}

// Builds only what is absent, so alloc() and allocPage() can call it each time at little cost. If
// either table could not be allocated, both are dropped and a later call tries again.
void PCoreMemMgr::init()
{
    const bool previous = setUseSystemOperator(true);
    if (!s_blockAllocators) {
        s_blockAllocators = static_cast<PCoreMemBlockAllocator**>(
            std::calloc(size_t(s_maxMemBlockCount), sizeof(PCoreMemBlockAllocator*)));
        s_sortedBlockAllocators = static_cast<PCoreMemBlockAllocator**>(
            std::calloc(size_t(s_maxMemBlockCount), sizeof(PCoreMemBlockAllocator*)));
        if (!s_blockAllocators || !s_sortedBlockAllocators) {
            std::free(s_blockAllocators);
            std::free(s_sortedBlockAllocators);
            s_blockAllocators = s_sortedBlockAllocators = nullptr;
        } else {
            m_bigPageAllocator.setBigPage(true);
            m_smallPageAllocator.setBigPage(false);
            for (int j = 0; j < kMemLevelCount; ++j) {
                PCoreMemLevel& level = MEM_LEVEL_TABLE[j];
                // Gives the level its range of slots. With maxCounts of 2, 0 and 3 the ranges
                // start at 0, 2 and 3, since a level without blocks still occupies one slot. The
                // last level comes at the end, so it alone can extend the table later.
                LeveLStartIndex[j] = s_allocatorCount;
                const int32_t first = s_allocatorCount;
                s_allocatorCount += std::max(level.maxCount, 1);
                // A level whose first block cannot be had keeps its slots and
                // may try again later.
                if (level.maxCount > 0)
                    if (void* data = s_setup.source.alloc(level.blockSize)) {
                        PCoreMemBlockAllocator* block = newBlockObject(data, level.blockSize);
                        if (!block) {
                            s_setup.source.free(data);
                        } else {
                            s_blockAllocators[first] = block;
                            insertSorted(block);
                            addEmptyBlockAllocator(block);
                            level.count = 1;
                            s_allocatedMem += level.blockSize >> 20;
                        }
                    }
                // Also covers a level whose first block could not be had, which leaves it open to
                // createLargeAllocator later.
                if (level.count < level.maxCount)
                    MEM_TREE_ALLOC_MASK |= uint16_t(1u << j);
            }
        }
    }
    if (!s_tinyBlockAllocators[0])
        for (int i = 0; i < 8; ++i)
            s_tinyBlockAllocators[i] = new PCoreTinyBlockAllocator(kTinyElementSizes[i]);
    setUseSystemOperator(previous);
}

// ---- the tables ------------------------------------------------------------

PCoreMemBlockAllocator* PCoreMemMgr::blockAt(int slot)
{
    return slot >= 0 && slot < s_allocatorCount && s_blockAllocators ? s_blockAllocators[slot] : nullptr;
}

PCoreTinyBlockAllocator* PCoreMemMgr::tinyAllocator(int index)
{
    return index >= 0 && index < 8 ? s_tinyBlockAllocators[index] : nullptr;
}

// Binary search over the address table, which works because blocks do not overlap. For blocks at
// 0x1000 and 0x5000, both 0x1000 long, p = 0x3000 lies past the first and before the second, so
// the search ends with lo = 1: null, and index 1 as the place to insert.
PCoreMemBlockAllocator* PCoreMemMgr::findAllocator(void* p, int& index)
{
    index = 0;
    if (s_sortedAllocatorCount == 0)
        return nullptr;
    // Shortcut for addresses beyond the highest block, where a new block would be appended.
    const PCoreMemBlockAllocator* last = s_sortedBlockAllocators[s_sortedAllocatorCount - 1];
    if (address(p) >= address(last->dataPtr()) + last->totalSize()) {
        index = s_sortedAllocatorCount;
        return nullptr;
    }
    int lo = 0;
    int hi = s_sortedAllocatorCount - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        PCoreMemBlockAllocator* block = s_sortedBlockAllocators[mid];
        if (address(p) < address(block->dataPtr())) {
            hi = mid - 1;
        } else if (address(p) - address(block->dataPtr()) >= block->totalSize()) {
            lo = mid + 1;
        } else {
            index = mid;
            return block;
        }
    }
    index = lo;
    return nullptr;
}

// The block must not be in the table yet, and the table needs one spare entry. findAllocator finds
// no owner for the new address and leaves the insertion position in index; memmove is needed
// because the shifted ranges overlap.
void PCoreMemMgr::insertSorted(PCoreMemBlockAllocator* block)
{
    int index = 0;
    findAllocator(block->dataPtr(), index);
    std::memmove(s_sortedBlockAllocators + index + 1, s_sortedBlockAllocators + index,
                 size_t(s_sortedAllocatorCount - index) * sizeof(PCoreMemBlockAllocator*));
    s_sortedBlockAllocators[index] = block;
    ++s_sortedAllocatorCount;
}

// Level starts ascend, so the last start not above the slot wins. Slots added beyond the reserved
// ones therefore belong to the last level.
int PCoreMemMgr::levelOfSlot(int slot)
{
    int level = 0;
    for (int j = 0; j < kMemLevelCount; ++j)
        if (LeveLStartIndex[j] <= slot)
            level = j;
    return level;
}

// Tells whether a block may be emptied or taken: not part of the fixed reserve, not handed out
// whole, and not in the middle of an evacuation. Accepts null, since reserved slots may hold no
// block.
bool PCoreMemMgr::eligible(const PCoreMemBlockAllocator* block)
{
    return block && !block->isFixed() && !block->frozen() && !block->frozenAlloc();
}

// ---- the empty list --------------------------------------------------------

PCoreMemBlockAllocator* PCoreMemMgr::findEmptyBlockAllocator(uint64_t size)
{
    // Zero means any size, which yields the newest entry, or null when the list is empty.
    if (size == 0)
        return s_emptyBlockAllocatorHead;
    // A block still under evacuation is not free for the taking yet.
    for (PCoreMemBlockAllocator* b = s_emptyBlockAllocatorHead; b; b = b->next())
        if (b->totalSize() == size && !b->frozenAlloc())
            return b;
    return nullptr;
}

// The block must not already be linked, or its neighbours would keep stale links. Clearing the
// page allocator matters too: getDataSize and returnFreeMemoryToSystem use it to tell a page block
// from an empty one.
void PCoreMemMgr::addEmptyBlockAllocator(PCoreMemBlockAllocator* block)
{
    block->setPageAllocator(nullptr);
    block->setPrev(nullptr);
    block->setNext(s_emptyBlockAllocatorHead);
    if (s_emptyBlockAllocatorHead)
        s_emptyBlockAllocatorHead->setPrev(block);
    else
        s_emptyBlockAllocatorTail = block;
    s_emptyBlockAllocatorHead = block;
}

// Does nothing for a block that is not listed, recognised by having no predecessor and not being
// the head. Callers may thus pass a block without checking, provided the links of unlisted blocks
// stay null, which the last two lines ensure.
void PCoreMemMgr::removeEmptyBlockAllocator(PCoreMemBlockAllocator* block)
{
    PCoreMemBlockAllocator* before = block->prev();
    PCoreMemBlockAllocator* after = block->next();
    if (before)
        before->setNext(after);
    else if (s_emptyBlockAllocatorHead == block)
        s_emptyBlockAllocatorHead = after;
    else
        return;   // not in the list
    if (after)
        after->setPrev(before);
    else
        s_emptyBlockAllocatorTail = before;
    block->setPrev(nullptr);
    block->setNext(nullptr);
}

// ---- creating blocks -------------------------------------------------------

PCoreMemBlockAllocator* PCoreMemMgr::createAllocatorByLevel(int level)
{
    if (level < 0)
        level = kLastLevel;
    if (level > kLastLevel || !s_blockAllocators)
        return nullptr;
    // Tested before the new block counts, so the total may pass the budget by
    // less than one block.
    if (s_allocatedMem >= s_maxMemSize)
        return nullptr;
    PCoreMemLevel& row = MEM_LEVEL_TABLE[level];
    // Blocks stay in their slots for good, so a level's count is also the offset of its next free
    // slot.
    const int32_t slot = LeveLStartIndex[level] + row.count;
    // The last level may outgrow its maxCount, and is refused only when it has to extend a table
    // that is already at its maximum. A larger level must stop at maxCount, because the following
    // slot belongs to the next level.
    if (level == kLastLevel) {
        if (slot >= s_allocatorCount && s_allocatorCount >= s_maxMemBlockCount)
            return nullptr;
    } else if (row.count >= row.maxCount) {
        return nullptr;
    }
    void* data = s_setup.source.alloc(row.blockSize);
    if (!data)
        return nullptr;
    PCoreMemBlockAllocator* block = newBlockObject(data, row.blockSize);
    if (!block) {
        s_setup.source.free(data);
        return nullptr;
    }
    s_blockAllocators[slot] = block;
    insertSorted(block);
    addEmptyBlockAllocator(block);
    ++row.count;
    if (row.count >= row.maxCount)
        MEM_TREE_ALLOC_MASK &= uint16_t(~(1u << level));
    // True when the last level has used up its reserve and the new block was placed just past the
    // end.
    if (level == kLastLevel && slot == s_allocatorCount)
        ++s_allocatorCount;
    s_allocatedMem += row.blockSize >> 20;
    return block;
}

// Goes from the largest level downwards and skips full ones by the mask. When the source cannot
// supply a large block, the next smaller level is tried.
PCoreMemBlockAllocator* PCoreMemMgr::createLargeAllocator()
{
    for (int j = 0; j < kLastLevel; ++j)
        if (MEM_TREE_ALLOC_MASK & (1u << j))
            if (PCoreMemBlockAllocator* block = createAllocatorByLevel(j))
                return block;
    return nullptr;
}

// Holds large blocks back until enough last-level ones exist. With 150 of those,
// tryToCreateLargeAllocator goes ahead at its threshold of 100, while createAllocator, at 200,
// still makes another last-level block.
PCoreMemBlockAllocator* PCoreMemMgr::createLargeAllocatorAfter(int level7Threshold)
{
    if ((MEM_TREE_ALLOC_MASK & kLargeLevelMask) == 0 || MEM_LEVEL_TABLE[kLastLevel].count < level7Threshold)
        return nullptr;
    return createLargeAllocator();
}

PCoreMemBlockAllocator* PCoreMemMgr::tryToCreateLargeAllocator()
{
    return createLargeAllocatorAfter(kLargeRetryAfter);
}

PCoreMemBlockAllocator* PCoreMemMgr::createAllocator()
{
    if (PCoreMemBlockAllocator* block = createLargeAllocatorAfter(kLargePreferredAfter))
        return block;
    return createAllocatorByLevel(kLastLevel);
}

// Tries the cheapest means first: a block already empty, a new one within maxCount, then
// evacuation. The result is neither frozen nor taken off the empty list; that is left to the
// caller, which must hold the lock throughout.
PCoreMemBlockAllocator* PCoreMemMgr::findFreeAllocator(int level)
{
    if (level < 0 || level > kLastLevel)
        return nullptr;
    const PCoreMemLevel& row = MEM_LEVEL_TABLE[level];
    const int32_t first = LeveLStartIndex[level];
    const int32_t end = first + row.count;

    for (int32_t s = first; s < end; ++s)
        if (eligible(s_blockAllocators[s]) && s_blockAllocators[s]->numAllocated() == 0)
            return s_blockAllocators[s];

    if (row.count < row.maxCount)
        if (PCoreMemBlockAllocator* block = createAllocatorByLevel(level))
            return block;

    PCorePageCache* cache = pageCache();
    // The block with the fewest pages in use is the least work to move out.
    PCoreMemBlockAllocator* fewest = nullptr;
    for (int32_t s = first; s < end; ++s) {
        PCoreMemBlockAllocator* b = s_blockAllocators[s];
        if (eligible(b) && (!fewest || b->numAllocated() < fewest->numAllocated()))
            fewest = b;
    }
    if (fewest) {
        pageOut(cache, fewest);
        // Tested again because the cache may decline or leave some pages behind; a completed call
        // does not prove the block is empty.
        if (eligible(fewest) && fewest->numAllocated() == 0)
            return fewest;
    }

    // At the smallest block size, any listed empty block of that size will do, and failing that
    // the last level may grow beyond its maxCount. The remaining blocks are not evacuated in this
    // case.
    if (row.blockSize == lastLevelBlockSize()) {
        if (PCoreMemBlockAllocator* block = findEmptyBlockAllocator(row.blockSize))
            return block;
        return createAllocatorByLevel(kLastLevel);
    }

    // Larger levels cannot grow further, so their eligible blocks are evacuated in slot order
    // until one comes out empty.
    for (int32_t s = first; s < end; ++s) {
        PCoreMemBlockAllocator* b = s_blockAllocators[s];
        if (!eligible(b))
            continue;
        pageOut(cache, b);
        if (eligible(b) && b->numAllocated() == 0)
            return b;
    }
    return nullptr;
}

// ---- allocation ------------------------------------------------------------

void* PCoreMemMgr::systemAlloc(size_t size)
{
    return s_setup.source.alloc(size);
}

void PCoreMemMgr::systemFree(void* p)
{
    s_setup.source.free(p);
}

void* PCoreMemMgr::alloc(size_t size)
{
    uint64_t actual = 0;
    return alloc(size, actual, false);
}

void* PCoreMemMgr::alloc(uint64_t size, uint64_t& actual, bool force)
{
    actual = size;
    if (!s_enabled)
        return systemAlloc(size);
    // allocTiny, _alloc and allocators called below lock again on the same thread, so the manager
    // lock has to permit nesting.
    PCoreMemLock lock(true);
    lock.lock();
    init();

    // When all suitable tiny classes fail, the request continues below and may end up with a whole
    // block.
    if (size < MEM_TINY_LIMIT)
        if (void* p = allocTiny(size))
            return p;
    if (size > MEM_LEVEL_TABLE[0].blockSize)
        return systemAlloc(size);

    const uint64_t smallest = lastLevelBlockSize();
    // Frozen marks the block as handed out whole: eligible() then rejects it, and freeTiny
    // recognises its start address as the thing to release. actual grows to the full block size,
    // since the caller owns all of it.
    auto takeWhole = [&actual](PCoreMemBlockAllocator* block) {
        block->setFrozen(true);
        removeEmptyBlockAllocator(block);
        actual = block->totalSize();
        return block->dataPtr();
    };
    if (size == smallest) {
        PCoreMemBlockAllocator* block = findEmptyBlockAllocator(smallest);
        if (!block)
            block = createAllocatorByLevel(kLastLevel);
        if (block)
            return takeWhole(block);
    }
    if (void* p = _alloc(size, actual, force))
        return p;
    if (size <= smallest)
        if (PCoreMemBlockAllocator* block = createAllocatorByLevel(kLastLevel))
            return takeWhole(block);
    // The system is asked before the size rule is lifted, so a modest request occupies a much
    // larger block only once the system has refused as well. If force was already set, nothing is
    // left to try.
    if (void* p = systemAlloc(size))
        return p;
    if (!force)
        return _alloc(size, actual, true);
    return nullptr;
}

void* PCoreMemMgr::allocTiny(uint64_t size)
{
    // A tiny class that needs storage takes the manager lock inside its own
    // mutex; holding the manager lock first keeps that order for every caller.
    PCoreMemLock lock(true);
    lock.lock();
    // Picks the smallest class that fits, starting from the middle or the top to shorten the walk.
    // 600 bytes start at 4096 and step down to 1024, as 512 is too small; 5000 bytes start at
    // 262144 and stop at 16384.
    int start = size <= kTinyElementSizes[kTinyClass4096] ? kTinyClass4096 : kLastTinyClass;
    while (start > 0 && kTinyElementSizes[start - 1] >= size)
        --start;
    // A class that cannot supply an element passes the request to the next larger one.
    for (int i = start; i <= kLastTinyClass; ++i)
        if (s_tinyBlockAllocators[i])
            if (void* p = s_tinyBlockAllocators[i]->alloc())
                return p;
    return nullptr;
}

void* PCoreMemMgr::_alloc(uint64_t size, uint64_t& actual, bool force)
{
    // Evacuation calls the page cache, which runs only under the manager lock.
    PCoreMemLock lock(true);
    lock.lock();
    // Levels run from large to small, so searching backwards finds the smallest block that fits;
    // the next loop then climbs to larger blocks if that level yields none. A size above the
    // largest block leaves fit at -1 and the result null.
    int fit = -1;
    for (int j = kLastLevel; j >= 0 && fit < 0; --j)
        if (MEM_LEVEL_TABLE[j].blockSize >= size)
            fit = j;
    PCoreMemBlockAllocator* block = nullptr;
    for (int j = fit; j >= 0 && !block; --j)
        block = findFreeAllocator(j);
    if (!block)
        return nullptr;
    // For a 10 MiB request the limit is 50 MiB, so a 64 MiB block is refused unless force is set.
    // Blocks of the smallest size are exempt, as nothing smaller could be offered. A refused block
    // is left unfrozen for others.
    if (!force && block->totalSize() != lastLevelBlockSize() && block->totalSize() > kWasteFactor * size)
        return nullptr;
    block->setFrozen(true);
    removeEmptyBlockAllocator(block);
    actual = block->totalSize();
    return block->dataPtr();
}

void* PCoreMemMgr::allocPage(PCorePageAllocator& pages, uint64_t pageBytes, bool allowPageOut, bool fixed)
{
    if (!s_enabled)
        return systemAlloc(pageBytes);
    void* page = nullptr;
    // Stays 0 when there is no page or no block contains it, and then nothing is populated.
    uint64_t fresh = 0;
    {
        PCoreMemLock lock(true);
        lock.lock();
        init();
        page = pages.alloc(allowPageOut, fixed);
        int index = 0;
        if (PCoreMemBlockAllocator* block = page ? findAllocator(page, index) : nullptr)
            fresh = block->freshRunAt(page, PCorePagePopulate::kWindowBytes);
    }
    // Outside the lock: the block stays mapped, and making its pages resident
    // changes no byte that another thread may already have written there.
    if (fresh > 0)
        PCorePagePopulate::populateSoon(page, size_t(fresh));
    return page;
}

void* PCoreMemMgr::allocBigPage(bool allowPageOut, bool fixed)
{
    return allocPage(m_bigPageAllocator, PCorePageAllocator::kBigPageBytes, allowPageOut, fixed);
}

void* PCoreMemMgr::allocSmallPage(bool allowPageOut, bool fixed)
{
    return allocPage(m_smallPageAllocator, PCorePageAllocator::kSmallPageBytes, allowPageOut, fixed);
}

// ---- release ---------------------------------------------------------------

bool PCoreMemMgr::free(void* p, size_t)
{
    if (!p)
        return false;
    if (!s_enabled) {
        systemFree(p);
        return true;
    }
    PCoreMemLock lock(true);
    lock.lock();
    // The tiny classes must be asked first: their storage can itself lie in one of the manager's
    // blocks, where findAllocator would mistake an element for a page or for the whole block.
    for (PCoreTinyBlockAllocator* tiny : s_tinyBlockAllocators)
        if (tiny && tiny->free(p))
            return true;
    freeTiny(p);
    return true;
}

void PCoreMemMgr::freeTiny(void* p)
{
    int index = 0;
    PCoreMemBlockAllocator* block = findAllocator(p, index);
    if (!block) {
        systemFree(p);
        return;
    }
    if (block->frozen()) {
        // Only the start of a whole block releases it; a pointer into its middle
        // is not the system's either, so it is left alone.
        if (block->dataPtr() == p) {
            block->setFrozen(false);
            addEmptyBlockAllocator(block);
            m_bigPageAllocator.forgetCurrent();
        }
        return;
    }
    // The allocator recorded in the block decides, and the small one only stands in when none is
    // recorded. The block itself says whether it is fixed, as free() has no such argument.
    PCorePageAllocator* owner = block->getPageAllocator();
    (owner ? *owner : m_smallPageAllocator).free(block, p, block->isFixed(), s_fixedMemLockCount);
}

// For pages only, so the tiny classes are not consulted. The block's recorded allocator takes
// precedence over fallback, which means a page reaches its owner even when released through the
// function for the other size.
void PCoreMemMgr::releasePage(void* p, PCorePageAllocator& fallback, bool fixed)
{
    if (!p)
        return;
    if (!s_enabled) {
        systemFree(p);
        return;
    }
    PCoreMemLock lock(true);
    lock.lock();
    int index = 0;
    PCoreMemBlockAllocator* block = findAllocator(p, index);
    if (!block) {
        systemFree(p);
        return;
    }
    // A page the block refuses lies in the manager's memory all the same, so it
    // must never reach the system free.
    PCorePageAllocator* owner = block->getPageAllocator();
    (owner ? *owner : fallback).free(block, p, fixed, s_fixedMemLockCount);
}

void PCoreMemMgr::freeBigPage(void* p, bool fixed)
{
    releasePage(p, m_bigPageAllocator, fixed);
}

void PCoreMemMgr::freeSmallPage(void* p)
{
    releasePage(p, m_smallPageAllocator, false);
}

// ---- sizes and reallocation ------------------------------------------------

uint64_t PCoreMemMgr::getDataSize(void* p)
{
    if (!p)
        return 0;
    PCoreMemLock lock(true);
    lock.lock();
    // Reports the capacity of the class, not the size once asked for: a 600-byte request served by
    // the 1024 class gives 1024.
    for (PCoreTinyBlockAllocator* tiny : s_tinyBlockAllocators)
        if (tiny && tiny->isInside(p))
            return tiny->elementSize();
    int index = 0;
    const PCoreMemBlockAllocator* block = findAllocator(p, index);
    if (!block)
        return 0;
    if (block->frozen() || !block->getPageAllocator())
        return block->totalSize();
    return block->elementSize();
}

void* PCoreMemMgr::realloc(void* p, size_t size)
{
    if (!s_enabled)
        return s_setup.source.realloc(p, size);
    PCoreMemLock lock(true);
    lock.lock();
    if (!p)
        return alloc(size);
    const uint64_t held = getDataSize(p);
    // Not the manager's memory, perhaps obtained before startup, so it stays with the system.
    if (held == 0)
        return s_setup.source.realloc(p, size);
    // Growth within the capacity held costs nothing: 600 bytes in a 1024-byte element can become
    // 1000 in place. A size of 0 also lands here and returns p without freeing it.
    if (held >= size)
        return p;
    void* q = alloc(size);
    // As with the standard realloc, failure leaves p valid and still owned by the caller.
    if (!q)
        return nullptr;
    // held is less than size here, so copying the whole old capacity fits in q.
    std::memcpy(q, p, held);
    free(p, held);
    return q;
}

// ---- evacuation ------------------------------------------------------------

PCorePageCache* PCoreMemMgr::pageCache()
{
    // The provider may create the cache during this call, and its objects should not come from the
    // manager that is about to evacuate.
    const bool previous = setUseSystemOperator(true);
    PCorePageCache* cache = s_pageCacheProvider();
    setUseSystemOperator(previous);
    return cache;
}

void PCoreMemMgr::setPageCacheProvider(PCorePageCache* (*provider)())
{
    s_pageCacheProvider = provider ? provider : &noPageCache;
}

// True means that the cache was asked to move the pages, not that the block is now empty, so
// callers check numAllocated afterwards. The value CanPageOut stores in which is handed on to
// PageOut unchanged.
bool PCoreMemMgr::pageOut(PCorePageCache* cache, PCoreMemBlockAllocator* block)
{
    if (!cache || !block)
        return false;
    char* begin = static_cast<char*>(block->dataPtr());
    char* end = begin + block->totalSize();
    const int count = block->numAllocated();
    int which = 0;
    if (!cache->CanPageOut(begin, end, count, which))
        return false;
    // No page may be placed in the block while its pages move out.
    block->setFrozenAlloc(true);
    cache->PageOut(begin, end, count, which);
    block->setFrozenAlloc(false);
    return true;
}

// Stops with false at the first block that keeps pages, leaving later slots untouched. Blocks that
// are fixed, frozen or already being evacuated are passed over and do not affect the result.
bool PCoreMemMgr::pageOutAll()
{
    PCoreMemLock lock(true);
    lock.lock();
    PCorePageCache* cache = pageCache();
    if (!cache)
        return true;
    for (int slot = 0; slot < s_allocatorCount; ++slot) {
        PCoreMemBlockAllocator* block = s_blockAllocators[slot];
        if (!eligible(block))
            continue;
        pageOut(cache, block);
        if (block->numAllocated() > 0)
            return false;
    }
    return true;
}

// Takes no lock itself, so the caller must hold it. An eligible block that is already empty is
// returned at once; otherwise blocks are evacuated in slot order until one is empty, which can
// move out pages of several blocks on the way.
PCoreMemBlockAllocator* PCoreMemMgr::getEmptyAllocatorByPagingOutOther()
{
    PCorePageCache* cache = pageCache();
    // Slot 0, the first and largest block, is never chosen here.
    for (int slot = 1; slot < s_allocatorCount; ++slot) {
        PCoreMemBlockAllocator* block = s_blockAllocators[slot];
        if (!eligible(block))
            continue;
        if (block->numAllocated() == 0)
            return block;
        if (pageOut(cache, block) && eligible(block) && block->numAllocated() == 0)
            return block;
    }
    return nullptr;
}

// ---- the fixed reserve -----------------------------------------------------

void PCoreMemMgr::lockFixedAllocators(uint64_t bytes)
{
    if (!s_enabled)
        return;
    PCoreMemLock lock(true);
    lock.lock();
    // Only the outermost call sets the reserve: after a lock for 100 bytes, a nested one for 500
    // just raises the count. An outermost call with 0 bytes counts too, so calls nested in it
    // reserve nothing.
    if (s_fixedMemLockCount++ == 0 && bytes > 0)
        m_bigPageAllocator.reserveFixedBlockAllocators(bytes);
}

void PCoreMemMgr::unlockFixedAllocators()
{
    if (!s_enabled)
        return;
    PCoreMemLock lock(true);
    lock.lock();
    // The first test keeps an unmatched unlock from driving the count below zero, which would
    // spoil the next outermost lock.
    if (s_fixedMemLockCount > 0 && --s_fixedMemLockCount == 0)
        m_bigPageAllocator.releaseFixedBlockAllocators();
}

// ---- giving memory back ----------------------------------------------------

void PCoreMemMgr::returnFreeMemoryToSystem()
{
    if (s_enabled) {
        PCoreMemLock lock(true);
        lock.lock();
        // An empty block holds nothing it needs again: whoever takes it next
        // cuts it afresh.  A page block keeps its pages in use and the links
        // of its free ones; one under evacuation is left to the evacuation.
        for (PCoreMemBlockAllocator* b = s_emptyBlockAllocatorHead; b; b = b->next())
            if (!b->frozenAlloc())
                PCorePageRelease::release(b->dataPtr(), size_t(b->totalSize()));
        // Blocks on the empty list have no page allocator, so this loop does not treat them a
        // second time.
        for (int slot = 0; slot < s_allocatorCount; ++slot) {
            const PCoreMemBlockAllocator* b = s_blockAllocators[slot];
            if (b && b->getPageAllocator() && !b->frozenAlloc())
                b->returnFreeElements();
        }
    }
    // Runs even when the manager is disabled, and after the lock has been released.
    PCoreSystemTrim();
}

// ---- figures ---------------------------------------------------------------

uint64_t PCoreMemMgr::pageMemory()
{
    if (!s_enabled)
        return 0;
    PCoreMemLock lock(true);
    lock.lock();
    uint64_t bytes = 0;
    for (int slot = 0; slot < s_allocatorCount; ++slot) {
        const PCoreMemBlockAllocator* block = s_blockAllocators[slot];
        // A frozen block is handed out whole and has no pages to count; an empty one simply adds
        // 0.
        if (block && !block->frozen())
            bytes += block->elementSize() * uint64_t(block->numAllocated());
    }
    return bytes;
}

// Returning the old value lets callers nest: each restores what it found, and only the outermost
// one really lowers the flag.
bool PCoreMemMgr::setUseSystemOperator(bool useSystem)
{
    const bool previous = s_useSystemNew;
    s_useSystemNew = useSystem;
    return previous;
}

// ---- tests -----------------------------------------------------------------

void PCoreMemMgr::resetForTests(const PCoreMemSetup& setup)
{
    // The hook goes first, so that new foundation allocations no longer reach tables being torn
    // down.
    qoMemAllocator::setMemAllocator(nullptr, nullptr, nullptr);
    // The address table is used because it lists the existing blocks without gaps. The data goes
    // back to the source it came from, so s_setup may be replaced only after this loop.
    for (int i = 0; i < s_sortedAllocatorCount; ++i) {
        s_setup.source.free(s_sortedBlockAllocators[i]->dataPtr());
        delete s_sortedBlockAllocators[i];
    }
    std::free(s_blockAllocators);
    std::free(s_sortedBlockAllocators);
    s_blockAllocators = s_sortedBlockAllocators = nullptr;
    for (PCoreTinyBlockAllocator*& tiny : s_tinyBlockAllocators) {
        delete tiny;
        tiny = nullptr;
    }
    s_allocatorCount = s_sortedAllocatorCount = 0;
    s_emptyBlockAllocatorHead = s_emptyBlockAllocatorTail = nullptr;
    std::fill(std::begin(LeveLStartIndex), std::end(LeveLStartIndex), 0);
    MEM_TREE_ALLOC_MASK = 0;
    m_bigPageAllocator = PCorePageAllocator();
    m_smallPageAllocator = PCorePageAllocator();
    s_fixedMemLockCount = 0;
    s_enabled = false;
    s_useSystemNew = true;
    s_maxMemSize = kInitialBudgetMB;
    s_maxMemBlockCount = kInitialBudgetMB >> 1;
    s_allocatedMem = 0;
    s_setup = setup;
    MEM_LEVEL_TABLE = setup.levels;
    s_pageCacheProvider = &noPageCache;
}
