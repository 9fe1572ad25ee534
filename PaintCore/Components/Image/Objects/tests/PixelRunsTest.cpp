/*
 * Checks the routines that keep runs of 32-bit pixels validly premultiplied, meaning that no
 * colour exceeds its alpha, and the ones that classify and copy whole pages. AnalyseAlphas grades
 * a run, and ForcePixelsAlphaValid picks its repair by that grade, so the repair test analyses its
 * output again. The page tests use 128 * 128 = 16384 pixels and watch the element just past the
 * end.
 */
#include "ilPixelRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Pixels = std::vector<unsigned>;

// Red sits in the low byte and alpha in the high one. Each argument must be 0 to 255, or it spills
// into the next channel.
constexpr unsigned rgba(unsigned r, unsigned g, unsigned b, unsigned a)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}

TEST(PixelRuns, AnalyseAlphasClassifiesTheWorstPixel)
{
    struct Case { const char* name; Pixels run; int expected; };
    // An excess of 1 or 2 over alpha is slight, 3 or more is too much, and the worst pixel decides
    // for the run. The all-zero class needs both a bad pixel and alpha 0 throughout: one alpha of
    // 50 turns it into ilAlphasTooLow. A run without a bad pixel is valid, even an empty one.
    const Case cases[] = {
        {"empty run", {}, ilAlphasValid},
        {"all valid", {rgba(10, 10, 10, 10), rgba(0, 0, 0, 0), rgba(255, 3, 7, 255)}, ilAlphasValid},
        {"red 12 over alpha 10", {rgba(5, 5, 5, 200), rgba(12, 0, 0, 10)}, ilAlphasSlightlyLow},
        {"blue over by exactly 2", {rgba(0, 0, 12, 10)}, ilAlphasSlightlyLow},
        {"green over by 3", {rgba(0, 13, 0, 10)}, ilAlphasTooLow},
        {"red 200 over alpha 10", {rgba(200, 0, 0, 10)}, ilAlphasTooLow},
        {"red 200 over alpha 0, all alphas 0", {rgba(200, 0, 0, 0), rgba(0, 0, 0, 0)}, ilAlphasAllZero},
        {"bad pixel with alpha 0 beside an alpha 50", {rgba(200, 0, 0, 0), rgba(1, 1, 1, 50)}, ilAlphasTooLow},
        {"slight and large faults together", {rgba(11, 0, 0, 10), rgba(0, 0, 90, 10)}, ilAlphasTooLow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AnalyseAlphas(c.run.data(), static_cast<int>(c.run.size())), c.expected);
    }
}

