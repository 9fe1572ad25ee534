#pragma once

#include <cstdint>

// Direct convolution of packed 8-bit images by an n x n kernel (row by row,
// not flipped): output (x, y) = sum over kernel row r and column c of
// weight[r][c] x source(x - d + c, y - d + r), d = n / 2, for each channel.
// Only the pixels at least d inside the image can be computed; the band of
// width d around them is copied from the source.  Four-channel pixels are
// words with red in the low byte; one-channel pixels are bytes.
//
// Float weights sum in single precision, truncated toward zero.  Fixed-point
// weights (weight x 2048) sum their exact products in an accumulator that
// cannot wrap and drop the fraction bits (rounding toward minus infinity), so
// that both kinds agree to within one step.  Results are clamped to 0 .. 255.
void ConvolveImage4(unsigned int* dst, const unsigned int* src, const float* kernel, int n, unsigned width,
                    unsigned height);
void ConvolveImage4_(unsigned int* dst, const unsigned int* src, const int16_t* kernel, int n, unsigned width,
                     unsigned height);
void ConvolveImage1(unsigned char* dst, const unsigned char* src, const float* kernel, int n, unsigned width,
                    unsigned height);
void ConvolveImage1_(unsigned char* dst, const unsigned char* src, const int16_t* kernel, int n, unsigned width,
                     unsigned height);
