/*
 * Checks the warp renderer at two levels: its static steps, which turn feature points into a
 * lattice geometry, a target box and a fitted lattice, and whole renders compared pixel by pixel.
 * The points come in two parallel lists held by a FakeWarpFeatures object. No test hands that
 * object to the renderer, so it has to be alive when GetCrvBounds or Render runs. The first list
 * says where content lands in the result, the second where it is read from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "FakeWarpFeatures.h"
#include "PaintOps.h"
#include "Shape.h"
#include "ShapeType.h"
#include "ShapeWarpRenderer.h"
#include "ilVQMemoryImg.h"

namespace {

// The warp display colour (0, 0, 1, 1) at opacity 0.5: blue and alpha 127,
// and half of that for the minor lines.
constexpr std::uint32_t kMajorColour = 0x7f7f0000u;
constexpr std::uint32_t kMinorColour = 0x3f3f0000u;

// A layer image with its painter, and a warp shape with parameters.
struct Canvas
{
    Canvas(int width, int height, int channels = 4)
        : bounds(0, 0, 0, width, height, 1),
          image(new ilVQMemoryImg(ilSize(width, height, 1, channels), ilUChar, ilInterleaved)),
          painter(new PaintOps(image.get(), 1))
    {
        // parms() dereferences what is set here, so it may not be called once a test has set the
        // parameters to null.
        shape.SetShapeParms(new ShapeImageParms(kShapeWarp));
    }

    // Reads four interleaved bytes as one value with alpha in the top byte, so it fits only
    // four-channel layers; the one-channel case further down works on the raw bytes.
    std::uint32_t* pixels() { return reinterpret_cast<std::uint32_t*>(image->getData()); }
    // Takes rows to be packed without padding and checks no range: on a 200-wide canvas (100, 80)
    // is element 80 x 200 + 100 = 16100.
    std::uint32_t at(int x, int y) { return pixels()[size_t(y) * size_t(bounds.nx) + size_t(x)]; }
    ShapeImageParms& parms() { return *shape.GetShapeParms(); }

    void render()
    {
        ShapeWarpRenderer renderer(bounds);
        renderer.Render(painter.get(), &shape);
    }

    void fillRandom(unsigned seed)
    {
        std::mt19937 random(seed);
        for (int i = 0; i < bounds.nx * bounds.ny; ++i)
            pixels()[i] = random();
    }

    ilTile bounds;
    // Must stay ahead of painter: members are initialised in declaration order, and the painter is
    // built from this image's raw pointer.
    qo::Reference<ilVQMemoryImg> image;
    qo::Reference<PaintOps> painter;
    Shape shape{kShapeWarp, nullptr, nullptr, nullptr};
};

int channelDistance(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return worst;
}

TEST(ShapeWarpRenderer, TheFirstSpacingFollowsTheDetailAndTheLargerCanvasSide)
{
    struct Case
    {
        const char* name;
        int width, height;
        float detail;
        // The values match larger side x detail / 400, but not below 5: 1000 x 40 / 400 = 100 and
        // 1000 x 10 / 400 = 25, while detail 1 would come to 2.5 and 5 is expected.
        float spacing;
        // Starts three spacings before the point on each axis and is seven spacings long: at
        // spacing 25, 500 - 75 = 425 and 7 x 25 = 175.
        ilTile box; // for one feature point at (500, 400)
    };
    const Case cases[] = {
        {"1000 x 800, detail 40", 1000, 800, 40, 100, ilTile(200, 100, 0, 700, 700, 1)},
        {"800 x 1000, detail 40", 800, 1000, 40, 100, ilTile(200, 100, 0, 700, 700, 1)},
        {"1000 x 800, detail 1", 1000, 800, 1, 5, ilTile(485, 385, 0, 35, 35, 1)},
        {"1000 x 800, detail 10", 1000, 800, 10, 25, ilTile(425, 325, 0, 175, 175, 1)},
    };
    for (const Case& c : cases) {
        const ilTile canvas(0, 0, 0, c.width, c.height, 1);
        const TessPt point{500, 400};
        WarpLatticeGeometry geometry;
        ASSERT_TRUE(ShapeWarpRenderer::LatticeGeometryFor(&point, 1, canvas, c.detail, geometry)) << c.name;
        EXPECT_EQ(geometry.spacing, c.spacing) << c.name;

        FakeWarpFeatures features({point}, {point});
        Shape shape{kShapeWarp, nullptr, nullptr, nullptr};
        shape.SetShapeParms(new ShapeImageParms(kShapeWarp));
        shape.GetShapeParms()->SetWarpDetail(c.detail);
        ShapeWarpRenderer renderer(canvas);
        EXPECT_EQ(renderer.GetCrvBounds(&shape), c.box) << c.name;
    }
}

TEST(ShapeWarpRenderer, TheTargetBoxStaysWithinTheCanvas)
{
    struct Case
    {
        const char* name;
        TessPt point;
        // The numbers fit a point taken down to a multiple of the spacing and a box cut at the low
        // edges only. At x = 50 the box runs from 0 - 300 = -300 to 400 and is cut to 0 to 400; at
        // x = 1900 the 700 columns from 1600 stay whole.
        ilTile box;
    };
    // Canvas 1000 x 800 from (0, 0), spacing 100.
    const Case cases[] = {
        {"inside", {500, 400}, ilTile(200, 100, 0, 700, 700, 1)},
        {"over the left edge", {50, 400}, ilTile(0, 100, 0, 400, 700, 1)},
        {"over the bottom edge", {500, 50}, ilTile(200, 0, 0, 700, 400, 1)},
        {"right of the canvas", {1900, 400}, ilTile(1600, 100, 0, 700, 700, 1)},
        {"wholly left of the canvas", {-2000, 400}, ilTile(0, 100, 0, 0, 700, 1)},
        {"wholly below the canvas", {500, -2000}, ilTile(200, 0, 0, 700, 0, 1)},
    };
    const ilTile canvas(0, 0, 0, 1000, 800, 1);
    for (const Case& c : cases) {
        WarpLatticeGeometry geometry;
        ASSERT_TRUE(ShapeWarpRenderer::LatticeGeometryFor(&c.point, 1, canvas, 40, geometry)) << c.name;
        EXPECT_EQ(ShapeWarpRenderer::TargetBox(geometry, canvas), c.box) << c.name;
    }
}

TEST(ShapeWarpRenderer, ASinglePairIsMetByOneLevel)
{
    const ilTile canvas(0, 0, 0, 1000, 800, 1);
    const TessPt first{500, 400};
    TessPt second{507, 396};
    WarpLatticeGeometry geometry;
    ASSERT_TRUE(ShapeWarpRenderer::LatticeGeometryFor(&first, 1, canvas, 40, geometry));
    int levels = 0;
    float residual = -1;
    std::unique_ptr<WarpSpline> lattice = ShapeWarpRenderer::FitLevels(geometry, &first, &second, 1, levels, residual);
    ASSERT_TRUE(lattice);
    EXPECT_EQ(levels, 1);
    EXPECT_LT(residual, 1e-6);
    EXPECT_EQ(lattice->spacing(), 100);
    const TessPt mapped = lattice->float_eval(first.x, first.y);
    EXPECT_NEAR(mapped.x, 507, 1e-3);
    EXPECT_NEAR(mapped.y, 396, 1e-3);
}

TEST(ShapeWarpRenderer, ClusteredPairsRefineUntilMetOrTheSpacingIsFine)
{
    struct Case
    {
        const char* name;
        std::vector<TessPt> first, second;
        bool met; // else the levels end at the finest spacing
    };
    // The first case spreads a 6-pixel square outwards by 10 across and 8 up or down at each
    // corner. The second pulls two points only 0.5 apart by 20 in opposite directions.
    const Case cases[] = {
        {"pairs a few pixels apart moving apart",
         {{500, 400}, {506, 400}, {500, 406}, {506, 406}},
         {{490, 392}, {516, 392}, {490, 414}, {516, 414}},
         true},
        {"pairs half a pixel apart moving opposite ways",
         {{500, 400}, {500.5f, 400}},
         {{480, 400}, {520.5f, 400}},
         false},
    };
    const ilTile canvas(0, 0, 0, 1000, 800, 1);
    for (const Case& c : cases) {
        // The fit works on a copy, so the distances at the end are measured against the untouched
        // list of the case.
        std::vector<TessPt> second = c.second;
        WarpLatticeGeometry geometry;
        ASSERT_TRUE(ShapeWarpRenderer::LatticeGeometryFor(c.first.data(), int(c.first.size()), canvas, 40, geometry));
        int levels = 0;
        float residual = 0;
        std::unique_ptr<WarpSpline> lattice = ShapeWarpRenderer::FitLevels(
            geometry, c.first.data(), second.data(), int(c.first.size()), levels, residual);
        ASSERT_TRUE(lattice) << c.name;
        EXPECT_GT(levels, 1) << c.name;
        // Each level halves the spacing: 100, 50, ...
        EXPECT_FLOAT_EQ(lattice->spacing(), 100 / std::pow(2.0f, float(levels - 1))) << c.name;
        // The residual is compared with squared distances below, so 5 stands for a miss of about
        // 2.2 pixels.
        if (c.met) {
            EXPECT_LE(residual, 5) << c.name;
        } else {
            EXPECT_GT(residual, 5) << c.name;
            // Another halving would reach 2 or less, which ends the refining. From 100 the
            // spacings run 50, 25, 12.5, 6.25, 3.125, and 3.125 is the first whose half, 1.5625,
            // is that small.
            EXPECT_LE(lattice->spacing() / 2, 2) << c.name;
        }
        // The summed lattice misses each pair by what the last level left.
        for (size_t i = 0; i < c.first.size(); ++i) {
            const TessPt mapped = lattice->float_eval(c.first[i].x, c.first[i].y);
            const float dx = c.second[i].x - mapped.x, dy = c.second[i].y - mapped.y;
            EXPECT_LE(dx * dx + dy * dy, residual + 1e-2) << c.name << " pair " << i;
        }
    }
}

TEST(ShapeWarpRenderer, IdenticalListsCopyTheBoxUnchanged)
{
    Canvas canvas(200, 160);
    canvas.fillRandom(3);
    const std::vector<std::uint32_t> before(canvas.pixels(), canvas.pixels() + 200 * 160);
    FakeWarpFeatures features({{60, 50}, {120, 90}, {150, 40}}, {{60, 50}, {120, 90}, {150, 40}});
    const ilTile box = ShapeWarpRenderer(canvas.bounds).GetCrvBounds(&canvas.shape);
    // An empty box would leave the loop below checking only untouched pixels, and the test would
    // pass without any warp.
    ASSERT_FALSE(box.isEmpty());
    canvas.render();
    int worst = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) {
            const std::uint32_t was = before[size_t(y) * 200 + size_t(x)];
            // Inside the box a pixel is resampled and may be off by rounding; outside it must be
            // exactly as before.
            if (box.contains(x, y, 0))
                worst = std::max(worst, channelDistance(canvas.at(x, y), was));
            else
                ASSERT_EQ(canvas.at(x, y), was) << x << "," << y;
        }
    // A mapped position a hair below a whole pixel takes 255/256 of the next
    // pixel, truncated once per axis.
    EXPECT_LE(worst, 2);
}

TEST(ShapeWarpRenderer, ADisplacedPairMovesTheImageContent)
{
    Canvas canvas(200, 160);
    const std::uint32_t mark = 0xff3366ccu;
    canvas.pixels()[size_t(70) * 200 + 90] = mark;
    // The result at (100, 80) shows what was at (90, 70).
    FakeWarpFeatures features({{100, 80}}, {{90, 70}});
    canvas.render();
    EXPECT_LE(channelDistance(canvas.at(100, 80), mark), 1);
    EXPECT_EQ(canvas.at(90, 70), 0u);
}

TEST(ShapeWarpRenderer, TheGridHasMinorAndMajorLines)
{
    Canvas canvas(1000, 800);
    canvas.parms().SetShowWarpGrid(true);
    // A feature point far off the canvas: the grid alone is drawn.
    FakeWarpFeatures features({{-5000, -5000}}, {{-5000, -5000}});
    // With the grid on, the bounds are the whole canvas wherever the feature points are, since the
    // lines cross all of it.
    EXPECT_EQ(ShapeWarpRenderer(canvas.bounds).GetCrvBounds(&canvas.shape), canvas.bounds);
    canvas.render();

    std::set<int> columns, rows;
    // Row 7 lies on no horizontal line, so this is a plain pixel of the major line at x = 80, not
    // one where two lines meet. It serves as the major colour for both directions.
    const std::uint32_t crossing = canvas.at(80, 7);
    for (int x = 0; x < 1000; ++x)
        if (canvas.at(x, 7)) {
            columns.insert(x);
            EXPECT_EQ(canvas.at(x, 7), x % 80 ? kMinorColour : crossing) << "column " << x;
        }
    for (int y = 0; y < 800; ++y)
        if (canvas.at(7, y)) {
            rows.insert(y);
            EXPECT_EQ(canvas.at(7, y), y % 80 ? kMinorColour : crossing) << "row " << y;
        }
    std::set<int> every16;
    for (int x = 16; x < 1000; x += 16)
        every16.insert(x);
    EXPECT_EQ(columns, every16);
    every16.clear();
    for (int y = 16; y < 800; y += 16)
        every16.insert(y);
    EXPECT_EQ(rows, every16);
    // A major line is the full colour laid over a minor one: blue and alpha
    // 127 + 63 x (255 - 127) / 255.
    for (int shift = 0; shift < 32; shift += 8) {
        // For blue and alpha this comes to 127 + 63 x 128 / 255 = 158.6, so 158 and 159 both pass;
        // red and green stay 0.
        const float major = float((kMajorColour >> shift) & 0xff), minor = float((kMinorColour >> shift) & 0xff);
        EXPECT_NEAR(float((crossing >> shift) & 0xff), major + minor * (255 - 127) / 255.0f, 1) << shift;
    }
}

TEST(ShapeWarpRenderer, NothingIsDrawnWithoutWorkToDo)
{
    struct Case
    {
        const char* name;
        int width, height, channels;
        bool host, grid, parms;
        TessPt point;
    };
    // A point far off the canvas leaves a grid as the only change.
    const TessPt far{-5000, -5000};
    const Case cases[] = {
        {"no feature service", 200, 160, 4, false, true, true, far},
        {"no parameters", 200, 160, 4, true, true, false, far},
        {"a one-channel layer", 200, 160, 1, true, false, true, {100, 80}},
        {"a grid step of 0", 40, 40, 4, true, true, true, far},
    };
    for (const Case& c : cases) {
        Canvas canvas(c.width, c.height, c.channels);
        std::vector<std::uint8_t> before(size_t(c.width) * size_t(c.height) * size_t(c.channels));
        std::mt19937 random(5);
        for (std::uint8_t& byte : before)
            byte = std::uint8_t(random());
        std::copy(before.begin(), before.end(), canvas.image->getData());
        // Has to come before the parameters are dropped, as parms() dereferences them.
        canvas.parms().SetShowWarpGrid(c.grid);
        if (!c.parms)
            canvas.shape.SetShapeParms(nullptr);
        // Stays null for the case with no feature service; otherwise it lives until the end of
        // this pass, so no case sees another's points. The pair differs by 5 in x, which gives a
        // warp something to move.
        std::unique_ptr<FakeWarpFeatures> features(
            c.host ? new FakeWarpFeatures({c.point}, {TessPt{c.point.x + 5, c.point.y}}) : nullptr);
        canvas.render();
        EXPECT_TRUE(std::equal(before.begin(), before.end(), canvas.image->getData())) << c.name;
        if (c.host) {
            // Missing parameters stop the render before it asks for features; the other cases with
            // a host ask exactly once and still draw nothing.
            EXPECT_EQ(features->calls(), c.parms ? 1 : 0) << c.name;
        }
    }
}

TEST(ShapeWarpRenderer, WithoutFeaturePointsThereIsNoBound)
{
    FakeWarpFeatures features({}, {});
    Shape shape{kShapeWarp, nullptr, nullptr, nullptr};
    shape.SetShapeParms(new ShapeImageParms(kShapeWarp));
    EXPECT_TRUE(ShapeWarpRenderer(ilTile(0, 0, 0, 1000, 800, 1)).GetCrvBounds(&shape).isEmpty());
}

} // namespace
