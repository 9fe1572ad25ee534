#include "PCorePageRelease.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

bool PCorePageRelease::release(void* begin, std::size_t bytes)
{
#if defined(__linux__)
    static const uintptr_t sm_systemPage = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t address = reinterpret_cast<uintptr_t>(begin);
    if (!begin || bytes == 0 || address + bytes < address)
        return false;
    // Only the pages wholly inside: the bytes around them may belong to
    // others (a block taken from the system heap sits between its chunks).
    const uintptr_t start = (address + sm_systemPage - 1) & ~(sm_systemPage - 1);
    const uintptr_t end = (address + bytes) & ~(sm_systemPage - 1);
    if (end <= start)
        return false;
    // MADV_DONTNEED rather than MADV_FREE: lazily freed pages still count as
    // resident until the system runs short, and the point is a resident size
    // that follows what is held.
    return madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED) == 0;
#else
    (void)begin;
    (void)bytes;
    return false;
#endif
}
