/*
 * Blends rows pixel by pixel, mixing by the mask first where one is given; the SSE2 rows finish
 * their last one to three pixels here, so rounding must match theirs.
 */
#include "MaskMixNormalRows.h"

#include "LayerModePortable.h"
#include "PixelLerp.h"

namespace npc {

namespace {

// As NormalBlender's portable kernel: a zero source leaves the output, a zero
// output takes the source.
inline uint32_t over(uint32_t s, uint32_t d)
{
    // Both shortcuts pass the word through whole, whereas normal would lower any colour above its
    // alpha.
    return s == 0 ? d : d == 0 ? s : LayerModePortable::normal(s, d);
}

void normalRows(uint32_t* out, int64_t outStep, const uint32_t* source, int64_t sourceStep, unsigned width,
                unsigned rows)
{
    for (unsigned r = 0; r < rows; ++r, out += outStep, source += sourceStep) {
        for (unsigned i = 0; i < width; ++i)
            out[i] = over(source[i], out[i]);
    }
}

void mixNormalRows(uint32_t* out, int64_t outStep, const uint32_t* target, const uint32_t* saved, int64_t sourceStep,
                   const uint8_t* mask, int64_t maskStep, unsigned width, unsigned rows)
{
    for (unsigned r = 0; r < rows; ++r, out += outStep, target += sourceStep, saved += sourceStep, mask += maskStep) {
        for (unsigned i = 0; i < width; ++i) {
            const uint32_t m = mask[i];
            // 255 needs its own case: weighted by 255 of 256, a saved byte of 255 over a target of
            // 0 would give 65025 >> 8 = 254.
            const uint32_t s = m == 0 ? target[i] : m == 255 ? saved[i] : PixelLerp::lerp(target[i], saved[i], m);
            out[i] = over(s, out[i]);
        }
    }
}

} // namespace

const MaskMixNormalRowsKernels& maskMixNormalRowsPortableKernels()
{
    static const MaskMixNormalRowsKernels table = {normalRows, mixNormalRows};
    return table;
}

} // namespace npc
