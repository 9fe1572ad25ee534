#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "BlendRows.h"
#include "BlendTestSupport.h"

using BlendTestSupport::pack;

namespace {

// Behind: transparent targets take the source, opaque ones stay, the rest
// gain the source weighted by 255 - A; runs of four of each kind included.
TEST(BlendRows, BehindPerPixelAndOneColour)
{
    const uint32_t s = pack(100, 50, 20, 200);
    const uint32_t half = pack(40, 40, 40, 128);
    const uint32_t opaque = pack(1, 2, 3, 255);
    // 40 + (100 * 127) >> 8 = 89, 40 + 24 = 64, 40 + 9 = 49, 128 + 99 = 227.
    const uint32_t halfOut = pack(89, 64, 49, 227);
    std::vector<uint32_t> row = {0, 0, 0, 0, opaque, opaque, opaque, opaque, half, 0, opaque};
    const std::vector<uint32_t> want = {s, s, s, s, opaque, opaque, opaque, opaque, halfOut, s, opaque};
    std::vector<uint32_t> perPixel = row, oneColour = row;
    const std::vector<uint32_t> source(row.size(), s);
    Blend1MinDstA_1(perPixel.data(), source.data(), unsigned(row.size()));
    Blend1MinDstA_1(oneColour.data(), s, unsigned(row.size()));
    EXPECT_EQ(perPixel, want);
    EXPECT_EQ(oneColour, want);
}

TEST(BlendRows, EraseByCoverage)
{
    const uint32_t p = pack(200, 100, 50, 255);
    struct Case
    {
        const char* name;
        uint8_t coverage;
        uint32_t perPixel, oneByte;
    };
    const Case cases[] = {
        {"coverage 0 (one byte of 0 still scales by 255/256)", 0, p, pack(199, 99, 49, 254)},
        {"coverage 255", 255, 0, 0},
        // A row of 1s scales by 255/256, one byte of 1 by 254/256.
        {"coverage 1", 1, pack(199, 99, 49, 254), pack(198, 99, 49, 253)},
        {"coverage 128", 128, pack(100, 50, 25, 127), pack(99, 49, 24, 126)},
    };
    for (const Case& c : cases) {
        for (unsigned n : {1u, 4u, 9u}) {
            std::vector<uint32_t> perPixel(n, p), oneByte(n, p);
            const std::vector<uint8_t> coverage(n, c.coverage);
            Blend0_1MinSrcA(perPixel.data(), coverage.data(), n);
            Blend0_1MinSrcA(oneByte.data(), c.coverage, n);
            EXPECT_EQ(perPixel, std::vector<uint32_t>(n, c.perPixel)) << c.name << ", " << n << " pixels";
            EXPECT_EQ(oneByte, std::vector<uint32_t>(n, c.oneByte)) << c.name << ", " << n << " pixels";
        }
    }
}

// One marker stamp on a row, the main and low-order bytes, at the three
// wetness values that give strength bytes 6, 35 and 64.
TEST(BlendRows, MarkerDryBlend)
{
    const uint32_t ink = pack(200, 100, 50, 255);
    struct Case
    {
        const char* name;
        float wetness;
        uint32_t d, low;
        uint8_t coverage;
        uint32_t wantD, wantLow;
    };
    const Case cases[] = {
        {"wetness 0 over transparent", 0.0f, 0, 0, 255, pack(4, 2, 1, 5), pack(171, 85, 42, 244)},
        {"wetness 0.5 over transparent", 0.5f, 0, 0, 255, pack(27, 13, 6, 34), pack(60, 158, 207, 186)},
        {"wetness 1 over transparent", 1.0f, 0, 0, 255, pack(49, 24, 12, 63), pack(205, 230, 115, 128)},
        {"wetness 0.5 over white darkens", 0.5f, pack(255, 255, 255, 255), 0, 255, pack(247, 233, 227, 254),
         pack(129, 227, 19, 254)},
        {"wetness 0.5, a target darker than the ink keeps its colour", 0.5f, pack(10, 10, 10, 255), 0, 255,
         pack(10, 10, 10, 254), pack(27, 13, 6, 254)},
        {"wetness 1 at half coverage", 1.0f, 0, 0, 128, pack(24, 12, 6, 31), pack(255, 127, 63, 223)},
        {"wetness 0.5 with low-order bytes", 0.5f, pack(100, 50, 25, 128), pack(1, 2, 3, 4), 200,
         pack(110, 55, 27, 141), pack(174, 88, 174, 147)},
        {"coverage 0 leaves the pixel", 1.0f, pack(1, 2, 3, 4), pack(5, 6, 7, 8), 0, pack(1, 2, 3, 4),
         pack(5, 6, 7, 8)},
    };
    for (const Case& c : cases) {
        // The pixel sits after two uncovered ones: leading zero coverage is skipped.
        uint32_t d[3] = {7, 7, c.d}, low[3] = {9, 9, c.low};
        const uint32_t src[3] = {ink, 0, 0};
        const uint8_t coverage[3] = {0, 0, c.coverage};
        BlendMarker_Dry(d, low, src, coverage, c.wetness, 3);
        EXPECT_EQ(d[2], c.wantD) << c.name;
        EXPECT_EQ(low[2], c.wantLow) << c.name;
        EXPECT_EQ(d[0], 7u) << c.name;
        EXPECT_EQ(low[1], 9u) << c.name;
    }
}

// Wetness comes from brush settings: NaN and values below the range give no
// step, a huge one the strongest, and none is undefined.
TEST(BlendRows, MarkerWetnessOutsideRange)
{
    const struct
    {
        const char* name;
        float wetness;
        bool moves;
    } cases[] = {
        {"negative", -5.0f, false},
        {"NaN", std::numeric_limits<float>::quiet_NaN(), false},
        {"huge", 1e30f, true},
    };
    for (const auto& c : cases) {
        uint32_t d = 0, low = 0;
        const uint32_t ink = pack(200, 100, 50, 255);
        const uint8_t coverage = 255;
        BlendMarker_Dry(&d, &low, &ink, &coverage, c.wetness, 1);
        EXPECT_EQ(d != 0, c.moves) << c.name;
    }
}

} // namespace
