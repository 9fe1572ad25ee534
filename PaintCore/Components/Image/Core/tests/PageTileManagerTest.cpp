/*
 * Checks a record of painted boxes that is cut at the edges of 128 by 128 pages, merged into one
 * box per page, and read back as a tile list and a covering box. Boxes enter in absolute
 * coordinates through appendTile, relative to a page through appendPageTile, or from another
 * record through appendTiles. The list and the covering box are derived data that catch up only in
 * forceSyncPagsAndTiles, so the tests append, synchronise and then read. Copying, assigning and
 * resetting are checked for derived data that outlives the boxes it came from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

#include "ilPageTileManager.h"

namespace {

// Tiles in hash order are compared as sorted lists.
std::vector<std::array<int, 6>> sorted(const std::vector<ilTile>& tiles)
{
    std::vector<std::array<int, 6>> out;
    for (const ilTile& t : tiles)
        out.push_back({t.x, t.y, t.z, t.nx, t.ny, t.nz});
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(ilPageTileManager, AppendTileSplitsAtPageEdges)
{
    struct Case {
        const char* name;
        std::vector<ilTile> boxes;
        std::vector<std::array<int, 6>> tiles; // absolute boxes, sorted
        // Starts at the least tile origin and reaches 128 past the greatest tile origin, not to
        // the painted edge: tiles starting at x 100 and 128 give a width of 128 - 100 + 128 = 156.
        ilTile unionTile;
    };
    // A width of 100 from x 100 is cut at 128 into 28 and 72. Pixels left of zero belong to the
    // page at -128, so page indices must round down, not toward zero. Boxes sharing a page become
    // their bounding box, gap included: 0 to 10 and 20 to 30 give 0 to 30.
    const Case cases[] = {
        {"across a column edge", {{100, 0, 0, 100, 10, 1}},
         {{{100, 0, 0, 28, 10, 1}}, {{128, 0, 0, 72, 10, 1}}}, {100, 0, 0, 156, 128, 1}},
        {"two boxes in one page merge", {{0, 0, 0, 10, 10, 1}, {20, 20, 0, 10, 10, 1}},
         {{{0, 0, 0, 30, 30, 1}}}, {0, 0, 0, 128, 128, 1}},
        {"a box inside one recorded adds nothing", {{0, 0, 0, 30, 30, 1}, {5, 5, 0, 10, 10, 1}},
         {{{0, 0, 0, 30, 30, 1}}}, {0, 0, 0, 128, 128, 1}},
        {"negative x touches the page at -128", {{-10, 0, 0, 20, 5, 1}},
         {{{-10, 0, 0, 10, 5, 1}}, {{0, 0, 0, 10, 5, 1}}}, {-10, 0, 0, 138, 128, 1}},
        {"four pages around the origin", {{-1, -1, 0, 2, 2, 1}},
         {{{-1, -1, 0, 1, 1, 1}}, {{-1, 0, 0, 1, 1, 1}}, {{0, -1, 0, 1, 1, 1}}, {{0, 0, 0, 1, 1, 1}}},
         {-1, -1, 0, 129, 129, 1}},
        {"depth and z are dropped", {{5, 5, 3, 1, 1, 4}}, {{{5, 5, 0, 1, 1, 1}}}, {5, 5, 0, 128, 128, 1}},
        {"whole pages", {{0, 128, 0, 256, 128, 1}},
         {{{0, 128, 0, 128, 128, 1}}, {{128, 128, 0, 128, 128, 1}}}, {0, 128, 0, 256, 128, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ilPageTileManager m;
        for (const ilTile& b : c.boxes)
            m.appendTile(b);
        EXPECT_FALSE(m.isInSync());
        m.forceSyncPagsAndTiles();
        EXPECT_TRUE(m.isInSync());
        EXPECT_EQ(sorted(m.getTiles()), c.tiles);
        EXPECT_EQ(m.getUnionTile(), c.unionTile);
    }
}

TEST(ilPageTileManager, AppendPageTileMergesByOrigin)
{
    ilPageTileManager m;
    ilPageOrigin r;
    r.x = 128;
    r.y = -128;
    // Relative to the page origin: 10 in the page at x 128 is 138, and 10 in the page at y -128 is
    // -118.
    r.tile = ilTile(10, 10, 0, 5, 5, 1);
    m.appendPageTile(r);
    m.forceSyncPagsAndTiles();
    m.appendPageTile(r);
    EXPECT_FALSE(m.isInSync()) << "the same box again still asks for a synchronisation";
    m.forceSyncPagsAndTiles();
    EXPECT_EQ(sorted(m.getTiles()), (std::vector<std::array<int, 6>>{{138, -118, 0, 5, 5, 1}}));
    // Joined with the recorded 10 to 15, a box from 0 to 2 stretches the page's box to 0 to 15 on
    // both axes.
    r.tile = ilTile(0, 0, 0, 2, 2, 1);
    m.appendPageTile(r);
    m.forceSyncPagsAndTiles();
    EXPECT_EQ(sorted(m.getTiles()), (std::vector<std::array<int, 6>>{{128, -128, 0, 15, 15, 1}}));
    r.tile = ilTile(3, 3, 0, 4, 4, 1);
    m.appendPageTile(r);
    EXPECT_FALSE(m.isInSync()) << "a box already covered still asks for a synchronisation";
    m.forceSyncPagsAndTiles();
    EXPECT_EQ(sorted(m.getTiles()), (std::vector<std::array<int, 6>>{{128, -128, 0, 15, 15, 1}}));
    EXPECT_EQ(m.getUnionTile(), ilTile(128, -128, 0, 128, 128, 1));
}

TEST(ilPageTileManager, EmptyRecord)
{
    ilPageTileManager m;
    EXPECT_TRUE(m.isEmpty());
    EXPECT_TRUE(m.isInSync());
    EXPECT_EQ(m.getUnionTile(), ilTile(0, 0, 0, 0, 0, 1));
    // A zero width or a negative height is dropped without marking the record as out of step.
    m.appendTile(ilTile(0, 0, 0, 0, 10, 1));
    m.appendTile(ilTile(0, 0, 0, 10, -1, 1));
    EXPECT_TRUE(m.isEmpty()) << "empty boxes record nothing";
    EXPECT_TRUE(m.isInSync());

    // A synchronised empty record: no tiles and a union of negative extent.
    m.appendTile(ilTile(0, 0, 0, 1, 1, 1));
    m.reset();
    m.appendTile(ilTile(0, 0, 0, 1, 1, 1));
    m.reset();
    EXPECT_TRUE(m.isEmpty());
    ilPageTileManager copy(m);
    copy.forceSyncPagsAndTiles();
    EXPECT_TRUE(copy.getTiles().empty());
    // With no tile to widen it, the covering box keeps extents below zero, so a reader must take
    // negative extents as empty, not just zero.
    EXPECT_LT(copy.getUnionTile().nx, 0);
    EXPECT_LT(copy.getUnionTile().ny, 0);
    EXPECT_TRUE(ilNoPageTiles.isEmpty());
}

TEST(ilPageTileManager, CopyAndAppendTiles)
{
    ilPageTileManager a;
    a.appendTile(ilTile(0, 0, 0, 200, 10, 1));
    a.forceSyncPagsAndTiles();

    // A copy takes the page boxes but not the list derived from them, so its tiles are empty until
    // it synchronises.
    ilPageTileManager copy(a);
    EXPECT_FALSE(copy.isInSync()) << "a copy synchronises again";
    EXPECT_TRUE(copy.getTiles().empty());
    copy.forceSyncPagsAndTiles();
    EXPECT_EQ(sorted(copy.getTiles()), sorted(a.getTiles()));

    ilPageTileManager b;
    EXPECT_FALSE(b.appendTiles(ilPageTileManager())) << "nothing to append";
    b.appendTile(ilTile(150, 5, 0, 10, 10, 1));
    EXPECT_TRUE(b.appendTiles(a));
    // Source and target are the same record, so each page box merges with itself: the call reports
    // true and the boxes stay as they were.
    EXPECT_TRUE(b.appendTiles(b));
    b.forceSyncPagsAndTiles();
    // In the page at 128, a holds x 128 to 200, y 0 to 10 and b holds x 150 to 160, y 5 to 15;
    // together they span 72 by 15.
    EXPECT_EQ(sorted(b.getTiles()),
              (std::vector<std::array<int, 6>>{{0, 0, 0, 128, 10, 1}, {128, 0, 0, 72, 15, 1}}));

    ilPageTileManager assigned;
    assigned.appendTile(ilTile(1000, 1000, 0, 1, 1, 1));
    assigned.forceSyncPagsAndTiles();
    // Assignment must also clear the target's own derived list and covering box, or the tile at
    // 1000 would show until the next synchronisation.
    assigned = a;
    EXPECT_FALSE(assigned.isInSync());
    EXPECT_TRUE(assigned.getTiles().empty());
    EXPECT_EQ(assigned.getUnionTile(), ilTile(0, 0, 0, 0, 0, 1));
    assigned.forceSyncPagsAndTiles();
    EXPECT_EQ(sorted(assigned.getTiles()), sorted(a.getTiles()));
}

// Synchronised after every box, as a stroke's damage is after every stamp,
// a record holds the same boxes and covering box as one made at once.
TEST(ilPageTileManager, SyncAfterEachBoxMatchesOneSyncAtTheEnd)
{
    struct Case {
        const char* name;
        int x, y, dx, dy, steps;
        bool turnsBack; // over pages already recorded, half way
    };
    const Case cases[] = {
        {"rightwards", 0, 10, 7, 0, 80, false},
        {"leftwards, the greatest corner moving down", 600, 10, -7, 0, 80, false},
        {"downwards", 10, 600, 0, -9, 70, false},
        {"diagonal through negative pages", 300, 300, -11, -5, 60, false},
        {"there and back", 0, 0, 13, 13, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ilPageTileManager step;
        // This box stays recorded during the whole walk, so the covering box has to span a fixed
        // tile as well as the moving ones.
        step.appendTile(ilTile(500, 500, 0, 3, 3, 1));
        step.forceSyncPagsAndTiles();
        for (int i = 0; i < c.steps; ++i) {
            // With 40 steps, at runs from 0 to 19 and then from 20 down to 1.
            const int at = c.turnsBack && i >= c.steps / 2 ? c.steps - i : i;
            step.appendTile(ilTile(c.x + at * c.dx, c.y + at * c.dy, 0, 6, 6, 1));
            step.forceSyncPagsAndTiles();
            // The copy has no derived data to build on, so its single synchronisation gives the
            // reference result.
            ilPageTileManager once(step);
            once.forceSyncPagsAndTiles();
            ASSERT_EQ(sorted(step.getTiles()), sorted(once.getTiles())) << "box " << i;
            ASSERT_EQ(step.getUnionTile(), once.getUnionTile()) << "box " << i;
        }
        step.reset();
        step.appendTile(ilTile(-5, -5, 0, 2, 2, 1));
        step.forceSyncPagsAndTiles();
        EXPECT_EQ(step.getUnionTile(), ilTile(-5, -5, 0, 128, 128, 1)) << "nothing left from before the reset";
    }
}

// A screen update's record: once the whole canvas, then a dab at a time,
// reset after each.  Nothing of an earlier record may show in a later one.
TEST(ilPageTileManager, ResetAfterALargeRecordKeepsNothing)
{
    ilPageTileManager m;
    m.appendTile(ilTile(0, 0, 0, 4096, 4096, 1));
    m.forceSyncPagsAndTiles();
    // 4096 / 128 = 32 pages along each axis.
    ASSERT_EQ(m.getTiles().size(), 32u * 32u);
    m.reset();
    // From 100, 64 pixels cross the edge at 128 as 28 and 36; from 2016 they cross 2048 as 32 and
    // 32. The last dab crosses zero in x only, since y 500 to 510 lies inside the page from 384 to
    // 512.
    const ilTile dabs[] = {{100, 100, 0, 64, 64, 1}, {2016, 2016, 0, 64, 64, 1}, {-30, 500, 0, 64, 10, 1}};
    const std::vector<std::vector<std::array<int, 6>>> expected = {
        {{100, 100, 0, 28, 28, 1}, {100, 128, 0, 28, 36, 1}, {128, 100, 0, 36, 28, 1}, {128, 128, 0, 36, 36, 1}},
        {{2016, 2016, 0, 32, 32, 1},
         {2016, 2048, 0, 32, 32, 1},
         {2048, 2016, 0, 32, 32, 1},
         {2048, 2048, 0, 32, 32, 1}},
        {{-30, 500, 0, 30, 10, 1}, {0, 500, 0, 34, 10, 1}},
    };
    for (size_t k = 0; k < std::size(dabs); ++k) {
        SCOPED_TRACE(k);
        m.appendTile(dabs[k]);
        m.forceSyncPagsAndTiles();
        EXPECT_EQ(sorted(m.getTiles()), expected[k]);
        // Recorded again, each page's box is found in its place.
        m.appendTile(dabs[k]);
        m.forceSyncPagsAndTiles();
        EXPECT_EQ(sorted(m.getTiles()), expected[k]);
        // Reset empties the tile list at once, without a synchronisation.
        m.reset();
        EXPECT_TRUE(m.isEmpty());
        EXPECT_TRUE(m.getTiles().empty());
    }
}

TEST(ilPageTileManager, HasherMixesPageIndices)
{
    ilPageOriginHasher h;
    ilPageOrigin p;
    p.x = -128;
    p.y = 256;
    // Coordinates are divided by 128 before mixing: column -1 and row 2 give -1 + 389 * 2 = 777.
    EXPECT_EQ(h(p), size_t(-1 + 389 * 2));
    p.x = 0;
    p.y = -128;
    // A negative sum wraps in the unsigned result; the signed cast recovers -389 where size_t has
    // 64 bits.
    EXPECT_EQ(int64_t(h(p)), -389);
}
