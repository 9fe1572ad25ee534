/*
 * Sets up the brush-mode blenders and turns their float parameters into integers. Construction
 * runs the template's constructor first, which sets the mode and installs kernels from the table.
 * The parameter setters clamp their value and keep an integer form of it; those with a numbered
 * real value store the clamped float there too. Where a weight also depends on opacity,
 * updateWeight derives it again whenever either changes.
 */
#include "BrushModeBlenders.h"

#include <cmath>

#include "BrushModeKernels.h"

namespace npc {

namespace {

// Parameters come from brush presets: outside [lo, hi] they are brought to
// its ends, a NaN to lo, so that no conversion below is undefined.
float clampTo(float v, float lo, float hi)
{
    return v > lo ? (v < hi ? v : hi) : lo;
}

// Truncates: 0.5 gives 32767, and 1 gives 65535, the top of the 16-bit range.
int32_t to16(float unit)
{
    return int32_t(clampTo(unit, 0.0f, 1.0f) * 65535.0f);
}

} // namespace

template <BlendMode Mode>
void BrushModeBlender<Mode>::useSIMDBlend(bool use)
{
    GenericBlender::useSIMDBlend(use);
    installKernels((use ? brushModeKernels() : brushModePortableKernels()).of(Mode));
}

// The template's useSIMDBlend is defined in this source alone, so each mode needs its
// instantiation here; a new mode without one fails to link.
template class BrushModeBlender<eBlendReplace>;
template class BrushModeBlender<eBlendMarker>;
template class BrushModeBlender<eBlendMarkerColorless>;
template class BrushModeBlender<eBlendSmudge>;
template class BrushModeBlender<eBlendGlowBrush>;
template class BrushModeBlender<eBlendPastel>;
template class BrushModeBlender<eBlendPaint>;
template class BrushModeBlender<eBlendSolidColorPaint>;

ReplaceBlender::ReplaceBlender()
{
    m_skipWhenIneffective = false;
}

MarkerBlender::MarkerBlender()
{
    setRealValue(1, 1.0f);
}

void MarkerBlender::setWetness(float wetness)
{
    wetness = clampTo(wetness, 0.0f, 1.0f);
    setRealValue(1, wetness);
    m_wetness16 = to16(wetness);
    updateWeight();
}

void MarkerBlender::setOpacity(float opacity)
{
    // The base has to take the opacity first, since updateWeight reads it back through getOpacity.
    GenericBlender::setOpacity(opacity);
    updateWeight();
}

void MarkerBlender::updateWeight()
{
    const float wetness = getRealValue(1), opacity = getOpacity();
    // Wetness 1 at opacity 1 gives 16383, the field's initial value; with either at 0 the constant
    // part still leaves 1638, a tenth of that.
    m_markerWeight = int32_t((wetness * opacity * 0.9f + 0.1f) * 0.25f * 65535.0f);
}

MarkerColorlessBlender::MarkerColorlessBlender()
{
    setRealValue(1, 1.0f);
    setRealValue(2, 1.0f);
}

void MarkerColorlessBlender::setWetness(float wetness)
{
    wetness = clampTo(wetness, 0.0f, 1.0f);
    setRealValue(1, wetness);
    m_wetness16 = to16(wetness);
    updateWeight();
}

void MarkerColorlessBlender::setStrength(float strength)
{
    strength = clampTo(strength, 0.0f, 1.0f);
    setRealValue(2, strength);
    // The scale is 4096 here, not 65535: a strength of 0.5 gives 2048.
    m_strength4096 = int32_t(strength * 4096.0f);
}

void MarkerColorlessBlender::setOpacity(float opacity)
{
    GenericBlender::setOpacity(opacity);
    updateWeight();
}

void MarkerColorlessBlender::useSIMDBlend(bool)
{
    // The argument is ignored: either value installs the portable kernels.
    GenericBlender::useSIMDBlend(false);
    installKernels(brushModePortableKernels().of(eBlendMarkerColorless));
}

void MarkerColorlessBlender::updateWeight()
{
    // No constant part as in MarkerBlender: wetness 0.5 at opacity 0.5 gives 16383, and 0 in
    // either gives 0.
    m_depositWeight = int32_t(getRealValue(1) * getOpacity() * 65535.0f);
}

SmudgeBlender::SmudgeBlender()
{
    // A stamp does work here even where it leaves the canvas alone, since the tip still takes up
    // colour.
    m_skipWhenIneffective = false;
    setRealValue(1, 1.0f);
}

void SmudgeBlender::setStrength(float strength)
{
    strength = clampTo(strength, 0.0f, 1.0f);
    setRealValue(1, strength);
    m_strength16 = to16(strength);
}

GlowBrushBlender::GlowBrushBlender()
{
    m_skipWhenIneffective = false;
    setRealValue(1, 1.0f);
}

void GlowBrushBlender::setStrength(float strength)
{
    strength = clampTo(strength, 0.0f, 1.0f);
    setRealValue(1, strength);
    m_strength16 = to16(strength);
}

PastelBlender::PastelBlender()
{
    m_skipWhenIneffective = false;
}

void PastelBlender::setStrength(float strength)
{
    // The value arrives already scaled, so it is clamped to the 16-bit range without to16; 1000.9
    // is stored as 1000.
    m_strength = int32_t(clampTo(strength, 0.0f, 65535.0f));
}

void PastelBlender::setBlending(float blending)
{
    m_blending = int32_t(clampTo(blending, 0.0f, 65535.0f));
}

void PastelBlender::setDilution(float dilution)
{
    m_dilution = int32_t(clampTo(dilution, 0.0f, 65535.0f));
}

PaintBlender::PaintBlender()
{
    // Agrees with m_threshold16, which starts at 65535, so that float and integer match before the
    // setter is first called.
    setRealValue(5, 1.0f);
}

void PaintBlender::setOpacityThreshold(float threshold)
{
    threshold = clampTo(threshold, 0.0f, 1.0f);
    setRealValue(5, threshold);
    m_threshold16 = to16(threshold);
}

SolidColorPaintBlender::SolidColorPaintBlender()
{
    setRealValue(5, 1.0f);
}

void SolidColorPaintBlender::setOpacityThreshold(float threshold)
{
    threshold = clampTo(threshold, 0.0f, 1.0f);
    setRealValue(5, threshold);
    m_threshold16 = to16(threshold);
}

} // namespace npc
