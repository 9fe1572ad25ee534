// The portable kernels of the separable layer modes, and the portable table.
//
// Notation of the comments: sc, dc a colour byte of input and output, sa, da
// their alphas; masked kernels see the input scaled by mask and opacity
// (LayerModePortable.h), S in 1/256 units and T = S + 256.

#include <algorithm>
#include <cmath>

#include "LayerModeBlenders.h"
#include "LayerModePortable.h"

namespace npc {

using namespace LayerModePortable;

namespace {

// The alpha of most unmasked modes: sa + da (256 - sa) / 256.
inline int alpha8(int sa, int da)
{
    // With sa and da both 128 this is 49152 >> 8 = 192. Over da 255 the sum is 65280 + sa, which
    // shifts to 255 for every sa, so opaque output stays opaque; sa 0 gives back da.
    return ((256 - sa) * da + 256 * sa) >> 8;
}

// The alpha of most masked modes, in 1/256 units of the input.
inline int alpha16(int Sa, int da)
{
    // The sum of alpha8 written in T: 65279 - Sa is 65535 - T, and 256 Sa + 65536 is 256 T. Over
    // da 255 it comes to 255 * 65536 + 1 + Sa, which still shifts down to 255.
    return (256 * Sa + (65279 - Sa) * da + 65536) >> 16;
}

// The input of a masked pixel under scale B.
struct ScaledB
{
    // One factor scales all four bytes, so a colour byte no larger than its alpha stays so after
    // scaling. T is one whole byte unit above S, which lets the formulas shift down by 16 without
    // losing the last unit of a full input.
    ScaledB(uint32_t s, int m, int op16)
    {
        const int f = scaleB(m, op16);
        for (int c = 0; c < 4; ++c) {
            S[c] = (f * channel(s, c)) >> 8;
            T[c] = S[c] + 256;
        }
    }
    int S[4];
    int T[4];
};

// A masked pixel of a scale-B mode: colour(S_c, T_c, dc, x) per colour
// byte with the scaled input x, alpha A16.
template <class C>
inline void maskedB(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                    unsigned long count, C colour)
{
    // The opacity is read once for the row; the mask byte m comes per pixel. The whole scaled
    // input x goes to colour because most formulas also need the input's alpha, as x.S[3] or
    // x.T[3].
    const int op16 = b->opacity16();
    maskedPixels(b, out, in, mask, count, [&](uint32_t s, uint32_t d, int m) {
        const ScaledB x(s, m, op16);
        const int da = alphaOf(d);
        return pack(colour(x.S[0], x.T[0], channel(d, 0), da, x), colour(x.S[1], x.T[1], channel(d, 1), da, x),
                    colour(x.S[2], x.T[2], channel(d, 2), da, x), alpha16(x.S[3], da));
    });
}

// A single-precision burn term limited to [0, top] before it becomes an
// integer: far out of range it would not convert.
inline int burnTerm(int difference, int alpha, int colour, float top)
{
    // The division needs a colour other than 0, which both callers test for first. The lower limit
    // turns a burn past black into 0; the upper one, the callers' own sum of products, keeps them
    // from subtracting a negative rest.
    const float term = float(difference) * (float(alpha) / float(colour));
    return int(std::min(top, std::max(0.0f, term)));
}

} // namespace

// Normal.

void NormalBlender::blend_8_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    unmaskedPixels(b, out, in, count, normal);
}

