#pragma once

#include <cstdint>

// A stroke through a selection shown over what lies below it, in one pass:
// the stroke's pixels mixed with their saved copy by the mask, as
// MaskMixRows mixes them, and blended over the output as the Normal layer
// kernels blend, without the mixed pixels being stored between the two.
// Each kernel gives the bytes of the two passes it stands for.
//
// Family layout as AlphaLock.h's: MaskMixNormalRowsPortable.cpp fills every
// entry, MaskMixNormalRowsSSE2.cpp overrides what it has, and
// MaskMixNormalRowsKernels.cpp picks the table callers use, once.
namespace npc {

struct MaskMixNormalRowsKernels
{
    // Over rows rows of width pixels, each row's start a step of pixels
    // after the last's: out[i] becomes source[i] blended Normal over it.
    void (*normalRows)(uint32_t* out, int64_t outStep, const uint32_t* source, int64_t sourceStep, unsigned width,
                       unsigned rows);
    // The same with source[i] the mix of target[i] and saved[i] (both
    // stepping by sourceStep) by m = mask[i]: the target for 0, saved[i]
    // itself for 255, else (target (256 - m) + saved m) >> 8 per channel.
    void (*mixNormalRows)(uint32_t* out, int64_t outStep, const uint32_t* target, const uint32_t* saved,
                          int64_t sourceStep, const uint8_t* mask, int64_t maskStep, unsigned width, unsigned rows);
};

// The table callers use.
const MaskMixNormalRowsKernels& maskMixNormalRowsKernels();
// Each form's table, for tests and benchmarks.
const MaskMixNormalRowsKernels& maskMixNormalRowsPortableKernels();
const MaskMixNormalRowsKernels& maskMixNormalRowsSSE2Kernels();

} // namespace npc
