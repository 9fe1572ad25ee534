/*
 * Draws patterned images through the mesh engine and compares pixels. The draw helper sets the
 * sample tile, builds the mesh, runs the shader between beginDraw and endDraw, and reads the
 * target back. The tests use it to check that an identity boundary returns the source, that the
 * processor count does not alter the output, and that nothing comes out without a mesh. How cell
 * rows are split into bands is checked separately, without drawing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "PolygonShader.h"
#include "WarpEngine.h"
#include "ilQOTiledImage.h"
#include "qoSysInfo.h"

namespace {

using qoLinear::PointFlt;

// The drawing steps of the engine, reachable from the tests.
class DrawingEngine : public WarpEngine
{
public:
    using WarpEngine::_doWarp;
    using WarpEngine::_ensureCreateResampleFilter;
    using WarpEngine::drawGrid;
};

std::vector<uint32_t> pattern(int width, int height)
{
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (size_t k = 0; k < pixels.size(); ++k) {
        // The product wraps at 32 bits and scatters the colours, so a sample taken one pixel off
        // shows up as a large difference. Pixel 1 hashes to 0x9e3779b1 and becomes 0xff79379e.
        // Alpha is 255 throughout, so no source pixel is 0, which the blank-image check further
        // down relies on.
        const uint32_t a = 255, hash = uint32_t(k * 2654435761u);
        pixels[k] = (a << 24) | (((hash >> 8) & 0xff) << 16) | (((hash >> 16) & 0xff) << 8) | (hash >> 24);
    }
    return pixels;
}

struct Drawing {
    ilTile box;
    std::vector<uint32_t> pixels;
};

// The source over the sample tile drawn through the engine's mesh on cpus
// processors (0: as many as the system gives) into a target over the
// mesh's bounds.
Drawing draw(DrawingEngine& engine, const ilTile& sample, const std::vector<uint32_t>& pixels, int cpus)
{
    // The caller must have set the filter and the boundary already: generateGrid builds the mesh
    // from them and from this sample tile.
    engine.setSampleTile(sample);
    engine.generateGrid(0, 0);
    qo::Reference<ilQOTiledImage> source(new ilQOTiledImage(sample, NullPixel));
    source->setSubTile3D(sample.x, sample.y, 0, sample.nx, sample.ny, 1, pixels.data(), sample.x, sample.y, 0,
                         sample.nx, sample.ny, 1, nullptr);
    Drawing out;
    // Read only after generateGrid, since the target has to cover the bounds of the mesh just
    // built.
    out.box = engine.getBoundTile();
    qo::Reference<ilQOTiledImage> target(new ilQOTiledImage(out.box, NullPixel));
    qo::Reference<PolygonShader> shader(new PolygonShader(false));
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
    // stand in a function that returns a Drawing.
    EXPECT_TRUE(shader->init(source, sample, target, out.box, qo::vector<PolygonShader::Point>()));
    shader->beginDraw(0, 0, true, engine._ensureCreateResampleFilter());
    if (cpus > 0)
        engine.drawGrid(shader.get(), cpus);
    else
        engine._doWarp(shader.get());
    shader->endDraw();
    // An empty box gives an empty vector, which is what the last test looks for.
    out.pixels.resize(size_t(out.box.nx) * out.box.ny);
    target->getSubTile3D(out.box.x, out.box.y, 0, out.box.nx, out.box.ny, 1, out.pixels.data(), out.box.x, out.box.y,
                         0, out.box.nx, out.box.ny, 1, nullptr);
    return out;
}

void setRectangle(WarpEngine& engine, const ilTile& t)
{
    const float x0 = float(t.x), y0 = float(t.y), x1 = float(t.x + t.nx), y1 = float(t.y + t.ny);
    // The order is left top, left bottom, right bottom, right top, with the top at the larger y.
    // The tile at (10, 20) of 300 by 170 gives (10, 190), (10, 20), (310, 20) and (310, 190):
    // outer edges, not the centres of the last pixels.
    engine.setBoundaryPoints(PointFlt(x0, y1, 0.0f), PointFlt(x0, y0, 0.0f), PointFlt(x1, y0, 0.0f), PointFlt(x1, y1, 0.0f));
}

int channelDifference(uint32_t a, uint32_t b)
{
    int worst = 0;
    // Channels are compared one by one: 0xff102030 against 0xff112030 differs by 1, while the
    // whole numbers differ by 65536.
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return worst;
}

TEST(WarpEngineDraw, BandsShareTheCellRowsEvenly)
{
    struct Case {
        const char* name;
        int rows, cpus;
    };
    const Case cases[] = {
        {"more rows than cpus", 50, 8},  {"rows a multiple of cpus", 48, 8}, {"fewer rows than cpus", 3, 8},
        {"one cpu", 37, 1},              {"one row", 1, 15},                 {"rows one past cpus", 9, 8},
        {"the final mesh", 150, 15},     {"no cpu count", 5, 0},
    };
    for (const Case& c : cases) {
        const std::vector<int> sizes = WarpEngine::splitBands(c.rows, c.cpus);
        // No band may be empty, so there are never more bands than rows, and a processor count of
        // 0 counts as 1. 50 rows on 8 processors make two bands of 7 and six of 6; 3 rows make
        // three bands.
        EXPECT_EQ(int(sizes.size()), std::min(std::max(1, c.cpus), c.rows)) << c.name;
        EXPECT_EQ(std::accumulate(sizes.begin(), sizes.end(), 0), c.rows) << c.name;
        const auto [smallest, largest] = std::minmax_element(sizes.begin(), sizes.end());
        EXPECT_LE(*largest - *smallest, 1) << c.name;
    }
    EXPECT_TRUE(WarpEngine::splitBands(0, 8).empty()) << "no cell rows, no band";
}

// A boundary on the sample tile maps every target pixel centre onto the
// centre of the same source texel.
TEST(WarpEngineDraw, TheIdentityWarpReproducesTheSource)
{
    struct Case {
        const char* name;
        EResampleFilterType filter;
        bool interaction;
        // The margin is the border in pixels left out of the comparison, and the tolerance is the
        // largest difference allowed in a channel.
        int tolerance, margin;
    };
    const Case cases[] = {
        {"nearest in interaction", kResampleNearest, true, 0, 0},
        {"nearest at full density", kResampleNearest, false, 0, 0},
        {"final stretched cubic", kResampleLanczos, false, 1, 2},
    };
    const ilTile sample(10, 20, 0, 300, 170, 1);
    const std::vector<uint32_t> pixels = pattern(sample.nx, sample.ny);
    for (const Case& c : cases) {
        DrawingEngine engine;
        // Filter, interaction and boundary are all set before draw, which builds the mesh.
        engine.setResampleFilter(c.filter, 4, 4);
        engine.setInInteraction(c.interaction);
        setRectangle(engine, sample);
        const Drawing out = draw(engine, sample, pixels, 0);
        // The single-precision mesh may reach a hair past the far edges.
        ASSERT_EQ(out.box.x, sample.x) << c.name;
        ASSERT_EQ(out.box.y, sample.y) << c.name;
        ASSERT_GE(out.box.nx, sample.nx) << c.name;
        ASSERT_GE(out.box.ny, sample.ny) << c.name;
        int worst = 0;
        // The target may be wider than the source, so each image is indexed with its own row
        // length; sharing one would shift every row after the first.
        for (int y = c.margin; y < sample.ny - c.margin; ++y)
            for (int x = c.margin; x < sample.nx - c.margin; ++x)
                worst = std::max(worst, channelDifference(out.pixels[size_t(y) * out.box.nx + x],
                                                          pixels[size_t(y) * sample.nx + x]));
        EXPECT_LE(worst, c.tolerance) << c.name;
    }
}

TEST(WarpEngineDraw, TheOutputDoesNotDependOnTheNumberOfProcessors)
{
    const ilTile sample(0, 0, 0, 257, 190, 1);
    const std::vector<uint32_t> pixels = pattern(sample.nx, sample.ny);
    for (const EResampleFilterType filter : {kResampleNearest, kResampleBilinear, kResampleLanczos}) {
        const std::string name = "filter " + std::to_string(int(filter));
        std::vector<Drawing> drawings;
        for (const int cpus : {1, 8, 0}) {
            // A new engine for each count, so no mesh or filter carries over from the run before.
            DrawingEngine engine;
            engine.setResampleFilter(filter, 6, 6);
            // A skewed outline reaching to x = -20, so the target does not start at the origin and
            // the mesh rows are not level.
            engine.setBoundaryPoints(PointFlt(-20.0f, 230.0f, 0.0f), PointFlt(5.0f, 3.0f, 0.0f), PointFlt(300.0f, 40.0f, 0.0f),
                                     PointFlt(240.0f, 180.0f, 0.0f));
            drawings.push_back(draw(engine, sample, pixels, cpus));
        }
        // Compared inside EXPECT_TRUE so that a failure does not print two whole images.
        EXPECT_TRUE(drawings[0].pixels == drawings[1].pixels) << name << ": 1 and 8 processors";
        EXPECT_TRUE(drawings[0].pixels == drawings[2].pixels)
            << name << ": 1 and " << qoOS::sysInfo()->numCPUs() << " processors";
        // Blank images would also be equal, so at least one pixel must differ from 0.
        EXPECT_NE(std::count(drawings[0].pixels.begin(), drawings[0].pixels.end(), 0u),
                  std::ptrdiff_t(drawings[0].pixels.size()))
            << name << ": something is drawn";
    }
}

TEST(WarpEngineDraw, NothingIsDrawnWithoutAMeshOrAShader)
{
    DrawingEngine engine;
    // With neither a mesh nor a shader the call must simply return.
    engine.drawGrid(nullptr, 4);
    const ilTile sample(0, 0, 0, 16, 16, 1);
    // No boundary was set, so generateGrid leaves no cells and the bounds read afterwards are
    // empty.
    const Drawing out = draw(engine, sample, pattern(16, 16), 4);
    EXPECT_EQ(engine.getCols(), 0) << "no boundary, no mesh";
    EXPECT_TRUE(out.pixels.empty());
}

} // namespace
