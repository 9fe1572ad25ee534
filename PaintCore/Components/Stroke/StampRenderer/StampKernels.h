#pragma once

#include <cstdint>

#include "qoLinearMatrix.h"

// The kernels that build a stamp: coverage from a radial profile, the brush
// tip multiplied in, and the colour taken from the brush grain.  Each works
// on rows y0 .. y0 + rows - 1 and columns x0 .. x0 + width - 1 of an image
// whose rows are stride elements apart, and maps pixel (i, j) through a
// matrix: (i, j) M, rows stepping by M's second row and columns by its first.
//
// Family layout: the portable form (StampKernelsPortable.cpp) fills every
// entry, the SSE2 form (StampKernelsSSE2.cpp) starts as a copy of it and
// overrides what it has, and StampKernels.cpp picks the table callers use,
// once.  The SSE2 generators write rows in whole groups of four pixels, so
// mask rows are padded to a multiple of 16 pixels, colour rows to 4.
namespace npc {

struct StampKernels
{
    // Mask byte = profile[min(16 |(u, v)|, 16 radius)]; the profile holds
    // coverage by distance in sixteenths of a pixel, 16 radius + 1 entries.
    // The SSE2 form fills the runs of a row beyond the radius and inside the
    // profile's leading run of equal entries without computing distances.
    void (*generate)(uint8_t* mask, int width, int rows, int stride, int x0, int y0, float radius,
                     const qoLinear::AffineMatrix2Flt& m, const uint8_t* profile);
    // The same through the profile averaged over one pixel (144 entries), for
    // stamps smaller than 8 pixels.
    void (*generateFine)(uint8_t* mask, int width, int rows, int stride, int x0, int y0, float radius,
                         const qoLinear::AffineMatrix2Flt& m, const uint8_t* reranged);
    // Every non-zero mask byte times the tip sampled bilinearly at (u, v);
    // the tip is pre-packed as four bytes per pixel [v(x, y), v(x+1, y),
    // v(x, y+1), v(x+1, y+1)].
    void (*multiplyPrePackedMask)(uint8_t* mask, int width, int rows, int stride, int x0, int y0,
                                  const uint32_t* tip, int tipWidth, int tipHeight,
                                  const qoLinear::AffineMatrix2Flt& t);
    // Every colour pixel the grain sampled bilinearly at (u, v); the grain is
    // pre-packed as four words per pixel [c(x, y), c(x+1, y), c(x, y+1),
    // c(x+1, y+1)].
    void (*transformPrePackedColor)(uint32_t* color, int width, int rows, int stride, int x0, int y0,
                                    const uint32_t* grain, int grainWidth, int grainHeight,
                                    const qoLinear::AffineMatrix2Flt& g);
};

// The table callers use: the SSE2 form where the processor has it.
const StampKernels& stampKernels();
// Each form's table, for tests and benchmarks.
const StampKernels& stampPortableKernels();
const StampKernels& stampSSE2Kernels();

// Entries of the fine generator's table.
constexpr int kRerangedEntries = 144;

} // namespace npc
