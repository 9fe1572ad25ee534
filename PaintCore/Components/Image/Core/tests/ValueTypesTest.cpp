/*
 * Exercises the value types that describe image data: number types and colour models, coordinate
 * spaces, boxes, iterators over pages and over the difference of two boxes, channel configurations
 * and buffers. Most tests run a table of cases through one operation, with each case traced so
 * that a failure names it. Two conventions run through them: a box with a zero or negative extent
 * is empty, and an iterator stands before its first result until more() has returned true.
 * Intersections of disjoint boxes produce such empty boxes, and the iterators must yield nothing
 * for an empty one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>
#include <vector>

#include "ilBuffer.h"
#include "ilConfig.h"
#include "ilCoordSpace.h"
#include "ilTile.h"
#include "ilTileComposeIter.h"
#include "ilTileIter.h"
#include "ilTypes.h"

namespace {

// Writes the origin and then the extent, for use in failure messages.
std::string str(const ilTile& t)
{
    return "(" + std::to_string(t.x) + "," + std::to_string(t.y) + "," + std::to_string(t.z) + "," +
           std::to_string(t.nx) + "," + std::to_string(t.ny) + "," + std::to_string(t.nz) + ")";
}

} // namespace

TEST(ilTypes, DataSizesAndLimits)
{
    struct Case {
        const char* name;
        ilType type;
        int64_t count, bytes;
        // Given as doubles, so the upper limits of the 64-bit types appear as 2^64 and 2^63.
        double min, max;
    };
    // Nine bits need (9 + 7) / 8 = 2 bytes. The minimum of a floating type is its most negative
    // value, not its smallest positive one. A value that is no known type has size and limits of
    // 0.
    const Case cases[] = {
        {"bit rounds up to bytes", ilBit, 9, 2, 0, 1},
        {"bit exact byte", ilBit, 8, 1, 0, 1},
        {"unsigned byte", ilUChar, 5, 5, 0, 255},
        {"signed byte", ilChar, 5, 5, -128, 127},
        {"unsigned short", ilUShort, 3, 6, 0, 65535},
        {"signed short", ilShort, 3, 6, -32768, 32767},
        {"unsigned 64", ilULong, 3, 24, 0, 18446744073709551616.0},
        {"signed 64", ilLong, 3, 24, -9223372036854775808.0, 9223372036854775808.0},
        {"float", ilFloat, 3, 12, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
        {"double", ilDouble, 3, 24, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max()},
        {"no type", ilNoType, 5, 0, 0, 0},
        {"unknown bits", ilType(3), 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ilDataSize(c.type, c.count), c.bytes);
        EXPECT_EQ(ilDataMin(c.type), c.min);
        EXPECT_EQ(ilDataMax(c.type), c.max);
    }
}

TEST(ilTypes, ColorModelAgainstChannelCount)
{
    struct Case {
        int nchans;
        std::vector<int> admitted;
        // The second is the result when a general model may be assumed; it differs for four
        // channels only, 11 in place of 5.
        ilColorModel assumed, assumedGeneral;
    };
    const Case cases[] = {
        // The general model 11 admits every count: four channels may be
        // assumed general.
        {1, {1, 2, 4, 11}, ilColorModel(2), ilColorModel(2)},
        {3, {3, 6, 7, 9, 12, 11}, ilColorModel(3), ilColorModel(3)},
        {4, {5, 8, 10, 11}, ilColorModel(5), ilColorModel(11)},
        {2, {11}, ilColorModel(11), ilColorModel(11)},
        {7, {11}, ilColorModel(11), ilColorModel(11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("channels " + std::to_string(c.nchans));
        // Every model is tried, so one admitted by mistake fails just as one left out does.
        for (int model = 1; model <= 12; ++model) {
            bool expected = std::find(c.admitted.begin(), c.admitted.end(), model) != c.admitted.end();
            EXPECT_EQ(ilColorModelAdmits(ilColorModel(model), c.nchans), expected) << "model " << model;
        }
        EXPECT_EQ(ilDefaultColorModel(c.nchans), c.assumed);
        EXPECT_EQ(ilDefaultColorModel(c.nchans, true), c.assumedGeneral);
    }
}

TEST(ilCoordSpace, MapTile)
{
    struct Case {
        const char* name;
        ilCoordSpace from, to;
        ilSize size; // in to
        ilTile in, out;
        uint32_t flip;
        int transposed;
    };
    const ilTile box(10, 20, 0, 5, 6, 1);
    // A mirrored axis starts at size - origin - extent: 100 - 20 - 6 = 74. Across a transposition
    // the box becomes 20, 10 with extent 6 by 5, and mirroring uses the size in the target space:
    // 200 - 10 - 5 = 185 in y, or 200 - 20 - 6 = 174 in x.
    const Case cases[] = {
        {"upper left to lower left mirrors y", ilUpperLeft, ilLowerLeft, {100, 100, 1, 4}, box,
         {10, 74, 0, 5, 6, 1}, ilFlipY, 0},
        {"same space", ilLowerLeft, ilLowerLeft, {100, 100, 1, 4}, box, box, ilNoFlip, 0},
        {"image space is lower left", ilSpaceOfImage, ilUpperLeft, {100, 100, 1, 4}, box,
         {10, 74, 0, 5, 6, 1}, ilFlipY, 0},
        {"upper right mirrors both", ilUpperRight, ilLowerLeft, {100, 50, 1, 4}, box,
         {85, 24, 0, 5, 6, 1}, ilFlipX | ilFlipY, 0},
        {"lower right mirrors x", ilLowerRight, ilLowerLeft, {100, 50, 1, 4}, box,
         {85, 20, 0, 5, 6, 1}, ilFlipX, 0},
        {"transposed only", ilLowerLeft, ilLowerLeftTransposed, {200, 100, 1, 4}, box,
         {20, 10, 0, 6, 5, 1}, ilNoFlip, 1},
        {"from transposed upper left", ilUpperLeftTransposed, ilLowerLeft, {100, 200, 1, 4}, box,
         {20, 185, 0, 6, 5, 1}, ilFlipY, 1},
        {"into transposed: low difference mirrors x", ilLowerLeft, ilUpperLeftTransposed,
         {200, 100, 1, 4}, box, {174, 10, 0, 6, 5, 1}, ilFlipX, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ilTile t = c.in;
        // Starting both outputs at 99 exposes a mapping that leaves one unwritten, even where 0 is
        // expected.
        uint32_t flip = 99;
        int transposed = 99;
        ilSpcMapTile(c.from, t, flip, transposed, c.to, c.size);
        EXPECT_EQ(t, c.out) << str(t);
        EXPECT_EQ(flip, c.flip);
        EXPECT_EQ(transposed, c.transposed);
    }
}

// Mapping into a space and back restores the box, for every pair of spaces.
TEST(ilCoordSpace, MapTileRoundTrip)
{
    // Origins and extents all differ, and so do the sides of the image below, so exchanged axes
    // cannot pass unnoticed.
    const ilTile box(3, 7, 0, 4, 9, 1);
    for (int from = 0; from <= 8; ++from)
        for (int to = 0; to <= 8; ++to) {
            SCOPED_TRACE("from " + std::to_string(from) + " to " + std::to_string(to));
            ilSize sizeFrom(40, 30, 1, 4), sizeTo = sizeFrom;
            // A mapping needs the size as seen in its target space: sizeTo is converted for the
            // way out, and the untouched sizeFrom serves the way back.
            ilSpcMapSize(ilCoordSpace(from), sizeTo, ilCoordSpace(to));
            ilTile t = box;
            uint32_t flip;
            int transposed;
            ilSpcMapTile(ilCoordSpace(from), t, flip, transposed, ilCoordSpace(to), sizeTo);
            ilSpcMapTile(ilCoordSpace(to), t, flip, transposed, ilCoordSpace(from), sizeFrom);
            EXPECT_EQ(t, box) << str(t);
        }
}

TEST(ilCoordSpace, MapSizeExchangesOnlyAcrossTransposition)
{
    // The size is changed in place, so each call starts from the last result: only the second one
    // crosses between plain and transposed and swaps 10 by 20 into 20 by 10.
    ilSize s(10, 20, 1, 4);
    ilSpcMapSize(ilUpperLeft, s, ilLowerRight);
    EXPECT_EQ(s, ilSize(10, 20, 1, 4));
    ilSpcMapSize(ilUpperLeft, s, ilLowerRightTransposed);
    EXPECT_EQ(s, ilSize(20, 10, 1, 4));
    ilSpcMapSize(ilUpperLeftTransposed, s, ilLowerRightTransposed);
    EXPECT_EQ(s, ilSize(20, 10, 1, 4));
}

TEST(ilTile, IntersectionAndUnion)
{
    struct Case {
        const char* name;
        ilTile a, b, intersection, bounds;
    };
    // An intersection runs from the greater origin to the lesser end, unclamped: origin 20 and end
    // 10 give an extent of -10. A union decides emptiness axis by axis: with extents -4 and 2 in
    // b, x comes from a alone, while y joins 1 to 4 with 9 to 11 into an extent of 10.
    const Case cases[] = {
        {"overlapping", {0, 0, 0, 10, 10, 1}, {5, 2, 0, 10, 4, 1}, {5, 2, 0, 5, 4, 1}, {0, 0, 0, 15, 10, 1}},
        {"disjoint keeps negative extent", {0, 0, 0, 10, 10, 1}, {20, 0, 0, 5, 10, 1},
         {20, 0, 0, -10, 10, 1}, {0, 0, 0, 25, 10, 1}},
        {"touching edges meet in nothing", {0, 0, 0, 10, 10, 1}, {10, 0, 0, 5, 10, 1},
         {10, 0, 0, 0, 10, 1}, {0, 0, 0, 15, 10, 1}},
        {"empty first takes b on its empty axes", {0, 0, 0, 0, 0, 1}, {5, 5, 0, 2, 2, 1},
         {5, 5, 0, -5, -5, 1}, {5, 5, 0, 2, 2, 1}},
        {"empty second axis comes from a", {1, 1, 0, 3, 3, 1}, {9, 9, 0, -4, 2, 1}, {9, 9, 0, -5, -5, 1},
         {1, 1, 0, 3, 10, 1}},
        {"negative origins", {-10, -10, 0, 5, 5, 1}, {-8, -20, 0, 20, 12, 1}, {-8, -10, 0, 3, 2, 1},
         {-10, -20, 0, 22, 15, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ilTile i(c.a, c.b);
        EXPECT_EQ(i, c.intersection) << str(i);
        EXPECT_EQ(ilTile(ilTileIntersection(c.a, c.b)), c.intersection);
        ilTile u = ilTileUnion(c.a, c.b);
        EXPECT_EQ(u, c.bounds) << str(u);
        ilTile u2;
        // The output form must agree with the one that returns its result.
        ilTile_union(u2, c.a, c.b);
        EXPECT_EQ(u2, c.bounds);
    }
    // One extent of zero or less is enough to make a box empty, depth included.
    EXPECT_TRUE(ilTile(0, 0, 0, 10, 10, 0).isEmpty());
    EXPECT_TRUE(ilTile(0, 0, 0, -1, 10, 1).isEmpty());
    EXPECT_FALSE(ilTile(0, 0, 0, 1, 1, 1).isEmpty());
}

// The slabs of a less b are disjoint, lie in a outside b, and cover all of it.
TEST(ilTileComposeIter, SlabsCoverExactlyALessB)
{
    struct Case {
        const char* name;
        ilTile a, b;
        int slabs;
    };
    // Where the boxes meet, each side on which a reaches past b gives one slab: two for each axis
    // with b strictly inside, so six in the first case, and one each in x and y for the corner.
    const Case cases[] = {
        {"b inside a on every axis", {0, 0, 0, 6, 6, 6}, {2, 2, 2, 2, 2, 2}, 6},
        {"b right of a, covering y and z", {0, 0, 0, 4, 4, 1}, {10, -5, -5, 3, 20, 20}, 1},
        {"b covers a", {1, 1, 0, 3, 3, 1}, {0, 0, 0, 10, 10, 1}, 0},
        {"b empty: a whole", {0, 0, 0, 4, 4, 1}, {1, 1, 0, 0, 2, 1}, 1},
        {"b inside in x and y only", {0, 0, 0, 8, 8, 1}, {2, 3, 0, 2, 2, 1}, 4},
        {"b over a corner", {0, 0, 0, 5, 5, 1}, {3, 3, -1, 5, 5, 3}, 2},
        {"b above a in z", {0, 0, 0, 3, 3, 2}, {0, 0, 1, 3, 3, 5}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Holds every point visited so far; a second insertion of the same point reveals
        // overlapping slabs.
        std::set<std::tuple<int, int, int>> covered;
        int count = 0;
        ilTileComposeIter it(c.a, c.b, ilComposeOutside);
        while (it.more()) {
            ++count;
            const ilTile& s = it.tile();
            ASSERT_FALSE(s.isEmpty()) << str(s);
            for (int z = s.z; z < s.z + s.nz; ++z)
                for (int y = s.y; y < s.y + s.ny; ++y)
                    for (int x = s.x; x < s.x + s.nx; ++x) {
                        EXPECT_TRUE(c.a.contains(x, y, z));
                        // An empty b removes nothing, so it is not asked about the point.
                        EXPECT_FALSE(!c.b.isEmpty() && c.b.contains(x, y, z));
                        EXPECT_TRUE(covered.insert({x, y, z}).second) << "slabs overlap";
                    }
        }
        EXPECT_EQ(count, c.slabs);
        // For the corner case this is 25 - 4 = 21. When b lies right of a, the intersection has a
        // width of 4 - 10 = -6, and its volume must count as 0 for the sum to come out as the
        // whole of a.
        int64_t expected = c.a.volume() - (c.b.isEmpty() ? 0 : ilTile(c.a, c.b).volume());
        EXPECT_EQ(int64_t(covered.size()), expected);
        // Once exhausted, the iterator goes on answering false.
        EXPECT_FALSE(it.more());
    }
}

TEST(ilTileComposeIter, EmptyAOrOtherComposeYieldsNothing)
{
    ilTileComposeIter empty(ilTile(0, 0, 0, 0, 5, 1), ilTile(0, 0, 0, 1, 1, 1), ilComposeOutside);
    EXPECT_FALSE(empty.more());
    // Here a lies wholly outside b and would come back whole under ilComposeOutside, so the empty
    // result is due to the compose value alone.
    ilTileComposeIter other(ilTile(0, 0, 0, 5, 5, 1), ilTile(9, 9, 0, 1, 1, 1), ilCompose(1));
    EXPECT_FALSE(other.more());
}

TEST(ilTileIter, VisitsPagesXFastest)
{
    struct Case {
        const char* name;
        ilTile box;
        int pageNx, pageNy, pageNc, nchans;
        std::vector<std::array<int, 4>> pages; // x, y, z, c
        int64_t count;
    };
    // The walk starts at the page holding the first pixel: x from 100 to 299 touches the pages at
    // 0, 128 and 256. Rounding is downward, so y -129 falls in the page at -256 and not in the one
    // at -128.
    const Case cases[] = {
        {"200 wide from 100", {100, 0, 0, 200, 1, 1}, 128, 128, 4, 4,
         {{0, 0, 0, 0}, {128, 0, 0, 0}, {256, 0, 0, 0}}, 3},
        {"negative origin rounds down", {-1, -129, 0, 2, 2, 1}, 128, 128, 4, 4,
         {{-128, -256, 0, 0}, {0, -256, 0, 0}, {-128, -128, 0, 0}, {0, -128, 0, 0}}, 4},
        {"channel groups last", {0, 0, 0, 10, 10, 1}, 128, 128, 2, 4, {{0, 0, 0, 0}, {0, 0, 0, 2}}, 2},
        {"empty box", {0, 0, 0, 0, 10, 1}, 128, 128, 4, 4, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ilTileIter it(c.box, c.pageNx, c.pageNy, 1, c.pageNc, c.nchans);
        std::vector<std::array<int, 4>> seen;
        while (it.more())
            seen.push_back({it.x(), it.y(), it.z(), it.c()});
        EXPECT_EQ(seen, c.pages);
        // Asked after the walk has ended, the count is still that of the whole walk, not of the
        // pages left.
        EXPECT_EQ(it.pageCount(), c.count);
    }
}

TEST(ilTileIter, ChannelRangeFromConfig)
{
    struct Case {
        const char* name;
        std::vector<int> list; // empty: no list
        // A count of 0 stands for the 8 channels of the image, so the list must then hold 8
        // entries.
        int chanOffset, nchans;
        // First channels of the groups of four, in rising order whatever the order of the list: 5
        // is listed before 1, yet group 0 comes before group 4.
        std::vector<int> groups;
        // Spans the lowest to the highest listed group, including those the walk skips: channels 0
        // and 9 visit groups 0 and 8, but 0, 4 and 8 count as 3.
        int64_t count;
    };
    const Case cases[] = {
        {"list spans two groups", {5, -1, 1}, 0, 3, {0, 4}, 2},
        {"list skips an unlisted group", {0, 9}, 0, 2, {0, 8}, 3},
        {"offset range", {}, 3, 2, {0, 4}, 2},
        {"only negative entries", {-1, -2}, 0, 2, {}, 0},
        {"list as long as the image's count (0 channels)", {6, 6, 6, 6, 6, 6, 6, 6}, 0, 0, {4}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ilConfig config(ilUChar, ilInterleaved, c.nchans, c.list.empty() ? nullptr : c.list.data(), c.chanOffset);
        ilTileIter it(ilTile(0, 0, 0, 10, 10, 1), 128, 128, 1, 4, 8, &config);
        std::vector<int> groups;
        while (it.more())
            groups.push_back(it.c());
        EXPECT_EQ(groups, c.groups);
        EXPECT_EQ(it.pageCount(), c.count);
    }
}

TEST(ilTileIter, PageBorder)
{
    struct Case {
        const char* name;
        // With 0, a page is visited only if its core, the part within the border, meets the box.
        // The page at -8 has the core 0 to 111, which is the whole box; the page at 104 has a core
        // starting at 112 and is visited only with 1.
        int keepEnds;
        std::vector<int> xs;
    };
    // Pages of 128 with a border of 8 step by 112.
    const Case cases[] = {
        {"ends pulled in: only cores that meet the box", 0, {-8}},
        {"ends kept", 1, {-8, 104}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ilTileIter it(ilTile(0, 0, 0, 112, 1, 1), 128, 128, 1, 4, 4);
        ASSERT_TRUE(it.setPageBorder(8, 0, 0, c.keepEnds));
        std::vector<int> xs;
        while (it.more())
            xs.push_back(it.x());
        EXPECT_EQ(xs, c.xs);
    }
    ilTileIter it(ilTile(0, 0, 0, 10, 10, 1), 128, 128, 1, 4, 4);
    // 64 on both sides uses up all 128 pixels, so the step would be 0 and the walk could not move
    // on; the call refuses by returning false.
    EXPECT_FALSE(it.setPageBorder(64, 0, 0, 0)) << "a border that leaves no step";
}

TEST(ilTileIter, ResetStartsOver)
{
    ilTileIter it(ilTile(0, 0, 0, 300, 1, 1), 128, 128, 1, 4, 4);
    int n = 0;
    while (it.more())
        ++n;
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(it.more());
    // Reset goes back to before the first page, so more() has to be called again before x() is
    // read.
    EXPECT_TRUE(it.reset());
    ASSERT_TRUE(it.more());
    EXPECT_EQ(it.x(), 0);
}

TEST(ilConfig, Invert)
{
    struct Case {
        const char* name;
        std::vector<int> list;
        int chanOffset, nchans, n;
        // Entry k is the position in the configuration that holds image channel k, or -1 for none:
        // offset 1 with two channels puts image channels 1 and 2 at positions 0 and 1.
        std::vector<int> out;
    };
    const Case cases[] = {
        {"offset", {}, 1, 2, 4, {-1, 0, 1, -1}},
        {"list reverses", {2, 1, 0}, 0, 3, 3, {2, 1, 0}},
        {"list entry holding nothing", {2, -1, 0}, 0, 3, 4, {2, -1, 0, -1}},
        {"channels past n are dropped", {}, 2, 4, 4, {-1, -1, 0, 1}},
        // The list has nchans entries: the offset must not move the index into
        // it past its end.
        {"list ignores the offset", {0, 1}, 1, 2, 3, {0, 1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ilConfig config(ilUChar, ilInterleaved, c.nchans, c.list.empty() ? nullptr : c.list.data(), c.chanOffset);
        // 77 is expected nowhere, so an entry that invert leaves unwritten fails the comparison.
        std::vector<int> out(size_t(c.n), 77);
        config.invert(c.n, out.data());
        EXPECT_EQ(out, c.out);
    }
}

TEST(ilBuffer, Sizes)
{
    struct Case {
        const char* name;
        ilType type;
        int nx, ny, nz, nc;
        // Each size is rounded up from bits on its own: a row of 9 bits takes 2 bytes, but a plane
        // of two such rows is 18 bits and takes 3 bytes, not 4. Summing row sizes would therefore
        // be wrong for bits.
        int64_t elem, row, plane, volume, total;
    };
    const Case cases[] = {
        {"bytes", ilUChar, 4, 3, 2, 4, 1, 4, 12, 24, 96},
        {"floats", ilFloat, 2, 2, 1, 3, 4, 8, 16, 16, 48},
        {"bits pack across rows", ilBit, 9, 2, 1, 1, 1, 2, 3, 3, 3},
        {"negative dimension is nothing", ilUChar, -4, 3, 1, 1, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without data the buffer only works out sizes; it neither allocates nor owns anything.
        ilBuffer sizesOnly(nullptr, c.type, c.nx, c.ny, c.nz, c.nc);
        EXPECT_EQ(sizesOnly.getElemSize(), c.elem);
        EXPECT_EQ(sizesOnly.getRowSize(), c.row);
        EXPECT_EQ(sizesOnly.getPlaneSize(), c.plane);
        EXPECT_EQ(sizesOnly.getVolumeSize(), c.volume);
        EXPECT_EQ(sizesOnly.getTotalSize(), c.total);
        EXPECT_EQ(sizesOnly.getData(), nullptr);
        EXPECT_FALSE(sizesOnly.ownsData());
        ilBuffer owned(c.type, c.nx, c.ny, c.nz, c.nc);
        // Holds even for the case with a total size of 0.
        EXPECT_NE(owned.getData(), nullptr);
        EXPECT_EQ(owned.getCapacity(), c.total);
    }
}

TEST(ilBuffer, CheckSizeReallocatesOnlyWhenNeeded)
{
    // Capacity is what was allocated, not what is in use: 100 by 70 needs 7,000 bytes, yet the
    // block and its 10,000 bytes stay.
    ilBuffer owned(ilUChar, 100, 100, 1, 1); // 10,000 bytes
    void* first = owned.getData();
    ASSERT_TRUE(owned.resize(ilUChar, 100, 70, 1, 1)); // 3,000 spare: within the slack
    EXPECT_EQ(owned.getData(), first);
    EXPECT_EQ(owned.getCapacity(), 10000);
    ASSERT_TRUE(owned.resize(ilUChar, 100, 50, 1, 1)); // 5,000 spare: shrinks
    EXPECT_EQ(owned.getCapacity(), 5000);
    // Two bytes an element: 100 * 50 * 2 = 10,000, more than the 5,000 left after shrinking.
    ASSERT_TRUE(owned.resize(ilUShort, 100, 50, 1, 1)); // grows
    EXPECT_EQ(owned.getCapacity(), 10000);

    // This array belongs to the test: the buffer may use it but must not free it, and must let go
    // of it once 16 by 16 needs 256 bytes where only 64 exist.
    unsigned char caller[64];
    ilBuffer borrowed(caller, ilUChar, 8, 8, 1, 1);
    ASSERT_TRUE(borrowed.resize(ilUChar, 4, 4, 1, 1)); // caller memory is never shrunk
    EXPECT_EQ(borrowed.getData(), caller);
    EXPECT_FALSE(borrowed.ownsData());
    ASSERT_TRUE(borrowed.resize(ilUChar, 16, 16, 1, 1)); // too small: an owned block replaces it
    EXPECT_NE(borrowed.getData(), caller);
    EXPECT_TRUE(borrowed.ownsData());
    EXPECT_EQ(borrowed.getCapacity(), 256);
}
