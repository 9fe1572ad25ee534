/*
 * Mixes a row with its copy one pixel at a time, and also finishes the tail of SSE2 runs.
 */
#include "MaskMixRows.h"

#include "PixelLerp.h"

namespace {

void mixRow(uint32_t* out, const uint32_t* copy, const uint8_t* mask, uint32_t channelMask, unsigned count)
{
    for (unsigned i = 0; i < count; ++i) {
        // Through lerp, weight 255 would turn a copy byte of 255 over 0 into 254.
        const uint32_t mixed = mask[i] == 255 ? copy[i] : PixelLerp::lerp(out[i], copy[i], mask[i]);
        out[i] = (out[i] & ~channelMask) | (mixed & channelMask);
    }
}

} // namespace

const MaskMixRowsKernels& maskMixRowsPortableKernels()
{
    static const MaskMixRowsKernels table = {mixRow};
    return table;
}
