#include "TpColor.h"

#include <cmath>

namespace {

// A value that is not a number or far outside 0 to 1 packs as 0 rather than
// overflowing the conversion.
std::uint32_t byteOf(float component)
{
    const float scaled = component * 255.0f + 0.5f;
    if (!(std::fabs(scaled) < 1.0e9f))
        return 0;
    return std::uint32_t(int(scaled)) & 0xffu;
}

// A byte through 0 to 1 and back, snapped at the ends.
std::uint32_t snapped(std::uint32_t byte)
{
    float v = float(byte) / 255.0f;
    if (v < 0.0001f)
        v = 0;
    if (v > 0.9999f)
        v = 1;
    return byteOf(v);
}

} // namespace

std::uint32_t TpColor::GetPacked(const PaintColor& colour)
{
    std::uint32_t r = byteOf(colour.r), g = byteOf(colour.g), b = byteOf(colour.b), a = byteOf(colour.a);
    if (PaintColor::IsColorSwizle()) {
        const std::uint32_t red = snapped(r);
        r = snapped(b);
        g = snapped(g);
        b = red;
        a = snapped(a);
    }
    return r | (g << 8) | (b << 16) | (a << 24);
}

std::uint32_t TpColor::GetPackedForBlender(const PaintColor& colour)
{
    return GetPacked(colour);
}
