/*
 * Adjusts rows of premultiplied 32-bit pixels four at a time with SSE2 and leaves the rest of a
 * row to the portable kernels. An adjusting kernel loads four words into Pixels, which recovers
 * the straight colour, changes that colour through HSV or HSL lanes, and packs the bytes beside
 * the untouched alpha. TonalWeights lets three settings, for light, middle and dark pixels, blend
 * into one factor per lane. The kernels share no state; analyse alone carries a hue from pixel to
 * pixel through its reference argument, so its calls have to follow pixel order. Callers reach the
 * kernels through a table that starts as a copy of the portable one.
 */
#include "ColorAdjustRows.h"

#include <algorithm>

#include "ColorAdjustParm.h"
#include "ColorAdjustPixel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)

// Four pixels a step, each lane doing the portable form's float operations in
// its order (divisions stay divisions, every branch a select of both sides),
// so the lanes give the portable form's bits; the portable form finishes a
// row.  Lanes of alpha 0 compute nonsense that the last select drops.

using F = __m128;
using I = __m128i;

inline F splat(float v)
{
    return _mm_set1_ps(v);
}

// mask ? a : b, lane by lane.
inline F select(F mask, F a, F b)
{
    // Works bit by bit, so a mask lane has to be all ones or all zeros, as the SSE2 comparisons
    // give it. Both sides are computed beforehand, which is why the divisions by zero below are
    // harmless once their lane is masked out.
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// v < lo ? lo : v > hi ? hi : v, as the scalar clamp (not min/max, which
// differ for -0 and not-a-number).
inline F clampTo(F v, F lo, F hi)
{
    // Both comparisons are false for not-a-number, so such a lane passes through unchanged; -0 is
    // not below 0 and stays -0.
    return select(_mm_cmplt_ps(v, lo), lo, select(_mm_cmpgt_ps(v, hi), hi, v));
}

// Channels as floats on the 0 .. 255 scale. They may exceed 255 until clamped, because a channel
// byte larger than its alpha divides out to more than full.
struct Colour {
    F red, green, blue;
};

// Four packed pixels: their alpha as floats and their straight colour.
struct Pixels {
    // The words as loaded: packed takes the alpha byte from here, and store restores transparent
    // pixels from here.
    I words;
    F alpha;
    Colour straight;

    // Reads four whole pixels from an address that needs no alignment; the loops' k + 4 <= count
    // test guarantees they exist.
    explicit Pixels(const unsigned* in) : words(_mm_loadu_si128(reinterpret_cast<const I*>(in)))
    {
        const I byte = _mm_set1_epi32(0xff);
        // The shift is logical, so an alpha of 128 or more does not turn negative.
        alpha = _mm_cvtepi32_ps(_mm_srli_epi32(words, 24));
        const F k255 = splat(255);
        const auto unpremultiplied = [&](int shift) {
            const F c = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(words, shift), byte));
            // Undoes the premultiplication: a channel of 64 at alpha 128 gives 64 * 255 / 128 =
            // 127.5. At alpha 0 this is a division by zero, giving infinity or not-a-number.
            return _mm_div_ps(_mm_mul_ps(c, k255), alpha);
        };
        straight = {unpremultiplied(0), unpremultiplied(8), unpremultiplied(16)};
    }

    // The lanes of alpha 0 take their own word back.
    void store(unsigned* out, I result) const
    {
        // The test uses the integer alpha rather than the colour lanes, which hold no usable
        // number at alpha 0.
        const I transparent = _mm_cmpeq_epi32(_mm_srli_epi32(words, 24), _mm_setzero_si128());
        result = _mm_or_si128(_mm_and_si128(transparent, words), _mm_andnot_si128(transparent, result));
        _mm_storeu_si128(reinterpret_cast<I*>(out), result);
    }
};

// Splits each pixel between three tonal ranges by its luma l, with weights that add up to 1. At l
// = 0.75 highlight and midtone are both 0.5 and shadow is 0; at l = 0.5 midtone is 1. A colour not
// yet clamped can have l above 1, which makes highlight exceed 1 and midtone negative.
struct TonalWeights {
    F highlight, midtone, shadow;

    explicit TonalWeights(const Colour& c)
    {
        const F l = _mm_div_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(splat(0.299f), c.red), _mm_mul_ps(splat(0.587f), c.green)),
                                          _mm_mul_ps(splat(0.114f), c.blue)),
                               splat(255));
        const F half = splat(0.5f), one = splat(1), twoL = _mm_mul_ps(splat(2), l);
        // Masking with the comparison leaves either the ramp or +0. Both ramps are 0 at l = 0.5,
        // so it does not matter that both comparisons include it.
        highlight = _mm_and_ps(_mm_cmpge_ps(l, half), _mm_sub_ps(twoL, one));
        shadow = _mm_and_ps(_mm_cmple_ps(l, half), _mm_sub_ps(one, twoL));
        midtone = _mm_sub_ps(_mm_sub_ps(one, highlight), shadow);
    }

    F blend(const float triple[3]) const
    {
        // The triple runs highlight, midtone, shadow. {2, 1, 1} at l = 0.75 gives 2 * 0.5 + 1 *
        // 0.5 = 1.5. The order of the additions is part of the result's bits.
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(splat(triple[0]), highlight), _mm_mul_ps(splat(triple[1]), midtone)),
                          _mm_mul_ps(splat(triple[2]), shadow));
    }
};

