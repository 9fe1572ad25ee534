/*
 * Swaps the library's four memory hooks for functions that tally each call in one shared record,
 * and puts the old hooks back on destruction. The hooks carry no object pointer, so the record and
 * the saved hooks are file-level state and only one object may live at a time. Scratch requests
 * run through the same counting pair and show in the same totals.
 */
#include "agCountingHooks.h"

#include "agMemory.h"
#include "agScratchList.h"

#include <cstdlib>
#include <map>

namespace {

struct Counts
{
    bool refuseAll = false;
    int refuseAt = 0;
    bool refused = false;
    int allocations = 0;
    int frees = 0;
    bool sizesMatched = true;
    std::size_t bytesTaken = 0;
    std::map<void*, std::size_t> live;
};
Counts* sm_counts = nullptr;

void* countingAlloc(std::size_t bytes)
{
    // Counted before the refusal test, so call numbers start at 1 and a refuseAt of 0 matches
    // none.
    ++sm_counts->allocations;
    if (sm_counts->refuseAll || sm_counts->allocations == sm_counts->refuseAt) {
        sm_counts->refused = true;
        return nullptr;
    }
    // An empty request still gets an address of its own to serve as map key; its recorded size
    // stays 0.
    void* block = std::malloc(bytes ? bytes : 1);
    sm_counts->live[block] = bytes;
    sm_counts->bytesTaken += bytes;
    return block;
}

void countingFree(void** block, std::size_t bytes)
{
    if (!block || !*block)
        return;
    ++sm_counts->frees;
    auto it = sm_counts->live.find(*block);
    // An address the map does not know counts as a mismatch too.
    if (it == sm_counts->live.end() || it->second != bytes)
        sm_counts->sizesMatched = false;
    if (it != sm_counts->live.end())
        sm_counts->live.erase(it);
    std::free(*block);
    *block = nullptr;
}

// Scratch blocks come from the counting allocator; their links are the test's own.
void* countingScratch(ag_alloca_link** head, std::size_t bytes)
{
    void* block = countingAlloc(bytes);
    if (!block)
        return nullptr;
    auto* link = new ag_alloca_link{*head, block};
    *head = link;
    return block;
}

void countingScratchEnd(ag_alloca_link** head)
{
    while (*head) {
        ag_alloca_link* link = *head;
        *head = link->next;
        // A link holds no size, so the size comes from the record.
        auto it = sm_counts->live.find(link->block);
        countingFree(&link->block, it != sm_counts->live.end() ? it->second : 0);
        delete link;
    }
}

agAllocHook sm_savedAlloc;
agFreeHook sm_savedFree;
agScratchAllocHook sm_savedScratch;
agScratchFreeHook sm_savedScratchEnd;

} // namespace

agCountingHooks::agCountingHooks(bool refuse)
{
    sm_counts = new Counts;
    sm_counts->refuseAll = refuse;
    sm_savedAlloc = ag_al_mem;
    sm_savedFree = ag_dal_mem;
    sm_savedScratch = ag_alloca;
    sm_savedScratchEnd = ag_alloca_end;
    ag_al_mem = countingAlloc;
    ag_dal_mem = countingFree;
    ag_alloca = countingScratch;
    ag_alloca_end = countingScratchEnd;
}

agCountingHooks::~agCountingHooks()
{
    // The hooks go back before the record is deleted, because the counting functions dereference
    // it.
    ag_al_mem = sm_savedAlloc;
    ag_dal_mem = sm_savedFree;
    ag_alloca = sm_savedScratch;
    ag_alloca_end = sm_savedScratchEnd;
    // Blocks never given back are released here.
    for (auto& block : sm_counts->live)
        std::free(block.first);
    delete sm_counts;
    sm_counts = nullptr;
}

void agCountingHooks::refuseAllocation(int n)
{
    // After 3 calls, n = 2 sets 5: call 4 is granted, 5 refused, 6 granted again.
    sm_counts->refuseAt = n > 0 ? sm_counts->allocations + n : 0;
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

bool agCountingHooks::refused() const
{
    return sm_counts->refused;
}

std::size_t agCountingHooks::bytesTaken() const
{
    return sm_counts->bytesTaken;
}
