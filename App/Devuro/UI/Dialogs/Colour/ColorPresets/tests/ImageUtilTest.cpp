// The images of chips and swatches: flat and gradient colour images, the
// packing order, masks, and a swatch over its background (a new image of the
// background with the swatch composited over it where both lie, the
// background left as it was).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "PaintColor.h"
#include "TpImageUtil.h"
#include "ilVQMemoryImg.h"

namespace {

using Pixel = uint32_t; // bytes in memory: red, green, blue, alpha

// Red sits in the lowest byte, which little-endian memory stores first: opaque red is 0xff0000ff.
Pixel rgba(int r, int g, int b, int a)
{
    return Pixel(r) | Pixel(g) << 8 | Pixel(b) << 16 | Pixel(a) << 24;
}

// A Pixel is four bytes, so p is written to four-channel images alone; with another channel count
// it is ignored and the image is returned unfilled.
qo::Reference<ilVQMemoryImg> filled(int w, int h, Pixel p, int channels = 4)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(w, h, 1, channels), ilUChar, ilInterleaved));
    if (channels == 4)
        image->fillTile3D(0, 0, 0, w, h, 1, &p, nullptr, nullptr);
    return image;
}

Pixel at(ilVQMemoryImg& image, int x, int y)
{
    Pixel p = 0;
    // The position is given twice: for the tile to read and for where the one-pixel buffer lies,
    // so that the pixel lands at the buffer's start.
    image.getSubTile3D(x, y, 0, 1, 1, 1, &p, x, y, 0, 1, 1, 1, nullptr);
    return p;
}

// Compares byte by byte, since a rounding step of 1 in blue would be a difference of 65536 between
// whole pixels. Each channel may be off by 1.
void expectNear(Pixel got, Pixel want, const char* name)
{
    for (int shift = 0; shift < 32; shift += 8)
        EXPECT_LE(std::abs(int(got >> shift & 0xff) - int(want >> shift & 0xff)), 1)
            << name << " byte " << shift / 8 << ": " << std::hex << got << " for " << want;
}

} // namespace

TEST(ImageUtil, TheSwatchGoesOverACopyOfTheBackgroundWhereBothLie)
{
    const Pixel red = rgba(255, 0, 0, 255);
    qo::Reference<ilVQMemoryImg> background = filled(4, 2, red);
    qo::Reference<ilVQMemoryImg> swatch = filled(2, 2, 0);
    // Colours are premultiplied, so half blue holds 128 in both blue and alpha. Over opaque red it
    // leaves 255 * (1 - 128/255) = 127 of the red, and alpha comes to 128 + 127 = 255.
    const Pixel halfBlue = rgba(0, 0, 128, 128), green = rgba(0, 255, 0, 255);
    swatch->setSubTile3D(0, 0, 0, 1, 1, 1, &halfBlue, 0, 0, 0, 1, 1, 1, nullptr);
    swatch->setSubTile3D(1, 0, 0, 1, 1, 1, &green, 1, 0, 0, 1, 1, 1, nullptr);

    qo::Reference<ilVQMemoryImg> result = TpImageUtil::applyBackgroundToImage(background.get(), swatch.get());
    ASSERT_TRUE(result);
    ASSERT_NE(result.get(), background.get());
    EXPECT_EQ(result->getWidth(), 4);
    EXPECT_EQ(result->getHeight(), 2);
    // The swatch covers columns 0 and 1 of a background four wide, so column 3 tests the part
    // where there is nothing to composite.
    const struct { const char* name; int x, y; Pixel want; } cases[] = {
        {"half blue over red", 0, 0, rgba(127, 0, 128, 255)},
        {"opaque swatch", 1, 0, green},
        {"clear swatch keeps the background", 0, 1, red},
        {"beyond the swatch", 3, 1, red},
    };
    for (const auto& c : cases)
        expectNear(at(*result, c.x, c.y), c.want, c.name);
    // Read at (1, 0), where the opaque green went in the result: drawing into the background
    // itself would show here.
    EXPECT_EQ(at(*background, 1, 0), red) << "the background is not drawn on";
}

