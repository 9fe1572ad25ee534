/*
 * Checks blurring and sharpening from the kernel's numbers up to whole images. The first test
 * fixes the weights and their integer form; the later ones either call the blur and convolution
 * routines directly or go through convolved, which loads pixels into an image, runs Convolve and
 * reads them back. Expected values come from a hand-worked patch, from a slow reference blur, or
 * from the float routine set against the fixed-point one. Random input is seeded, so a failure
 * repeats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ConvolutionKernel.h"
#include "ConvolveImage.h"
#include "FastBlur.h"
#include "ilConvolutionImg.h"

namespace {

// The C++ standard fixes the output of mt19937 for a given seed, so the words are the same on
// every platform.
std::vector<unsigned> randomWords(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<unsigned> words(count);
    for (unsigned& w : words)
        w = random();
    return words;
}

// The pixels of an image of channels after one Convolve.
template <class Pixel>
std::vector<Pixel> convolved(const std::vector<Pixel>& pixels, int width, int height, const ConvolutionKernel& kernel)
{
    // A 4-byte pixel stands for four interleaved channels, a single byte for one. The vector must
    // hold width * height pixels, as its size alone decides how much is copied in and out.
    const int channels = sizeof(Pixel) == 4 ? 4 : 1;
    qo::Reference<ilConvolutionImg> image(new ilConvolutionImg(ilSize(width, height, 1, channels), ilUChar,
                                                               ilInterleaved));
    std::memcpy(image->getData(), pixels.data(), pixels.size() * sizeof(Pixel));
    image->Convolve(kernel);
    std::vector<Pixel> out(pixels.size());
    std::memcpy(out.data(), image->getData(), out.size() * sizeof(Pixel));
    return out;
}

TEST(ConvolutionKernel, SizeWeightsAndFixedPoint)
{
    struct Case {
        const char* name;
        // An amount of -1 is the full blur, 0 the identity, and positive amounts sharpen.
        float amount, radius;
        // The side of the square kernel, 2 * floor(radius) + 1 with a negative radius taken as 0:
        // 2.5 gives 5 and 0.9 gives 1.
        int size;
        // Whether the weights also fit the int16_t table. They are scaled by 2048, so the largest
        // weight that fits is 32767 / 2048, just under 16; beyond that fixedWeights gives null.
        bool fixed;
    };
    const Case cases[] = {
        {"radius 1.5", -1, 1.5f, 3, true},
        {"radius 0.9", -1, 0.9f, 1, true},
        {"radius 0 is the identity", 2, 0, 1, true},
        {"amount 0 is the identity", 0, 3, 7, true},
        {"a sharpen", 1.5f, 2.5f, 5, true},
        {"a strong sharpen: weights of 16 and more", 20, 3, 7, false},
        {"a negative radius", -1, -4, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ConvolutionKernel kernel(c.amount, c.radius, 1.0f / 3);
        ASSERT_EQ(kernel.size(), c.size);
        ASSERT_TRUE(kernel.weights());
        const int count = c.size * c.size;
        double sum = 0;
        for (int k = 0; k < count; ++k)
            sum += kernel.weights()[k];
        EXPECT_NEAR(sum, 1.0, 1e-5); // every kernel of the family keeps the mean
        if (c.amount == 0 || c.radius <= 0) {
            // The size is odd, so count / 2 is the centre weight: for 7 x 7 it is index 24, row 3
            // and column 3.
            for (int k = 0; k < count; ++k)
                EXPECT_EQ(kernel.weights()[k], k == count / 2 ? 1.0f : 0.0f);
        }
        EXPECT_EQ(kernel.fixedWeights() != nullptr, c.fixed);
        if (kernel.fixedWeights()) {
            for (int k = 0; k < count; ++k)
                EXPECT_EQ(kernel.fixedWeights()[k], int16_t(std::lround(kernel.weights()[k] * 2048))) << k;
        }
    }
}

TEST(FastBlur, OneWhitePixelSpreadsAsTheStackedBoxesSay)
{
    const int w = 7, h = 7;
    std::vector<unsigned> pixels(size_t(w * h), 0);
    pixels[3 * w + 3] = 0xffffffffu;
    const std::vector<unsigned> out = convolved(pixels, w, h, ConvolutionKernel(-1, 1.5f, 1.0f / 3));
    // These are the weights 1/4, 1/2, 1/4 along each axis, with the fraction dropped after each
    // pass. The row pass turns 255 into 63, 127, 63; the column pass then turns 127 into 31, 63,
    // 31 and 63 into 15, 31, 15.
    const unsigned patch[3][3] = {{15, 31, 15}, {31, 63, 31}, {15, 31, 15}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool near = std::abs(x - 3) <= 1 && std::abs(y - 3) <= 1;
            const unsigned v = near ? patch[y - 2][x - 2] : 0;
            // The multiplication repeats the byte in all four channels: 0x3f becomes 0x3f3f3f3f.
            EXPECT_EQ(out[size_t(y * w + x)], v * 0x01010101u) << x << "," << y;
        }
}

// The stacked-box blur as its definition says, pixel by pixel.
std::vector<uint8_t> referenceBlur(const std::vector<uint8_t>& in, int w, int h, int n)
{
    // The radii come from the library itself, so this reference checks the summing and not the
    // choice of boxes.
    int radii[4];
    FastBlurRadii(n, radii);
    const auto pass = [&](const std::vector<uint8_t>& src, bool rows) {
        std::vector<uint8_t> dst(src.size());
        const int len = rows ? w : h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int p = rows ? x : y;
                // The taps of all four boxes go into one sum. A tap outside the image is left out
                // of both sum and count, so the border is averaged over the pixels that exist: a
                // box of radius 1 at position 0 adds two taps, not three.
                uint64_t sum = 0, count = 0;
                for (int r : radii)
                    for (int q = std::max(0, p - r); q <= std::min(len - 1, p + r); ++q) {
                        sum += rows ? src[size_t(y * w + q)] : src[size_t(q * w + x)];
                        ++count;
                    }
                dst[size_t(y * w + x)] = uint8_t(sum / count);
            }
        return dst;
    };
    // The result is cut to whole bytes between the passes, so rows before columns is part of the
    // definition: the other order can differ in the last step.
    return pass(pass(in, true), false);
}

TEST(FastBlur, RunningSumsMatchTheDefinition)
{
    struct Case {
        const char* name;
        int width, height, n;
    };
    const Case cases[] = {
        {"n 3", 17, 13, 3},          {"n 9", 40, 31, 9},        {"n 65 wider than the image", 23, 50, 65},
        {"one pixel wide", 1, 40, 7}, {"one row", 60, 1, 11},    {"n 1 copies", 9, 9, 1},
        {"n 301 over a small image", 12, 7, 301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t count = size_t(c.width * c.height);
        const std::vector<unsigned> words = randomWords(count, unsigned(c.n));
        std::vector<uint8_t> bytes(count);
        for (size_t k = 0; k < count; ++k)
            bytes[k] = uint8_t(words[k]);
        std::vector<uint8_t> out(count);
        FastBlurImage1(out.data(), bytes.data(), c.n, c.width, c.height, 0);
        EXPECT_EQ(out, referenceBlur(bytes, c.width, c.height, c.n));

        // Each byte of a 4-channel pixel is blurred on its own.
        std::vector<unsigned> out4(count);
        FastBlurImage4(out4.data(), words.data(), c.n, c.width, c.height, 0);
        for (int ch = 0; ch < 4; ++ch) {
            std::vector<uint8_t> plane(count), got(count);
            for (size_t k = 0; k < count; ++k) {
                plane[k] = uint8_t(words[k] >> (8 * ch));
                got[k] = uint8_t(out4[k] >> (8 * ch));
            }
            EXPECT_EQ(got, referenceBlur(plane, c.width, c.height, c.n)) << "channel " << ch;
        }
    }
}

// The routines whose names end in an underscore take the int16_t weights, the others the float
// ones; both get the same pixels.
TEST(DirectConvolution, FixedPointAgreesWithFloatWithinOne)
{
    const int w = 37, h = 29;
    const std::vector<unsigned> words = randomWords(size_t(w * h), 3);
    std::vector<uint8_t> bytes(words.size());
    for (size_t k = 0; k < words.size(); ++k)
        bytes[k] = uint8_t(words[k] >> 5);
    struct Case {
        const char* name;
        float amount, radius;
        int tolerance;
    };
    // The rounding errors of the 11-bit weights add up over the taps: a 13 x 13
    // kernel may land two steps off at the odd pixel.
    const Case cases[] = {
        {"mild sharpen", 0.5f, 1.5f, 1},  {"sharpen", 1.0f, 2.0f, 1},      {"strong sharpen", 3.0f, 3.7f, 1},
        {"partial blur", -0.5f, 2.0f, 1}, {"wide sharpen", 2.0f, 6.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ConvolutionKernel kernel(c.amount, c.radius, 1.0f / 3);
        ASSERT_TRUE(kernel.fixedWeights());
        std::vector<unsigned> floats(words.size()), fixed(words.size());
        ConvolveImage4(floats.data(), words.data(), kernel.weights(), kernel.size(), w, h);
        ConvolveImage4_(fixed.data(), words.data(), kernel.fixedWeights(), kernel.size(), w, h);
        for (size_t k = 0; k < words.size(); ++k)
            for (int ch = 0; ch < 4; ++ch)
                ASSERT_NEAR(int((floats[k] >> (8 * ch)) & 0xff), int((fixed[k] >> (8 * ch)) & 0xff), c.tolerance)
                    << "pixel " << k << " channel " << ch;
        std::vector<uint8_t> floats1(bytes.size()), fixed1(bytes.size());
        ConvolveImage1(floats1.data(), bytes.data(), kernel.weights(), kernel.size(), w, h);
        ConvolveImage1_(fixed1.data(), bytes.data(), kernel.fixedWeights(), kernel.size(), w, h);
        for (size_t k = 0; k < bytes.size(); ++k)
            ASSERT_NEAR(int(floats1[k]), int(fixed1[k]), c.tolerance) << "pixel " << k;
    }
}

TEST(DirectConvolution, AStrongSharpenOfAnEdgeClampsAndKeepsItsBand)
{
    // Left half 0, right half opaque white.
    const int w = 24, h = 12;
    std::vector<unsigned> pixels(size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[size_t(y * w + x)] = x < w / 2 ? 0xff000000u : 0xffffffffu;
    // The kernel overshoots on both sides of the edge, but 0 and 255 are already the limits, so
    // clamping gives the input back. A sum that wrapped around would turn up as a wrong byte.
    const ConvolutionKernel kernel(10, 2, 1.0f / 3);
    ASSERT_TRUE(kernel.fixedWeights()); // the fixed-point path, whose sums once wrapped
    // Half the kernel's side, 2 for radius 2. Pixels closer than this to a border form the band:
    // the kernel would reach outside the image there, and they keep their source value.
    const int d = kernel.size() / 2;
    const std::vector<unsigned> out = convolved(pixels, w, h, kernel);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned got = out[size_t(y * w + x)];
            const bool band = x < d || y < d || x >= w - d || y >= h - d;
            if (band)
                ASSERT_EQ(got, pixels[size_t(y * w + x)]) << "band " << x << "," << y;
            else
                ASSERT_EQ(got, pixels[size_t(y * w + x)]) << "a sharpened hard edge saturates: " << x << "," << y;
        }

    // Away from saturation the sharpen overshoots on both sides of a soft step.
    std::vector<unsigned> soft(size_t(w * h));
    // 60 becomes 0xff3c3c3c: the same grey in three channels, opaque.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            soft[size_t(y * w + x)] = (x < w / 2 ? 60u : 190u) * 0x00010101u | 0xff000000u;
    const std::vector<unsigned> sharp = convolved(soft, w, h, ConvolutionKernel(1, 2, 1.0f / 3));
    EXPECT_LT(sharp[size_t(6 * w + w / 2 - 1)] & 0xff, 60u);
    EXPECT_GT(sharp[size_t(6 * w + w / 2)] & 0xff, 190u);
}

TEST(DirectConvolution, BandEqualsTheSourceAndTheInteriorTheKernel)
{
    const int w = 15, h = 11;
    const std::vector<unsigned> pixels = randomWords(size_t(w * h), 9);
    std::vector<uint8_t> mask(pixels.size());
    for (size_t k = 0; k < pixels.size(); ++k)
        mask[k] = uint8_t(pixels[k] >> 3);
    for (float amount : {0.0f, 0.7f, -0.4f}) {
        SCOPED_TRACE(amount);
        const ConvolutionKernel kernel(amount, 2.2f, 1.0f / 3);
        const int d = kernel.size() / 2;
        const std::vector<unsigned> out = convolved(pixels, w, h, kernel);
        const std::vector<uint8_t> out1 = convolved(mask, w, h, kernel);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t k = size_t(y * w + x);
                // With amount 0 the kernel is the identity, so the interior must equal the source
                // too.
                if (x < d || y < d || x >= w - d || y >= h - d || amount == 0) {
                    ASSERT_EQ(out[k], pixels[k]) << x << "," << y;
                    ASSERT_EQ(out1[k], mask[k]) << x << "," << y;
                }
            }
    }
    // An image no wider than the kernel is all band.
    const std::vector<unsigned> tiny = randomWords(12, 4);
    // The kernel is 5 wide and d is 2, so in an image 4 wide each column has x < 2 or x >= 2 and
    // none is interior.
    EXPECT_EQ(convolved(tiny, 4, 3, ConvolutionKernel(1, 2, 1.0f / 3)), tiny);
}

TEST(Convolve, OnlyImagesOfOneOrFourChannelsAndCallerMemoryKeepsTheResult)
{
    // Convolve leaves a three-channel image alone; the lone 255 would drop if it were blurred.
    qo::Reference<ilConvolutionImg> rgb(new ilConvolutionImg(ilSize(6, 6, 1, 3), ilUChar, ilInterleaved));
    std::memset(rgb->getData(), 0, 6 * 6 * 3);
    rgb->getData()[50] = 255;
    rgb->Convolve(ConvolutionKernel(-1, 2, 1.0f / 3));
    EXPECT_EQ(rgb->getData()[50], 255);

    // An image over the caller's memory: the blurred pixels land in that memory.
    std::vector<unsigned> memory(25, 0);
    // Pixel 12 is the centre of the 5 x 5 image. The memory is declared before the view and so
    // outlives it.
    memory[12] = 0xffffffffu;
    qo::Reference<ilConvolutionImg> view(new ilConvolutionImg(ilSize(5, 5, 1, 4), ilUChar, ilInterleaved));
    ASSERT_EQ(view->setDataPtr(memory.data()), ilOKAY);
    view->Convolve(ConvolutionKernel(-1, 1.5f, 1.0f / 3));
    EXPECT_EQ(view->getData(), reinterpret_cast<uint8_t*>(memory.data()));
    // 63 and 31 are the centre and its neighbour in the patch of the FastBlur test.
    EXPECT_EQ(memory[12], 0x3f3f3f3fu);
    EXPECT_EQ(memory[13], 0x1f1f1f1fu);
}

} // namespace
