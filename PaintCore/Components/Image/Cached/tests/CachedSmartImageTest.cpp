#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "../../Smart/tests/SmartTestSupport.h"
#include "CachedSmartImage.h"

namespace {

using CachedSmartImageTest = SmartImageFixture;

// One row of a mask image as bytes.
std::vector<int> maskRow(ilImage* mask, int y, int x0, int count)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    EXPECT_EQ(mask->getSubTile3D(x0, y, 0, count, 1, 1, bytes.data(), x0, y, 0, count, 1, 1, nullptr), ilOKAY);
    return std::vector<int>(bytes.begin(), bytes.end());
}

void setRun(ilImage* mask, int y, int from, int to, uint8_t value)
{
    std::vector<uint8_t> bytes(size_t(to - from), value);
    ASSERT_EQ(mask->setSubTile3D(from, y, 0, to - from, 1, 1, bytes.data(), from, y, 0, to - from, 1, 1, nullptr),
              ilOKAY);
}

int pins(ilSmartImage* image, int x, int y)
{
    return dataAt(image, x, y)->m_pinCount;
}

TEST_F(CachedSmartImageTest, AddressesStepByPixelSizeAlongRowsAndColumns)
{
    struct Case { const char* name; SmartImageRef image; ptrdiff_t alongRow, alongColumn; };
    const Case cases[] = {
        {"one-byte mask", maskImage(), 1, 128},
        {"four-byte colour", colourImage(), 4, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CachedSmartImage cache(c.image.get(), 10, -300);
        // Offset pixel (15, -280) is image pixel (5, 20), inside page (0, 0).
        uint8_t* at = cache.GetPixel(15, -280);
        EXPECT_EQ(cache.GetPixel(16, -280) - at, c.alongRow);
        EXPECT_EQ(cache.GetPixel(15, -279) - at, c.alongColumn);
        at[0] = 200;
        cache.CleanupPages();
        uint32_t word = 0;
        ASSERT_EQ(c.image->getSubTile3D(5, 20, 0, 1, 1, 1, &word, 5, 20, 0, 1, 1, 1, nullptr), ilOKAY);
        EXPECT_EQ(word & 0xffu, 200u);
    }
}

TEST_F(CachedSmartImageTest, TheThirtyThirdPageReplacesTheFirstSetUp)
{
    SmartImageRef image = maskImage();
    {
        CachedSmartImage cache(image.get(), 0, 0);
        // Negative origins too: page k lies at x = 128 * (k - 16).
        for (int k = 0; k < 32; ++k)
            *cache.GetPixel(128 * (k - 16), 7) = uint8_t(k);
        for (int k = 0; k < 32; ++k)
            ASSERT_EQ(pins(image.get(), 128 * (k - 16), 7), 1) << k;

        *cache.GetPixel(128 * 16, 7) = 32;
        EXPECT_EQ(pins(image.get(), 128 * -16, 7), 0);
        for (int k = 1; k <= 32; ++k)
            ASSERT_EQ(pins(image.get(), 128 * (k - 16), 7), 1) << k;
        // Going back to a cached page locks nothing new.
        *cache.GetPixel(128 * (3 - 16) + 1, 7) = 99;
        for (int k = 1; k <= 32; ++k)
            ASSERT_EQ(pins(image.get(), 128 * (k - 16), 7), 1) << k;
    }
    for (int k = 0; k <= 32; ++k)
        ASSERT_EQ(pins(image.get(), 128 * (k - 16), 7), 0) << k;
    EXPECT_EQ(maskRow(image.get(), 7, 128 * -16, 1)[0], 0);
    EXPECT_EQ(maskRow(image.get(), 7, 128 * 16, 1)[0], 32);
    EXPECT_EQ(maskRow(image.get(), 7, 128 * (3 - 16) + 1, 1)[0], 99);
}

TEST_F(CachedSmartImageTest, APixelBeyondTheLimitsGetsAScratchPixel)
{
    m_expectLatch = true;
    SmartImageRef image = maskImage();
    CachedSmartImage cache(image.get(), 0, 0);
    uint8_t* scratch = cache.GetPixel(200000, 0);
    ASSERT_NE(scratch, nullptr);
    EXPECT_EQ(*scratch, 0);
    *scratch = 5;
    EXPECT_EQ(*cache.GetPixel(200000, 0), 0);
}

// A two-row (or wider) 0/255 mask, smoothed with threshold 128.  Where the image
// is 0 the result is the ramp itself.
TEST_F(CachedSmartImageTest, EdgeSmoothingRampsOverTheSteps)
{
    struct Run { int y, from, to; };
    struct Case {
        const char* name;
        std::vector<Run> set;
        ilTile tile;
        int row, x0;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"row r from 13 over row r + 1 from 10: ramp 63, 127, 191", {{0, 13, 40}, {1, 10, 40}},
         ilTile(0, 0, 0, 40, 2, 1), 0, 9, {0, 63, 127, 191, 255}},
        {"row r from 10 over row r + 1 from 5: ramp of five", {{0, 10, 40}, {1, 5, 40}}, ilTile(0, 0, 0, 40, 2, 1),
         0, 4, {0, 42, 85, 127, 170, 212, 255}},
        // (1 - t) * 255 in single precision: 2/3 gives 169.99998.
        {"ramp down where the upper row ends first", {{0, 0, 20}, {1, 0, 25}}, ilTile(0, 0, 0, 40, 2, 1), 0, 19,
         {255, 212, 169, 127, 84, 42, 0}},
        {"a one-row stretch up to the tile's end writes nothing", {{1, 20, 40}}, ilTile(0, 0, 0, 40, 2, 1), 0, 15,
         std::vector<int>(25, 0)},
        {"columns: a step down the rows ramps up column 2", {{0, 3, 4}, {1, 3, 4}, {2, 3, 4}, {3, 2, 4}},
         ilTile(0, 0, 0, 4, 4, 1), -1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmartImageRef mask = maskImage();
        for (const Run& run : c.set)
            setRun(mask.get(), run.y, run.from, run.to, 255);
        CachedSmartImage cache(mask.get(), 0, 0);
        cache.AntiAliasEdges(128, c.tile);
        cache.CleanupPages();
        if (c.row >= 0) {
            EXPECT_EQ(maskRow(mask.get(), c.row, c.x0, int(c.expected.size())), c.expected);
            continue;
        }
        // Column 3 is set from row 0, column 2 from row 3: column 2 rises 63,
        // 127, 191 over rows 0 .. 2 (the first two columns are not examined).
        std::vector<int> column;
        for (int y = 0; y < 4; ++y)
            column.push_back(maskRow(mask.get(), y, 2, 1)[0]);
        EXPECT_EQ(column, (std::vector<int>{63, 127, 191, 255}));
    }
}

TEST_F(CachedSmartImageTest, TheFirstColumnPairIsNeverExamined)
{
    for (int width : {2, 3}) {
        SCOPED_TRACE(width);
        SmartImageRef mask = maskImage();
        // Column 1 set from row 0, column 0 from row 3: a step between the
        // first two columns only.  Examined, it would ramp column 0 up over
        // rows 0 .. 2; the row pass alone gives row 2 its 127.
        for (int y = 0; y < 4; ++y)
            setRun(mask.get(), y, y < 3 ? 1 : 0, 2, 255);
        CachedSmartImage cache(mask.get(), 0, 0);
        cache.AntiAliasEdges(128, ilTile(0, 0, 0, width, 4, 1));
        cache.CleanupPages();
        std::vector<int> column;
        for (int y = 0; y < 4; ++y)
            column.push_back(maskRow(mask.get(), y, 0, 1)[0]);
        EXPECT_EQ(column, (std::vector<int>{0, 0, 127, 255}));
    }
}

TEST_F(CachedSmartImageTest, SmoothingNeverLowersTheMask)
{
    SmartImageRef mask = maskImage();
    setRun(mask.get(), 0, 0, 40, 100);
    setRun(mask.get(), 0, 10, 40, 255);
    setRun(mask.get(), 1, 5, 40, 255);
    CachedSmartImage cache(mask.get(), 0, 0);
    cache.AntiAliasEdges(128, ilTile(0, 0, 0, 40, 2, 1));
    cache.CleanupPages();
    // 100 under a ramp: e + 100 * (255 - e) / 255, at least both.
    const std::vector<int> row = maskRow(mask.get(), 0, 0, 12);
    for (int x = 0; x < 10; ++x)
        EXPECT_GE(row[size_t(x)], 100) << x;
    EXPECT_GT(row[9], 212);
    EXPECT_EQ(row[10], 255);
}

} // namespace