void NormalBlender::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                   unsigned long count)
{
    // Source-over: the scaled input F is added to what its alpha leaves of the output.
    const int op16 = b->opacity16();
    maskedPixels(b, out, in, mask, count, [op16](uint32_t s, uint32_t d, int m) {
        const int e = scaleA(m, op16);
        int F[4];
        for (int c = 0; c < 4; ++c)
            F[c] = (e * channel(s, c)) >> 8;
        const int da = alphaOf(d);
        // Nothing of a fully transparent output is kept, not even colour bytes left under its zero
        // alpha.
        if (da == 0)
            return pack(F[0], F[1], F[2], F[3]);
        // F[3] + 1 makes both ends exact. With F[3] 255 the output term cancels and f replaces x;
        // with F[3] 0 x is unchanged. An opaque output stays opaque: for F[3] 128 the alpha is 128
        // + 255 - (255 * 129 >> 8) = 255.
        const auto mix = [&](int f, int x) { return f + x - ((x * (F[3] + 1)) >> 8); };
        return pack(mix(F[0], channel(d, 0)), mix(F[1], channel(d, 1)), mix(F[2], channel(d, 2)), mix(F[3], da));
    });
}

// Source-over at 16 bits a channel, where out holds the high byte of each channel and outLow the
// low byte. The input's low word is ignored, so the input has 8 bits, but mask and opacity scale
// it into the 16-bit range.
void NormalBlender::blend_16_m_soft(GenericBlender* b, unsigned int* out, unsigned int* outLow, unsigned int* in,
                                    unsigned int*, unsigned char* mask, unsigned long count)
{
    const int step = b->inputStep(), maskStep = b->maskStep();
    const int op16 = b->opacity16();
    // Input and mask advance by their own steps while both output words advance by one a pixel;
    // the steps are in the loop header so that skipped pixels advance too.
    for (unsigned long i = 0; i < count; ++i, in += step, mask += maskStep) {
        const uint32_t s = *in;
        const int m = *mask;
        // The skip matters over transparent output: the code below would replace its colour bytes
        // with the zero input.
        if (s == 0 || m == 0)
            continue;
        const uint32_t h = uint32_t((m * op16) >> 8);
        uint32_t D[4], P[4];
        for (int c = 0; c < 4; ++c) {
            D[c] = uint32_t(channel(out[i], c)) * 256 + uint32_t(channel(outLow[i], c));
            P[c] = h * uint32_t(channel(s, c));
        }
        uint32_t main = 0, low = 0;
        // k is what the input's alpha leaves of the output, on the scale of 65535.
        const uint32_t k = 65535 - (P[3] >> 8);
        for (int c = 0; c < 4; ++c) {
            const uint32_t F = P[c] >> 8;
            uint32_t v = F;
            // The 1 keeps an opaque pixel opaque, as the exact sum would; a
            // channel of input and output 0 stays 0.
            if (D[3] != 0)
                v = std::min<uint32_t>(65535, F + uint32_t((uint64_t(D[c]) * k) >> 16) + ((F | D[c]) != 0));
            // The 16-bit result is split again between the words: 0x1234 puts 0x12 in main and
            // 0x34 in low.
            main |= (v >> 8) << (8 * c);
            low |= (v & 0xFF) << (8 * c);
        }
        out[i] = main;
        outLow[i] = low;
    }
}

// Multiply.

void MultiplyBlender::blend_8_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    // The product sc dc, plus each colour where the other pixel has no cover. White on an opaque
    // output changes nothing: sc 255 gives (1 + dc) * 255 + dc = 256 dc + 255, which shifts down
    // to dc.
    unmaskedPixels(b, out, in, count, [](uint32_t s, uint32_t d) {
        const int sa = alphaOf(s), da = alphaOf(d);
        return eachColour(s, d, alpha8(sa, da), [sa, da](int sc, int dc, int) {
            return ((256 - da + dc) * sc + dc * (256 - sa)) >> 8;
        });
    });
}

void MultiplyBlender::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                     unsigned long count)
{
    // The unmasked sum with T for sc; 65279 - S[3] is 65535 - T[3], the part of the output the
    // input does not cover.
    maskedB(b, out, in, mask, count, [](int, int T, int dc, int da, const ScaledB& x) {
        return ((65279 - x.S[3]) * dc + (dc + 256 - da) * T) >> 16;
    });
}

// Add: a premultiplied linear dodge.

