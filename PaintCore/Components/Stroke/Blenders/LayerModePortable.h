#pragma once

#include <algorithm>
#include <cstdint>

#include "GenericBlender.h"

// Pixel helpers and the per-pixel frames of the portable layer-mode kernels.
// Integer arithmetic: >> on a negative int is floor division (an arithmetic
// shift), which the formulas ask for.
namespace npc {
namespace LayerModePortable {

inline int channel(uint32_t p, int i)
{
    return int((p >> (8 * i)) & 0xFF);
}

inline int alphaOf(uint32_t p)
{
    return int(p >> 24);
}

inline int clampByte(int v)
{
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

// The word of three colour bytes and an alpha byte; a colour never exceeds
// its alpha, whatever rounding brought it there.
inline uint32_t pack(int r, int g, int b, int a)
{
    a = clampByte(a);
    return uint32_t(std::min(clampByte(r), a)) | uint32_t(std::min(clampByte(g), a)) << 8 |
           uint32_t(std::min(clampByte(b), a)) << 16 | uint32_t(a) << 24;
}

// The mask and opacity folded into the input, as the masked kernels use them.
// Scale A: e = ((m + 1) op16 >> 16) + 1, each byte x -> (e x) >> 8.
inline int scaleA(int m, int op16)
{
    return (((m + 1) * op16) >> 16) + 1;
}
// Scale B: f = (m op16 >> 8) + 256; S = (f x) >> 8 and T = S + 256.
inline int scaleB(int m, int op16)
{
    return ((m * op16) >> 8) + 256;
}

// Unmasked: a zero input leaves the output alone, a zero output takes the
// input as it is, anything else goes through f(s, d).
template <class F>
inline void unmaskedPixels(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count, F f)
{
    const int step = b->inputStep();
    for (unsigned long i = 0; i < count; ++i, in += step) {
        const uint32_t s = *in, d = out[i];
        if (s == 0)
            continue;
        out[i] = d == 0 ? s : f(s, d);
    }
}

// Masked: a zero input or a zero mask byte leaves the output alone; anything
// else goes through f(s, d, m).
template <class F>
inline void maskedPixels(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                         unsigned long count, F f)
{
    const int step = b->inputStep(), maskStep = b->maskStep();
    for (unsigned long i = 0; i < count; ++i, in += step, mask += maskStep) {
        const uint32_t s = *in;
        const int m = *mask;
        if (s == 0 || m == 0)
            continue;
        out[i] = f(s, out[i], m);
    }
}

// A pixel whose three colour bytes follow colour(sc, dc) and whose alpha is
// given.
template <class C>
inline uint32_t eachColour(uint32_t s, uint32_t d, int alpha, C colour)
{
    return pack(colour(channel(s, 0), channel(d, 0), 0), colour(channel(s, 1), channel(d, 1), 1),
                colour(channel(s, 2), channel(d, 2), 2), alpha);
}


// Normal: s + d - d (sa + 1) / 256 per byte.
inline uint32_t normal(uint32_t s, uint32_t d)
{
    const int sa = alphaOf(s), da = alphaOf(d);
    return eachColour(s, d, sa + da - ((da * (sa + 1)) >> 8),
                      [sa](int sc, int dc, int) { return sc + dc - ((dc * (sa + 1)) >> 8); });
}

} // namespace LayerModePortable
} // namespace npc
