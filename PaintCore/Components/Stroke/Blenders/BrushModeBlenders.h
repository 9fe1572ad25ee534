#pragma once

#include <cstdint>

#include "BlendMode.h"
#include "GenericBlender.h"

// The blenders of the brush blend modes (24 to 30 and 32): the ways a stamp
// mixes with the canvas.  Each stores a few parameters that its kernels read
// and installs its kernels from the brush-mode kernel table.  MarkerColorless,
// Smudge and Pastel also write into their input: the paint the brush has
// picked up changes with every stamp.
//
// In the 16-bit kernels a channel is main byte x 256 + low-order byte; a
// result R scaled by 65536 is stored as main byte = bits 24-31 of R and low
// byte = bits 16-23.  Every kernel leaves a pixel whose mask byte is 0 as it
// was (the pick-up of Smudge and MarkerColorless still runs there).
namespace npc {

// A brush-mode blender: its mode number, and its kernels installed as
// useSIMDBlend(true) installs them.
template <BlendMode Mode>
class BrushModeBlender : public GenericBlender
{
public:
    BrushModeBlender()
    {
        m_blendMode = Mode;
        BrushModeBlender::useSIMDBlend(true);
    }

    // The portable kernels, or with use the vector ones where the processor
    // has SSE2.
    void useSIMDBlend(bool use) override;
};

// The stamp paints the input over the output by coverage, whatever the
// output holds: a colour of 0 erases.
class ReplaceBlender : public BrushModeBlender<eBlendReplace>
{
public:
    ReplaceBlender();

    static Blend8Function blend_8_soft, blend_chunk_8_sse2;
    static Blend8MaskedFunction blend_8_m_soft, blend_8_m_sse2, blend_chunk_8_m_sse2;
    static Blend16MaskedFunction blend_16_m_soft, blend_16_m_sse2, blend_chunk_16_m_sse2;
};

// Ink that keeps the darker of ink and canvas where the canvas is covered
// and lays itself down where it is transparent.
class MarkerBlender : public BrushModeBlender<eBlendMarker>
{
public:
    MarkerBlender();

    // Real value 1.
    void setWetness(float wetness);
    void setOpacity(float opacity) override;

    int wetness16() const { return m_wetness16; }
    int markerWeight() const { return m_markerWeight; }

    static Blend16MaskedFunction blend_16_m_soft, blend_16_m_sse2, blend_chunk_16_m_sse2;

private:
    void updateWeight();

    int32_t m_wetness16 = 65535;
    int32_t m_markerWeight = 16383;
};

// A blending marker without ink of its own: its tip (the input) takes up
// colour from the canvas and lays it down darkening.  Portable only.
class MarkerColorlessBlender : public BrushModeBlender<eBlendMarkerColorless>
{
public:
    MarkerColorlessBlender();

    // Real value 1.
    void setWetness(float wetness);
    // Real value 2.
    void setStrength(float strength);
    void setOpacity(float opacity) override;
    void useSIMDBlend(bool use) override;

    int wetness16() const { return m_wetness16; }
    int strength4096() const { return m_strength4096; }
    int depositWeight() const { return m_depositWeight; }

    static Blend16MaskedFunction blend_16_m_soft;

private:
    void updateWeight();

    int32_t m_wetness16 = 65535;
    int32_t m_strength4096 = 4096;
    int32_t m_depositWeight = 65535;
};

// The tip (the input) carries paint that is smeared into the canvas while it
// takes up the canvas.
class SmudgeBlender : public BrushModeBlender<eBlendSmudge>
{
public:
    SmudgeBlender();

    // Real value 1.
    void setStrength(float strength);
    int strength16() const { return m_strength16; }

    static Blend16MaskedFunction blend_16_m_soft, blend_16_m_sse2, blend_chunk_16_m_sse2;

private:
    int32_t m_strength16 = 65535;
};

// Light added like a colour dodge; over transparent canvas the glow colour
// itself shows.
class GlowBrushBlender : public BrushModeBlender<eBlendGlowBrush>
{
public:
    GlowBrushBlender();

    // Real value 1; the kernels do not read it.
    void setStrength(float strength);
    int strength16() const { return m_strength16; }

    static Blend8MaskedFunction blend_8_m_soft, blend_8_m_sse2;

private:
    int32_t m_strength16 = 65535;
};

// The tip's paint (input and its low-order image) is renewed from the canvas
// and the brush colour, then laid down.
class PastelBlender : public BrushModeBlender<eBlendPastel>
{
public:
    PastelBlender();

    // Each already scaled to 0 .. 65535; stored truncated.
    void setStrength(float strength);
    void setBlending(float blending);
    void setDilution(float dilution);
    // The brush colour as a packed word.
    void setCurrentColor(unsigned int color) { m_currentColor = color; }

    int strength() const { return m_strength; }
    int blending() const { return m_blending; }
    int dilution() const { return m_dilution; }
    unsigned int currentColor() const { return m_currentColor; }

    static Blend16MaskedFunction blend_16_m_soft, blend_16_m_sse2, blend_chunk_16_m_sse2;

private:
    int32_t m_strength = 1;
    int32_t m_blending = 0;
    int32_t m_dilution = 0;
    uint32_t m_currentColor = 0;
};

// Paint that builds up towards the stroke opacity: once the canvas alpha has
// reached the threshold, more paint changes the colour but not the alpha.
class PaintBlender : public BrushModeBlender<eBlendPaint>
{
public:
    PaintBlender();

    // Real value 5.
    virtual void setOpacityThreshold(float threshold);
    int threshold16() const { return m_threshold16; }

    static Blend8MaskedFunction blend_8_m_soft, blend_8_m_sse2;
    static Blend16MaskedFunction blend_16_m_soft, blend_16_m_sse2;

private:
    int32_t m_threshold16 = 65535;
};

// Each channel only rises towards threshold x colour, never falls.
class SolidColorPaintBlender : public BrushModeBlender<eBlendSolidColorPaint>
{
public:
    SolidColorPaintBlender();

    // Real value 5.
    virtual void setOpacityThreshold(float threshold);
    int threshold16() const { return m_threshold16; }

    static Blend8MaskedFunction blend_8_m_soft, blend_8_m_sse2, blend_chunk_8_m_sse2;
    static Blend16MaskedFunction blend_16_m_soft, blend_16_m_sse2, blend_chunk_16_m_sse2;

private:
    int32_t m_threshold16 = 65535;
};

} // namespace npc
