#pragma once

#include <cstddef>

// Storage of the test actions: a new one takes the place of the one deleted
// last, so that an action made after another was destroyed has the same
// address, as the allocator may well give it in the program.
struct ReusedAddress
{
    static constexpr std::size_t kBlock = 512;

    static void* operator new(std::size_t size);
    static void operator delete(void* block);
};
