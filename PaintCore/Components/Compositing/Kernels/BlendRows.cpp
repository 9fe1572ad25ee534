/*
 * Blends rows of premultiplied pixels in place. The behind kernels and the erase by a coverage row
 * go in groups of four, with a shortcut for groups that are trivially done; mixed groups and the
 * last n % 4 pixels go through the one-pixel helpers. Both routes must agree, or a pixel's result
 * would depend on its place in the row. The marker kernel shares none of this and works pixel by
 * pixel in 16 bits.
 */
#include "BlendRows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "ColourSourceBlendPixel.h"
#include "PixelFill.h"

using ColourSourceBlendPixel::addSaturate;
using ColourSourceBlendPixel::scale;

namespace {

inline bool allOf(const unsigned int* p, unsigned int value)
{
    return p[0] == value && p[1] == value && p[2] == value && p[3] == value;
}

inline bool allOpaque(const unsigned int* p)
{
    // The AND keeps only bits set in all four words, so its top byte is 0xFF just when each alpha
    // is.
    return (p[0] & p[1] & p[2] & p[3]) >> 24 == 0xFF;
}

inline unsigned int behind(unsigned int d, unsigned int s)
{
    // Not only a shortcut: the formula's weight of 255 would turn a source channel of 255 into
    // 254.
    if (d == 0)
        return s;
    const unsigned int a = d >> 24;
    return a == 0xFF ? d : addSaturate(d, scale(s, 255 - a));
}

inline unsigned int erase(unsigned int d, unsigned int s)
{
    // Both shortcuts match the formula: weight 1 takes even 255 to 0, and weight 256 changes
    // nothing.
    if (s == 0xFF)
        return 0;
    return s == 0 ? d : scale(d, 256 - s);
}

} // namespace

void Blend1MinDstA_1(unsigned int* dstRow, const unsigned int* srcRow, unsigned int n)
{
    unsigned int i = 0;
    for (; i + 4 <= n; i += 4) {
        if (allOf(dstRow + i, 0))
            std::memcpy(dstRow + i, srcRow + i, 4 * sizeof(unsigned int));
        else if (!allOpaque(dstRow + i))
            for (unsigned int k = i; k < i + 4; ++k)
                dstRow[k] = behind(dstRow[k], srcRow[k]);
    }
    for (; i < n; ++i)
        dstRow[i] = behind(dstRow[i], srcRow[i]);
}

void Blend1MinDstA_1(unsigned int* dstRow, unsigned int colour, unsigned int n)
{
    unsigned int i = 0;
    for (; i + 4 <= n; i += 4) {
        if (allOf(dstRow + i, 0))
            SetBigPix(dstRow + i, colour, 4);
        else if (!allOpaque(dstRow + i))
            for (unsigned int k = i; k < i + 4; ++k)
                dstRow[k] = behind(dstRow[k], colour);
    }
    for (; i < n; ++i)
        dstRow[i] = behind(dstRow[i], colour);
}

void Blend0_1MinSrcA(unsigned int* dstRow, const unsigned char* alphaRow, unsigned int n)
{
    unsigned int i = 0;
    for (; i + 4 <= n; i += 4) {
        uint32_t four;
        std::memcpy(&four, alphaRow + i, sizeof four);
        if (four == 0)
            continue;
        if (four == 0xFFFFFFFFu) {
            SetBigPix(dstRow + i, 0, 4);
            continue;
        }
        for (unsigned int k = i; k < i + 4; ++k)
            dstRow[k] = erase(dstRow[k], alphaRow[k]);
    }
    for (; i < n; ++i)
        dstRow[i] = erase(dstRow[i], alphaRow[i]);
}

void Blend0_1MinSrcA(unsigned int* dstRow, unsigned char alpha, unsigned int n)
{
    // Unlike the coverage row, alpha 0 is not neutral here: 255 * 255 >> 8 gives 254.
    const unsigned int w = 255u - alpha;
    for (unsigned int i = 0; i < n; ++i)
        dstRow[i] = scale(dstRow[i], w);
}

void Blend1_0(unsigned int* dstRow, unsigned int colour, unsigned int n)
{
    SetBigPix(dstRow, colour, n);
}

namespace {

// The strength byte of a wetness: 6 at 0, 35 at 0.5, 64 at 1.  Wetness comes
// from brush settings: NaN counts as 0 and the value is bounded before the
// conversion so that it is always defined.
uint32_t markerStrength(float wetness)
{
    float v = (wetness * 0.9f + 0.1f) * 0.25f * 255.0f + 0.5f;
    if (!(v > 0.0f))
        v = 0.0f;
    v = std::min(v, 65535.0f);
    return uint32_t(v) & 0xFF;
}

inline uint32_t channel(uint32_t p, int shift)
{
    return (p >> shift) & 0xFF;
}

} // namespace

void BlendMarker_Dry(unsigned int* dstRow, unsigned int* lowBitsRow, const unsigned int* srcRow,
                     const unsigned char* alphaRow, float wetness, int n)
{
    int i = 0;
    while (i < n && alphaRow[i] == 0)
        ++i;
    if (i >= n)
        return;
    const uint32_t ink = srcRow[0];
    const uint32_t k = markerStrength(wetness);
    for (; i < n; ++i) {
        const uint32_t m = alphaRow[i];
        if (m == 0)
            continue;
        // At most 255 * 255 = 65025, so 65535 - f below cannot wrap.
        const uint32_t f = m * k;
        const uint32_t d = dstRow[i], low = lowBitsRow[i];
        const uint32_t a16 = channel(d, 24) << 8 | channel(low, 24);
        uint32_t high = 0, lowOut = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t c16 = channel(d, shift) << 8 | channel(low, shift);
            // For the alpha channel c16 is a16 itself.
            const uint32_t s = channel(ink, shift);
            // The sum is at most 65535 * s, and r then stays within 32 bits. For alpha the min
            // picks a16 * s, so the goal is exactly 65535 * s. On an empty pixel with s = 200 and
            // f = 16320, goal >> 8 is 51199 and r yields high byte 49, low byte 205.
            const uint32_t goal = std::min(a16 * s, c16 << 8) + (65535 - a16) * s;
            const uint32_t r = (goal >> 8) * f + c16 * (65535 - f);
            high |= (r >> 24) << shift;
            lowOut |= ((r >> 16) & 0xFF) << shift;
        }
        dstRow[i] = high;
        // Keeps the fraction, so that steps smaller than one 8-bit level add up over repeated
        // passes.
        lowBitsRow[i] = lowOut;
    }
}
