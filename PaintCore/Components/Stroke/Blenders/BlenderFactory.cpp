/*
 * Maps a blend mode to a new blender of the class that implements it. Each call builds a fresh
 * object, so parameters set on one blender do not reach another of the same mode. A mode without a
 * case gives an empty pointer, which the caller has to test before use.
 */
#include "BlenderFactory.h"

#include "BrushModeBlenders.h"
#include "LayerModeBlenders.h"

namespace npc {

std::shared_ptr<GenericBlender> createGenericBlender(BlendMode mode)
{
    // The result points to the base class, but the count made by make_shared still destroys the
    // object as its concrete type.
    switch (mode) {
    case eBlendNormal: return std::make_shared<NormalBlender>();
    case eBlendMultiply: return std::make_shared<MultiplyBlender>();
    case eBlendAdd: return std::make_shared<AddBlender>();
    case eBlendScreen: return std::make_shared<ScreenBlender>();
    case eBlendOverlay: return std::make_shared<OverlayBlender>();
    case eBlendLighten: return std::make_shared<LightenBlender>();
    case eBlendDarken: return std::make_shared<DarkenBlender>();
    case eBlendExclusion: return std::make_shared<ExclusionBlender>();
    case eBlendColor: return std::make_shared<ColorBlender>();
    case eBlendHue: return std::make_shared<HueBlender>();
    case eBlendSaturation: return std::make_shared<SaturationBlender>();
    case eBlendLuminosity: return std::make_shared<LuminosityBlender>();
    case eBlendDifference: return std::make_shared<DifferenceBlender>();
    case eBlendColorBurn: return std::make_shared<ColorBurnBlender>();
    case eBlendLinearBurn: return std::make_shared<LinearBurnBlender>();
    case eBlendHardLight: return std::make_shared<HardLightBlender>();
    case eBlendSoftLight: return std::make_shared<SoftLightBlender>();
    case eBlendVividLight: return std::make_shared<VividLightBlender>();
    case eBlendLinearLight: return std::make_shared<LinearLightBlender>();
    case eBlendPinLight: return std::make_shared<PinLightBlender>();
    case eBlendHardMix: return std::make_shared<HardMixBlender>();
    case eBlendColorDodge: return std::make_shared<ColorDodgeBlender>();
    case eBlendGlow: return std::make_shared<GlowBlender>();
    case eBlendSoftGlow: return std::make_shared<SoftGlowBlender>();
    // From here on come the brush modes. Their constructors set the mode number and install the
    // kernels, leaving the parameters at their defaults; wetness, strength and threshold are set
    // afterwards through the concrete class.
    case eBlendReplace: return std::make_shared<ReplaceBlender>();
    case eBlendMarker: return std::make_shared<MarkerBlender>();
    case eBlendMarkerColorless: return std::make_shared<MarkerColorlessBlender>();
    case eBlendSmudge: return std::make_shared<SmudgeBlender>();
    case eBlendGlowBrush: return std::make_shared<GlowBrushBlender>();
    case eBlendPastel: return std::make_shared<PastelBlender>();
    case eBlendPaint: return std::make_shared<PaintBlender>();
    case eBlendSolidColorPaint: return std::make_shared<SolidColorPaintBlender>();
    // Number 31 lies within the brush range but has no blender, so it ends here as well.
    default: return nullptr;
    }
}

} // namespace npc
