/*
 * Checks the coverage masks that a ShapeFillRenderer makes from line segments and a box. fill()
 * turns a list of points into closed segments, renders them and hands back the mask, and at()
 * reads single pixels of it. Expected values follow from the geometry: pixel x spans x to x + 1,
 * full coverage is 255, and partly covered pixels lie between.
 */
#include <gtest/gtest.h>

#include <cmath>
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
        // A segment is a start point and an extent, not two end points. The modulo joins the last
        // point to the first, and a single point gives one segment of length 0.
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

qo::Reference<ilSmartImage> fill(const std::vector<Point>& polygon, ilTile box)
{
    ShapeFillRenderer renderer(segmentsOf(polygon), int(polygon.size()), box);
    // The returned reference keeps the mask after the local renderer is gone.
    return renderer.m_mask;
}

TEST(ShapeFillRenderer, ARectangleOnHalfPixelsIsFullInsideAndHalfOnItsSides)
{
    // Pixel 10 is covered from 10.5 to 11 and pixel 20 from 20 to 20.5, so both read half of 255,
    // cut to 127, and 11 to 19 are full. Corners are a quarter covered and are checked loosely.
    const qo::Reference<ilSmartImage> mask =
        fill({{10.5f, 10.5f}, {20.5f, 10.5f}, {20.5f, 20.5f}, {10.5f, 20.5f}}, ilTile(6, 6, 0, 19, 19, 1));
    ASSERT_TRUE(mask);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool innerX = x >= 11 && x <= 19, innerY = y >= 11 && y <= 19;
            const bool sideX = x == 10 || x == 20, sideY = y == 10 || y == 20;
            const int v = at(mask.get(), x, y);
            if (innerX && innerY)
                EXPECT_EQ(v, 255) << x << "," << y;
            else if ((innerX && sideY) || (sideX && innerY))
                EXPECT_EQ(v, 127) << x << "," << y;
            else if (sideX && sideY)
                EXPECT_TRUE(v > 0 && v < 255) << "corner " << x << "," << y << ": " << v;
            else
                EXPECT_EQ(v, 0) << x << "," << y;
        }
    }
}

// Pixels well inside or outside an edge, with what they must read.
TEST(ShapeFillRenderer, TheEvenOddRuleLeavesTwiceEnclosedRegionsEmpty)
{
    std::vector<Point> star;
    for (int i = 0; i < 5; ++i) {
        // Steps of 144 degrees visit every second tip of a pentagon, so the edges cross and
        // enclose the centre twice.
        const double angle = M_PI / 2 + i * 4 * M_PI / 5;
        star.push_back({float(50 + 40 * std::cos(angle)), float(50 + 40 * std::sin(angle))});
    }
    struct Probe { int x, y, value; };
    struct Case { const char* name; std::vector<Point> polygon; std::vector<Probe> probes; };
    // The nested loops turn the same way, so a non-zero winding rule would fill (30, 30); the
    // even-odd rule counts it as enclosed twice and leaves it empty. The bow tie crosses itself at
    // (25, 25), with filled triangles left and right.
    const Case cases[] = {
        {"star", star, {{50, 50, 0}, {50, 85, 255}, {50, 20, 0}, {20, 60, 255}, {5, 5, 0}}},
        {"bow tie", {{10, 10}, {40, 40}, {40, 10}, {10, 40}}, {{15, 25, 255}, {35, 25, 255}, {25, 15, 0}, {25, 35, 0}}},
        {"a loop enclosed twice", {{2, 2}, {60, 2}, {60, 60}, {2, 60}, {2, 2}, {40, 10}, {40, 40}, {10, 40}},
         {{5, 30, 255}, {30, 30, 0}, {50, 50, 255}, {70, 70, 0}}},
    };
    for (const Case& c : cases) {
        const qo::Reference<ilSmartImage> mask = fill(c.polygon, ilTile(0, 0, 0, 100, 100, 1));
        ASSERT_TRUE(mask) << c.name;
        for (const Probe& p : c.probes)
            EXPECT_EQ(at(mask.get(), p.x, p.y), p.value) << c.name << " at " << p.x << "," << p.y;
    }
}

