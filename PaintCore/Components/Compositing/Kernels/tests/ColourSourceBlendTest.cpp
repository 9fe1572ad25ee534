#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "BlendFactor.h"
#include "BlendTestSupport.h"
#include "ColourSourceBlend.h"

using namespace BlendTestSupport;

namespace {

struct Form
{
    const char* name;
    const ColourSourceBlendKernels& (*table)();
};

const Form kForms[] = {
    {"portable", colourSourceBlendPortableKernels},
    {"SSE2", colourSourceBlendSSE2Kernels},
};

// The pair's formula written out channel by channel (a the weight alpha, t the
// dither), independent of the kernels' lane arithmetic.
uint32_t reference(int k, int l, uint32_t d, uint32_t s, uint32_t a, uint32_t t)
{
    const uint32_t dA = d >> 24;
    const auto each = [&](auto f) {
        uint32_t out = 0;
        for (int i = 0; i < 4; ++i)
            out |= std::min<uint32_t>(f(channel(s, i), channel(d, i)), 255) << (8 * i);
        return out;
    };
    const auto weight = [&](int code) -> uint32_t {
        switch (code) {
        case 1: return 256;
        case 6: return a;
        case 7: return 256 - a;
        case 8: return dA;
        case 9: return 256 - dA;
        default: return 0;
        }
    };
    const auto pair = [&](int kk, int ll) { return k == kk && l == ll; };
    if (pair(1, 7))
        return a ? each([&](uint32_t sc, uint32_t dc) { return sc + ((dc * (256 - a)) >> 8); }) : d;
    if (pair(6, 7))
        return a ? each([&](uint32_t sc, uint32_t dc) {
            return std::min<uint32_t>(((a * sc) >> 2) + (((256 - a) * dc) >> 2) + t, 0x3FFF) >> 6;
        })
                 : d;
    if (pair(9, 1))
        return each([&](uint32_t sc, uint32_t dc) { return dc + ((sc * (256 - dA)) >> 8); });
    if (pair(8, 0))
        return each([&](uint32_t sc, uint32_t) { return (sc * dA) >> 8; });
    if (pair(0, 6))
        return each([&](uint32_t, uint32_t dc) { return (dc * a) >> 8; });
    if (pair(1, 0))
        return s;
    if (pair(0, 7))
        return a ? each([&](uint32_t, uint32_t dc) { return (dc * (256 - a)) >> 8; }) : d;
    if (pair(9, 6))
        return a ? each([&](uint32_t sc, uint32_t dc) {
            return std::min<uint32_t>((((256 - dA) * sc) >> 2) + ((a * dc) >> 2), 0x3FFF) >> 6;
        })
                 : 0;
    if (pair(9, 0))
        return each([&](uint32_t sc, uint32_t) { return (sc * (256 - dA)) >> 8; });
    if (pair(1, 1))
        return each([&](uint32_t sc, uint32_t dc) { return sc + dc; });
    return each([&](uint32_t sc, uint32_t dc) { return ((sc * weight(k)) >> 8) + ((dc * weight(l)) >> 8); });
}

uint32_t referenceWeighted(uint32_t d, uint32_t s, uint32_t a, uint32_t t)
{
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i)
        out |= ((channel(s, i) * a + channel(d, i) * (256 - a) + t) >> 8) << (8 * i);
    return out;
}

// Runs one row of the path through a table on a copy of dst.
std::vector<uint32_t> run(const ColourSourceBlendKernels& table, ColourBlendPath path, std::vector<uint32_t> dst,
                          const uint32_t* src, int srcStep, const uint8_t* alpha, int alphaStep, uint32_t mask,
                          uint32_t t, int k, int l)
{
    ColourBlendRow row{};
    row.dst = dst.data();
    row.src = src;
    row.srcStep = srcStep;
    row.alpha = alpha;
    row.alphaStep = alphaStep;
    row.count = int(dst.size());
    row.mask = mask;
    row.dither = t;
    row.srcFactor = k;
    row.dstFactor = l;
    table.blend[path](row);
    return dst;
}

