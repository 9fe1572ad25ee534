#pragma once

#include <cstdint>

// The quarter turns of the flat memory image, one kernel family laid out as
// ScaleTileBilinearRows.h describes: this table, filled by
// ilVQQuarterTurnPortable.cpp, overridden by ilVQQuarterTurnSSE2.cpp, chosen in
// ilVQQuarterTurnKernels.cpp.
//
// Each entry writes the w x h block at from (row stride fromStride) turned a
// quarter into the h x w block at to (row stride toStride); the blocks must not
// overlap.  With rows stored bottom-up, left turns counter-clockwise: pixel
// (x, y) goes to row x, column h - 1 - y; right turns clockwise: (x, y) goes to
// row w - 1 - x, column y.
struct ilVQQuarterTurnKernels
{
    void (*turn32)(const uint32_t* from, int64_t fromStride, uint32_t* to, int64_t toStride, int64_t w, int64_t h,
                   bool left);
    void (*turn8)(const uint8_t* from, int64_t fromStride, uint8_t* to, int64_t toStride, int64_t w, int64_t h,
                  bool left);
};

// The table callers use.
const ilVQQuarterTurnKernels& ilVQQuarterTurnChosenKernels();
// Each form's table, for tests and benchmarks.
const ilVQQuarterTurnKernels& ilVQQuarterTurnPortableKernels();
const ilVQQuarterTurnKernels& ilVQQuarterTurnSSE2Kernels();
