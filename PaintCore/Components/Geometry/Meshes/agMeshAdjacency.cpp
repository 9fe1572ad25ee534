/*
 * Takes, clears, shrinks and returns arrays of untyped pointers whose room is the count rounded up
 * to whole chunks. The room is not stored but worked out anew from count and chunk, so callers
 * must pass the pair that belongs to the array.
 */
#include "agMeshAdjacency.h"

#include "agMemory.h"

#include <algorithm>

unsigned ag_dynamic_array_length(unsigned n, unsigned chunk)
{
    // With chunk 8, a count of 9 gives 9 + 8 - 1 = 16, while 8 stays 8.
    if (chunk == 0 || n % chunk == 0)
        return n;
    return n + chunk - n % chunk;
}

void** AGI_adjacency_new(unsigned count, unsigned chunk)
{
    const unsigned room = ag_dynamic_array_length(count, chunk);
    if (room == 0)
        return nullptr;
    void* memory = ag_al_mem(room * sizeof(void*));
    if (!memory)
        return nullptr;
    void** array = static_cast<void**>(memory);
    std::fill(array, array + room, nullptr);
    return array;
}

void AGI_adjacency_free(void*** array, unsigned count, unsigned chunk)
{
    void* memory = *array;
    ag_dal_mem(&memory, ag_dynamic_array_length(count, chunk) * sizeof(void*));
    *array = nullptr;
}

void AGI_adjacency_remove(void*** array, unsigned* count, unsigned chunk, const void* item)
{
    // The index stays put after a removal, because the next entry has moved into slot i and may be
    // the same item again.
    for (unsigned i = 0; *array && i < *count;) {
        if ((*array)[i] != item) {
            ++i;
            continue;
        }
        const unsigned m = *count;
        if (m == 1) {
            AGI_adjacency_free(array, m, chunk);
            *count = 0;
            return;
        }
        void** smaller = (m - 1) % chunk == 0 ? AGI_adjacency_new(m - 1, chunk) : nullptr;
        if (smaller) {
            std::copy(*array, *array + i, smaller);
            std::copy(*array + i + 1, *array + m, smaller + i);
            AGI_adjacency_free(array, m, chunk);
            *array = smaller;
        } else {
            std::copy(*array + i + 1, *array + m, *array + i);
            (*array)[m - 1] = nullptr;
        }
        *count = m - 1;
    }
}
