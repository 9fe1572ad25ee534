#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "BlendDither.h"
#include "BlendTestSupport.h"
#include "PainterTestSupport.h"
#include "SmartImageCache.h"
#include "SoftPaintOps.h"
#include "ilSmartImage.h"

using namespace BlendTestSupport;
using namespace PainterTestSupport;

namespace {

// A random element of the format: a premultiplied word or a byte.
uint32_t randomElement(std::mt19937& rng, int channels)
{
    return channels == 4 ? randomPremultiplied(rng) : uint32_t(randomBytes(rng, 1)[0]);
}

// The same blend on smart images (pages of 128 on both sides, the box across
// page corners and at negative coordinates) and on flat images holding the
// same pixels gives the same pixels, for every pair of formats, aligned and
// scaled, with and without an alpha plane.  (The scales map no column onto a
// half: source columns round half away from zero, which differs on either
// side of 0.)
TEST(SmartTargets, SameResultsAsFlatImages)
{
    const struct
    {
        const char* name;
        int dstChannels, srcChannels;
        BlendFactor src, dst;
        float scale;
        bool alphaPlane;
    } cases[] = {
        {"colour over colour", 4, 4, kBlendOne, kBlendOneMinusSrcAlpha, 1.0f, false},
        {"colour blend with a plane", 4, 4, kBlendSrcAlpha, kBlendOneMinusSrcAlpha, 1.0f, true},
        {"colour over colour, enlarged", 4, 4, kBlendOne, kBlendOneMinusSrcAlpha, 1.7f, false},
        {"coverage over colour", 4, 1, kBlendOne, kBlendOneMinusSrcAlpha, 1.0f, false},
        {"coverage atop colour with a plane", 4, 1, kBlendOneMinusDstAlpha, kBlendSrcAlpha, 1.0f, true},
        {"coverage blend into colour, reduced", 4, 1, kBlendSrcAlpha, kBlendOneMinusSrcAlpha, 0.6f, true},
        {"colour into a mask", 1, 4, kBlendOne, kBlendOneMinusSrcAlpha, 1.0f, false},
        {"colour into a mask, weighted, enlarged", 1, 4, kBlendSrcAlpha, kBlendOneMinusSrcAlpha, 1.3f, true},
        {"mask into a mask, behind", 1, 1, kBlendOneMinusDstAlpha, kBlendOne, 1.0f, false},
        {"mask into a mask, general pair, reduced", 1, 1, kBlendDstAlpha, kBlendOneMinusSrcAlpha, 0.7f, true},
    };
    // Flat images cover -140 .. 159 in both axes, shifted to start at 0.
    constexpr int kOrigin = -140, kSide = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(2024);
        std::vector<uint32_t> dst(size_t(kSide) * kSide), src(dst.size()), alpha(dst.size());
        for (size_t k = 0; k < dst.size(); ++k) {
            dst[k] = randomElement(rng, c.dstChannels);
            src[k] = randomElement(rng, c.srcChannels);
            alpha[k] = randomElement(rng, 1);
        }
        const auto at = [](const std::vector<uint32_t>& v, int x0) {
            return [&v, x0](int x, int y) { return v[size_t(y - x0) * kSide + size_t(x - x0)]; };
        };
        qo::Reference<ilSmartImage> smartTarget = smartImage(kOrigin, kOrigin, kSide, kSide, c.dstChannels, at(dst, kOrigin));
        qo::Reference<ilSmartImage> smartSource = smartImage(kOrigin, kOrigin, kSide, kSide, c.srcChannels, at(src, kOrigin));
        // Alpha planes are read relative to the source box, alike for both.
        qo::Reference<ilSmartImage> smartAlpha = smartImage(0, 0, kSide, kSide, 1, at(alpha, 0));
        qo::Reference<ilVQMemoryImg> flatTarget = flatImage(kSide, kSide, c.dstChannels, at(dst, 0));
        qo::Reference<ilVQMemoryImg> flatSource = flatImage(kSide, kSide, c.srcChannels, at(src, 0));
        qo::Reference<ilVQMemoryImg> flatAlpha = flatImage(kSide, kSide, 1, at(alpha, 0));

        qo::Reference<PaintOps> smartPainter(new PaintOps(smartTarget.get(), 1));
        qo::Reference<PaintOps> flatPainter(new PaintOps(flatTarget.get(), 1));
        smartPainter->blend_func(c.src, c.dst);
        flatPainter->blend_func(c.src, c.dst);
        if (c.alphaPlane) {
            smartPainter->src_alpha_img(smartAlpha.get());
            flatPainter->src_alpha_img(flatAlpha.get());
        }
        // A box from (-130, -120), 260 wide and 250 high, from source (-135, -90).
        const int x = -130, y = -120, w = 260, h = 250, sx = -135, sy = -90;
        s_blendDitherCounter = 9;
        s_blendDitherUsed = 0;
        ASSERT_EQ(smartPainter->rect_copy(x, y, w, h, smartSource.get(), sx, sy, nullptr, c.scale, c.scale), 0);
        s_blendDitherCounter = 9;
        s_blendDitherUsed = 0;
        ASSERT_EQ(flatPainter->rect_copy(x - kOrigin, y - kOrigin, w, h, flatSource.get(), sx - kOrigin, sy - kOrigin,
                                         nullptr, c.scale, c.scale),
                  0);
        // The smart source's fill lies beyond its box where the flat one's
        // edge is: compare where both sources have pixels.
        const int lastX = std::min(x + w, kOrigin + kSide) - 1, lastY = std::min(y + h, kOrigin + kSide) - 1;
        for (int j = y; j <= lastY; ++j) {
            for (int i = x; i <= lastX; ++i) {
                const int u = int(std::trunc(double(float(i - x) * (1.0f / c.scale)) + 0.5)) + sx;
                const int v = int(std::trunc(double(float(j - y) * (1.0f / c.scale)) + 0.5)) + sy;
                if (u >= kOrigin + kSide || v >= kOrigin + kSide)
                    continue;
                ASSERT_EQ(pixelOf(smartTarget.get(), i, j), flatPixel(flatTarget.get(), i - kOrigin, j - kOrigin))
                    << i << ", " << j;
            }
        }
        EXPECT_EQ(SmartImageCache::GetInstance()->GetLockedPageCount(), 0) << "every page given back";
    }
}

