/*
 * Checks PolygonShader by drawing textured triangles into small targets and comparing the pixels
 * read back. The tests follow one order of calls: init with source, target and boxes, beginDraw
 * with a filter, drawCoordTriangles, endDraw, and only then the reading. Coverage is tested with a
 * filter that counts its calls per pixel, so gaps read 0 and overlaps 2. Other tests compare
 * threaded with unthreaded drawing and flat with tiled images, or check how tiles are shared out
 * and which images are refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "PolygonShaderTestSupport.h"
#include "ilMemoryImg.h"
#include "ilVQMemoryImg.h"

namespace {


// Counts its samples in the target pixel: every write adds one.
class CountingFilter : public ResampleFilter {
public:
    // The inherited clone() returns null, so threads share this one object; that works because the
    // counts live in the target pixels, not in the filter.
    CountingFilter() : ResampleFilter(kResampleNearest, 1, 1) {}
    void sample(double, double, unsigned char* out) override { ++*out; }
    void sample(double, double, unsigned int* out) override { ++*out; }
};

// The triangles of a fan over a closed polygon of target points, sampling
// the source at the same place.
qo::vector<Triangle> fan(const std::vector<Point>& polygon)
{
    // A polygon of n points gives n - 2 triangles, and one of fewer than three points gives none.
    // A square becomes (0, 1, 2) and (0, 2, 3), which share the diagonal from point 0 to point 2.
    qo::vector<Triangle> triangles;
    for (size_t i = 1; i + 1 < polygon.size(); ++i) {
        const Point& a = polygon[0];
        const Point& b = polygon[i];
        const Point& c = polygon[i + 1];
        triangles.append(triangle(vertex(a.x, a.y, a.x, a.y), vertex(b.x, b.y, b.x, b.y), vertex(c.x, c.y, c.x, c.y)));
    }
    return triangles;
}

// Whether (x, y) lies inside the convex polygon (either winding).
bool insideConvex(const std::vector<Point>& polygon, double x, double y)
{
    // The cross product tells on which side of each edge the point lies; inside, all the signs
    // agree. A zero, for a point on the line of an edge, is skipped, so points on the border count
    // as inside.
    int sign = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        const double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (s != 0 && sign != 0 && s != sign)
            return false;
        if (s != 0)
            sign = s;
    }
    return true;
}

// Draws the triangles with CountingFilter and returns how often each pixel of the box was sampled,
// row by row from the box's corner. The source is a mere 4 x 4 image of zeros, because the filter
// never looks at it. An empty boundary is the default.
std::vector<uint32_t> drawCounts(const ilTile& box, const qo::vector<Triangle>& triangles, bool threaded,
                                 const qo::vector<Point>& boundary = qo::vector<Point>())
{
    TiledRef source = colourTiles(4, 4, std::vector<uint32_t>(16, 0));
    TiledRef target = emptyTarget(box, 4);
    qo::Reference<PolygonShader> shader(new PolygonShader(false));
    EXPECT_TRUE(shader->init(source, ilTile(0, 0, 0, 4, 4, 1), target, box, boundary));
    shader->enableThreaded(threaded);
    shader->beginDraw(0, 0, false, qo::Reference<ResampleFilter>(new CountingFilter));
    shader->drawCoordTriangles(triangles);
    shader->endDraw();
    return readBox<uint32_t>(target.get(), box);
}

// The first share is the caller's and the rest are the workers'. Six tiles with a minimum of 5
// leave the caller 1 and give a single worker 5. On one CPU, 20 tiles make two shares of 10
// although the minimum would allow more, and no tiles make no shares at all, not even an empty one
// for the caller.
TEST(PolygonShaderTest, WorkIsSharedOutAsTheCallerFirstThenTheWorkers)
{
    struct Case { const char* name; int items, cpus, minimum; std::vector<int> shares; };
    const Case cases[] = {
        {"100 tiles on 4 CPUs", 100, 4, 5, {12, 12, 12, 12, 13, 13, 13, 13}},
        {"6 tiles on 4 CPUs", 6, 4, 5, {1, 5}},
        {"3 stretched-cubic tiles on 8 CPUs", 3, 8, 2, {1, 2}},
        {"one CPU: one worker", 20, 1, 5, {10, 10}},
        {"nothing", 0, 4, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> shares = PolygonShader::splitWork(c.items, c.cpus, c.minimum);
        EXPECT_EQ(shares, c.shares);
        // The shares have to add up to the items, or tiles would be left out or drawn twice: 4 *
        // 12 + 4 * 13 = 100.
        int total = 0;
        for (int s : shares)
            total += s;
        EXPECT_EQ(total, c.items);
    }
}

// Neighbouring triangles of a fan share an edge, and a pixel centre on it must go to exactly one
// of them. The square's diagonal runs through the centres (i + 0.5, i + 0.5), so a wrong edge rule
// would show there as a count of 0 or 2.
TEST(PolygonShaderTest, TrianglesCoverEveryPixelCentreInsideThemOnce)
{
    struct Case { const char* name; ilTile box; std::vector<Point> polygon; };
    const Case cases[] = {
        {"a square cut along its diagonal", ilTile(0, 0, 0, 300, 300, 1), {{0, 0}, {300, 0}, {300, 300}, {0, 300}}},
        {"a rotated quadrilateral over many tiles", ilTile(-64, -32, 0, 700, 600, 1),
         {{100.3f, -20.7f}, {610.1f, 130.9f}, {480.6f, 540.2f}, {-40.9f, 390.4f}}},
        {"a hexagon fan", ilTile(0, 0, 0, 256, 256, 1),
         {{128.2f, 3.1f}, {240.7f, 70.3f}, {240.1f, 190.6f}, {128.9f, 250.2f}, {10.4f, 180.8f}, {15.3f, 60.1f}}},
    };
    for (const Case& c : cases) {
        // Both ways of drawing have to give the same counts; a tile handed to two threads would
        // show as 2.
        for (bool threaded : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (threaded ? ", threaded" : ""));
            const std::vector<uint32_t> counts = drawCounts(c.box, fan(c.polygon), threaded);
            for (int y = 0; y < c.box.ny; ++y)
                for (int x = 0; x < c.box.nx; ++x) {
                    // The counts start at the box's corner, the polygons are in target
                    // coordinates. In the rotated case index (0, 0) is the pixel at (-64, -32),
                    // with its centre at (-63.5, -31.5).
                    const double cx = c.box.x + x + 0.5, cy = c.box.y + y + 0.5;
                    const uint32_t expected = insideConvex(c.polygon, cx, cy) ? 1 : 0;
                    // The square's edges run through no centre; the others' avoid them.
                    ASSERT_EQ(counts[size_t(y * c.box.nx + x)], expected) << cx << "," << cy;
                }
        }
    }
}

// Fixes the rule for centres that lie exactly on an edge, which lets adjoining triangles meet
// without gaps or double drawing.
TEST(PolygonShaderTest, CentresOnLeftAndTopEdgesAreDrawnRightAndBottomNot)
{
    // Edges through pixel centres: x = 10.5 and 20.5, y = 5.5 and 15.5.
    const ilTile box(0, 0, 0, 32, 32, 1);
    // Pixel 10 has its centre at 10.5, on the left edge, and is drawn; pixel 20 has its centre at
    // 20.5, on the right edge, and is not. That leaves 10 x 10 pixels.
    qo::vector<Triangle> triangles = fan({{10.5f, 5.5f}, {20.5f, 5.5f}, {20.5f, 15.5f}, {10.5f, 15.5f}});
    const std::vector<uint32_t> counts = drawCounts(box, triangles, false);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(counts[size_t(y * 32 + x)], (x >= 10 && x < 20 && y >= 5 && y < 15) ? 1u : 0u) << x << "," << y;

    // A flat top: the centres (i + 0.5, j + 0.5) with i, j >= 2 and i + j < 10;
    // those with i + j = 10 lie on the right edge and are left out.
    const qo::vector<Triangle> flat = fan({{2.0f, 2.0f}, {9.0f, 2.0f}, {2.0f, 9.0f}});
    // The slanted edge is x + y = 11, which the centre of pixel (i, j) meets when i + j + 1 = 11.
    // Rows 2 to 7 thus hold 6, 5, 4, 3, 2 and 1 pixels.
    const std::vector<uint32_t> top = drawCounts(box, flat, false);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(top[size_t(y * 32 + x)], (x >= 2 && y >= 2 && x + y < 10) ? 1u : 0u) << x << "," << y;

    // A flat bottom: the centres with 2 <= i < j <= 8; those with i = j lie on
    // the right edge, those of row 9 on the bottom edge.
    const qo::vector<Triangle> bottom = fan({{2.0f, 2.0f}, {9.0f, 9.0f}, {2.0f, 9.0f}});
    // Here the slanted edge is x = y and the rows grow downwards: row 3 holds only pixel 2, row 8
    // holds pixels 2 to 7.
    const std::vector<uint32_t> low = drawCounts(box, bottom, false);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(low[size_t(y * 32 + x)], (x >= 2 && x < y && y <= 8) ? 1u : 0u) << x << "," << y;
}

// A rotated, scaled copy of a noise image through the given filter.
std::vector<uint32_t> rotatedDraw(qo::Reference<ResampleFilter> filter, bool threaded, const ilTile& box)
{
    const int w = 300, h = 260;
    std::vector<uint32_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(noiseWord(x, y));
    TiledRef source = colourTiles(w, h, pixels);
    TiledRef target = emptyTarget(box, 4);
    // Corners of the source mapped by a rotation of 25 degrees and a scale of 1.7.
    const double c = std::cos(0.4363323) * 1.7, s = std::sin(0.4363323) * 1.7;
    // Moves a source position to its place in the target and keeps (u, v) as the texture
    // coordinates. The shift by 240 brings the rotated corner (0, h) to about x = 53; the corner
    // (w, 0) lands near x = 702, just past a target 700 wide, so clipping is exercised too.
    const auto map = [&](double u, double v) { return vertex(c * u - s * v + 240, s * u + c * v + 5, u, v); };
    qo::vector<Triangle> triangles;
    // The two triangles share the source's diagonal from (0, 0) to (w, h).
    triangles.append(triangle(map(0, 0), map(w, 0), map(w, h)));
    triangles.append(triangle(map(w, h), map(0, h), map(0, 0)));
    qo::Reference<PolygonShader> shader(new PolygonShader(false));
    EXPECT_TRUE(shader->init(source, ilTile(0, 0, 0, w, h, 1), target, box, qo::vector<Point>()));
    shader->enableThreaded(threaded);
    shader->beginDraw(0, 0, false, filter);
    shader->drawCoordTriangles(triangles);
    shader->endDraw();
    return readBox<uint32_t>(target.get(), box);
}

// Compares whole images for exact equality, so no rounding difference between the threads' work
// and the caller's is tolerated.
TEST(PolygonShaderTest, ThreadsDrawExactlyWhatTheCallingThreadDraws)
{
    const ilTile box(0, 0, 0, 700, 700, 1);
    for (EResampleFilterType type : {kResampleNearest, kResampleBilinear, kResampleBicubic, kResampleLanczos}) {
        SCOPED_TRACE(type);
        // Makes a new filter for each draw, so that no state is carried from the first run to the
        // second.
        const auto make = [type] {
            qo::Reference<ResampleFilter> f = createResampleFilter(type, ResampleFilter::kRepeatEdge);
            // Only the stretched cubic takes a size here; the other three types have fixed sizes
            // and would return false.
            if (type == kResampleLanczos)
                f->setFilterSize(6, 6);
            return f;
        };
        const std::vector<uint32_t> alone = rotatedDraw(make(), false, box);
        const std::vector<uint32_t> shared = rotatedDraw(make(), true, box);
        ASSERT_EQ(alone, shared);
        // Two empty images would be equal as well. Pixel (300, 350) maps back to about (118, 169)
        // in the source, well inside it, so it must have been drawn.
        EXPECT_NE(alone[size_t(350 * 700 + 300)], 0u);
    }
}

// With normalised coordinates, 0 and 1 stand for the two ends of the source box, not of the whole
// image.
TEST(PolygonShaderTest, NormalisedCoordinatesSpanTheSourceBox)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            pixels.push_back(noiseWord(x, y));
    TiledRef source = colourTiles(100, 100, pixels);
    // Source box and target have the same size, so the scale is 1 and only the offset (10, 20)
    // remains. The centre of target pixel 0 has u = 0.5 / 64, which is 10.5 in the source, and the
    // nearest filter takes texel 10.
    const ilTile box(0, 0, 0, 64, 48, 1), sourceBox(10, 20, 0, 64, 48, 1);
    TiledRef target = emptyTarget(box, 4);
    qo::vector<Triangle> triangles;
    triangles.append(triangle(vertex(0, 0, 0, 0), vertex(64, 0, 1, 0), vertex(64, 48, 1, 1)));
    triangles.append(triangle(vertex(64, 48, 1, 1), vertex(0, 48, 0, 1), vertex(0, 0, 0, 0)));
    qo::Reference<PolygonShader> shader(new PolygonShader(false));
    ASSERT_TRUE(shader->init(source, sourceBox, target, box, qo::vector<Point>()));
    shader->beginDraw(0, 0, true, createResampleFilter(kResampleNearest, ResampleFilter::kClampToEdge));
    shader->drawCoordTriangles(triangles);
    shader->endDraw();
    const std::vector<uint32_t> out = readBox<uint32_t>(target.get(), box);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(out[size_t(y * 64 + x)], noiseWord(x + 10, y + 20)) << x << "," << y;
}

// The boundary selects whole tiles and does not clip pixels: (5, 5) lies outside the small
// boundary triangle but is still drawn, because its tile is reached.
TEST(PolygonShaderTest, TilesTheBoundaryDoesNotReachStayUntouchedWithOrWithoutThreads)
{
    // Eight by two tiles of 128 pixels, all covered by the drawn rectangle, so any pixel left at 0
    // is due to the boundary.
    const ilTile box(0, 0, 0, 1024, 256, 1);
    qo::vector<Point> boundary;
    for (const Point& p : std::vector<Point>{{10, 10}, {100, 10}, {100, 100}})
        boundary.append(p);
    for (bool threaded : {false, true}) {
        SCOPED_TRACE(threaded);
        const std::vector<uint32_t> counts =
            drawCounts(box, fan({{0, 0}, {1024, 0}, {1024, 256}, {0, 256}}), threaded, boundary);
        EXPECT_EQ(counts[size_t(5 * 1024 + 5)], 1u);     // tile (0, 0), which the boundary reaches
        EXPECT_EQ(counts[size_t(5 * 1024 + 300)], 0u);   // tile (2, 0)
        EXPECT_EQ(counts[size_t(200 * 1024 + 5)], 0u);   // tile (0, 1)
    }
}

// The solid filter ignores the grey source, so its green can only come from the filled triangle
// and the other colour only from the lines.
TEST(PolygonShaderTest, WireframeDrawsTheEdgesOverTheResult)
{
    const ilTile box(0, 0, 0, 64, 64, 1);
    TiledRef source = colourTiles(4, 4, std::vector<uint32_t>(16, 0xff808080u));
    TiledRef target = emptyTarget(box, 4);
    qo::Reference<PolygonShader> shader(new PolygonShader(true));
    ASSERT_TRUE(shader->init(source, ilTile(0, 0, 0, 4, 4, 1), target, box, qo::vector<Point>()));
    shader->beginDraw(0, 0, false, createResampleFilter(kResampleSolid, ResampleFilter::kClampToEdge));
    shader->drawCoordTriangles(fan({{4.5f, 4.5f}, {40.5f, 4.5f}, {4.5f, 40.5f}}));
    shader->endDraw();
    const std::vector<uint32_t> out = readBox<uint32_t>(target.get(), box);
    // Row 4 has its centres at y = 4.5, exactly on the top edge, which runs from x = 4.5 to 40.5.
    EXPECT_EQ(out[size_t(4 * 64 + 20)], PolygonShader::m_defaultWireframeColor);  // on the top edge
    EXPECT_EQ(out[size_t(10 * 64 + 10)], 0xff00ff00u);                             // inside
    EXPECT_EQ(out[size_t(50 * 64 + 50)], 0u);                                      // outside
}

// Source and target need pixels of the same size: mask to colour is refused, mask to mask
// accepted. The last init also shows that a shader can be set up again after a refusal.
TEST(PolygonShaderTest, InitRefusesImagesItCannotDraw)
{
    TiledRef colour = colourTiles(4, 4, std::vector<uint32_t>(16, 0));
    TiledRef mask = maskTiles(4, 4, std::vector<uint8_t>(16, 0));
    // Has the size and pixel type of the colour image but is a plain ilMemoryImg, so it is the
    // kind of image that gets it refused.
    qo::Reference<ilImage> memory(new ilMemoryImg(ilSize(4, 4, 1, 4), ilUChar, ilInterleaved));
    qo::Reference<PolygonShader> shader(new PolygonShader(false));
    const ilTile box(0, 0, 0, 4, 4, 1);
    EXPECT_FALSE(shader->init(mask, box, colour, box, qo::vector<Point>()));
    EXPECT_FALSE(shader->init(memory, box, colour, box, qo::vector<Point>()));
    EXPECT_TRUE(shader->init(mask, box, maskTiles(4, 4, std::vector<uint8_t>(16, 0)), box, qo::vector<Point>()));
    // Drawing without beginDraw draws nothing and does not fail.
    shader->drawCoordTriangles(fan({{0, 0}, {4, 0}, {4, 4}}));
}

// initPages draws into a caller's list of tile buffers instead of a target image, and wants as
// many of them as the box touches tiles. It is stricter than init: a flat source and a wireframe
// shader are refused.
TEST(PolygonShaderTest, PagesAreTakenOnlyOneForEveryTileFromATiledSource)
{
    TiledRef colour = colourTiles(4, 4, std::vector<uint32_t>(16, 0));
    qo::Reference<ilVQMemoryImg> flat(new ilVQMemoryImg(ilSize(4, 4, 1, 4), ilUChar, ilInterleaved));
    std::vector<uint32_t> page(128 * 128, 0);
    // (100, 100) - (300, 200) touches tiles 0 - 2 by 0 - 1.
    const ilTile box(100, 100, 0, 200, 100, 1), source(0, 0, 0, 4, 4, 1);
    // One buffer can stand in for all six tiles, since the test only asks whether anything was
    // written to it.
    const std::vector<void*> six(6, page.data()), five(5, page.data());
    qo::Reference<PolygonShader> shader(new PolygonShader(false));
    EXPECT_TRUE(shader->initPages(colour, source, box, six, qo::vector<Point>()));
    EXPECT_FALSE(shader->initPages(colour, source, box, five, qo::vector<Point>()));
    EXPECT_FALSE(shader->initPages(flat, source, box, six, qo::vector<Point>()));
    qo::Reference<PolygonShader> wireframe(new PolygonShader(true));
    EXPECT_FALSE(wireframe->initPages(colour, source, box, six, qo::vector<Point>()));
    // A refused shader draws nothing.
    shader->beginDraw(0, 0, false, createResampleFilter(kResampleSolid, ResampleFilter::kClampToEdge));
    // The first initPages on this shader succeeded, but the two after it failed, and the last
    // result is the one that counts.
    shader->drawCoordTriangles(fan({{100, 100}, {300, 100}, {300, 200}}));
    shader->endDraw();
    // The solid filter writes a non-zero colour, so a single drawn pixel would lower the count of
    // zeros.
    EXPECT_EQ(std::count(page.begin(), page.end(), 0u), 128 * 128);
}

// The limits are the minimum shares of the work-splitting test: a worker gets at least 5 tiles, or
// 2 for the costlier stretched cubic, and the caller keeps one. So 6 and 3 tiles are the first
// numbers that bring in a worker.
TEST(PolygonShaderTest, TrianglesOverMoreThanFiveTilesGoToWorkers)
{
    struct Case { const char* name; ilTile box; EResampleFilterType type; bool workers; };
    const Case cases[] = {
        {"5 tiles: the calling thread", ilTile(0, 0, 0, 640, 128, 1), kResampleBilinear, false},
        {"6 tiles: workers", ilTile(0, 0, 0, 768, 128, 1), kResampleBilinear, true},
        {"2 tiles, stretched cubic: the calling thread", ilTile(0, 0, 0, 256, 128, 1), kResampleLanczos, false},
        {"3 tiles, stretched cubic: workers", ilTile(0, 0, 0, 384, 128, 1), kResampleLanczos, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> shares = tilesPerShare(c.box, c.type);
        // A single share means that the calling thread draws everything itself.
        EXPECT_EQ(shares.size() > 1, c.workers);
        int total = 0;
        for (int s : shares)
            total += s;
        // Each box is one tile high, so its width alone gives the number of tiles: 768 / 128 = 6.
        EXPECT_EQ(total, c.box.nx / 128);
    }
}

// Between flat memory images the shader draws what it draws between tiled ones.
TEST(PolygonShaderTest, FlatImagesAreDrawnLikeTiledOnes)
{
    const int w = 150, h = 120;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> bytes;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            pixels.push_back(noiseWord(x, y));
            // The mask takes bits 8 to 15 of the same noise word, so both channel counts test
            // comparable images.
            bytes.push_back(uint8_t(noiseWord(x, y) >> 8));
        }
    // The source box covers 130 x 100 of the 150 x 120 image while the triangles' coordinates span
    // all of it, so some samples fall outside the box and the wrap mode comes into play.
    const ilTile sourceBox(5, 7, 0, 130, 100, 1), box(0, 0, 0, 260, 230, 1);
    const double c = std::cos(0.3) * 1.3, s = std::sin(0.3) * 1.3;
    const auto map = [&](double u, double v) { return vertex(c * u - s * v + 90, s * u + c * v - 10, u, v); };
    qo::vector<Triangle> triangles;
    triangles.append(triangle(map(0, 0), map(w, 0), map(w, h)));
    triangles.append(triangle(map(w, h), map(0, h), map(0, 0)));

    for (int channels : {4, 1}) {
        for (EResampleFilterType type : {kResampleBilinear, kResampleLanczos}) {
            SCOPED_TRACE(std::to_string(channels) + " channels, filter " + std::to_string(type));
            // Takes both kinds of image through the common ilImage type, so that the two draws
            // differ in nothing but the storage.
            const auto draw = [&](qo::Reference<ilImage> source, qo::Reference<ilImage> target) {
                qo::Reference<PolygonShader> shader(new PolygonShader(false));
                EXPECT_TRUE(shader->init(source, sourceBox, target, box, qo::vector<Point>()));
                qo::Reference<ResampleFilter> filter = createResampleFilter(type, ResampleFilter::kRepeatEdge);
                // The bilinear filter refuses the size and keeps its 2 x 2 taps; only the
                // stretched cubic becomes 7 x 7, so the result is not checked.
                filter->setFilterSize(7, 7);
                shader->beginDraw(0, 0, false, filter);
                shader->drawCoordTriangles(triangles);
                shader->endDraw();
            };
            qo::Reference<ilVQMemoryImg> flatSource(
                new ilVQMemoryImg(ilSize(w, h, 1, channels), ilUChar, ilInterleaved));
            std::memcpy(flatSource->getData(), channels == 4 ? static_cast<const void*>(pixels.data()) : bytes.data(),
                        size_t(w * h * channels));
            qo::Reference<ilVQMemoryImg> flatTarget(
                new ilVQMemoryImg(ilSize(box.nx, box.ny, 1, channels), ilUChar, ilInterleaved));
            draw(flatSource, flatTarget);
            TiledRef tiledSource = channels == 4 ? colourTiles(w, h, pixels) : maskTiles(w, h, bytes);
            TiledRef tiledTarget = emptyTarget(box, channels);
            draw(tiledSource, tiledTarget);

            const size_t count = size_t(box.nx) * size_t(box.ny) * size_t(channels);
            std::vector<uint8_t> tiled(count);
            // Gathers the tiles into one tightly packed block, the layout the flat target is
            // compared in.
            tiledTarget->getSubTile3D(0, 0, 0, box.nx, box.ny, 1, tiled.data(), 0, 0, 0, box.nx, box.ny, 1,
                                      nullptr);
            const uint8_t* flat = flatTarget->getData();
            ASSERT_EQ(std::vector<uint8_t>(flat, flat + count), tiled);
            // Guards against two equal but empty results: pixel (130, 115) maps back to about (58,
            // 83), inside the source.
            EXPECT_NE(tiled[(size_t(115) * size_t(box.nx) + 130) * size_t(channels)], 0);
        }
    }
}

} // namespace
