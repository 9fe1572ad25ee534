/*
 * Checks the smart image flood fill, from its coverage table up to whole fills over paged images.
 * The table test calls buildCoverageTable on its own; the fill tests hand a source and a mask to
 * setImages, choose a seed with setAnchorPoint, run apply and look at the result. Random mazes are
 * judged against a separate breadth-first search, the other fills by chosen pixels, page states or
 * return values. Images and anchor have to be set before apply, which is expected to return false
 * without them. Tests that leave the tolerance alone run at the default of 32.
 */
#include "SmartImageFloodFillAlg.h"

#include <deque>
#include <string>

#include "FillTestSupport.h"
#include "PageData.h"
#include "SmartImgPage.h"

namespace {

using PageFill = FillFixture;

// One row of the table test: the table built for tolerance must hold coverage, 0 to 255, at index
// distance.
struct CoverageCase {
    const char* name;
    unsigned char tolerance;
    int distance;
    int coverage;
};

// The rows pin the ends of the falloff. Coverage must be 0 at 128 above the tolerance, which is
// 160 for 32 and 129 for 1, and with 200 it is full up to 168, 32 below the tolerance. The
// tolerance itself is no cut: distance 32 at tolerance 32 still gets 204.
TEST(SmartImageFloodFillTable, CoverageByDistance)
{
    const CoverageCase cases[] = {
        {"tolerance 32, the seed colour", 32, 0, 255},  {"tolerance 32, distance 31", 32, 31, 206},
        {"tolerance 32, distance 32", 32, 32, 204},     {"tolerance 32, distance 160", 32, 160, 0},
        {"tolerance 32, distance 255", 32, 255, 0},     {"tolerance 1, distance 1", 1, 1, 254},
        {"tolerance 1, distance 129", 1, 129, 0},       {"tolerance 200, full to 168", 200, 168, 255},
        {"tolerance 200, falling after 168", 200, 169, 253},
    };
    for (const CoverageCase& c : cases) {
        // One entry for each distance a byte can hold, filled by the call in a buffer the test
        // owns.
        unsigned char table[256];
        SmartImageFloodFillAlg::buildCoverageTable(c.tolerance, table);
        EXPECT_EQ(int(table[c.distance]), c.coverage) << c.name;
    }
    // No setTolerance call here: a new object must already carry a usable table.
    SmartImageFloodFillAlg fill;
    EXPECT_EQ(fill.tolerance(), 32);
    EXPECT_EQ(int(fill.coverage(31)), 206) << "the default table is built for 32";
}

// A grid of walls (black) and passages (white) that a plain breadth-first
// fill over 4 neighbours solves independently.
struct Maze {
    // The corner may be negative. pixels holds width * height values, row by row from that corner.
    int x0, y0, width, height;
    std::vector<uint32_t> pixels;

    // Takes image coordinates and checks no range. In a maze at (-77, 35) that is 530 wide, pixel
    // (-75, 36) has index 1 * 530 + 2 = 532.
    uint32_t& at(int x, int y) { return pixels[size_t(y - y0) * size_t(width) + size_t(x - x0)]; }
    ilTile box() const { return ilTile(x0, y0, 0, width, height, 1); }

    // 255 where the seed's colour reaches over the 4 neighbours, else 0.
    std::vector<uint8_t> breadthFirst(int sx, int sy)
    {
        std::vector<uint8_t> reached(pixels.size(), 0);
        const uint32_t colour = at(sx, sy);
        std::deque<std::pair<int, int>> queue{{sx, sy}};
        // A cell is marked when it is queued, not when it is taken out, so no cell enters the
        // queue twice.
        reached[size_t(sy - y0) * size_t(width) + size_t(sx - x0)] = 255;
        while (!queue.empty()) {
            // Copied by value, since pop_front destroys the front element.
            const auto [x, y] = queue.front();
            queue.pop_front();
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& s : steps) {
                const int nx = x + s[0], ny = y + s[1];
                // Neighbours beyond the maze are dropped before they are used as an index.
                if (nx < x0 || ny < y0 || nx >= x0 + width || ny >= y0 + height)
                    continue;
                uint8_t& r = reached[size_t(ny - y0) * size_t(width) + size_t(nx - x0)];
                if (r || at(nx, ny) != colour)
                    continue;
                r = 255;
                queue.emplace_back(nx, ny);
            }
        }
        return reached;
    }
};

