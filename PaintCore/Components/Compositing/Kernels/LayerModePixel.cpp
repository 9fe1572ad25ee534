#include "LayerModePixel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace LayerModePixel {

namespace {

struct Pixel
{
    int c[3]; // red, green, blue
    int a;
};

Pixel unpack(uint32_t p)
{
    return {{int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)}, int(p >> 24)};
}

// The result with alpha in 0 .. 255 and each colour in 0 .. alpha.
uint32_t pack(const int (&c)[3], int a)
{
    const uint32_t alpha = uint32_t(std::clamp(a, 0, 255));
    uint32_t word = alpha << 24;
    for (int i = 0; i < 3; ++i)
        word |= uint32_t(std::clamp(c[i], 0, int(alpha))) << (8 * i);
    return word;
}

// sa + da - sa da / 256: the alpha of most modes.
int alphaUnion(int sa, int da)
{
    return sa + da - sa * da / 256;
}

bool colourless(uint32_t p)
{
    return (p & 0x00FFFFFFu) == 0;
}

// Overlay and HardLight: the correction applies where the target (Overlay)
// or the source (HardLight) is the brighter half of its alpha.
uint32_t overlayLike(uint32_t d, uint32_t s, bool bySource)
{
    if (s == 0)
        return d;
    const Pixel S = unpack(s), D = unpack(d);
    int c[3];
    for (int i = 0; i < 3; ++i) {
        const int sc = S.c[i], dc = D.c[i];
        const int f = (sc - S.a + 256) * dc / 256 + (dc - D.a + 256) * sc / 256;
        const bool brighter = bySource ? S.a < 2 * sc : D.a < 2 * dc;
        c[i] = brighter ? f - (2 * dc - D.a) * (2 * sc - S.a) / 256 : f;
    }
    return pack(c, alphaUnion(S.a, D.a));
}

// The luminance of the painter's modes: weights 77, 150, 29 of 256.
int lum(const int (&p)[3])
{
    return (77 * p[0] + 150 * p[1] + 29 * p[2]) / 256;
}

int maxOf(const int (&p)[3])
{
    return std::max({p[0], p[1], p[2]});
}

int minOf(const int (&p)[3])
{
    return std::min({p[0], p[1], p[2]});
}

// P shifted to the luminance L and clipped to the alpha u.  The divisors are
// never 0: with mx above mn the luminance lies at least 1 below mx, and the
// first one is reached only where it lies above mn + L >= 0.
void setLumClip(const int (&p)[3], int l, int u, int (&r)[3])
{
    const int mx = maxOf(p), mn = minOf(p);
    if (mx == mn) {
        r[0] = r[1] = r[2] = l;
        return;
    }
    const int v = lum(p), delta = l - v;
    const int mxShifted = mx + delta, mnShifted = mn + delta;
    int q[3];
    for (int i = 0; i < 3; ++i) {
        q[i] = p[i] + delta;
        if (mnShifted < 0)
            q[i] = l * (q[i] - mnShifted) / v;
    }
    for (int i = 0; i < 3; ++i)
        r[i] = u < mxShifted ? l + (q[i] - l) * (u - l) / (mx - v) : q[i];
}

// Scales c to the luminance l, then clips it to the alpha u towards l.  top
// is where the unclipped chroma ends; it meets l only for a colour without
// chroma (all bytes equal l), which needs no clipping.
void clipTowards(int (&c)[3], int l, int f, int top, int u)
{
    const int delta = l - f;
    for (int i = 0; i < 3; ++i)
        c[i] = delta < 0 ? l * c[i] / f : c[i] + delta;
    if (u < top && top != l)
        for (int i = 0; i < 3; ++i)
            c[i] = l + (c[i] - l) * (u - l) / (top - l);
}

enum Hsl { kColor, kHue, kSaturation, kLuminosity };

uint32_t hsl(uint32_t d, uint32_t s, Hsl mode)
{
    if (s == 0)
        return d;
    if (d == 0)
        return s;
    const Pixel S = unpack(s), D = unpack(d);
    const int u = D.a * S.a / 256;
    int sIn[3], dIn[3]; // source in target-alpha units, target in source-alpha units
    for (int i = 0; i < 3; ++i) {
        sIn[i] = D.a * S.c[i] / 256;
        dIn[i] = D.c[i] * S.a / 256;
    }
    int r[3];
    switch (mode) {
    case kColor:
        setLumClip(sIn, lum(dIn), u, r);
        break;
    case kLuminosity:
        setLumClip(dIn, lum(sIn), u, r);
        break;
    case kHue: {
        const int mx = maxOf(sIn), mn = minOf(sIn);
        if (mx == mn) {
            r[0] = r[1] = r[2] = lum(dIn);
            break;
        }
        const int chroma = maxOf(dIn) - minOf(dIn);
        for (int i = 0; i < 3; ++i)
            r[i] = chroma * (sIn[i] - mn) / (mx - mn);
        const int t = lum(dIn), f = lum(r);
        clipTowards(r, t, f, chroma + t - f, u);
        break;
    }
    case kSaturation: {
        const int mx = maxOf(dIn), mn = minOf(dIn);
        if (mx == mn) {
            for (int i = 0; i < 3; ++i)
                r[i] = dIn[i];
            break;
        }
        const int chroma = maxOf(sIn) - minOf(sIn);
        for (int i = 0; i < 3; ++i)
            r[i] = chroma * (dIn[i] - mn) / (mx - mn);
        const int l = lum(dIn), f = lum(r);
        clipTowards(r, l, f, chroma + l - f, u);
        break;
    }
    }
    int c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = (256 - D.a) * S.c[i] / 256 + D.c[i] * (256 - S.a) / 256 + r[i];
    return pack(c, S.a + D.a - u);
}

