#pragma once

#include <cstddef>

// The row kernels of the colour adjustments that work in HSV: each writes
// out[i] for the packed premultiplied pixel in[i] (red in the low byte), for
// i < count; a pixel of alpha 0 is written as it is.  Those given hsva read
// four floats a pixel from the per-pixel analysis (hue, saturation, value,
// alpha), hsva + 4 i for pixel i; with hsva null they work out what the
// analysis holds from the pixel itself, greys with hue 0.  Amounts come
// prepared, once an adjustment; triples are per tonal range (highlights,
// midtones, shadows).
//
// Laid out as every kernel family is (see ScaleTileBilinearRows.h): this
// table of function pointers; the portable form filling every entry; the
// SSE2 form overriding those it has; the table callers use picked once.

// Brightness and contrast: the saturation scaled by the contrast triple, the
// value's contrast about 128 (valueContrast is 255 times the contrasts'
// weighted mean), and the brightness offsets added to the channels.
struct BrightnessContrastAmounts {
    float contrast[3];
    float offset[3];
    float valueContrast;
};

// Saturation and value, each scaled by its triple.  A grey's hue counts only
// when a triple is not finite (0 times it is no longer 0).
struct SaturationValueAmounts {
    float saturation[3];
    float value[3];
};

// Colour balance: each range's hue and its total weight; greys of low
// saturation take half saturation and at least value 75 when asked.
struct ColorBalanceAmounts {
    float hue[3];
    float weight[3];
    bool addHueToGray;
};

// One criterion of the colour replacement: source breakpoints p, target
// breakpoints q, and the reciprocals of the source segments (0 for a segment
// of no length).
struct ReplaceBreakpoints {
    float p[4], q[4], reciprocal[3];
};

// The colour replacement: a pixel inside every matched source range takes its
// mapped colour, weighted by the hue's mapping (or the mean of the others');
// the mask view shows that weight instead, and the outside as a fixed pink.
// Without enabled every pixel is outside.  Worked out from the pixels, the
// analysis gives greys hue 0 where the analysis read gives them the hue of the
// colour before them: only rows without greys may go without it.
struct ColorReplaceAmounts {
    ReplaceBreakpoints hue, saturation, value;
    bool matchHue, matchSaturation, matchValue, enabled, maskView;
};

// Hue, saturation and lightness of all colours, with the amounts of the pair
// element the hue type (ColorAdjustParm::AdjustHueType) uses: the hue shifted
// (kShift), or a tint of the hue amount mixed in by colorize (the colourise
// types); the saturation scaled by 1 + saturation; the channels taken towards
// black (lightness below 0) or white.  Greys are converted with hue 0.
struct HSLAllColorAmounts {
    int hueType;
    float hue, saturation, lightness, colorize;
};

struct ColorAdjustRowsKernels {
    void (*brightnessContrast)(unsigned* out, const unsigned* in, size_t count, const BrightnessContrastAmounts& amounts);
    void (*saturationValue)(unsigned* out, const unsigned* in, const float* hsva, size_t count,
                            const SaturationValueAmounts& amounts);
    void (*colorBalance)(unsigned* out, const unsigned* in, const float* hsva, size_t count,
                         const ColorBalanceAmounts& amounts);
    // Whether a pixel of alpha above 0 among in[0 .. count) is grey as the
    // analysis sees it: its straight colour, clamped to 255, has three equal
    // channels.
    bool (*holdsGrey)(const unsigned* in, size_t count);
    void (*colorReplace)(unsigned* out, const unsigned* in, const float* hsva, size_t count,
                         const ColorReplaceAmounts& amounts);
    void (*hslAllColor)(unsigned* out, const unsigned* in, size_t count, const HSLAllColorAmounts& amounts);
    // The per-pixel analysis of in[0 .. count): hue, saturation, value and
    // alpha, four floats a pixel into hsva, each grey (or transparent pixel)
    // taking hue, which each colour on the way replaces with its own.
    void (*analyse)(float* hsva, const unsigned* in, size_t count, float& hue);
};

// The table callers use.
const ColorAdjustRowsKernels& colorAdjustRowsKernels();
// Each form's table, for tests and benchmarks.
const ColorAdjustRowsKernels& colorAdjustRowsPortableKernels();
const ColorAdjustRowsKernels& colorAdjustRowsSSE2Kernels();
