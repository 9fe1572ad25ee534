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
    // out[i] becomes source[i] blended Normal over it, for i < count.
    void (*normalRow)(uint32_t* out, const uint32_t* source, unsigned count);
    // The same with source[i] the mix of target[i] and saved[i] by
    // m = mask[i]: the target for 0, saved[i] itself for 255, else
    // (target (256 - m) + saved m) >> 8 per channel.
    void (*mixNormalRow)(uint32_t* out, const uint32_t* target, const uint32_t* saved, const uint8_t* mask,
                         unsigned count);
};

// The table callers use.
const MaskMixNormalRowsKernels& maskMixNormalRowsKernels();
// Each form's table, for tests and benchmarks.
const MaskMixNormalRowsKernels& maskMixNormalRowsPortableKernels();
const MaskMixNormalRowsKernels& maskMixNormalRowsSSE2Kernels();

} // namespace npc