void AddBlender::blend_8_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    unmaskedPixels(b, out, in, count, [](uint32_t s, uint32_t d) {
        const int sa = alphaOf(s), da = alphaOf(d);
        return eachColour(s, d, alpha8(sa, da), [sa, da](int sc, int dc, int) {
            // Multiplied out, h is (sa dc + sc da - sa da) / 256, the amount by which the sum
            // passes full colour where both pixels cover. With both alphas 128 and both colours
            // 100 it is 9216 >> 8 = 36, giving 164; a negative h means no excess, and the plain
            // sum stands.
            const int h = (dc * sc - (sa - sc) * (da - dc)) >> 8;
            return dc + sc - std::max(0, h);
        });
    });
}

void AddBlender::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                unsigned long count)
{
    maskedB(b, out, in, mask, count, [](int S, int T, int dc, int da, const ScaledB& x) {
        // T and dc multiply to 1/65536 units, so the first shift brings y to the 1/256 units of S
        // and 256 dc, and the last one brings the result to bytes. S + 256 is T.
        const int y = (T * dc - (x.T[3] - T) * (da - dc)) >> 8;
        return (S + 256 * dc + 256 - std::max(0, y)) >> 8;
    });
}

// Screen.

void ScreenBlender::blend_8_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    // The colour needs no alphas: in premultiplied form the terms with sa and da cancel, leaving
    // sc + dc - sc dc. Two bytes of 128 give 256 - 64 = 192.
    unmaskedPixels(b, out, in, count, [](uint32_t s, uint32_t d) {
        return eachColour(s, d, alpha8(alphaOf(s), alphaOf(d)),
                          [](int sc, int dc, int) { return sc + dc - ((dc * sc) >> 8); });
    });
}

void ScreenBlender::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                   unsigned long count)
{
    // The unmasked formula in 1/65536 units: dc is raised by 65536 and T by 256 before the product
    // is taken off.
    maskedB(b, out, in, mask, count,
            [](int, int T, int dc, int, const ScaledB&) { return (65536 * dc + 256 * T - T * dc) >> 16; });
}

// Overlay and HardLight: the same split, on the output's or the input's side.

void OverlayBlender::blend_8_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    unmaskedPixels(b, out, in, count, [](uint32_t s, uint32_t d) {
        const int sa = alphaOf(s), da = alphaOf(d);
        return eachColour(s, d, alpha8(sa, da), [sa, da](int sc, int dc, int) {
            // Up to half of the output's alpha the maximum is 0 and the overlap is 2 sc dc; above
            // it the last product turns that into sa da - 2 (sa - sc)(da - dc), so no branch is
            // needed. On opaque pixels sc 100 over dc 64 gives 12964 >> 8 = 50.
            return ((sc + 256 - sa) * dc + (dc + 256 - da) * sc - std::max(0, 2 * dc - da) * (2 * sc - sa)) >> 8;
        });
    });
}

void OverlayBlender::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                    unsigned long count)
{
    maskedB(b, out, in, mask, count, [](int, int T, int dc, int da, const ScaledB& x) {
        const int Ta = x.T[3];
        // As unmasked, with T and Ta for sc and sa. 65535 stands where 256 did, since the input's
        // side is now in 1/256 units, while the output's alpha keeps its 256.
        return (dc * (T - Ta + 65535) + (dc - da + 256) * T - std::max(0, 2 * dc - da) * (2 * T - Ta)) >> 16;
    });
}

void HardLightBlender::blend_8_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    unmaskedPixels(b, out, in, count, [](uint32_t s, uint32_t d) {
        const int sa = alphaOf(s), da = alphaOf(d);
        return eachColour(s, d, alpha8(sa, da), [sa, da](int sc, int dc, int) {
            // Here the input's colour decides the split, so the maximum is on the 2 sc - sa
            // factor. On opaque pixels sc 200 over dc 200 gives 80400 - 145 * 145 = 59375, and >>
            // 8 that is 231.
            return ((sc + 256 - sa) * dc + (dc + 256 - da) * sc - (2 * dc - da) * std::max(0, 2 * sc - sa)) >> 8;
        });
    });
}