TEST(ImageUtil, WithoutBothPicturesThereIsNoSwatch)
{
    qo::Reference<ilVQMemoryImg> picture = filled(2, 2, rgba(1, 2, 3, 255));
    qo::Reference<ilVQMemoryImg> mask = filled(2, 2, 0, 1);
    EXPECT_FALSE(TpImageUtil::applyBackgroundToImage(nullptr, picture.get()));
    EXPECT_FALSE(TpImageUtil::applyBackgroundToImage(picture.get(), nullptr));
    EXPECT_FALSE(TpImageUtil::applyBackgroundToImage(picture.get(), mask.get())) << "one channel";
}

TEST(ImageUtil, AFlatImageIsOneColourPackedInTheOrderOfTheSwizzleFlag)
{
    // A width or height of zero gives a null reference, not an empty image.
    EXPECT_FALSE(TpImageUtil::createFlatColorImage({0, 4}, PaintColor(1, 0, 0, 1)));
    EXPECT_FALSE(TpImageUtil::createFlatColorImage({4, 0}, PaintColor(1, 0, 0, 1)));

    // Components are scaled by 255 and rounded: 0.2 gives 51, 0.5 gives 127.5 and so 128, and
    // 0.99995 still reaches 255. With the flag set, red and blue change places.
    const struct { bool swizzled; PaintColor colour; Pixel want; } cases[] = {
        {false, PaintColor(1, 0, 0, 1), rgba(255, 0, 0, 255)},
        {true, PaintColor(1, 0, 0, 1), rgba(0, 0, 255, 255)},
        {false, PaintColor(0.2f, 0.4f, 0.6f, 1), rgba(51, 102, 153, 255)},
        {true, PaintColor(0.99995f, 0.00005f, 0.5f, 1), rgba(128, 0, 255, 255)},
        {false, PaintColor(1, 0, 0, 0.5f), rgba(128, 0, 0, 128)}, // premultiplied, as images hold colour
    };
    // The flag is static state of PaintColor, shared with other tests, so its value is kept here
    // and put back after the loop.
    const bool previous = PaintColor::IsColorSwizle();
    for (const auto& c : cases) {
        PaintColor::SetColorSwizle(c.swizzled);
        qo::Reference<ilVQMemoryImg> image = TpImageUtil::createFlatColorImage({3, 2}, c.colour);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getWidth(), 3);
        EXPECT_EQ(image->getHeight(), 2);
        // The first and the last pixel are compared exactly, with no tolerance: a flat fill must
        // not vary over the image.
        EXPECT_EQ(at(*image, 0, 0), c.want) << c.swizzled;
        EXPECT_EQ(at(*image, 2, 1), c.want) << c.swizzled;
    }
    PaintColor::SetColorSwizle(previous);
}

TEST(ImageUtil, AGradientImageRunsFromTheLastRowsFirstColumnToTheFirstRowsLastColumn)
{
    const qo::vector<ColorSequenceIndex> blackToWhite = {{PaintColor(0, 0, 0, 1), 0}, {PaintColor(1, 1, 1, 1), 1}};
    EXPECT_FALSE(TpImageUtil::createGradientColorImage({0, 2}, blackToWhite));
    qo::Reference<ilVQMemoryImg> image = TpImageUtil::createGradientColorImage({2, 2}, blackToWhite);
    ASSERT_TRUE(image);
    // Black to white keeps the three colour channels equal, so the lowest byte is enough to order
    // the pixels.
    auto grey = [&](int x, int y) { return int(at(*image, x, y) & 0xff); };
    EXPECT_LT(grey(0, 1), grey(0, 0));
    EXPECT_LT(grey(0, 1), grey(1, 1));
    EXPECT_GT(grey(1, 0), grey(0, 0));
    EXPECT_GT(grey(1, 0), grey(1, 1));
    // The ends are allowed 8 levels of 255, so the corner pixels need not hit the stops exactly.
    EXPECT_LE(grey(0, 1), 8);
    EXPECT_GE(grey(1, 0), 247);

    // This overload takes the gradient's two end points; along a single row the colour must rise
    // from column 0 to column 7.
    qo::Reference<ilVQMemoryImg> across =
        TpImageUtil::createGradientColorImage({8, 1}, {0, 0}, {7, 0}, blackToWhite);
    ASSERT_TRUE(across);
    EXPECT_LT(at(*across, 0, 0) & 0xff, at(*across, 7, 0) & 0xff) << "between the given points";

    // One stop spans no gradient: the result is a valid image whose pixels are clear, so callers
    // get no null for it.
    qo::Reference<ilVQMemoryImg> oneStop =
        TpImageUtil::createGradientColorImage({2, 2}, {{PaintColor(1, 0, 0, 1), 0}});
    ASSERT_TRUE(oneStop) << "no gradient to draw, but an image";
    EXPECT_EQ(at(*oneStop, 0, 0), 0u);
}

