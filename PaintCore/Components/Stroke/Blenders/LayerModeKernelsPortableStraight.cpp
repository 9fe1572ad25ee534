// The portable kernels of Exclusion, Difference, VividLight, LinearLight,
// PinLight and HardMix.  They blend straight colours (each byte over its
// alpha) in single precision with the software painter's blend values, take
// the blended colour at the output's alpha and mix it into the output by the
// input's alpha: the output keeps its alpha, and a transparent output or
// input leaves the pixel alone.

#include <algorithm>

#include "LayerModeBlenders.h"
#include "LayerModePixel.h"
#include "LayerModePortable.h"

namespace npc {

using namespace LayerModePortable;

namespace {

// One pixel with both alphas non-zero, mixed by weight w (0 to 255); the
// blend value is the software painter's.
template <::LayerModePixel::FloatMode Mode>
uint32_t straightPixel(uint32_t s, uint32_t d, int w)
{
    const int sa = alphaOf(s), da = alphaOf(d);
    const float is = 1.0f / float(sa), id = 1.0f / float(da);
    const float k = is * float(da);
    uint32_t result = uint32_t(da) << 24;
    for (int c = 0; c < 3; ++c) {
        const int dc = channel(d, c);
        const float B = ::LayerModePixel::blendValue(Mode, float(channel(s, c)) * is, float(dc) * id);
        // Limited in floating point: a blend value far out of range must
        // not reach the conversion.
        const int h = int(std::min(float(sa), std::max(0.0f, B * float(sa))));
        const int blended = int(float(h) * k);
        result |= uint32_t((blended * w + dc * (256 - w)) >> 8) << (8 * c);
    }
    return result;
}

template <::LayerModePixel::FloatMode Mode>
void unmaskedStraight(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    const int step = b->inputStep();
    for (unsigned long i = 0; i < count; ++i, in += step) {
        const uint32_t s = *in, d = out[i];
        if (alphaOf(s) == 0 || alphaOf(d) == 0)
            continue;
        out[i] = straightPixel<Mode>(s, d, alphaOf(s));
    }
}

// Masked: the weight is the input's alpha under scale A, so that a full mask
// at full opacity gives the unmasked result.
template <::LayerModePixel::FloatMode Mode>
void maskedStraight(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                    unsigned long count)
{
    const int step = b->inputStep(), maskStep = b->maskStep(), op16 = b->opacity16();
    for (unsigned long i = 0; i < count; ++i, in += step, mask += maskStep) {
        const uint32_t s = *in, d = out[i];
        const int m = *mask;
        if (m == 0 || alphaOf(s) == 0 || alphaOf(d) == 0)
            continue;
        out[i] = straightPixel<Mode>(s, d, (alphaOf(s) * scaleA(m, op16)) >> 8);
    }
}

} // namespace

#define NPC_STRAIGHT_MODE(Class, Mode)                                                                              \
    void Class::blend_8_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)          \
    {                                                                                                               \
        unmaskedStraight<Mode>(b, out, in, count);                                                                  \
    }                                                                                                               \
    void Class::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,        \
                               unsigned long count)                                                                 \
    {                                                                                                               \
        maskedStraight<Mode>(b, out, in, mask, count);                                                              \
    }

NPC_STRAIGHT_MODE(ExclusionBlender, ::LayerModePixel::kExclusion)
NPC_STRAIGHT_MODE(DifferenceBlender, ::LayerModePixel::kDifference)
NPC_STRAIGHT_MODE(VividLightBlender, ::LayerModePixel::kVividLight)
NPC_STRAIGHT_MODE(LinearLightBlender, ::LayerModePixel::kLinearLight)
NPC_STRAIGHT_MODE(PinLightBlender, ::LayerModePixel::kPinLight)
NPC_STRAIGHT_MODE(HardMixBlender, ::LayerModePixel::kHardMix)

#undef NPC_STRAIGHT_MODE

} // namespace npc