TEST(ShapeFillRenderer, NothingOutsideTheBoxOrWithoutSegments)
{
    const std::vector<Point> large = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
    const qo::Reference<ilSmartImage> clipped = fill(large, ilTile(5, 5, 0, 10, 10, 1));
    // The loops reach two pixels past the box on each side, where the polygon still covers but the
    // mask must read 0.
    for (int y = 3; y < 17; ++y) {
        for (int x = 3; x < 17; ++x) {
            const bool in = x >= 5 && x < 15 && y >= 5 && y < 15;
            EXPECT_EQ(at(clipped.get(), x, y), in ? 255 : 0) << "a polygon larger than the box fills all of it, "
                                                             << x << "," << y;
        }
    }

    ilTile box(0, 0, 0, 30, 30, 1);
    // Null segments and a count of 0 both still give a mask, one that reads 0.
    ShapeFillRenderer none(nullptr, 3, box);
    ASSERT_TRUE(none.m_mask);
    ShapeFillRenderer zero(segmentsOf(large), 0, box);
    ASSERT_TRUE(zero.m_mask);
    const qo::Reference<ilSmartImage> dot = fill({{8.3f, 8.3f}}, box);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            EXPECT_EQ(at(none.m_mask.get(), x, y), 0);
            EXPECT_EQ(at(zero.m_mask.get(), x, y), 0);
            EXPECT_EQ(at(dot.get(), x, y), 0) << "a zero-length segment covers nothing";
        }
    }

    const qo::Reference<ilSmartImage> nothing = fill(large, ilTile(0, 0, 0, 0, 0, 1));
    ASSERT_TRUE(nothing);
    EXPECT_EQ(at(nothing.get(), 0, 0), 0);
}

// A vertex on a sub-line gives its two edges a crossing each, an odd count;
// moving the line restores an even one without a word.
TEST(ShapeFillRenderer, AVertexOnASubLineIsPassedSilently)
{
    // The right edge reaches x = 32 in row 12, so pixel 30 is covered there and pixel 33 is not.
    const std::vector<Point> polygon = {{10, 10}, {30, 10}, {32, 12.25f}, {30, 20}, {10, 20}};
    testing::internal::CaptureStdout();
    const qo::Reference<ilSmartImage> mask = fill(polygon, ilTile(5, 5, 0, 35, 20, 1));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(mask);
    for (int x = 10; x < 30; ++x)
        EXPECT_EQ(at(mask.get(), x, 12), 255) << x;
    EXPECT_GT(at(mask.get(), 30, 12), 0);
    EXPECT_EQ(at(mask.get(), 33, 12), 0);
}

