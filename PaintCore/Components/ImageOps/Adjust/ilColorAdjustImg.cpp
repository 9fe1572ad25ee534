/*
 * Adjusts the colours of a flat 8-bit RGBA image and converts between RGB and HSL. ColorAdjust
 * hands the image's own pixels, as packed words, to the function for the record's kind of
 * adjustment, which writes into a separate paged image. Only when that function returns true does
 * CopyFromSmartImage bring the result back over the source, so a refused or unknown adjustment
 * leaves the pixels as they were. The conversions are static and touch no image.
 */
#include "ilColorAdjustImg.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ColorAdjustments.h"
#include "ThreadPool.h"
#include "ilSmartImage.h"

namespace {

// Starts at 0, so a grey converted before any colour comes out with hue 0.
float sm_lastHSLHue = 0;

} // namespace

ilColorAdjustImg::ilColorAdjustImg(const ilSize& size, ilType type, ilOrder order) : ilVQMemoryImg(size, type, order)
{
}

const char* ilColorAdjustImg::getDefaultDescription() const
{
    return "Color Adjust Image";
}

const ilClassList* ilColorAdjustImg::getClassId() const
{
    return &classList;
}

void ilColorAdjustImg::ColorAdjust(ColorAdjustParm* parm, qo::Reference<ImageAnalysisData>& analysis)
{
    if (!parm || resetCheck() != ilOKAY || m_size.c != 4 || m_type != ilUChar)
        return;
    const unsigned* pixels = reinterpret_cast<const unsigned*>(getData());
    const unsigned width = unsigned(m_size.x), height = unsigned(m_size.y);
    if (!pixels || width == 0 || height == 0)
        return;

    static const uint8_t zero[4] = {0, 0, 0, 0};
    qo::Reference<ilSmartImage> out(new ilSmartImage(ilPixel(ilUChar, 4, zero)));
    out->SetBounds_(ilTile(0, 0, 0, int(width), int(height), 1), 0);
    bool adjusted = false;
    switch (parm->m_adjustType) {
    case ColorAdjustParm::kBrightnessContrast:
        adjusted = BrightnessContrast(out.get(), pixels, width, height, parm, analysis);
        break;
    case ColorAdjustParm::kSaturationValue:
        adjusted = SaturationValue(out.get(), pixels, width, height, parm, analysis);
        break;
    case ColorAdjustParm::kColorBalance:
        adjusted = ColorBalance(out.get(), pixels, width, height, parm, analysis);
        break;
    // Both kinds share one function, and the flag alone asks for the mask view.
    case ColorAdjustParm::kColorReplace:
    case ColorAdjustParm::kColorReplaceMask:
        adjusted = ColorReplace(out.get(), pixels, width, height, parm, analysis,
                                parm->m_adjustType == ColorAdjustParm::kColorReplaceMask);
        break;
    case ColorAdjustParm::kHSLAllColor:
        adjusted = HSLAllColor(out.get(), pixels, width, height, parm, analysis);
        break;
    case ColorAdjustParm::kColorInvert:
        adjusted = ColorInvert(out.get(), pixels, width, height, parm, analysis);
        break;
    default:
        break;
    }
    if (!adjusted)
        return;
    CopyFromSmartImage(out.get());
}

void ilColorAdjustImg::CopyFromSmartImage(ilSmartImage* from)
{
    if (!from || resetCheck() != ilOKAY || m_size.c != 4 || m_type != ilUChar || !getData())
        return;
    const int width = m_size.x, height = m_size.y;
    void* pixels = getData();
    // A page row high and four pages wide: each box reads its pages whole and
    // the pool has enough of them to share out.
    constexpr int kRows = 128, kColumns = 512;
    // The destination is described as the whole image, so each box lands at its own place in it,
    // and boxes that do not overlap can be filled by several threads at once. Edge boxes are cut:
    // a width of 700 gives 512 columns and then 188.
    const auto box = [=](int x, int y) {
        from->getSubTile3D(x, y, 0, std::min(kColumns, width - x), std::min(kRows, height - y), 1, pixels, 0, 0, 0,
                           width, height, 1, nullptr);
    };
    if (width <= kColumns && height <= kRows) {
        box(0, 0);
        return;
    }
    npc::ThreadPool& pool = npc::ThreadPool::inst();
    std::vector<npc::TaskFuture> futures;
    for (int y = 0; y < height; y += kRows)
        for (int x = 0; x < width; x += kColumns)
            futures.push_back(pool.addTask([&box, x, y] { box(x, y); }, npc::kPriorityNormal));
    // The tasks hold a reference to box, which lives in this call, so all of them must end before
    // it returns.
    for (npc::TaskFuture& f : futures)
        f.wait();
}

