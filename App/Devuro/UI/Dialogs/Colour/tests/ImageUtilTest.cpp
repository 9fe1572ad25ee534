// A swatch over its background: a new image of the background with the
// swatch composited over it where both lie, the background left as it was.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "TpImageUtil.h"
#include "ilVQMemoryImg.h"

namespace {

using Pixel = uint32_t; // bytes in memory: red, green, blue, alpha

// Red is the lowest byte, which a little-endian machine stores first: rgba(255, 0, 0, 255) is
// 0xff0000ff.
Pixel rgba(int r, int g, int b, int a)
{
    return Pixel(r) | Pixel(g) << 8 | Pixel(b) << 16 | Pixel(a) << 24;
}

qo::Reference<ilVQMemoryImg> filled(int w, int h, Pixel p, int channels = 4)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(w, h, 1, channels), ilUChar, ilInterleaved));
    // A Pixel is four bytes, so it fits only a four-channel image; others keep whatever their
    // memory holds, and their tests must not read it.
    if (channels == 4)
        image->fillTile3D(0, 0, 0, w, h, 1, &p, nullptr, nullptr);
    return image;
}

Pixel at(ilVQMemoryImg& image, int x, int y)
{
    Pixel p = 0;
    image.getSubTile3D(x, y, 0, 1, 1, 1, &p, x, y, 0, 1, 1, 1, nullptr);
    return p;
}

void expectNear(Pixel got, Pixel want, const char* name)
{
    // Bytes are compared one at a time with a tolerance of 1, so that rounding in the blend passes
    // but a carry between channels cannot hide a difference.
    for (int shift = 0; shift < 32; shift += 8)
        EXPECT_LE(std::abs(int(got >> shift & 0xff) - int(want >> shift & 0xff)), 1)
            << name << " byte " << shift / 8 << ": " << std::hex << got << " for " << want;
}

} // namespace

TEST(ImageUtil, TheSwatchGoesOverACopyOfTheBackgroundWhereBothLie)
{
    const Pixel red = rgba(255, 0, 0, 255);
    qo::Reference<ilVQMemoryImg> background = filled(4, 2, red);
    // Starts fully clear, so the two pixels set below are the only ones that can change the
    // background.
    qo::Reference<ilVQMemoryImg> swatch = filled(2, 2, 0);
    // The colour is premultiplied: blue 128 at alpha 128. Over opaque red, 255 - 128 = 127 of the
    // red stays, giving 127, 0, 128, 255.
    const Pixel halfBlue = rgba(0, 0, 128, 128), green = rgba(0, 255, 0, 255);
    swatch->setSubTile3D(0, 0, 0, 1, 1, 1, &halfBlue, 0, 0, 0, 1, 1, 1, nullptr);
    swatch->setSubTile3D(1, 0, 0, 1, 1, 1, &green, 1, 0, 0, 1, 1, 1, nullptr);

    qo::Reference<ilVQMemoryImg> result = TpImageUtil::applyBackgroundToImage(background.get(), swatch.get());
    ASSERT_TRUE(result);
    ASSERT_NE(result.get(), background.get());
    EXPECT_EQ(result->getWidth(), 4);
    EXPECT_EQ(result->getHeight(), 2);
    const struct { const char* name; int x, y; Pixel want; } cases[] = {
        {"half blue over red", 0, 0, rgba(127, 0, 128, 255)},
        {"opaque swatch", 1, 0, green},
        {"clear swatch keeps the background", 0, 1, red},
        {"beyond the swatch", 3, 1, red},
    };
    for (const auto& c : cases)
        expectNear(at(*result, c.x, c.y), c.want, c.name);
    // Read at 1, 0, where the result turned green, so drawing into the background itself would
    // show.
    EXPECT_EQ(at(*background, 1, 0), red) << "the background is not drawn on";
}

TEST(ImageUtil, WithoutBothPicturesThereIsNoSwatch)
{
    qo::Reference<ilVQMemoryImg> picture = filled(2, 2, rgba(1, 2, 3, 255));
    // Has the same size as the picture, so the channel count alone makes the call return null.
    qo::Reference<ilVQMemoryImg> mask = filled(2, 2, 0, 1);
    EXPECT_FALSE(TpImageUtil::applyBackgroundToImage(nullptr, picture.get()));
    EXPECT_FALSE(TpImageUtil::applyBackgroundToImage(picture.get(), nullptr));
    EXPECT_FALSE(TpImageUtil::applyBackgroundToImage(picture.get(), mask.get())) << "one channel";
}
