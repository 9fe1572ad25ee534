/*
 * Convolves byte images directly, with one shared loop for one or four channels and for float or
 * fixed-point weights. Each entry point supplies the type of its sums, a step that adds one
 * weighted pixel and a step that turns the sums into an output pixel. The loop first copies the
 * border, then computes the interior from the source. Source and destination must not overlap,
 * since later windows still read source rows whose output is already written.
 */
#include "ConvolveImage.h"

#include <cstring>

namespace {

unsigned byteOfFloat(float v)
{
    // The negated test sends NaN to 0 as well, and both range checks come before the conversion,
    // which is undefined for values an unsigned cannot hold.
    if (!(v > 0))
        return 0;
    return v >= 255 ? 255 : unsigned(v);
}

unsigned byteOfFixed(int64_t sum)
{
    // 2048 stands for 1, so a weight of 2048 on a pixel of 200 gives 409600 >> 11 = 200. Negative
    // sums stay negative after the shift and clamp to 0.
    const int64_t v = sum >> 11;
    return v < 0 ? 0 : v > 255 ? 255 : unsigned(v);
}

// Copies the band of width d around the computed interior from src to dst.
template <class Pixel>
void copyBand(Pixel* dst, const Pixel* src, int d, unsigned width, unsigned height)
{
    const size_t w = width;
    for (unsigned y = 0; y < height; ++y) {
        const size_t row = size_t(y) * w;
        // Rows above and below the interior are copied whole, and so is every row of an image too
        // narrow to have an interior; the two side copies below would otherwise overlap or run
        // past the row.
        if (int64_t(y) < d || int64_t(y) >= int64_t(height) - d || int64_t(width) <= 2 * int64_t(d)) {
            std::memcpy(dst + row, src + row, w * sizeof(Pixel));
            continue;
        }
        std::memcpy(dst + row, src + row, size_t(d) * sizeof(Pixel));
        std::memcpy(dst + row + w - size_t(d), src + row + w - size_t(d), size_t(d) * sizeof(Pixel));
    }
}

// The interior of a direct convolution: accumulate(sums, weight, pixel) for
// every tap, finish(sums) the output pixel.
template <class Pixel, class Weight, class Sums, class Accumulate, class Finish>
void convolve(Pixel* dst, const Pixel* src, const Weight* kernel, int n, unsigned width, unsigned height,
              Accumulate accumulate, Finish finish)
{
    // Nothing is written here, not even the border. ConvolutionKernel can hold null fixed-point
    // weights, so a caller has to check for that and use the float version.
    if (n < 1 || !kernel)
        return;
    const int d = n / 2;
    copyBand(dst, src, d, width, height);
    // Must precede the loops: their bounds subtract d in unsigned arithmetic, which would wrap to
    // a huge limit for an image smaller than d.
    if (int64_t(width) <= 2 * int64_t(d) || int64_t(height) <= 2 * int64_t(d))
        return;
    const size_t w = width;
    for (unsigned y = unsigned(d); y < height - unsigned(d); ++y) {
        for (unsigned x = unsigned(d); x < width - unsigned(d); ++x) {
            Sums sums{};
            // The window's top left source pixel. With n = 5 and d = 2, output (2, 2) reads
            // columns and rows 0 to 4.
            const Pixel* corner = src + (size_t(y) - size_t(d)) * w + (x - unsigned(d));
            for (int r = 0; r < n; ++r) {
                const Pixel* row = corner + size_t(r) * w;
                const Weight* weights = kernel + size_t(r) * size_t(n);
                for (int c = 0; c < n; ++c)
                    accumulate(sums, weights[c], row[c]);
            }
            dst[size_t(y) * w + x] = finish(sums);
        }
    }
}

template <class T>
struct Four {
    T c[4];
};

} // namespace

void ConvolveImage4(unsigned int* dst, const unsigned int* src, const float* kernel, int n, unsigned width,
                    unsigned height)
{
    convolve<unsigned int, float, Four<float>>(
        dst, src, kernel, n, width, height,
        [](Four<float>& s, float w, unsigned p) {
            s.c[0] += w * float(p & 0xff);
            s.c[1] += w * float((p >> 8) & 0xff);
            s.c[2] += w * float((p >> 16) & 0xff);
            s.c[3] += w * float(p >> 24);
        },
        [](const Four<float>& s) {
            // The bytes are unsigned, so moving 255 up by 24 bits is well defined.
            return byteOfFloat(s.c[0]) | byteOfFloat(s.c[1]) << 8 | byteOfFloat(s.c[2]) << 16 |
                   byteOfFloat(s.c[3]) << 24;
        });
}

void ConvolveImage4_(unsigned int* dst, const unsigned int* src, const int16_t* kernel, int n, unsigned width,
                     unsigned height)
{
    convolve<unsigned int, int16_t, Four<int64_t>>(
        dst, src, kernel, n, width, height,
        [](Four<int64_t>& s, int16_t w, unsigned p) {
            // One product is at most 32768 * 255 = 8355840 in magnitude and fits an int; only the
            // running sum needs 64 bits.
            s.c[0] += w * int32_t(p & 0xff);
            s.c[1] += w * int32_t((p >> 8) & 0xff);
            s.c[2] += w * int32_t((p >> 16) & 0xff);
            s.c[3] += w * int32_t(p >> 24);
        },
        [](const Four<int64_t>& s) {
            return byteOfFixed(s.c[0]) | byteOfFixed(s.c[1]) << 8 | byteOfFixed(s.c[2]) << 16 |
                   byteOfFixed(s.c[3]) << 24;
        });
}

void ConvolveImage1(unsigned char* dst, const unsigned char* src, const float* kernel, int n, unsigned width,
                    unsigned height)
{
    convolve<unsigned char, float, float>(
        dst, src, kernel, n, width, height, [](float& s, float w, unsigned char p) { s += w * float(p); },
        [](float s) { return static_cast<unsigned char>(byteOfFloat(s)); });
}

void ConvolveImage1_(unsigned char* dst, const unsigned char* src, const int16_t* kernel, int n, unsigned width,
                     unsigned height)
{
    convolve<unsigned char, int16_t, int64_t>(
        dst, src, kernel, n, width, height, [](int64_t& s, int16_t w, unsigned char p) { s += w * int32_t(p); },
        [](int64_t s) { return static_cast<unsigned char>(byteOfFixed(s)); });
}
