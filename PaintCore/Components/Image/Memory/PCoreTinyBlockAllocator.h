#pragma once

#include <cstdint>

#include "qoMutex.h"

class PCoreTinyChildBlockAllocator;

// One tiny size class of the memory manager: children of 2 MiB storage each,
// kept in ascending storage order so that a foreign pointer is rejected with one
// range test.  Children that gave their storage back wait in a spare list.
// Every operation takes the class's own mutex, always inside the manager lock.
class PCoreTinyBlockAllocator
{
public:
    static constexpr uint64_t kChildBytes = 2097152;

    explicit PCoreTinyBlockAllocator(uint64_t elementSize);
    // Deletes the child objects; their storage belongs to the manager.
    virtual ~PCoreTinyBlockAllocator();
    PCoreTinyBlockAllocator(const PCoreTinyBlockAllocator&) = delete;
    PCoreTinyBlockAllocator& operator=(const PCoreTinyBlockAllocator&) = delete;

    // Null when no child can obtain storage.
    virtual void* alloc();
    // False when no child holds p.
    virtual bool free(void* p);
    virtual bool isInside(void* p) const;

    uint64_t elementSize() const { return m_elementSize; }
    // The first child with storage; the rest follow through next().
    PCoreTinyChildBlockAllocator* child() const;
    int childCount() const;

private:
    PCoreTinyChildBlockAllocator* findChild(void* p) const;
    void insertOrdered(PCoreTinyChildBlockAllocator* child);
    void unlinkOrdered(PCoreTinyChildBlockAllocator* child);
    void* allocFromNewChild();

    uint64_t m_elementSize;
    mutable qoThread::Mutex m_mutex;
    PCoreTinyChildBlockAllocator* m_current;
    PCoreTinyChildBlockAllocator* m_first;
    PCoreTinyChildBlockAllocator* m_last;
    // Singly linked through next().
    PCoreTinyChildBlockAllocator* m_spare;
};
