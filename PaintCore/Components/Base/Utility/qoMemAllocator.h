#pragma once

#include <cstddef>

// Process-wide allocation hooks for raster and codec buffers.  Null by default,
// which means the system allocator; the engine's memory manager installs its own
// functions at start-up so that those buffers come from its pools.
class qoMemAllocator
{
public:
    typedef void* (*AllocFn)(size_t size);
    typedef void* (*ReallocFn)(void* p, size_t size);
    // Returns true when the hook released the memory itself.
    typedef bool (*FreeFn)(void* p, size_t size);

    // Installs all three hooks at once (nulls restore the system allocator).
    static void setMemAllocator(AllocFn allocFn, ReallocFn reallocFn, FreeFn freeFn);

    static void* alloc(size_t size);
    static void* realloc(void* p, size_t size);
    // Falls back to the system free when no hook is installed or the hook declines.
    static void free(void* p, size_t size);

private:
    static AllocFn sm_alloc;
    static ReallocFn sm_realloc;
    static FreeFn sm_free;
};
