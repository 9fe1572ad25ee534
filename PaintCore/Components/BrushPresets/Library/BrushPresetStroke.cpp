// Brush types, and the preset turned into the engine's brush and stroke
// parameters and back.

#include "BrushPreset.h"

#include "BrushParameters.h"
#include "BrushPresetEngine.h"

namespace {

// Neither field identifies a type by itself: type 0 and types 8 to 22 share eStampBlendNormal and
// differ only in mode, while types 0 to 7 share eBlendNormal and, style by style, differ in the
// other field. Each pair has to stay unique, or getBrushType would report the earlier row for
// both.
struct BrushTypeDefinition {
    BrushPreset::BrushType type;
    StrokeParameters::EStampBlendStyle style;
    npc::BlendMode mode;
};

// In type order; the brush editor lists the types with these numbers.
constexpr BrushTypeDefinition s_brushTypeDefinitions[BrushPreset::kBrushTypeCount] = {
    {0, StrokeParameters::eStampBlendNormal, npc::eBlendNormal},          // Standard
    {1, StrokeParameters::eStampBlendMarker, npc::eBlendNormal},          // Marker
    {2, StrokeParameters::eStampBlendSmudge, npc::eBlendNormal},          // Smudge
    {3, StrokeParameters::eStampBlendGlowBrush, npc::eBlendNormal},       // Glow
    {4, StrokeParameters::eStampBlendEraser, npc::eBlendNormal},          // Eraser
    {5, StrokeParameters::eStampBlendAcrylic, npc::eBlendNormal},         // Synthetic Paint
    {6, StrokeParameters::eStampBlendMarkerColorless, npc::eBlendNormal}, // Colorless
    {7, StrokeParameters::eStampBlendPastel, npc::eBlendNormal},          // Natural Blend
    {8, StrokeParameters::eStampBlendNormal, npc::eBlendDarken},
    {9, StrokeParameters::eStampBlendNormal, npc::eBlendMultiply},
    {10, StrokeParameters::eStampBlendNormal, npc::eBlendColorBurn},
    {11, StrokeParameters::eStampBlendNormal, npc::eBlendLinearBurn},
    {12, StrokeParameters::eStampBlendNormal, npc::eBlendLighten},
    {13, StrokeParameters::eStampBlendNormal, npc::eBlendScreen},
    {14, StrokeParameters::eStampBlendNormal, npc::eBlendColorDodge},
    {15, StrokeParameters::eStampBlendNormal, npc::eBlendAdd},           // Linear Dodge (Add)
    {16, StrokeParameters::eStampBlendNormal, npc::eBlendOverlay},
    {17, StrokeParameters::eStampBlendNormal, npc::eBlendSoftLight},
    {18, StrokeParameters::eStampBlendNormal, npc::eBlendHardLight},
    {19, StrokeParameters::eStampBlendNormal, npc::eBlendHue},
    {20, StrokeParameters::eStampBlendNormal, npc::eBlendSaturation},
    {21, StrokeParameters::eStampBlendNormal, npc::eBlendColor},
    {22, StrokeParameters::eStampBlendNormal, npc::eBlendLuminosity},
};

// The pastel is left out on purpose of meaning, not by style number: its strength travels as
// persistence, so setBrushType handles it separately. Blur brushes also keep a strength whatever
// their style, which the caller tests by media type.
bool usesStrength(StrokeParameters::EStampBlendStyle style)
{
    return style == StrokeParameters::eStampBlendSmudge || style == StrokeParameters::eStampBlendAcrylic ||
           style == StrokeParameters::eStampBlendMarkerColorless;
}

} // namespace

// The type is not stored but found again from the style and mode. Normal with eBlendMultiply gives
// 9; a pair without a row, such as the marker style with eBlendMultiply, gives 0, so 0 means
// either the standard type or no match.
BrushPreset::BrushType BrushPreset::getBrushType() const
{
    for (const BrushTypeDefinition& definition : s_brushTypeDefinitions) {
        // Both fields must match, since the style alone would stop at row 0 for each of the types
        // 8 to 22.
        if (definition.style == m_stampBlendStyle && definition.mode == m_strokeBlendMode)
            return definition.type;
    }
    return 0;
}

