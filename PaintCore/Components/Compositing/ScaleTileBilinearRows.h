#pragma once

#include <cstdint>

// The row kernel of the 4-channel bilinear scaled read.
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
    // Pixel i of out blends the 2 x 2 source pixels at column xPos >> 16 and
    // the one after it, of line (top) and next (below), xPos being
    // xStart + i * xStep in 16.16 fixed point: vertical first with fy, then
    // horizontal with the position's fraction (xPos >> 8) & 0xFF, truncating
    // after each step.  Every position must leave a column after it in both
    // rows.
    void (*bilinearRow)(uint32_t* out, const uint32_t* line, const uint32_t* next, uint32_t fy, uint64_t xStart,
                        uint64_t xStep, unsigned count);
};

// The table callers use.
const ScaleTileBilinearRowsKernels& scaleTileBilinearRowsKernels();
// Each form's table, for tests and benchmarks.
const ScaleTileBilinearRowsKernels& scaleTileBilinearRowsPortableKernels();
const ScaleTileBilinearRowsKernels& scaleTileBilinearRowsSSE2Kernels();
