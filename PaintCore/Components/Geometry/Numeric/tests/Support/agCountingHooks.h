#pragma once

#include <cstddef>

// Puts counting memory hooks in place of the library's for its lifetime (the
// allocation hooks and the scratch hooks alike), and can refuse every allocation
// or one chosen allocation.  Blocks are tracked by address and size, so that a
// block given back with another size than it was taken with shows.
class agCountingHooks
{
public:
    explicit agCountingHooks(bool refuse = false);
    ~agCountingHooks();
    agCountingHooks(const agCountingHooks&) = delete;
    agCountingHooks& operator=(const agCountingHooks&) = delete;

    // Refuses the n-th allocation counted from now (1 for the next one); 0 refuses
    // none.
    void refuseAllocation(int n);

    int allocations() const;        // calls of the allocation hooks, refused ones included
    int frees() const;              // calls of the free hook with a block
    int outstanding() const;        // blocks taken and not given back
    bool sizesMatched() const;      // every block came back with its own size
    bool refused() const;           // some allocation was refused
    std::size_t bytesTaken() const; // bytes of all granted allocations
};