// Hue in degrees, saturation 0 .. 1 and value 0 .. 255, the scale of the channels. A kernel may
// push them out of range and then relies on clampedHSV.
struct HSVLanes {
    F hue, saturation, value;
};

// RGBtoHSVWithGreyHue with grey hue 0; the one quotient a sector needs is the
// only one taken.
inline HSVLanes hsvOf(const Colour& c)
{
    const F r = c.red, g = c.green, b = c.blue;
    const F max = _mm_max_ps(_mm_max_ps(r, g), b), min = _mm_min_ps(_mm_min_ps(r, g), b);
    const F zero = _mm_setzero_ps();
    const F delta = _mm_sub_ps(max, min);
    HSVLanes hsv;
    hsv.value = max;
    // Black has max 0 and would give 0 / 0; the mask turns that into saturation 0.
    hsv.saturation = _mm_and_ps(_mm_cmpgt_ps(max, zero), _mm_div_ps(delta, max));
    // Ties go to red first, then green, so exactly one of the three masks is set in a lane.
    // Overlapping masks would mix the cases below.
    const F redMax = _mm_cmpeq_ps(r, max), greenMax = _mm_andnot_ps(redMax, _mm_cmpeq_ps(g, max));
    const F blueMax = _mm_andnot_ps(_mm_or_ps(redMax, greenMax), _mm_castsi128_ps(_mm_set1_epi32(-1)));
    // Red maximum: 5 + bc with green the minimum, else 1 - gc; green: 1 + rc
    // with blue the minimum, else 3 - bc; blue: 3 + gc with red the minimum,
    // else 5 - rc.
    const F redMaxGreenMin = _mm_and_ps(redMax, _mm_cmpeq_ps(g, min));
    const F greenMaxBlueMin = _mm_and_ps(greenMax, _mm_cmpeq_ps(b, min));
    const F blueMaxRedMin = _mm_and_ps(blueMax, _mm_cmpeq_ps(r, min));
    const F plus = _mm_or_ps(_mm_or_ps(redMaxGreenMin, greenMaxBlueMin), blueMaxRedMin);
    const F bcCase = _mm_or_ps(redMaxGreenMin, _mm_andnot_ps(greenMaxBlueMin, greenMax));
    const F gcCase = _mm_or_ps(_mm_andnot_ps(redMaxGreenMin, redMax), blueMaxRedMin);
    // Picks the channel whose distance from the maximum is needed. For (200, 100, 50), red is the
    // maximum and blue the minimum, so it is (200 - 100) / 150 = 0.667, the sector is 1 - 0.667 =
    // 0.333 and the hue 20.
    const F numerator = select(bcCase, _mm_sub_ps(max, b), select(gcCase, _mm_sub_ps(max, g), _mm_sub_ps(max, r)));
    const F quotient = _mm_div_ps(numerator, delta);
    const F five = splat(5), three = splat(3), one = splat(1);
    const F base = select(redMax, select(redMaxGreenMin, five, one),
                          select(greenMax, select(greenMaxBlueMin, one, three), select(blueMaxRedMin, three, five)));
    const F sector = select(plus, _mm_add_ps(base, quotient), _mm_sub_ps(base, quotient));
    // Pure red counts green as the minimum and reaches 5 + 1 = 6, a full turn, which is folded to
    // hue 0.
    const F hue = _mm_andnot_ps(_mm_cmpeq_ps(sector, splat(6)), _mm_mul_ps(sector, splat(60)));
    // Equal channels make delta 0 and the quotient not-a-number; the mask replaces it with hue 0.
    hsv.hue = _mm_andnot_ps(_mm_cmpeq_ps(max, min), hue);
    return hsv;
}

// Has to come between scaling the lanes and rgbOf, which caps saturation at 1 but does not stop a
// negative one.
inline HSVLanes clampedHSV(const HSVLanes& hsv)
{
    const F zero = _mm_setzero_ps();
    return {clampTo(hsv.hue, zero, splat(360)), clampTo(hsv.saturation, zero, splat(1)),
            clampTo(hsv.value, zero, splat(255))};
}

// Brings back channels that exceeded their alpha: 200 at alpha 100 is 510 as straight colour and
// becomes 255.
inline Colour clamped(const Colour& c)
{
    const F zero = _mm_setzero_ps(), top = splat(255);
    return {clampTo(c.red, zero, top), clampTo(c.green, zero, top), clampTo(c.blue, zero, top)};
}