// Sets the style and mode of the type, then brings the wet-media settings in line with them. Type
// 5 ends with a strength and no blending, wetness, persistence or dilution; type 7 ends with
// blending, persistence and dilution, and keeps a strength only on a Blur brush.
void BrushPreset::setBrushType(BrushType type)
{
    // The reset comes before the range check, so -1 or 23 leaves the brush with the pair of type 0
    // and returns without touching the wet-media settings.
    m_stampBlendStyle = StrokeParameters::eStampBlendNormal;
    m_strokeBlendMode = npc::eBlendNormal;
    if (type < 0 || type >= kBrushTypeCount)
        return;
    // The type is used directly as the array index, which works only while each row stands at the
    // position of its own number.
    setBlendStyles(s_brushTypeDefinitions[type].style, s_brushTypeDefinitions[type].mode);

    // Each wet-media setting the style uses gets the style's default unless the
    // brush holds a value; the others are erased.
    const StrokeParameters::EStampBlendStyle style = m_stampBlendStyle;
    const bool pastel = style == StrokeParameters::eStampBlendPastel;
    float value;
    bool isDefault;
    if (usesStrength(style) || m_mediaType == Blur) {
        // The getter delivers a value in either case and reports through isDefault whether it is
        // the default. Only a default is written back, so a strength the user has set survives a
        // change between two types that both use it.
        getStrength(value, &isDefault);
        if (isDefault)
            setStrength(value, false);
    } else {
        setStrength(0, true);
    }
    if (pastel) {
        getBlending(value, &isDefault);
        if (isDefault)
            setBlending(value, false);
    } else {
        setBlending(0, true);
    }
    // Wetness belongs to the marker alone here, so changing from type 1 to type 2 erases it and
    // changing back starts from the default.
    if (style == StrokeParameters::eStampBlendMarker) {
        getWetness(value, &isDefault);
        if (isDefault)
            setWetness(value, false);
    } else {
        setWetness(0, true);
    }
    if (pastel) {
        getPersistence(value, &isDefault);
        if (isDefault)
            setPersistence(value, false);
    } else {
        setPersistence(0, true);
    }
    if (pastel) {
        getDilution(value, &isDefault);
        if (isDefault)
            setExtraParam(BrushPresetEngine::PARAM_NAME_DILUTION, value, false);
    } else {
        setExtraParam(BrushPresetEngine::PARAM_NAME_DILUTION, 0, true);
    }
}

// Fills the two structures from the preset without changing it. Fields that are not assigned here
// keep what the caller put into them.
void BrushPreset::getBrushStrokeParams(BrushParameters& brush, StrokeParameters& stroke) const
{
    brush.minRadius = m_radius.minimum;
    brush.maxRadius = m_radius.maximum;
    // The names shift here: the preset's flow becomes the brush's opacity, while the preset's
    // stroke opacity goes to the stroke's own pair below.
    brush.minOpacity = m_flow.minimum;
    brush.maxOpacity = m_flow.maximum;
    brush.hardness = m_hardness;
    brush.smear = m_mediaType == Smear;

    // Starting values for the getters that follow, whose results are not checked.
    brush.strength = s_STRENGTH_RANGE.minimum;
    brush.blending = 0;
    brush.dilution = 0;
    // The pastel's strength is its persistence.
    if (m_stampBlendStyle == StrokeParameters::eStampBlendPastel)
        getPersistence(brush.strength);
    else
        getStrength(brush.strength);
    getBlending(brush.blending);
    getDilution(brush.dilution);

    stroke.spacingBias = m_spacingBias;
    stroke.spacingNoise = m_spacingNoise;
    stroke.rotationJitter = m_rotationJitter;
    stroke.flowJitter = m_flowJitter;
    stroke.opacityJitter = m_strokeOpacityJitter;
    stroke.radiusJitter = m_radiusJitter;
    stroke.maxRadius = m_radius.maximum;
    stroke.maxStrokeOpacity = m_strokeOpacity.maximum;
    stroke.minStrokeOpacity = m_strokeOpacity.minimum;
    stroke.useStrokeTimer = m_useStrokeTimer;
    // The interval follows from the flag alone, 10 with the timer and 0 without, and
    // setBrushStrokeParams reads back just the flag.
    stroke.strokeTimerInterval = m_useStrokeTimer ? 10 : 0;

    // Ink bleeding from a resting pen is drier.
    brush.wetness = m_useStrokeTimer ? 0.6f : 1.0f;
    float wetness;
    // A wetness reported by the getter replaces the timer's value: with the timer on, the result
    // is 0.6 without one and 0.3 if the getter gives 0.3.
    if (getWetness(wetness))
        brush.wetness = wetness;

    stroke.interpolationType = StrokeParameters::eInterpolateSmooth;
    stroke.useMarkerBlend = m_stampBlendStyle == StrokeParameters::eStampBlendMarker;
    stroke.rotateToStroke = m_rotationType == kRotateToStroke;
    stroke.scaleSaturation = m_scaleSaturation;
    stroke.stampBlendStyle = m_stampBlendStyle;
    stroke.strokeBlendOpacity = m_subImageOpacity;
    stroke.strokeBlendMode = m_strokeBlendMode;
    stroke.autoCleanStrokeTip = m_autoCleanStrokeTip;
    stroke.tiltFactor = m_tiltFactor;
}

