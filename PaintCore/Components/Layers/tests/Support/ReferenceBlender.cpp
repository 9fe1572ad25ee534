/*
 * Blends packed premultiplied pixels in floating point, one channel at a time: each byte becomes a
 * value from 0 to 1, is composited by the mode's formula, mixed with the destination by opacity
 * times mask, and rounded once at the end.
 */
#include "ReferenceBlender.h"

#include <algorithm>
#include <cmath>

namespace ReferenceBlender {

namespace {

double channel(std::uint32_t pixel, int c)
{
    return double((pixel >> (8 * c)) & 0xffu) / 255.0;
}

std::uint32_t toByte(double v)
{
    return std::uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

double composite(npc::BlendMode mode, double s, double d, double sa, double da, bool alpha)
{
    // Multiply adds to s * d the part of each pixel that the other does not cover, so over an
    // empty destination s remains. A mode without a case falls to the normal formula.
    switch (mode) {
    case npc::eBlendMultiply:
        return alpha ? sa + da - sa * da : s * d + s * (1 - da) + d * (1 - sa);
    case npc::eBlendScreen:
        return s + d - s * d;
    case npc::eBlendReplace:
        return s;
    default:
        return s + d * (1 - sa);
    }
}

} // namespace

bool knows(npc::BlendMode mode)
{
    return mode == npc::eBlendNormal || mode == npc::eBlendMultiply || mode == npc::eBlendScreen ||
           mode == npc::eBlendReplace;
}

std::uint32_t blendPixel(npc::BlendMode mode, std::uint32_t source, std::uint32_t destination, float opacity,
                         std::uint8_t mask)
{
    const double weight = std::clamp(double(opacity), 0.0, 1.0) * (mask / 255.0);
    const double sa = channel(source, 3);
    const double da = channel(destination, 3);
    std::uint32_t result = 0;
    for (int c = 0; c < 4; ++c) {
        const double s = channel(source, c);
        const double d = channel(destination, c);
        const double b = composite(mode, s, d, sa, da, c == 3);
        // Weight 0 gives back the destination and weight 1 the full composite. toByte clamps, so
        // no channel spills into its neighbour's bits.
        result |= toByte(d + weight * (b - d)) << (8 * c);
    }
    return result;
}

void blendSpan(npc::BlendMode mode, const std::uint32_t* source, std::uint32_t* destination, int count,
               float opacity, const std::uint8_t* mask)
{
    // A null mask counts as 255 for every pixel, and a count of 0 or less does nothing.
    for (int i = 0; i < count; ++i)
        destination[i] = blendPixel(mode, source[i], destination[i], opacity, mask ? mask[i] : 255);
}

} // namespace ReferenceBlender
