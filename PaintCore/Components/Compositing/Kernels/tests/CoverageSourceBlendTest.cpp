#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "BlendFactor.h"
#include "BlendTestSupport.h"
#include "CoverageSourceBlend.h"

using namespace BlendTestSupport;

namespace {

struct Form
{
    const char* name;
    const CoverageSourceBlendKernels& (*table)();
};

const Form kForms[] = {
    {"portable", coverageSourceBlendPortableKernels},
    {"SSE2", coverageSourceBlendSSE2Kernels},
};

// The pair's formula on a coverage byte s with weight a (the plane's byte or
// s) and dither t, written channel by channel: colour channels c, alpha A.
uint32_t reference(int k, int l, uint32_t d, uint32_t s, uint32_t a, uint32_t t)
{
    const uint32_t dA = d >> 24;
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
    // colour(c) for each colour channel and alpha(A) for the alpha.
    const auto each = [&](auto colour, auto alpha) {
        uint32_t out = 0;
        for (int i = 0; i < 3; ++i)
            out |= std::min<uint32_t>(colour(channel(d, i)), 255) << (8 * i);
        return out | std::min<uint32_t>(alpha(dA), 255) << 24;
    };
    const auto pair = [&](int kk, int ll) { return k == kk && l == ll; };
    const auto lane14 = [](uint32_t v) { return std::min<uint32_t>(v, 0x3FFF) >> 6; };
    if (pair(1, 7))
        return a ? each([&](uint32_t c) { return (c * (256 - a)) >> 8; },
                        [&](uint32_t A) { return ((A * (256 - a)) >> 8) + s; })
                 : d;
    if (pair(9, 1))
        return each([](uint32_t c) { return c; }, [&](uint32_t A) { return A + ((s * (256 - dA)) >> 8); });
    if (pair(6, 7))
        return a ? each([&](uint32_t c) { return lane14(((c * (256 - a)) >> 2) + t); },
                        [&](uint32_t A) { return lane14(((A * (256 - a)) >> 2) + ((s * a) >> 2) + t); })
                 : d;
    if (pair(1, 0))
        return s << 24;
    if (pair(0, 6))
        return each([&](uint32_t c) { return (c * a) >> 8; }, [&](uint32_t A) { return (A * a) >> 8; });
    if (pair(8, 0))
        return ((s * dA) >> 8) << 24;
    if (pair(0, 7))
        return a ? each([&](uint32_t c) { return (c * (256 - a)) >> 8; },
                        [&](uint32_t A) { return (A * (256 - a)) >> 8; })
                 : d;
    if (pair(9, 6))
        return a ? each([&](uint32_t c) { return ((c * a) >> 2) >> 6; },
                        [&](uint32_t A) { return lane14(((A * a) >> 2) + ((s * (256 - dA)) >> 2)); })
                 : 0;
    if (pair(9, 0))
        return ((s * (256 - dA)) >> 8) << 24;
    if (pair(1, 1))
        return each([](uint32_t c) { return c; }, [&](uint32_t A) { return A + s; });
    const uint32_t sourceTerm = k == 1 ? s : (s * weight(k)) >> 8;
    return each([&](uint32_t c) { return l == 1 ? c : (c * weight(l)) >> 8; },
                [&](uint32_t A) { return (l == 1 ? A : (A * weight(l)) >> 8) + sourceTerm; });
}

std::vector<uint32_t> run(const CoverageSourceBlendKernels& table, ColourBlendPath path, std::vector<uint32_t> dst,
                          const uint8_t* src, int srcStep, const uint8_t* alpha, int alphaStep, uint32_t mask,
                          uint32_t t, int k, int l)
{
    CoverageBlendRow row{};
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

// Exact results on the worked examples, in both forms.
TEST(CoverageSourceBlend, ExamplePixels)
{
    struct Case
    {
        const char* name;
        int k, l;
        uint32_t d;
        uint8_t s;
        int alpha; // -1: no alpha plane
        uint32_t t, mask, expected;
    };
    const Case cases[] = {
        {"over: colour scaled by 128/256, alpha 20 + 128", 1, 7, pack(10, 20, 30, 40), 128, -1, 0, ~0u,
         pack(5, 10, 15, 148)},
        {"over: no coverage leaves the pixel", 1, 7, pack(10, 20, 30, 40), 0, -1, 0, ~0u, pack(10, 20, 30, 40)},
        {"over with a plane of 64: alpha saturates, colour by 192/256", 1, 7, pack(100, 200, 40, 200), 255, 64, 0,
         ~0u, pack(75, 150, 30, 255)},
        {"blend with dither 32", 6, 7, pack(255, 255, 255, 255), 128, -1, 32, ~0u, pack(128, 128, 128, 192)},
        {"copy with mask 0x00ffffff clears the colour, keeps alpha", 1, 0, pack(10, 20, 30, 40), 99, -1, 0,
         0x00FFFFFFu, pack(0, 0, 0, 40)},
        {"copy with mask 0xff000000 sets alpha, keeps the colour", 1, 0, pack(10, 20, 30, 40), 99, -1, 0,
         0xFF000000u, pack(10, 20, 30, 99)},
        {"mask in, full coverage scales by 255/256", 0, 6, pack(255, 128, 2, 255), 255, -1, 0, ~0u,
         pack(254, 127, 1, 254)},
        {"atop: a plane byte of 0 clears the pixel", 9, 6, pack(10, 20, 30, 40), 200, 0, 0, ~0u, 0},
        {"atop: locked channels survive the clearing", 9, 6, pack(10, 20, 30, 40), 200, 0, 0, 0xFF0000FFu,
         pack(0, 20, 30, 0)},
        {"behind adds to alpha only", 9, 1, pack(10, 20, 30, 128), 200, -1, 0, ~0u, pack(10, 20, 30, 228)},
        {"in: coverage times target alpha", 8, 0, pack(10, 20, 30, 128), 200, -1, 0, ~0u, pack(0, 0, 0, 100)},
        {"factor code 3 is zero on the source side", 3, 1, pack(10, 20, 30, 40), 200, -1, 0, ~0u,
         pack(10, 20, 30, 40)},
        {"factor code 3 is zero on the target side", 1, 3, pack(10, 20, 30, 40), 200, -1, 0, ~0u, pack(0, 0, 0, 200)},
    };
    for (const Form& form : kForms) {
        for (const Case& c : cases) {
            const uint8_t a = uint8_t(c.alpha);
            // Five pixels: the vector form's block and its tail.
            const std::vector<uint32_t> out =
                run(form.table(), colourBlendPath(c.k, c.l), std::vector<uint32_t>(5, c.d), &c.s, 0,
                    c.alpha < 0 ? nullptr : &a, 0, c.mask, c.t, c.k, c.l);
            EXPECT_EQ(out, std::vector<uint32_t>(5, c.expected)) << form.name << ": " << c.name;
        }
    }
}

// Both forms agree bit for bit with each other and with the formula, for
// every factor pair, with and without an alpha plane, per-pixel and constant
// sources, full and partial write masks, over rows that leave every tail.
TEST(CoverageSourceBlend, FormsAgreeForEveryPair)
{
    const int codes[] = {0, 1, 3, 6, 7, 8, 9};
    const uint32_t masks[] = {~0u, 0x00FFFFFFu, 0xFF000000u, 0x00FF00FFu};
    std::mt19937 rng(1203);
    for (int k : codes) {
        for (int l : codes) {
            const ColourBlendPath path = colourBlendPath(k, l);
            for (int trial = 0; trial < 120; ++trial) {
                SCOPED_TRACE(testing::Message() << "pair (" << k << ", " << l << ") trial " << trial);
                const size_t n = rng() % 38;
                const std::vector<uint32_t> dst = randomRow(rng, n);
                const std::vector<uint8_t> src = randomBytes(rng, std::max<size_t>(n, 1));
                const std::vector<uint8_t> plane = randomBytes(rng, std::max<size_t>(n, 1));
                const int srcStep = trial % 3 == 0 ? 0 : 1;
                const int alphaKind = trial % 4; // 0, 1: none; 2: per pixel; 3: one byte
                const uint8_t* alpha = alphaKind < 2 ? nullptr : plane.data();
                const int alphaStep = alphaKind == 2 ? 1 : 0;
                const uint32_t mask = masks[rng() % 4];
                const uint32_t t = rng() % 64;

                const std::vector<uint32_t> portable = run(coverageSourceBlendPortableKernels(), path, dst,
                                                           src.data(), srcStep, alpha, alphaStep, mask, t, k, l);
                const std::vector<uint32_t> vector = run(coverageSourceBlendSSE2Kernels(), path, dst, src.data(),
                                                         srcStep, alpha, alphaStep, mask, t, k, l);
                ASSERT_EQ(vector, portable);
                for (size_t i = 0; i < n; ++i) {
                    const uint32_t s = src[i * size_t(srcStep)];
                    const uint32_t a = alpha ? alpha[i * size_t(alphaStep)] : s;
                    const uint32_t want = (dst[i] & ~mask) | (reference(k, l, dst[i], s, a, t) & mask);
                    ASSERT_EQ(portable[i], want) << "pixel " << i;
                }
            }
        }
    }
}

// A coverage row that lies in the target's own memory is read as each pixel
// is reached, in both forms.
TEST(CoverageSourceBlend, SourceInsideTheTarget)
{
    std::mt19937 rng(8);
    for (int offset : {0, 3, 17, 40}) {
        SCOPED_TRACE(testing::Message() << "source at byte " << offset);
        const std::vector<uint32_t> start = randomRow(rng, 24);
        std::vector<uint32_t> results[2];
        for (int f = 0; f < 2; ++f) {
            std::vector<uint32_t> buffer = start;
            CoverageBlendRow row{};
            row.dst = buffer.data();
            row.src = reinterpret_cast<const uint8_t*>(buffer.data()) + offset;
            row.srcStep = 1;
            row.count = 16;
            row.mask = ~0u;
            kForms[f].table().blend[kColourOver](row);
            results[f] = buffer;
        }
        EXPECT_EQ(results[1], results[0]);
    }
}

} // namespace