// Masks of every kind of step, over several pages and negative coordinates:
// shapes whose rows repeat the row above (a polygon's inside), rows that
// shift by a few pixels (a slanted edge), and noise of any value.  Their
// smoothed bytes are pinned by digest, so a faster walk that changes a single
// byte fails.
TEST_F(CachedSmartImageTest, SmoothedMasksKeepEveryByte)
{
    struct Case { const char* name; unsigned seed; int repeatPercent; bool noise; int threshold; uint64_t digest; };
    const Case cases[] = {
        {"blocks whose rows mostly repeat", 1, 90, false, 128, 15487845015750441091ull},
        {"slanted runs on every row", 2, 0, false, 128, 16752815318612422506ull},
        {"noise of every value", 3, 50, true, 1, 2142255878010445038ull},
        {"noise at a high threshold", 4, 20, true, 200, 10307383329276960897ull},
    };
    const ilTile tile(-150, -40, 0, 420, 300, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmartImageRef mask = maskImage();
        std::mt19937 rng(c.seed);
        std::vector<uint8_t> row(size_t(tile.nx), 0);
        int from = 40, to = 300;
        for (int y = tile.y; y < tile.y + tile.ny; ++y) {
            if (int(rng() % 100) >= c.repeatPercent) {
                if (c.noise) {
                    for (uint8_t& v : row)
                        v = rng() % 3 == 0 ? uint8_t(rng()) : v;
                } else {
                    from = std::max(0, std::min(tile.nx - 2, from + int(rng() % 9) - 4));
                    to = std::max(from + 1, std::min(tile.nx, to + int(rng() % 9) - 4));
                    std::fill(row.begin(), row.end(), uint8_t(0));
                    std::fill(row.begin() + from, row.begin() + to, uint8_t(255));
                }
            }
            ASSERT_EQ(mask->setSubTile3D(tile.x, y, 0, tile.nx, 1, 1, row.data(), tile.x, y, 0, tile.nx, 1, 1,
                                         nullptr),
                      ilOKAY);
        }
        {
            CachedSmartImage cache(mask.get(), 0, 0);
            cache.AntiAliasEdges(uint8_t(c.threshold), tile);
        }
        uint64_t digest = 1469598103934665603ull;
        for (int y = tile.y - 1; y <= tile.y + tile.ny; ++y)
            for (int v : maskRow(mask.get(), y, tile.x - 1, tile.nx + 2))
                digest = (digest ^ uint64_t(v)) * 1099511628211ull;
        EXPECT_EQ(digest, c.digest);
    }
}
