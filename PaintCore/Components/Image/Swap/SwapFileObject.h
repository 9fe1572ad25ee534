#pragma once

#include <cstdint>

#include "PCoreChunkBlockAllocator.h"

// One page record in a swap file.  Records come from the process-wide pool
// SwapFileObjectAllocator and belong to the swap file that wrote them.
struct SwapFileObject
{
    std::uint32_t m_size = 0;        // the page size of its file
    std::uint32_t m_written = 0;     // bytes of the record last written
    std::int32_t m_sizeClass = -1;   // fixed at the first release: written / granule
    std::uint32_t m_checksum = 0;    // SwapRecordChecksum of the bytes last written
    SwapFileObject* m_next = nullptr; // link of its free list
    std::uint64_t m_offset = 0;      // byte position in the file
};

// The process-wide pool of swap-file records, built before the program's main
// code runs.
extern PCoreChunkBlockAllocator& SwapFileObjectAllocator;
