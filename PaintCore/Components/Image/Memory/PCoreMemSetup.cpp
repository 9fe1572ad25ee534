/*
 * Forwards the default memory source to the C heap, asks qoSysInfo for the physical memory, and
 * trims the heap only under glibc.
 */
#include "PCoreMemSetup.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "qoSysInfo.h"

void* PCoreSystemAlloc(size_t size)
{
    return std::malloc(size);
}

void* PCoreSystemRealloc(void* p, size_t size)
{
    return std::realloc(p, size);
}

void PCoreSystemFree(void* p)
{
    std::free(p);
}

uint64_t PCoreMachineMemoryKiB()
{
    return qoOS::sysInfo()->totalPhysicalMemory();
}

void PCoreSystemTrim()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