// A smart target has no edges: a blend reaches beyond its bounds, which grow;
// a flat target keeps the blend inside itself.
TEST(SmartTargets, NoEdges)
{
    const uint32_t red = pack(200, 0, 0, 255);
    qo::Reference<ilSmartImage> layer = smartImage(4);
    qo::Reference<PaintOps> painter(new PaintOps(layer.get(), 1));
    painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    uint32_t colour = red;
    ASSERT_EQ(painter->rect_fill(-300, -50, 20, 10, &colour, nullptr), 0);
    EXPECT_EQ(pixelOf(layer.get(), -290, -45), red);
    EXPECT_TRUE(layer->getBounds().contains(ilTile(-300, -50, 0, 20, 10, 1)));

    qo::Reference<ilVQMemoryImg> flat = flatImage(8, 8, 4, 0u);
    qo::Reference<PaintOps> flatPainter(new PaintOps(flat.get(), 1));
    flatPainter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    ASSERT_EQ(flatPainter->rect_fill(-4, -4, 8, 8, &colour, nullptr), 0);
    EXPECT_EQ(flatPixel(flat.get(), 3, 3), red);
    EXPECT_EQ(flatPixel(flat.get(), 4, 4), 0u);
}

// The marker works in 16 bits through a smart low-order-bit image on the
// target's page grid; over a flat target, whose one page is not that grid,
// the low-order bits are not read, and the marker draws nothing.
TEST(SmartTargets, LowOrderBitsFollowThePageGrid)
{
    const uint32_t ink = pack(200, 100, 50, 255);
    qo::Reference<ilSmartImage> inkImage = smartImage(0, 0, 300, 140, 4, [&](int, int) { return ink; });
    qo::Reference<ilSmartImage> plane = smartImage(0, 0, 300, 140, 1, [](int, int) { return 255u; });
    const auto mark = [&](ilImage* target, ilSmartImage* low, int x, int y, int w, int h) {
        qo::Reference<PaintOps> painter(new PaintOps(target, 1));
        painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
        painter->SetMarkerBlend(true);
        painter->src_alpha_img(plane.get());
        painter->SetLowOrderBitImage(low);
        return painter->rect_copy(x, y, w, h, inkImage.get(), x, y, nullptr, 1, 1);
    };

    qo::Reference<ilSmartImage> layer = smartImage(4), low = smartImage(4);
    ASSERT_EQ(mark(layer.get(), low.get(), 120, 120, 16, 16), 0);
    // Wetness 0.5 moves a transparent pixel about 13.6% of the way to the ink.
    EXPECT_EQ(pixelOf(layer.get(), 130, 130), pack(27, 13, 6, 34));
    EXPECT_NE(pixelOf(low.get(), 130, 130), 0u);

    qo::Reference<ilVQMemoryImg> flat = flatImage(300, 4, 4, 0u);
    qo::Reference<ilSmartImage> flatLow = smartImage(4);
    ASSERT_EQ(mark(flat.get(), flatLow.get(), 0, 0, 300, 4), 0);
    EXPECT_EQ(flatPixel(flat.get(), 299, 3), 0u);
    EXPECT_TRUE(flatLow->getBounds().isEmpty());
}

} // namespace
