/*
 * Checks how TpCanvasGLTextureManager spreads an image over a grid of 512-texel textures that step
 * by 510 pixels, leaving a one-texel border on each side for the neighbours' pixels. MemoryGL
 * stands in for OpenGL and keeps the uploaded texels, the upload order and the last quads drawn.
 * NumberedImage supplies pixels whose value tells their position, so a texel read back shows which
 * pixel landed there. Each test calls renewTextures first, since the names, uploads and quads all
 * depend on the grid it lays out.
 */
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "TpCanvasGLTextureManager.h"

namespace {

// Textures kept in memory, so that the grid's texel arithmetic shows.
class MemoryGL : public TpCanvasGL
{
public:
    // Names run on from 1 and are not reused, so m_lastName is also the count of names ever
    // generated.
    void genTextures(int count, unsigned* names) override
    {
        for (int i = 0; i < count; ++i)
            names[i] = ++m_lastName;
    }
    void deleteTextures(int, const unsigned*) override {}
    // Texels are kept only once written; a defined texture reads 0.
    void defineTexture(unsigned name, float, const uint8_t*) override { m_texels.erase(name); }
    // The pixel pointer is the start of the whole source image; rowLength, skipX and skipY pick
    // the rectangle out of it.
    void texSubImage2D(unsigned name, int tx, int ty, int w, int h, int rowLength, int skipX, int skipY,
                       const uint32_t* pixels) override
    {
        // A failed ASSERT leaves only this method: the upload is neither stored nor recorded, and
        // the calling test runs on.
        ASSERT_GE(tx, 0);
        ASSERT_GE(ty, 0);
        ASSERT_LE(tx + w, 512);
        ASSERT_LE(ty + h, 512);
        std::vector<uint32_t>& texels = m_texels[name];
        // Fills with zeros on the first write only; later uploads keep the texels already there.
        texels.resize(512 * 512, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                texels[size_t(ty + y) * 512 + tx + x] = pixels[size_t(skipY + y) * rowLength + skipX + x];
        m_uploaded.push_back(name);
    }
    // Replaces the earlier quads, so m_drawn shows the last call alone.
    void drawQuads(const std::vector<Quad>& quads, bool, bool) override { m_drawn = quads; }

    // Looks up with find, so that reading a texture without texels gives 0 and adds no entry.
    uint32_t texel(unsigned name, int x, int y)
    {
        const auto found = m_texels.find(name);
        return found == m_texels.end() ? 0 : found->second[size_t(y) * 512 + x];
    }

    unsigned m_lastName = 0;
    std::map<unsigned, std::vector<uint32_t>> m_texels;
    std::vector<unsigned> m_uploaded;
    std::vector<Quad> m_drawn;
};

// An image whose every pixel names its position.
struct NumberedImage
{
    NumberedImage(int width, int height) : m_width(width), m_height(height), m_pixels(size_t(width) * height)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                m_pixels[size_t(y) * width + x] = pixel(x, y);
    }
    // The row starts at bit 12 and the column fills the bits below, so positions stay distinct
    // while both are under 4096: pixel(509, 10) is 0xFF00A1FD. The top byte keeps every value from
    // being 0, which means unwritten.
    static uint32_t pixel(int x, int y) { return 0xFF000000u | uint32_t(y) << 12 | uint32_t(x); }
    int m_width, m_height;
    std::vector<uint32_t> m_pixels;
};

struct GridCase
{
    unsigned width, height;
    int columns, rows;
};

TEST(TextureGridTest, GridKeepsASpareColumnAndRow)
{
    // The count on each axis is size / 510 + 1 in whole numbers: 509 gives 1, 510 already gives 2,
    // 1500 gives 3, and an empty image still gets one texture.
    for (const GridCase& c : {GridCase{510, 510, 2, 2}, GridCase{1020, 300, 3, 1}, GridCase{509, 1, 1, 1},
                              GridCase{1500, 900, 3, 2}, GridCase{0, 0, 1, 1}}) {
        MemoryGL gl;
        TpCanvasGLTextureManager grid(gl);
        EXPECT_EQ(c.columns * c.rows, grid.renewTextures(c.width, c.height, 1)) << c.width << " x " << c.height;
        EXPECT_EQ(c.columns, grid.columns());
        EXPECT_EQ(c.rows, grid.rows());
        EXPECT_EQ(510, grid.stride());
    }
}

TEST(TextureGridTest, RenewingReusesAndClearsEveryTextureMadeBefore)
{
    MemoryGL gl;
    TpCanvasGLTextureManager grid(gl);
    grid.renewTextures(1500, 900, 1);
    NumberedImage image(1500, 900);
    grid.updateTextureContents(0, 0, 1500, 900, image.m_pixels.data(), 1500, 900, 0, 0);
    // Shows that there is content to clear; without it the zeros expected below would prove
    // nothing.
    ASSERT_NE(0u, gl.texel(grid.textureName(2, 1), 5, 5));

    EXPECT_EQ(1, grid.renewTextures(100, 100, 1));
    // The return value counts the grid in use, allocatedCount the textures kept: five of the six
    // are now spare.
    EXPECT_EQ(6, grid.allocatedCount());
    EXPECT_EQ(6u, gl.m_lastName);
    for (unsigned name = 1; name <= 6; ++name)
        EXPECT_EQ(0u, gl.texel(name, 5, 5)) << name;
    // Growing again generates only the names beyond those.
    EXPECT_EQ(9 * 9, grid.renewTextures(4096, 4096, 1));
    EXPECT_EQ(81u, gl.m_lastName);
}

TEST(TextureGridTest, UpdateLandsInsideTheBorderAndRefreshesTheNeighboursBorder)
{
    MemoryGL gl;
    TpCanvasGLTextureManager grid(gl);
    grid.renewTextures(1500, 900, 1);
    NumberedImage image(1500, 900);
    const unsigned first = grid.textureName(0, 0), second = grid.textureName(1, 0);

    // Image pixel (0, 0) goes to texel (1, 1); texel (0, 0) is border with no image behind it and
    // stays 0.
    grid.updateTextureContents(0, 0, 1, 1, image.m_pixels.data(), 1500, 900, 0, 0);
    EXPECT_EQ(NumberedImage::pixel(0, 0), gl.texel(first, 1, 1));
    EXPECT_EQ(0u, gl.texel(first, 0, 0));
    EXPECT_EQ(std::vector<unsigned>{first}, gl.m_uploaded);

    gl.m_uploaded.clear();
    // Pixels 500 to 509 belong to the first texture, but 509 is also the left border of the
    // second, so both are uploaded.
    grid.updateTextureContents(500, 10, 10, 1, image.m_pixels.data(), 1500, 900, 500, 10);
    EXPECT_EQ(NumberedImage::pixel(509, 10), gl.texel(second, 0, 11));
    EXPECT_EQ(NumberedImage::pixel(509, 10), gl.texel(first, 510, 11));
    // Pixel 510 lies just outside the updated rectangle: the upload reaches one pixel further to
    // fill the border, so the source must be valid there too.
    EXPECT_EQ(NumberedImage::pixel(510, 10), gl.texel(first, 511, 11));
    EXPECT_EQ((std::vector<unsigned>{first, second}), gl.m_uploaded);
}

TEST(TextureGridTest, AWholeUploadFillsEveryTexelThatLiesOverTheImage)
{
    MemoryGL gl;
    TpCanvasGLTextureManager grid(gl);
    grid.renewTextures(1500, 900, 1);
    NumberedImage image(1500, 900);
    grid.updateTextureContents(0, 0, 1500, 900, image.m_pixels.data(), 1500, 900, 0, 0);
    for (int row = 0; row < grid.rows(); ++row)
        for (int column = 0; column < grid.columns(); ++column)
            for (int ty = 0; ty < 512; ty += 37)
                for (int tx = 0; tx < 512; tx += 41) {
                    // Texel 1 holds the cell's first pixel, hence the - 1: column 1, texel 0 gives
                    // x = 509.
                    const int x = column * 510 + tx - 1, y = row * 510 + ty - 1;
                    // In column 2 the image ends at texel 480; from 481 on x is 1500 or more and
                    // the texel must still be 0.
                    const bool inside = x >= 0 && y >= 0 && x < 1500 && y < 900;
                    ASSERT_EQ(inside ? NumberedImage::pixel(x, y) : 0u,
                              gl.texel(grid.textureName(column, row), tx, ty))
                        << column << "," << row << " texel " << tx << "," << ty;
                }
}

TEST(TextureGridTest, RefusedAndClippedUpdates)
{
    MemoryGL gl;
    TpCanvasGLTextureManager grid(gl);
    grid.renewTextures(600, 600, 1);
    NumberedImage image(600, 600);
    struct Case
    {
        int x, y, w, h;
        size_t uploads;
    };
    // A negative start is refused even where the rectangle overlaps the image, while one running
    // past the far edge is clipped. The last case straddles pixel 510 on both axes and so touches
    // four textures.
    for (const Case& c : {Case{-1, 0, 10, 10, 0}, Case{0, -1, 10, 10, 0}, Case{0, 0, 0, 10, 0},
                          Case{0, 0, 10, -3, 0}, Case{700, 700, 10, 10, 0}, Case{590, 590, 100, 100, 1},
                          Case{505, 505, 10, 10, 4}}) {
        gl.m_uploaded.clear();
        grid.updateTextureContents(c.x, c.y, c.w, c.h, image.m_pixels.data(), 600, 600, c.x, c.y);
        EXPECT_EQ(c.uploads, gl.m_uploaded.size()) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
    gl.m_uploaded.clear();
    grid.updateTextureContents(0, 0, 10, 10, static_cast<ilVQMemoryImg*>(nullptr), 0, 0);
    EXPECT_TRUE(gl.m_uploaded.empty());
}

TEST(TextureGridTest, DrawingCutsTheAreaIntoOneQuadPerCell)
{
    MemoryGL gl;
    TpCanvasGLTextureManager grid(gl);
    grid.renewTextures(1500, 900, 1);
    grid.drawTextures(0, 0, 1500, 900, true, false);
    ASSERT_EQ(6u, gl.m_drawn.size());
    const TpCanvasGL::Quad& last = gl.m_drawn.back();
    EXPECT_EQ(grid.textureName(2, 1), last.m_texture);
    // Column 2 starts at 2 * 510 = 1020 and is cut at the area's edge, 1500. Its 480 pixels start
    // at texel 1, past the border.
    EXPECT_FLOAT_EQ(1020, last.m_x0);
    EXPECT_FLOAT_EQ(1500, last.m_x1);
    EXPECT_FLOAT_EQ(510, last.m_y0);
    EXPECT_FLOAT_EQ(900, last.m_y1);
    EXPECT_FLOAT_EQ(1.0f / 512, last.m_s0);
    EXPECT_FLOAT_EQ((1.0f + 480) / 512, last.m_s1);

    // Needed because a refused draw may not reach drawQuads, which would leave the six old quads
    // in place.
    gl.m_drawn.clear();
    grid.drawTextures(-1, 0, 10, 10, false, false);
    grid.drawTextures(0, 0, 0, 10, false, false);
    EXPECT_TRUE(gl.m_drawn.empty());
}

TEST(TextureGridTest, AGridOfManyTexturesIsDrawnWhole)
{
    MemoryGL gl;
    TpCanvasGLTextureManager grid(gl);
    // More than the 512 quads and 4096 names a fixed table would hold.
    const int count = grid.renewTextures(16000, 16000, 1);
    EXPECT_EQ(32 * 32, count);
    grid.drawTextures(0, 0, 16000, 16000, false, false);
    // As m_drawn keeps one call's quads, this also requires all 1024 to arrive in a single call.
    EXPECT_EQ(size_t(32 * 32), gl.m_drawn.size());
}

} // namespace
