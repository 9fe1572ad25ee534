/*
 * Checks which pixels SelectionMaskGenerator sets to 255 for closed polygon outlines. Vertices
 * pass through outline() into sequence points, the generator draws them into a one-channel smart
 * image, and maskOf() reads a fixed window back as a set of coordinates. Tests compare that set
 * with box(), or single rows of it as text from rowOf(). The star at the end is too large for that
 * window, so it reads its own and compares a digest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SelectionMaskGenerator.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace {

using Masking::SequencePoint;

struct Vertex
{
    int x, y;
};

// Each sequence point holds a vertex and the step to the next one. The modulo makes the last edge
// return to the first vertex, so callers must not repeat it. A single vertex gives one edge with a
// zero step.
qo::vector<SequencePoint> outline(const std::vector<Vertex>& vertices)
{
    qo::vector<SequencePoint> edges;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& next = vertices[(i + 1) % vertices.size()];
        edges.push_back({vertices[i].x, vertices[i].y, next.x - vertices[i].x, next.y - vertices[i].y});
    }
    return edges;
}

// The pixels of the mask at 255 over [-20, 40)², as (x, y) pairs.
std::set<std::pair<int, int>> maskOf(const std::vector<Vertex>& vertices, std::uint8_t fill = 0)
{
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 1, &fill)));
    {
        // The inner scope destroys the generator before the pixels are read back.
        Masking::SelectionMaskGenerator generator(image);
        generator.generateImage(outline(vertices));
    }
    std::set<std::pair<int, int>> set;
    std::vector<std::uint8_t> bytes(60 * 60);
    image->getSubTile3D(-20, -20, 0, 60, 60, 1, bytes.data(), -20, -20, 0, 60, 60, 1, nullptr);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            const std::uint8_t v = bytes[size_t(y) * 60 + size_t(x)];
            // Partial coverage counts as a failure: a pixel is either fully set or still holds the
            // fill value. Index 0 stands for coordinate -20, hence the subtraction.
            EXPECT_TRUE(v == 255 || v == fill) << x - 20 << "," << y - 20 << ": " << int(v);
            if (v == 255)
                set.insert({x - 20, y - 20});
        }
    }
    return set;
}

// Every pixel of a box, corners included.
std::set<std::pair<int, int>> box(int x0, int y0, int x1, int y1)
{
    std::set<std::pair<int, int>> set;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            set.insert({x, y});
    return set;
}

// Gives 60 characters, with pixel x at index x + 20, so a failed comparison prints the row as a
// picture.
std::string rowOf(const std::set<std::pair<int, int>>& mask, int y)
{
    std::string text;
    for (int x = -20; x < 40; ++x)
        text += mask.count({x, y}) ? '#' : '.';
    return text;
}

TEST(SelectionMaskGenerator, OutlinesCoverTheirInsideAndBoundary)
{
    struct Case { const char* name; std::vector<Vertex> polygon; std::set<std::pair<int, int>> expected; };
    // Boundaries are inclusive on both sides, so corners 0 and 10 give 11 by 11 pixels in either
    // drawing direction. Two vertices make an edge out and back, which still covers its line.
    const Case cases[] = {
        {"rectangle", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, box(0, 0, 10, 10)},
        {"rectangle drawn the other way", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, box(0, 0, 10, 10)},
        {"zero height", {{0, 0}, {10, 0}}, box(0, 0, 10, 0)},
        {"one vertex", {{3, 4}}, box(3, 4, 3, 4)},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(maskOf(c.polygon), c.expected) << c.name;
}

TEST(SelectionMaskGenerator, ATriangleStartsFromOnePixelAndTruncatesItsEdges)
{
    const std::set<std::pair<int, int>> mask = maskOf({{5, 0}, {10, 10}, {0, 10}});
    EXPECT_EQ(rowOf(mask, 0), rowOf(box(5, 0, 5, 0), 0)) << "the apex alone";
    EXPECT_EQ(rowOf(mask, 10), rowOf(box(0, 10, 10, 10), 10)) << "the base";
    // Row 3: the right edge at 5 + 1.5 and the left at 5 - 1.5, truncated.
    EXPECT_EQ(rowOf(mask, 3), rowOf(box(3, 3, 6, 3), 3));
    EXPECT_TRUE(rowOf(mask, 11).find('#') == std::string::npos);
}

// (-5, 0) to (0, 2) crosses row 1 at -2.5, which truncates toward zero to -2.
TEST(SelectionMaskGenerator, CrossingsTruncateTowardZero)
{
    // The left edge from (-10, 2) to (-5, 0) crosses row 1 at -7.5 and becomes -7. Rounding down
    // would give -8 and -3 instead of -7 and -2.
    const std::set<std::pair<int, int>> mask = maskOf({{-5, 0}, {0, 2}, {-10, 2}});
    EXPECT_EQ(rowOf(mask, 1), rowOf(box(-7, 1, -2, 1), 1));
}

// A vertex where the outline turns back in y counts twice, so the notch of a
// W-shaped top leaves its rows open between the two peaks.
TEST(SelectionMaskGenerator, TurningVerticesCountTwice)
{
    const std::set<std::pair<int, int>> mask = maskOf({{0, 0}, {5, 5}, {10, 0}, {10, 10}, {0, 10}});
    // Index 25 is x = 5, the middle of the notch, so the left half of one row and the right half
    // of another join into the expected picture.
    EXPECT_EQ(rowOf(mask, 0), rowOf(box(0, 0, 0, 0), 0).substr(0, 25) + rowOf(box(10, 0, 10, 0), 0).substr(25))
        << "the two peaks";
    EXPECT_EQ(rowOf(mask, 5), rowOf(box(0, 5, 10, 5), 5)) << "the notch's bottom";
    // The notch edges cross row 2 at x = 2 and x = 8, which leaves 3 to 7 open.
    EXPECT_EQ(rowOf(mask, 2), rowOf(box(0, 2, 2, 2), 2).substr(0, 25) + rowOf(box(8, 2, 10, 2), 2).substr(25));
    EXPECT_EQ(rowOf(mask, 8), rowOf(box(0, 8, 10, 8), 8));
}

TEST(SelectionMaskGenerator, PixelsNotCoveredKeepTheirValue)
{
    // With a fill of 40, maskOf() also fails on a pixel outside the box that no longer reads 40.
    const std::set<std::pair<int, int>> mask = maskOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 40);
    EXPECT_EQ(mask, box(0, 0, 10, 10));
}

} // namespace

// A star across pages on both sides of the origin: its spans cross the 128
// pixel pages, and its filled bytes are pinned by digest.
TEST(SelectionMaskGenerator, SpansAcrossPagesFillEveryPixelOfTheirRows)
{
    // Points alternate between radius 290 and 90 around (20, -30). The star therefore stays within
    // x -270 to 310 and y -320 to 260, inside the 640 by 640 window read below.
    std::vector<Vertex> star;
    for (int k = 0; k < 14; ++k) {
        const double angle = k * 3.14159265358979 / 7, radius = k % 2 ? 90 : 290;
        star.push_back({int(radius * std::cos(angle)) + 20, int(radius * std::sin(angle)) - 30});
    }
    const std::uint8_t fill = 0;
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 1, &fill)));
    {
        Masking::SelectionMaskGenerator generator(image);
        generator.generateImage(outline(star));
    }
    std::vector<std::uint8_t> bytes(640 * 640);
    image->getSubTile3D(-320, -350, 0, 640, 640, 1, bytes.data(), -320, -350, 0, 640, 640, 1, nullptr);
    // The multiplication after each byte makes the digest depend on order, so a shifted span
    // changes it even when the number of set pixels stays the same.
    std::uint64_t digest = 1469598103934665603ull;
    for (std::uint8_t v : bytes)
        digest = (digest ^ v) * 1099511628211ull;
    EXPECT_EQ(digest, 12541565003172693072ull);
}
