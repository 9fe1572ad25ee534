/*
 * Scales and offsets each channel byte separately, in place, skipping the run when both words are
 * identities.
 */
#include "ScaleAndOffset.h"

namespace {

// round(c * s / 255) for c, s in 0 .. 255, exact without a division.
inline unsigned int scaleByte(unsigned int c, unsigned int s)
{
    // For c = 255 and s = 128, t is 32768; adding t >> 8 gives 32896, and the last shift 128.
    const unsigned int t = c * s + 128;
    return (t + (t >> 8)) >> 8;
}

} // namespace

void ApplyScaleAndOffset(unsigned int* pixels, int count, unsigned int scale, unsigned int offset)
{
    if (count <= 0 || (scale == kIdentityScale && offset == kIdentityOffset))
        return;
    for (int k = 0; k < count; ++k) {
        const unsigned int p = pixels[k];
        unsigned int out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const unsigned int c = (p >> shift) & 0xFF;
            const unsigned int s = (scale >> shift) & 0xFF;
            const unsigned int o = (offset >> shift) & 0xFF;
            unsigned int v = scaleByte(c, s) + o;
            // Clamped before packing, since a sum of 300 would set a bit of the next channel.
            if (v > 255)
                v = 255;
            out |= v << shift;
        }
        pixels[k] = out;
    }
}
