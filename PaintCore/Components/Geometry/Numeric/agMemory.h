#pragma once

#include <cstddef>

// Every allocation of the geometry library goes through these two hooks, never to
// the system directly, so that a host (or a test) can count, redirect or refuse
// them.  A hook that returns null refuses; routines that need the memory then
// report failure.
using agAllocHook = void* (*)(std::size_t bytes);
// Frees the block *block holds (nothing when either is null) and nulls *block;
// bytes is the size the block was allocated with.
using agFreeHook = void (*)(void** block, std::size_t bytes);

extern agAllocHook ag_al_mem;   // default: malloc
extern agFreeHook ag_dal_mem;   // default: free, then null the pointer

// n doubles from ag_al_mem; null for n <= 0 without calling the hook.
double* ag_al_dbl(int n);
// Gives back an array of ag_al_dbl(n) through ag_dal_mem and nulls *p.
void ag_dal_dbl(double** p, int n);