// HSVtoRGB into a black colour, then clamped to 0 .. 255 (rgbOf).
[[gnu::always_inline]] inline Colour rgbOf(HSVLanes hsv)
{
    const F zero = _mm_setzero_ps(), one = splat(1);
    // Lanes without saturation take the value for all three channels, so their hue cannot
    // influence the result.
    const F grey = _mm_cmpeq_ps(hsv.saturation, zero);
    // 360 would fall into a sector 6 that has no case below, so it is treated as 0.
    const F hue = _mm_andnot_ps(_mm_cmpeq_ps(hsv.hue, splat(360)), hsv.hue);
    const F s = select(_mm_cmpgt_ps(hsv.saturation, one), one, hsv.saturation), v = hsv.value;
    const F h = _mm_div_ps(hue, splat(60));
    // floor(h) lies in 0 .. 5 exactly when 0 <= h < 6 (never for not a
    // number); there truncation is the floor.
    const F valid = _mm_and_ps(_mm_cmpge_ps(h, zero), _mm_cmplt_ps(h, splat(6)));
    // A lane that does not fit an integer converts to the smallest int, which matches no sector;
    // the valid mask then makes its channels 0 unless it is grey.
    const I sector = _mm_cvttps_epi32(h);
    const F f = _mm_sub_ps(h, _mm_cvtepi32_ps(sector));
    // Hue 20, saturation 0.75 and value 200 give sector 0 with f = 0.333, p = 50 and t = 100,
    // hence (200, 100, 50), the colour of the example in hsvOf.
    const F p = _mm_mul_ps(v, _mm_sub_ps(one, s)), q = _mm_mul_ps(v, _mm_sub_ps(one, _mm_mul_ps(s, f)));
    const F t = _mm_mul_ps(v, _mm_sub_ps(one, _mm_mul_ps(s, _mm_sub_ps(one, f))));
    const auto is = [&](int k) { return _mm_castsi128_ps(_mm_cmpeq_epi32(sector, _mm_set1_epi32(k))); };
    const F s0 = is(0), s1 = is(1), s2 = is(2), s3 = is(3), s4 = is(4), s5 = is(5);
    // Sectors 0 .. 5 give (v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v),
    // (v, p, q).
    const F red = select(_mm_or_ps(s0, s5), v, select(s1, q, select(s4, t, p)));
    const F green = select(s0, t, select(_mm_or_ps(s1, s2), v, select(s3, q, p)));
    const F blue = select(s2, t, select(_mm_or_ps(s3, s4), v, select(s5, q, p)));
    Colour rgb{select(grey, v, _mm_and_ps(valid, red)), select(grey, v, _mm_and_ps(valid, green)),
               select(grey, v, _mm_and_ps(valid, blue))};
    return clamped(rgb);
}

// byteOf of each lane: 0 unless above 0, 255 from 255 on, else truncated.
inline I bytesOf(F v)
{
    // The conversion yields the smallest int for not-a-number and for floats too large. The mask
    // clears not-a-number and negative lanes here, and the 255 selected below replaces the large
    // ones. Fractions are cut, not rounded: 127.9 becomes 127.
    const I truncated = _mm_and_si128(_mm_castps_si128(_mm_cmpgt_ps(v, _mm_setzero_ps())), _mm_cvttps_epi32(v));
    const I top = _mm_castps_si128(_mm_cmpge_ps(v, splat(255)));
    return _mm_or_si128(_mm_and_si128(top, _mm_set1_epi32(255)), _mm_andnot_si128(top, truncated));
}

// packed: the three channels as bytes beside the pixels' own alpha.
inline I packed(F r, F g, F b, const Pixels& pixels)
{
    // Alpha is copied as bits, so an adjustment cannot change it. bytesOf keeps each channel
    // within 8 bits, so the shifted channels cannot run into each other or into alpha.
    const I alpha = _mm_and_si128(pixels.words, _mm_set1_epi32(int(0xff000000u)));
    return _mm_or_si128(_mm_or_si128(bytesOf(r), _mm_slli_epi32(bytesOf(g), 8)),
                        _mm_or_si128(_mm_slli_epi32(bytesOf(b), 16), alpha));
}

// The inverse of the division in Pixels: 127.5 at alpha 128 gives 127.5 * 128 / 255 = 64.
// Multiplying before dividing is part of the matching bits.
inline I premultiplied(const Colour& c, const Pixels& pixels)
{
    const F k255 = splat(255);
    return packed(_mm_div_ps(_mm_mul_ps(c.red, pixels.alpha), k255), _mm_div_ps(_mm_mul_ps(c.green, pixels.alpha), k255),
                  _mm_div_ps(_mm_mul_ps(c.blue, pixels.alpha), k255), pixels);
}

// The analysis of four pixels: hue, saturation and value lanes, from hsva or
// worked out from the pixels.
inline HSVLanes analysed(const Pixels& pixels, const float* hsva)
{
    // Worked out this way a grey has hue 0, while analyse stores for it the hue of the colour
    // before it. Null is therefore right only where a grey's hue cannot count or the group has no
    // greys.
    if (!hsva)
        return clampedHSV(hsvOf(clamped(pixels.straight)));
    // hsva holds four floats a pixel: hue, saturation, value, alpha. The macro transposes the four
    // registers in place, turning one register per pixel into one per component. These values are
    // taken without clamping.
    F h = _mm_loadu_ps(hsva), s = _mm_loadu_ps(hsva + 4), v = _mm_loadu_ps(hsva + 8), a = _mm_loadu_ps(hsva + 12);
    _MM_TRANSPOSE4_PS(h, s, v, a);
    return {h, s, v};
}

