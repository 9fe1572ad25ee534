#pragma once

#include <algorithm>

#include "ColorAdjustParm.h"
#include "ColorAdjustRows.h"
#include "ColorConversions.h"
#include "ilColorAdjustImg.h"

// The per-pixel arithmetic of the colour adjustments, on packed premultiplied
// 8-bit RGBA (red in the low byte) and straight float colours.  The vector
// forms of the row kernels repeat these operations in the same order, so that
// both give the same bits.
namespace ColorAdjustPixel {

inline float clampTo(float v, float lo, float hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

// A float channel as a byte: truncated toward zero, clamped to 0 .. 255.
inline unsigned byteOf(float v)
{
    if (!(v > 0))
        return 0;
    return v >= 255 ? 255 : unsigned(v);
}

inline unsigned packed(float r, float g, float b, unsigned alpha)
{
    return byteOf(r) | byteOf(g) << 8 | byteOf(b) << 16 | alpha << 24;
}

// The colour of a pixel of alpha a > 0 with the premultiplication undone.
inline RGB straight(unsigned p, unsigned a)
{
    const float alpha = float(a);
    return {float(p & 0xff) * 255 / alpha, float((p >> 8) & 0xff) * 255 / alpha,
            float((p >> 16) & 0xff) * 255 / alpha};
}

inline unsigned premultiplied(const RGB& c, unsigned a)
{
    const float alpha = float(a);
    return packed(c.red * alpha / 255, c.green * alpha / 255, c.blue * alpha / 255, a);
}

inline RGB clamped(const RGB& c)
{
    return {clampTo(c.red, 0, 255), clampTo(c.green, 0, 255), clampTo(c.blue, 0, 255)};
}

// How much a colour belongs to the highlights, midtones and shadows, by its
// luminance.
struct TonalWeights {
    float highlight, midtone, shadow;

    explicit TonalWeights(const RGB& c)
    {
        const float l = (0.299f * c.red + 0.587f * c.green + 0.114f * c.blue) / 255;
        highlight = l >= 0.5f ? 2 * l - 1 : 0;
        shadow = l <= 0.5f ? 1 - 2 * l : 0;
        midtone = 1 - highlight - shadow;
    }

    float blend(const float triple[3]) const
    {
        return triple[0] * highlight + triple[1] * midtone + triple[2] * shadow;
    }
};

inline HSV clampedHSV(HSV hsv)
{
    hsv.hue = clampTo(hsv.hue, 0, 360);
    hsv.saturation = clampTo(hsv.saturation, 0, 1);
    hsv.value = clampTo(hsv.value, 0, 255);
    return hsv;
}

// The colour the per-pixel analysis converts: straight, clamped to 0 .. 255;
// a transparent pixel counts as black.
inline RGB analysedColour(unsigned p)
{
    const unsigned a = p >> 24;
    return a > 0 ? clamped(straight(p, a)) : RGB{};
}

// What the analysis holds for a pixel: the hue, saturation and value of its
// analysed colour, each clamped to its range; a grey takes greyHue.  False
// for a grey.
inline bool analysedHSV(unsigned p, HSV& hsv, float greyHue)
{
    const RGB colour = analysedColour(p);
    const bool hasHue = RGBtoHSVWithGreyHue(&colour, &hsv, greyHue);
    hsv = clampedHSV(hsv);
    return hasHue;
}

// The hue of the colourise tint: the hue amount brought once into 0 .. 360.
inline float tintHue(float hue)
{
    if (hue >= 360)
        return hue - 360;
    if (hue < 0)
        return hue + 360;
    return hue;
}

inline RGB rgbOf(HSV hsv)
{
    RGB rgb;
    HSVtoRGB(&hsv, &rgb);
    return clamped(rgb);
}

inline bool contains(const ReplaceBreakpoints& b, float x)
{
    return b.p[0] <= x && x <= b.p[3];
}

// The mapped value of x, and the weight of the mapping at x.
inline float mapped(const ReplaceBreakpoints& b, float x, float& weight)
{
    if (x < b.p[1]) {
        weight = (x - b.p[0]) * b.reciprocal[0];
        return b.q[0] + (b.q[1] - b.q[0]) * weight;
    }
    if (x < b.p[2]) {
        weight = 1;
        return b.q[1] + (x - b.p[1]) * b.reciprocal[1] * (b.q[2] - b.q[1]);
    }
    weight = (x - b.p[2]) * b.reciprocal[2];
    return b.q[2] + (b.q[3] - b.q[2]) * weight;
}

// The mask view's colour outside the replaced colours.
constexpr unsigned kOutsideMask = 255u | 125u << 8 | 125u << 16 | 255u << 24;

// The hue/saturation/lightness adjustment of one straight colour, in place,
// with the conversion to HSL given: toHSL(colour, h, s, l).
template <class ToHSL>
void adjustHSL(const HSLAllColorAmounts& amounts, RGB& colour, ToHSL toHSL)
{
    const int type = amounts.hueType;
    float h, s, l;
    toHSL(colour, h, s, l);
    h = clampTo(h, 0, 360);
    s = clampTo(s, 0, 1);
    l = clampTo(l, 0, 255);
    const float hueAmount = amounts.hue, saturationAmount = amounts.saturation;
    const auto fromHSL = [&](float hh, float ss) {
        RGB rgb;
        ilColorAdjustImg::getRGBFromHSL(hh, ss, l, rgb.red, rgb.green, rgb.blue);
        return rgb;
    };
    if (type == ColorAdjustParm::kShift) {
        if (hueAmount != 0 || saturationAmount != 0) {
            h += hueAmount;
            if (h >= 360)
                h -= 360;
            else if (h < 0)
                h += 360;
            s = clampTo(s * (1 + saturationAmount), 0, 1);
            colour = clamped(fromHSL(h, s));
        }
    } else if (type == ColorAdjustParm::kColorize || type == ColorAdjustParm::kColorizeSaturated) {
        if (saturationAmount != 0) {
            s = clampTo(s * (1 + saturationAmount), 0, 1);
            colour = fromHSL(h, s);
        }
        const float k = amounts.colorize;
        if (k > 0) {
            const RGB tint = fromHSL(tintHue(hueAmount), type == ColorAdjustParm::kColorize ? s : std::max(0.5f, s));
            colour = clamped(colour);
            colour.red += (tint.red - colour.red) * k;
            colour.green += (tint.green - colour.green) * k;
            colour.blue += (tint.blue - colour.blue) * k;
        }
    }
    const float light = amounts.lightness;
    if (light < 0) {
        colour.red *= 1 + light;
        colour.green *= 1 + light;
        colour.blue *= 1 + light;
    } else {
        colour.red += light * (255 - colour.red);
        colour.green += light * (255 - colour.green);
        colour.blue += light * (255 - colour.blue);
    }
}

} // namespace ColorAdjustPixel