// Gives the same maze for the same arguments, as the random numbers come only from seed. Single
// pixels are drawn first and whole blocks painted over them, so the share of walls is only roughly
// wallPercent.
Maze randomMaze(int x0, int y0, int width, int height, int wallPercent, uint32_t seed)
{
    Maze maze{x0, y0, width, height, std::vector<uint32_t>(size_t(width) * size_t(height), kWhite)};
    uint32_t state = seed;
    auto next = [&state] {
        // Unsigned arithmetic wraps modulo 2^32. The shift then drops the lowest bits, which
        // repeat with short periods in such a generator.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (uint32_t& p : maze.pixels)
        p = int(next() % 100) < wallPercent ? kBlack : kWhite;
    // Whole pages of one colour, decided in one step, among the pixel pages.
    for (int py = 0; py < height / 128; ++py) {
        for (int px = 0; px < width / 128; ++px) {
            // Of the six outcomes, 0 paints the block white, 1 paints it black and the other four
            // keep its pixels.
            const uint32_t kind = next() % 6;
            if (kind > 1)
                continue;
            // The first page edge at or after x0, then px pages on. The inner + 128 is needed
            // because % keeps the sign: -77 % 128 is -77, which becomes 51 and leaves 77 to add,
            // so the first block starts at 0. An x0 already on an edge adds 0.
            const int bx = x0 + ((128 - ((x0 % 128) + 128) % 128) % 128) + px * 128;
            const int by = y0 + ((128 - ((y0 % 128) + 128) % 128) % 128) + py * 128;
            // The last block of an unaligned maze can stick out, so painting is clipped: with x0
            // -77 and width 530 the fourth block spans 384 to 511, but the maze ends at 452.
            for (int y = by; y < by + 128 && y < y0 + height; ++y) {
                for (int x = bx; x < bx + 128 && x < x0 + width; ++x)
                    maze.at(x, y) = kind == 0 ? kWhite : kBlack;
            }
        }
    }
    return maze;
}

struct MazeCase {
    const char* name;
    int x0, y0, width, height, wallPercent;
    uint32_t seed;
};

// At tolerance 0 the fill may cross only the seed's exact colour, which is the rule breadthFirst
// applies, so both must reach the same pixels.
TEST_F(PageFill, RandomMazesAtToleranceZeroMatchBreadthFirst)
{
    const MazeCase cases[] = {
        {"one page", 0, 0, 128, 128, 30, 1},
        {"sparse walls across pages", 0, 0, 700, 500, 25, 2},
        {"dense walls, unaligned origin", -77, 35, 530, 410, 38, 3},
        {"near percolation", 128, -256, 600, 600, 40, 4},
        {"larger than the page budget", 0, 0, 3072, 3072, 30, 5},
    };
    for (const MazeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Maze maze = randomMaze(c.x0, c.y0, c.width, c.height, c.wallPercent, c.seed);
        const int sx = c.x0 + c.width / 2, sy = c.y0 + c.height / 2;
        // The middle may have been drawn as a wall. This has to come before write and
        // breadthFirst, so that the image and the expected result share the white seed.
        maze.at(sx, sy) = kWhite;
        // Read before the source is written, so pages swapped out during the writing count too.
        const uint32_t swapped = SmartImageCache::GetInstance()->GetSwapOutCount();
        SmartImageRef source = colourImage();
        write(source.get(), maze.box(), maze.pixels.data());
        SmartImageRef target = maskImage();
        target->SetBounds_(maze.box(), 0);

        SmartImageFloodFillAlg fill;
        ASSERT_TRUE(fill.setImages(source.get(), target.get()));
        ASSERT_TRUE(fill.setAnchorPoint(sx, sy));
        fill.setTolerance(0);
        ASSERT_TRUE(fill.apply());

        // Four bytes a pixel: the 3072 square maze takes 37748736 bytes.
        if (size_t(c.width) * size_t(c.height) * 4 > SmartImageCache::kMinBudget) {
            EXPECT_GT(SmartImageCache::GetInstance()->GetSwapOutCount(), swapped) << "pages went to the swap file";
        }
        const std::vector<uint8_t> expected = maze.breadthFirst(sx, sy);
        const std::vector<uint8_t> mask = readMask(target.get(), maze.box());
        size_t wrong = 0, first = 0, walls = 0;
        for (size_t i = 0; i < mask.size(); ++i) {
            // wrong++ runs only on a mismatch, so first keeps the index of the earliest one.
            // Partial coverage counts as not reached.
            if ((mask[i] == 255) != (expected[i] == 255) && wrong++ == 0)
                first = i;
            // The comparison above would accept a wall with coverage 204, as neither side is 255,
            // so covered walls are counted separately.
            if (maze.pixels[i] == kBlack && mask[i] != 0)
                ++walls;
        }
        EXPECT_EQ(wrong, 0u) << "first at (" << c.x0 + int(first % size_t(c.width)) << ", "
                             << c.y0 + int(first / size_t(c.width)) << ")";
        EXPECT_EQ(walls, 0u) << "walls get no coverage";
    }
}

// A wall across the image with one gap of one pixel, at several places
// relative to the page grid.
TEST_F(PageFill, AOnePixelGapIsPassed)
{
    // Rows 127 and 128 lie on either side of a page edge, 5 and 200 within a page.
    const int gaps[] = {5, 127, 128, 200};
    for (int gap : gaps) {
        SCOPED_TRACE("gap at y " + std::to_string(gap));
        Maze maze{0, 0, 300, 256, std::vector<uint32_t>(300 * 256, kWhite)};
        for (int y = 0; y < 256; ++y)
            maze.at(150, y) = y == gap ? kWhite : kBlack;
        SmartImageRef source = colourImage();
        write(source.get(), maze.box(), maze.pixels.data());
        SmartImageRef target = maskImage();
        SmartImageFloodFillAlg fill;
        ASSERT_TRUE(fill.setImages(source.get(), target.get()));
        ASSERT_TRUE(fill.setAnchorPoint(10, 10));
        fill.setTolerance(0);
        ASSERT_TRUE(fill.apply());
        const std::vector<uint8_t> mask = readMask(target.get(), maze.box());
        EXPECT_EQ(mask[size_t(gap) * 300 + 150], 255) << "the gap";
        // Pixel (290, 250). The wall runs the full height, so a fill from (10, 10) can get here
        // only through the gap.
        EXPECT_EQ(mask[250 * 300 + 290], 255) << "beyond the wall";
        EXPECT_EQ(mask[size_t(gap == 5 ? 100 : 3) * 300 + 150], 0) << "the wall";
    }
}

// A one-colour image must leave the mask as solid pages, not as pages of equal pixels. The size is
// a whole number of pages, 1024 / 128 = 8 each way, so no page is partly covered and all 8 * 8 =
// 64 must be solid at 255.
TEST_F(PageFill, AUniformAreaGivesSolidTargetPages)
{
    SmartImageRef source = colourImage();
    const uint32_t blue = 0xffff2000u;
    ASSERT_EQ(source->fillTile3D(0, 0, 0, 1024, 1024, 1, &blue, nullptr, nullptr), ilOKAY);
    SmartImageRef target = maskImage();
    target->SetBounds_(ilTile(0, 0, 0, 1024, 1024, 1), 0);
    SmartImageFloodFillAlg fill;
    ASSERT_TRUE(fill.setImages(source.get(), target.get()));
    ASSERT_TRUE(fill.setAnchorPoint(700, 300));
    ASSERT_TRUE(fill.apply());
    int solid = 0;
    for (int py = 0; py < 1024; py += 128) {
        for (int px = 0; px < 1024; px += 128) {
            const PageData* data = target->pageTable().FindPageFromOrigin(px, py, 0)->data();
            if (data->m_state == PageData::Solid && data->solidPixel() == 255)
                ++solid;
        }
    }
    EXPECT_EQ(solid, 64);
}

// distance is how far the column is from the seed colour; passes tells whether the area behind it
// must be filled.
struct StepCase {
    const char* name;
    int distance;
    bool passes;
};

// A column at a given distance between two areas of the seed colour, at the
// default tolerance of 32.
TEST_F(PageFill, ThePassingDistanceIsBelowTheTolerance)
{
    const StepCase cases[] = {{"distance 31 passes", 31, true}, {"distance 32 stops", 32, false}};
    for (const StepCase& c : cases) {
        Maze maze{0, 0, 60, 20, std::vector<uint32_t>(60 * 20, kWhite)};
        // Only the lowest byte moves away from 255: distance 31 gives 224, or 0xffffffe0, and
        // distance 32 gives 223.
        for (int y = 0; y < 20; ++y)
            maze.at(30, y) = 0xff000000u | 0x00ffff00u | uint32_t(255 - c.distance);
        SmartImageRef source = colourImage();
        write(source.get(), maze.box(), maze.pixels.data());
        SmartImageRef target = maskImage();
        SmartImageFloodFillAlg fill;
        ASSERT_TRUE(fill.setImages(source.get(), target.get()));
        ASSERT_TRUE(fill.setAnchorPoint(5, 10));
        ASSERT_TRUE(fill.apply());
        const std::vector<uint8_t> mask = readMask(target.get(), maze.box());
        // The column gets coverage in both cases, even where the fill stops. Only the pixel behind
        // it, at x 50, tells whether the fill went through.
        EXPECT_EQ(mask[10 * 60 + 30], c.distance == 31 ? 206 : 204) << c.name;
        EXPECT_EQ(mask[10 * 60 + 50], c.passes ? 255 : 0) << c.name;
    }
}

// The source covers x 10 to 109 and y 20 to 69. Refused anchors must also leave apply without a
// seed.
TEST_F(PageFill, SeedsOutsideTheSourceAreRefused)
{
    SmartImageRef source = colourImage();
    ASSERT_EQ(source->fillTile3D(10, 20, 0, 100, 50, 1, &kWhite, nullptr, nullptr), ilOKAY);
    SmartImageRef target = maskImage();
    SmartImageFloodFillAlg fill;
    EXPECT_FALSE(fill.setAnchorPoint(15, 25)) << "before the images";
    EXPECT_FALSE(fill.apply());
    ASSERT_TRUE(fill.setImages(source.get(), target.get()));
    // One pixel beyond each of the four sides, then a point far from the image.
    const int outside[][2] = {{9, 25}, {110, 25}, {15, 19}, {15, 70}, {-100000, -100000}};
    for (const auto& p : outside)
        EXPECT_FALSE(fill.setAnchorPoint(p[0], p[1])) << p[0] << ", " << p[1];
    EXPECT_FALSE(fill.apply()) << "no anchor";
    // The last pixel inside: 10 + 100 - 1 and 20 + 50 - 1.
    EXPECT_TRUE(fill.setAnchorPoint(109, 69));
    EXPECT_TRUE(fill.apply());
    EXPECT_FALSE(fill.setImages(target.get(), source.get())) << "a one-channel source";
}

} // namespace