void brightnessContrast(unsigned* out, const unsigned* in, size_t count, const BrightnessContrastAmounts& amounts)
{
    size_t k = 0;
    // Written as k + 4 <= count because count - 4 would wrap around for rows shorter than four
    // pixels.
    for (; k + 4 <= count; k += 4) {
        const Pixels pixels(in + k);
        const TonalWeights tone(pixels.straight);
        // Takes the straight colour unclamped, unlike analysed, so a value above 255 still enters
        // the contrast formula and is clamped only afterwards.
        HSVLanes hsv = hsvOf(pixels.straight);
        hsv.saturation = _mm_mul_ps(hsv.saturation, tone.blend(amounts.contrast));
        // Stretches value around 128. BrightnessContrast passes valueContrast as 255 times the
        // mean contrast, so contrast 1 leaves value as it is, and contrast 1.5 (382.5) takes 178
        // to 128 + 50 / 255 * 382.5 = 203.
        hsv.value = _mm_add_ps(splat(128), _mm_mul_ps(_mm_sub_ps(_mm_div_ps(hsv.value, splat(255)), splat(128.0f / 255)),
                                                      splat(amounts.valueContrast)));
        const Colour result = rgbOf(clampedHSV(hsv));
        // The brightness offset uses the weights of the original colour, not of the contrasted
        // one, and is added equally to the three channels.
        const F shift = tone.blend(amounts.offset);
        const Colour shifted =
            clamped({_mm_add_ps(result.red, shift), _mm_add_ps(result.green, shift), _mm_add_ps(result.blue, shift)});
        pixels.store(out + k, premultiplied(shifted, pixels));
    }
    // Runs after the loop on the zero to three pixels left, with the pointers moved on by k.
    colorAdjustRowsPortableKernels().brightnessContrast(out + k, in + k, count - k, amounts);
}

void saturationValue(unsigned* out, const unsigned* in, const float* hsva, size_t count,
                     const SaturationValueAmounts& amounts)
{
    size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        const Pixels pixels(in + k);
        const TonalWeights tone(pixels.straight);
        // The analysis has four floats a pixel, hence 4 * k; the test keeps a null pointer null
        // rather than offsetting it.
        HSVLanes hsv = analysed(pixels, hsva ? hsva + 4 * k : nullptr);
        // A grey's 0 stays 0 under a finite factor, and rgbOf then ignores its hue. An infinite
        // factor would give not-a-number and let the hue count, which is why SaturationValue
        // passes the analysis for huge factors.
        hsv.saturation = _mm_mul_ps(hsv.saturation, tone.blend(amounts.saturation));
        hsv.value = _mm_mul_ps(hsv.value, tone.blend(amounts.value));
        pixels.store(out + k, premultiplied(rgbOf(clampedHSV(hsv)), pixels));
    }
    colorAdjustRowsPortableKernels().saturationValue(out + k, in + k, hsva ? hsva + 4 * k : nullptr, count - k,
                                                     amounts);
}

void colorBalance(unsigned* out, const unsigned* in, const float* hsva, size_t count, const ColorBalanceAmounts& amounts)
{
    size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        const Pixels pixels(in + k);
        const Colour& c = pixels.straight;
        const TonalWeights tone(c);
        HSVLanes hsv = analysed(pixels, hsva ? hsva + 4 * k : nullptr);
        // The pixel's own hue is discarded. The ranges' hues are blended as plain numbers: 0, 120
        // and 240 at l = 0.75 give 0 * 0.5 + 120 * 0.5 = 60.
        hsv.hue = tone.blend(amounts.hue);
        if (amounts.addHueToGray) {
            const F pale = _mm_cmplt_ps(hsv.saturation, splat(0.5f));
            // Both masks have to be taken before saturation and value are raised, since dark
            // depends on the old saturation. Pale lanes get saturation 0.5 so that the hue shows,
            // and those of them below value 75 are lifted to 75.
            const F dark = _mm_and_ps(pale, _mm_cmplt_ps(hsv.value, splat(75)));
            hsv.saturation = select(pale, splat(0.5f), hsv.saturation);
            hsv.value = select(dark, splat(75), hsv.value);
        }
        const Colour target = rgbOf(clampedHSV(hsv));
        // The share of the target colour, not limited to 1: a larger one overshoots the target and
        // a negative one moves away from it. bytesOf then limits the channels.
        const F j = tone.blend(amounts.weight);
        const F k255 = splat(255);
        const auto mixed = [&](F from, F to) {
            // Moves from the pixel's colour towards the target and premultiplies in one go: from
            // 100 to 200 with j = 0.25 is 125 before alpha. The result goes straight to packed, as
            // premultiplied would apply alpha twice.
            return _mm_div_ps(_mm_mul_ps(_mm_add_ps(from, _mm_mul_ps(_mm_sub_ps(to, from), j)), pixels.alpha), k255);
        };
        pixels.store(out + k, packed(mixed(c.red, target.red), mixed(c.green, target.green),
                                     mixed(c.blue, target.blue), pixels));
    }
    colorAdjustRowsPortableKernels().colorBalance(out + k, in + k, hsva ? hsva + 4 * k : nullptr, count - k, amounts);
}

// The portable form's test on four pixels at a time, in 32-bit lanes.
bool holdsGrey(const unsigned* in, size_t count)
{
    const I byte = _mm_set1_epi32(0xff), zero = _mm_setzero_si128();
    size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        const I p = _mm_loadu_si128(reinterpret_cast<const I*>(in + k));
        const I r = _mm_and_si128(p, byte), g = _mm_and_si128(_mm_srli_epi32(p, 8), byte);
        const I b = _mm_and_si128(_mm_srli_epi32(p, 16), byte), a = _mm_srli_epi32(p, 24);
        const I equal = _mm_and_si128(_mm_cmpeq_epi32(r, g), _mm_cmpeq_epi32(g, b));
        // If no channel is below alpha, each one unpremultiplies to 255 or more and clamps to
        // white, so (130, 140, 150) at alpha 128 counts as grey though its bytes differ. The
        // signed comparison is fine for values 0 .. 255.
        const I anyBelow = _mm_or_si128(_mm_or_si128(_mm_cmpgt_epi32(a, r), _mm_cmpgt_epi32(a, g)), _mm_cmpgt_epi32(a, b));
        const I grey = _mm_or_si128(equal, _mm_andnot_si128(anyBelow, _mm_set1_epi32(-1)));
        // Transparent lanes are removed first; otherwise their equal zero channels would report a
        // grey. One remaining lane is enough to stop.
        if (_mm_movemask_epi8(_mm_andnot_si128(_mm_cmpeq_epi32(a, zero), grey)) != 0)
            return true;
    }
    return colorAdjustRowsPortableKernels().holdsGrey(in + k, count - k);
}

