#pragma once

#include <cstdint>

// One output row of the 4-channel bilinear scaled read, in a portable form and
// an SSE2 form with the same names and bit-identical results.
//
// Pixel i of out blends the 2 x 2 source pixels at column xPos >> 16 and the
// one after it, of line (top) and next (below), xPos being xStart + i * xStep
// in 16.16 fixed point: vertical first with fy, then horizontal with the
// position's fraction (xPos >> 8) & 0xFF, truncating after each step.  Every
// position must leave a column after it in both rows.
namespace ScaleTileBilinearRowsPortable {
void bilinearRow(uint32_t* out, const uint32_t* line, const uint32_t* next, uint32_t fy, uint64_t xStart,
                 uint64_t xStep, unsigned count);
} // namespace ScaleTileBilinearRowsPortable

namespace ScaleTileBilinearRowsSSE2 {
void bilinearRow(uint32_t* out, const uint32_t* line, const uint32_t* next, uint32_t fy, uint64_t xStart,
                 uint64_t xStep, unsigned count);
} // namespace ScaleTileBilinearRowsSSE2

namespace ScaleTileBilinearRows {

// The form this build runs: SSE2 is part of every x86-64 processor.
#if defined(__SSE2__)
namespace kernels = ScaleTileBilinearRowsSSE2;
#else
namespace kernels = ScaleTileBilinearRowsPortable;
#endif

} // namespace ScaleTileBilinearRows
