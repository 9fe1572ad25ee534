#pragma once

// The kernels of alpha lock: a blend keeps the output's alpha by saving it
// before the blend and giving it back after, scaling the blended colours by
// saved / blended alpha so that they stay premultiplied.
//
// Family layout: this header declares the table and its accessors;
// AlphaLockPortable.cpp fills every entry, AlphaLockSSE2.cpp starts as a copy
// of it and overrides what it has, and AlphaLockKernels.cpp picks the table
// callers use, once.
namespace npc {

struct AlphaLockKernels
{
    // Copies the alpha byte of count words into saved.
    void (*extractAlpha)(const unsigned int* words, unsigned char* saved, unsigned long count);
    void (*extractAlphaChunk)(const unsigned int* words, unsigned char* saved, unsigned long count);
    // A word whose alpha is 0 becomes the saved alpha over black; otherwise
    // every byte is scaled by saved / alpha, the colours never above saved.
    void (*replaceAlpha)(unsigned int* words, const unsigned char* saved, unsigned long count);
    // The same for words aligned to 16 bytes, count a multiple of 4.
    void (*replaceAlphaChunk)(unsigned int* words, const unsigned char* saved, unsigned long count);
};

// The table callers use.
const AlphaLockKernels& alphaLockKernels();
// Each form's table, for tests and benchmarks.
const AlphaLockKernels& alphaLockPortableKernels();
const AlphaLockKernels& alphaLockSSE2Kernels();

} // namespace npc
