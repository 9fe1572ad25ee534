/*
 * Compares the mask ShapeFillRenderer makes from line segments with a reference worked out pixel
 * by pixel. Points become a closed loop of segments, which the renderer takes together with a tile
 * box; the mask is then read back one pixel at a time and turned into text, so that a mismatch
 * shows both pictures.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ShapeFillRenderer.h"
#include "ilSmartImage.h"

namespace {

struct Point
{
    float x, y;
};

// The closed polygon through the points, as the lasso builds it.
std::unique_ptr<LineSeg[]> segmentsOf(const std::vector<Point>& points)
{
    std::unique_ptr<LineSeg[]> segments(new LineSeg[points.size()]);
    for (size_t i = 0; i < points.size(); ++i) {
        const Point& next = points[(i + 1) % points.size()];
        // A segment stores its start and the offset to the next point, not the end point. The last
        // one leads back to point 0, so a single point gives the offset (0, 0).
        segments[i] = {points[i].x, points[i].y, next.x - points[i].x, next.y - points[i].y};
    }
    return segments;
}

std::uint8_t at(ilSmartImage* mask, int x, int y)
{
    std::uint8_t value = 0;
    mask->getSubTile3D(x, y, 0, 1, 1, 1, &value, x, y, 0, 1, 1, 1, nullptr);
    return value;
}

// The mask over a 40 x 40 area as rows of '#' (255) and '.' (0), '?' otherwise.
std::string picture(ilSmartImage* mask, int size)
{
    std::string text;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::uint8_t v = at(mask, x, y);
            // The expected text holds only '#' and '.', so any partly covered pixel fails the
            // comparison.
            text += v == 255 ? '#' : v == 0 ? '.' : '?';
        }
        text += '\n';
    }
    return text;
}

// Pixel centres inside by the even-odd rule, the same question asked directly.
bool inside(const std::vector<Point>& polygon, float px, float py)
{
    bool in = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point& a = polygon[i];
        const Point& b = polygon[j];
        // Comparing both ends with <= skips horizontal edges, which keeps the divisor from being
        // 0, and counts a vertex at height py once where the outline passes through it.
        if ((a.y <= py) != (b.y <= py) && px < a.x + (b.x - a.x) * (py - a.y) / (b.y - a.y))
            in = !in;
    }
    return in;
}

TEST(ShapeFillRenderer, PixelsWhoseCentresLieInsideAre255)
{
    struct Case { const char* name; std::vector<Point> polygon; ilTile box; };
    // On half pixels the centres lie exactly on the outline: 10.5 counts as inside and 20.5 as
    // outside, so pixels 10 to 19 are filled. In the last case, centre (15.5, 15.5) has two edges
    // to its right, at 20 and 30, and stays empty; a nonzero winding rule would fill it.
    const Case cases[] = {
        {"square on pixel edges", {{10, 10}, {20, 10}, {20, 20}, {10, 20}}, ilTile(6, 6, 0, 18, 18, 1)},
        {"square on half pixels", {{10.5f, 10.5f}, {20.5f, 10.5f}, {20.5f, 20.5f}, {10.5f, 20.5f}},
         ilTile(6, 6, 0, 19, 19, 1)},
        {"triangle", {{3, 30}, {35, 4.3f}, {30.7f, 36}}, ilTile(0, 0, 0, 40, 40, 1)},
        {"crossing itself", {{2, 2}, {30, 30}, {30, 2}, {2, 30}}, ilTile(0, 0, 0, 40, 40, 1)},
        {"a loop enclosed twice", {{2, 2}, {30, 2}, {30, 30}, {2, 30}, {2, 2}, {20, 8}, {20, 20}, {8, 20}},
         ilTile(0, 0, 0, 40, 40, 1)},
    };
    for (const Case& c : cases) {
        ilTile box = c.box;
        ShapeFillRenderer renderer(segmentsOf(c.polygon), int(c.polygon.size()), box);
        ASSERT_TRUE(renderer.m_mask) << c.name;
        std::string expected;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x)
                expected += box.contains(x, y, 0) && inside(c.polygon, x + 0.5f, y + 0.5f) ? '#' : '.';
            expected += '\n';
        }
        EXPECT_EQ(picture(renderer.m_mask.get(), 40), expected) << c.name;
    }
}

TEST(ShapeFillRenderer, NothingOutsideTheBoxOrWithoutSegments)
{
    const std::vector<Point> large = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
    // Starting at 5 with a size of 10, the box covers pixels 5 to 14.
    ilTile box(5, 5, 0, 10, 10, 1);
    ShapeFillRenderer clipped(segmentsOf(large), 4, box);
    EXPECT_EQ(at(clipped.m_mask.get(), 5, 5), 255);
    EXPECT_EQ(at(clipped.m_mask.get(), 14, 14), 255);
    EXPECT_EQ(at(clipped.m_mask.get(), 15, 14), 0) << "past the box";
    EXPECT_EQ(at(clipped.m_mask.get(), 4, 5), 0) << "before the box";

    // A null array must still yield a readable, empty mask, even with a count of 3.
    ShapeFillRenderer none(nullptr, 3, box);
    ASSERT_TRUE(none.m_mask);
    EXPECT_EQ(at(none.m_mask.get(), 8, 8), 0);

    const std::vector<Point> dot = {{8.3f, 8.3f}};
    ShapeFillRenderer single(segmentsOf(dot), 1, box);
    EXPECT_EQ(at(single.m_mask.get(), 8, 8), 0) << "a zero-length segment covers nothing";

    ilTile empty(0, 0, 0, 0, 0, 1);
    ShapeFillRenderer nothing(segmentsOf(large), 4, empty);
    EXPECT_EQ(at(nothing.m_mask.get(), 0, 0), 0);
}

} // namespace
