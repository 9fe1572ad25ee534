#pragma once

#include <cstdint>
#include <memory>

namespace qoThread { class Mutex; }

// A growing pool of small fixed-size records (page-data records, swap-file
// objects), carved from chunks that are released only with the pool.  Its own
// mutex guards it; callers need not hold the memory manager's lock, and the
// pool never calls the manager while holding its mutex (the manager lock is the
// outer one).  The process-wide pools are never destroyed, so that they serve
// records until the very end.
class PCoreChunkBlockAllocator
{
public:
    // Records are at least 8 bytes and kept 8-byte aligned.
    PCoreChunkBlockAllocator(uint64_t elementSize, int elementsPerChunk);
    // Gives every chunk back to where it came from; no record may be in use.
    ~PCoreChunkBlockAllocator();
    PCoreChunkBlockAllocator(const PCoreChunkBlockAllocator&) = delete;
    PCoreChunkBlockAllocator& operator=(const PCoreChunkBlockAllocator&) = delete;

    // Null only when neither the system nor the memory manager has a chunk.
    void* alloc();
    // Always true: records go back on the free list, last in first out.
    bool free(void* p);

    int numAllocated() const;
    uint64_t totalBytes() const;

private:
    // Hands out the next unused record of the newest chunk; the mutex is held.
    void* carve();

    void* m_freeList;
    void* m_chunks;
    uint64_t m_elementSize;
    uint64_t m_chunkBytes;
    uint64_t m_totalBytes;
    int64_t m_elementsPerChunk;
    int32_t m_numAllocated;
    int32_t m_numFreed;
    std::unique_ptr<qoThread::Mutex> m_mutex;
};