void HardLightBlender::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                      unsigned long count)
{
    maskedB(b, out, in, mask, count, [](int, int T, int dc, int da, const ScaledB& x) {
        const int Ta = x.T[3];
        // The split is on T against half of Ta. Both are scaled alike by mask and opacity, so a
        // weaker mask does not move a colour to the other side, apart from rounding.
        return (dc * (T - Ta + 65535) + (dc - da + 256) * T - (2 * dc - da) * std::max(0, 2 * T - Ta)) >> 16;
    });
}

// SoftLight: 2 Cs Cb + Cb^2 (1 - 2 Cs), the quotient in single precision.

void SoftLightBlender::blend_8_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    unmaskedPixels(b, out, in, count, [](uint32_t s, uint32_t d) {
        const int sa = alphaOf(s), da = alphaOf(d);
        return eachColour(s, d, alpha8(sa, da), [sa, da](int sc, int dc, int) {
            // An output with colour but no alpha is not premultiplied: no quotient.
            const int q = da == 0 ? 0 : int(float(float(dc * dc) * float(2 * sc - sa)) / float(da));
            // Mid grey is neutral: on opaque pixels sc 128 over dc 128 has q = 16384 / 255 = 64,
            // and (33024 - 64) >> 8 is 128 again. Below half of sa, q is negative and is added
            // back.
            return ((sc + 256 - sa) * dc + (dc - da + 256) * sc - q) >> 8;
        });
    });
}

void SoftLightBlender::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                      unsigned long count)
{
    maskedB(b, out, in, mask, count, [](int, int T, int dc, int da, const ScaledB& x) {
        const int Ta = x.T[3];
        // The product is taken in floating point because dc * dc can be 65025, and as an int it
        // would overflow once 2 T - Ta passes 33025.
        const int q = da == 0 ? 0 : int(float(float(dc * dc) * float(2 * T - Ta)) / float(da));
        return (dc * (T - Ta + 65535) + T * (dc - da + 256) - q) >> 16;
    });
}

// Lighten and Darken.

void LightenBlender::blend_8_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    unmaskedPixels(b, out, in, count, [](uint32_t s, uint32_t d) {
        const int sa = alphaOf(s), da = alphaOf(d);
        return eachColour(s, d, alpha8(sa, da), [sa, da](int sc, int dc, int) {
            // The first sum keeps the output's colour where both pixels cover, the second the
            // input's. They differ by sa dc - sc da, so the larger one has the lighter colour with
            // alpha divided out, found without a division. Opaque, sc 100 over dc 200 compares
            // 51300 with 25800 and gives 200.
            return std::max((256 - da) * sc + 256 * dc, 256 * sc + (256 - sa) * dc) >> 8;
        });
    });
}

void LightenBlender::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                    unsigned long count)
{
    maskedB(b, out, in, mask, count, [](int, int T, int dc, int da, const ScaledB& x) {
        // The same two sums in 1/65536 units, with the output's colour first.
        return std::max(65536 * dc + T * (256 - da), 256 * T + (65279 - x.S[3]) * dc) >> 16;
    });
}

void DarkenBlender::blend_8_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    unmaskedPixels(b, out, in, count, [](uint32_t s, uint32_t d) {
        const int sa = alphaOf(s), da = alphaOf(d);
        return eachColour(s, d, alpha8(sa, da), [sa, da](int sc, int dc, int) {
            // The sums of Lighten with the smaller one taken: opaque sc 100 over dc 200 gives
            // 25800 >> 8 = 100.
            return std::min((256 - da) * sc + 256 * dc, 256 * sc + (256 - sa) * dc) >> 8;
        });
    });
}

void DarkenBlender::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                   unsigned long count)
{
    maskedB(b, out, in, mask, count, [](int, int T, int dc, int da, const ScaledB& x) {
        // Only the choice differs from the masked Lighten, so a change to the sums there belongs
        // here too.
        return std::min(65536 * dc + T * (256 - da), 256 * T + (65279 - x.S[3]) * dc) >> 16;
    });
}

