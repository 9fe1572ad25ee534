/*
 * Sends each allocation call to the installed hook, or to the C library when that hook is null.
 */
#include "qoMemAllocator.h"

#include <cstdlib>

qoMemAllocator::AllocFn qoMemAllocator::sm_alloc = nullptr;
qoMemAllocator::ReallocFn qoMemAllocator::sm_realloc = nullptr;
qoMemAllocator::FreeFn qoMemAllocator::sm_free = nullptr;

void qoMemAllocator::setMemAllocator(AllocFn allocFn, ReallocFn reallocFn, FreeFn freeFn)
{
    sm_alloc = allocFn;
    sm_realloc = reallocFn;
    sm_free = freeFn;
}

void* qoMemAllocator::alloc(size_t size)
{
    return sm_alloc ? sm_alloc(size) : std::malloc(size);
}

void* qoMemAllocator::realloc(void* p, size_t size)
{
    return sm_realloc ? sm_realloc(p, size) : std::realloc(p, size);
}

void qoMemAllocator::free(void* p, size_t size)
{
    // A hook that declines a block must leave it intact, and the block must have come from malloc,
    // because it goes to std::free next.
    if (sm_free && sm_free(p, size))
        return;
    std::free(p);
}