TEST(PixelRuns, ForcePixelsAlphaValidRepairsByClass)
{
    struct Case { const char* name; Pixels in; Pixels out; };
    // Slight faults raise alpha to the largest colour, 10 to 12. With all alphas 0 each pixel
    // becomes opaque, black ones too. Otherwise each colour is scaled by alpha / 255 and
    // truncated: 200 * 10 / 255 = 7.8 gives 7, and 100 * 128 / 255 = 50.2 gives 50. That repair
    // also changes pixels which were valid before.
    const Case cases[] = {
        {"valid run unchanged", {rgba(10, 20, 30, 40)}, {rgba(10, 20, 30, 40)}},
        {"slightly low alphas are bumped, colour kept",
         {rgba(12, 11, 0, 10), rgba(3, 4, 5, 9)},
         {rgba(12, 11, 0, 12), rgba(3, 4, 5, 9)}},
        {"all transparent with colour becomes opaque",
         {rgba(200, 0, 0, 0), rgba(0, 0, 0, 0)},
         {rgba(200, 0, 0, 255), rgba(0, 0, 0, 255)}},
        {"other faults: the whole run is premultiplied",
         {rgba(200, 0, 0, 10), rgba(100, 100, 100, 128), rgba(9, 8, 7, 255), rgba(50, 60, 70, 0)},
         {rgba(7, 0, 0, 10), rgba(50, 50, 50, 128), rgba(9, 8, 7, 255), rgba(0, 0, 0, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pixels run = c.in;
        ForcePixelsAlphaValid(run.data(), static_cast<int>(run.size()));
        EXPECT_EQ(run, c.out);
        EXPECT_EQ(AnalyseAlphas(run.data(), static_cast<int>(run.size())), ilAlphasValid);
    }
}

// The single-precision formula must not drift at the ends of the alpha range.
TEST(PixelRuns, PreMultiplyKeepsOpaqueAndClearsTransparentPixels)
{
    Pixels opaque, transparent;
    // Covers each colour value at both ends. Because results are truncated, a product slightly
    // below c at alpha 255 would come out as c - 1.
    for (unsigned c = 0; c < 256; ++c) {
        opaque.push_back(rgba(c, 255 - c, c, 255));
        transparent.push_back(rgba(c, 255 - c, c, 0));
    }
    Pixels out = opaque;
    PreMultiplyPixels(out.data(), static_cast<int>(out.size()));
    EXPECT_EQ(out, opaque);

    out = transparent;
    PreMultiplyPixels(out.data(), static_cast<int>(out.size()));
    EXPECT_EQ(out, Pixels(256, 0u));
}

TEST(PixelRuns, BumpAndForceAlphaOneTouchOnlyAlpha)
{
    Pixels run = {rgba(30, 40, 50, 20), rgba(1, 2, 3, 4), rgba(0, 0, 0, 0)};
    // Only the first pixel is at fault: its alpha 20 rises to its largest colour, 50. The second
    // has alpha 4 above its colours and stays.
    BumpBadAlphas(run.data(), 3);
    EXPECT_EQ(run, (Pixels{rgba(30, 40, 50, 50), rgba(1, 2, 3, 4), rgba(0, 0, 0, 0)}));

    // A count of 2 leaves the third pixel alone, which the single-pixel call then changes.
    ForcePixelsAlphaOne(run.data(), 2);
    EXPECT_EQ(run, (Pixels{rgba(30, 40, 50, 255), rgba(1, 2, 3, 255), rgba(0, 0, 0, 0)}));
    ForcePixelAlphaOne(&run[2]);
    EXPECT_EQ(run[2], rgba(0, 0, 0, 255));
}

TEST(PixelRuns, TestTransBigClassifiesWholePagesByAlpha)
{
    const ilTile wholePage(0, 0, 0, 128, 128, 1);
    const ilTile quarterPage(0, 0, 0, 64, 64, 1);
    struct Case {
        const char* name;
        unsigned fill;
        int oddIndex;        // -1: none
        unsigned oddPixel;
        const ilTile* part;
        int expected;
    };
    // Indexes count row by row, so 5000 is x 8, y 39, and 16383 is the last corner. The odd pixels
    // lie both on and off the positions sampled first, so a quick sample cannot settle the answer.
    // Clear and opaque need exact alphas of 0 and 255 throughout; 1 or 254 already makes the page
    // mixed.
    const Case cases[] = {
        {"clear page", rgba(0, 0, 0, 0), -1, 0, nullptr, ilTransClear},
        {"clear by alpha, whatever the colour", rgba(9, 9, 9, 0), -1, 0, nullptr, ilTransClear},
        {"opaque page", rgba(1, 2, 3, 255), -1, 0, nullptr, ilTransOpaque},
        {"the whole page given as part", rgba(1, 2, 3, 255), -1, 0, &wholePage, ilTransOpaque},
        {"a smaller part is never classified", rgba(0, 0, 0, 0), -1, 0, &quarterPage, ilTransMixed},
        {"first pixel half transparent", rgba(0, 0, 0, 255), 0, rgba(0, 0, 0, 128), nullptr, ilTransMixed},
        {"sampled corner differs", rgba(0, 0, 0, 255), 16383, rgba(0, 0, 0, 0), nullptr, ilTransMixed},
        {"unsampled pixel differs", rgba(0, 0, 0, 0), 5000, rgba(0, 0, 0, 1), nullptr, ilTransMixed},
        {"last pixel of a scanned block differs", rgba(0, 0, 0, 255), 255, rgba(0, 0, 0, 254), nullptr,
         ilTransMixed},
        {"unsampled pixel of the last block differs", rgba(0, 0, 0, 0), 16382, rgba(0, 0, 0, 128), nullptr,
         ilTransMixed},
        {"colour change alone is not a difference", rgba(0, 0, 0, 255), 5000, rgba(7, 7, 7, 255),
         nullptr, ilTransOpaque},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pixels page(128 * 128, c.fill);
        if (c.oddIndex >= 0)
            page[c.oddIndex] = c.oddPixel;
        EXPECT_EQ(TestTransBig(page.data(), c.part), c.expected);
    }
}

TEST(PixelRuns, PageCopiesMoveExactlyOnePage)
{
    const unsigned guard = 0xdeadbeef;
    // dst has one extra element as a guard: 16384 pixels of 4 bytes are 64K, and a longer copy
    // would overwrite it.
    std::vector<unsigned> src(16384), dst(16385, guard);
    // Multiplying by an odd number modulo 2^32 gives each index a different value, so a misplaced
    // pixel cannot go unnoticed.
    for (unsigned i = 0; i < src.size(); ++i)
        src[i] = i * 2654435761u;
    Copy64K(dst.data(), src.data());
    EXPECT_TRUE(std::equal(src.begin(), src.end(), dst.begin()));
    EXPECT_EQ(dst.back(), guard);

    // The two guards differ, so copying one byte too many would put 0x55 where 0xaa is expected.
    std::vector<unsigned char> small(16385, 0x55), copy(16385, 0xaa);
    Set16K(small.data(), 0x7f);
    EXPECT_EQ(std::count(small.begin(), small.end(), 0x7f), 16384);
    EXPECT_EQ(small.back(), 0x55);
    Copy16K(copy.data(), small.data());
    EXPECT_EQ(std::count(copy.begin(), copy.end(), 0x7f), 16384);
    EXPECT_EQ(copy.back(), 0xaa);
}

} // namespace
