#include "ColorAdjustments.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ColorAdjustPixel.h"
#include "ColorAdjustRows.h"
#include "ThreadPool.h"
#include "ilColorAdjustImg.h"
#include "ilSmartImage.h"

using namespace ColorAdjustPixel;

namespace {

// The image is adjusted and written in boxes of this many rows and columns:
// a page row of the output image high, so that each of its pages is written
// once and whole, and a few pages wide, so that the worker pool has enough
// boxes to share out.
constexpr unsigned kBoxRows = 128;
constexpr unsigned kBoxColumns = 512;

// Saturation factors up to this size keep 0 times their tonal blend at 0, so
// that a grey's hue plays no part.
constexpr float kBoundedFactor = 1e30f;

// Runs adjust(results, pixels, analysis floats or null, count) over each row
// of every box and writes the results into out, the boxes on the worker pool:
// adjust reads and changes nothing shared (grey colours take no remembered
// hue), so that the boxes may run in any order.
template <class Adjust>
void eachRow(ilSmartImage* out, const unsigned* pixels, unsigned width, unsigned height, ImageAnalysisData* analysis,
             Adjust adjust)
{
    const auto box = [&](unsigned x, unsigned y) {
        const unsigned rows = std::min(kBoxRows, height - y), columns = std::min(kBoxColumns, width - x);
        const size_t count = size_t(rows) * columns;
        // Left unset: the kernels write every result, and the analysis is read
        // over the whole box (or set to 0 where it cannot be read).
        const std::unique_ptr<unsigned[]> results(new unsigned[count]);
        const std::unique_ptr<float[]> hsva(analysis ? new float[4 * count] : nullptr);
        if (analysis && !analysis->readBox(x, y, columns, rows, hsva.get()))
            std::fill(hsva.get(), hsva.get() + 4 * count, 0.0f);
        for (unsigned r = 0; r < rows; ++r) {
            const size_t first = size_t(r) * columns;
            adjust(results.get() + first, pixels + size_t(y + r) * width + x, analysis ? hsva.get() + 4 * first : nullptr,
                   columns);
        }
        out->setSubTile3D(int(x), int(y), 0, int(columns), int(rows), 1, results.get(), int(x), int(y), 0,
                          int(columns), int(rows), 1, nullptr);
    };
    if (height <= kBoxRows && width <= kBoxColumns) {
        box(0, 0);
        return;
    }
    npc::ThreadPool& pool = npc::ThreadPool::inst();
    std::vector<npc::TaskFuture> futures;
    for (unsigned y = 0; y < height; y += kBoxRows)
        for (unsigned x = 0; x < width; x += kBoxColumns)
            futures.push_back(pool.addTask([&box, x, y] { box(x, y); }, npc::kPriorityNormal));
    for (npc::TaskFuture& f : futures)
        f.wait();
}

// eachRow with adjust(pixel, its analysis floats or null) for every pixel.
template <class Adjust>
void eachPixel(ilSmartImage* out, const unsigned* pixels, unsigned width, unsigned height,
               ImageAnalysisData* analysis, Adjust adjust)
{
    eachRow(out, pixels, width, height, analysis,
            [&](unsigned* results, const unsigned* in, const float* hsva, size_t count) {
                for (size_t k = 0; k < count; ++k)
                    results[k] = adjust(in[k], hsva ? hsva + 4 * k : nullptr);
            });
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

// One criterion of the replacement from the record's breakpoints, scaled; a
// hue range may run through 360: breakpoints below the first are taken one
// turn on.
ReplaceBreakpoints breakpointsOf(const float source[4], const float target[4], float scale, bool hue)
{
    ReplaceBreakpoints b;
    for (int k = 0; k < 4; ++k) {
        b.p[k] = source[k] * scale;
        b.q[k] = target[k] * scale;
    }
    if (hue) {
        for (int k = 1; k < 4; ++k) {
            if (b.p[k] < b.p[0])
                b.p[k] += 360;
            if (b.q[k] < b.q[0])
                b.q[k] += 360;
        }
    }
    for (int k = 0; k < 3; ++k) {
        const float length = b.p[k + 1] - b.p[k];
        b.reciprocal[k] = length > 0 ? 1 / length : 0;
    }
    return b;
}

} // namespace

bool BrightnessContrast(ilSmartImage* out, const unsigned* pixels, unsigned width, unsigned height,
                        const ColorAdjustParm* parm, qo::Reference<ImageAnalysisData>& analysis)
{
    if (allOne(parm->m_brightness) && allOne(parm->m_contrast))
        return false;
    ImageAnalysisData::of(analysis, pixels, width, height);
    BrightnessContrastAmounts amounts;
    const float* contrast = parm->m_contrast;
    for (int k = 0; k < 3; ++k) {
        const float d = parm->m_brightness[k] - 1;
        amounts.offset[k] = parm->m_brightness[k] < 1 ? -127.5f * d * d : 127.5f * d * d;
        amounts.contrast[k] = contrast[k];
    }
    amounts.valueContrast = 255 * (0.25f * contrast[0] + 0.5f * contrast[1] + 0.25f * contrast[2]);
    const auto kernel = colorAdjustRowsKernels().brightnessContrast;
    eachRow(out, pixels, width, height, nullptr,
            [&](unsigned* results, const unsigned* in, const float*, size_t count) {
                kernel(results, in, count, amounts);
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
    SaturationValueAmounts amounts;
    bool bounded = true;
    for (int k = 0; k < 3; ++k) {
        amounts.saturation[k] = parm->m_satFactor[k];
        amounts.value[k] = parm->m_valueFactor[k];
        bounded = bounded && std::fabs(amounts.saturation[k]) <= kBoundedFactor;
    }
    // The analysis describes these pixels, so the kernel can work it out from
    // each pixel rather than read it, unless a grey's hue may count.
    const auto kernel = colorAdjustRowsKernels().saturationValue;
    eachRow(out, pixels, width, height, bounded ? nullptr : data,
            [&](unsigned* results, const unsigned* in, const float* hsva, size_t count) {
                kernel(results, in, hsva, count, amounts);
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
    // The analysis describes these pixels; the kernel works out the saturation
    // and value it holds from each pixel rather than read them.
    ImageAnalysisData::of(analysis, pixels, width, height);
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
    ColorBalanceAmounts amounts;
    for (int k = 0; k < 3; ++k) {
        amounts.hue[k] = hues[k];
        amounts.weight[k] = sums[k];
    }
    amounts.addHueToGray = parm->m_addHueToGray;
    const auto kernel = colorAdjustRowsKernels().colorBalance;
    eachRow(out, pixels, width, height, nullptr,
            [&](unsigned* results, const unsigned* in, const float* hsva, size_t count) {
                kernel(results, in, hsva, count, amounts);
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
    ColorReplaceAmounts amounts;
    amounts.hue = breakpointsOf(parm->m_replaceSrcHue, parm->m_replaceDstHue, 360, true);
    amounts.saturation = breakpointsOf(parm->m_replaceSrcSat, parm->m_replaceDstSat, 1, false);
    amounts.value = breakpointsOf(parm->m_replaceSrcValue, parm->m_replaceDstValue, 255, false);
    amounts.matchHue = matchHue;
    amounts.matchSaturation = matchSat;
    amounts.matchValue = matchValue;
    amounts.enabled = parm->m_replaceEnabled;
    amounts.maskView = maskView;
    const auto kernel = colorAdjustRowsKernels().colorReplace;
    const auto holdsGrey = colorAdjustRowsKernels().holdsGrey;
    // Only a grey's hue needs the analysis read (it is that of the colour
    // before it in the analysis' walk); the rest the kernel works out from the
    // pixels.  Without the replacement no pixel is inside.
    eachRow(out, pixels, width, height, nullptr,
            [&](unsigned* results, const unsigned* in, const float*, size_t count) {
                if (!amounts.enabled || !holdsGrey(in, count)) {
                    kernel(results, in, nullptr, count, amounts);
                    return;
                }
                const size_t at = size_t(in - pixels);
                const std::unique_ptr<float[]> hsva(new float[4 * count]);
                if (!data->readBox(unsigned(at % width), unsigned(at / width), unsigned(count), 1, hsva.get()))
                    std::fill(hsva.get(), hsva.get() + 4 * count, 0.0f);
                kernel(results, in, hsva.get(), count, amounts);
            });
    // Without the replacement every colour's hue still becomes the shared
    // last hue.
    if (!parm->m_replaceEnabled)
        rememberLastHue(pixels, width, height, rememberHSLHue);
    return true;
}

namespace {

// The amounts of the pair element the hue type uses.
HSLAllColorAmounts amountsOf(const ColorAdjustParm* parm, const float* hue, const float* saturation,
                             const float* lightness)
{
    const int type = parm->m_adjustHueType;
    const int used = type == ColorAdjustParm::kColorize || type == ColorAdjustParm::kColorizeSaturated ? 0 : 1;
    return {type, hue[used], saturation[used], lightness[used], parm->m_colorizeAmount};
}

} // namespace

void AdjustHSLAllColor(const ColorAdjustParm* parm, RGB& colour, float* hue, float* saturation, float* lightness)
{
    adjustHSL(amountsOf(parm, hue, saturation, lightness), colour, [](const RGB& c, float& h, float& s, float& l) {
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
    const HSLAllColorAmounts amounts = amountsOf(parm, parm->m_hue, parm->m_saturation, parm->m_lightness);
    const auto kernel = colorAdjustRowsKernels().hslAllColor;
    eachRow(out, pixels, width, height, nullptr,
            [&](unsigned* results, const unsigned* in, const float*, size_t count) {
                kernel(results, in, count, amounts);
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
