#pragma once

#include <cstddef>

// Puts counting memory hooks in place of the library's for its lifetime, and
// can refuse every allocation.  Blocks are tracked by address and size, so that a
// block given back with another size than it was taken with shows.
class agCountingHooks
{
public:
    explicit agCountingHooks(bool refuse = false);
    ~agCountingHooks();
    agCountingHooks(const agCountingHooks&) = delete;
    agCountingHooks& operator=(const agCountingHooks&) = delete;

    int allocations() const;        // calls of the allocation hook, refused ones included
    int frees() const;              // calls of the free hook with a block
    int outstanding() const;        // blocks taken and not given back
    bool sizesMatched() const;      // every block came back with its own size
};