// The breakpoints of one replacement criterion, in lanes.
struct Breakpoints {
    // p are the four source breakpoints, q their targets, and reciprocal the inverse lengths of
    // the three segments between them. breakpointsOf stores 0 for a segment without length, so map
    // needs no division.
    F p[4], q[4], reciprocal[3];

    explicit Breakpoints(const ReplaceBreakpoints& b)
    {
        for (int k = 0; k < 4; ++k)
            p[k] = splat(b.p[k]), q[k] = splat(b.q[k]);
        for (int k = 0; k < 3; ++k)
            reciprocal[k] = splat(b.reciprocal[k]);
    }

    // Both ends belong to the range, and not-a-number is in none.
    F contains(F x) const { return _mm_and_ps(_mm_cmple_ps(p[0], x), _mm_cmple_ps(x, p[3])); }

    // The mapped value of x, and the weight of the mapping at x: the three
    // segments' forms, selected.
    F map(F x, F& weight) const
    {
        // Values outside p[0] .. p[3] are mapped too, by the outer segments, so the caller has to
        // drop them with contains.
        const F low = _mm_cmplt_ps(x, p[1]), middle = _mm_andnot_ps(low, _mm_cmplt_ps(x, p[2]));
        const F lowWeight = _mm_mul_ps(_mm_sub_ps(x, p[0]), reciprocal[0]);
        const F highWeight = _mm_mul_ps(_mm_sub_ps(x, p[2]), reciprocal[2]);
        // With p = 10, 20, 30, 40 and q = 110, 120, 130, 140, x = 15 has weight 0.5 and maps to
        // 110 + 10 * 0.5 = 115; x = 25 lies in the middle segment, maps to 125 and has weight 1.
        const F lowValue = _mm_add_ps(q[0], _mm_mul_ps(_mm_sub_ps(q[1], q[0]), lowWeight));
        const F middleValue =
            _mm_add_ps(q[1], _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(x, p[1]), reciprocal[1]), _mm_sub_ps(q[2], q[1])));
        const F highValue = _mm_add_ps(q[2], _mm_mul_ps(_mm_sub_ps(q[3], q[2]), highWeight));
        weight = select(low, lowWeight, select(middle, splat(1), highWeight));
        return select(low, lowValue, select(middle, middleValue, highValue));
    }
};

