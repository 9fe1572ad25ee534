#pragma once

#include <cstdint>

class PCoreMemBlockAllocator;

// Hands out image pages (65,536 bytes when big, 16,384 when small) carved from
// memory-manager blocks, and keeps the big pages' fixed reserve: blocks set aside
// for the tiled images of long operations, so that those do not evacuate user
// pages.  No lock of its own: it runs under the manager lock.
class PCorePageAllocator
{
public:
    static constexpr uint64_t kBigPageBytes = 65536;
    static constexpr uint64_t kSmallPageBytes = 16384;

    constexpr PCorePageAllocator()
        : m_bigPage(true), m_current(nullptr), m_freeBlockAllocators(nullptr),
          m_fixedBlockAllocators(nullptr)
    {
    }

    // A page, or null only for a non-fixed request that may not page out.
    void* alloc(bool allowPageOut, bool fixed);
    // True when the block took p back.  fixed must match how the page was had.
    bool free(PCoreMemBlockAllocator* block, void* p, bool fixed, int fixedLockCount);

    void setBigPage(bool bigPage) { m_bigPage = bigPage; }
    bool bigPage() const { return m_bigPage; }
    uint64_t pageSize() const { return m_bigPage ? kBigPageBytes : kSmallPageBytes; }

    // Push at the head, and unlink (a block not in the list is left alone).
    static void addBlockAllocator(PCoreMemBlockAllocator*& head, PCoreMemBlockAllocator* block);
    static void removeBlockAllocator(PCoreMemBlockAllocator*& head, PCoreMemBlockAllocator* block);

    // Makes sure the fixed list can take bytes more of pages; may end short.
    void reserveFixedBlockAllocators(uint64_t bytes);
    // Every fixed block without pages goes back to the manager.
    void releaseFixedBlockAllocators();

    PCoreMemBlockAllocator* getFixedBlockAllocators() const { return m_fixedBlockAllocators; }
    PCoreMemBlockAllocator* getFreeBlockAllocators() const { return m_freeBlockAllocators; }
    // Drops the last-used block, which is no longer this allocator's.
    void forgetCurrent() { m_current = nullptr; }

private:
    void* allocFixed();
    void* allocFromList(bool allowPageOut);
    // Takes an empty manager block for this allocator's pages.
    void take(PCoreMemBlockAllocator* block);
    void fix(PCoreMemBlockAllocator* block);
    void giveBack(PCoreMemBlockAllocator* block);
    void* systemPage() const;

    bool m_bigPage;
    PCoreMemBlockAllocator* m_current;
    PCoreMemBlockAllocator* m_freeBlockAllocators;
    PCoreMemBlockAllocator* m_fixedBlockAllocators;
};
