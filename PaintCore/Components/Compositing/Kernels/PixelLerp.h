#pragma once

#include <cstdint>

// Blends of 32-bit pixels, each byte a channel.  Weights are 8-bit fractions f
// standing for f / 256, the complement being 256 - f.  Two channels are worked
// at a time (masks 0x00FF00FF and 0xFF00FF00): each 16-bit lane holds at most
// 255 * 256, so the lanes never carry into each other.
namespace PixelLerp {

constexpr uint32_t kLowLanes = 0x00FF00FFu;
constexpr uint32_t kHighLanes = 0xFF00FF00u;

// Per channel (a (256 - f) + b f) >> 8.
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t f)
{
    const uint32_t g = 256 - f;
    const uint32_t low = (((a & kLowLanes) * g + (b & kLowLanes) * f) >> 8) & kLowLanes;
    const uint32_t high = (((a >> 8) & kLowLanes) * g + ((b >> 8) & kLowLanes) * f) & kHighLanes;
    return low | high;
}

} // namespace PixelLerp