// Lighten and Darken: the larger (smaller) of the source over the target and
// the target over the source, with the alpha of the over.
uint32_t lightenOrDarken(uint32_t d, uint32_t s, bool lighter)
{
    if (s == 0)
        return d;
    const Pixel S = unpack(s), D = unpack(d);
    int c[3];
    for (int i = 0; i < 3; ++i) {
        const int sourceOver = (256 - D.a) * S.c[i] + 256 * D.c[i];
        const int targetOver = 256 * S.c[i] + (256 - S.a) * D.c[i];
        c[i] = (lighter ? std::max(sourceOver, targetOver) : std::min(sourceOver, targetOver)) / 256;
    }
    return pack(c, ((256 - S.a) * D.a + 256 * S.a) / 256);
}

} // namespace

// Premultiplied white at any opacity (four equal bytes) over an opaque target
// leaves it; over a translucent one it still adds its coverage.
uint32_t multiply(uint32_t d, uint32_t s)
{
    const bool allEqual = (s & 0xFF) * 0x01010101u == s;
    if (s == 0 || (allEqual && d >> 24 == 255))
        return d;
    const Pixel S = unpack(s), D = unpack(d);
    const int ao = alphaUnion(S.a, D.a);
    int c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = ((256 - S.a) * D.c[i] + S.c[i] * (D.c[i] + 256 - ao)) / 256;
    return pack(c, ao);
}

// Black at any opacity leaves an opaque target (Add and Screen).
uint32_t add(uint32_t d, uint32_t s)
{
    if (colourless(s) && d >> 24 == 255)
        return d;
    const Pixel S = unpack(s), D = unpack(d);
    const int e = S.a * D.a / 256;
    int c[3];
    for (int i = 0; i < 3; ++i) {
        const int f = D.c[i] * S.a / 256 + D.a * S.c[i] / 256;
        c[i] = S.c[i] + D.c[i] - (e < f ? f - e : 0);
    }
    return pack(c, S.a + D.a - e);
}

uint32_t screen(uint32_t d, uint32_t s)
{
    if (colourless(s) && d >> 24 == 255)
        return d;
    const Pixel S = unpack(s), D = unpack(d);
    int c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = S.c[i] + D.c[i] - D.c[i] * S.c[i] / 256;
    return pack(c, alphaUnion(S.a, D.a));
}

uint32_t overlay(uint32_t d, uint32_t s)
{
    return overlayLike(d, s, false);
}

uint32_t hardLight(uint32_t d, uint32_t s)
{
    return overlayLike(d, s, true);
}

uint32_t lighten(uint32_t d, uint32_t s)
{
    return lightenOrDarken(d, s, true);
}

uint32_t darken(uint32_t d, uint32_t s)
{
    return lightenOrDarken(d, s, false);
}

uint32_t softLight(uint32_t d, uint32_t s)
{
    if (s == 0 || s >> 24 == 0)
        return d;
    if (d >> 24 == 0)
        return s;
    const Pixel S = unpack(s), D = unpack(d);
    int c[3];
    for (int i = 0; i < 3; ++i) {
        const int sc = S.c[i], dc = D.c[i];
        const int t = 2 * sc * dc / 256 + (256 - D.a) * sc / 256 + dc * (256 - S.a) / 256;
        const int x = dc * dc / D.a * (S.a - 2 * sc);
        c[i] = t + x / 256;
    }
    return pack(c, alphaUnion(S.a, D.a));
}

// The burn term is limited to what the target can lose: a negative result at
// low target alpha is black, not white.
uint32_t colorBurn(uint32_t d, uint32_t s)
{
    if (s == 0)
        return d;
    if (d == 0)
        return s;
    const Pixel S = unpack(s), D = unpack(d);
    const int g = D.a * S.a / 256;
    int c[3];
    for (int i = 0; i < 3; ++i) {
        const int sc = S.c[i], dc = D.c[i];
        const int e = dc * S.a / 256, f = D.a * sc / 256;
        const int h = dc + sc - e - f;
        c[i] = e + f >= g ? h + S.a * (D.a - S.a * (D.a - dc) / (sc + 1)) / 256 : h;
    }
    return pack(c, S.a + D.a - g);
}

