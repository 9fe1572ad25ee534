#pragma once

#include <cstdint>

#include "ColourSourceBlend.h"

// Rows blended into targets of one byte per pixel (selection masks, layer
// masks, stencils, coverage masks) under a blend-factor pair.  A target byte t
// is an alpha or coverage value; the source value v is a source byte, or the
// alpha byte of a 32-bit source pixel (its colour bytes are never read); the
// coverage a is the alpha plane's byte when there is one, else v.  Results
// are min(255, ...) of truncated products; the dithered pair adds D (0 .. 255)
// before its one shift.  The pairs take the paths of the colour-source family
// (kColourOver .. kColourGeneral).
//
// Family layout as in ScaleTileBilinearRows.h: the portable form fills every
// entry, the SSE2 form overrides, …Kernels.cpp picks the table once.

constexpr int kByteTargetPathCount = kColourGeneral + 1;

// One row of count target bytes.
struct ByteBlendRow
{
    uint8_t* dst;
    // The source value of pixel i is src[i * srcStep]: step 1 over bytes,
    // 4 over the alpha bytes of 32-bit pixels (src then points at the first
    // pixel's alpha byte), 0 for one value.
    const uint8_t* src;
    int srcStep;
    const uint8_t* alpha; // null: the coverage is the source value
    int alphaStep;        // 1: a byte per pixel; 0: one byte
    int count;
    uint32_t dither;      // D, 0 .. 255, for the dithered pair
    int srcFactor;        // the pair, read by the general path only
    int dstFactor;
};

struct ByteTargetBlendKernels
{
    void (*blend[kByteTargetPathCount])(const ByteBlendRow& row);
};

// The table callers use.
const ByteTargetBlendKernels& byteTargetBlendKernels();
// Each form's table, for tests and benchmarks.
const ByteTargetBlendKernels& byteTargetBlendPortableKernels();
const ByteTargetBlendKernels& byteTargetBlendSSE2Kernels();
