#pragma once

// Plain records (nodes, links, points) from the memory hooks.

#include "agMemory.h"

#include <new>

// A value-initialised record, or null when the hook refuses.
template <typename T>
T* AGI_alloc_record()
{
    void* memory = ag_al_mem(sizeof(T));
    return memory ? new (memory) T() : nullptr;
}

// Gives the record back with its own size and nulls *record.
template <typename T>
void AGI_free_record(T** record)
{
    void* memory = *record;
    ag_dal_mem(&memory, sizeof(T));
    *record = nullptr;
}
