#pragma once

#include "PCoreMemBlockAllocator.h"

// A block allocator of one tiny size class over storage that it takes from the
// memory manager on first use and gives back as soon as its last element is
// released, so that idle size classes hold no memory.
class PCoreTinyChildBlockAllocator : public PCoreMemBlockAllocator
{
public:
    // No storage yet; total is the size it will ask the manager for.
    PCoreTinyChildBlockAllocator(uint64_t total, uint64_t elementSize);

    // Obtains storage first when it has none; null when none can be had.
    void* alloc() override;
    // True when p was inside; the last release hands the storage back.
    bool free(void* p) override;
};