// ColorBurn: the burn term in single precision, limited below at 0.

void ColorBurnBlender::blend_8_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    unmaskedPixels(b, out, in, count, [](uint32_t s, uint32_t d) {
        const int sa = alphaOf(s), da = alphaOf(d);
        return eachColour(s, d, alpha8(sa, da), [sa, da](int sc, int dc, int) {
            // g holds both colours weighted by the other's alpha, and l is the burned colour that
            // replaces them where both cover. On opaque pixels sc 128 over dc 200 has g 83640 and
            // l 37084, so the result is 328 - (46556 >> 8) = 147. A zero sc skips the division and
            // burns to black.
            const int g = da * sc + dc * sa;
            const int l = sc == 0 ? 0 : burnTerm(g - da * sa, sa, sc, float(g));
            return sc + dc - ((g - l) >> 8);
        });
    });
}

void ColorBurnBlender::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                      unsigned long count)
{
    maskedB(b, out, in, mask, count, [](int S, int, int dc, int da, const ScaledB& x) {
        // This mode works with S rather than T: T is at least 256, so a zero colour byte could not
        // be told from it and the burn would not reach black.
        const int Sa = x.S[3];
        const int r = Sa * dc + S * da;
        const int v = S == 0 ? 0 : burnTerm(r - Sa * da, Sa, S, float(r));
        return (S + 256 * dc - ((r - v) >> 8)) >> 8;
    });
}

// LinearBurn.

void LinearBurnBlender::blend_8_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    unmaskedPixels(b, out, in, count, [](uint32_t s, uint32_t d) {
        const int sa = alphaOf(s), da = alphaOf(d);
        return eachColour(s, d, alpha8(sa, da), [sa, da](int sc, int dc, int) {
            // Once the weighted sum passes da sa, only da sa is taken off, which leaves the sum of
            // the colours less full white: opaque 200 and 200 give 400 - 254 = 146. Below that the
            // whole overlap is taken off and goes to black.
            return sc + dc - (std::min(da * sa, sc * da + dc * sa) >> 8);
        });
    });
}

void LinearBurnBlender::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                       unsigned long count)
{
    maskedB(b, out, in, mask, count, [](int S, int T, int dc, int da, const ScaledB& x) {
        const int Ta = x.T[3];
        // Here T and Ta weight the overlap, and S + 256 is T again, so both sides carry the same
        // extra unit.
        return (S + 256 * dc + 256 - (std::min(da * Ta, dc * Ta + da * T) >> 8)) >> 8;
    });
}

// ColorDodge.

void ColorDodgeBlender::blend_8_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    unmaskedPixels(b, out, in, count, [](uint32_t s, uint32_t d) {
        const int sa = alphaOf(s), da = alphaOf(d);
        return eachColour(s, d, alpha8(sa, da), [sa, da](int sc, int dc, int) {
            // A colour above its alpha (not premultiplied) dodges fully.
            const int divisor = sa - sc + 1;
            // The 1 in the divisor avoids dividing by zero when sc equals sa, and a black output
            // still stays black there. On opaque pixels sc 128 over dc 100 gives q = 25500 / 128 =
            // 199.
            const int q = divisor > 0 ? dc * sa / divisor : da;
            // The dodged colour, limited to da and weighted by sa, takes the place of both colours
            // in the overlap; the example above comes out as 50973 >> 8 = 199.
            return ((dc + sc) * 256 + sa * std::min(da, q) - sa * dc - sc * da) >> 8;
        });
    });
}

void ColorDodgeBlender::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                       unsigned long count)
{
    maskedB(b, out, in, mask, count, [](int, int T, int dc, int da, const ScaledB& x) {
        const int Ta = x.T[3];
        // In 1/256 units the added 1 is far smaller than a byte step, but it still keeps the
        // divisor from being 0 when the colour equals its alpha.
        const int divisor = Ta + 1 - T;
        const int q = divisor > 0 ? Ta * dc / divisor : da;
        return (256 * T + 65536 * dc + Ta * std::min(da, q) - Ta * dc - da * T) >> 16;
    });
}

