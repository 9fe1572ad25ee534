#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "BlendDither.h"
#include "BlendTestSupport.h"
#include "PainterTestSupport.h"
#include "ScaleAndOffset.h"
#include "SoftPaintOps.h"
#include "ilConfig.h"
#include "ilConstImg.h"

using namespace BlendTestSupport;
using namespace PainterTestSupport;

namespace {

qo::Reference<PaintOps> painterOver(ilImage* target, BlendFactor src = kBlendOne, BlendFactor dst = kBlendZero)
{
    qo::Reference<PaintOps> painter(new PaintOps(target, 1));
    painter->blend_func(src, dst);
    return painter;
}

// The write mask: channel i of a colour target in byte i (the byte its
// pixels keep it in), the one channel of an 8-bit target in the top byte.
TEST(SoftPaintOps, WriteMask)
{
    const struct
    {
        const char* name;
        int channels;
        int flags[4];
        unsigned int mask;
    } cases[] = {
        {"all writable", 4, {1, 1, 1, 1}, 0xFFFFFFFFu},
        {"red locked", 4, {0, 1, 1, 1}, 0xFFFFFF00u},
        {"blue locked", 4, {1, 1, 0, 1}, 0xFF00FFFFu},
        {"alpha locked", 4, {1, 1, 1, 0}, 0x00FFFFFFu},
        {"8-bit target locked", 1, {0, 1, 1, 1}, 0x00FFFFFFu},
        {"8-bit target: only the first flag counts", 1, {1, 1, 0, 1}, 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        qo::Reference<ilVQMemoryImg> image = flatImage(2, 2, c.channels, 0u);
        qo::Reference<SoftPaintOps> byValues(new SoftPaintOps(image.get()));
        qo::Reference<SoftPaintOps> byArray(new SoftPaintOps(image.get()));
        EXPECT_EQ(byValues->set_writable(c.flags[0], c.flags[1], c.flags[2], c.flags[3]), 0);
        EXPECT_EQ(byArray->set_writable(c.flags), 0);
        EXPECT_EQ(byValues->writeMask(), c.mask) << c.name;
        EXPECT_EQ(byArray->writeMask(), c.mask) << c.name;
    }
}

// Locking a channel keeps that channel, whether the painter copies (the
// image store's channel list) or blends (the write mask).
TEST(SoftPaintOps, ChannelLockAgreesOnEveryPath)
{
    const uint32_t old = pack(11, 22, 33, 255), fresh = pack(100, 110, 120, 255);
    const struct
    {
        const char* name;
        BlendFactor src, dst;
        bool identityColour;
    } paths[] = {
        {"plain copy", kBlendOne, kBlendZero, true},
        {"copy with a scale and offset (blend path)", kBlendOne, kBlendZero, false},
        {"over (blend path)", kBlendOne, kBlendOneMinusSrcAlpha, true},
    };
    const struct
    {
        int flags[4];
        int lockedChannel;
    } locks[] = {{{0, 1, 1, 1}, 0}, {{1, 0, 1, 1}, 1}, {{1, 1, 0, 1}, 2}, {{1, 1, 1, 0}, 3}};
    for (const auto& path : paths) {
        for (const auto& lock : locks) {
            SCOPED_TRACE(testing::Message() << path.name << ", channel " << lock.lockedChannel << " locked");
            qo::Reference<ilVQMemoryImg> target = flatImage(3, 2, 4, old), source = flatImage(3, 2, 4, fresh);
            qo::Reference<PaintOps> painter = painterOver(target.get(), path.src, path.dst);
            painter->set_writable(lock.flags[0], lock.flags[1], lock.flags[2], lock.flags[3]);
            if (!path.identityColour)
                painter->SetScaleAndOffset(1, 1, 1, 1, 0, 0, 0, 0.0001f); // packs to the identity bytes
            ASSERT_EQ(painter->rect_copy(0, 0, 3, 2, source.get(), 0, 0, nullptr, 1, 1), 0);
            for (int i = 0; i < 4; ++i) {
                const uint32_t want = i == lock.lockedChannel ? channel(old, i) : channel(fresh, i);
                EXPECT_EQ(channel(flatPixel(target.get(), 2, 1), i), want) << "channel " << i;
            }
        }
    }
}

// A negative entry of the caller's channel list keeps that channel on the
// blend path; a list that reorders channels cannot be blended.
TEST(SoftPaintOps, ChannelListOnTheBlendPath)
{
    const uint32_t old = pack(11, 22, 33, 255), fresh = pack(100, 110, 120, 255);
    qo::Reference<ilVQMemoryImg> target = flatImage(2, 2, 4, old), source = flatImage(2, 2, 4, fresh);
    qo::Reference<PaintOps> painter = painterOver(target.get(), kBlendOne, kBlendOneMinusSrcAlpha);
    const int keepBlue[4] = {0, 1, -1, 3};
    const ilConfig layout(ilUChar, ilInterleaved, 4, keepBlue);
    EXPECT_EQ(painter->rect_copy(0, 0, 2, 2, source.get(), 0, 0, &layout, 1, 1), 0);
    EXPECT_EQ(flatPixel(target.get(), 1, 1), pack(100, 110, 33, 255));

    const int swapped[4] = {2, 1, 0, 3};
    const ilConfig reorder(ilUChar, ilInterleaved, 4, swapped);
    testing::internal::CaptureStdout();
    EXPECT_EQ(painter->rect_copy(0, 0, 2, 2, source.get(), 0, 0, &reorder, 1, 1), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "SoftPaintOps::rect_copy unable to blend due to image format incompatibilities\n");
}

// The pair (0, 1) changes nothing but records the box.
TEST(SoftPaintOps, ZeroOneOnlyMarks)
{
    qo::Reference<ilVQMemoryImg> target = flatImage(4, 4, 4, 7u), source = flatImage(4, 4, 4, 9u);
    qo::Reference<PaintOps> painter = painterOver(target.get(), kBlendZero, kBlendOne);
    EXPECT_EQ(painter->rect_copy(1, 1, 2, 2, source.get(), 0, 0, nullptr, 1, 1), 0);
    EXPECT_EQ(painter->modified_tile(), ilTile(1, 1, 0, 2, 2, 1));
    EXPECT_EQ(flatPixel(target.get(), 1, 1), 7u);
}

// Formats the blend path cannot take are reported and fail, nothing marked;
// a plain copy of the same source goes through the image store.
TEST(SoftPaintOps, IncompatibleSource)
{
    qo::Reference<ilVQMemoryImg> target = flatImage(4, 4, 4, 0u);
    qo::Reference<ilMemoryImg> rgb(new ilMemoryImg(ilSize(4, 4, 1, 3), ilUChar, ilInterleaved));
    qo::Reference<PaintOps> painter = painterOver(target.get(), kBlendOne, kBlendOneMinusSrcAlpha);
    testing::internal::CaptureStdout();
    EXPECT_EQ(painter->rect_copy(0, 0, 4, 4, rgb.get(), 0, 0, nullptr, 1, 1), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "SoftPaintOps::rect_copy unable to blend due to image format incompatibilities\n");
    EXPECT_EQ(painter->modified_tile(), ilTile(0, 0, 0, 0, 0, 1));

    painter->blend_func(kBlendOne, kBlendZero);
    testing::internal::CaptureStdout();
    EXPECT_EQ(painter->rect_copy(0, 0, 4, 4, rgb.get(), 0, 0, nullptr, 1, 1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(painter->modified_tile(), ilTile(0, 0, 0, 4, 4, 1));

    EXPECT_EQ(painter->rect_copy(0, 0, 4, 4, nullptr, 0, 0, nullptr, 1, 1), -1);
}

// The draw scale rounds box edges half away from zero.
TEST(SoftPaintOps, DrawScaleRounding)
{
    const struct
    {
        const char* name;
        float scale;
        int x, nx;
        ilTile marked;
    } cases[] = {
        {"0.5: r(5) = 5, r(7.5) = 8", 0.5f, 10, 5, {5, 5, 0, 3, 3, 1}},
        {"0.5 below zero: r(-1.5) = -2", 0.5f, -3, 3, {-2, -2, 0, 2, 2, 1}},
        {"0.3: r(0.3) = 0, r(0.6) = 1", 0.3f, 1, 1, {0, 0, 0, 1, 1, 1}},
        {"2", 2.0f, 1, 2, {2, 2, 0, 4, 4, 1}},
        {"0.1 makes the box empty: nothing marked", 0.1f, 1, 2, {0, 0, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        qo::Reference<ilVQMemoryImg> target = flatImage(32, 32, 4, 0u), source = flatImage(32, 32, 4, 0u);
        qo::Reference<PaintOps> painter = painterOver(target.get(), kBlendZero, kBlendOne);
        painter->set_scale(c.scale, c.scale);
        EXPECT_EQ(painter->rect_copy(c.x, c.x, c.nx, c.nx, source.get(), 0, 0, nullptr, 1, 1), 0) << c.name;
        EXPECT_EQ(painter->modified_tile(), c.marked) << c.name;
        EXPECT_EQ(painter->keep_read_valid(1), c.scale == 1.0f ? 1 : 0) << c.name;
        EXPECT_EQ(painter->keep_read_valid(0), 1) << c.name;
    }
}

// A scaled source: destination column j reads source column r(j / fx), row i
// source row r(i / fy); beyond the source the fill (0) is blended.
TEST(SoftPaintOps, ScaledWalkColumns)
{
    const auto sourceValue = [](int x, int y) { return pack(uint32_t(x * 10), uint32_t(y * 10), 0, 255); };
    const auto nearest = [](int j, float f) { return int(std::trunc(double(float(j) * (1.0f / f)) + 0.5)); };
    const struct
    {
        const char* name;
        float f;
        BlendFactor src, dst;
    } cases[] = {
        {"copy, enlarged twice", 2.0f, kBlendOne, kBlendZero},
        {"over, enlarged twice", 2.0f, kBlendOne, kBlendOneMinusSrcAlpha},
        {"copy, reduced to half", 0.5f, kBlendOne, kBlendZero},
        {"add, enlarged 3 times", 3.0f, kBlendOne, kBlendOne},
    };
    for (const auto& c : cases) {
        qo::Reference<ilVQMemoryImg> source = flatImage(8, 8, 4, sourceValue);
        qo::Reference<ilVQMemoryImg> target = flatImage(16, 16, 4, 0u);
        qo::Reference<PaintOps> painter = painterOver(target.get(), c.src, c.dst);
        ASSERT_EQ(painter->rect_copy(0, 0, 16, 16, source.get(), 0, 0, nullptr, c.f, c.f), 0) << c.name;
        for (int i = 0; i < 16; ++i) {
            for (int j = 0; j < 16; ++j) {
                const int u = nearest(j, c.f), v = nearest(i, c.f);
                const uint32_t want = u < 8 && v < 8 ? sourceValue(u, v) : 0;
                ASSERT_EQ(flatPixel(target.get(), j, i), want) << c.name << ", column " << j << ", row " << i;
            }
        }
    }
    // fx = 2 from source column 0: column 3 reads source column 2 (r(1.5)),
    // column 1 reads column 1 (r(0.5)).
    EXPECT_EQ(nearest(3, 2.0f), 2);
    EXPECT_EQ(nearest(1, 2.0f), 1);
}

// A source scale must be positive and finite.
TEST(SoftPaintOps, RejectsSourceScales)
{
    qo::Reference<ilVQMemoryImg> target = flatImage(4, 4, 4, 5u), source = flatImage(4, 4, 4, 9u);
    qo::Reference<PaintOps> painter = painterOver(target.get(), kBlendOne, kBlendOneMinusSrcAlpha);
    for (float f : {0.0f, -1.0f, std::nanf(""), INFINITY}) {
        EXPECT_EQ(painter->rect_copy(0, 0, 4, 4, source.get(), 0, 0, nullptr, f, 1), -1) << f;
        EXPECT_EQ(flatPixel(target.get(), 0, 0), 5u);
    }
}

// A box half outside a flat target touches only the inside; the part of the
// box whose source lies outside the source gets the source's fill pixel.
TEST(SoftPaintOps, ClippingAndTheFillPixel)
{
    const uint32_t base = pack(1, 1, 1, 1), red = pack(100, 0, 0, 100), fill = pack(0, 50, 0, 50);
    qo::Reference<ilVQMemoryImg> target = flatImage(8, 8, 4, base);
    qo::Reference<ilVQMemoryImg> source = flatImage(4, 4, 4, red);
    source->setFill(ilPixel(ilUChar, 4, &fill));
    qo::Reference<PaintOps> painter = painterOver(target.get(), kBlendOne, kBlendOne); // add
    ASSERT_EQ(painter->rect_copy(2, 2, 10, 10, source.get(), 0, 0, nullptr, 1, 1), 0);
    EXPECT_EQ(painter->modified_tile(), ilTile(2, 2, 0, 10, 10, 1));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            uint32_t want = base;
            if (x >= 2 && y >= 2)
                want = x < 6 && y < 6 ? pack(101, 1, 1, 101) : pack(1, 51, 1, 51);
            ASSERT_EQ(flatPixel(target.get(), x, y), want) << x << ", " << y;
        }
    }
}

// The copy pair with the full mask fills through the image store; any other
// state fills through the blend path, with the same pixel.
TEST(SoftPaintOps, RectFill)
{
    const uint32_t colour = pack(10, 20, 30, 128), base = pack(0, 0, 200, 255);
    qo::Reference<ilVQMemoryImg> target = flatImage(6, 6, 4, base);
    qo::Reference<PaintOps> painter = painterOver(target.get());
    uint32_t pixel = colour;
    EXPECT_EQ(painter->rect_fill(1, 1, 2, 2, &pixel, nullptr), 0);
    EXPECT_EQ(flatPixel(target.get(), 1, 1), colour);
    EXPECT_EQ(flatPixel(target.get(), 3, 3), base);
    EXPECT_EQ(painter->rect_fill(1, 1, 0, 2, &pixel, nullptr), 0);

    painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    EXPECT_EQ(painter->rect_fill(3, 3, 2, 2, &pixel, nullptr), 0);
    // 10 + 0, 20 + 0, 30 + (200 * 128) >> 8, 128 + (255 * 128) >> 8
    EXPECT_EQ(flatPixel(target.get(), 4, 4), pack(10, 20, 130, 255));
    EXPECT_EQ(painter->modified_tile(), ilTile(1, 1, 0, 4, 4, 1));

    // A pixel of another layout: one channel, laid into channel 3 (alpha).
    painter->blend_func(kBlendOne, kBlendZero);
    const int alphaOnly[1] = {3};
    const ilConfig layout(ilUChar, ilInterleaved, 1, alphaOnly);
    uint8_t alpha = 77;
    EXPECT_EQ(painter->rect_fill(0, 0, 1, 1, &alpha, &layout), 0);
    EXPECT_EQ(flatPixel(target.get(), 0, 0), pack(0, 0, 200, 77));
}

// rect_write goes through the factor pair; its layout maps buffer channels.
TEST(SoftPaintOps, RectReadAndWrite)
{
    qo::Reference<ilVQMemoryImg> target = flatImage(4, 4, 4, pack(0, 0, 0, 255));
    qo::Reference<PaintOps> painter = painterOver(target.get());
    uint32_t buffer[4] = {pack(1, 2, 3, 4), pack(5, 6, 7, 8), pack(9, 10, 11, 12), pack(13, 14, 15, 16)};
    EXPECT_EQ(painter->rect_write(1, 1, 2, 2, buffer, nullptr), 0);
    uint32_t back[4] = {};
    EXPECT_EQ(painter->rect_read(1, 1, 2, 2, back, nullptr), 0);
    EXPECT_EQ(std::vector<uint32_t>(back, back + 4), std::vector<uint32_t>(buffer, buffer + 4));

    const int bgra[4] = {2, 1, 0, 3};
    const ilConfig swapped(ilUChar, ilInterleaved, 4, bgra);
    uint32_t one = pack(50, 60, 70, 80);
    EXPECT_EQ(painter->rect_write(0, 0, 1, 1, &one, &swapped), 0);
    EXPECT_EQ(flatPixel(target.get(), 0, 0), pack(70, 60, 50, 80));

    painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    uint32_t translucent = pack(0, 100, 0, 128);
    EXPECT_EQ(painter->rect_write(3, 3, 1, 1, &translucent, nullptr), 0);
    EXPECT_EQ(flatPixel(target.get(), 3, 3), pack(0, 100, 0, 255));
}

// The copy pair with a scale and offset blends: rows are copied, then scaled.
TEST(SoftPaintOps, CopyWithScaleAndOffset)
{
    std::mt19937 rng(3);
    qo::Reference<ilVQMemoryImg> source = flatImage(5, 3, 4, [&](int, int) { return randomPremultiplied(rng); });
    qo::Reference<ilVQMemoryImg> target = flatImage(5, 3, 4, 0u);
    qo::Reference<PaintOps> painter = painterOver(target.get());
    painter->SetScaleAndOffset(0.5f, 1, 0.25f, 1, 0, 0.1f, 0, 0);
    ASSERT_EQ(painter->rect_copy(0, 0, 5, 3, source.get(), 0, 0, nullptr, 1, 1), 0);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            uint32_t want = flatPixel(source.get(), x, y);
            ApplyScaleAndOffset(&want, 1, pack(127, 255, 63, 255), pack(0, 25, 0, 0));
            EXPECT_EQ(flatPixel(target.get(), x, y), want) << x << ", " << y;
        }
    }
}

// The channel lock keeps each pixel's alpha and rescales its colour, also on
// a flat target taller than it is wide (its one page is the whole image).
TEST(SoftPaintOps, ChannelLockOnATallFlatTarget)
{
    qo::Reference<ilVQMemoryImg> target = flatImage(3, 40, 4, pack(50, 50, 50, 100));
    qo::Reference<PaintOps> painter = painterOver(target.get(), kBlendOne, kBlendOneMinusSrcAlpha);
    painter->SetChannelLock(1);
    uint32_t red = pack(200, 0, 0, 255);
    ASSERT_EQ(painter->rect_fill(0, 30, 3, 10, &red, nullptr), 0);
    // Over gives (200, 0, 0, 255); alpha back to 100 scales the colour by
    // (25600 << 16) / 65280: 200 << 8 becomes 20078, byte 78.
    EXPECT_EQ(flatPixel(target.get(), 1, 35), pack(78, 0, 0, 100));
    EXPECT_EQ(flatPixel(target.get(), 1, 29), pack(50, 50, 50, 100));
}

// The 16-bit decision of a brush, as the painter's next operation sees it.
class LowBitsPainter : public SoftPaintOps
{
public:
    using SoftPaintOps::SoftPaintOps;
    using SoftPaintOps::matchLowOrderBits;
};

// The low-order-bit and destination-copy images are smart images: the first
// of the target's channel count, made as zeros when a brush wants 16 bits and
// dropped when not; the second refused unless it shares the page grid.
TEST(SoftPaintOps, AuxiliaryImages)
{
    qo::Reference<ilVQMemoryImg> target = flatImage(4, 4, 4, 0u), flat = flatImage(4, 4, 4, 0u);
    qo::Reference<ilSmartImage> colour = smartImage(4), mask = smartImage(1);
    qo::Reference<PaintOps> painter = painterOver(target.get());
    painter->SetLowOrderBitImage(mask.get());
    EXPECT_EQ(painter->GetLowOrderBitImage(), nullptr);
    painter->SetLowOrderBitImage(colour.get());
    EXPECT_EQ(painter->GetLowOrderBitImage(), colour.get());
    // No brush asks for 16-bit precision: the next operation lets it go.
    painter->BeginOperation();
    painter->EndOperation();
    EXPECT_EQ(painter->GetLowOrderBitImage(), nullptr);

    painter->dst_copy_img(flat.get());
    EXPECT_EQ(painter->dst_copy_img(), nullptr);
    painter->dst_copy_img(colour.get());
    EXPECT_EQ(painter->dst_copy_img(), colour.get());
    EXPECT_EQ(painter->grid_warp_image_proxy(nullptr, 0, 0, 1, PaintOps::kProxyDefault), -1);

    for (int channels : {4, 1}) {
        qo::Reference<ilSmartImage> layer = smartImage(channels);
        qo::Reference<LowBitsPainter> letter(new LowBitsPainter(layer.get()));
        letter->matchLowOrderBits(true);
        ilSmartImage* made = letter->GetLowOrderBitImage();
        ASSERT_NE(made, nullptr) << channels;
        made->resetCheck();
        EXPECT_EQ(made->getNumChans(), channels);
        EXPECT_TRUE(made->getBounds().isEmpty());
        EXPECT_EQ(pixelOf(made, -500, 900), 0u);
        letter->matchLowOrderBits(true);
        EXPECT_EQ(letter->GetLowOrderBitImage(), made) << "kept while wanted";
        letter->matchLowOrderBits(false);
        EXPECT_EQ(letter->GetLowOrderBitImage(), nullptr);
    }
}

// Coverage sources erase colour targets; 8-bit targets take coverage over.
TEST(SoftPaintOps, CoverageFastPaths)
{
    const uint32_t p = pack(200, 100, 50, 255);
    qo::Reference<ilVQMemoryImg> target = flatImage(4, 1, 4, p);
    qo::Reference<ilVQMemoryImg> coverage = flatImage(4, 1, 1, [](int x, int) { return uint32_t(x * 85); });
    qo::Reference<PaintOps> painter = painterOver(target.get(), kBlendZero, kBlendOneMinusSrcAlpha);
    ASSERT_EQ(painter->rect_copy(0, 0, 4, 1, coverage.get(), 0, 0, nullptr, 1, 1), 0);
    EXPECT_EQ(flatPixel(target.get(), 0, 0), p);
    EXPECT_EQ(flatPixel(target.get(), 1, 0), pack(133, 66, 33, 170)); // (256 - 85) / 256
    EXPECT_EQ(flatPixel(target.get(), 3, 0), 0u);

    qo::Reference<ilVQMemoryImg> maskTarget = flatImage(4, 1, 1, [](int x, int) { return uint32_t(x * 60); });
    qo::Reference<PaintOps> maskPainter = painterOver(maskTarget.get(), kBlendOne, kBlendOneMinusSrcAlpha);
    qo::Reference<ilVQMemoryImg> half = flatImage(4, 1, 1, 128u);
    ASSERT_EQ(maskPainter->rect_copy(0, 0, 4, 1, half.get(), 0, 0, nullptr, 1, 1), 0);
    // d = 0 takes s; otherwise s + ((d * (256 - s)) >> 8).
    EXPECT_EQ(flatPixel(maskTarget.get(), 0, 0), 128u);
    EXPECT_EQ(flatPixel(maskTarget.get(), 1, 0), 128u + 30u);
    EXPECT_EQ(flatPixel(maskTarget.get(), 3, 0), 128u + 90u);
}

// Boxes cut across page grids of every size give the pixels of the same
// operation on flat images, and each source page is locked once per call.
TEST(SoftPaintOps, PageWalkAcrossGrids)
{
    const struct
    {
        const char* name;
        int targetPage, sourcePage;
        float scale;
        BlendFactor src, dst;
        bool alphaPlane;
    } cases[] = {
        {"over, pages 16 and 24", 16, 24, 1.0f, kBlendOne, kBlendOneMinusSrcAlpha, false},
        {"add, pages 24 and 16", 24, 16, 1.0f, kBlendOne, kBlendOne, false},
        {"weighted by an alpha plane", 16, 16, 1.0f, kBlendSrcAlpha, kBlendOneMinusSrcAlpha, true},
        {"over, enlarged 1.5 times", 16, 24, 1.5f, kBlendOne, kBlendOneMinusSrcAlpha, false},
        {"copy, reduced to 0.7", 24, 16, 0.7f, kBlendOne, kBlendZero, false},
        {"blend, enlarged, alpha plane", 16, 20, 1.3f, kBlendSrcAlpha, kBlendOneMinusSrcAlpha, true},
    };
    const int w = 70, h = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(99);
        const std::vector<uint32_t> dstPixels = randomRow(rng, size_t(w) * h);
        const std::vector<uint32_t> srcPixels = randomRow(rng, size_t(w) * h);
        const std::vector<uint8_t> alphaPixels = randomBytes(rng, size_t(w) * h);
        const auto at = [w](const auto& v) { return [&v, w](int x, int y) { return uint32_t(v[size_t(y) * w + x]); }; };

        qo::Reference<ilVQMemoryImg> flatTarget = flatImage(w, h, 4, at(dstPixels));
        qo::Reference<ilVQMemoryImg> flatSource = flatImage(w, h, 4, at(srcPixels));
        qo::Reference<ilVQMemoryImg> flatAlpha = flatImage(w, h, 1, at(alphaPixels));
        qo::Reference<PagedTestImage> pagedTarget(new PagedTestImage(w, h, 4, c.targetPage));
        qo::Reference<PagedTestImage> pagedSource(new PagedTestImage(w, h, 4, c.sourcePage));
        qo::Reference<PagedTestImage> pagedAlpha(new PagedTestImage(w, h, 1, 16));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                pagedTarget->setPixel(x, y, dstPixels[size_t(y) * w + x]);
                pagedSource->setPixel(x, y, srcPixels[size_t(y) * w + x]);
                pagedAlpha->setPixel(x, y, alphaPixels[size_t(y) * w + x]);
            }
        }
        qo::Reference<PaintOps> flatPainter = painterOver(flatTarget.get(), c.src, c.dst);
        qo::Reference<PaintOps> pagedPainter = painterOver(pagedTarget.get(), c.src, c.dst);
        if (c.alphaPlane) {
            flatPainter->src_alpha_img(flatAlpha.get());
            pagedPainter->src_alpha_img(pagedAlpha.get());
        }
        // Both runs see the same dither.
        s_blendDitherCounter = 5;
        s_blendDitherUsed = 0;
        ASSERT_EQ(flatPainter->rect_copy(5, 3, 60, 44, flatSource.get(), 9, 1, nullptr, c.scale, c.scale), 0);
        s_blendDitherCounter = 5;
        s_blendDitherUsed = 0;
        ASSERT_EQ(pagedPainter->rect_copy(5, 3, 60, 44, pagedSource.get(), 9, 1, nullptr, c.scale, c.scale), 0);

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(pagedTarget->pixel(x, y), flatPixel(flatTarget.get(), x, y)) << x << ", " << y;
        EXPECT_EQ(pagedSource->m_outstanding, 0);
        EXPECT_EQ(pagedTarget->m_outstanding, 0);
        EXPECT_EQ(pagedAlpha->m_outstanding, 0);
        for (const auto& lock : pagedSource->m_locks)
            EXPECT_EQ(lock.second, 1) << "source page " << lock.first.first << ", " << lock.first.second;
    }
}

} // namespace
