/*
 * Storage comes from the manager at the first alloc() and goes back in the free() that empties the
 * block, so the object outlives its memory.
 */
#include "PCoreTinyChildBlockAllocator.h"

#include "PCoreMemMgr.h"

PCoreTinyChildBlockAllocator::PCoreTinyChildBlockAllocator(uint64_t total, uint64_t elementSize)
    : PCoreMemBlockAllocator(nullptr, total, elementSize)
{
}

void* PCoreTinyChildBlockAllocator::alloc()
{
    if (!m_dataPtr) {
        uint64_t actual = 0;
        void* storage = PCoreMemMgr::alloc(m_totalSize, actual, false);
        if (!storage)
            return nullptr;
        m_dataPtr = storage;
        setTotalSize(actual);
        initFreeElements();
    }
    return PCoreMemBlockAllocator::alloc();
}

bool PCoreTinyChildBlockAllocator::free(void* p)
{
    if (!PCoreMemBlockAllocator::free(p))
        return false;
    if (m_numAllocated == 0) {
        // The fields are cleared before freeTiny(), so this block no longer points at storage that
        // the manager may hand out again.
        void* storage = m_dataPtr;
        m_freeList = nullptr;
        m_carved = 0;
        m_dataPtr = nullptr;
        m_numFreed = 0;
        PCoreMemMgr::freeTiny(storage);
    }
    return true;
}
