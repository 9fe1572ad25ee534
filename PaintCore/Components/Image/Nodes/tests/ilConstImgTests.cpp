/*
 * Checks that a constant image gives its one value at every position, in whatever layout the
 * caller asks for, and refuses to be written. Reads go into a buffer painted with a marker, so
 * that pixels left alone show as well as pixels written. Copies out are checked against a gradient
 * memory image, whose known pixels reveal a stray write. The last test covers the shared NullImg.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ilConstImg.h"
#include "ilImageTestSupport.h"
#include "qoReference.h"

namespace {

TEST(ilConstImg, ReadsGiveTheValueEverywhere)
{
    const uint8_t rgba[4] = {10, 20, 30, 40};
    const uint8_t grey[1] = {77};
    const int blue[1] = {2};
    const int reversed[4] = {3, 2, 1, 0};
    struct Case {
        const char* name;
        ilPixel value;
        ilConfig config;
        bool useConfig;
        ilTile request; // the buffer is (-1, -1, 0, 4, 3, 1)
        std::vector<double> inside, outside;
    };
    // The second request runs from -5 to 14 on both axes and must be cut to the 4 by 3 buffer. In
    // the third, channel list {2} picks 30 out of (10, 20, 30, 40).
    const Case cases[] = {
        {"four bytes, own layout", ilPixel(ilUChar, 4, rgba), {}, false, {0, 0, 0, 2, 1, 1},
         {10, 20, 30, 40}, {0xee, 0xee, 0xee, 0xee}},
        {"one byte, own layout", ilPixel(ilUChar, 1, grey), {}, false, {-5, -5, 0, 20, 20, 1}, {77}, {}},
        {"element 2 into one channel", ilPixel(ilUChar, 4, rgba), ilConfig(ilUChar, ilInterleaved, 1, blue), true,
         {0, 0, 0, 2, 1, 1}, {30}, {0xee}},
        {"reversed channel list", ilPixel(ilUChar, 4, rgba), ilConfig(ilUChar, ilInterleaved, 4, reversed), true,
         {0, 0, 0, 2, 1, 1}, {40, 30, 20, 10}, {0xee, 0xee, 0xee, 0xee}},
        {"into floats", ilPixel(ilUChar, 4, rgba), ilConfig(ilFloat, ilInterleaved, 4), true, {0, 0, 0, 2, 1, 1},
         {10, 20, 30, 40}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ilConstImg> image(new ilConstImg(c.value));
        const int chans = c.useConfig ? c.config.nchans : c.value.getNumChans();
        const bool floats = c.useConfig && c.config.type == ilFloat;
        // 0xee occurs in none of the values, so a byte that still holds it was not written.
        std::vector<uint8_t> bytes(size_t(4 * 3 * chans), 0xee);
        std::vector<float> reals(size_t(4 * 3 * chans), -1);
        void* data = floats ? static_cast<void*>(reals.data()) : bytes.data();
        EXPECT_EQ(ilOKAY, image->getSubTile3D(c.request.x, c.request.y, 0, c.request.nx, c.request.ny, 1, data, -1,
                                              -1, 0, 4, 3, 1, c.useConfig ? &c.config : nullptr));
        auto element = [&](int px, int py, int k) -> double {
            // The buffer starts at (-1, -1) and is 4 pixels wide: with four channels, pixel (1, 0)
            // begins at (1 * 4 + 2) * 4 = 24.
            const size_t at = size_t(((py + 1) * 4 + px + 1) * chans + k);
            return floats ? reals[at] : bytes[at];
        };
        for (int k = 0; k < chans; ++k) {
            EXPECT_EQ(c.inside[size_t(k)], element(0, 0, k)) << "channel " << k;
            EXPECT_EQ(c.inside[size_t(k)], element(1, 0, k)) << "channel " << k;
            if (!c.outside.empty()) {
                EXPECT_EQ(c.outside[size_t(k)], element(-1, -1, k)) << "outside the request, channel " << k;
            }
        }
    }
}

TEST(ilConstImg, AttributesFollowTheValue)
{
    const uint16_t deep[4] = {1, 2, 3, 4};
    qo::Reference<ilConstImg> image(new ilConstImg(ilPixel(ilUShort, 4, deep)));
    EXPECT_EQ(ilUShort, image->getType());
    EXPECT_EQ(4, image->getNumChans());
    EXPECT_EQ(ilModelFourChannel, image->getColorModel());
    EXPECT_EQ(128, image->getPageSizeX());
    EXPECT_EQ(128 * 128 * 4 * 2, image->getPageByteSize());

    // The fill is the image's value, so changing it must bring type, channel count and colour
    // model along.
    EXPECT_EQ(ilOKAY, image->setFill(NullMaskPixel));
    EXPECT_EQ(ilUChar, image->getType());
    EXPECT_EQ(1, image->getNumChans());
    EXPECT_EQ(ilModelOneChannel, image->getColorModel());
}

TEST(ilConstImg, CannotBeWritten)
{
    qo::Reference<ilConstImg> image(new ilConstImg());
    qo::Reference<ilMemoryImg> source = makeGradient(2, 2);
    uint8_t buffer[4] = {1, 2, 3, 4};
    EXPECT_EQ(ilNOT_ALLOWED, image->setSubTile3D(0, 0, 0, 1, 1, 1, buffer, 0, 0, 0, 1, 1, 1, nullptr));
    EXPECT_EQ(ilNOT_ALLOWED, image->copyTileCfg(0, 0, 0, 2, 2, 1, source.get(), 0, 0, 0, nullptr, 1));
    EXPECT_EQ(ilFILL_UNSUPPORTED, image->fillTile3D(0, 0, 0, 1, 1, 1, buffer, nullptr, nullptr));
    ilPixel px;
    // Reading 0, and not the buffer's 1, shows that no refused write reached the value.
    image->getPixel3D(5, 5, 0, px);
    EXPECT_EQ(0, px.getElem(0));
}

TEST(ilConstImg, CopyOutFillsTheOtherImage)
{
    const uint8_t rgba[4] = {1, 2, 3, 4};
    qo::Reference<ilConstImg> image(new ilConstImg(ilPixel(ilUChar, 4, rgba)));
    qo::Reference<ilMemoryImg> target = makeGradient(3, 1);
    // The position in a constant image does not matter, hence (100, 100). Only target pixels 1 and
    // 2 are covered; pixel 0 must keep its gradient.
    EXPECT_EQ(ilOKAY, image->copyTileCfg(100, 100, 0, 2, 1, 1, target.get(), 1, 0, 0, nullptr, 0));
    ilPixel px;
    target->getPixel3D(0, 0, 0, px);
    EXPECT_EQ(gradientPixel(0, 0), (std::vector<uint8_t>(px.getData(), px.getData() + 4)));
    target->getPixel3D(2, 0, 0, px);
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4}), (std::vector<uint8_t>(px.getData(), px.getData() + 4)));

    // A layout of one channel listed as 2: the value's channel 0 lands in
    // target's channel 2 alone.
    const int blue[1] = {2};
    const ilConfig listed(ilUChar, ilInterleaved, 1, blue);
    EXPECT_EQ(ilOKAY, image->copyTileCfg(0, 0, 0, 1, 1, 1, target.get(), 0, 0, 0, &listed, 0));
    target->getPixel3D(0, 0, 0, px);
    // Pixel 0 was (0, 0, 10, 100); only its third byte may change, from 10 to 1.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 1, 100}), (std::vector<uint8_t>(px.getData(), px.getData() + 4)));
}

TEST(ilConstImg, NullImgOutlivesItsHolders)
{
    {
        // Taking and dropping a holder must not use up the shared image's last count.
        qo::Reference<ilImage> held(NullImg);
    }
    ASSERT_GE(NullImg->getRefCount(), 1);
    // Starts as fives, so that zeros afterwards prove the read wrote the pixel.
    uint8_t px[4] = {5, 5, 5, 5};
    EXPECT_EQ(ilOKAY, NullImg->getSubTile3D(-7, 3, 0, 1, 1, 1, px, -7, 3, 0, 1, 1, 1, nullptr));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), (std::vector<uint8_t>(px, px + 4)));
}

} // namespace
