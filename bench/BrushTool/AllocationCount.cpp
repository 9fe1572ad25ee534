/*
 * Counts calls to the global operator new, replaced here over malloc; deletes never lower the
 * count.
 */
#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> sAllocations{0};

} // namespace

long allocationCount()
{
    return sAllocations;
}

void* operator new(std::size_t size)
{
    ++sAllocations;
    // malloc(0) may return null, which would end in bad_alloc, so size 0 asks for 1.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