// The pairs with formulas of their own map to their paths; everything else,
// unknown codes included, is general.
TEST(ColourSourceBlend, PathOfEachPair)
{
    const struct
    {
        int k, l;
        ColourBlendPath path;
    } cases[] = {
        {1, 7, kColourOver}, {6, 7, kColourBlend}, {9, 1, kColourBehind}, {8, 0, kColourIn},
        {0, 6, kColourMaskIn}, {1, 0, kColourCopy}, {0, 7, kColourErase}, {9, 6, kColourAtop},
        {9, 0, kColourOut}, {1, 1, kColourAdd}, {6, 1, kColourGeneral}, {3, 7, kColourGeneral},
        {0, 0, kColourGeneral}, {7, 6, kColourGeneral},
    };
    for (const auto& c : cases)
        EXPECT_EQ(colourBlendPath(c.k, c.l), c.path) << "pair (" << c.k << ", " << c.l << ")";
}

// Exact results on the worked example pixels, in both forms.
TEST(ColourSourceBlend, ExamplePixels)
{
    struct Case
    {
        const char* name;
        int k, l;
        uint32_t d, s;
        int alpha; // -1: no alpha plane
        uint32_t t, mask, expected;
    };
    const Case cases[] = {
        {"over", 1, 7, pack(10, 20, 30, 40), pack(50, 60, 70, 128), -1, 0, ~0u, pack(55, 70, 85, 148)},
        {"over, source alpha 0 leaves a coloured source out", 1, 7, pack(10, 20, 30, 40), pack(50, 60, 70, 0), -1,
         0, ~0u, pack(10, 20, 30, 40)},
        {"over, the plane weights only the target", 1, 7, pack(0, 0, 0, 200), pack(255, 255, 255, 255), 64, 0, ~0u,
         pack(255, 255, 255, 255)},
        {"blend with dither 32", 6, 7, pack(100, 100, 100, 100), pack(200, 200, 200, 200), 128, 32, ~0u,
         pack(150, 150, 150, 150)},
        {"mask in, alpha 255 scales by 255/256", 0, 6, pack(255, 128, 2, 255), pack(0, 0, 0, 255), -1, 0, ~0u,
         pack(254, 127, 1, 254)},
        {"atop, alpha byte 0 clears a coloured source", 9, 6, pack(10, 20, 30, 40), pack(90, 90, 90, 90), 0, 0,
         ~0u, 0},
        {"copy, alpha only", 1, 0, pack(1, 2, 3, 4), pack(50, 60, 70, 80), -1, 0, 0xFF000000u, pack(1, 2, 3, 80)},
        {"copy, colour only", 1, 0, pack(1, 2, 3, 4), pack(50, 60, 70, 80), -1, 0, 0x00FFFFFFu, pack(50, 60, 70, 4)},
        {"general (6, 1) adds the weighted source", 6, 1, pack(100, 100, 100, 100), pack(128, 64, 0, 128), -1, 0,
         ~0u, pack(164, 132, 100, 164)},
        {"factor code 3 is zero on the source side", 3, 1, pack(100, 100, 100, 100), pack(50, 60, 70, 80), -1, 0,
         ~0u, pack(100, 100, 100, 100)},
        {"factor code 3 is zero on the target side", 1, 3, pack(100, 100, 100, 100), pack(50, 60, 70, 80), -1, 0,
         ~0u, pack(50, 60, 70, 80)},
    };
    for (const Form& form : kForms) {
        for (const Case& c : cases) {
            const uint8_t a = uint8_t(c.alpha);
            const std::vector<uint32_t> out = run(form.table(), colourBlendPath(c.k, c.l), {c.d}, &c.s, 1,
                                                  c.alpha < 0 ? nullptr : &a, 1, c.mask, c.t, c.k, c.l);
            EXPECT_EQ(out[0], c.expected) << form.name << ": " << c.name;
        }
    }
}

