/*
 * Serves pages from manager blocks, trying the last-used block, then its own lists, then empty or
 * new blocks, and only then paging out or the system. The free list holds ordinary blocks with
 * room left, while the fixed list holds reserved blocks whether full or not. A block that loses
 * its last page returns to the manager's empty list, except a reserved one while a fixed lock is
 * held. These lists and the empty list share the block's two links, so a block must leave one
 * before it joins another.
 */
#include "PCorePageAllocator.h"

#include "PCoreMemBlockAllocator.h"
#include "PCoreMemMgr.h"
#include "PCorePageCache.h"

namespace {

// Blocks in either frozen state can be met while walking the empty list and must be passed over.
bool takeable(const PCoreMemBlockAllocator* block)
{
    return !block->frozenAlloc() && !block->frozen();
}

PCoreMemBlockAllocator* lastOf(PCoreMemBlockAllocator* head)
{
    while (head && head->next())
        head = head->next();
    return head;
}

void moveToFront(PCoreMemBlockAllocator*& head, PCoreMemBlockAllocator* block)
{
    if (head == block)
        return;
    PCorePageAllocator::removeBlockAllocator(head, block);
    PCorePageAllocator::addBlockAllocator(head, block);
}

// No next link means the block is already last. Otherwise the list keeps at least one block after
// the removal, so last is never null, and the removal has already cleared the block's next link.
void moveToBack(PCoreMemBlockAllocator*& head, PCoreMemBlockAllocator* block)
{
    if (!block->next())
        return;
    PCorePageAllocator::removeBlockAllocator(head, block);
    PCoreMemBlockAllocator* last = lastOf(head);
    block->setPrev(last);
    last->setNext(block);
}

// Counts the reserve against what is still wanted: true once it is covered.
bool covers(uint64_t& bytes, uint64_t available)
{
    // With 5 MiB wanted, 2 MiB available leaves 3 MiB and gives false; a further 4 MiB then covers
    // it and gives true.
    if (bytes <= available)
        return true;
    bytes -= available;
    return false;
}

} // namespace

// Overwrites both links, so the block must not be in a list when it comes here.
void PCorePageAllocator::addBlockAllocator(PCoreMemBlockAllocator*& head, PCoreMemBlockAllocator* block)
{
    block->setPrev(nullptr);
    block->setNext(head);
    if (head)
        head->setPrev(block);
    head = block;
}

void PCorePageAllocator::removeBlockAllocator(PCoreMemBlockAllocator*& head, PCoreMemBlockAllocator* block)
{
    // Being neither head nor preceded means the block is in no list, which holds because removal
    // clears both links. A block of another list would pass this test, so the caller must give the
    // matching head.
    if (block != head && !block->prev())
        return;
    if (block == head) {
        head = block->next();
        if (head)
            head->setPrev(nullptr);
    } else {
        block->prev()->setNext(block->next());
        if (block->next())
            block->next()->setPrev(block->prev());
    }
    block->setPrev(nullptr);
    block->setNext(nullptr);
}

void PCorePageAllocator::take(PCoreMemBlockAllocator* block)
{
    // Leaves the empty list before the caller links the block into one of this allocator's lists.
    PCoreMemMgr::removeEmptyBlockAllocator(block);
    block->reinit(pageSize());
    block->setPageAllocator(this);
}

void PCorePageAllocator::fix(PCoreMemBlockAllocator* block)
{
    take(block);
    addBlockAllocator(m_fixedBlockAllocators, block);
    block->setFixed(true);
}

// A listed block must be unlinked by the caller first. Clearing m_current even when it is another
// block only costs the next request a list walk.
void PCorePageAllocator::giveBack(PCoreMemBlockAllocator* block)
{
    PCoreMemMgr::addEmptyBlockAllocator(block);
    m_current = nullptr;
}

// A page from here lies in no manager block.
void* PCorePageAllocator::systemPage() const
{
    return PCoreMemMgr::systemAlloc(pageSize());
}