uint32_t linearBurn(uint32_t d, uint32_t s)
{
    if (s == 0)
        return d;
    if (d == 0)
        return s;
    const Pixel S = unpack(s), D = unpack(d);
    const int g = D.a * S.a / 256;
    int c[3];
    for (int i = 0; i < 3; ++i) {
        const int e = D.c[i] * S.a / 256, f = D.a * S.c[i] / 256;
        c[i] = D.c[i] + S.c[i] - std::min(g, e + f);
    }
    return pack(c, S.a + D.a - g);
}

uint32_t colorDodge(uint32_t d, uint32_t s)
{
    if (s == 0)
        return d;
    if (d == 0)
        return s;
    const Pixel S = unpack(s), D = unpack(d);
    const int g = D.a * S.a / 256;
    int c[3];
    for (int i = 0; i < 3; ++i) {
        const int sc = S.c[i], dc = D.c[i];
        const int e = dc * S.a / 256, f = D.a * sc / 256;
        // Never 0: a colour above its alpha wraps to a large divisor.
        const int q = sc == S.a ? 1 : int(uint16_t(S.a - sc));
        c[i] = dc + sc + std::min(g, e * S.a / q) - e - f;
    }
    return pack(c, S.a + D.a - g);
}

uint32_t glow(uint32_t d, uint32_t s)
{
    if (s == 0)
        return d;
    const Pixel S = unpack(s), D = unpack(d);
    int c[3];
    for (int i = 0; i < 3; ++i) {
        const int sc = S.c[i], dc = D.c[i];
        c[i] = sc + std::min(D.a, 255 * dc / (sc == 255 ? 1 : 255 - sc)) - D.a * sc / 256;
    }
    return pack(c, alphaUnion(S.a, D.a));
}

uint32_t softGlow(uint32_t d, uint32_t s)
{
    if (s == 0)
        return d;
    const Pixel S = unpack(s), D = unpack(d);
    int c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = S.c[i] + std::min(D.c[i], D.a - D.a * S.c[i] / 256);
    return pack(c, alphaUnion(S.a, D.a));
}

uint32_t color(uint32_t d, uint32_t s)
{
    return hsl(d, s, kColor);
}

uint32_t hue(uint32_t d, uint32_t s)
{
    return hsl(d, s, kHue);
}

uint32_t saturation(uint32_t d, uint32_t s)
{
    return hsl(d, s, kSaturation);
}

uint32_t luminosity(uint32_t d, uint32_t s)
{
    return hsl(d, s, kLuminosity);
}

float blendValue(FloatMode mode, float cs, float cb)
{
    switch (mode) {
    case kExclusion:
        return float(0.5 - 2.0 * (double(cb) - 0.5) * (double(cs) - 0.5));
    case kDifference:
        return std::fabs(cs - cb);
    case kVividLight:
        if (std::fabs(double(cs) - 1.0) > 1e-6 && std::fabs(double(cs)) > 1e-6)
            return cs > 0.5f ? cb / ((1.0f - cs) * 2.0f) : (1.0f - cb) / (cs * -2.0f) + 1.0f;
        return cs;
    case kLinearLight:
        return (cs * 2.0f + cb) - 1.0f;
    case kPinLight: {
        const float t = cs * 2.0f;
        return cb > t ? t : t - 1.0f > cb ? t - 1.0f : cb;
    }
    case kHardMix: {
        const float c = 1.0f - cb;
        return cs > c ? 1.0f : cs < c ? 0.0f : cb;
    }
    }
    return 0.0f;
}

uint32_t floatMode(FloatMode mode, uint32_t d, uint32_t s, uint32_t t)
{
    const uint32_t sa = s >> 24, da = d >> 24;
    if (sa == 0 || da == 0)
        return d;
    const float is = 1.0f / float(sa), id = 1.0f / float(da);
    const float k = is * float(da);
    uint32_t out = da << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        const float b = blendValue(mode, float(sc) * is, float(dc) * id);
        // Limited to the source alpha before the conversion: a source that is
        // not premultiplied can make B huge or negative.
        const float scaled = b * float(sa);
        const float h = scaled > 0.0f ? std::min(std::trunc(scaled), float(sa)) : 0.0f;
        const uint32_t blended = uint32_t(h * k);
        const uint32_t lane = std::min<uint32_t>(blended * sa / 4 + dc * (256 - sa) / 4 + t, 0x3FFF);
        out |= (lane >> 6) << shift;
    }
    return out;
}

} // namespace LayerModePixel
