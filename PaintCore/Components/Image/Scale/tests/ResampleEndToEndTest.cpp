#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "../../Smart/tests/SmartTestSupport.h"
#include "ilSmartImageScale.h"

namespace {

using ResampleEndToEndTest = SmartImageFixture;
using ilSmartImageScale::Point;

constexpr int kWidth = 1000, kHeight = 700;

// Opaque, smooth in every channel, with a ripple so that no channel is flat.
uint32_t layerPixel(int x, int y)
{
    const uint32_t r = uint32_t(x * 255 / (kWidth - 1));
    const uint32_t g = uint32_t(y * 255 / (kHeight - 1));
    const uint32_t b = uint32_t(128 + 100 * std::sin(x / 37.0) * std::cos(y / 23.0));
    return r | g << 8 | b << 16 | 0xff000000u;
}

uint32_t channel(uint32_t word, int c)
{
    return (word >> (8 * c)) & 0xffu;
}

// The bilinear sample of the layer at (u, v), written out from the filter's
// definition: 8-bit weights truncate((f) * 255), horizontal then vertical.
uint32_t bilinearReference(double u, double v)
{
    const int e = int(std::floor(u + 0.5)), f = int(std::floor(v + 0.5));
    const unsigned ax = unsigned((u + 0.5 - e) * 255), ay = unsigned((v + 0.5 - f) * 255);
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        const uint32_t p00 = channel(layerPixel(e - 1, f - 1), c), p10 = channel(layerPixel(e, f - 1), c);
        const uint32_t p01 = channel(layerPixel(e - 1, f), c), p11 = channel(layerPixel(e, f), c);
        const uint32_t top = (p00 * (256 - ax) + ax * p10) >> 8, bottom = (p01 * (256 - ax) + ax * p11) >> 8;
        out |= ((top * (256 - ay) + ay * bottom) >> 8) << (8 * c);
    }
    return out;
}

// A layer rotated by 30 degrees and halved, placed into a new image through
// the clipped quad and the triangle resampler, against the transform applied
// pixel by pixel: the target pixel (i, j) samples the layer at
// T^-1(i + placed x, j + placed y) + 0.5 (the half of the pixel centres).
TEST_F(ResampleEndToEndTest, ARotatedHalvedLayerMatchesTheDirectComputation)
{
    SmartImageRef layer = colourImage();
    const ilTile box(0, 0, 0, kWidth, kHeight, 1);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels.push_back(layerPixel(x, y));
    ASSERT_EQ(writePixels(layer.get(), box, pixels), ilOKAY);
    layer->SetScaleAndRotation(0.5f, 0.5f, 30, 0, 0);
    layer->SetMinifyScaleMode(1);

    SmartImageRef target = colourImage();
    ilXYobj<ilXYstruct<int>, int> placed;
    ASSERT_EQ(ilSmartImageScale::getResampleImage(*layer, target.get(), ilTile(-2000, -2000, 0, 4000, 4000, 1),
                                                  Point(), Point(), placed, nullptr, 1, ilSmartImageScale::Points(),
                                                  false),
              ilOKAY);
    const ilTile out = target->getBounds();
    // 500 x 350 turned by 30 degrees: 608 x 553.
    ASSERT_GE(out.nx, 608);
    ASSERT_GE(out.ny, 553);
    const std::vector<uint32_t> drawn = readPixels(target.get(), out);

    int compared = 0, exact = 0;
    for (int j = 0; j < out.ny; ++j) {
        for (int i = 0; i < out.nx; ++i) {
            const int tx = out.x + i, ty = out.y + j;
            const Point s = layer->inverseTransformPoint(Point(float(tx + placed.x), float(ty + placed.y)));
            const double u = double(s.x) + 0.5, v = double(s.y) + 0.5;
            // Away from the edges: every texel of the sample inside the layer.
            if (u < 3 || v < 3 || u > kWidth - 3 || v > kHeight - 3)
                continue;
            const uint32_t expected = bilinearReference(u, v), got = drawn[size_t(j) * size_t(out.nx) + size_t(i)];
            for (int c = 0; c < 4; ++c)
                ASSERT_LE(std::abs(int(channel(got, c)) - int(channel(expected, c))), 1)
                    << "pixel " << tx << "," << ty << " channel " << c;
            ++compared;
            exact += got == expected;
        }
    }
    // The rotated layer covers 500 x 350 target pixels.
    EXPECT_GT(compared, 160000);
    EXPECT_GT(exact, compared * 9 / 10);
}

} // namespace
