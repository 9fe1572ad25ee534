#pragma once

#include "BlendMode.h"
#include "GenericBlender.h"
#include "LayerModeKernels.h"

// One generic blender class per layer blend mode.  Each carries its kernels
// as static members, the portable ones (…_soft) and the SSE2 ones (…_sse2),
// and installs them from the layer-mode kernel tables.
namespace npc {

template <BlendMode Mode>
class LayerModeBlender : public GenericBlender
{
public:
    LayerModeBlender()
    {
        m_blendMode = Mode;
        LayerModeBlender::useSIMDBlend(true);
    }

    // The portable kernels, or with use the vector ones where the processor
    // has SSE2.
    void useSIMDBlend(bool use) override
    {
        GenericBlender::useSIMDBlend(use);
        installKernels((use ? layerModeKernels() : layerModePortableKernels()).modes[Mode]);
    }
};

class NormalBlender : public LayerModeBlender<eBlendNormal>
{
public:
    static Blend8Function blend_8_soft, blend_8_sse2, blend_chunk_8_sse2;
    static Blend8MaskedFunction blend_8_m_soft, blend_8_m_sse2, blend_chunk_8_m_sse2;
    static Blend16MaskedFunction blend_16_m_soft, blend_16_m_sse2, blend_chunk_16_m_sse2;
};

// The modes with block kernels of their own.
#define NPC_BLOCK_MODE_KERNELS                                                                                      \
    static Blend8Function blend_8_soft, blend_8_sse2, blend_chunk_8_sse2;                                         \
    static Blend8MaskedFunction blend_8_m_soft, blend_8_m_sse2, blend_chunk_8_m_sse2
// The modes whose per-pixel kernels also serve the aligned middle of a row.
#define NPC_PIXEL_MODE_KERNELS                                                                                      \
    static Blend8Function blend_8_soft, blend_8_sse2;                                                             \
    static Blend8MaskedFunction blend_8_m_soft, blend_8_m_sse2

class MultiplyBlender : public LayerModeBlender<eBlendMultiply> { public: NPC_BLOCK_MODE_KERNELS; };
class AddBlender : public LayerModeBlender<eBlendAdd> { public: NPC_BLOCK_MODE_KERNELS; };
class ScreenBlender : public LayerModeBlender<eBlendScreen> { public: NPC_BLOCK_MODE_KERNELS; };
class OverlayBlender : public LayerModeBlender<eBlendOverlay> { public: NPC_BLOCK_MODE_KERNELS; };
class LightenBlender : public LayerModeBlender<eBlendLighten> { public: NPC_BLOCK_MODE_KERNELS; };
class DarkenBlender : public LayerModeBlender<eBlendDarken> { public: NPC_BLOCK_MODE_KERNELS; };
class ColorBurnBlender : public LayerModeBlender<eBlendColorBurn> { public: NPC_BLOCK_MODE_KERNELS; };
class LinearBurnBlender : public LayerModeBlender<eBlendLinearBurn> { public: NPC_BLOCK_MODE_KERNELS; };
class HardLightBlender : public LayerModeBlender<eBlendHardLight> { public: NPC_BLOCK_MODE_KERNELS; };
class SoftLightBlender : public LayerModeBlender<eBlendSoftLight> { public: NPC_BLOCK_MODE_KERNELS; };
class GlowBlender : public LayerModeBlender<eBlendGlow> { public: NPC_BLOCK_MODE_KERNELS; };
class SoftGlowBlender : public LayerModeBlender<eBlendSoftGlow> { public: NPC_BLOCK_MODE_KERNELS; };

class ColorBlender : public LayerModeBlender<eBlendColor> { public: NPC_PIXEL_MODE_KERNELS; };
class HueBlender : public LayerModeBlender<eBlendHue> { public: NPC_PIXEL_MODE_KERNELS; };
class SaturationBlender : public LayerModeBlender<eBlendSaturation> { public: NPC_PIXEL_MODE_KERNELS; };
class LuminosityBlender : public LayerModeBlender<eBlendLuminosity> { public: NPC_PIXEL_MODE_KERNELS; };
class ColorDodgeBlender : public LayerModeBlender<eBlendColorDodge> { public: NPC_PIXEL_MODE_KERNELS; };

// The modes that only tint what is there: they keep the output's alpha and
// leave transparent output alone, mixing the blended colour in by the
// input's alpha.
class ExclusionBlender : public LayerModeBlender<eBlendExclusion> { public: NPC_BLOCK_MODE_KERNELS; };
class DifferenceBlender : public LayerModeBlender<eBlendDifference> { public: NPC_BLOCK_MODE_KERNELS; };
class VividLightBlender : public LayerModeBlender<eBlendVividLight> { public: NPC_BLOCK_MODE_KERNELS; };
class LinearLightBlender : public LayerModeBlender<eBlendLinearLight> { public: NPC_BLOCK_MODE_KERNELS; };
class PinLightBlender : public LayerModeBlender<eBlendPinLight> { public: NPC_BLOCK_MODE_KERNELS; };
class HardMixBlender : public LayerModeBlender<eBlendHardMix> { public: NPC_BLOCK_MODE_KERNELS; };

#undef NPC_BLOCK_MODE_KERNELS
#undef NPC_PIXEL_MODE_KERNELS

} // namespace npc