// Both forms agree bit for bit with each other and with the per-channel
// formula, for every factor pair, with and without an alpha plane, for one
// colour and per-pixel sources, full and partial write masks, over rows whose
// lengths leave every tail.
TEST(ColourSourceBlend, FormsAgreeForEveryPair)
{
    const int codes[] = {0, 1, 3, 6, 7, 8, 9};
    const uint32_t masks[] = {~0u, 0x00FFFFFFu, 0xFF000000u, 0x00FF00FFu};
    std::mt19937 rng(1511);
    for (int k : codes) {
        for (int l : codes) {
            const ColourBlendPath path = colourBlendPath(k, l);
            for (int trial = 0; trial < 120; ++trial) {
                SCOPED_TRACE(testing::Message() << "pair (" << k << ", " << l << ") trial " << trial);
                const size_t n = rng() % 38;
                const std::vector<uint32_t> dst = randomRow(rng, n);
                const std::vector<uint32_t> src = randomRow(rng, std::max<size_t>(n, 1));
                const std::vector<uint8_t> plane = randomBytes(rng, std::max<size_t>(n, 1));
                const int srcStep = trial % 3 == 0 ? 0 : 1;
                const int alphaKind = trial % 4; // 0, 1: none; 2: per pixel; 3: one byte
                const uint8_t* alpha = alphaKind < 2 ? nullptr : plane.data();
                const int alphaStep = alphaKind == 2 ? 1 : 0;
                const uint32_t mask = masks[rng() % 4];
                const uint32_t t = rng() % 64;

                const std::vector<uint32_t> portable = run(colourSourceBlendPortableKernels(), path, dst, src.data(),
                                                           srcStep, alpha, alphaStep, mask, t, k, l);
                const std::vector<uint32_t> vector = run(colourSourceBlendSSE2Kernels(), path, dst, src.data(),
                                                         srcStep, alpha, alphaStep, mask, t, k, l);
                ASSERT_EQ(vector, portable);
                for (size_t i = 0; i < n; ++i) {
                    const uint32_t s = src[i * size_t(srcStep)];
                    const uint32_t a = alpha ? alpha[i * size_t(alphaStep)] : s >> 24;
                    const uint32_t want = (dst[i] & ~mask) | (reference(k, l, dst[i], s, a, t) & mask);
                    ASSERT_EQ(portable[i], want) << "pixel " << i;
                }
            }
        }
    }
}

// The painter's alpha-plane lerp, the one path that is not a factor pair.
TEST(ColourSourceBlend, WeightedFormsAgree)
{
    std::mt19937 rng(67);
    for (int trial = 0; trial < 400; ++trial) {
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        const size_t n = rng() % 38;
        const std::vector<uint32_t> dst = randomRow(rng, n);
        const std::vector<uint32_t> src = randomRow(rng, std::max<size_t>(n, 1));
        const std::vector<uint8_t> plane = randomBytes(rng, std::max<size_t>(n, 1));
        const int srcStep = trial % 2;
        const uint32_t t = rng() % 64;
        const std::vector<uint32_t> portable = run(colourSourceBlendPortableKernels(), kColourWeighted, dst,
                                                   src.data(), srcStep, plane.data(), 1, ~0u, t, 6, 7);
        const std::vector<uint32_t> vector = run(colourSourceBlendSSE2Kernels(), kColourWeighted, dst, src.data(),
                                                 srcStep, plane.data(), 1, ~0u, t, 6, 7);
        ASSERT_EQ(vector, portable);
        for (size_t i = 0; i < n; ++i)
            ASSERT_EQ(portable[i], referenceWeighted(dst[i], src[i * size_t(srcStep)], plane[i], t)) << "pixel " << i;
    }
}

// A source row that shares memory with the target row is read before each
// pixel is written, in both forms.
TEST(ColourSourceBlend, OverlappingRowsAgree)
{
    std::mt19937 rng(5);
    for (int shift = -5; shift <= 5; ++shift) {
        SCOPED_TRACE(testing::Message() << "source shifted by " << shift);
        const std::vector<uint32_t> start = randomRow(rng, 64);
        std::vector<uint32_t> results[2];
        for (int f = 0; f < 2; ++f) {
            std::vector<uint32_t> buffer = start;
            ColourBlendRow row{};
            row.dst = buffer.data() + 16;
            row.src = buffer.data() + 16 + shift;
            row.srcStep = 1;
            row.count = 24;
            row.mask = ~0u;
            kForms[f].table().blend[kColourOver](row);
            results[f] = buffer;
        }
        EXPECT_EQ(results[1], results[0]);
    }
}

} // namespace