void* PCorePageAllocator::alloc(bool allowPageOut, bool fixed)
{
    // The last-used block serves only requests of its own kind, so ordinary pages do not eat into
    // the fixed reserve.
    if (m_current && m_current->isFixed() == fixed) {
        if (void* p = m_current->alloc()) {
            // A full ordinary block leaves the free list, and free() relies on this to know when
            // to put it back. A full fixed block stays listed.
            if (!fixed && m_current->isFull()) {
                removeBlockAllocator(m_freeBlockAllocators, m_current);
                m_current = nullptr;
            }
            return p;
        }
    }
    return fixed ? allocFixed() : allocFromList(allowPageOut);
}

void* PCorePageAllocator::allocFixed()
{
    // The head is kept non-full where possible, but a block emptied while the
    // reserve was locked waits at the end: look there too before taking more.
    for (PCoreMemBlockAllocator* b = m_fixedBlockAllocators; b; b = b->next()) {
        void* p = b->alloc();
        if (!p)
            continue;
        // When the head fills and its neighbour has room, the head goes last: A, B, C becomes B,
        // C, A, and the next request succeeds at once.
        if (b == m_fixedBlockAllocators && b->isFull() && b->next() && !b->next()->isFull())
            moveToBack(m_fixedBlockAllocators, b);
        return p;
    }

    // Starts at the opposite end from allocFromList(), with the most recently emptied block.
    PCoreMemBlockAllocator* block = PCoreMemMgr::emptyListHead();
    while (block && !takeable(block))
        block = block->next();
    if (!block)
        block = PCoreMemMgr::tryToCreateLargeAllocator();
    if (!block)
        block = PCoreMemMgr::createAllocatorByLevel(-1);
    if (!block)
        block = PCoreMemMgr::getEmptyAllocatorByPagingOutOther();
    if (!block)
        return systemPage();

    fix(block);
    m_current = block;
    if (void* p = block->alloc())
        return p;
    return systemPage();
}

void* PCorePageAllocator::allocFromList(bool allowPageOut)
{
    for (PCoreMemBlockAllocator* b = m_freeBlockAllocators; b; b = b->next()) {
        if (!b->canAlloc())
            continue;
        if (void* p = b->alloc()) {
            if (b->isFull()) {
                removeBlockAllocator(m_freeBlockAllocators, b);
                m_current = nullptr;
            } else {
                m_current = b;
            }
            return p;
        }
    }

    // The longest-empty block first: recently emptied ones stay for whole-block
    // requests and the fixed reserve.
    PCoreMemBlockAllocator* block = PCoreMemMgr::emptyListTail();
    while (block && !takeable(block))
        block = block->prev();
    if (!block)
        block = PCoreMemMgr::createLargeAllocator();
    if (!block)
        block = PCoreMemMgr::createAllocatorByLevel(-1);
    if (block) {
        take(block);
        void* p = block->alloc();
        // A block that a single page fills is never listed; free() copes, since unlinking an
        // unlisted block does nothing.
        if (p && !block->isFull()) {
            addBlockAllocator(m_freeBlockAllocators, block);
            m_current = block;
        }
        return p;
    }

    m_current = nullptr;
    // The page cache asks this way while it moves pages, so null here stops one evacuation from
    // starting another.
    if (!allowPageOut)
        return nullptr;
    PCorePageCache* cache = PCoreMemMgr::pageCache();
    void* p = nullptr;
    if (cache)
        p = m_bigPage ? cache->PageOutForBigPage() : cache->PageOutForSmallPage();
    return p ? p : systemPage();
}

