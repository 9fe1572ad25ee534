/*
 * Hands out equal-sized slots from larger blocks and keeps returned slots in a list threaded
 * through the slots themselves. alloc() tries that list, then the newest block, then adds a block.
 * Slots are raw memory, so the user constructs and destroys what lives in them.
 */
#include "qoBlockAllocator.h"

#include "qoCheckedAlloc.h"

#include <cstdlib>
#include <utility>

namespace qo {

namespace {

const size_t kBlockHeader = 16;

} // namespace

// A free slot must hold a link, hence the minimum of 8 bytes. A size of 20 becomes 24, and 10 such
// slots make a block of 24 * 10 + 16 = 256 bytes.
BlockAllocator::BlockAllocator(size_t slotSize, int slotsPerBlock)
    : m_blocks(nullptr),
      m_freeList(nullptr),
      m_slotSize(slotSize < 8 ? 8 : (slotSize + 7) / 8 * 8),
      m_slotsPerBlock(slotsPerBlock < 1 ? 1 : slotsPerBlock),
      m_blockSize(0),
      m_liveCount(0),
      m_freeCount(0)
{
    static_assert(sizeof(Block) <= kBlockHeader, "block header fits its 16 bytes");
    m_blockSize = m_slotSize * m_slotsPerBlock + kBlockHeader;
}

BlockAllocator::~BlockAllocator()
{
    while (m_blocks) {
        Block* next = m_blocks->next;
        std::free(m_blocks);
        m_blocks = next;
    }
}

void* BlockAllocator::alloc()
{
    ++m_liveCount;
    if (m_freeList) {
        void* p = m_freeList;
        m_freeList = *static_cast<void**>(p);
        --m_freeCount;
        return p;
    }
    // Only the newest block can have unused slots, because a block is added just when the previous
    // one is full.
    if (!m_blocks || m_blocks->used == m_slotsPerBlock) {
        Block* b = static_cast<Block*>(checkedMalloc(m_blockSize));
        b->used = 0;
        b->next = m_blocks;
        m_blocks = b;
    }
    char* slots = reinterpret_cast<char*>(m_blocks) + kBlockHeader;
    return slots + m_slotSize * m_blocks->used++;
}

void BlockAllocator::free(void* p)
{
    // The link overwrites the start of the slot, so the object in it must already be destroyed,
    // and p must come from this pool.
    if (!p)
        return;
    *static_cast<void**>(p) = m_freeList;
    m_freeList = p;
    ++m_freeCount;
    --m_liveCount;
}

void BlockAllocator::swap(BlockAllocator& other)
{
    std::swap(m_blocks, other.m_blocks);
    std::swap(m_freeList, other.m_freeList);
    std::swap(m_slotSize, other.m_slotSize);
    std::swap(m_slotsPerBlock, other.m_slotsPerBlock);
    std::swap(m_blockSize, other.m_blockSize);
    std::swap(m_liveCount, other.m_liveCount);
    std::swap(m_freeCount, other.m_freeCount);
}

} // namespace qo
