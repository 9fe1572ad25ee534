/*
 * These tests drive the tiled image through its free functions and check two things: the kind of
 * node each tile ends up with, and the pixels read back. Tiles are 128 pixels on a side, and most
 * rectangles are chosen to cover some tiles wholly and others partly. A typical test reserves an
 * area, converts the tiles it will touch to the kind it needs, writes, and then compares. The
 * helpers below share that sequence and build recognisable pixel values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "qoTiledImage.h"

using namespace qoTiledImage;
using qoImage::Byte4;

namespace {

using ColourImage = TypedImage<Byte4>;

Byte4 colour(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    Byte4 c;
    c.v[0] = r, c.v[1] = g, c.v[2] = b, c.v[3] = a;
    return c;
}

// Takes tile coordinates, not pixels. A position with no node gives -1 rather than a null
// dereference.
int32_t kindAt(const Image& image, int tx, int ty)
{
    const TileNode* node = image.container().getTileNode(Pos(tx, ty));
    return node ? node->tileType() : -1;
}

// The buffer starts out as (1, 2, 3, 4), so a pixel that GetRect leaves alone can be told from one
// it wrote.
std::vector<Byte4> read(const Image& image, const Rect& r)
{
    std::vector<Byte4> pixels(size_t(r.area()), colour(1, 2, 3, 4));
    GetRect(image, pixels.data(), r);
    return pixels;
}

// Pixel (x, y) of the pattern: different in every pixel of a 384-wide area.
Byte4 pattern(int x, int y)
{
    // The x coordinate is split over two channels because one byte wraps at 256: x = 300 gives r =
    // 44 and b = 1, while x = 44 gives r = 44 and b = 0.
    return colour(uint8_t(x), uint8_t(y), uint8_t(x >> 8), 255);
}

// The pattern follows image coordinates, not positions within r, so later checks can call
// pattern(x, y) directly. A failed ASSERT here leaves only this helper; the calling test runs on.
void writePattern(Image& image, const Rect& r)
{
    std::vector<Byte4> pixels;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            pixels.push_back(pattern(x, y));
    ASSERT_TRUE(ConvertTileTypes(image, r, Tile::Filled, true));
    ASSERT_TRUE(SetRect(image, pixels.data(), r));
}

TEST(TiledImageTest, PixelsMapToTilesRoundingTowardMinusInfinity)
{
    // The negative cases tell floor from C++ integer division: -129 / 128 truncates to -1, but the
    // pixel lies in tile -2.
    struct Case { const char* name; int pixel, tile; };
    const Case cases[] = {
        {"zero", 0, 0}, {"last of tile 0", 127, 0}, {"first of tile 1", 128, 1}, {"minus one", -1, -1},
        {"minus 128", -128, -1}, {"minus 129", -129, -2}, {"minus 256", -256, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Image::pixelSpcToTileSpc(Pos(c.pixel, c.pixel)), Pos(c.tile, c.tile));
    }
    // Pixels -1 and 0 are neighbours in different tiles, so a rectangle two pixels wide spans two
    // tiles. In the next check x runs from -129 to 0, which is tiles -2, -1 and 0.
    EXPECT_EQ(Image::pixelSpcToTileSpc(Rect(-1, 0, 2, 1)), Rect(-1, 0, 2, 1));
    EXPECT_EQ(Image::pixelSpcToTileSpc(Rect(-129, -1, 130, 1)), Rect(-2, -1, 3, 1));
    EXPECT_TRUE(Image::pixelSpcToTileSpc(Rect(5, 5, 0, 3)).isEmpty());
}

TEST(TiledImageTest, IntersectionIsEmptyForEmptyOrDisjointRectangles)
{
    // Rectangles exclude their right and bottom edges: one covering x = 0 to 9 shares no pixel
    // with one that starts at 10.
    struct Case { const char* name; Rect a, b, expected; };
    const Case cases[] = {
        {"touching edges", Rect(0, 0, 10, 10), Rect(10, 0, 5, 5), Rect::Empty},
        {"zero width", Rect(0, 0, 0, 10), Rect(0, 0, 10, 10), Rect::Empty},
        {"negative height", Rect(0, 0, 10, -1), Rect(0, 0, 10, 10), Rect::Empty},
        {"overlap", Rect(0, 0, 10, 10), Rect(5, -5, 10, 10), Rect(5, 0, 5, 5)},
        {"negative origins", Rect(-20, -20, 15, 15), Rect(-10, -10, 50, 50), Rect(-10, -10, 5, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(intersectRect(c.a, c.b), c.expected);
    }
}

TEST(TiledImageTest, EmptyNodesReadAsTheFillInsideTheReservedTiles)
{
    ColourImage image;
    const Byte4 fill = colour(10, 20, 30, 40);
    image.setFill(&fill);
    // Pixels -100 to 99 touch tiles -1 and 0 on each axis, hence the 2 x 2 tile rectangle.
    image.reserve(Rect(-100, -100, 200, 200));
    EXPECT_EQ(image.container().tileRect(), Rect(-1, -1, 2, 2));
    for (const Byte4& p : read(image, Rect(-100, -100, 200, 200)))
        ASSERT_EQ(p, fill);
    // Outside the reserved tiles nothing is written.
    EXPECT_EQ(read(image, Rect(300, 300, 2, 1))[0], colour(1, 2, 3, 4));
}

TEST(TiledImageTest, SolidConversionKeepsPartlyCoveredTilesFilled)
{
    ColourImage image;
    image.reserve(384, 128);
    writePattern(image, Rect(0, 0, 384, 128));
    const Byte4 red = colour(255, 0, 0, 255);
    // Covers x = 64 to 319: the right half of tile 0, all of tile 1 and the left half of tile 2.
    // Only tile 1 can become solid without losing pattern pixels outside r.
    const Rect r(64, 0, 256, 128);
    ASSERT_TRUE(ConvertTileTypes(image, r, Tile::Solid, true));
    ASSERT_TRUE(SetColor(image, &red, r));

    EXPECT_EQ(kindAt(image, 0, 0), Tile::Filled);
    EXPECT_EQ(kindAt(image, 1, 0), Tile::Solid);
    EXPECT_EQ(kindAt(image, 2, 0), Tile::Filled);
    const std::vector<Byte4> pixels = read(image, Rect(0, 0, 384, 128));
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 384; ++x)
            ASSERT_EQ(pixels[size_t(y * 384 + x)], r.contains(x, y) ? red : pattern(x, y)) << x << "," << y;
}

TEST(TiledImageTest, ConversionToEmptyDropsWhollyCoveredTiles)
{
    ColourImage image;
    image.reserve(384, 128);
    writePattern(image, Rect(0, 0, 384, 128));
    // The same coverage as in the solid test, so only the middle tile may be dropped.
    ASSERT_TRUE(ConvertTileTypes(image, Rect(64, 0, 256, 128), Tile::Empty, true));
    EXPECT_EQ(kindAt(image, 0, 0), Tile::Filled);
    EXPECT_EQ(kindAt(image, 1, 0), Tile::Empty);
    EXPECT_EQ(kindAt(image, 2, 0), Tile::Filled);
}

TEST(TiledImageTest, AWriterCopiesASharedTileBeforeWriting)
{
    ColourImage image;
    image.reserve(128, 128);
    writePattern(image, Rect(0, 0, 128, 128));
    TileNode& first = *image.container().getTileNode(Pos(0, 0));
    // Copying the node shares its tile, which the pointer comparison confirms before anything is
    // written.
    TypedTileNode<Byte4> copy(static_cast<TypedTileNode<Byte4>&>(first));
    ASSERT_EQ(copy.tile(), first.tile());
    {
        // The writer must exist before setColor, as it gives the copy a tile of its own; otherwise
        // the black pixel would also show up in the image. The block ends its life before the
        // checks.
        TileNodeWriter writer(&copy);
        const Byte4 black = colour(0, 0, 0, 255);
        copy.setColor(&black, Rect(0, 0, 1, 1), image);
    }
    EXPECT_NE(copy.tile(), first.tile());
    EXPECT_EQ(read(image, Rect(0, 0, 1, 1))[0], pattern(0, 0));
    Byte4 seen;
    copy.getRect(&seen, 4, Rect(0, 0, 1, 1), image);
    EXPECT_EQ(seen, colour(0, 0, 0, 255));
}

TEST(TiledImageTest, AnalysisTurnsUniformTilesSolidOrEmpty)
{
    // An empty tile reads as the image's fill (transparent here).
    struct Case { const char* name; Byte4 background; int32_t kind; Byte4 reads; };
    const Byte4 grey = colour(90, 90, 90, 200);
    const Case cases[] = {
        {"other background", colour(0, 0, 0, 0), Tile::Solid, grey},
        {"same background", grey, Tile::Empty, colour(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColourImage image;
        image.reserve(256, 128);
        const Rect all(0, 0, 256, 128);
        std::vector<Byte4> pixels(size_t(all.area()), grey);
        ASSERT_TRUE(ConvertTileTypes(image, all, Tile::Filled, false));
        ASSERT_TRUE(SetRect(image, pixels.data(), all));
        AnalyzeTileTypes(image, all, &c.background);
        EXPECT_EQ(kindAt(image, 0, 0), c.kind);
        EXPECT_EQ(kindAt(image, 1, 0), c.kind);
        EXPECT_EQ(read(image, Rect(200, 100, 1, 1))[0], c.reads);
    }
}

TEST(TiledImageTest, ReservingAgainKeepsTheTilesTheAreasShare)
{
    ColourImage image;
    image.reserve(256, 256);
    writePattern(image, Rect(128, 128, 128, 128));
    // The new area needs tiles (1, 1) and (2, 1). Only (1, 1) was in the old one, so it must keep
    // its pattern while (2, 1) starts out empty.
    image.reserve(Rect(128, 128, 256, 128));
    EXPECT_EQ(image.container().tileRect(), Rect(1, 1, 2, 1));
    EXPECT_EQ(kindAt(image, 1, 1), Tile::Filled);
    EXPECT_EQ(kindAt(image, 2, 1), Tile::Empty);
    EXPECT_EQ(read(image, Rect(200, 150, 1, 1))[0], pattern(200, 150));
}

TEST(TiledImageTest, MaskImagesHoldOneBytePerPixel)
{
    TypedImage<unsigned char> mask;
    const unsigned char fill = 7;
    mask.setFill(&fill);
    mask.reserve(130, 2);
    // Columns 126 to 129 straddle the tile border at 128, so each row of the write is split over
    // two tiles.
    const Rect r(126, 0, 4, 2);
    const unsigned char values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(ConvertTileTypes(mask, r, Tile::Filled, true));
    ASSERT_TRUE(SetRect(mask, values, r));
    unsigned char back[10] = {};
    GetRect(mask, back, Rect(125, 0, 5, 2));
    // The read starts one column left of the write. Column 125 was never written and must still
    // show the fill, 7, although its tile has been converted to Filled.
    const unsigned char expected[10] = {7, 1, 2, 3, 4, 7, 5, 6, 7, 8};
    EXPECT_EQ(std::memcmp(back, expected, 10), 0);
}

} // namespace
