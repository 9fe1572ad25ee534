/*
 * Swaps the library's allocation and free hooks for counting ones while an agCountingHooks object
 * lives. The constructor saves the old hooks and the destructor puts them back, so calls between
 * the two land in a single shared Counts record. Since that record and the saved hooks are
 * file-wide, only one object may exist at a time.
 */
#include "agCountingHooks.h"

#include "agMemory.h"

#include <cstdlib>
#include <map>

namespace {

struct Counts
{
    bool refuse = false;
    int allocations = 0;
    int frees = 0;
    bool sizesMatched = true;
    std::map<void*, std::size_t> live;
};
Counts* sm_counts = nullptr;

void* countingAlloc(std::size_t bytes)
{
    ++sm_counts->allocations;
    if (sm_counts->refuse)
        return nullptr;
    // A request for 0 bytes still takes one, so it gets an address of its own to track; the
    // recorded size stays 0.
    void* block = std::malloc(bytes ? bytes : 1);
    sm_counts->live[block] = bytes;
    return block;
}

void countingFree(void** block, std::size_t bytes)
{
    if (!block || !*block)
        return;
    ++sm_counts->frees;
    auto it = sm_counts->live.find(*block);
    if (it == sm_counts->live.end() || it->second != bytes)
        sm_counts->sizesMatched = false;
    if (it != sm_counts->live.end())
        sm_counts->live.erase(it);
    std::free(*block);
    *block = nullptr;
}

agAllocHook sm_savedAlloc;
agFreeHook sm_savedFree;

} // namespace

agCountingHooks::agCountingHooks(bool refuse)
{
    sm_counts = new Counts;
    sm_counts->refuse = refuse;
    sm_savedAlloc = ag_al_mem;
    sm_savedFree = ag_dal_mem;
    ag_al_mem = countingAlloc;
    ag_dal_mem = countingFree;
}

agCountingHooks::~agCountingHooks()
{
    ag_al_mem = sm_savedAlloc;
    ag_dal_mem = sm_savedFree;
    // Blocks never given back are released here, so pointers to them are dead once the object is
    // gone.
    for (auto& block : sm_counts->live)
        std::free(block.first);
    delete sm_counts;
    sm_counts = nullptr;
}

int agCountingHooks::allocations() const
{
    return sm_counts->allocations;
}

int agCountingHooks::frees() const
{
    return sm_counts->frees;
}

int agCountingHooks::outstanding() const
{
    return int(sm_counts->live.size());
}

bool agCountingHooks::sizesMatched() const
{
    return sm_counts->sizesMatched;
}