void colorReplace(unsigned* out, const unsigned* in, const float* hsva, size_t count, const ColorReplaceAmounts& amounts)
{
    size_t k = 0;
    // When the replacement is off, k stays 0 and the portable kernel at the end takes the whole
    // row.
    if (amounts.enabled) {
        const bool matchHue = amounts.matchHue, matchSat = amounts.matchSaturation, matchValue = amounts.matchValue;
        // The divisor of the averaged weight below. ColorReplace returns before calling the kernel
        // when no criterion is set, so it is not 0 there.
        const F criteria = splat(float(int(matchHue) + int(matchSat) + int(matchValue)));
        const Breakpoints hue(amounts.hue), saturation(amounts.saturation), value(amounts.value);
        const F turn = splat(360), zero = _mm_setzero_ps(), k255 = splat(255);
        const I outsideMask = _mm_set1_epi32(int(ColorAdjustPixel::kOutsideMask));
        for (; k + 4 <= count; k += 4) {
            const Pixels pixels(in + k);
            HSVLanes hsv = analysed(pixels, hsva ? hsva + 4 * k : nullptr);
            F inside = _mm_castsi128_ps(_mm_set1_epi32(-1));
            // breakpointsOf lets a hue range run past 360, so a hue is tried as it stands and one
            // turn on: in a range from 350 to 370, hue 5 matches as 365.
            if (matchHue)
                inside = _mm_or_ps(hue.contains(hsv.hue), hue.contains(_mm_add_ps(hsv.hue, turn)));
            if (matchSat)
                inside = _mm_and_ps(inside, saturation.contains(hsv.saturation));
            if (matchValue)
                inside = _mm_and_ps(inside, value.contains(hsv.value));
            F hueWeight = zero, satWeight = zero, valueWeight = zero;
            if (matchHue) {
                // map expects the hue on the same turn as the breakpoints, so one below the first
                // breakpoint is moved up by 360. The mapped hue is brought back below.
                const F x = select(_mm_cmplt_ps(hsv.hue, hue.p[0]), _mm_add_ps(hsv.hue, turn), hsv.hue);
                const F h = hue.map(x, hueWeight);
                hsv.hue = select(_mm_cmpgt_ps(h, turn), _mm_sub_ps(h, turn), h);
            }
            if (matchSat)
                hsv.saturation = saturation.map(hsv.saturation, satWeight);
            if (matchValue)
                hsv.value = value.map(hsv.value, valueWeight);
            // With a hue criterion its weight alone counts, although saturation and value are
            // still mapped. Otherwise the weights are averaged: 0.5 and 1 over two criteria give
            // 0.75.
            const F weight = matchHue ? hueWeight : _mm_div_ps(_mm_add_ps(satWeight, valueWeight), criteria);
            I replaced;
            if (amounts.maskView) {
                // Weight 0 gives shade 125, weight 0.5 gives 190 and weight 1 gives 255. The shade
                // goes into green and blue beside full red and alpha, so the mask runs from red to
                // white.
                const I shade = bytesOf(_mm_add_ps(splat(125), _mm_mul_ps(splat(130), weight)));
                replaced = _mm_or_si128(_mm_set1_epi32(int(0xff0000ffu)),
                                        _mm_or_si128(_mm_slli_epi32(shade, 8), _mm_slli_epi32(shade, 16)));
            } else {
                const Colour& c = pixels.straight;
                const Colour target = rgbOf(clampedHSV(hsv));
                const auto mixed = [&](F from, F to) {
                    return _mm_div_ps(_mm_mul_ps(_mm_add_ps(from, _mm_mul_ps(_mm_sub_ps(to, from), weight)), pixels.alpha),
                                      k255);
                };
                replaced = packed(mixed(c.red, target.red), mixed(c.green, target.green), mixed(c.blue, target.blue),
                                  pixels);
            }
            const I in4 = _mm_castps_si128(inside);
            // Pixels that miss a criterion keep their own word, or take the fixed outside colour
            // in the mask view.
            const I outside = amounts.maskView ? outsideMask : pixels.words;
            const I result = _mm_or_si128(_mm_and_si128(in4, replaced), _mm_andnot_si128(in4, outside));
            if (amounts.maskView) {
                // Transparent pixels become 0 in the mask view.
                const I transparent = _mm_cmpeq_epi32(_mm_srli_epi32(pixels.words, 24), _mm_setzero_si128());
                // Pixels::store would write the original word back to transparent lanes, so the
                // mask view stores its result directly.
                _mm_storeu_si128(reinterpret_cast<I*>(out + k), _mm_andnot_si128(transparent, result));
            } else {
                pixels.store(out + k, result);
            }
        }
    }
    colorAdjustRowsPortableKernels().colorReplace(out + k, in + k, hsva ? hsva + 4 * k : nullptr, count - k, amounts);
}

// Lightness is on the 0 .. 255 scale, unlike saturation, which is 0 .. 1; rgbOf divides it by 255
// again.
struct HSLLanes {
    F hue, saturation, lightness;
};

// getHSLFromRGBWithGreyHue with grey hue 0, then clamped as the adjustment
// clamps it; one quotient for the saturation and one for the sector.
inline HSLLanes hslOf(const Colour& c)
{
    const F k255 = splat(255), one = splat(1), zero = _mm_setzero_ps();
    const F r = _mm_div_ps(c.red, k255), g = _mm_div_ps(c.green, k255), b = _mm_div_ps(c.blue, k255);
    const F max = _mm_max_ps(_mm_max_ps(r, g), b), min = _mm_min_ps(_mm_min_ps(r, g), b);
    const F sum = _mm_add_ps(max, min);
    const F lightness = _mm_div_ps(sum, splat(2));
    const F grey = _mm_cmpeq_ps(max, min);
    const F delta = _mm_sub_ps(max, min);
    const F below = _mm_cmple_ps(lightness, splat(0.5f));
    // The divisor depends on the half lightness lies in. Black and white would divide 0 by 0,
    // which the grey mask removes below. (204, 102, 51) has lightness 0.5 and saturation 0.6 / 1 =
    // 0.6.
    const F saturation = _mm_div_ps(delta, select(below, sum, _mm_sub_ps(_mm_sub_ps(splat(2), max), min)));
    const F redMax = _mm_cmpeq_ps(r, max), greenMax = _mm_andnot_ps(redMax, _mm_cmpeq_ps(g, max));
    const F numerator = select(redMax, _mm_sub_ps(g, b), select(greenMax, _mm_sub_ps(b, r), _mm_sub_ps(r, g)));
    const F quotient = _mm_div_ps(numerator, delta);
    const F sector = select(redMax, quotient, _mm_add_ps(quotient, select(greenMax, splat(2), splat(4))));
    F turns = _mm_div_ps(sector, splat(6));
    // With red the maximum and blue above green the sector is negative, so a turn is added: (204,
    // 51, 102) gives -0.333 / 6, which becomes 0.944 turns or hue 340.
    turns = select(_mm_cmplt_ps(turns, zero), _mm_add_ps(turns, one), turns);
    const F hue = _mm_andnot_ps(grey, _mm_mul_ps(turns, splat(360)));
    return {clampTo(hue, zero, splat(360)), clampTo(_mm_andnot_ps(grey, saturation), zero, one),
            clampTo(_mm_mul_ps(lightness, k255), zero, k255)};
}

