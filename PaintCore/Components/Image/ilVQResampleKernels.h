#pragma once

#include <cstddef>
#include <cstdint>

// Fixed-point pixel kernels shared by the resampled reads of the flat memory
// image.  Weights are 8-bit fractions f standing for f / 256, the complement
// being 256 - f.  32-bit pixels are worked two channels at a time (masks
// 0x00FF00FF and 0xFF00FF00): each 16-bit lane holds at most 255 * 256, so the
// lanes never carry into each other.
namespace ilVQKernels {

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

// The separable 4 x 4 filter around (ix, iy) of an image of width w and
// height h, rows ix - 1 .. ix + 2 filtered by wx, then the four row values by
// wy.  Where the neighbourhood leaves the image its coordinates are clamped.
template <class Pixel>
inline Pixel bicubicAt(const Pixel* pixels, int w, int h, int ix, int iy, uint32_t wx, uint32_t wy);

template <>
inline uint32_t bicubicAt(const uint32_t* pixels, int w, int h, int ix, int iy, uint32_t wx, uint32_t wy)
{
    uint32_t rows[4];
    if (ix >= 1 && ix + 2 < w && iy >= 1 && iy + 2 < h) {
        const uint32_t* p = pixels + ptrdiff_t(iy - 1) * w + (ix - 1);
        for (int k = 0; k < 4; ++k, p += w)
            rows[k] = cubic(p[0], p[1], p[2], p[3], wx);
    } else {
        int cols[4];
        for (int k = 0; k < 4; ++k) {
            const int c = ix - 1 + k;
            cols[k] = c < 0 ? 0 : (c >= w ? w - 1 : c);
        }
        for (int k = 0; k < 4; ++k) {
            int r = iy - 1 + k;
            r = r < 0 ? 0 : (r >= h ? h - 1 : r);
            const uint32_t* p = pixels + ptrdiff_t(r) * w;
            rows[k] = cubic(p[cols[0]], p[cols[1]], p[cols[2]], p[cols[3]], wx);
        }
    }
    return cubic(rows[0], rows[1], rows[2], rows[3], wy);
}

template <>
inline uint8_t bicubicAt(const uint8_t* pixels, int w, int h, int ix, int iy, uint32_t wx, uint32_t wy)
{
    uint32_t rows[4];
    if (ix >= 1 && ix + 2 < w && iy >= 1 && iy + 2 < h) {
        const uint8_t* p = pixels + ptrdiff_t(iy - 1) * w + (ix - 1);
        for (int k = 0; k < 4; ++k, p += w)
            rows[k] = cubicByte(p[0], p[1], p[2], p[3], wx);
    } else {
        int cols[4];
        for (int k = 0; k < 4; ++k) {
            const int c = ix - 1 + k;
            cols[k] = c < 0 ? 0 : (c >= w ? w - 1 : c);
        }
        for (int k = 0; k < 4; ++k) {
            int r = iy - 1 + k;
            r = r < 0 ? 0 : (r >= h ? h - 1 : r);
            const uint8_t* p = pixels + ptrdiff_t(r) * w;
            rows[k] = cubicByte(p[cols[0]], p[cols[1]], p[cols[2]], p[cols[3]], wx);
        }
    }
    return uint8_t(cubicByte(rows[0], rows[1], rows[2], rows[3], wy));
}

} // namespace ilVQKernels
