#pragma once

#include <cstring>

// The link of an intrusive free list, kept in the first 8 bytes of each free
// element or record.  memcpy keeps the accesses legal whatever type the memory
// holds once it is handed out.
inline void* PCoreFreeLink(const void* element)
{
    void* next;
    std::memcpy(&next, element, sizeof next);
    return next;
}

inline void PCoreSetFreeLink(void* element, void* next)
{
    std::memcpy(element, &next, sizeof next);
}