bool PCorePageAllocator::free(PCoreMemBlockAllocator* block, void* p, bool fixed, int fixedLockCount)
{
    if (!block)
        return false;
    // A frozen block is taken back whole, so only its start address is accepted and fixed is not
    // looked at.
    if (block->frozen()) {
        if (block->dataPtr() != p)
            return false;
        block->setFrozen(false);
        giveBack(block);
        return true;
    }
    // Only a page this allocator handed out, from the list it sits in: anything
    // else (a block of the other allocator, an empty block, a stale pointer)
    // would corrupt the lists and counts.
    if (block->getPageAllocator() != this || block->isFixed() != fixed || block->numAllocated() == 0)
        return false;
    if (!block->free(p))
        return false;

    const int32_t inUse = block->numAllocated();
    if (fixed) {
        if (inUse > 0) {
            // Now that it has room, the block goes where allocFixed() looks first.
            moveToFront(m_fixedBlockAllocators, block);
        } else if (fixedLockCount > 0) {
            // An empty reserved block stays reserved while any lock is held.
            moveToBack(m_fixedBlockAllocators, block);
        } else {
            removeBlockAllocator(m_fixedBlockAllocators, block);
            block->setFixed(false);
            giveBack(block);
        }
        return true;
    }
    if (inUse > 0) {
        // One free page straight after a free means there were none before: 31 of 32 in use
        // relists the block, while 30 of 32 means it is listed already.
        if (block->numFreed() == 1) {
            // It was full and out of the free list.
            addBlockAllocator(m_freeBlockAllocators, block);
            m_current = block;
        }
    } else {
        removeBlockAllocator(m_freeBlockAllocators, block);
        giveBack(block);
    }
    return true;
}

// Goes from cheap to costly: room in fixed blocks, empty blocks, new blocks, then blocks cleared
// by paging out. If 10 MiB are wanted and the fixed blocks have 4 MiB free, the later steps look
// for 6 MiB.
void PCorePageAllocator::reserveFixedBlockAllocators(uint64_t bytes)
{
    for (PCoreMemBlockAllocator* b = m_fixedBlockAllocators; b; b = b->next())
        if (covers(bytes, uint64_t(b->numFreed()) * b->elementSize()))
            return;

    for (PCoreMemBlockAllocator* b = PCoreMemMgr::emptyListTail(); b;) {
        // Read before fix(), which moves the block to the fixed list and rewrites its links.
        PCoreMemBlockAllocator* before = b->prev();
        if (takeable(b)) {
            fix(b);
            if (covers(bytes, b->totalSize()))
                return;
        }
        b = before;
    }

    while (PCoreMemBlockAllocator* b = PCoreMemMgr::createAllocator()) {
        fix(b);
        if (covers(bytes, b->totalSize()))
            return;
    }

    PCorePageCache* cache = PCoreMemMgr::pageCache();
    for (int slot = 0; slot < PCoreMemMgr::allocatorCount(); ++slot) {
        PCoreMemBlockAllocator* b = PCoreMemMgr::blockAt(slot);
        if (!b || b->frozen() || b->frozenAlloc() || b->isFixed())
            continue;
        if (b->numAllocated() > 0) {
            // Paging out may leave some pages where they are, so the block is checked again and
            // skipped unless it is now empty and takeable.
            PCoreMemMgr::pageOut(cache, b);
            if (b->numAllocated() > 0 || !takeable(b))
                continue;
        }
        fix(b);
        if (covers(bytes, b->totalSize()))
            return;
    }
}

// Blocks that still hold pages stay fixed; free() returns them with their last page once no fixed
// lock is held.
void PCorePageAllocator::releaseFixedBlockAllocators()
{
    for (PCoreMemBlockAllocator* b = m_fixedBlockAllocators; b;) {
        PCoreMemBlockAllocator* after = b->next();
        if (b->numAllocated() == 0) {
            removeBlockAllocator(m_fixedBlockAllocators, b);
            b->setFixed(false);
            PCoreMemMgr::addEmptyBlockAllocator(b);
        }
        b = after;
    }
    // It may point at a block that has just gone back to the manager.
    m_current = nullptr;
}
