// The portable kernels of Color, Hue, Saturation and Luminosity.  Each scales
// the chroma of one colour around the luminance of the other by one factor,
// just enough that no byte leaves [0, K], in single precision.

#include <algorithm>

#include "LayerModeBlenders.h"
#include "LayerModePortable.h"

namespace npc {

using namespace LayerModePortable;

namespace {

// Luminance with the weights in single precision, the green and red products
// added first.
inline float lumF(const float v[3])
{
    return v[2] * 0.114f + (v[1] * 0.587f + v[0] * 0.299f);
}

inline float maxOf(const float v[3])
{
    return std::max(v[0], std::max(v[1], v[2]));
}

inline float minOf(const float v[3])
{
    return std::min(v[0], std::min(v[1], v[2]));
}

// The blended term R of each colour byte, in units of sa x da: the input's
// colour x (with alpha xa) and the output's d (alpha da).
void blendedTerms(BlendMode mode, const int x[3], int xa, const int d[3], int da, float R[3])
{
    float I[3], O[3];
    for (int c = 0; c < 3; ++c) {
        I[c] = float(x[c]) * float(da); // input in output-alpha units
        O[c] = float(d[c]) * float(xa); // output in input-alpha units
    }
    const float K = float(xa) * float(da);
    switch (mode) {
    case eBlendColor: {
        const float mx = maxOf(I), mn = minOf(I), t = lumF(O), u = lumF(I);
        const float v = mx == mn ? 0.0f : std::min(t / (u - mn), std::min(1.0f, (K - t) / (mx - u)));
        for (int c = 0; c < 3; ++c)
            R[c] = (I[c] - u) * v + t;
        break;
    }
    case eBlendLuminosity: {
        const float mx = maxOf(O), mn = minOf(O), o = lumF(O), u = lumF(I);
        const float v = mx == mn ? 0.0f : std::min(u / (o - mn), std::min(1.0f, (K - u) / (mx - o)));
        for (int c = 0; c < 3; ++c)
            R[c] = (O[c] - o) * v + u;
        break;
    }
    case eBlendHue: {
        const float mx = maxOf(I), mn = minOf(I), diff = mx - mn, w = lumF(O), a = lumF(I);
        const float sat = maxOf(O) - minOf(O);
        const float B =
            diff != 0.0f && sat != 0.0f ? std::min(std::min(w / (a - mn), (K - w) / (mx - a)), sat / diff) : 0.0f;
        for (int c = 0; c < 3; ++c)
            R[c] = (I[c] - a) * B + w;
        break;
    }
    default: { // saturation
        const float mx = maxOf(O), mn = minOf(O), o = lumF(O);
        const float t = mx == mn ? 0.0f
                                 : std::min(o / (o - mn), std::min((K - o) / (mx - o), (maxOf(I) - minOf(I)) /
                                                                                           (mx - mn)));
        for (int c = 0; c < 3; ++c)
            R[c] = (O[c] - o) * t + o;
        break;
    }
    }
    // Premultiplied pixels keep R within [0, K]; anything else must still
    // convert to an integer.
    for (int c = 0; c < 3; ++c)
        R[c] = std::min(K, std::max(0.0f, R[c]));
}

template <BlendMode Mode>
void unmaskedHSL(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    unmaskedPixels(b, out, in, count, [](uint32_t s, uint32_t d) {
        const int sa = alphaOf(s), da = alphaOf(d);
        const int x[3] = {channel(s, 0), channel(s, 1), channel(s, 2)};
        const int o[3] = {channel(d, 0), channel(d, 1), channel(d, 2)};
        float R[3];
        blendedTerms(Mode, x, sa, o, da, R);
        int c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = ((256 - da) * x[k] + o[k] * (256 - sa) + int(R[k])) >> 8;
        return pack(c[0], c[1], c[2], sa + da - ((sa * da) >> 8));
    });
}

// Masked: scale H, g = (f x >> 16) + 1 for each colour byte and ah = hi + 1
// with hi = f sa >> 16.
template <BlendMode Mode>
void maskedHSL(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask, unsigned long count)
{
    const int op16 = b->opacity16();
    maskedPixels(b, out, in, mask, count, [op16](uint32_t s, uint32_t d, int m) {
        const int f = scaleB(m, op16);
        const int g[3] = {((f * channel(s, 0)) >> 16) + 1, ((f * channel(s, 1)) >> 16) + 1,
                          ((f * channel(s, 2)) >> 16) + 1};
        const int hi = (f * alphaOf(s)) >> 16, ah = hi + 1;
        const int da = alphaOf(d);
        if (Mode == eBlendSaturation && da == 0)
            return pack(g[0], g[1], g[2], ah);
        const int o[3] = {channel(d, 0), channel(d, 1), channel(d, 2)};
        float R[3];
        blendedTerms(Mode, g, ah, o, da, R);
        int c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = (g[k] * (256 - da) + o[k] * (255 - hi) + int(R[k])) >> 8;
        return pack(c[0], c[1], c[2], da + ah - ((ah * da) >> 8));
    });
}

} // namespace

void ColorBlender::blend_8_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    unmaskedHSL<eBlendColor>(b, out, in, count);
}

void ColorBlender::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                  unsigned long count)
{
    maskedHSL<eBlendColor>(b, out, in, mask, count);
}

void HueBlender::blend_8_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    unmaskedHSL<eBlendHue>(b, out, in, count);
}

void HueBlender::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                unsigned long count)
{
    maskedHSL<eBlendHue>(b, out, in, mask, count);
}

void SaturationBlender::blend_8_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    unmaskedHSL<eBlendSaturation>(b, out, in, count);
}

void SaturationBlender::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in,
                                       unsigned char* mask, unsigned long count)
{
    maskedHSL<eBlendSaturation>(b, out, in, mask, count);
}

void LuminosityBlender::blend_8_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    unmaskedHSL<eBlendLuminosity>(b, out, in, count);
}

void LuminosityBlender::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in,
                                       unsigned char* mask, unsigned long count)
{
    maskedHSL<eBlendLuminosity>(b, out, in, mask, count);
}

} // namespace npc