void ilColorAdjustImg::getHSLFromRGB(float r, float g, float b, float& h, float& s, float& l)
{
    // Only a chromatic colour returns true, so a run of greys keeps the hue of the colour before
    // it.
    if (getHSLFromRGBWithGreyHue(r, g, b, h, s, l, sm_lastHSLHue))
        sm_lastHSLHue = h;
}

bool ilColorAdjustImg::getHSLFromRGBWithGreyHue(float r, float g, float b, float& h, float& s, float& l,
                                                float greyHue)
{
    r /= 255, g /= 255, b /= 255;
    const float max = std::max({r, g, b}), min = std::min({r, g, b});
    const float lightness = (max + min) / 2;
    l = lightness * 255;
    // Equal channels make delta zero, which the hue and saturation below cannot divide by.
    if (max == min) {
        s = 0;
        h = greyHue;
        return false;
    }
    const float delta = max - min;
    s = lightness <= 0.5f ? delta / (max + min) : delta / (2 - max - min);
    float sector;
    if (r == max)
        sector = (g - b) / delta;
    else if (g == max)
        sector = (b - r) / delta + 2;
    else
        sector = (r - g) / delta + 4;
    // A colour between magenta and red has a negative sector and needs a full turn added: (255, 0,
    // 51) gives sector -0.2, turns 0.967 and hue 348.
    float turns = sector / 6;
    if (turns < 0)
        turns += 1;
    h = turns * 360;
    return true;
}

void ilColorAdjustImg::getRGBFromHSL(float h, float s, float l, float& r, float& g, float& b)
{
    if (s == 0) {
        r = g = b = l;
        return;
    }
    const float unit = l / 255;
    const float q = unit <= 0.5f ? unit * (1 + s) : unit + s - s * unit;
    if (q <= 0) {
        r = g = b = 0;
        return;
    }
    // q is the largest channel and p the smallest, with the lightness halfway between. For hue
    // 348, s 1 and l 127.5, q is 1, p is 0 and h6 is 5.8, so falling is 0.2 and sector 5 gives
    // (255, 0, 51).
    const float p = 2 * unit - q;
    // The hue circle in sixths; a hue beyond it is taken modulo the circle
    // (one not a number as 0) rather than left without a colour.
    float h6 = std::isfinite(h) ? std::fmod(h / 360 * 6, 6.0f) : 0;
    if (h6 < 0)
        h6 += 6;
    const float whole = std::trunc(h6), f = h6 - whole;
    // A tiny negative h6 plus 6 can round to exactly 6; the remainder makes that sector 0, the
    // same red as hue 0.
    const int sector = int(whole) % 6;
    const float rising = p + (q - p) * f, falling = q - (q - p) * f;
    float rgb[3];
    switch (sector) {
    case 0: rgb[0] = q, rgb[1] = rising, rgb[2] = p; break;
    case 1: rgb[0] = falling, rgb[1] = q, rgb[2] = p; break;
    case 2: rgb[0] = p, rgb[1] = q, rgb[2] = rising; break;
    case 3: rgb[0] = p, rgb[1] = falling, rgb[2] = q; break;
    case 4: rgb[0] = rising, rgb[1] = p, rgb[2] = q; break;
    default: rgb[0] = q, rgb[1] = p, rgb[2] = falling; break;
    }
    r = rgb[0] * 255;
    g = rgb[1] * 255;
    b = rgb[2] * 255;
}
