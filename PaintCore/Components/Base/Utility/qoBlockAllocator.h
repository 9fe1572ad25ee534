#pragma once

#include <cstddef>

namespace qo {

// A pool of equal-sized slots for tree and hash-table nodes.  Freed slots are
// reused first; memory goes back to the system only when the pool is destroyed.
// Slots are 8-byte aligned (16 when the slot size is a multiple of 16).
class BlockAllocator
{
public:
    // slotSize is raised to at least 8 and to a multiple of 8.
    BlockAllocator(size_t slotSize, int slotsPerBlock);
    ~BlockAllocator();
    BlockAllocator(const BlockAllocator&) = delete;
    BlockAllocator& operator=(const BlockAllocator&) = delete;

    void* alloc();
    void free(void* p); // null is ignored

    // Exchanges all blocks and slots with another pool of the same slot size.
    void swap(BlockAllocator& other);

    size_t slotSize() const { return m_slotSize; }
    int slotsPerBlock() const { return m_slotsPerBlock; }
    size_t blockSize() const { return m_blockSize; }
    int liveCount() const { return m_liveCount; }
    int freeCount() const { return m_freeCount; }

private:
    // 16-byte header in front of each block's slots, which keeps them aligned.
    struct Block
    {
        int used;
        Block* next;
    };

    Block* m_blocks;   // newest first
    void* m_freeList;  // linked through the first word of each freed slot
    size_t m_slotSize;
    int m_slotsPerBlock;
    size_t m_blockSize;
    int m_liveCount;
    int m_freeCount;
};

} // namespace qo
