#pragma once

#include <cstdint>

#include "LayerModePixel.h"
#include "qoReference.h"
#include "qoReferenceCount.h"

// The per-pixel layer-mode functors of the software painter: one object per
// mode for the whole process.  A caller sets one blend up with _setup and runs
// it with _run; the object keeps the state of the last setup, so one blend at a
// time, on the thread that drives the painter.  Pixels are 32-bit words of
// premultiplied channels, byte 3 alpha.
namespace blender {

class Base : public virtual qo::ReferenceCount
{
public:
    Base();
    ~Base() override;
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    // A width x height rectangle of target words from dst (dstStride words per
    // row) and source words from src, or the one colour word at src when solid.
    // A non-zero extra goes to _set_extra.
    virtual void _setup(uint64_t width, uint64_t height, unsigned int* dst, const unsigned int* src, bool solid,
                        int64_t dstStride, int64_t srcStride, int64_t extra);
    // Blends the rectangle of the last setup, all rows in one call when they
    // are contiguous.
    virtual void _run();
    virtual void _set_extra(int64_t extra);
    // The mode's kernel over count pixels; src is one colour when solid.
    virtual void _blend(unsigned int* dst, const unsigned int* src, uint64_t count);

protected:
    uint64_t m_width = 0;
    uint64_t m_height = 0;
    unsigned int* m_dst = nullptr;
    const unsigned int* m_src = nullptr;
    int64_t m_dstStride = 0;
    int64_t m_srcStride = 0;
    bool m_solid = false;
    // A one-colour source replicated, so that kernels may read four at once.
    unsigned int* m_solidRow = nullptr;
    uint64_t m_solidRowLength = 4;
};

// Normal: premultiplied over, s + d (256 - sa) / 256 per channel.
class Normal : public Base
{
public:
    void _blend(unsigned int* dst, const unsigned int* src, uint64_t count) override;
};

// A mode whose kernel applies one per-pixel formula (LayerModePixel) to every
// pixel: formula(target, source) gives the new target pixel.
template <uint32_t (*Formula)(uint32_t d, uint32_t s)>
class PerPixel : public Base
{
public:
    void _blend(unsigned int* dst, const unsigned int* src, uint64_t count) override
    {
        const uint64_t step = m_solid ? 0 : 1;
        for (uint64_t i = 0; i < count; ++i)
            dst[i] = Formula(dst[i], src[i * step]);
    }
};

class Multiply : public PerPixel<LayerModePixel::multiply> {};
class Add : public PerPixel<LayerModePixel::add> {};
class Screen : public PerPixel<LayerModePixel::screen> {};
class Overlay : public PerPixel<LayerModePixel::overlay> {};
class Lighten : public PerPixel<LayerModePixel::lighten> {};
class Darken : public PerPixel<LayerModePixel::darken> {};
class Color : public PerPixel<LayerModePixel::color> {};
class Hue : public PerPixel<LayerModePixel::hue> {};
class Saturation : public PerPixel<LayerModePixel::saturation> {};
class Luminosity : public PerPixel<LayerModePixel::luminosity> {};
class ColorBurn : public PerPixel<LayerModePixel::colorBurn> {};
class LinearBurn : public PerPixel<LayerModePixel::linearBurn> {};
class HardLight : public PerPixel<LayerModePixel::hardLight> {};
class SoftLight : public PerPixel<LayerModePixel::softLight> {};
class ColorDodge : public PerPixel<LayerModePixel::colorDodge> {};
class Glow : public PerPixel<LayerModePixel::glow> {};
class SoftGlow : public PerPixel<LayerModePixel::softGlow> {};

// One instance per mode for the whole process.
extern qo::Reference<Base> blenderNormal;
extern qo::Reference<Base> blenderMultiply;
extern qo::Reference<Base> blenderAdd;
extern qo::Reference<Base> blenderScreen;
extern qo::Reference<Base> blenderLighten;
extern qo::Reference<Base> blenderDarken;
extern qo::Reference<Base> blenderHardLight;
extern qo::Reference<Base> blenderSoftLight;
extern qo::Reference<Base> blenderSoftGlow;
extern qo::Reference<Base> blenderGlow;
extern qo::Reference<Base> blenderOverlay;
extern qo::Reference<Base> blenderColorDodge;
extern qo::Reference<Base> blenderLinearBurn;
extern qo::Reference<Base> blenderColorBurn;
extern qo::Reference<Base> blenderHue;
extern qo::Reference<Base> blenderLuminosity;
extern qo::Reference<Base> blenderSaturation;
extern qo::Reference<Base> blenderColor;

} // namespace blender
