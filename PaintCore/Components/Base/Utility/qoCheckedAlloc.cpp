/*
 * Wraps malloc and realloc so that a failure ends the program and callers never receive null.
 */
#include "qoCheckedAlloc.h"

#include <cstdio>
#include <cstdlib>

namespace qo {

namespace {

[[noreturn]] void outOfMemory(size_t size)
{
    std::fprintf(stderr, "Out of memory: could not allocate %zu bytes for a container\n", size);
    std::abort();
}

} // namespace

void* checkedMalloc(size_t size)
{
    // malloc(0) may return null without having failed, so at least one byte is requested.
    void* p = std::malloc(size ? size : 1);
    if (!p)
        outOfMemory(size);
    return p;
}

void* checkedRealloc(void* p, size_t size)
{
    void* q = std::realloc(p, size ? size : 1);
    if (!q)
        outOfMemory(size);
    return q;
}

} // namespace qo