TEST(ShapeFillRenderer, SliversGiveTheirFractionAndNeverWrap)
{
    struct Case { const char* name; std::vector<std::vector<Point>> parts; int low, high; };
    // 0.3 of a pixel is 76.5 of 255, and two slivers of 0.45 are 229.5 together. Two halves must
    // add up to nearly 255; an 8-bit sum running over would read near 0 instead.
    const Case cases[] = {
        {"three tenths", {{{15.2f, 5}, {15.5f, 5}, {15.5f, 25}, {15.2f, 25}}}, 70, 80},
        {"two in one pixel",
         {{{15.0f, 5}, {15.45f, 5}, {15.45f, 25}, {15.0f, 25}}, {{15.55f, 5}, {16.0f, 5}, {16.0f, 25}, {15.55f, 25}}},
         220, 235},
        {"a whole pixel in two halves",
         {{{15.0f, 5}, {15.5f, 5}, {15.5f, 25}, {15.0f, 25}}, {{15.5f, 5}, {16.0f, 5}, {16.0f, 25}, {15.5f, 25}}},
         250, 255},
    };
    for (const Case& c : cases) {
        std::vector<Point> points;
        std::vector<LineSeg> all;
        for (const std::vector<Point>& part : c.parts) {
            std::unique_ptr<LineSeg[]> s = segmentsOf(part);
            // Each part is closed on its own before the lists are joined, so no edge links the
            // parts.
            all.insert(all.end(), s.get(), s.get() + part.size());
        }
        std::unique_ptr<LineSeg[]> segments(new LineSeg[all.size()]);
        std::copy(all.begin(), all.end(), segments.get());
        ilTile box(8, 0, 0, 16, 30, 1);
        ShapeFillRenderer renderer(std::move(segments), int(all.size()), box);
        ASSERT_TRUE(renderer.m_mask) << c.name;
        for (int y = 8; y < 22; ++y) {
            const int v = at(renderer.m_mask.get(), 15, y);
            EXPECT_TRUE(v >= c.low && v <= c.high) << c.name << " row " << y << ": " << v;
            EXPECT_EQ(at(renderer.m_mask.get(), 14, y), 0) << c.name;
            EXPECT_EQ(at(renderer.m_mask.get(), 16, y), 0) << c.name;
        }
    }
}

// A comb of 2100 teeth: each sub-line through the teeth crosses 4200 edges.
TEST(ShapeFillRenderer, AZigZagWithMoreThan4096CrossingsFillsEveryTooth)
{
    const int teeth = 2100;
    // Tooth i spans x = 2i to 2i + 1 and y = 2 to 10, and a back from y = 0 to 2 joins the teeth.
    // In row 5 even columns are thus full and odd ones empty.
    std::vector<Point> comb = {{0, 0}, {float(2 * teeth - 1), 0}};
    for (int i = teeth - 1; i >= 0; --i) {
        comb.push_back({float(2 * i + 1), 10});
        comb.push_back({float(2 * i), 10});
        // Tooth 0 has no gap to its left; the closing edge from (0, 10) to (0, 0) ends the comb.
        if (i > 0) {
            comb.push_back({float(2 * i), 2});
            comb.push_back({float(2 * i - 1), 2});
        }
    }
    const qo::Reference<ilSmartImage> mask = fill(comb, ilTile(-2, -2, 0, 2 * teeth + 4, 14, 1));
    ASSERT_TRUE(mask);
    std::vector<std::uint8_t> row(size_t(2 * teeth));
    mask->getSubTile3D(0, 5, 0, 2 * teeth, 1, 1, row.data(), 0, 5, 0, 2 * teeth, 1, 1, nullptr);
    int wrong = 0;
    for (int x = 0; x < 2 * teeth; ++x)
        wrong += row[size_t(x)] != (x % 2 == 0 ? 255 : 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(at(mask.get(), 2 * teeth - 2, 1), 255) << "the comb's back";
}

TEST(ShapeFillRenderer, ACopySharesTheMaskAndRenderersAreCounted)
{
    // Live renderers are compared with the count at the start, so others still alive do not
    // matter.
    const int before = ShapeRenderer::liveCount();
    ilTile box(0, 0, 0, 10, 10, 1);
    ShapeFillRenderer first(segmentsOf({{1, 1}, {8, 1}, {8, 8}}), 3, box);
    // Set by hand so that the copy has a flag to take over and Init() one to clear.
    first.m_renderNeeded = true;
    {
        ShapeFillRenderer copy(&first);
        EXPECT_EQ(ShapeRenderer::liveCount(), before + 2);
        EXPECT_EQ(copy.m_mask.get(), first.m_mask.get());
        EXPECT_TRUE(copy.m_renderNeeded);
        copy.Init(nullptr);
        EXPECT_FALSE(copy.m_mask);
        EXPECT_FALSE(copy.m_renderNeeded);
    }
    EXPECT_EQ(ShapeRenderer::liveCount(), before + 1);
}

} // namespace
