#pragma once

#include <cstdint>

class PCorePageAllocator;

// One contiguous region cut into equal elements.  Elements are carved in
// address order until the region is spent; released ones go on a free list
// threaded through the elements themselves (the first 8 bytes of a free element
// hold the next one) and are handed out again first.  Every block of the memory manager is one: element size 0 while
// it is empty or handed out whole, the page size while it serves pages.  The
// region is borrowed: the destructor releases nothing.
class PCoreMemBlockAllocator
{
public:
    // Element size 0 makes a whole-block object with no elements; otherwise the
    // size is raised to at least 8 and, with a region, every element is free.
    PCoreMemBlockAllocator(void* data, uint64_t total, uint64_t elementSize);
    virtual ~PCoreMemBlockAllocator();
    PCoreMemBlockAllocator(const PCoreMemBlockAllocator&) = delete;
    PCoreMemBlockAllocator& operator=(const PCoreMemBlockAllocator&) = delete;

    // Null when frozen, under evacuation or full.
    virtual void* alloc();
    // False for a pointer outside the region.  Neither a pointer off an element
    // boundary nor a double release is detected.
    virtual bool free(void* p);
    // Forgets every element: free list dropped, both counts 0.
    virtual void freeEverything();
    virtual bool isInside(void* p) const;
    // Bytes of the region, from element on, that are first carved with it:
    // up to windowBytes when element is the first carving of an aligned run of
    // that many bytes from the region's start, else 0.  Memory that has never
    // been handed out is memory the system has not made resident yet.
    uint64_t freshRunAt(const void* element, uint64_t windowBytes) const;
    // Gives the system back the memory of the elements not in use: those not
    // carved yet, and every released one but the system page that holds its
    // link (PCorePageRelease).  What released elements held is lost; the
    // elements in use, the links and the counts stay as they are.
    void returnFreeElements() const;

    // Makes every element free, to be carved again from the first; writes
    // nothing into the region.  The count of elements in use is left alone.
    void initFreeElements();
    // Re-cuts the region for a new element size, all elements free.  The block
    // must already be out of every list.
    void reinit(uint64_t elementSize);
    void setTotalSize(uint64_t total);

    bool canAlloc() const;
    bool isFull() const;
    // Whole (handed out as one allocation): no element may be taken.
    void setFrozen(bool frozen);

    int32_t numAllocated() const { return m_numAllocated; }
    int32_t numFreed() const { return m_numFreed; }
    int32_t elementCount() const { return m_elementCount; }
    bool frozen() const { return m_frozen; }
    void* dataPtr() const { return m_dataPtr; }
    uint64_t totalSize() const { return m_totalSize; }
    uint64_t elementSize() const { return m_elementSize; }
    bool frozenAlloc() const { return m_frozenAlloc; }
    void setFrozenAlloc(bool frozenAlloc) { m_frozenAlloc = frozenAlloc; }
    bool isFixed() const { return m_fixed; }
    void setFixed(bool fixed) { m_fixed = fixed; }
    PCorePageAllocator* getPageAllocator() const { return m_pageAllocator; }
    void setPageAllocator(PCorePageAllocator* owner) { m_pageAllocator = owner; }

    // Links of the one list the block is in (the manager's empty list, or a page
    // allocator's free or fixed list).
    PCoreMemBlockAllocator* prev() const { return m_prev; }
    PCoreMemBlockAllocator* next() const { return m_next; }
    void setPrev(PCoreMemBlockAllocator* b) { m_prev = b; }
    void setNext(PCoreMemBlockAllocator* b) { m_next = b; }

protected:
    void* m_dataPtr;
    void* m_freeList;
    uint64_t m_elementSize;
    uint64_t m_totalSize;
    int32_t m_elementCount;
    int32_t m_carved;   // elements below this index were handed out at least once
    int32_t m_numAllocated;
    int32_t m_numFreed;
    bool m_frozen;
    bool m_frozenAlloc;
    bool m_fixed;
    PCoreMemBlockAllocator* m_prev;
    PCoreMemBlockAllocator* m_next;
    PCorePageAllocator* m_pageAllocator;

private:
    void countElements();
};
