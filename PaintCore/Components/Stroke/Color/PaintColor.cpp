/*
 * Converts a colour between four floats and a packed word; the shared swizzle flag exchanges only
 * the red and blue bytes, while green and alpha keep their places.
 */
#include "PaintColor.h"

bool PaintColor::s_isColorSwizled = false;

namespace {

float fromByte(unsigned int byte)
{
    const float c = static_cast<float>(byte & 0xff) * 0.003921569f;
    if (c < 0.0001f)
        return 0.0f;
    // Byte 255 comes out slightly above 1 and is set to exactly 1; 254 gives about 0.996 and is
    // kept.
    if (c > 0.9999f)
        return 1.0f;
    return c;
}

// Truncation of c × 255 + 0.5.  Components outside 0..1 saturate (a
// brightened white must not wrap round to black) and NaN packs as 0.
unsigned int toByte(float c)
{
    const float v = c > 0 ? (c < 1 ? c : 1.0f) : 0.0f;
    return static_cast<unsigned int>(v * 255.0f + 0.5f);
}

// Nothing is masked here, so each argument must already be at most 255 or it would spill into the
// next byte.
unsigned int pack(unsigned int low, unsigned int g, unsigned int high, unsigned int a)
{
    return low | (g << 8) | (high << 16) | (a << 24);
}

} // namespace

void PaintColor::SetABGR(unsigned int v)
{
    const float low = fromByte(v);
    const float high = fromByte(v >> 16);
    g = fromByte(v >> 8);
    a = fromByte(v >> 24);
    r = s_isColorSwizled ? high : low;
    b = s_isColorSwizled ? low : high;
}

void PaintColor::GetABGR(unsigned int& out) const
{
    out = s_isColorSwizled ? pack(toByte(b), toByte(g), toByte(r), toByte(a))
                           : pack(toByte(r), toByte(g), toByte(b), toByte(a));
}

unsigned int PaintColor::GetABGR() const
{
    return pack(toByte(r), toByte(g), toByte(b), toByte(a));
}