// getRGBFromHSL for hues whose sixths h / 360 * 6 lie in 0 .. 12, where the
// remainder by 6 is one exact subtraction; lanes outside that are marked in
// outside for the portable form.
[[gnu::always_inline]] inline Colour rgbOf(F hue, F s, F l, F& outside)
{
    const F zero = _mm_setzero_ps(), one = splat(1), six = splat(6), k255 = splat(255);
    const F grey = _mm_cmpeq_ps(s, zero);
    const F unit = _mm_div_ps(l, k255);
    // q is the highest and p the lowest channel, as fractions. Hue 20, saturation 0.6 and
    // lightness 127.5 give q = 0.8, p = 0.2 and rising = 0.4, hence (204, 102, 51).
    const F q = select(_mm_cmple_ps(unit, splat(0.5f)), _mm_mul_ps(unit, _mm_add_ps(one, s)),
                       _mm_sub_ps(_mm_add_ps(unit, s), _mm_mul_ps(s, unit)));
    const F black = _mm_cmple_ps(q, zero);
    const F p = _mm_sub_ps(_mm_mul_ps(splat(2), unit), q);
    const F sixths = _mm_mul_ps(_mm_div_ps(hue, splat(360)), six);
    // Marks are added to those already there, so two calls for one group can share the variable;
    // the caller has to clear it before the first. Not-a-number fails both comparisons and is
    // marked as well.
    outside = _mm_or_ps(outside, _mm_andnot_ps(_mm_and_ps(_mm_cmpge_ps(sixths, zero), _mm_cmplt_ps(sixths, splat(12))),
                                               _mm_castsi128_ps(_mm_set1_epi32(-1))));
    const F h6 = select(_mm_cmpge_ps(sixths, six), _mm_sub_ps(sixths, six), sixths);
    const I sector = _mm_cvttps_epi32(h6);
    const F f = _mm_sub_ps(h6, _mm_cvtepi32_ps(sector));
    const F rising = _mm_add_ps(p, _mm_mul_ps(_mm_sub_ps(q, p), f));
    const F falling = _mm_sub_ps(q, _mm_mul_ps(_mm_sub_ps(q, p), f));
    const auto is = [&](int k) { return _mm_castsi128_ps(_mm_cmpeq_epi32(sector, _mm_set1_epi32(k))); };
    const F s0 = is(0), s1 = is(1), s2 = is(2), s3 = is(3), s4 = is(4), s5 = is(5);
    // Sectors 0 .. 5 give (q, rising, p), (falling, q, p), (p, q, rising),
    // (p, falling, q), (rising, p, q), (q, p, falling).
    const F red = select(_mm_or_ps(s0, s5), q, select(s1, falling, select(s4, rising, p)));
    const F green = select(s0, rising, select(_mm_or_ps(s1, s2), q, select(s3, falling, p)));
    const F blue = select(s2, rising, select(_mm_or_ps(s3, s4), q, select(s5, falling, p)));
    // The grey test is the outer one: a lane without saturation gives its lightness even where
    // black is set.
    const auto channel = [&](F v) { return select(grey, l, _mm_andnot_ps(black, _mm_mul_ps(v, k255))); };
    return {channel(red), channel(green), channel(blue)};
}

void hslAllColor(unsigned* out, const unsigned* in, size_t count, const HSLAllColorAmounts& amounts)
{
    const int type = amounts.hueType;
    const bool shift = type == ColorAdjustParm::kShift;
    const bool colorize = type == ColorAdjustParm::kColorize || type == ColorAdjustParm::kColorizeSaturated;
    // With neither a hue nor a saturation change, a shift skips the trip through HSL, and only
    // lightness acts on the straight colour.
    const bool converted = shift ? amounts.hue != 0 || amounts.saturation != 0 : colorize;
    const F zero = _mm_setzero_ps(), one = splat(1), k255 = splat(255);
    // A saturation amount of 0 gives factor 1, and -1 gives 0, which removes the colour.
    const F hueAmount = splat(amounts.hue), saturationFactor = splat(1 + amounts.saturation);
    const F tintHue = splat(ColorAdjustPixel::tintHue(amounts.hue)), k = splat(amounts.colorize);
    const F light = splat(amounts.lightness), darken = splat(1 + amounts.lightness);
    size_t at = 0;
    for (; at + 4 <= count; at += 4) {
        const Pixels pixels(in + at);
        Colour c = pixels.straight;
        F outside = zero;
        if (converted) {
            HSLLanes hsl = hslOf(c);
            if (shift) {
                F h = _mm_add_ps(hsl.hue, hueAmount);
                // Folds the sum back by one turn at most: 350 + 30 becomes 20, and 10 - 30 becomes
                // 340. Hues still out of rgbOf's reach end up marked in outside.
                h = select(_mm_cmpge_ps(h, splat(360)), _mm_sub_ps(h, splat(360)),
                           select(_mm_cmplt_ps(h, zero), _mm_add_ps(h, splat(360)), h));
                const F s = clampTo(_mm_mul_ps(hsl.saturation, saturationFactor), zero, one);
                c = clamped(rgbOf(h, s, hsl.lightness, outside));
            } else {
                F s = hsl.saturation;
                // Without a saturation change c keeps the straight colour unconverted; s is still
                // needed for the tint.
                if (amounts.saturation != 0) {
                    s = clampTo(_mm_mul_ps(s, saturationFactor), zero, one);
                    c = rgbOf(hsl.hue, s, hsl.lightness, outside);
                }
                if (amounts.colorize > 0) {
                    // kColorize tints with the pixel's own saturation, so greys stay grey; the
                    // other type raises it to at least 0.5, so greys take colour too.
                    const F tintSaturation =
                        type == ColorAdjustParm::kColorize ? s : select(_mm_cmplt_ps(splat(0.5f), s), s, splat(0.5f));
                    const Colour tint = rgbOf(tintHue, tintSaturation, hsl.lightness, outside);
                    // c may still be the unclamped straight colour, so it is limited before it is
                    // mixed with the tint by k.
                    c = clamped(c);
                    c.red = _mm_add_ps(c.red, _mm_mul_ps(_mm_sub_ps(tint.red, c.red), k));
                    c.green = _mm_add_ps(c.green, _mm_mul_ps(_mm_sub_ps(tint.green, c.green), k));
                    c.blue = _mm_add_ps(c.blue, _mm_mul_ps(_mm_sub_ps(tint.blue, c.blue), k));
                }
            }
        }
        // Negative lightness scales towards black and positive moves towards white: 100 becomes 80
        // at -0.2 and 100 + 0.2 * 155 = 131 at 0.2.
        if (amounts.lightness < 0) {
            c = {_mm_mul_ps(c.red, darken), _mm_mul_ps(c.green, darken), _mm_mul_ps(c.blue, darken)};
        } else {
            c = {_mm_add_ps(c.red, _mm_mul_ps(light, _mm_sub_ps(k255, c.red))),
                 _mm_add_ps(c.green, _mm_mul_ps(light, _mm_sub_ps(k255, c.green))),
                 _mm_add_ps(c.blue, _mm_mul_ps(light, _mm_sub_ps(k255, c.blue)))};
        }
        // Transparent lanes hold nonsense and are dropped anyway.
        outside = _mm_andnot_ps(_mm_cmpeq_ps(pixels.alpha, zero), outside);
        // One marked lane sends all four pixels to the portable kernel, which starts again from
        // the input words; nothing computed here is stored for them.
        if (_mm_movemask_ps(outside) != 0)
            colorAdjustRowsPortableKernels().hslAllColor(out + at, in + at, 4, amounts);
        else
            pixels.store(out + at, premultiplied(c, pixels));
    }
    colorAdjustRowsPortableKernels().hslAllColor(out + at, in + at, count - at, amounts);
}

