#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "BlendDither.h"
#include "BlendTestSupport.h"
#include "PainterTestSupport.h"
#include "SoftPaintOps.h"

using namespace BlendTestSupport;
using namespace PainterTestSupport;

namespace {

// A software painter over a 4-channel image, whose dispatch is driven with
// buffers of its own; the image only gives the channel count.
struct Dispatch
{
    explicit Dispatch(BlendFactor src, BlendFactor dst, int channels = 4)
        : image(flatImage(4, 4, channels, 0u)), painter(new SoftPaintOps(image.get()))
    {
        painter->blend_func(src, dst);
        s_blendDitherCounter = 0;
        s_blendDitherUsed = 0;
    }
    // One row of words through the rectangle form.
    void row(std::vector<uint32_t>& dst, const uint32_t* src, int srcStride, unsigned int mask = ~0u,
             const uint8_t* alpha = nullptr, void* lowBits = nullptr, void* dstCopy = nullptr, int srcChannels = 4)
    {
        painter->blend_it_switch_(0, 0, int(dst.size()), 1, dst.data(), int(dst.size()), 4, mask, src, srcStride,
                                  srcChannels, 0, 0, alpha, int(dst.size()), 0, 0, lowBits, dstCopy);
    }
    qo::Reference<ilVQMemoryImg> image;
    qo::Reference<SoftPaintOps> painter;
};

// (8, 0) with one colour: transparent targets stay 0, opaque ones take the
// colour, others the colour weighted by their alpha, pixel by pixel.  A write
// mask that is not full leaves it to the general kernel, which weights every
// pixel.
TEST(BlendDispatch, DestinationAlphaFastPathAndMask)
{
    const uint32_t colour = pack(200, 100, 40, 255);
    const std::vector<uint32_t> start = {pack(9, 9, 9, 255), pack(9, 9, 9, 128), pack(9, 9, 9, 255), 0};
    Dispatch d(kBlendDstAlpha, kBlendZero);
    std::vector<uint32_t> fast = start;
    d.row(fast, &colour, 0);
    EXPECT_EQ(fast, (std::vector<uint32_t>{colour, pack(100, 50, 20, 127), colour, 0}));

    std::vector<uint32_t> masked = start;
    d.row(masked, &colour, 0, 0xFFFFFF00u);
    EXPECT_EQ(masked[0], pack(9, 99, 39, 254)); // (c * 255) >> 8 outside the locked byte
}

TEST(BlendDispatch, MaskBlend)
{
    const uint32_t target = pack(200, 100, 0, 255), copy = pack(0, 50, 250, 128);
    const struct
    {
        const char* name;
        uint8_t mask;
        int stride;
        uint32_t expected;
    } cases[] = {
        {"one mask byte of 0 leaves the target", 0, 0, target},
        {"one mask byte of 255 reveals the copy", 255, 0, copy},
        {"one mask byte of 128", 128, 0, pack(100, 75, 125, 191)},
        {"a mask row of 0 still blends (exactly)", 0, 1, target},
        {"a mask row of 128", 128, 1, pack(100, 75, 125, 191)},
    };
    for (const auto& c : cases) {
        Dispatch d(kBlendOne, kBlendOneMinusSrcAlpha);
        d.painter->SetMaskBlend(true);
        std::vector<uint32_t> dst(3, target), dstCopy(3, copy);
        const std::vector<uint8_t> mask(3, c.mask);
        d.row(dst, reinterpret_cast<const uint32_t*>(mask.data()), c.stride, ~0u, nullptr, nullptr, dstCopy.data(),
              1);
        EXPECT_EQ(dst, std::vector<uint32_t>(3, c.expected)) << c.name;
    }
}

// A colour source is no mask: the message, then the ordinary blend.
TEST(BlendDispatch, MaskBlendWithAColourSource)
{
    Dispatch d(kBlendOne, kBlendZero);
    d.painter->SetMaskBlend(true);
    std::vector<uint32_t> dst(2, 1u), dstCopy(2, 2u);
    const std::vector<uint32_t> src(2, pack(1, 2, 3, 4));
    testing::internal::CaptureStdout();
    d.row(dst, src.data(), 2, ~0u, nullptr, nullptr, dstCopy.data());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ZUZ:Invalid parms for mask blend\n");
    EXPECT_EQ(dst, src);
}

// The marker blends only with an alpha plane image and low-order bits.
TEST(BlendDispatch, Marker)
{
    const uint32_t ink = pack(200, 100, 50, 255);
    qo::Reference<ilVQMemoryImg> plane = flatImage(2, 1, 1, 255u);
    const std::vector<uint8_t> coverage(2, 255);
    for (bool withLowBits : {true, false}) {
        Dispatch d(kBlendOne, kBlendOneMinusSrcAlpha);
        d.painter->SetMarkerBlend(true);
        d.painter->src_alpha_img(plane.get());
        std::vector<uint32_t> dst(2, 0u), low(2, 0u);
        d.row(dst, &ink, 0, ~0u, coverage.data(), withLowBits ? low.data() : nullptr);
        EXPECT_EQ(dst[1], withLowBits ? pack(27, 13, 6, 34) : 0u) << "low bits " << withLowBits;
        EXPECT_EQ(s_blendDitherUsed, 1);
    }
}

// The channel-lock passes: each pixel gets its saved alpha back and its
// colour rescaled to it.
TEST(BlendDispatch, ChannelLockPostPass)
{
    const struct
    {
        const char* name;
        uint32_t saved, savedLow, blended, blendedLow;
        uint32_t expected, expectedLow;
    } cases[] = {
        {"saved alpha 0 makes the pixel 0", pack(0, 0, 0, 0), 0, pack(100, 50, 25, 200), 0, 0, 0},
        {"unchanged alpha keeps the colour", pack(1, 2, 3, 200), 0, pack(100, 50, 25, 200), 0,
         pack(100, 50, 25, 200), 0},
        {"doubled alpha halves the colour", pack(0, 0, 0, 100), 0, pack(100, 50, 26, 200), pack(0, 0, 0, 0),
         pack(50, 25, 13, 100), pack(0, 0, 0, 0)},
        {"low-order bytes are rescaled too", pack(0, 0, 0, 128), pack(0, 0, 0, 0), pack(255, 0, 0, 255),
         pack(0x80, 0, 0, 0), pack(128, 0, 0, 128), pack(63, 0, 0, 0)},
        {"a pixel blended away comes back", pack(10, 20, 30, 40), pack(1, 2, 3, 4), 0, 0, pack(10, 20, 30, 40),
         pack(1, 2, 3, 4)},
        {"colour above alpha saturates", pack(0, 0, 0, 255), 0, pack(255, 0, 0, 1), 0, pack(255, 0, 0, 255),
         pack(255, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        Dispatch d(kBlendOne, kBlendOneMinusSrcAlpha);
        d.painter->SetChannelLock(1);
        // A page of 3 x 2 words; the rectangle is its pixel (1, 1).
        std::vector<uint32_t> page(6, c.saved), low(6, c.savedLow);
        d.painter->ChannelLockPrePass(1, 1, 1, 1, page.data(), low.data(), 3, 4);
        page[4] = c.blended;
        low[4] = c.blendedLow;
        d.painter->ChannelLockPostPass(1, 1, 1, 1, page.data(), low.data(), 3, 4);
        EXPECT_EQ(page[4], c.expected) << c.name;
        EXPECT_EQ(low[4], c.expectedLow) << c.name;
        EXPECT_EQ(page[3], c.saved) << c.name;
    }
}

// Over with an alpha plane under a channel lock still keeps the alpha.
TEST(BlendDispatch, ChannelLockHoldsForTheKernel)
{
    Dispatch d(kBlendOne, kBlendOneMinusSrcAlpha);
    d.painter->SetChannelLock(1);
    std::vector<uint32_t> dst(4, pack(40, 40, 40, 80));
    const std::vector<uint32_t> src(4, pack(200, 0, 0, 255));
    const std::vector<uint8_t> plane(4, 255);
    d.row(dst, src.data(), 4, ~0u, plane.data());
    for (uint32_t p : dst)
        EXPECT_EQ(channel(p, 3), 80u);
}

// The alpha-plane lerp with the dither, also for one colour.
TEST(BlendDispatch, WeightedByTheAlphaPlane)
{
    for (int srcStride : {4, 0}) {
        Dispatch d(kBlendSrcAlpha, kBlendOneMinusSrcAlpha);
        s_blendDitherCounter = 3; // t = 48
        const uint32_t t = BlendDitherValue() >> 2;
        ASSERT_EQ(t, 48u);
        const std::vector<uint32_t> start = {pack(100, 0, 255, 255), pack(100, 0, 255, 255), 0, pack(9, 9, 9, 9)};
        std::vector<uint32_t> dst = start;
        const std::vector<uint32_t> src(4, pack(200, 255, 0, 255));
        const std::vector<uint8_t> plane = {128, 0, 255, 37};
        d.row(dst, src.data(), srcStride, ~0u, plane.data());
        for (size_t i = 0; i < 4; ++i) {
            uint32_t want = 0;
            for (int c = 0; c < 4; ++c)
                want |= ((channel(src[i], c) * plane[i] + channel(start[i], c) * (256 - plane[i]) + t) >> 8) << (8 * c);
            EXPECT_EQ(dst[i], want) << "stride " << srcStride << " pixel " << i;
        }
        EXPECT_EQ(s_blendDitherUsed, 1);
    }
}

TEST(BlendDispatch, ZeroSourceAlphaFastPath)
{
    const uint32_t p = pack(200, 100, 50, 255);
    const struct
    {
        const char* name;
        uint32_t src;
        int stride;
        uint32_t expected;
    } cases[] = {
        {"one colour of alpha 255 leaves the target", pack(0, 0, 0, 255), 0, p},
        {"one colour of alpha 0 clears", 0, 0, 0},
        {"one colour of alpha 128 scales by 129/256", pack(0, 0, 0, 128), 0, pack(100, 50, 25, 128)},
        {"per pixel alpha 255 scales by 255/256", pack(0, 0, 0, 255), 1, pack(199, 99, 49, 254)},
    };
    for (const auto& c : cases) {
        Dispatch d(kBlendZero, kBlendSrcAlpha);
        std::vector<uint32_t> dst(3, p);
        const std::vector<uint32_t> src(3, c.src);
        d.row(dst, src.data(), c.stride * 3);
        EXPECT_EQ(dst, std::vector<uint32_t>(3, c.expected)) << c.name;
    }
}

TEST(BlendDispatch, BytePaths)
{
    const struct
    {
        const char* name;
        BlendFactor src, dst;
        uint8_t d, s;
        int stride;
        uint8_t expected;
    } cases[] = {
        {"(9, 0) per pixel", kBlendOneMinusDstAlpha, kBlendZero, 64, 200, 1, 150},
        {"(9, 0) over an opaque byte", kBlendOneMinusDstAlpha, kBlendZero, 255, 200, 1, 0},
        {"(9, 0) one byte of 0 clears", kBlendOneMinusDstAlpha, kBlendZero, 64, 0, 0, 0},
        {"(0, 7) per pixel", kBlendZero, kBlendOneMinusSrcAlpha, 200, 64, 1, 150},
        {"(0, 7) per pixel of 255 clears", kBlendZero, kBlendOneMinusSrcAlpha, 200, 255, 1, 0},
        {"(0, 6) one byte of 0 clears", kBlendZero, kBlendSrcAlpha, 200, 0, 0, 0},
        {"(1, 7) one byte of 255 fills", kBlendOne, kBlendOneMinusSrcAlpha, 10, 255, 0, 255},
        {"(1, 7) per pixel", kBlendOne, kBlendOneMinusSrcAlpha, 100, 100, 1, 100 + 60},
    };
    for (const auto& c : cases) {
        Dispatch d(c.src, c.dst, 1);
        std::vector<uint8_t> dst(5, c.d);
        const std::vector<uint8_t> src(5, c.s);
        d.painter->blend_it_switch_(0, 0, 5, 1, dst.data(), 5, 1, ~0u, src.data(), c.stride * 5, 1, 0, 0, nullptr,
                                    0, 0, 0, nullptr, nullptr);
        EXPECT_EQ(dst, std::vector<uint8_t>(5, c.expected)) << c.name;
    }
}

// The span form: columns stop where their map leaves the source, rows where
// theirs does; col and row come back where the walk stopped.
TEST(BlendDispatch, SpanForm)
{
    const struct
    {
        const char* name;
        BlendFactor src, dst;
        int firstRowMap; // the map of row 0
        int expectCol, expectRow;
        int written; // pixels of row 0 changed
    } cases[] = {
        {"copy stops at the source's width", kBlendOne, kBlendZero, 0, 5, 3, 5},
        {"over stops at the source's width", kBlendOne, kBlendOneMinusSrcAlpha, 0, 5, 3, 5},
        {"copy, first row outside the source", kBlendOne, kBlendZero, 2, 0, 0, 0},
        {"over, first row outside the source", kBlendOne, kBlendOneMinusSrcAlpha, 2, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Dispatch d(c.src, c.dst);
        std::vector<int> colMap(10);
        std::iota(colMap.begin(), colMap.end(), 0);
        const std::vector<int> rowMap = {c.firstRowMap, 0, 1};
        const std::vector<uint32_t> src(5 * 2, pack(10, 20, 30, 255));
        std::vector<uint32_t> dst(10 * 3, 0u);
        int col = 0, row = 0;
        d.painter->blend_it_switch_(col, row, 9, 2, dst.data(), 10, 4, ~0u, src.data(), 5, 2, 4, colMap.data(),
                                    rowMap.data(), nullptr, 0, 0, 0, nullptr, nullptr);
        EXPECT_EQ(col, c.expectCol) << c.name;
        EXPECT_EQ(row, c.expectRow) << c.name;
        const int changed = int(std::count_if(dst.begin(), dst.begin() + 10, [](uint32_t p) { return p != 0; }));
        EXPECT_EQ(changed, c.written) << c.name;
    }
}

// One colour in Normal: 0 does nothing, an opaque colour fills and takes the
// scale and offset, a translucent one is blended over.
TEST(BlendDispatch, NormalModeWithOneColour)
{
    const uint32_t base = pack(0, 0, 200, 255);
    const struct
    {
        const char* name;
        uint32_t colour;
        uint32_t expected;
    } cases[] = {
        {"colour 0", 0, base},
        {"opaque colour, scaled by a half in red", pack(200, 100, 0, 255), pack(100, 100, 0, 255)},
        {"translucent colour", pack(0, 64, 0, 128), pack(0, 64, 100, 255)},
    };
    for (const auto& c : cases) {
        Dispatch d(kBlendOne, kBlendOneMinusSrcAlpha);
        d.painter->SetScaleAndOffset(0.5f, 1, 1, 1, 0, 0, 0, 0);
        std::vector<uint32_t> dst(6, base);
        d.row(dst, &c.colour, 0);
        EXPECT_EQ(dst, std::vector<uint32_t>(6, c.expected)) << c.name;
    }
}

// A coverage source that no fast path takes goes to the coverage kernels, in
// both forms of the dispatch.
TEST(BlendDispatch, CoverageKernel)
{
    const uint32_t d0 = pack(10, 20, 30, 40);
    const struct
    {
        const char* name;
        BlendFactor src, dst;
        unsigned int mask;
        uint32_t expected;
    } cases[] = {
        {"over: colour by 128/256, alpha + 128", kBlendOne, kBlendOneMinusSrcAlpha, ~0u, pack(5, 10, 15, 148)},
        {"copy, colour channels only", kBlendOne, kBlendZero, 0x00FFFFFFu, pack(0, 0, 0, 40)},
        {"copy, alpha only", kBlendOne, kBlendZero, 0xFF000000u, pack(10, 20, 30, 128)},
        {"erase under a write mask goes to the kernel", kBlendZero, kBlendOneMinusSrcAlpha, 0x00FFFFFFu,
         pack(5, 10, 15, 40)},
    };
    for (const auto& c : cases) {
        Dispatch d(c.src, c.dst);
        std::vector<uint32_t> dst(6, d0);
        const std::vector<uint8_t> coverage(6, 128);
        d.row(dst, reinterpret_cast<const uint32_t*>(coverage.data()), 6, c.mask, nullptr, nullptr, nullptr, 1);
        EXPECT_EQ(dst, std::vector<uint32_t>(6, c.expected)) << c.name;
    }

    // The span form stops where the column map leaves the source.
    Dispatch d(kBlendOne, kBlendOneMinusSrcAlpha);
    std::vector<int> colMap(10);
    std::iota(colMap.begin(), colMap.end(), 0);
    const std::vector<int> rowMap = {0, 1};
    const std::vector<uint8_t> coverage(5 * 2, 128);
    std::vector<uint32_t> dst(10 * 2, d0);
    int col = 0, row = 0;
    d.painter->blend_it_switch_(col, row, 9, 1, dst.data(), 10, 4, ~0u, coverage.data(), 5, 2, 1, colMap.data(),
                                rowMap.data(), nullptr, 0, 0, 0, nullptr, nullptr);
    EXPECT_EQ(col, 5);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(dst[4], pack(5, 10, 15, 148));
    EXPECT_EQ(dst[5], d0);
}

// Into an 8-bit target: only the write mask's top byte counts; a constant
// coverage of 255 leaves a mask-in alone while per-pixel 255 scales by
// 255/256; the dithered pair raises the flag even when it draws nothing.
TEST(BlendDispatch, ByteTargetKernel)
{
    const struct
    {
        const char* name;
        BlendFactor src, dst;
        unsigned int mask;
        uint8_t t, v;
        int stride;
        uint8_t expected;
    } cases[] = {
        {"mask 0xfeffffff writes nothing", kBlendOne, kBlendZero, 0xFEFFFFFFu, 7, 200, 1, 7},
        {"mask 0x00ffffff writes nothing", kBlendOne, kBlendZero, 0x00FFFFFFu, 7, 200, 1, 7},
        {"mask 0xff000000 writes", kBlendOne, kBlendZero, 0xFF000000u, 7, 200, 1, 200},
        {"mask in, one coverage byte of 255", kBlendZero, kBlendSrcAlpha, ~0u, 255, 255, 0, 255},
        {"mask in, coverage bytes of 255", kBlendZero, kBlendSrcAlpha, ~0u, 255, 255, 1, 254},
        {"erase by one byte", kBlendZero, kBlendOneMinusSrcAlpha, ~0u, 200, 64, 0, 150},
        {"blend at the first dither (0)", kBlendSrcAlpha, kBlendOneMinusSrcAlpha, ~0u, 0, 255, 1, 254},
        {"atop, one coverage byte of 0 clears", kBlendOneMinusDstAlpha, kBlendSrcAlpha, ~0u, 90, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Dispatch d(c.src, c.dst, 1);
        std::vector<uint8_t> dst(20, c.t);
        const std::vector<uint8_t> src(20, c.v);
        d.painter->blend_it_switch_(0, 0, 20, 1, dst.data(), 20, 1, c.mask, src.data(), c.stride * 20, 1, 0, 0,
                                    nullptr, 0, 0, 0, nullptr, nullptr);
        EXPECT_EQ(dst, std::vector<uint8_t>(20, c.expected)) << c.name;
    }

    Dispatch d(kBlendSrcAlpha, kBlendOneMinusSrcAlpha, 1);
    uint8_t target = 9, source = 0;
    d.painter->blend_it_switch_(0, 0, 1, 1, &target, 1, 1, ~0u, &source, 0, 1, 0, 0, nullptr, 0, 0, 0, nullptr,
                                nullptr);
    EXPECT_EQ(target, 9);
    EXPECT_EQ(s_blendDitherUsed, 1);
}

// A colour source into an 8-bit target counts by its alpha; weighted by an
// alpha plane it blends, also as one colour.
TEST(BlendDispatch, ColourSourceIntoByteTarget)
{
    for (int stride : {3, 0}) {
        Dispatch d(kBlendSrcAlpha, kBlendOneMinusSrcAlpha, 1);
        std::vector<uint8_t> dst(3, 100);
        const std::vector<uint32_t> src(3, pack(1, 2, 3, 200));
        const std::vector<uint8_t> plane(3, 128);
        d.painter->blend_it_switch_(0, 0, 3, 1, dst.data(), 3, 1, ~0u, src.data(), stride, 4, 0, 0, plane.data(), 3,
                                    0, 0, nullptr, nullptr);
        // (200 * 128 + 100 * 128 + 0) >> 8
        EXPECT_EQ(dst, std::vector<uint8_t>(3, 150)) << "stride " << stride;
    }
}

// The span form into an 8-bit target returns where it stopped.
TEST(BlendDispatch, ByteTargetSpanForm)
{
    const struct
    {
        const char* name;
        int srcWidth, firstRowMap;
        int expectCol, expectRow;
    } cases[] = {
        {"whole page", 10, 0, 10, 3},
        {"rows stop at the source's width", 6, 0, 6, 3},
        {"first row outside the source", 10, 2, 0, 0},
    };
    for (const auto& c : cases) {
        Dispatch d(kBlendOne, kBlendOne, 1);
        std::vector<int> colMap(10);
        std::iota(colMap.begin(), colMap.end(), 0);
        const std::vector<int> rowMap = {c.firstRowMap, 0, 1};
        const std::vector<uint8_t> src(size_t(c.srcWidth) * 2, 5);
        std::vector<uint8_t> dst(10 * 3, 1);
        int col = 0, row = 0;
        d.painter->blend_it_switch_(col, row, 9, 2, dst.data(), 10, 1, ~0u, src.data(), c.srcWidth, 2, 1,
                                    colMap.data(), rowMap.data(), nullptr, 0, 0, 0, nullptr, nullptr);
        EXPECT_EQ(col, c.expectCol) << c.name;
        EXPECT_EQ(row, c.expectRow) << c.name;
        const int written = int(std::count(dst.begin(), dst.end(), 6));
        EXPECT_EQ(written, c.expectRow * c.expectCol) << c.name;
    }
}

// The mask blend mixes the target with its copy whatever the write mask,
// keeping the locked channels; it never blends the mask in as coverage.
TEST(BlendDispatch, MaskBlendUnderAWriteMask)
{
    const uint32_t target = pack(200, 100, 0, 255), copy = pack(0, 50, 250, 255);
    Dispatch d(kBlendOne, kBlendOneMinusSrcAlpha);
    d.painter->SetMaskBlend(true);
    std::vector<uint32_t> dst(3, target), dstCopy(3, copy);
    const std::vector<uint8_t> mask(3, 128);
    d.row(dst, reinterpret_cast<const uint32_t*>(mask.data()), 3, 0xFFFF00FFu, nullptr, nullptr, dstCopy.data(), 1);
    EXPECT_EQ(dst, std::vector<uint32_t>(3, pack(100, 100, 125, 255)));
}

// Modes that are not layer modes (brush modes, a group's pass-through) leave
// the piece untouched and say so; its caller then blends with the general
// kernel.
TEST(BlendDispatch, LayerModesNotHandled)
{
    for (int mode : {24, 0xffff}) {
        Dispatch d(kBlendOne, kBlendOneMinusSrcAlpha);
        d.painter->SetPSDBlendMode(PSDBlendMode(mode));
        std::vector<uint32_t> dst(2, 5u);
        const std::vector<uint32_t> src(2, pack(1, 2, 3, 255));
        EXPECT_FALSE(d.painter->one_1MinusSrcA_blend_it(0, 0, 2, 1, dst.data(), 2, 4, ~0u, src.data(), 2, 4, 0, 0,
                                                        nullptr, 0, 0, 0, nullptr, nullptr))
            << "mode " << mode;
        EXPECT_EQ(dst, std::vector<uint32_t>(2, 5u)) << "mode " << mode;
    }
}

} // namespace