// Takes over the values in the reverse direction. The media type is read but not set, so it must
// already be right when this is called, and the blend style has to be chosen before the strength
// is stored, because the style decides where it goes.
void BrushPreset::setBrushStrokeParams(const BrushParameters& brush, const StrokeParameters& stroke)
{
    setRadius(ParamRange{brush.minRadius, brush.maxRadius});
    setFlow(ParamRange{brush.minOpacity, brush.maxOpacity});
    setStrokeOpacity(ParamRange{stroke.minStrokeOpacity, stroke.maxStrokeOpacity});

    m_spacingBias = stroke.spacingBias;
    m_spacingNoise = stroke.spacingNoise;
    m_rotationJitter = stroke.rotationJitter;
    m_strokeOpacityJitter = stroke.opacityJitter;
    m_flowJitter = stroke.flowJitter;
    m_radiusJitter = stroke.radiusJitter;

    // The stroke carries only the rotate-to-stroke flag: tilt rotation is lost.
    m_useStrokeTimer = stroke.useStrokeTimer;
    m_rotationType = stroke.rotateToStroke ? kRotateToStroke : kRotationOff;
    m_scaleSaturation = stroke.scaleSaturation;
    m_autoCleanStrokeTip = stroke.autoCleanStrokeTip;

    // The marker flag wins over the media type, which wins over the stroke's own style. An Eraser
    // preset given a normal stamp with eBlendMultiply therefore still becomes the eraser with
    // eBlendNormal, type 4.
    if (stroke.useMarkerBlend)
        setBlendStyles(StrokeParameters::eStampBlendMarker, npc::eBlendNormal);
    else if (m_mediaType == Eraser || m_mediaType == SoftEraser)
        setBlendStyles(StrokeParameters::eStampBlendEraser, npc::eBlendNormal);
    else
        setBlendStyles(stroke.stampBlendStyle, stroke.strokeBlendMode);

    setTiltFactor(stroke.tiltFactor);
    // The hardness is limited to 0 to 1, so 1.3 is stored as 1.
    m_hardness = clampInto(brush.hardness, 0.0f, 1.0f);
    m_subImageOpacity = clampInto(stroke.strokeBlendOpacity, m_flowRange.minimum, m_flowRange.maximum);

    setWetness(brush.wetness, false);
    setBlending(brush.blending, false);
    // Mirrors getBrushStrokeParams: a pastel's strength of 0.4 is stored as a persistence of 0.4
    // and its strength setting is left alone. For other styles the incoming dilution is ignored.
    if (m_stampBlendStyle == StrokeParameters::eStampBlendPastel) {
        setPersistence(brush.strength, false);
        setExtraParam(BrushPresetEngine::PARAM_NAME_DILUTION, brush.dilution, false);
    } else {
        setStrength(brush.strength, false);
    }
}
