#pragma once

#include <cstdint>

#include "ColourSourceBlend.h"

// Rows of one-channel 8-bit sources (coverage, or one constant byte) blended
// into four-channel premultiplied target pixels under a blend-factor pair.  A
// source byte s stands for the alpha-only pixel (0, 0, 0, s): it never adds to
// the colour channels, and every pair computes the colour-source formula of
// that pixel, weighted by the alpha plane's byte when there is one, else by s.
// The pairs take the paths of the colour-source family (kColourOver ..
// kColourGeneral).
//
// Family layout as in ScaleTileBilinearRows.h: the portable form fills every
// entry, the SSE2 form overrides, …Kernels.cpp picks the table once.

constexpr int kCoveragePathCount = kColourGeneral + 1;

// One row of count pixels.
struct CoverageBlendRow
{
    uint32_t* dst;
    const uint8_t* src;
    int srcStep;          // 1: a byte per target pixel; 0: one byte
    const uint8_t* alpha; // null: the weight is the source byte itself
    int alphaStep;        // 1: a byte per pixel; 0: one byte
    int count;
    uint32_t mask;        // channel write mask: stored = (old & ~mask) | (result & mask)
    uint32_t dither;      // t, 0 .. 63, for the dithered path
    int srcFactor;        // the pair, read by the general path only
    int dstFactor;
};

struct CoverageSourceBlendKernels
{
    void (*blend[kCoveragePathCount])(const CoverageBlendRow& row);
};

// The table callers use.
const CoverageSourceBlendKernels& coverageSourceBlendKernels();
// Each form's table, for tests and benchmarks.
const CoverageSourceBlendKernels& coverageSourceBlendPortableKernels();
const CoverageSourceBlendKernels& coverageSourceBlendSSE2Kernels();
