/*
 * Checks the integer arithmetic that maps image coordinates to pages of 128 by 128 pixels, limits
 * boxes to the coordinate range and joins spans. The functions under test need no image, and apart
 * from PageBase they change their arguments in place, so each case works on copies and compares
 * them afterwards.
 */
#include "ilPageGeometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(PageGeometry, PageBaseRoundsTowardMinusInfinity)
{
    struct Case { const char* name; int v; int expected; };
    // Plain division would truncate -1 to page 0; rounding down gives -128. INT_MAX - 127 is the
    // largest multiple of 128 an int holds.
    const Case cases[] = {
        {"zero", 0, 0},
        {"last of the first page", 127, 0},
        {"first of the second page", 128, 128},
        {"minus one", -1, -128},
        {"minus 128", -128, -128},
        {"minus 129", -129, -256},
        {"smallest int", INT_MIN, INT_MIN},
        {"largest int", INT_MAX, INT_MAX - 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PageBase(c.v), c.expected);
    }
}

TEST(PageGeometry, SnapOutTileWidensToWholePages)
{
    struct Case { const char* name; ilTile in; ilTile expected; };
    // Both edges move outward. For y, the span -5 to 5 touches the pages at -128 and 0, so it
    // becomes -128 with height 256; x from 130 to 140 stays within one page.
    const Case cases[] = {
        {"touches two page rows", {130, -5, 0, 10, 10, 1}, {128, -128, 0, 128, 256, 1}},
        {"whole page unchanged", {0, 0, 0, 128, 128, 1}, {0, 0, 0, 128, 128, 1}},
        {"one pixel left of the origin", {-1, -1, 0, 1, 1, 1}, {-128, -128, 0, 128, 128, 1}},
        {"one pixel past a page", {0, 0, 0, 129, 1, 1}, {0, 0, 0, 256, 128, 1}},
        {"z and nz untouched", {300, 10, 3, 5, 5, 7}, {256, 0, 3, 128, 128, 7}},
        {"large box without overflow", {-102400, -102400, 0, 204800, 204800, 1},
         {-102400, -102400, 0, 204800, 204800, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ilTile t = c.in;
        SnapOutTile(t);
        EXPECT_EQ(t, c.expected);
    }
}

TEST(PageGeometry, ConformTileClampsToTheCoordinateLimit)
{
    struct Box { int x, y, nx, ny; };
    struct Case { const char* name; Box in; Box out; bool cut; };
    // The limit is 102400 either way, and a far edge may equal it: 102300 + 100 passes, while
    // 102000 + 1000 is cut to a width of 400. The result tells whether the limit changed the box;
    // a negative size set to 0 does not count. With INT_MAX as size, origin plus size would not
    // fit an int.
    const Case cases[] = {
        {"inside is untouched", {0, 0, 100, 100}, {0, 0, 100, 100}, false},
        {"reaching the limit exactly", {102300, -102400, 100, 50}, {102300, -102400, 100, 50}, false},
        {"far edge past the limit", {102000, 0, 1000, 10}, {102000, 0, 400, 10}, true},
        {"negative size becomes 0 without a cut", {5, 5, -5, 10}, {5, 5, 0, 10}, false},
        {"origin below the limit", {-200000, 0, 50, 10}, {-102400, 0, 50, 10}, true},
        {"origin above the limit in y", {0, 200000, 10, 10}, {0, 102400, 10, 0}, true},
        {"huge size does not overflow", {102400, 0, INT_MAX, 10}, {102400, 0, 0, 10}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box b = c.in;
        EXPECT_EQ(ConformTile(b.x, b.y, b.nx, b.ny), c.cut);
        EXPECT_EQ(b.x, c.out.x);
        EXPECT_EQ(b.y, c.out.y);
        EXPECT_EQ(b.nx, c.out.nx);
        EXPECT_EQ(b.ny, c.out.ny);
    }
}

TEST(PageGeometry, MergeSpanCoversBothSpans)
{
    struct Case { const char* name; int start, len, s, l; int outStart, outLen; };
    // The result is the smallest span around both, gaps included: 0 to 5 and 20 to 25 give 0 with
    // length 25. A span of length 0 or less has no position, so it must not stretch the other.
    const Case cases[] = {
        {"earlier span", 10, 5, 0, 3, 0, 15},
        {"empty span takes the other", 10, 0, 4, 2, 4, 2},
        {"empty addition changes nothing", 10, 5, 40, 0, 10, 5},
        {"negative addition changes nothing", 10, 5, 40, -3, 10, 5},
        {"inside", 10, 5, 11, 2, 10, 5},
        {"later, with a gap", 0, 5, 20, 5, 0, 25},
        {"overlapping the end", 10, 5, 12, 10, 10, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int start = c.start, len = c.len;
        MergeSpan(start, len, c.s, c.l);
        EXPECT_EQ(start, c.outStart);
        EXPECT_EQ(len, c.outLen);
    }
}

} // namespace
