/*
 * Tests two helpers on small tables of cases: the check whether a 128 by 128 page, or a box in it,
 * holds one value, and the bilinear mixing of four neighbours with weights out of 256. The page
 * cases build a uniform page, plant at most one different element and put the same question to the
 * word and byte checks. The mixing cases compare bytes with results worked out by hand and words
 * with a per-byte formula, since the two truncate at different points.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PixelInterp.h"
#include "PixelSolid.h"
#include "ilTile.h"

namespace {

constexpr int kSide = 128;

// Whole pages and boxes, with one differing element placed where each stage
// of the test (corners, samples, full scan, box rows) has to find it.
TEST(PixelSolid, WordAndBytePages)
{
    struct Case
    {
        const char* name;
        int diffX, diffY; // -1: none
        bool useBox;
        ilTile box;
        bool solid;
    };
    // Covers columns 10 to 14 and rows 20 to 24, so a difference at (14, 24) lies inside and one
    // at (15, 24) outside.
    const ilTile box(10, 20, 0, 5, 5, 1);
    const Case cases[] = {
        {"uniform page", -1, -1, false, {}, true},
        {"last corner", 127, 127, false, {}, false},
        {"sample point", 63, 95, false, {}, false},
        {"found only by the scan", 77, 5, false, {}, false},
        {"next to the last element", 126, 127, false, {}, false},
        {"whole-page box is a whole page", 77, 5, true, ilTile(0, 0, 0, 128, 128, 1), false},
        {"box uniform, page not", 0, 0, true, box, true},
        {"box with a difference inside", 12, 22, true, box, false},
        {"box, difference at its far corner", 14, 24, true, box, false},
        {"box, difference just outside", 15, 24, true, box, true},
        {"box of 3 columns (no group of four)", 12, 21, true, ilTile(10, 20, 0, 3, 2, 1), false},
        {"empty box", 0, 0, true, ilTile(10, 20, 0, 0, 5, 1), true},
    };
    for (const Case& c : cases) {
        std::vector<unsigned int> words(kSide * kSide, 0x11223344u);
        std::vector<unsigned char> bytes(kSide * kSide, 0x5A);
        // A diffX of -1 alone marks a page without a difference. Otherwise (77, 5), for example,
        // lands at index 5 * 128 + 77 = 717.
        if (c.diffX >= 0) {
            words[size_t(c.diffY * kSide + c.diffX)] = 0x11223345u;
            bytes[size_t(c.diffY * kSide + c.diffX)] = 0x5B;
        }
        const ilTile* b = c.useBox ? &c.box : nullptr;
        EXPECT_EQ(IsSolidBig(words.data(), b), c.solid) << c.name;
        EXPECT_EQ(IsSolidSmall(bytes.data(), b), c.solid) << c.name;
    }
}

// Words that differ only in their top byte (alpha) are different values.
TEST(PixelSolid, WordsDifferingInTheTopByte)
{
    std::vector<unsigned int> words(kSide * kSide, 0x00FFFFFFu);
    words[5000] = 0xFFFFFFFFu;
    EXPECT_FALSE(IsSolidBig(words.data(), nullptr));
}

TEST(PixelInterp, Bytes)
{
    const struct
    {
        const char* name;
        unsigned char top[2], bottom[2];
        unsigned char fx, fy, expected;
    } cases[] = {
        {"half way across", {0, 255}, {0, 255}, 128, 0, 127},
        {"weights 0 give the top left", {9, 200}, {100, 100}, 0, 0, 9},
        // (192 * (10 * 192 + 250 * 64) + 64 * (90 * 192 + 30 * 64)) >> 16 = 71
        {"all four", {10, 250}, {90, 30}, 64, 64, 71},
        {"truncated once at the end", {255, 255}, {255, 255}, 255, 255, 255},
    };
    BeginInterp();
    for (const auto& c : cases) {
        unsigned char out = 0;
        BilinearInterp(c.top, c.bottom, c.fx, c.fy, &out);
        // EXPECT does not leave the test on a failure, so EndInterp below is still reached.
        EXPECT_EQ(out, c.expected) << c.name;
    }
    EndInterp();
}

TEST(PixelInterp, Words)
{
    unsigned int top[2] = {0x80FF4010u, 0x00000000u}, bottom[2] = {0xFFFFFFFFu, 0x01020304u};
    unsigned int out = 0;
    BilinearInterp(top, bottom, 0, 0, &out);
    EXPECT_EQ(out, top[0]);
    // Per byte: horizontal, truncated, then vertical, truncated.
    BilinearInterp(top, bottom, 128, 64, &out);
    // For the lowest byte, the top row gives 16 * 128 >> 8 = 8, the bottom row (255 + 4) * 128 >>
    // 8 = 129, and together (8 * 192 + 129 * 64) >> 8 = 38.
    unsigned int want = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto at = [&](unsigned int p) { return (p >> shift) & 0xFF; };
        const unsigned int t = (at(top[0]) * 128 + at(top[1]) * 128) >> 8;
        const unsigned int b = (at(bottom[0]) * 128 + at(bottom[1]) * 128) >> 8;
        want |= ((t * 192 + b * 64) >> 8) << shift;
    }
    EXPECT_EQ(out, want);
}

} // namespace
