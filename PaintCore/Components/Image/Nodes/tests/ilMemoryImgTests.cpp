/*
 * Checks how ilMemoryImg reads, writes, fills and copies boxes of pixels, and how it behaves as a
 * link to an input image. Most tests start from a small gradient image whose pixels encode their
 * own position, so a misplaced pixel or channel shows up in the compared bytes. Boxes may reach
 * past the image: reads take the fill value there, while writes and fills are clipped. Other tests
 * cover following or reading an input once, caller-owned memory, errors that persist, and copies
 * whose result depends on the other image. RefusingImage supplies chosen failures for the last of
 * these.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ilConstImg.h"
#include "ilImageTestSupport.h"
#include "ilMemoryImg.h"
#include "qoMemAllocator.h"
#include "qoReference.h"

namespace {

// Buffers are preset to this value, which none of the expected image or fill pixels contain, so
// bytes that a read skipped can be told apart.
constexpr uint8_t kUntouched = 0xee;

TEST(ilMemoryImg, ReadsTakeTheFillOutsideTheImage)
{
    qo::Reference<ilMemoryImg> image = makeGradient(10, 3);
    const std::vector<uint8_t> fill = {9, 9, 9, 9};
    const int alpha[1] = {3};
    const int blueAlpha[2] = {2, 3};
    // The request is the area to read and the buffer is the area the memory covers, both in image
    // coordinates. They differ only in the row that checks the bytes around the request.
    struct Case {
        const char* name;
        ilTile request;
        ilTile buffer;
        ilConfig config;
        std::vector<std::vector<uint8_t>> expected; // one entry per buffer pixel
    };
    const Case cases[] = {
        {"over the left edge", {-2, 0, 0, 4, 1, 1}, {-2, 0, 0, 4, 1, 1}, ilConfig(ilUChar, ilInterleaved, 4),
         {fill, fill, gradientPixel(0, 0), gradientPixel(1, 0)}},
        {"over the top edge", {3, 2, 0, 1, 2, 1}, {3, 2, 0, 1, 2, 1}, ilConfig(ilUChar, ilInterleaved, 4),
         {gradientPixel(3, 2), fill}},
        {"wholly outside", {20, 20, 0, 2, 1, 1}, {20, 20, 0, 2, 1, 1}, ilConfig(ilUChar, ilInterleaved, 4),
         {fill, fill}},
        {"alpha only, outside", {-1, 0, 0, 2, 1, 1}, {-1, 0, 0, 2, 1, 1},
         ilConfig(ilUChar, ilInterleaved, 1, alpha), {{9}, {100}}},
        {"two listed channels", {0, 1, 0, 1, 1, 1}, {0, 1, 0, 1, 1, 1},
         ilConfig(ilUChar, ilInterleaved, 2, blueAlpha), {{10, 101}}},
        {"buffer wider than the request keeps the rest", {1, 0, 0, 1, 1, 1}, {0, 0, 0, 3, 1, 1},
         ilConfig(ilUChar, ilInterleaved, 4),
         {{kUntouched, kUntouched, kUntouched, kUntouched}, gradientPixel(1, 0),
          {kUntouched, kUntouched, kUntouched, kUntouched}}},
        {"upper-left space mirrors y", {0, 0, 0, 1, 3, 1}, {0, 0, 0, 1, 3, 1},
         ilConfig(ilUChar, ilInterleaved, 4, nullptr, 0, ilUpperLeft),
         {gradientPixel(0, 2), gradientPixel(0, 1), gradientPixel(0, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int chans = c.config.nchans;
        // The size leaves out nz and the element size because each row reads one plane of single
        // bytes.
        std::vector<uint8_t> buffer(size_t(c.buffer.nx * c.buffer.ny * chans), kUntouched);
        EXPECT_EQ(ilOKAY, image->getSubTile3D(c.request.x, c.request.y, c.request.z, c.request.nx, c.request.ny,
                                              c.request.nz, buffer.data(), c.buffer.x, c.buffer.y, c.buffer.z,
                                              c.buffer.nx, c.buffer.ny, c.buffer.nz, &c.config));
        std::vector<std::vector<uint8_t>> got;
        for (size_t p = 0; p < buffer.size(); p += size_t(chans))
            got.emplace_back(buffer.begin() + long(p), buffer.begin() + long(p) + chans);
        EXPECT_EQ(c.expected, got);
    }
}

TEST(ilMemoryImg, TransposedSpacesExchangeTheAxes)
{
    // A 3 x 2 image seen in a transposed space is 2 x 3: buffer pixel (u, v)
    // is image pixel (v, u), mirrored in y when the space's origin is at the top.
    struct Case {
        const char* name;
        ilCoordSpace space;
        bool fromTop;
    };
    const Case cases[] = {
        {"lower left, transposed", ilLowerLeftTransposed, false},
        {"upper left, transposed", ilUpperLeftTransposed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ilMemoryImg> image = makeGradient(3, 2);
        const ilConfig layout(ilUChar, ilInterleaved, 4, nullptr, 0, c.space);
        std::vector<uint8_t> buffer(2 * 3 * 4, kUntouched);
        ASSERT_EQ(ilOKAY, image->getSubTile3D(0, 0, 0, 2, 3, 1, buffer.data(), 0, 0, 0, 2, 3, 1, &layout));
        for (int v = 0; v < 3; ++v)
            for (int u = 0; u < 2; ++u) {
                const uint8_t* px = buffer.data() + (v * 2 + u) * 4;
                // Here v runs along the image's x and u along its y. With the origin at the top
                // and a height of 2, u = 0, v = 2 is image pixel (2, 1).
                EXPECT_EQ(gradientPixel(v, c.fromTop ? 1 - u : u), std::vector<uint8_t>(px, px + 4))
                    << "buffer pixel " << u << "," << v;
            }

        // Writing the buffer back through the same space restores the image.
        qo::Reference<ilMemoryImg> copy(new ilMemoryImg(ilSize(3, 2, 1, 4), ilUChar, ilInterleaved));
        ASSERT_EQ(ilOKAY, copy->setSubTile3D(0, 0, 0, 2, 3, 1, buffer.data(), 0, 0, 0, 2, 3, 1, &layout));
        // The 24 bytes are 3 * 2 pixels of 4 channels, the whole image.
        EXPECT_EQ(std::vector<uint8_t>(image->getData(), image->getData() + 24),
                  std::vector<uint8_t>(copy->getData(), copy->getData() + 24));
    }
}

TEST(ilMemoryImg, ReadsConvertToTheBufferType)
{
    qo::Reference<ilMemoryImg> image = makeGradient(2, 1);
    const ilConfig floats(ilFloat, ilInterleaved, 4);
    float values[8] = {};
    EXPECT_EQ(ilOKAY, image->getSubTile3D(0, 0, 0, 2, 1, 1, values, 0, 0, 0, 2, 1, 1, &floats));
    // The numbers carry over unscaled: byte 100 becomes 100.0, not a fraction of 255.
    EXPECT_EQ((std::vector<float>{0, 0, 10, 100, 1, 0, 11, 100}), std::vector<float>(values, values + 8));
}

TEST(ilMemoryImg, WritesKeepInsideAndMakeOnlyChildrenPending)
{
    qo::Reference<ilMemoryImg> image(new ilMemoryImg(ilSize(4, 1, 1, 1), ilUChar, ilInterleaved));
    qo::Reference<ilMemoryImg> child(new ilMemoryImg(image.get(), 1));
    // Both links start out pending, so they are reset first; otherwise the mask checks below could
    // not show what the write did.
    child->resetCheck();
    image->resetCheck();

    const uint8_t row[4] = {1, 2, 3, 4};
    // The box covers x 2 to 5 of an image 4 wide, so the first two values land on pixels 2 and 3
    // and the other two are dropped. A null layout means the image's own.
    EXPECT_EQ(ilOKAY, image->setSubTile3D(2, 0, 0, 4, 1, 1, row, 2, 0, 0, 4, 1, 1, nullptr));
    EXPECT_EQ(0u, image->getPendingMask()) << "the image itself needs no reset";
    EXPECT_NE(0u, child->getPendingMask());
    const uint8_t* pixels = image->getData();
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 1, 2}), std::vector<uint8_t>(pixels, pixels + 4));

    // A following child reads the input's new pixels at its next reset.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 1, 2}), std::vector<uint8_t>(child->getData(), child->getData() + 4));
}

TEST(ilMemoryImg, InputIsReadOnceOrAtEveryReset)
{
    struct Case {
        const char* name;
        int follow;
        uint8_t afterChange; // the copy's pixel (1, 0), channel 0, once the input changed it to 77
    };
    const Case cases[] = {
        {"read once", 0, 1},
        {"following", 1, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ilMemoryImg> input = makeGradient(3, 2);
        qo::Reference<ilMemoryImg> copy(new ilMemoryImg(input.get(), c.follow));
        EXPECT_EQ(ilSize(3, 2, 1, 4), copy->getSize()) << "the input's size";
        EXPECT_EQ(ilUChar, copy->getType());
        ilPixel px;
        // This read comes before the input changes, so the copy has its pixels by then. Without it
        // the read-once row could pick up 77.
        copy->getPixel3D(1, 0, 0, px);
        EXPECT_EQ(gradientPixel(1, 0), (std::vector<uint8_t>(px.getData(), px.getData() + 4)));

        const uint8_t grey[4] = {77, 77, 77, 77};
        input->fillTile3D(1, 0, 0, 1, 1, 1, grey, nullptr, nullptr);
        copy->getPixel3D(1, 0, 0, px);
        EXPECT_EQ(c.afterChange, px.getElem(0));
    }
}

TEST(ilMemoryImg, FillLeavesTheExcludedBox)
{
    qo::Reference<ilMemoryImg> image(new ilMemoryImg(ilSize(5, 1, 1, 1), ilUChar, ilInterleaved));
    const uint8_t five = 5;
    const ilTile hole(1, 0, 0, 2, 1, 1);
    // The box runs from x = -3 to 3 and is clipped to 0 to 3. Taking out the hole at 1 and 2
    // leaves pixels 0 and 3, and pixel 4 lies beyond the box.
    EXPECT_EQ(ilOKAY, image->fillTile3D(-3, 0, 0, 7, 1, 1, &five, nullptr, &hole));
    const uint8_t* pixels = image->getData();
    EXPECT_EQ((std::vector<uint8_t>{5, 0, 0, 5, 0}), std::vector<uint8_t>(pixels, pixels + 5));
}

TEST(ilMemoryImg, FillWritesOnlyTheChannelsItsLayoutHolds)
{
    const uint8_t seven[4] = {7, 7, 7, 7};
    const float half[4] = {0.5f, 1.5f, 2.5f, 300.0f};
    const int blue[1] = {2};
    struct Case {
        const char* name;
        const void* value;
        ilConfig config;
        bool useConfig;
        std::vector<uint8_t> expected; // pixel (1, 0) afterwards; it held (1, 0, 11, 100)
    };
    // A layout with fewer channels leaves the others as they were: with offset 3 the single value
    // goes to channel 3. Floats lose their fraction, so 1.5 becomes 1, and 300 wraps to 300 - 256
    // = 44.
    const Case cases[] = {
        {"own layout", seven, {}, false, {7, 7, 7, 7}},
        {"one listed channel", seven, ilConfig(ilUChar, ilInterleaved, 1, blue), true, {1, 0, 7, 100}},
        {"one channel at an offset", seven, ilConfig(ilUChar, ilInterleaved, 1, nullptr, 3), true, {1, 0, 11, 7}},
        {"floats, converted", half, ilConfig(ilFloat, ilInterleaved, 4), true, {0, 1, 2, 44}},
        {"no value: zeros", nullptr, {}, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ilMemoryImg> image = makeGradient(2, 1);
        EXPECT_EQ(ilOKAY, image->fillTile3D(1, 0, 0, 1, 1, 1, c.value, c.useConfig ? &c.config : nullptr, nullptr));
        ilPixel px;
        image->getPixel3D(1, 0, 0, px);
        EXPECT_EQ(c.expected, (std::vector<uint8_t>(px.getData(), px.getData() + 4)));
        image->getPixel3D(0, 0, 0, px);
        EXPECT_EQ(gradientPixel(0, 0), (std::vector<uint8_t>(px.getData(), px.getData() + 4))) << "outside the box";
    }
}

TEST(ilMemoryImg, ColourModelDecidesTheChannelCount)
{
    qo::Reference<ilMemoryImg> image(new ilMemoryImg(ilSize(2, 2, 1, 3), ilUChar, ilInterleaved));
    EXPECT_EQ(3, image->getNumChans());
    EXPECT_EQ(ilModelThreeChannel, image->getColorModel());
    EXPECT_EQ(ilOKAY, image->setColorModel(ilModelFourChannel));
    EXPECT_EQ(4, image->getNumChans());
    EXPECT_EQ(ilOKAY, image->getStatus());
    // That makes 16 bytes, counted with the new fourth channel rather than the three the image was
    // built with.
    EXPECT_EQ(2 * 2 * 4, image->getPageByteSize()) << "the whole image is one page";
    // The block holds the fourth channel: writing and reading it back stays inside.
    const uint8_t px[4] = {1, 2, 3, 4};
    image->setSubTile3D(1, 1, 0, 1, 1, 1, px, 1, 1, 0, 1, 1, 1, nullptr);
    ilPixel back;
    image->getPixel3D(1, 1, 0, back);
    EXPECT_EQ(4, back.getElem(3));
}

TEST(ilMemoryImg, CallerMemoryIsKeptWhenTheSizeChanges)
{
    std::vector<uint8_t> memory(64, 3);
    qo::Reference<ilMemoryImg> image(new ilMemoryImg(memory.data(), ilSize(4, 4, 1, 1), ilUChar, ilInterleaved));
    EXPECT_EQ(memory.data(), image->getData());
    // The image does not reallocate memory it was given, so the caller's block must be large
    // enough for any later size. The 64 bytes fit 8 x 8 exactly, and pixel (7, 7) is the last of
    // them.
    EXPECT_EQ(ilOKAY, image->setSize(8, 8));
    EXPECT_EQ(memory.data(), image->getData());
    ilPixel px(ilUChar, 1);
    image->getPixel3D(7, 7, 0, px);
    EXPECT_EQ(3, px.getElem(0));
}

TEST(ilMemoryImg, FailuresStick)
{
    struct Case {
        const char* name;
        // A function rather than a finished image, so that the failing allocator is in place only
        // while its own row is being built.
        qo::Reference<ilMemoryImg> (*make)();
        ilStatus status;
    };
    const Case cases[] = {
        {"no type", [] { return qo::Reference<ilMemoryImg>(new ilMemoryImg()); }, ilNOT_CONFIGURED},
        {"no input", [] { return qo::Reference<ilMemoryImg>(new ilMemoryImg(nullptr, 0)); }, ilBAD_INPUT},
        {"zero width",
         [] { return qo::Reference<ilMemoryImg>(new ilMemoryImg(ilSize(0, 4, 1, 4), ilUChar, ilInterleaved)); },
         ilNOT_CONFIGURED},
        {"out of memory",
         [] {
             qoMemAllocator::setMemAllocator([](size_t) -> void* { return nullptr; }, nullptr, nullptr);
             qo::Reference<ilMemoryImg> image(new ilMemoryImg(ilSize(4, 4, 1, 4), ilUChar, ilInterleaved));
             // Forces the pixel allocation while the failing allocator is still installed; left to
             // the first read, it would run after the default is back and succeed.
             image->resetCheck();
             // The allocator is shared by the whole process, so it must be put back before
             // returning or later images would fail too.
             qoMemAllocator::setMemAllocator(nullptr, nullptr, nullptr);
             return image;
         },
         ilOUT_OF_MEMORY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ilMemoryImg> image = c.make();
        uint8_t buffer[64] = {};
        EXPECT_EQ(c.status, image->getSubTile3D(0, 0, 0, 1, 1, 1, buffer, 0, 0, 0, 1, 1, 1, nullptr));
        EXPECT_EQ(c.status, image->fillTile3D(0, 0, 0, 1, 1, 1, nullptr, nullptr, nullptr));
        // Marks the image pending again, so that the next resetCheck has a reason to run the
        // reset.
        image->setAltered(ilAttrContents);
        EXPECT_EQ(c.status, image->resetCheck()) << "a later reset does not clear the failure";
    }
}

// Accepts nothing: every write or fill fails with the status it is given.
class RefusingImage : public ilZUZImage {
public:
    RefusingImage(ilStatus write, ilStatus fill) : m_write(write), m_fill(fill) {}
    // Settles on 8 x 8 pixels of four bytes, large enough for the boxes copied below, so that the
    // chosen status decides the outcome and not clipping.
    void reset() override
    {
        m_size = ilSize(8, 8, 1, 4);
        m_type = ilUChar;
        m_order = ilInterleaved;
        initColorModel(0);
        initMinMax(0);
        ilImage::reset();
    }
    // Reads return the write status as well, which is how the failing-read row gets its
    // ilBAD_INPUT. The buffer is left untouched even when the status is ilOKAY.
    ilStatus getSubTile3D(int, int, int, int, int, int, void*, int, int, int, int, int, int,
                          const ilConfig*) override
    {
        return m_write;
    }
    ilStatus setSubTile3D(int, int, int, int, int, int, const void*, int, int, int, int, int, int,
                          const ilConfig*) override
    {
        return m_write;
    }
    ilStatus fillTile3D(int, int, int, int, int, int, const void*, const ilConfig*, const ilTile*) override
    {
        return m_fill;
    }
    ilStatus MergeChangesIntoSeed() override { return ilOKAY; }

private:
    ilStatus m_write, m_fill;
};

TEST(ilMemoryImg, CopyReportsTheOtherImagesFailure)
{
    qo::Reference<ilMemoryImg> image = makeGradient(4, 4);
    struct Case {
        const char* name;
        qo::Reference<ilImage> other;
        ilTile box;
        int fromOther;
        ilStatus expected;
    };
    // With fromOther 0 the image is copied into the other one, with 1 the other way round. The box
    // at x = -1 has one column outside the image, which the other image is asked to fill, so its
    // fill status comes back. The same image with a box fully inside is never asked, and the copy
    // succeeds.
    const Case cases[] = {
        {"into a constant image", new ilConstImg(NullPixel), {0, 0, 0, 2, 2, 1}, 0, ilNOT_ALLOWED},
        {"into an image that refuses writes", new RefusingImage(ilOUT_OF_MEMORY, ilOKAY), {0, 0, 0, 2, 2, 1}, 0,
         ilOUT_OF_MEMORY},
        {"outside fill refused", new RefusingImage(ilOKAY, ilFILL_UNSUPPORTED), {-1, 0, 0, 2, 2, 1}, 0,
         ilFILL_UNSUPPORTED},
        {"box inside needs no fill", new RefusingImage(ilOKAY, ilFILL_UNSUPPORTED), {0, 0, 0, 2, 2, 1}, 0,
         ilOKAY},
        {"from an image that fails to read", new RefusingImage(ilBAD_INPUT, ilOKAY), {0, 0, 0, 2, 2, 1}, 1,
         ilBAD_INPUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, image->copyTileCfg(c.box.x, c.box.y, c.box.z, c.box.nx, c.box.ny, c.box.nz,
                                                 c.other.get(), 0, 0, 0, nullptr, c.fromOther));
    }
}

TEST(ilMemoryImg, CopiesBetweenImagesWithOffsets)
{
    qo::Reference<ilMemoryImg> source = makeGradient(4, 4);
    qo::Reference<ilMemoryImg> target(new ilMemoryImg(ilSize(3, 3, 1, 4), ilUChar, ilInterleaved));
    const uint8_t one[4] = {1, 1, 1, 1};
    target->setFill(ilPixel(ilUChar, 4, one));

    // Into target at (1, 1) from source at (2, 0); the box runs past target's edge.
    EXPECT_EQ(ilOKAY, target->copyTileCfg(1, 1, 0, 3, 2, 1, source.get(), 2, 0, 0, nullptr, 1));
    ilPixel px;
    target->getPixel3D(1, 1, 0, px);
    EXPECT_EQ(gradientPixel(2, 0), (std::vector<uint8_t>(px.getData(), px.getData() + 4)));
    target->getPixel3D(2, 2, 0, px);
    EXPECT_EQ(gradientPixel(3, 1), (std::vector<uint8_t>(px.getData(), px.getData() + 4)));
    target->getPixel3D(0, 0, 0, px);
    EXPECT_EQ(0, px.getElem(0)) << "outside the box nothing changes";

    // Out of target into source: the part beyond target takes target's fill.
    EXPECT_EQ(ilOKAY, target->copyTileCfg(2, 0, 0, 2, 1, 1, source.get(), 0, 3, 0, nullptr, 0));
    source->getPixel3D(0, 3, 0, px);
    EXPECT_EQ(0, px.getElem(0)) << "target's pixel (2, 0)";
    source->getPixel3D(1, 3, 0, px);
    EXPECT_EQ(1, px.getElem(0)) << "target's fill";
}

TEST(ilMemoryImg, CopyIntoOneChannelFillsOnlyThatChannelBeyondTheImage)
{
    // A 2-pixel mask into channel 3 of a 4-pixel colour row: the two pixels past
    // the mask take its fill in channel 3 and keep their colour.
    qo::Reference<ilMemoryImg> mask(new ilMemoryImg(ilSize(2, 1, 1, 1), ilUChar, ilInterleaved));
    const uint8_t fifty = 50, values[2] = {200, 201};
    mask->setFill(ilPixel(ilUChar, 1, &fifty));
    mask->setSubTile3D(0, 0, 0, 2, 1, 1, values, 0, 0, 0, 2, 1, 1, nullptr);
    qo::Reference<ilMemoryImg> colour = makeGradient(4, 1);
    const int alpha[1] = {3};
    // The channel list sends the mask's single channel to channel 3 of the colour image. The first
    // pixel goes from (0, 0, 10, 100) to (0, 0, 10, 200), and pixel 2, past the mask, gets 50
    // there.
    EXPECT_EQ(ilOKAY, mask->copyTile3D(0, 0, 0, 4, 1, 1, colour.get(), 0, 0, 0, alpha, 0));
    const std::vector<std::vector<uint8_t>> expected = {
        {0, 0, 10, 200}, {1, 0, 11, 201}, {2, 0, 12, 50}, {3, 0, 13, 50}};
    for (int x = 0; x < 4; ++x) {
        ilPixel px;
        colour->getPixel3D(x, 0, 0, px);
        EXPECT_EQ(expected[size_t(x)], (std::vector<uint8_t>(px.getData(), px.getData() + 4))) << "x " << x;
    }
}

TEST(ilMemoryImg, CopyAcrossColourModelsMovesChannelsAsTheyAre)
{
    qo::Reference<ilMemoryImg> source = makeGradient(2, 1);
    qo::Reference<ilMemoryImg> raster(new ilMemoryImg(ilSize(2, 1, 1, 4), ilUChar, ilInterleaved));
    raster->setColorModel(ilModelRaster);
    // If the two models were equal, the copies below would prove nothing about crossing models.
    ASSERT_NE(source->getColorModel(), raster->getColorModel());
    // Both copies move source into raster: this one is asked of the receiver, the next of the
    // giver.
    EXPECT_EQ(ilOKAY, raster->copyTileCfg(0, 0, 0, 2, 1, 1, source.get(), 0, 0, 0, nullptr, 1));
    EXPECT_EQ(ilOKAY, source->copyTileCfg(0, 0, 0, 2, 1, 1, raster.get(), 0, 0, 0, nullptr, 0));
    ilPixel px;
    raster->getPixel3D(1, 0, 0, px);
    EXPECT_EQ(gradientPixel(1, 0), (std::vector<uint8_t>(px.getData(), px.getData() + 4)));
}

TEST(ilMemoryImg, MergeChangesIntoSeed)
{
    qo::Reference<ilMemoryImg> seed = makeGradient(2, 2);
    qo::Reference<ilMemoryImg> copy(new ilMemoryImg(seed.get(), 0));
    EXPECT_EQ(seed.get(), copy->GetSeedImage());
    const uint8_t red[4] = {255, 0, 0, 255};
    // Changes the copy alone. The seed sees the new pixel only once the copy is merged back.
    copy->fillTile3D(0, 0, 0, 1, 1, 1, red, nullptr, nullptr);
    ilPixel px;
    seed->getPixel3D(0, 0, 0, px);
    EXPECT_EQ(0, px.getElem(0)) << "the copy owns its pixels";
    EXPECT_EQ(ilOKAY, copy->MergeChangesIntoSeed());
    seed->getPixel3D(0, 0, 0, px);
    EXPECT_EQ(255, px.getElem(0));

    qo::Reference<ilMemoryImg> alone = makeGradient(1, 1);
    // An image built without an input has no seed, and merging reports that instead of succeeding
    // quietly.
    EXPECT_EQ(ilNO_SEED, alone->MergeChangesIntoSeed());
}

} // namespace