// Glow.

void GlowBlender::blend_8_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    unmaskedPixels(b, out, in, count, [](uint32_t s, uint32_t d) {
        const int sa = alphaOf(s), da = alphaOf(d);
        return eachColour(s, d, da + (((256 - da) * sa) >> 8), [da](int sc, int dc, int) {
            // The divisor is at least 1, as sc is a byte. On an opaque output sc 128 over dc 100
            // gives 25600 / 128 = 200. The input's alpha affects only the alpha result, not the
            // colour.
            const int q = 256 * dc / (256 - sc);
            return std::min(da, q) + ((sc * (256 - da)) >> 8);
        });
    });
}

void GlowBlender::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                 unsigned long count)
{
    // Glow goes through maskedPixels directly because its alpha, like its colour, is rounded as a
    // term of its own, unlike the alpha16 that maskedB applies.
    const int op16 = b->opacity16();
    maskedPixels(b, out, in, mask, count, [op16](uint32_t s, uint32_t d, int m) {
        const ScaledB x(s, m, op16);
        const int da = alphaOf(d);
        const auto colour = [&](int c) {
            // The division needs S below 65280, which is 255 in 1/256 units. With S 0 the quotient
            // is dc again; only dc 255 gives 256, and the limit to da takes that back.
            const int q = 65536 * channel(d, c) / (65280 - x.S[c]);
            return std::min(da, q) + ((x.T[c] * (256 - da)) >> 16);
        };
        return pack(colour(0), colour(1), colour(2), da + (((256 - da) * x.T[3]) >> 16));
    });
}

// SoftGlow.

void SoftGlowBlender::blend_8_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    unmaskedPixels(b, out, in, count, [](uint32_t s, uint32_t d) {
        const int sa = alphaOf(s), da = alphaOf(d);
        return eachColour(s, d, alpha8(sa, da), [da](int sc, int dc, int) {
            // Add with the input's alpha taken as 256, so less is taken off the sum for a
            // translucent input: sa 128, sc 100 over an opaque dc 180 has h 24 here and 62 in Add.
            const int h = (dc * sc - (da - dc) * (256 - sc)) >> 8;
            return dc + sc - std::max(0, h);
        });
    });
}

// The unmasked formula on the scaled input, in the 1/256 units of the other
// masked modes, so that a full mask gives the unmasked result.
void SoftGlowBlender::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                     unsigned long count)
{
    maskedB(b, out, in, mask, count, [](int S, int T, int dc, int da, const ScaledB&) {
        // 65536 - T is the counterpart of 256 - sc; as in Add, the shift puts y in the units of S.
        const int y = (T * dc - (65536 - T) * (da - dc)) >> 8;
        return (S + 256 * dc + 256 - std::max(0, y)) >> 8;
    });
}