// The lanes take the conversion with grey hue 0; the greys' carried hue is
// then filled in lane by lane, in order.
void analyse(float* hsva, const unsigned* in, size_t count, float& hue)
{
    size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        const Pixels pixels(in + k);
        // A transparent pixel counts as black.
        const F transparent = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_srli_epi32(pixels.words, 24), _mm_setzero_si128()));
        // Clamping lets the not-a-number lanes of transparent pixels through, so they are zeroed
        // separately afterwards.
        const Colour c = clamped(pixels.straight);
        const Colour colour{_mm_andnot_ps(transparent, c.red), _mm_andnot_ps(transparent, c.green),
                            _mm_andnot_ps(transparent, c.blue)};
        const HSVLanes hsv = clampedHSV(hsvOf(colour));
        const F max = _mm_max_ps(_mm_max_ps(colour.red, colour.green), colour.blue);
        const F min = _mm_min_ps(_mm_min_ps(colour.red, colour.green), colour.blue);
        // Bit n stands for pixel n. The test is on the channels, since hue 0 could equally be a
        // real red. Transparent pixels are black by now and count as grey.
        const int greys = _mm_movemask_ps(_mm_cmpeq_ps(max, min));
        alignas(16) float hues[4];
        _mm_store_ps(hues, hsv.hue);
        // Has to run in pixel order, because a lane may depend on the one before it. With 30
        // carried in and lanes 20, grey, grey, 200, the hues become 20, 20, 20, 200 and 200 is
        // carried on.
        for (int lane = 0; lane < 4; ++lane) {
            if (greys & (1 << lane))
                hues[lane] = hue;
            else
                hue = hues[lane];
        }
        // Transposes back to one register per pixel, so that each holds hue, saturation, value and
        // alpha in the order analysed reads them. Alpha stays on the 0 .. 255 scale.
        F h = _mm_load_ps(hues), s = hsv.saturation, v = hsv.value, a = pixels.alpha;
        _MM_TRANSPOSE4_PS(h, s, v, a);
        float* to = hsva + 4 * k;
        _mm_storeu_ps(to, h);
        _mm_storeu_ps(to + 4, s);
        _mm_storeu_ps(to + 8, v);
        _mm_storeu_ps(to + 12, a);
    }
    // Has to follow the loop, as it goes on from the hue the last lane left.
    colorAdjustRowsPortableKernels().analyse(hsva + 4 * k, in + k, count - k, hue);
}

#endif

ColorAdjustRowsKernels makeTable()
{
    // Starting from the portable table keeps every entry callable: those not replaced below, and
    // the whole table where SSE2 is not compiled in, stay portable.
    ColorAdjustRowsKernels table = colorAdjustRowsPortableKernels();
#if defined(__SSE2__)
    table.brightnessContrast = brightnessContrast;
    table.saturationValue = saturationValue;
    table.colorBalance = colorBalance;
    table.holdsGrey = holdsGrey;
    table.colorReplace = colorReplace;
    table.hslAllColor = hslAllColor;
    table.analyse = analyse;
#endif
    return table;
}

} // namespace

const ColorAdjustRowsKernels& colorAdjustRowsSSE2Kernels()
{
    // Built on the first call and once only, even with several threads calling, as C++ guarantees
    // for local statics. The returned reference stays valid until the program ends.
    static const ColorAdjustRowsKernels table = makeTable();
    return table;
}
