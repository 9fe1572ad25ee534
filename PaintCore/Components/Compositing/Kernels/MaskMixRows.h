#pragma once

#include <cstdint>

// The row kernel of the mask blend: a target row mixed with its earlier copy
// by a row of 8-bit mask weights, as a selection mask gives painted pixels
// their protected values back.  Laid out as every kernel family is (see
// ScaleTileBilinearRows.h): the table, its portable and SSE2 forms, and the
// table callers use.
struct MaskMixRowsKernels
{
    // out[i] in the channels of channelMask becomes, per channel,
    // (out (256 - m) + copy m) >> 8 with m = mask[i], except that m = 255
    // gives copy[i] itself: a fully protected pixel must not lose a level at
    // every write.  The other channels keep out[i]'s bytes.  For i < count.
    void (*mixRow)(uint32_t* out, const uint32_t* copy, const uint8_t* mask, uint32_t channelMask, unsigned count);
};

// The table callers use.
const MaskMixRowsKernels& maskMixRowsKernels();
// Each form's table, for tests and benchmarks.
const MaskMixRowsKernels& maskMixRowsPortableKernels();
const MaskMixRowsKernels& maskMixRowsSSE2Kernels();