namespace {

// Starting from the default set fills the 16-bit entries, which are not assigned here. The block
// entries get the per-pixel kernels, so callers can use them without a test.
BlendKernelSet pixelModeSet(Blend8Kernel unmasked, Blend8MaskedKernel masked)
{
    BlendKernelSet set = GenericBlender::defaultKernels();
    set.blend_8 = unmasked;
    set.blend_8_m = masked;
    set.blend_chunk_8 = unmasked;
    set.blend_chunk_8_m = masked;
    return set;
}

LayerModeKernels makeTable()
{
    // The table starts without kernels of its own, so each mode below kLayerModeCount needs its
    // line here. Entries are placed by enum value; the order of the lines does not matter, except
    // that the 16-bit kernels of Normal must follow its pixelModeSet, which assigns the whole set.
    LayerModeKernels t;
    t.modes[eBlendNormal] = pixelModeSet(NormalBlender::blend_8_soft, NormalBlender::blend_8_m_soft);
    t.modes[eBlendNormal].blend_16_m = NormalBlender::blend_16_m_soft;
    t.modes[eBlendNormal].blend_chunk_16_m = NormalBlender::blend_16_m_soft;
    t.modes[eBlendMultiply] = pixelModeSet(MultiplyBlender::blend_8_soft, MultiplyBlender::blend_8_m_soft);
    t.modes[eBlendAdd] = pixelModeSet(AddBlender::blend_8_soft, AddBlender::blend_8_m_soft);
    t.modes[eBlendScreen] = pixelModeSet(ScreenBlender::blend_8_soft, ScreenBlender::blend_8_m_soft);
    t.modes[eBlendOverlay] = pixelModeSet(OverlayBlender::blend_8_soft, OverlayBlender::blend_8_m_soft);
    t.modes[eBlendLighten] = pixelModeSet(LightenBlender::blend_8_soft, LightenBlender::blend_8_m_soft);
    t.modes[eBlendDarken] = pixelModeSet(DarkenBlender::blend_8_soft, DarkenBlender::blend_8_m_soft);
    t.modes[eBlendExclusion] = pixelModeSet(ExclusionBlender::blend_8_soft, ExclusionBlender::blend_8_m_soft);
    t.modes[eBlendColor] = pixelModeSet(ColorBlender::blend_8_soft, ColorBlender::blend_8_m_soft);
    t.modes[eBlendHue] = pixelModeSet(HueBlender::blend_8_soft, HueBlender::blend_8_m_soft);
    t.modes[eBlendSaturation] = pixelModeSet(SaturationBlender::blend_8_soft, SaturationBlender::blend_8_m_soft);
    t.modes[eBlendLuminosity] = pixelModeSet(LuminosityBlender::blend_8_soft, LuminosityBlender::blend_8_m_soft);
    t.modes[eBlendDifference] = pixelModeSet(DifferenceBlender::blend_8_soft, DifferenceBlender::blend_8_m_soft);
    t.modes[eBlendColorBurn] = pixelModeSet(ColorBurnBlender::blend_8_soft, ColorBurnBlender::blend_8_m_soft);
    t.modes[eBlendLinearBurn] = pixelModeSet(LinearBurnBlender::blend_8_soft, LinearBurnBlender::blend_8_m_soft);
    t.modes[eBlendHardLight] = pixelModeSet(HardLightBlender::blend_8_soft, HardLightBlender::blend_8_m_soft);
    t.modes[eBlendSoftLight] = pixelModeSet(SoftLightBlender::blend_8_soft, SoftLightBlender::blend_8_m_soft);
    t.modes[eBlendVividLight] = pixelModeSet(VividLightBlender::blend_8_soft, VividLightBlender::blend_8_m_soft);
    t.modes[eBlendLinearLight] =
        pixelModeSet(LinearLightBlender::blend_8_soft, LinearLightBlender::blend_8_m_soft);
    t.modes[eBlendPinLight] = pixelModeSet(PinLightBlender::blend_8_soft, PinLightBlender::blend_8_m_soft);
    t.modes[eBlendHardMix] = pixelModeSet(HardMixBlender::blend_8_soft, HardMixBlender::blend_8_m_soft);
    t.modes[eBlendColorDodge] = pixelModeSet(ColorDodgeBlender::blend_8_soft, ColorDodgeBlender::blend_8_m_soft);
    t.modes[eBlendGlow] = pixelModeSet(GlowBlender::blend_8_soft, GlowBlender::blend_8_m_soft);
    t.modes[eBlendSoftGlow] = pixelModeSet(SoftGlowBlender::blend_8_soft, SoftGlowBlender::blend_8_m_soft);
    return t;
}

} // namespace

const LayerModeKernels& layerModePortableKernels()
{
    // Built on the first call, which C++ makes safe between threads, and constant afterwards, so
    // the returned reference stays valid and callers may keep it.
    static const LayerModeKernels table = makeTable();
    return table;
}

} // namespace npc
