#pragma once

#include <algorithm>
#include <cstdint>

#include "BlendFactor.h"
#include "ByteTargetBlend.h"

// The per-pixel formulas of the 8-bit-target rows, shared by the portable rows
// and the tails of the vector rows.  t is the target byte, v the source value,
// a the coverage, D the dither; each returns the new byte.
namespace ByteTargetBlendPixel {

inline uint32_t saturate(uint32_t x)
{
    return std::min<uint32_t>(x, 255);
}

// The term of a factor code: x is the value weighted (v for the source
// factor, t for the target factor).
inline uint32_t term(int code, uint32_t x, uint32_t t, uint32_t a)
{
    switch (code) {
    case kBlendOne: return x;
    case kBlendSrcAlpha: return (a * x) >> 8;
    case kBlendOneMinusSrcAlpha: return ((256 - a) * x) >> 8;
    case kBlendDstAlpha: return (t * x) >> 8;
    case kBlendOneMinusDstAlpha: return ((256 - t) * x) >> 8;
    default: return 0;
    }
}

template <ColourBlendPath P>
inline uint32_t apply(uint32_t t, uint32_t v, uint32_t a, uint32_t dither, int srcFactor, int dstFactor)
{
    if constexpr (P == kColourOver)
        return a ? saturate(v + (((256 - a) * t) >> 8)) : t;
    else if constexpr (P == kColourBlend)
        return a ? saturate((v * a + (256 - a) * t + dither) >> 8) : t;
    else if constexpr (P == kColourBehind)
        return saturate(t + (((256 - t) * v) >> 8));
    else if constexpr (P == kColourIn)
        return (t * v) >> 8;
    else if constexpr (P == kColourMaskIn)
        return (a * t) >> 8;
    else if constexpr (P == kColourCopy)
        return v;
    else if constexpr (P == kColourErase)
        return a ? ((256 - a) * t) >> 8 : t;
    else if constexpr (P == kColourAtop)
        return a ? saturate((a * t + (256 - t) * v) >> 8) : 0;
    else if constexpr (P == kColourOut)
        return ((256 - t) * v) >> 8;
    else if constexpr (P == kColourAdd)
        return saturate(t + v);
    else
        return saturate(term(srcFactor, v, t, a) + term(dstFactor, t, t, a));
}

// Pixels first .. count - 1 of the row, one at a time.
template <ColourBlendPath P>
inline void blendPixels(const ByteBlendRow& row, int first)
{
    for (int i = first; i < row.count; ++i) {
        const uint32_t v = row.src[i * row.srcStep];
        const uint32_t a = row.alpha ? row.alpha[i * row.alphaStep] : v;
        row.dst[i] = uint8_t(apply<P>(row.dst[i], v, a, row.dither, row.srcFactor, row.dstFactor));
    }
}

} // namespace ByteTargetBlendPixel
