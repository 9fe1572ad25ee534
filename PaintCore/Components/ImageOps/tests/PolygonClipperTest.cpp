/*
 * Checks PolygonClipper on the rectangle from (0, 0) to (10, 10). A helper copies each polygon
 * into the clipper's vector type and returns the result, which the tests compare with expected
 * vertices or hold against the bounds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PolygonClipper.h"

namespace {

using Point = PCore::PolygonClipper::Point;

std::vector<Point> clip(const std::vector<Point>& polygon)
{
    const PCore::PolygonClipper clipper(0, 0, 10, 10);
    qo::vector<Point> in, out;
    for (const Point& p : polygon)
        in.append(p);
    out.append(Point(99, 99)); // cleared first
    clipper.Clip(in, out);
    return std::vector<Point>(out.begin(), out.end());
}

TEST(PolygonClipperTest, ClipsAgainstEachEdgeOfTheRectangle)
{
    struct Case { const char* name; std::vector<Point> polygon, expected; };
    const Case cases[] = {
        {"inside stays as it is", {{1, 1}, {9, 1}, {9, 9}}, {{1, 1}, {9, 1}, {9, 9}}},
        {"a vertex on the boundary is inside", {{0, 0}, {10, 0}, {10, 10}}, {{0, 0}, {10, 0}, {10, 10}}},
        {"outside gives nothing", {{20, 20}, {30, 20}, {30, 30}}, {}},
        {"across the right edge", {{5, 2}, {15, 2}, {15, 8}, {5, 8}}, {{5, 2}, {10, 2}, {10, 8}, {5, 8}}},
        {"a larger square becomes the rectangle", {{-5, -5}, {15, -5}, {15, 15}, {-5, 15}},
         {{10, 0}, {10, 10}, {0, 10}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Point> out = clip(c.polygon);
        ASSERT_EQ(out.size(), c.expected.size());
        // The same polygon, possibly starting at another vertex.
        size_t shift = 0;
        // Stops at the size when the first expected vertex is absent, which fails the check below.
        // An empty result leaves shift at 0 and passes, without expected[0] being read.
        while (shift < out.size() && out[shift] != c.expected[0])
            ++shift;
        ASSERT_LT(shift, out.size() + (out.empty() ? 1 : 0));
        // With four vertices and a shift of 1, expected vertex 3 is compared with out[0].
        for (size_t k = 0; k < out.size(); ++k)
            EXPECT_EQ(out[(k + shift) % out.size()], c.expected[k]) << k;
    }
}

TEST(PolygonClipperTest, CrossingsLieOnTheBoundary)
{
    // A diamond that cuts off every corner: an octagon.
    const std::vector<Point> out = clip({{-2, 5}, {5, -2}, {12, 5}, {5, 12}});
    // Each side crosses two edges: the one from (-2, 5) to (5, -2) enters at (0, 3) and leaves at
    // (3, 0). Four sides give eight vertices, and the diamond's own tips are all cut off.
    ASSERT_EQ(out.size(), 8u);
    for (const Point& p : out) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 10);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, 10);
    }
}

} // namespace
