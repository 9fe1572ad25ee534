#include <gtest/gtest.h>

#include <cstdint>

#include "PaintColor.h"
#include "PictureFixtures.h"
#include "TpTextureIconGenerator.h"

namespace {

using namespace pictures;

// A four-channel mask resource, opaque black inside the square of
// side `side` in the middle of a size by size image: its middle row is opaque
// over `side` columns.
qo::Reference<ilVQMemoryImg> squareMask(int size, int side)
{
    qo::Reference<ilVQMemoryImg> mask = solid(size, size, 0);
    const int from = (size - side) / 2;
    Pixel* pixels = reinterpret_cast<Pixel*>(mask->getData());
    for (int y = from; y < from + side; ++y)
        for (int x = from; x < from + side; ++x)
            pixels[x + y * size] = rgba(0, 0, 0, 255); // alpha, not red, is the mask
    return mask;
}

bool inside(int x, int y, int from, int side)
{
    return x >= from && x < from + side && y >= from && y < from + side;
}

const Pixel kGrey = rgba(100, 100, 100, 255);

class TextureIconGenerator : public ::testing::Test
{
protected:
    void SetUp() override { TpTextureIconGenerator::resetShapeFractionForTests(); }
    void TearDown() override { TpTextureIconGenerator::resetShapeFractionForTests(); }

    // Normal resources of 100 pixels with a disc of 80, high-resolution ones
    // of 200 whose own disc is the whole width.
    void addAllResources()
    {
        m_resources.add("palette_customTexture_background.png", solid(100, 100, kGrey));
        m_resources.add("palette_customTexture_mask.png", squareMask(100, 80));
        m_resources.add("palette_customTexture_background@2x.png", solid(200, 200, kGrey));
        m_resources.add("palette_customTexture_mask@2x.png", squareMask(200, 200));
    }

    // The generator's resources; nothing else is asked for.
    ServedResources m_resources;
};

} // namespace

TEST_F(TextureIconGenerator, TheSourceLandsInTheBoxOfTheMasksDisc)
{
    TpTextureIconGenerator generator;
    qo::Reference<ilVQMemoryImg> mask(new ilVQMemoryImg(ilSize(100, 100, 1, 1), ilUChar, ilInterleaved));
    std::uint8_t* middle = mask->getData() + 50 * 100;
    for (int x = 10; x < 90; ++x)
        middle[x] = 255;
    qo::Reference<ilVQMemoryImg> target = solid(100, 100, 0);
    const Pixel red = rgba(255, 0, 0, 255);
    qo::Reference<ilVQMemoryImg> source = solid(160, 160, red);

    generator.scaleCopyShapeTextureImage(target.get(), source.get(), mask.get());

    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(at(*target, x, y), inside(x, y, 10, 80) ? red : 0u) << x << ", " << y;
}

TEST_F(TextureIconGenerator, MissingPiecesGiveNoIconOrNoCopy)
{
    m_resources.add("palette_customTexture_mask.png", squareMask(100, 80));
    TpTextureIconGenerator generator;
    qo::Reference<ilVQMemoryImg> texture = solid(4, 4, rgba(255, 0, 0, 255));
    EXPECT_FALSE(generator.generateTextureIcons(texture.get(), false));
    EXPECT_FALSE(generator.generateShapeIcons(texture.get(), PaintColor(1, 0, 0, 1), false));

    qo::Reference<ilVQMemoryImg> target = solid(10, 10, 0);
    generator.scaleCopyShapeTextureImage(target.get(), texture.get(), nullptr);
    generator.scaleCopyShapeTextureImage(target.get(), nullptr, texture.get());
    generator.scaleCopyShapeTextureImage(nullptr, texture.get(), texture.get());
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(at(*target, x, y), 0u);

    m_resources.add("palette_customTexture_background.png", solid(100, 100, kGrey));
    TpTextureIconGenerator withBackground;
    EXPECT_FALSE(withBackground.generateShapeIcons(nullptr, PaintColor(1, 0, 0, 1), false));
    EXPECT_FALSE(withBackground.generateShapeIcons(texture.get(), PaintColor(1, 0, 0, 1), true))
        << "no high-resolution background";
}

// Each icon against a reference composed here: inside the disc the texture
// (or the shape's colour, or black without a texture), elsewhere the background.
TEST_F(TextureIconGenerator, IconsShowTheirContentInsideTheDiscOverTheBackground)
{
    addAllResources();
    TpTextureIconGenerator generator;
    const Pixel red = rgba(255, 0, 0, 255), blue = rgba(0, 0, 255, 255);
    // Textures as large as the high-resolution disc: the normal icons halve them.
    qo::Reference<ilVQMemoryImg> texture = solid(160, 160, red);
    qo::Reference<ilVQMemoryImg> clear = solid(160, 160, 0);
    qo::Reference<ilVQMemoryImg> whiteShape = solid(160, 160, rgba(255, 255, 255, 255));
    qo::Reference<ilVQMemoryImg> blackShape = solid(160, 160, rgba(0, 0, 0, 255));
    const PaintColor blueColour(0, 0, 1, 1);

    struct Case {
        const char* name;
        qo::Reference<ilVQMemoryImg> icon;
        int size;
        Pixel inDisc;
    };
    // The high-resolution icons keep the normal mask's fraction (0.8) although
    // their own mask is opaque across.
    const Case cases[] = {
        {"grain texture", generator.generateTextureIcons(texture.get(), false), 100, red},
        {"no texture", generator.generateTextureIcons(nullptr, false), 100, rgba(0, 0, 0, 255)},
        {"clear texture", generator.generateTextureIcons(clear.get(), false), 100, kGrey},
        {"white shape", generator.generateShapeIcons(whiteShape.get(), blueColour, false), 100, blue},
        {"black shape", generator.generateShapeIcons(blackShape.get(), blueColour, false), 100, kGrey},
        {"grain texture, high resolution", generator.generateTextureIcons(texture.get(), true), 200, red},
        {"white shape, high resolution", generator.generateShapeIcons(whiteShape.get(), blueColour, true), 200,
         blue},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.icon) << c.name;
        ASSERT_EQ(c.icon->getWidth(), c.size) << c.name;
        ASSERT_EQ(c.icon->getHeight(), c.size) << c.name;
        ASSERT_EQ(c.icon->getNumChans(), 4) << c.name;
        const int from = c.size / 10, side = c.size * 8 / 10;
        int wrong = 0;
        for (int y = 0; y < c.size; ++y)
            for (int x = 0; x < c.size; ++x)
                if (at(*c.icon, x, y) != (inside(x, y, from, side) ? c.inDisc : kGrey) && wrong++ < 3)
                    ADD_FAILURE() << c.name << " at " << x << ", " << y << ": " << std::hex
                                  << at(*c.icon, x, y);
    }
}
