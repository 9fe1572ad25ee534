#pragma once

#include <cstddef>
#include <cstdint>

#include "PixelLerp.h"

// Fixed-point pixel kernels shared by the resampled reads of the flat memory
// image, over the compositing kernels' two-channels-per-word blend.
namespace ilVQKernels {

using PixelLerp::kHighLanes;
using PixelLerp::kLowLanes;
using PixelLerp::lerp;

// Horizontal first: top a b, bottom c d.
inline uint32_t bilinear(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t fx, uint32_t fy)
{
    return lerp(lerp(a, b, fx), lerp(c, d, fx), fy);
}

// One byte: ((a (256 - fx) + b fx)(256 - fy) + (c (256 - fx) + d fx) fy) >> 16.
inline uint8_t bilinearByte(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t fx, uint32_t fy)
{
    const uint32_t gx = 256 - fx;
    return uint8_t(((a * gx + b * fx) * (256 - fy) + (c * gx + d * fx) * fy) >> 16);
}

// Per channel (p0 w0 + p1 w1 + p2 w2 + p3 w3) >> 8 with the four bytes of a
// bicubic weight entry (they add up to 256, none negative).
inline uint32_t cubic(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3, uint32_t weights)
{
    const uint32_t w0 = weights & 0xFF, w1 = (weights >> 8) & 0xFF;
    const uint32_t w2 = (weights >> 16) & 0xFF, w3 = weights >> 24;
    const uint32_t low =
        (((p0 & kLowLanes) * w0 + (p1 & kLowLanes) * w1 + (p2 & kLowLanes) * w2 + (p3 & kLowLanes) * w3) >> 8) &
        kLowLanes;
    const uint32_t high = (((p0 >> 8) & kLowLanes) * w0 + ((p1 >> 8) & kLowLanes) * w1 +
                           ((p2 >> 8) & kLowLanes) * w2 + ((p3 >> 8) & kLowLanes) * w3) &
                          kHighLanes;
    return low | high;
}

inline uint32_t cubicByte(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3, uint32_t weights)
{
    return (p0 * (weights & 0xFF) + p1 * ((weights >> 8) & 0xFF) + p2 * ((weights >> 16) & 0xFF) +
            p3 * (weights >> 24)) >>
           8;
}

// The four-tap filter of a pixel size, chosen by the pointer's type: per
// channel for 32-bit pixels, on the one value for bytes.
inline uint32_t cubicTaps(const uint32_t*, uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3, uint32_t weights)
{
    return cubic(p0, p1, p2, p3, weights);
}

inline uint32_t cubicTaps(const uint8_t*, uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3, uint32_t weights)
{
    return cubicByte(p0, p1, p2, p3, weights);
}

// The four-tap filter along a row of width w around column ix (columns
// ix - 1 .. ix + 2), its columns clamped into the row.
template <class Pixel>
inline uint32_t cubicRowAt(const Pixel* row, int w, int ix, uint32_t wx)
{
    int cols[4];
    for (int k = 0; k < 4; ++k) {
        const int c = ix - 1 + k;
        cols[k] = c < 0 ? 0 : (c >= w ? w - 1 : c);
    }
    return cubicTaps(row, row[cols[0]], row[cols[1]], row[cols[2]], row[cols[3]], wx);
}

// The separable 4 x 4 filter around (ix, iy) of an image of width w and
// height h, rows ix - 1 .. ix + 2 filtered by wx, then the four row values by
// wy.  Where the neighbourhood leaves the image its coordinates are clamped.
template <class Pixel>
inline Pixel bicubicAt(const Pixel* pixels, int w, int h, int ix, int iy, uint32_t wx, uint32_t wy)
{
    uint32_t rows[4];
    if (ix >= 1 && ix + 2 < w && iy >= 1 && iy + 2 < h) {
        const Pixel* p = pixels + ptrdiff_t(iy - 1) * w + (ix - 1);
        for (int k = 0; k < 4; ++k, p += w)
            rows[k] = cubicTaps(pixels, p[0], p[1], p[2], p[3], wx);
    } else {
        for (int k = 0; k < 4; ++k) {
            int r = iy - 1 + k;
            r = r < 0 ? 0 : (r >= h ? h - 1 : r);
            rows[k] = cubicRowAt(pixels + ptrdiff_t(r) * w, w, ix, wx);
        }
    }
    return Pixel(cubicTaps(pixels, rows[0], rows[1], rows[2], rows[3], wy));
}

} // namespace ilVQKernels
