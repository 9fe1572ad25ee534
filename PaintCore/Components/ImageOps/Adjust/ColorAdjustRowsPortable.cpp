/*
 * Fills every entry of the kernel table with plain one-pixel-at-a-time code. An adjusting kernel
 * splits off alpha, undoes the premultiplication, changes the colour in HSV or HSL, and packs it
 * again with the alpha it came with. The output of the analysis kernel can be handed to the
 * kernels that take hsva, which otherwise derive the same kind of values per pixel. Nothing is
 * kept between calls except the hue that the analysis passes back through its reference. The order
 * of the float operations matters, since the vector forms must give the same bits.
 */
#include "ColorAdjustRows.h"

#include <algorithm>

#include "ColorAdjustPixel.h"

using namespace ColorAdjustPixel;

namespace {

// The analysis of pixel p: hsva's, or worked out from p.
HSV analysisOf(unsigned p, const float* hsva)
{
    // The fourth float, alpha, is not read here; the kernels take alpha from the pixel.
    if (hsva)
        return {hsva[0], hsva[1], hsva[2]};
    HSV hsv;
    analysedHSV(p, hsv, 0);
    return hsv;
}

void brightnessContrast(unsigned* out, const unsigned* in, size_t count, const BrightnessContrastAmounts& amounts)
{
    for (size_t k = 0; k < count; ++k) {
        const unsigned p = in[k], a = p >> 24;
        // This test must come first, because undoing the premultiplication divides by alpha.
        if (a == 0) {
            out[k] = p;
            continue;
        }
        const RGB c = straight(p, a);
        // Weighed once from the incoming colour, so the contrast and the offset below use the same
        // tonal split.
        const TonalWeights tone(c);
        HSV hsv;
        // A grey stays grey whatever its hue.
        RGBtoHSVWithGreyHue(&c, &hsv, 0);
        hsv.saturation *= tone.blend(amounts.contrast);
        // With all contrasts at 1, valueContrast is 255 and a value of 200 stays 200; at 127.5 it
        // becomes 128 + 72 * 0.5 = 164.
        hsv.value = 128 + (hsv.value / 255 - 128.0f / 255) * amounts.valueContrast;
        RGB result = rgbOf(clampedHSV(hsv));
        // The offset is added after the conversion has clamped the channels to 0 .. 255, so it
        // starts from a displayable colour.
        const float shift = tone.blend(amounts.offset);
        result = clamped({result.red + shift, result.green + shift, result.blue + shift});
        out[k] = premultiplied(result, a);
    }
}

void saturationValue(unsigned* out, const unsigned* in, const float* hsva, size_t count,
                     const SaturationValueAmounts& amounts)
{
    // The analysis pointer advances in the loop header so that skipped transparent pixels still
    // use up their four floats; a null pointer stays null.
    for (size_t k = 0; k < count; ++k, hsva = hsva ? hsva + 4 : nullptr) {
        const unsigned p = in[k], a = p >> 24;
        if (a == 0) {
            out[k] = p;
            continue;
        }
        const TonalWeights tone(straight(p, a));
        HSV hsv = analysisOf(p, hsva);
        hsv.saturation *= tone.blend(amounts.saturation);
        hsv.value *= tone.blend(amounts.value);
        out[k] = premultiplied(rgbOf(clampedHSV(hsv)), a);
    }
}

void colorBalance(unsigned* out, const unsigned* in, const float* hsva, size_t count, const ColorBalanceAmounts& amounts)
{
    for (size_t k = 0; k < count; ++k, hsva = hsva ? hsva + 4 : nullptr) {
        const unsigned p = in[k], a = p >> 24;
        if (a == 0) {
            out[k] = p;
            continue;
        }
        const RGB c = straight(p, a);
        const TonalWeights tone(c);
        HSV hsv = analysisOf(p, hsva);
        // Only saturation and value survive from the analysis; the hue is the tonal blend of the
        // three range hues.
        hsv.hue = tone.blend(amounts.hue);
        if (amounts.addHueToGray && hsv.saturation < 0.5f) {
            hsv.saturation = 0.5f;
            hsv.value = std::max(hsv.value, 75.0f);
        }
        const RGB target = rgbOf(clampedHSV(hsv));
        // The blended weight is how far each channel moves towards the target: 0 keeps the colour,
        // 1 reaches the target.
        const float j = tone.blend(amounts.weight);
        const float alpha = float(a);
        out[k] = packed((c.red + (target.red - c.red) * j) * alpha / 255,
                        (c.green + (target.green - c.green) * j) * alpha / 255,
                        (c.blue + (target.blue - c.blue) * j) * alpha / 255, a);
    }
}

// A byte at or above alpha unpremultiplies to 255 or more, and distinct bytes
// below it to distinct values below 255, so the bytes tell without dividing.
bool holdsGrey(const unsigned* in, size_t count)
{
    for (size_t k = 0; k < count; ++k) {
        const unsigned p = in[k], a = p >> 24;
        const unsigned r = p & 0xff, g = (p >> 8) & 0xff, b = (p >> 16) & 0xff;
        // At alpha 100, bytes 100, 110, 120 all clamp to 255 and count as grey, while 50, 50, 120
        // give 127.5, 127.5, 255 and do not.
        if (a != 0 && ((r == g && g == b) || (r >= a && g >= a && b >= a)))
            return true;
    }
    return false;
}

void colorReplace(unsigned* out, const unsigned* in, const float* hsva, size_t count, const ColorReplaceAmounts& amounts)
{
    const bool matchHue = amounts.matchHue, matchSat = amounts.matchSaturation, matchValue = amounts.matchValue;
    const int criteria = int(matchHue) + int(matchSat) + int(matchValue);
    for (size_t k = 0; k < count; ++k) {
        const unsigned p = in[k], a = p >> 24;
        if (a == 0) {
            out[k] = amounts.maskView ? 0u : p;
            continue;
        }
        bool inside = amounts.enabled;
        HSV hsv;
        if (inside) {
            hsv = analysisOf(p, hsva ? hsva + 4 * k : nullptr);
            // The second test lets a source range run past 360: with breakpoints from 340 to 380,
            // hue 10 matches as 370.
            if (matchHue)
                inside = contains(amounts.hue, hsv.hue) || contains(amounts.hue, hsv.hue + 360);
            if (inside && matchSat)
                inside = contains(amounts.saturation, hsv.saturation);
            if (inside && matchValue)
                inside = contains(amounts.value, hsv.value);
        }
        if (!inside) {
            out[k] = amounts.maskView ? kOutsideMask : p;
            continue;
        }
        const RGB c = straight(p, a);
        float hueWeight = 0, satWeight = 0, valueWeight = 0;
        if (matchHue) {
            // An accepted hue below the first breakpoint can only have matched one turn up, so it
            // is mapped there, and a result above 360 is brought back.
            hsv.hue = mapped(amounts.hue, hsv.hue < amounts.hue.p[0] ? hsv.hue + 360 : hsv.hue, hueWeight);
            if (hsv.hue > 360)
                hsv.hue -= 360;
        }
        if (matchSat)
            hsv.saturation = mapped(amounts.saturation, hsv.saturation, satWeight);
        if (matchValue)
            hsv.value = mapped(amounts.value, hsv.value, valueWeight);
        const RGB replaced = rgbOf(clampedHSV(hsv));
        // The hue's weight alone decides when hue is matched, even if other criteria are too.
        // Otherwise a saturation weight of 0.5 and a value weight of 1 average to 0.75.
        const float weight = matchHue ? hueWeight : (satWeight + valueWeight) / float(criteria);
        if (amounts.maskView) {
            // Weight 0 gives shade 125, the same pink as outside the mask, and weight 1 gives 255,
            // white.
            const unsigned shade = byteOf(125 + 130 * weight);
            out[k] = 255u | shade << 8 | shade << 16 | 255u << 24;
            continue;
        }
        const float alpha = float(a);
        out[k] = packed((c.red + (replaced.red - c.red) * weight) * alpha / 255,
                        (c.green + (replaced.green - c.green) * weight) * alpha / 255,
                        (c.blue + (replaced.blue - c.blue) * weight) * alpha / 255, a);
    }
}

void hslAllColor(unsigned* out, const unsigned* in, size_t count, const HSLAllColorAmounts& amounts)
{
    for (size_t k = 0; k < count; ++k) {
        const unsigned p = in[k], a = p >> 24;
        if (a == 0) {
            out[k] = p;
            continue;
        }
        RGB c = straight(p, a);
        // Saturation 0 gives grey whatever the hue: a grey's hue plays no part.
        adjustHSL(amounts, c, [](const RGB& colour, float& h, float& s, float& l) {
            ilColorAdjustImg::getHSLFromRGBWithGreyHue(colour.red, colour.green, colour.blue, h, s, l, 0);
        });
        // The adjusted channels may lie outside 0 .. 255 here; packing clamps them.
        out[k] = premultiplied(c, a);
    }
}

void analyse(float* hsva, const unsigned* in, size_t count, float& hue)
{
    for (size_t k = 0; k < count; ++k) {
        const unsigned p = in[k];
        HSV hsv;
        // A grey, or a transparent pixel analysed as black, leaves the running hue alone. Starting
        // from hue 0, the pixels grey, green (120), grey store 0, 120, 120. Passing the same
        // variable to the next call carries the hue on, so a row split in two gives the same
        // result as one call, provided the parts go in order.
        if (analysedHSV(p, hsv, hue))
            hue = hsv.hue;
        float* to = hsva + 4 * k;
        to[0] = hsv.hue;
        to[1] = hsv.saturation;
        to[2] = hsv.value;
        to[3] = float(p >> 24);
    }
}

} // namespace

const ColorAdjustRowsKernels& colorAdjustRowsPortableKernels()
{
    // The initialiser is positional, so its order must follow the members of the struct.
    static const ColorAdjustRowsKernels table = {brightnessContrast, saturationValue, colorBalance, holdsGrey,
                                                   colorReplace, hslAllColor, analyse};
    return table;
}
