#pragma once

#include <cstdint>

// Rows of four-channel premultiplied source pixels (or one colour) blended into
// four-channel premultiplied target pixels under a blend-factor pair, one entry
// per pair that has a formula of its own.  Each channel x is weighted as
// (x * w) >> 8 with w from 0 to 256; sums saturate at 255.  The weight alpha is
// the alpha plane's byte when there is one, else the source pixel's alpha.
//
// Family layout: this header declares the table and its accessors; the
// portable form (…Portable.cpp) fills every entry, the SSE2 form (…SSE2.cpp)
// starts as a copy of it and overrides what it has, and …Kernels.cpp picks the
// table callers use, once.

enum ColourBlendPath : int {
    kColourOver,     // (1, 7): s + d (256 - a); a = 0 leaves d
    kColourBlend,    // (6, 7): 14-bit a s + (256 - a) d with the dither; a = 0 leaves d
    kColourBehind,   // (9, 1): d + s (256 - dA)
    kColourIn,       // (8, 0): s dA
    kColourMaskIn,   // (0, 6): d a
    kColourCopy,     // (1, 0): s
    kColourErase,    // (0, 7): d (256 - a); a = 0 leaves d
    kColourAtop,     // (9, 6): 14-bit (256 - dA) s + a d; a = 0 gives 0
    kColourOut,      // (9, 0): s (256 - dA)
    kColourAdd,      // (1, 1): s + d
    kColourGeneral,  // any other pair: s weighted by its factor plus d by its own
    kColourWeighted, // the alpha-plane lerp of the painter: (s a + d (256 - a) + t) >> 8, all four channels
    kColourPathCount
};

// The path of a factor pair; every pair without one of its own is general.
ColourBlendPath colourBlendPath(int srcFactor, int dstFactor);

// One row of count pixels.
struct ColourBlendRow
{
    uint32_t* dst;
    const uint32_t* src;
    int srcStep;          // 1: a pixel per target pixel; 0: one colour
    const uint8_t* alpha; // null: the weight is each source pixel's alpha
    int alphaStep;        // 1: a byte per pixel; 0: one byte
    int count;
    uint32_t mask;        // channel write mask: stored = (old & ~mask) | (result & mask)
    uint32_t dither;      // t, 0 .. 63, for the dithered paths
    int srcFactor;        // the pair, read by the general path only
    int dstFactor;
};

struct ColourSourceBlendKernels
{
    void (*blend[kColourPathCount])(const ColourBlendRow& row);
};

// The table callers use.
const ColourSourceBlendKernels& colourSourceBlendKernels();
// Each form's table, for tests and benchmarks.
const ColourSourceBlendKernels& colourSourceBlendPortableKernels();
const ColourSourceBlendKernels& colourSourceBlendSSE2Kernels();
