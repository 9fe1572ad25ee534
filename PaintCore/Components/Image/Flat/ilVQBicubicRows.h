#pragma once

#include <cstdint>

// The separable bicubic filter of the scaled reads, one kernel family laid out
// as ScaleTileBilinearRows.h describes: this table, filled by
// ilVQBicubicRowsPortable.cpp, overridden by ilVQBicubicRowsSSE2.cpp, chosen in
// ilVQBicubicRowsKernels.cpp.
//
// A destination pixel is the filter of the four source rows around it, each
// first filtered along the row: with the four 8-bit weights of a bicubic table
// entry (bytes 0 to 3, adding up to 256), a row value per channel is
// (p0 w0 + p1 w1 + p2 w2 + p3 w3) >> 8, and the pixel per channel the same sum
// over the four row values.  32-bit pixels filter each of their four bytes,
// 8-bit ones their one value.
struct ilVQBicubicRowsKernels
{
    // Along a row: out[i] filters row[first[i]] .. row[first[i] + 3] with
    // weights[i], for i < count.
    void (*filterColumns32)(uint32_t* out, const uint32_t* row, const int32_t* first, const uint32_t* weights,
                            unsigned count);
    void (*filterColumns8)(uint8_t* out, const uint8_t* row, const int32_t* first, const uint32_t* weights,
                           unsigned count);
    // Across rows: out[i] filters r0[i] .. r3[i] (from the bottom one) with
    // weights, for i < count.
    void (*filterRows32)(uint32_t* out, const uint32_t* r0, const uint32_t* r1, const uint32_t* r2,
                         const uint32_t* r3, uint32_t weights, unsigned count);
    void (*filterRows8)(uint8_t* out, const uint8_t* r0, const uint8_t* r1, const uint8_t* r2, const uint8_t* r3,
                        uint32_t weights, unsigned count);
};

// The table callers use.
const ilVQBicubicRowsKernels& ilVQBicubicRowsChosenKernels();
// Each form's table, for tests and benchmarks.
const ilVQBicubicRowsKernels& ilVQBicubicRowsPortableKernels();
const ilVQBicubicRowsKernels& ilVQBicubicRowsSSE2Kernels();
