#include "ColorAdjustments.h"

#include <algorithm>
#include <vector>

#include "ThreadPool.h"
#include "ilColorAdjustImg.h"
#include "ilSmartImage.h"

namespace {

// Rows are adjusted and written in bands of this height.
constexpr unsigned kBand = 32;

float clampTo(float v, float lo, float hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

// A float channel as a byte: truncated toward zero, clamped to 0 .. 255.
unsigned byteOf(float v)
{
    if (!(v > 0))
        return 0;
    return v >= 255 ? 255 : unsigned(v);
}

unsigned packed(float r, float g, float b, unsigned alpha)
{
    return byteOf(r) | byteOf(g) << 8 | byteOf(b) << 16 | alpha << 24;
}

// The colour of a pixel of alpha a > 0 with the premultiplication undone.
RGB straight(unsigned p, unsigned a)
{
    const float alpha = float(a);
    return {float(p & 0xff) * 255 / alpha, float((p >> 8) & 0xff) * 255 / alpha,
            float((p >> 16) & 0xff) * 255 / alpha};
}

unsigned premultiplied(const RGB& c, unsigned a)
{
    const float alpha = float(a);
    return packed(c.red * alpha / 255, c.green * alpha / 255, c.blue * alpha / 255, a);
}

RGB clamped(const RGB& c)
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

HSV clampedHSV(HSV hsv)
{
    hsv.hue = clampTo(hsv.hue, 0, 360);
    hsv.saturation = clampTo(hsv.saturation, 0, 1);
    hsv.value = clampTo(hsv.value, 0, 255);
    return hsv;
}

RGB rgbOf(HSV hsv)
{
    RGB rgb;
    HSVtoRGB(&hsv, &rgb);
    return clamped(rgb);
}

// Runs adjust(pixel, analysis floats or null) for every pixel and writes the
// results into out, the bands of rows on the worker pool: adjust reads and
// changes nothing shared (grey colours take no remembered hue), so that the
// bands may run in any order.
template <class Adjust>
void eachPixel(ilSmartImage* out, const unsigned* pixels, unsigned width, unsigned height,
               ImageAnalysisData* analysis, Adjust adjust)
{
    const auto band = [&](unsigned y) {
        const unsigned rows = std::min(kBand, height - y);
        const size_t count = size_t(rows) * width;
        std::vector<unsigned> results(count);
        std::vector<float> hsva(analysis ? 4 * count : 0);
        if (analysis && !analysis->readRows(y, rows, hsva.data()))
            std::fill(hsva.begin(), hsva.end(), 0.0f);
        const unsigned* in = pixels + size_t(y) * width;
        for (size_t k = 0; k < count; ++k)
            results[k] = adjust(in[k], analysis ? &hsva[4 * k] : nullptr);
        out->setSubTile3D(0, int(y), 0, int(width), int(rows), 1, results.data(), 0, int(y), 0, int(width),
                          int(rows), 1, nullptr);
    };
    if (height <= kBand) {
        band(0);
        return;
    }
    npc::ThreadPool& pool = npc::ThreadPool::inst();
    std::vector<npc::TaskFuture> futures;
    for (unsigned y = 0; y < height; y += kBand)
        futures.push_back(pool.addTask([&band, y] { band(y); }, npc::kPriorityNormal));
    for (npc::TaskFuture& f : futures)
        f.wait();
}

// Leaves a conversion's remembered hue as running it over every pixel in
// order would have: remember(colour) converts the straight colour of a pixel
// through the conversion that remembers, and says whether the colour had a
// hue; the last such pixel of alpha above 0 decides.
template <class Remember>
void rememberLastHue(const unsigned* pixels, unsigned width, unsigned height, Remember remember)
{
    for (size_t k = size_t(width) * height; k-- > 0;) {
        const unsigned a = pixels[k] >> 24;
        if (a != 0 && remember(straight(pixels[k], a)))
            return;
    }
}

bool rememberHSVHue(const RGB& c)
{
    HSV hsv;
    if (!RGBtoHSVWithGreyHue(&c, &hsv, 0))
        return false;
    RGBtoHSV(&c, &hsv);
    return true;
}

bool rememberHSLHue(const RGB& c)
{
    float h, s, l;
    if (!ilColorAdjustImg::getHSLFromRGBWithGreyHue(c.red, c.green, c.blue, h, s, l, 0))
        return false;
    ilColorAdjustImg::getHSLFromRGB(c.red, c.green, c.blue, h, s, l);
    return true;
}

bool allOne(const float triple[3])
{
    return triple[0] == 1 && triple[1] == 1 && triple[2] == 1;
}

// One criterion of the replacement: its source and target breakpoints and the
// reciprocals of the source segments (0 for a segment of no length).
struct Breakpoints {
    float p[4], q[4], reciprocal[3];

    Breakpoints(const float source[4], const float target[4], float scale, bool hue)
    {
        for (int k = 0; k < 4; ++k) {
            p[k] = source[k] * scale;
            q[k] = target[k] * scale;
        }
        if (hue) {
            // A hue range may run through 360: breakpoints below the first are
            // taken one turn on.
            for (int k = 1; k < 4; ++k) {
                if (p[k] < p[0])
                    p[k] += 360;
                if (q[k] < q[0])
                    q[k] += 360;
            }
        }
        for (int k = 0; k < 3; ++k) {
            const float length = p[k + 1] - p[k];
            reciprocal[k] = length > 0 ? 1 / length : 0;
        }
    }

    bool contains(float x) const { return p[0] <= x && x <= p[3]; }

    // The mapped value, and the weight of the mapping at x.
    float map(float x, float& weight) const
    {
        if (x < p[1]) {
            weight = (x - p[0]) * reciprocal[0];
            return q[0] + (q[1] - q[0]) * weight;
        }
        if (x < p[2]) {
            weight = 1;
            return q[1] + (x - p[1]) * reciprocal[1] * (q[2] - q[1]);
        }
        weight = (x - p[2]) * reciprocal[2];
        return q[2] + (q[3] - q[2]) * weight;
    }
};

} // namespace

bool BrightnessContrast(ilSmartImage* out, const unsigned* pixels, unsigned width, unsigned height,
                        const ColorAdjustParm* parm, qo::Reference<ImageAnalysisData>& analysis)
{
    if (allOne(parm->m_brightness) && allOne(parm->m_contrast))
        return false;
    ImageAnalysisData::of(analysis, pixels, width, height);
    float offset[3];
    for (int k = 0; k < 3; ++k) {
        const float d = parm->m_brightness[k] - 1;
        offset[k] = parm->m_brightness[k] < 1 ? -127.5f * d * d : 127.5f * d * d;
    }
    const float* contrast = parm->m_contrast;
    const float valueContrast = 255 * (0.25f * contrast[0] + 0.5f * contrast[1] + 0.25f * contrast[2]);
    eachPixel(out, pixels, width, height, nullptr, [&](unsigned p, const float*) {
        const unsigned a = p >> 24;
        if (a == 0)
            return p;
        const RGB c = straight(p, a);
        const TonalWeights tone(c);
        HSV hsv;
        // A grey stays grey whatever its hue.
        RGBtoHSVWithGreyHue(&c, &hsv, 0);
        hsv.saturation *= tone.blend(contrast);
        hsv.value = 128 + (hsv.value / 255 - 128.0f / 255) * valueContrast;
        RGB result = rgbOf(clampedHSV(hsv));
        const float shift = tone.blend(offset);
        result = clamped({result.red + shift, result.green + shift, result.blue + shift});
        return premultiplied(result, a);
    });
    rememberLastHue(pixels, width, height, rememberHSVHue);
    return true;
}

bool SaturationValue(ilSmartImage* out, const unsigned* pixels, unsigned width, unsigned height,
                     const ColorAdjustParm* parm, qo::Reference<ImageAnalysisData>& analysis)
{
    if (allOne(parm->m_satFactor) && allOne(parm->m_valueFactor))
        return false;
    ImageAnalysisData* data = ImageAnalysisData::of(analysis, pixels, width, height);
    eachPixel(out, pixels, width, height, data, [&](unsigned p, const float* hsva) {
        const unsigned a = p >> 24;
        if (a == 0)
            return p;
        const TonalWeights tone(straight(p, a));
        HSV hsv{hsva[0], hsva[1], hsva[2]};
        hsv.saturation *= tone.blend(parm->m_satFactor);
        hsv.value *= tone.blend(parm->m_valueFactor);
        return premultiplied(rgbOf(clampedHSV(hsv)), a);
    });
    return true;
}

bool ColorBalance(ilSmartImage* out, const unsigned* pixels, unsigned width, unsigned height,
                  const ColorAdjustParm* parm, qo::Reference<ImageAnalysisData>& analysis)
{
    float sums[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k)
        for (float weight : parm->m_balance[k])
            sums[k] += weight;
    if (sums[0] + sums[1] + sums[2] == 0)
        return false;
    ImageAnalysisData* data = ImageAnalysisData::of(analysis, pixels, width, height);
    // The hue of each range's mix of colours.
    float hues[3];
    for (int k = 0; k < 3; ++k) {
        RGB mix;
        for (int i = 0; i < 6; ++i) {
            RGB colour;
            ColorAdjustParm::GetRGB(ColorAdjustParm::ColorIndex(i), &colour);
            mix.red += parm->m_balance[k][i] * colour.red;
            mix.green += parm->m_balance[k][i] * colour.green;
            mix.blue += parm->m_balance[k][i] * colour.blue;
        }
        mix = clamped(mix);
        HSV hsv;
        RGBtoHSV(&mix, &hsv);
        hues[k] = clampTo(hsv.hue, 0, 360);
    }
    eachPixel(out, pixels, width, height, data, [&](unsigned p, const float* hsva) {
        const unsigned a = p >> 24;
        if (a == 0)
            return p;
        const RGB c = straight(p, a);
        const TonalWeights tone(c);
        HSV hsv{tone.blend(hues), hsva[1], hsva[2]};
        if (parm->m_addHueToGray && hsv.saturation < 0.5f) {
            hsv.saturation = 0.5f;
            hsv.value = std::max(hsv.value, 75.0f);
        }
        const RGB target = rgbOf(clampedHSV(hsv));
        const float j = tone.blend(sums);
        const float alpha = float(a);
        return packed((c.red + (target.red - c.red) * j) * alpha / 255,
                      (c.green + (target.green - c.green) * j) * alpha / 255,
                      (c.blue + (target.blue - c.blue) * j) * alpha / 255, a);
    });
    return true;
}

bool ColorReplace(ilSmartImage* out, const unsigned* pixels, unsigned width, unsigned height,
                  const ColorAdjustParm* parm, qo::Reference<ImageAnalysisData>& analysis, bool maskView)
{
    const bool matchHue = parm->m_matchHue, matchSat = parm->m_matchSaturation, matchValue = parm->m_matchValue;
    if (!matchHue && !matchSat && !matchValue)
        return maskView;
    ImageAnalysisData* data = ImageAnalysisData::of(analysis, pixels, width, height);
    const Breakpoints hue(parm->m_replaceSrcHue, parm->m_replaceDstHue, 360, true);
    const Breakpoints sat(parm->m_replaceSrcSat, parm->m_replaceDstSat, 1, false);
    const Breakpoints value(parm->m_replaceSrcValue, parm->m_replaceDstValue, 255, false);
    const int criteria = int(matchHue) + int(matchSat) + int(matchValue);
    constexpr unsigned kOutsideMask = 255u | 125u << 8 | 125u << 16 | 255u << 24;
    eachPixel(out, pixels, width, height, data, [&](unsigned p, const float* hsva) {
        const unsigned a = p >> 24;
        if (a == 0)
            return maskView ? 0u : p;
        const RGB c = straight(p, a);
        HSV hsv{hsva[0], hsva[1], hsva[2]};
        bool inside = parm->m_replaceEnabled;
        if (inside && matchHue)
            inside = hue.contains(hsv.hue) || hue.contains(hsv.hue + 360);
        if (inside && matchSat)
            inside = sat.contains(hsv.saturation);
        if (inside && matchValue)
            inside = value.contains(hsv.value);
        if (!inside)
            return maskView ? kOutsideMask : p;
        float hueWeight = 0, satWeight = 0, valueWeight = 0;
        if (matchHue) {
            hsv.hue = hue.map(hsv.hue < hue.p[0] ? hsv.hue + 360 : hsv.hue, hueWeight);
            if (hsv.hue > 360)
                hsv.hue -= 360;
        }
        if (matchSat)
            hsv.saturation = sat.map(hsv.saturation, satWeight);
        if (matchValue)
            hsv.value = value.map(hsv.value, valueWeight);
        const RGB replaced = rgbOf(clampedHSV(hsv));
        const float weight = matchHue ? hueWeight : (satWeight + valueWeight) / float(criteria);
        if (maskView) {
            const unsigned shade = byteOf(125 + 130 * weight);
            return 255u | shade << 8 | shade << 16 | 255u << 24;
        }
        const float alpha = float(a);
        return packed((c.red + (replaced.red - c.red) * weight) * alpha / 255,
                      (c.green + (replaced.green - c.green) * weight) * alpha / 255,
                      (c.blue + (replaced.blue - c.blue) * weight) * alpha / 255, a);
    });
    // Without the replacement every colour's hue still becomes the shared
    // last hue.
    if (!parm->m_replaceEnabled)
        rememberLastHue(pixels, width, height, rememberHSLHue);
    return true;
}

namespace {

// AdjustHSLAllColor with the conversion to HSL given: toHSL(colour, h, s, l).
template <class ToHSL>
void adjustHSL(const ColorAdjustParm* parm, RGB& colour, float* hue, float* saturation, float* lightness,
               ToHSL toHSL)
{
    const int type = parm->m_adjustHueType;
    const int used = type == ColorAdjustParm::kColorize || type == ColorAdjustParm::kColorizeSaturated ? 0 : 1;
    float h, s, l;
    toHSL(colour, h, s, l);
    h = clampTo(h, 0, 360);
    s = clampTo(s, 0, 1);
    l = clampTo(l, 0, 255);
    const float hueAmount = hue[used], saturationAmount = saturation[used];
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
    } else if (used == 0) {
        if (saturationAmount != 0) {
            s = clampTo(s * (1 + saturationAmount), 0, 1);
            colour = fromHSL(h, s);
        }
        const float k = parm->m_colorizeAmount;
        if (k > 0) {
            float tintHue = hueAmount;
            if (tintHue >= 360)
                tintHue -= 360;
            else if (tintHue < 0)
                tintHue += 360;
            const RGB tint = fromHSL(tintHue, type == ColorAdjustParm::kColorize ? s : std::max(0.5f, s));
            colour = clamped(colour);
            colour.red += (tint.red - colour.red) * k;
            colour.green += (tint.green - colour.green) * k;
            colour.blue += (tint.blue - colour.blue) * k;
        }
    }
    const float light = lightness[used];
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

} // namespace

void AdjustHSLAllColor(const ColorAdjustParm* parm, RGB& colour, float* hue, float* saturation, float* lightness)
{
    adjustHSL(parm, colour, hue, saturation, lightness, [](const RGB& c, float& h, float& s, float& l) {
        ilColorAdjustImg::getHSLFromRGB(c.red, c.green, c.blue, h, s, l);
    });
}

bool HSLAllColor(ilSmartImage* out, const unsigned* pixels, unsigned width, unsigned height,
                 const ColorAdjustParm* parm, qo::Reference<ImageAnalysisData>&)
{
    const int type = parm->m_adjustHueType;
    const bool colorize = type == ColorAdjustParm::kColorize || type == ColorAdjustParm::kColorizeSaturated;
    if (colorize ? parm->m_colorizeAmount == 0 && parm->m_saturation[0] == 0 && parm->m_lightness[0] == 0
                 : parm->m_hue[1] == 0 && parm->m_saturation[1] == 0 && parm->m_lightness[1] == 0)
        return false;
    eachPixel(out, pixels, width, height, nullptr, [&](unsigned p, const float*) {
        const unsigned a = p >> 24;
        if (a == 0)
            return p;
        RGB c = straight(p, a);
        float hue[2] = {parm->m_hue[0], parm->m_hue[1]};
        float saturation[2] = {parm->m_saturation[0], parm->m_saturation[1]};
        float lightness[2] = {parm->m_lightness[0], parm->m_lightness[1]};
        // Saturation 0 gives grey whatever the hue: a grey's hue plays no part.
        adjustHSL(parm, c, hue, saturation, lightness, [](const RGB& colour, float& h, float& s, float& l) {
            ilColorAdjustImg::getHSLFromRGBWithGreyHue(colour.red, colour.green, colour.blue, h, s, l, 0);
        });
        return premultiplied(c, a);
    });
    rememberLastHue(pixels, width, height, rememberHSLHue);
    return true;
}

bool ColorInvert(ilSmartImage* out, const unsigned* pixels, unsigned width, unsigned height,
                 const ColorAdjustParm*, qo::Reference<ImageAnalysisData>&)
{
    eachPixel(out, pixels, width, height, nullptr, [&](unsigned p, const float*) {
        const unsigned a = p >> 24;
        if (a == 0)
            return p;
        const RGB c = straight(p, a);
        return premultiplied({255 - c.red, 255 - c.green, 255 - c.blue}, a);
    });
    return true;
}
