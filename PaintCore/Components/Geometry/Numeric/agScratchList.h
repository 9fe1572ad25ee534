#pragma once

#include <cstddef>

// Scratch blocks that live until the routine that took them returns.  A routine
// keeps the head of its own list (null at the start), takes blocks with
// ag_alloca(&head, bytes) and gives them all back at once with
// ag_alloca_end(&head) before it returns.
struct ag_alloca_link
{
    ag_alloca_link* next;
    void* block;
};

// A block of `bytes` recorded in *head; null when it cannot be had.
using agScratchAllocHook = void* (*)(ag_alloca_link** head, std::size_t bytes);
// Frees every block of *head, newest first, and nulls *head.
using agScratchFreeHook = void (*)(ag_alloca_link** head);

extern agScratchAllocHook ag_alloca;      // default: ag_alloca_malloc
extern agScratchFreeHook ag_alloca_end;   // default: ag_alloca_malloc_free

// The defaults: links and blocks from the system allocator.
void* ag_alloca_malloc(ag_alloca_link** head, std::size_t bytes);
void ag_alloca_malloc_free(ag_alloca_link** head);
