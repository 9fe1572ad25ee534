#pragma once

#include <cstdint>

#include "ColourSourceBlendPixel.h"
#include "CoverageSourceBlend.h"

// The per-pixel form of the coverage rows, shared by the portable rows and the
// tails of the vector rows: the colour-source formula of the pixel (0, 0, 0, s).
namespace CoverageSourceBlendPixel {

// Pixels first .. count - 1 of the row, one at a time.
template <ColourBlendPath P>
inline void blendPixels(const CoverageBlendRow& row, int first)
{
    for (int i = first; i < row.count; ++i) {
        const uint32_t d = row.dst[i];
        const uint32_t s = row.src[i * row.srcStep];
        const uint32_t a = row.alpha ? row.alpha[i * row.alphaStep] : s;
        const uint32_t result =
            ColourSourceBlendPixel::apply<P>(d, s << 24, a, row.dither, row.srcFactor, row.dstFactor);
        row.dst[i] = ColourSourceBlendPixel::store(d, result, row.mask);
    }
}

} // namespace CoverageSourceBlendPixel
