#pragma once

#include <cstdint>

// The row kernels of the 4-channel bilinear scaled read: a destination row is
// the vertical blend of the two source rows around it, then the horizontal
// blend of that row at each destination pixel's column.
//
// Every kernel family is laid out like this one, so that callers, tests and
// benchmarks reach any family the same way:
// - the family's header (this file) declares its table, a struct of function
//   pointers, and three accessors of it;
// - …Portable.cpp fills every entry of the portable table with plain C++;
// - …SSE2.cpp starts its table as a copy of the portable one and overrides the
//   entries it has a vector form for (none when the build has no SSE2), so no
//   entry of any table is ever null;
// - …Kernels.cpp picks the table callers use, once: SSE2 where the processor
//   has it.
// Callers go through the chosen table; a family's test runs the portable and
// SSE2 entries on the same pixels and compares them; its benchmark times both.
struct ScaleTileBilinearRowsKernels
{
    // The vertical step: out[i] blends line[i] with next[i] (below it) by fy,
    // per channel (a (256 - fy) + b fy) >> 8, for i < count.
    void (*blendRows)(uint32_t* out, const uint32_t* line, const uint32_t* next, uint32_t fy, unsigned count);
    // The horizontal step: out[i] blends vertical[column[i]] with the pixel
    // after it by fraction[i], per channel (a (256 - f) + b f) >> 8, for
    // i < count.  Every column must have a pixel after it.
    void (*blendColumns)(uint32_t* out, const uint32_t* vertical, const uint32_t* column, const uint8_t* fraction,
                         unsigned count);
};

// The table callers use.
const ScaleTileBilinearRowsKernels& scaleTileBilinearRowsKernels();
// Each form's table, for tests and benchmarks.
const ScaleTileBilinearRowsKernels& scaleTileBilinearRowsPortableKernels();
const ScaleTileBilinearRowsKernels& scaleTileBilinearRowsSSE2Kernels();
