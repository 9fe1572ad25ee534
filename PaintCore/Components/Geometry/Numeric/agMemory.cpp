/*
 * Routes arrays of doubles through two replaceable function pointers, which start out as malloc
 * and free.
 */
#include "agMemory.h"

#include <cstdlib>

namespace {

void* systemAlloc(std::size_t bytes)
{
    return std::malloc(bytes);
}

void systemFree(void** block, std::size_t)
{
    if (block && *block) {
        std::free(*block);
        *block = nullptr;
    }
}

} // namespace

agAllocHook ag_al_mem = systemAlloc;
agFreeHook ag_dal_mem = systemFree;

double* ag_al_dbl(int n)
{
    if (n <= 0)
        return nullptr;
    return static_cast<double*>(ag_al_mem(std::size_t(n) * sizeof(double)));
}

void ag_dal_dbl(double** p, int n)
{
    if (!p)
        return;
    // The hook takes a void**, so the pointer passes through a local and whatever the hook leaves
    // there is written back.
    void* block = *p;
    ag_dal_mem(&block, n > 0 ? std::size_t(n) * sizeof(double) : 0);
    *p = static_cast<double*>(block);
}
