/*
 * Checks the path from a coverage mask to the outlines drawn around it. A mask goes through
 * ImageToLineSegsConvertor, which lists border pixels with the sides they expose, and
 * MarchingAntDrawAlg then joins those sides into closed outlines with running lengths. Small masks
 * are compared with outlines written out by hand, random ones with an independent count of exposed
 * pixel sides. Two further tests need no canvas: one feeds the tracer contradictory sides, the
 * other covers the segment and outline containers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ImageToLineSegsConvertor.h"
#include "MarchingAntDrawAlg.h"
#include "MaskTestSupport.h"
#include "CachedSmartImage.h"

namespace {

using Masking::Boundary3d;
using Masking::LineSeg;
using Masking::LineSegList;

// One outline corner with the distance walked to it from the start. Equality is exact, which suits
// whole-number corners and lengths.
struct Vertex
{
    float x, y, length;
    bool operator==(const Vertex& o) const { return x == o.x && y == o.y && length == o.length; }
};

std::vector<Vertex> verticesOf(const Boundary3d& outline)
{
    std::vector<Vertex> out;
    // Positions are stored as three floats per vertex and texture coordinates as two. The walked
    // length is the first texture coordinate; the remaining components are not compared.
    for (int i = 0; i < outline.vertexCount(); ++i)
        out.push_back({outline.positions[3 * i], outline.positions[3 * i + 1], outline.texCoords[2 * i]});
    return out;
}

std::string text(const std::vector<Vertex>& vertices)
{
    std::string s;
    for (const Vertex& v : vertices)
        s += "(" + std::to_string(int(v.x)) + "," + std::to_string(int(v.y)) + ":" + std::to_string(int(v.length)) +
             ") ";
    return s;
}

class MarchingAnts : public CanvasFixture
{
protected:
    // The outlines of the mask over the canvas, as the canvas view makes them.
    std::vector<std::vector<Vertex>> outlinesOf(ilSmartImage* mask, int width, int height)
    {
        Masking::ImageToLineSegsConvertor convertor(mask, ilTile(0, 0, 0, width, height, 1));
        qo::Reference<Masking::LineSegments> segments(new Masking::LineSegments);
        // Goes through LineSegments, the container that computeMaskBoundaries() takes, rather than
        // handing it the lists directly.
        segments->setLineSegsList(convertor.doConvert(width, height, true));
        qo::list<Boundary3d> outlines;
        Masking::MarchingAntDrawAlg().computeMaskBoundaries(segments.get(), outlines);
        std::vector<std::vector<Vertex>> out;
        for (const Boundary3d& outline : outlines)
            out.push_back(verticesOf(outline));
        return out;
    }
};

// The boxes are painted in order, so a later one overwrites an earlier one; a hole is a box of 255
// followed by a smaller box of 0.
struct OutlineCase
{
    const char* name;
    std::vector<std::tuple<ilTile, uint8_t>> boxes;
    std::vector<std::vector<Vertex>> outlines;
};

TEST_F(MarchingAnts, OutlinesTable)
{
    makeCanvas(600, 500);
    // Vertices are pixel corners, so pixel (5, 5) spans 5 to 6 and its outline has length 4. Outer
    // outlines go down the left side first, while a hole runs the other way, starting along its
    // top. The larger shapes expect their start twice at the end with the same length, a single
    // pixel just once. Diagonal neighbours touch at a corner and still give two outlines.
    const std::vector<OutlineCase> cases = {
        {"one pixel", {{ilTile(5, 5, 0, 1, 1, 1), 255}},
         {{{5, 5, 0}, {5, 6, 1}, {6, 6, 2}, {6, 5, 3}, {5, 5, 4}}}},
        {"a 2 x 2 block", {{ilTile(0, 0, 0, 2, 2, 1), 255}},
         {{{0, 0, 0}, {0, 2, 2}, {2, 2, 4}, {2, 0, 6}, {0, 0, 8}, {0, 0, 8}}}},
        {"a block with a hole", {{ilTile(0, 0, 0, 4, 4, 1), 255}, {ilTile(1, 1, 0, 2, 2, 1), 0}},
         {{{0, 0, 0}, {0, 4, 4}, {4, 4, 8}, {4, 0, 12}, {0, 0, 16}, {0, 0, 16}},
          {{1, 1, 0}, {3, 1, 2}, {3, 3, 4}, {1, 3, 6}, {1, 1, 8}, {1, 1, 8}}}},
        {"128 is outside, 129 inside", {{ilTile(10, 10, 0, 2, 1, 1), 128}, {ilTile(12, 10, 0, 1, 1, 1), 129}},
         {{{12, 10, 0}, {12, 11, 1}, {13, 11, 2}, {13, 10, 3}, {12, 10, 4}}}},
        {"a block across page borders", {{ilTile(100, 100, 0, 300, 300, 1), 255}},
         {{{100, 100, 0}, {100, 400, 300}, {400, 400, 600}, {400, 100, 900}, {100, 100, 1200},
           {100, 100, 1200}}}},
        {"diagonal neighbours are apart", {{ilTile(20, 20, 0, 1, 1, 1), 255}, {ilTile(21, 21, 0, 1, 1, 1), 255}},
         {{{20, 20, 0}, {20, 21, 1}, {21, 21, 2}, {21, 20, 3}, {20, 20, 4}},
          {{21, 21, 0}, {21, 22, 1}, {22, 22, 2}, {22, 21, 3}, {21, 21, 4}}}},
        {"a canvas corner", {{ilTile(590, 490, 0, 10, 10, 1), 255}},
         {{{590, 490, 0}, {590, 500, 10}, {600, 500, 20}, {600, 490, 30}, {590, 490, 40}, {590, 490, 40}}}},
        {"nothing selected", {}, {}},
    };
    for (const OutlineCase& test : cases) {
        qo::Reference<ilSmartImage> mask = emptyMask();
        for (const auto& [box, value] : test.boxes)
            fillMask(mask.get(), box, value);
        const std::vector<std::vector<Vertex>> outlines = outlinesOf(mask.get(), 600, 500);
        // Stops the test on a different count, because the loop below indexes both lists together.
        ASSERT_EQ(outlines.size(), test.outlines.size()) << test.name;
        for (size_t i = 0; i < outlines.size(); ++i)
            EXPECT_EQ(outlines[i], test.outlines[i])
                << test.name << ", outline " << i << ": " << text(outlines[i]) << " wanted " << text(test.outlines[i]);
    }
}

TEST_F(MarchingAnts, TheCanvasEdgeBoundsTheSelection)
{
    makeCanvas(50, 40);
    qo::Reference<ilSmartImage> mask = emptyMask();
    // The box reaches 10 pixels or more past the canvas on each side, so its own edges lie outside
    // and the canvas edge has to serve as the border.
    fillMask(mask.get(), ilTile(-10, -10, 0, 80, 80, 1), 255);
    Masking::ImageToLineSegsConvertor convertor(mask, ilTile(-10, -10, 0, 80, 80, 1));
    const qo::vector<LineSegList> lists = convertor.doConvert(50, 40, true);
    ASSERT_EQ(lists.size(), 1);
    int sideEdges = 0;
    for (const LineSeg& seg : lists[0]) {
        EXPECT_TRUE(seg.x >= 0 && seg.x < 50 && seg.y >= 0 && seg.y < 40) << seg.x << "," << seg.y;
        // sides holds one bit per exposed side, so a canvas corner counts twice. The 176 border
        // pixels, four of them corners, give 180 sides, the canvas perimeter.
        sideEdges += __builtin_popcount(unsigned(seg.sides));
    }
    EXPECT_EQ(sideEdges, 2 * (50 + 40));
    Masking::ImageToLineSegsConvertor nothing(emptyMask(), ilTile(0, 0, 0, 50, 40, 1));
    EXPECT_TRUE(nothing.doConvert(50, 40, true).empty()) << "no border pixels, no list";
}

TEST_F(MarchingAnts, SolidPagesGiveTheSameBorderAsPixelPages)
{
    makeCanvas(700, 600);
    // Whole pages of 255 next to partial ones, and the same picture with one
    // pixel of each page at 200, so that no page is solid.
    const std::vector<ilTile> boxes = {ilTile(128, 128, 0, 256, 256, 1), ilTile(384, 128, 0, 50, 128, 1),
                                       ilTile(0, 384, 0, 128, 1, 1), ilTile(512, 0, 0, 1, 600, 1),
                                       ilTile(640, 0, 0, 60, 128, 1)};
    qo::Reference<ilSmartImage> solid = emptyMask(), pixels = emptyMask();
    for (const ilTile& box : boxes) {
        fillMask(solid.get(), box, 255);
        fillMask(pixels.get(), box, 255);
    }
    for (int y = 0; y < 600; y += 128)
        for (int x = 0; x < 700; x += 128)
            if (maskAt(pixels.get(), x + 1, y + 1) == 255)
                fillMask(pixels.get(), ilTile(x + 1, y + 1, 0, 1, 1, 1), 200);
    // Collects the border as a set, so that two conversions compare equal whatever order they list
    // pixels in. The insertion check also proves that no pixel is reported twice.
    auto segmentsOf = [](ilSmartImage* image) {
        Masking::ImageToLineSegsConvertor convertor(image, ilTile(0, 0, 0, 700, 600, 1));
        std::set<std::tuple<int, int, int>> set;
        for (const LineSegList& list : convertor.doConvert(700, 600, false))
            for (const LineSeg& seg : list)
                EXPECT_TRUE(set.insert({seg.x, seg.y, seg.sides}).second) << "twice: " << seg.x << "," << seg.y;
        return set;
    };
    const auto fromSolid = segmentsOf(solid.get());
    EXPECT_EQ(fromSolid, segmentsOf(pixels.get()));
    // Without this, two empty results would pass as equal.
    EXPECT_FALSE(fromSolid.empty());
}

// Sum over every selected pixel of its sides facing an unselected pixel or
// the canvas edge.
int64_t boundaryEdges(const std::vector<uint8_t>& bytes, int width, int height)
{
    // Positions outside the canvas count as unselected, so a selected pixel on the canvas edge
    // exposes that side. The bounds tests come before the array access and keep the index in
    // range.
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && bytes[size_t(y) * size_t(width) + size_t(x)] > 128;
    };
    // A lone pixel contributes 4 and a 2 x 2 block 8, the same as the lengths of their outlines.
    int64_t edges = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (in(x, y))
                edges += !in(x - 1, y) + !in(x + 1, y) + !in(x, y - 1) + !in(x, y + 1);
    return edges;
}

TEST_F(MarchingAnts, RandomMasksAreOutlinedEdgeForEdge)
{
    constexpr int kW = 300, kH = 260;
    makeCanvas(kW, kH);
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // The generator's sequence is fixed by the standard, so a seed named in a failure message
        // reproduces its draws.
        std::mt19937 random(seed);
        qo::Reference<ilSmartImage> mask = emptyMask();
        // Noise at a density that changes with the seed, over boxes of
        // blocks, so that pages of every kind and many holes occur.
        const int density = 20 + int(seed * 5);
        for (int k = 0; k < 6; ++k) {
            const int x = int(random() % kW), y = int(random() % kH);
            // Sizes start at 1 and are cut at the canvas edge, so no box is empty or reaches
            // outside.
            const int w = std::min(kW - x, 1 + int(random() % 200)), h = std::min(kH - y, 1 + int(random() % 200));
            const ilTile box(x, y, 0, w, h, 1);
            fillMask(mask.get(), box, 255);
        }
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                // Of the 256 possible values the 127 from 129 up count as selected, so about half
                // of the noise pixels end up unselected and punch holes into the boxes.
                if (int(random() % 100) < density) {
                    const uint8_t v = uint8_t(random() % 256);
                    fillMask(mask.get(), ilTile(x, y, 0, 1, 1, 1), v);
                }
            }
        }
        const std::vector<uint8_t> bytes = maskBytes(mask.get(), ilTile(0, 0, 0, kW, kH, 1));

        const std::vector<std::vector<Vertex>> outlines = outlinesOf(mask.get(), kW, kH);
        double total = 0;
        for (const std::vector<Vertex>& outline : outlines) {
            // The smallest closed outline surrounds one pixel: four corners and the start
            // repeated.
            ASSERT_GE(outline.size(), 5u) << "seed " << seed;
            EXPECT_EQ(outline.front().x, outline.back().x) << "seed " << seed << ": closed";
            EXPECT_EQ(outline.front().y, outline.back().y) << "seed " << seed << ": closed";
            // Each vertex's length is the distance walked to it, along axes.
            double walked = 0;
            for (size_t i = 1; i < outline.size(); ++i) {
                const float dx = outline[i].x - outline[i - 1].x, dy = outline[i].y - outline[i - 1].y;
                EXPECT_TRUE(dx == 0 || dy == 0) << "seed " << seed << ": along the cracks";
                walked += std::fabs(dx) + std::fabs(dy);
                // Comparing for equality is sound here: lengths are whole numbers of at most 4 x
                // 300 x 260 = 312000, which a float holds exactly.
                ASSERT_EQ(double(outline[i].length), walked) << "seed " << seed << ", vertex " << i;
            }
            total += walked;
        }
        // Each exposed side is one unit of outline, so a border that is missed or walked twice
        // shows up as a different total.
        EXPECT_EQ(int64_t(total), boundaryEdges(bytes, kW, kH)) << "seed " << seed;
    }
}

TEST(MarchingAntsGuard, InconsistentSidesEndTheWalk)
{
    qo::Reference<ilSmartImage> image = emptyMask();
    CachedSmartImage work(image.get(), 0, 0);
    // A left side whose border never closes: the pixels below claim left sides
    // forever down the canvas.
    for (int y = 5; y < 64; ++y)
        *work.GetPixel(5, y) = LineSeg::kLeft;
    qo::list<Boundary3d> out;
    Masking::MarchingAntDrawAlg().traceBorder(work, 5, 5, out, 20);
    // A walk cut off at the bound still delivers its outline.
    ASSERT_EQ(out.size(), 1);
    const Boundary3d& outline = out.front();
    EXPECT_GE(outline.vertexCount(), 1);
    EXPECT_LE(outline.texCoords[2 * (outline.vertexCount() - 1)], 20.0f) << "stopped at the bound";
}

TEST(MarchingAntsSegments, EqualListsAreKept)
{
    Masking::LineSegments segments;
    qo::vector<LineSegList> lists = {{{1, 2, 3}, {4, 5, 6}}};
    segments.setLineSegsList(lists);
    // The address of the stored elements serves as a witness: if equal lists were assigned anyway,
    // the data would normally move.
    const LineSeg* stored = segments.getLineSegsList()[0].data();
    segments.setLineSegsList(qo::vector<LineSegList>{{{1, 2, 3}, {4, 5, 6}}});
    EXPECT_EQ(segments.getLineSegsList()[0].data(), stored) << "equal lists leave the stored ones";
    // Differs from the stored lists in one sides value, which is enough to count as a change.
    segments.setLineSegsList(qo::vector<LineSegList>{{{1, 2, 3}, {4, 5, 7}}});
    EXPECT_EQ(segments.getLineSegsList()[0][1].sides, 7);

    Boundary3d outline;
    outline.addVertex(1, 2, 0);
    outline.addVertex(3, 4, 2);
    // The flat copy leaves out the third position component, so the second vertex begins at index
    // 2. The caller owns the array.
    std::unique_ptr<float[]> xy = outline.positions2D();
    EXPECT_EQ(xy[0], 1);
    EXPECT_EQ(xy[1], 2);
    EXPECT_EQ(xy[2], 3);
    EXPECT_EQ(xy[3], 4);
}

} // namespace
