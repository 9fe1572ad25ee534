#pragma once

#include <cstdint>

#include "BlendFactor.h"
#include "ColourSourceBlend.h"

// The per-pixel formulas of the colour-source blends, shared by the portable
// rows and the tails of the vector rows so that both give the same bits.  d is
// the target pixel, s the source pixel, a the weight alpha; each returns the
// new pixel before the write mask (d itself where the pixel is left alone).
namespace ColourSourceBlendPixel {

constexpr uint32_t kLowLanes = 0x00FF00FFu;
constexpr uint32_t kHighLanes = 0xFF00FF00u;

// Each channel (c * w) >> 8 for w in 0 .. 256; two channels per multiply, each
// 16-bit lane holding at most 255 * 256.
inline uint32_t scale(uint32_t p, uint32_t w)
{
    return (((p & kLowLanes) * w >> 8) & kLowLanes) | ((((p >> 8) & kLowLanes) * w) & kHighLanes);
}

// Each channel min(255, a + b).
inline uint32_t addSaturate(uint32_t a, uint32_t b)
{
    uint32_t low = (a & kLowLanes) + (b & kLowLanes);
    uint32_t high = ((a >> 8) & kLowLanes) + ((b >> 8) & kLowLanes);
    low |= ((low >> 8) & 0x00010001u) * 0xFF;
    high |= ((high >> 8) & 0x00010001u) * 0xFF;
    return (low & kLowLanes) | ((high & kLowLanes) << 8);
}

// Each channel min(0x3fff, ((ws * s) >> 2) + ((wd * d) >> 2) + t) >> 6.
inline uint32_t mix14(uint32_t s, uint32_t ws, uint32_t d, uint32_t wd, uint32_t t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t lane = ((ws * ((s >> shift) & 0xFF)) >> 2) + ((wd * ((d >> shift) & 0xFF)) >> 2) + t;
        if (lane > 0x3FFF)
            lane = 0x3FFF;
        out |= (lane >> 6) << shift;
    }
    return out;
}

inline uint32_t alphaOf(uint32_t p)
{
    return p >> 24;
}

// The weight of a factor code.
inline uint32_t weight(int code, uint32_t a, uint32_t dA)
{
    switch (code) {
    case kBlendOne: return 256;
    case kBlendSrcAlpha: return a;
    case kBlendOneMinusSrcAlpha: return 256 - a;
    case kBlendDstAlpha: return dA;
    case kBlendOneMinusDstAlpha: return 256 - dA;
    default: return 0;
    }
}

inline uint32_t over(uint32_t d, uint32_t s, uint32_t a)
{
    return a ? addSaturate(s, scale(d, 256 - a)) : d;
}

inline uint32_t blend(uint32_t d, uint32_t s, uint32_t a, uint32_t t)
{
    return a ? mix14(s, a, d, 256 - a, t) : d;
}

inline uint32_t behind(uint32_t d, uint32_t s)
{
    return addSaturate(d, scale(s, 256 - alphaOf(d)));
}

inline uint32_t in(uint32_t d, uint32_t s)
{
    return scale(s, alphaOf(d));
}

inline uint32_t maskIn(uint32_t d, uint32_t a)
{
    return scale(d, a);
}

inline uint32_t erase(uint32_t d, uint32_t a)
{
    return a ? scale(d, 256 - a) : d;
}

inline uint32_t atop(uint32_t d, uint32_t s, uint32_t a)
{
    return a ? mix14(s, 256 - alphaOf(d), d, a, 0) : 0;
}

inline uint32_t out(uint32_t d, uint32_t s)
{
    return scale(s, 256 - alphaOf(d));
}

inline uint32_t general(uint32_t d, uint32_t s, uint32_t a, int srcFactor, int dstFactor)
{
    const uint32_t dA = alphaOf(d);
    return addSaturate(scale(s, weight(srcFactor, a, dA)), scale(d, weight(dstFactor, a, dA)));
}

// The sum s a + d (256 - a) stays below 65536 - 63, so no channel overflows.
inline uint32_t weighted(uint32_t d, uint32_t s, uint32_t a, uint32_t t)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t lane = ((s >> shift) & 0xFF) * a + ((d >> shift) & 0xFF) * (256 - a) + t;
        result |= (lane >> 8) << shift;
    }
    return result;
}

// The pair's formula; t is the dither, the factors are read by the general
// path only.
template <ColourBlendPath P>
inline uint32_t apply(uint32_t d, uint32_t s, uint32_t a, uint32_t t, int srcFactor, int dstFactor)
{
    if constexpr (P == kColourOver)
        return over(d, s, a);
    else if constexpr (P == kColourBlend)
        return blend(d, s, a, t);
    else if constexpr (P == kColourBehind)
        return behind(d, s);
    else if constexpr (P == kColourIn)
        return in(d, s);
    else if constexpr (P == kColourMaskIn)
        return maskIn(d, a);
    else if constexpr (P == kColourCopy)
        return s;
    else if constexpr (P == kColourErase)
        return erase(d, a);
    else if constexpr (P == kColourAtop)
        return atop(d, s, a);
    else if constexpr (P == kColourOut)
        return out(d, s);
    else if constexpr (P == kColourAdd)
        return addSaturate(s, d);
    else if constexpr (P == kColourGeneral)
        return general(d, s, a, srcFactor, dstFactor);
    else
        return weighted(d, s, a, t);
}

inline uint32_t store(uint32_t old, uint32_t result, uint32_t mask)
{
    return (old & ~mask) | (result & mask);
}

// Pixels first .. count - 1 of the row, one at a time.
template <ColourBlendPath P>
inline void blendPixels(const ColourBlendRow& row, int first)
{
    for (int i = first; i < row.count; ++i) {
        const uint32_t d = row.dst[i];
        const uint32_t s = row.src[i * row.srcStep];
        const uint32_t a = row.alpha ? row.alpha[i * row.alphaStep] : alphaOf(s);
        row.dst[i] = store(d, apply<P>(d, s, a, row.dither, row.srcFactor, row.dstFactor), row.mask);
    }
}

} // namespace ColourSourceBlendPixel