TEST(ImageUtil, AMaskFromAnIconsAlphaClearsTheColourImageWhereTheIconIsClear)
{
    EXPECT_FALSE(TpImageUtil::createMask(nullptr));
    EXPECT_FALSE(TpImageUtil::createImageBasedMask(nullptr));

    // Asymmetric, so that a flipped or transposed mask shows.
    qo::Reference<ilVQMemoryImg> icon = filled(3, 2, rgba(255, 255, 255, 255));
    const Pixel clear = 0, half = rgba(128, 128, 128, 128);
    icon->setSubTile3D(0, 0, 0, 1, 1, 1, &clear, 0, 0, 0, 1, 1, 1, nullptr);
    icon->setSubTile3D(2, 1, 0, 1, 1, 1, &half, 2, 1, 0, 1, 1, 1, nullptr);
    qo::Reference<ilVQMemoryImg> mask = TpImageUtil::createMask(icon.get());
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->getNumChans(), 1);
    uint8_t coverage[6] = {};
    mask->getSubTile3D(0, 0, 0, 3, 2, 1, coverage, 0, 0, 0, 3, 2, 1, nullptr);
    // Rows are packed without gaps, so pixel (x, y) is at y * 3 + x: the clear one at 0, the
    // half-clear (2, 1) at 5.
    EXPECT_EQ(coverage[0], 0);
    EXPECT_EQ(coverage[1], 255);
    EXPECT_EQ(coverage[5], 128);
    // A one-channel image has no alpha to take, so its values are carried over as they are.
    qo::Reference<ilVQMemoryImg> copy = TpImageUtil::createMask(mask.get());
    uint8_t copied[6] = {};
    copy->getSubTile3D(0, 0, 0, 3, 2, 1, copied, 0, 0, 0, 3, 2, 1, nullptr);
    EXPECT_EQ(std::string(copied, copied + 6), std::string(coverage, coverage + 6)) << "a mask's mask is a copy";

    qo::Reference<ilVQMemoryImg> chip = TpImageUtil::createImageBasedMask(icon.get());
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->getNumChans(), 4);
    TpImageUtil::fillColorToImage(chip.get(), PaintColor(0, 0, 1, 1));
    // The mask scales colour and alpha together: at half coverage blue and alpha both become 255 *
    // 128 / 255 = 128, which keeps the chip premultiplied.
    TpImageUtil::applyMaskToImage(mask.get(), chip.get());
    expectNear(at(*chip, 0, 0), 0, "clear in the icon");
    expectNear(at(*chip, 1, 0), rgba(0, 0, 255, 255), "opaque in the icon");
    expectNear(at(*chip, 2, 1), rgba(0, 0, 128, 128), "half in the icon");
    TpImageUtil::applyMaskToImage(nullptr, chip.get());
    expectNear(at(*chip, 1, 0), rgba(0, 0, 255, 255), "no mask changes nothing");
}
