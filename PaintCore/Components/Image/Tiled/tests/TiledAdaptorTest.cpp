/*
 * Tests the adaptor that presents a tiled image through the general image interface. Most cases
 * write known pixels through one route, such as a fill, a buffer, a copy or a locked page, and
 * read them back through another. Several also look at the tile or page kind underneath, because
 * correct pixels alone would not show that a single colour stayed a single value. Patterned pixels
 * encode their own position, so a shifted or swapped copy shows up as a wrong value.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../../Smart/tests/SmartTestSupport.h"
#include "ilLockedTile.h"
#include "ilMemoryImg.h"
#include "ilPage.h"
#include "ilQOTiledImage.h"

using qoTiledImage::Pos;
using qoTiledImage::Tile;

namespace {

using TiledRef = qo::Reference<ilQOTiledImage>;
using TiledAdaptorTest = SmartImageFixture;

constexpr uint32_t kRed = 0xff0000ffu;   // R 255, A 255: bytes differ
// Its top byte is 0x5a while pattern words have 0xff there, so an untouched guard cannot be
// mistaken for a copied pixel.
constexpr uint32_t kGuard = 0x5a5a5a5au;

ilPixel colourPixel(uint32_t word)
{
    return ilPixel(ilUChar, 4, &word);
}

int32_t kindAt(ilQOTiledImage* image, int tx, int ty)
{
    const qoTiledImage::TileNode* node = image->image()->container().getTileNode(Pos(tx, ty));
    // -1 marks a position outside the container, which keeps it apart from Tile::Empty, whose
    // value is 0.
    return node ? node->tileType() : -1;
}

SmartImageRef filledImage(const ilTile& box, uint32_t colour)
{
    SmartImageRef image = colourImage();
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot be
    // used in a function that returns one.
    EXPECT_EQ(fillBox(image.get(), box, colour), ilOKAY);
    return image;
}

uint32_t patternWord(int x, int y)
{
    // x fills the low byte, y the second, and bits 8 to 11 of x the third: (300, 5) gives
    // 0xff01052c. Negative coordinates work too, because only masked bits are kept. Rows repeat
    // after 256, so a vertical shift of exactly 256 would go unseen.
    return 0xff000000u | (uint32_t(y & 0xff) << 8) | uint32_t(x & 0xff) | (uint32_t((x >> 8) & 0xf) << 16);
}

std::vector<uint32_t> patternPixels(const ilTile& box)
{
    // Row after row without gaps, the order in which readPixels results are compared with it.
    std::vector<uint32_t> pixels;
    for (int y = box.y; y < box.y + box.ny; ++y)
        for (int x = box.x; x < box.x + box.nx; ++x)
            pixels.push_back(patternWord(x, y));
    return pixels;
}

// A memory image that records the boxes its tiles are read in and can be made
// to fail.
class ProbeImage : public ilMemoryImg {
public:
    ProbeImage(int w, int h) : ilMemoryImg(ilSize(w, h, 1, 4), ilUChar, ilInterleaved) {}

    ilStatus getSubTile3D(int x, int y, int z, int nx, int ny, int nz, void* data, int bx, int by, int bz, int bnx,
                          int bny, int bnz, const ilConfig* config) override
    {
        // Recorded before the failure check, so a read that fails is counted as well.
        reads.push_back(ilTile(x, y, 0, nx, ny, 1));
        if (failWith != ilOKAY)
            return failWith;
        return ilMemoryImg::getSubTile3D(x, y, z, nx, ny, nz, data, bx, by, bz, bnx, bny, bnz, config);
    }

    std::vector<ilTile> reads;
    ilStatus failWith = ilOKAY;
};

TEST_F(TiledAdaptorTest, AnImageOfSizeAndFillReadsTheFillUntilWritten)
{
    struct Case { const char* name; ilSize size; ilPixel fill; uint32_t expected; };
    // On a little-endian machine the bytes 50, 60, 70, 80 read as one word give 0x50463c32. The
    // one-channel case must deliver only the first of them.
    const uint8_t grey[4] = {50, 60, 70, 80};
    const Case cases[] = {
        {"four channels", ilSize(300, 200, 1, 4), ilPixel(ilUChar, 4, grey), 0x50463c32u},
        {"one channel reads element 0", ilSize(300, 200, 1, 1), ilPixel(ilUChar, 1, grey), 50u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiledRef image(new ilQOTiledImage(c.size, c.fill));
        ASSERT_EQ(image->getStatus(), ilOKAY);
        // Zeroed because the one-channel read stores a single byte; the other three must stay 0
        // for the word to equal 50.
        uint32_t pixel = 0;
        // The last pixel of the image, in tile (2, 1), shows that the fill reaches the partly used
        // tiles at the edge.
        ASSERT_EQ(image->getSubTile3D(299, 199, 0, 1, 1, 1, &pixel, 299, 199, 0, 1, 1, 1, nullptr), ilOKAY);
        EXPECT_EQ(pixel, c.expected);
        EXPECT_EQ(image->getNumChans(), c.size.c);
        EXPECT_STREQ(image->getClassName(), "ilQOTiledImage");
        EXPECT_EQ(image->derivesFrom(&ilImage::classList), 2);
    }
}

TEST_F(TiledAdaptorTest, BuffersOfTwoOrThreeChannelsAreRefused)
{
    // Five channels are tried too, so counts above four are covered as well as those between one
    // and four.
    for (int channels : {2, 3, 5}) {
        SCOPED_TRACE(channels);
        // Exactly what such a caller would own: the adaptor must not read past it.
        std::vector<uint8_t> data(size_t(16 * 16 * channels), 1);
        TiledRef image(new ilQOTiledImage(ilSize(16, 16, 1, channels), data.data()));
        EXPECT_EQ(image->getStatus(), ilBAD_CHANNEL_COUNT);
        EXPECT_TRUE(image->image().isNull());
        uint32_t pixel = 0;
        // The read returns the status left by the failed construction, although there is no tiled
        // image behind it.
        EXPECT_EQ(image->getSubTile3D(0, 0, 0, 1, 1, 1, &pixel, 0, 0, 0, 1, 1, 1, nullptr), ilBAD_CHANNEL_COUNT);
    }
}

TEST_F(TiledAdaptorTest, ABufferImageHoldsTheBufferInFilledTiles)
{
    // 130 columns reach two pixels into the second tile, so both tiles are covered only in part
    // and still have to be filled ones.
    const ilTile box(0, 0, 0, 130, 3, 1);
    std::vector<uint32_t> pixels = patternPixels(box);
    TiledRef image(new ilQOTiledImage(ilSize(130, 3, 1, 4), pixels.data()));
    EXPECT_EQ(kindAt(image.get(), 0, 0), Tile::Filled);
    EXPECT_EQ(kindAt(image.get(), 1, 0), Tile::Filled);
    EXPECT_EQ(readPixels(image.get(), box), pixels);
}

TEST_F(TiledAdaptorTest, FillsMakeWholeTilesSolidAndPartTilesFilled)
{
    struct Case { const char* name; ilTile box; int32_t kind; };
    const Case cases[] = {
        {"whole tiles", ilTile(0, 0, 0, 256, 256, 1), Tile::Solid},
        {"across four tiles", ilTile(64, 64, 0, 128, 128, 1), Tile::Filled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two by two tiles. The box at (64, 64) covers one quarter of each of them, so none can
        // become solid.
        TiledRef image(new ilQOTiledImage(ilSize(256, 256, 1, 4), NullPixel));
        ASSERT_EQ(fillBox(image.get(), c.box, kRed), ilOKAY);
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(kindAt(image.get(), t % 2, t / 2), c.kind) << t;
        const std::vector<uint32_t> pixels = readPixels(image.get(), ilTile(0, 0, 0, 256, 256, 1));
        // Every pixel is checked, so a fill that spilled past its box inside a filled tile would
        // be caught.
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                ASSERT_EQ(pixels[size_t(y * 256 + x)], c.box.contains(x, y, 0) ? kRed : 0u) << x << "," << y;
    }
}

TEST_F(TiledAdaptorTest, AFillKeepsTheExcludedBox)
{
    TiledRef image(new ilQOTiledImage(ilSize(64, 64, 1, 4), NullPixel));
    // The box keeps columns and rows 10 to 14: (12, 12) lies inside it, while (9, 12) is the pixel
    // just left of its edge.
    const ilTile keep(10, 10, 0, 5, 5, 1);
    ASSERT_EQ(image->fillTile3D(0, 0, 0, 64, 64, 1, &kRed, nullptr, &keep), ilOKAY);
    EXPECT_EQ(pixelAt(image.get(), 12, 12), 0u);
    EXPECT_EQ(pixelAt(image.get(), 9, 12), kRed);
    EXPECT_EQ(pixelAt(image.get(), 40, 40), kRed);
}

TEST_F(TiledAdaptorTest, TileTransfersHonourTheBufferBox)
{
    const ilTile all(0, 0, 0, 200, 150, 1);
    TiledRef image(new ilQOTiledImage(ilSize(200, 150, 1, 4), NullPixel));
    ASSERT_EQ(writePixels(image.get(), all, patternPixels(all)), ilOKAY);

    // Buffer box equal to the box: read straight in.
    const ilTile box(120, 100, 0, 20, 10, 1);
    EXPECT_EQ(readPixels(image.get(), box), patternPixels(box));

    // A larger buffer: only the box's place is written.
    const int bx = 110, by = 95, bnx = 40, bny = 20;
    // The box begins 10 columns and 5 rows into this 40-wide buffer, at index 5 * 40 + 10 = 210;
    // everything around its place must still hold the guard afterwards.
    std::vector<uint32_t> buffer(size_t(bnx * bny), kGuard);
    ASSERT_EQ(image->getSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, buffer.data(), bx, by, 0, bnx, bny, 1, nullptr),
              ilOKAY);
    for (int y = by; y < by + bny; ++y)
        for (int x = bx; x < bx + bnx; ++x)
            ASSERT_EQ(buffer[size_t((y - by) * bnx + x - bx)], box.contains(x, y, 0) ? patternWord(x, y) : kGuard);

    // Writing from a larger buffer takes the box's pixels from their place in it.
    std::vector<uint32_t> source(size_t(bnx * bny), kRed);
    ASSERT_EQ(image->setSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, source.data(), bx, by, 0, bnx, bny, 1, nullptr),
              ilOKAY);
    EXPECT_EQ(pixelAt(image.get(), box.x, box.y), kRed);
    EXPECT_EQ(pixelAt(image.get(), box.x + box.nx - 1, box.y + box.ny - 1), kRed);
    // The source buffer is red at this place too, so the old pattern here proves that only the box
    // was written.
    EXPECT_EQ(pixelAt(image.get(), box.x - 1, box.y), patternWord(box.x - 1, box.y));

    // Another layout would be misread: refused.
    const ilConfig oneChannel(ilUChar, ilInterleaved, 1);
    // One byte is all the destination has, while a pixel of this image takes four.
    uint8_t byte = 0;
    EXPECT_EQ(image->getSubTile3D(0, 0, 0, 1, 1, 1, &byte, 0, 0, 0, 1, 1, 1, &oneChannel), ilNOT_ALLOWED);
}

TEST_F(TiledAdaptorTest, CopiesFromOtherImagesGoIn512Blocks)
{
    qo::Reference<ProbeImage> source(new ProbeImage(1000, 700));
    const ilTile all(0, 0, 0, 1000, 700, 1);
    ASSERT_EQ(writePixels(source.get(), all, patternPixels(all)), ilOKAY);
    // Forgets whatever the setup recorded, so that the list below holds only the reads made by the
    // copy.
    source->reads.clear();

    TiledRef image(new ilQOTiledImage(ilSize(1000, 700, 1, 4), NullPixel));
    ASSERT_EQ(image->copyTile3D(0, 0, 0, 1000, 700, 1, source.get(), 0, 0, 0, nullptr, 1), ilOKAY);
    // 1000 splits into 512 + 488 and 700 into 512 + 188. The comparison also fixes the order:
    // across first, then down.
    const std::vector<ilTile> expected = {ilTile(0, 0, 0, 512, 512, 1), ilTile(512, 0, 0, 488, 512, 1),
                                          ilTile(0, 512, 0, 512, 188, 1), ilTile(512, 512, 0, 488, 188, 1)};
    EXPECT_EQ(source->reads, expected);
    EXPECT_EQ(readPixels(image.get(), all), patternPixels(all));
}

TEST_F(TiledAdaptorTest, CopiesReportTheFirstFailure)
{
    // 600 columns would take two blocks, 512 and 88, so a single recorded read shows that the copy
    // stops at the first failure.
    qo::Reference<ProbeImage> source(new ProbeImage(600, 100));
    source->failWith = ilBAD_INPUT;
    TiledRef image(new ilQOTiledImage(ilSize(600, 100, 1, 4), NullPixel));
    EXPECT_EQ(image->copyTile3D(0, 0, 0, 600, 100, 1, source.get(), 0, 0, 0, nullptr, 1), ilBAD_INPUT);
    EXPECT_EQ(source->reads.size(), 1u);
    // A null partner image is reported as an error of its own.
    EXPECT_EQ(image->copyTileCfg(0, 0, 0, 10, 10, 1, nullptr, 0, 0, 0, nullptr, 1), ilMISSING_TARGET);
}

TEST_F(TiledAdaptorTest, SolidPagesAndSolidTilesCarryOverAsSingleValues)
{
    SmartImageRef smart = colourImage();
    ASSERT_EQ(fillBox(smart.get(), ilTile(0, 0, 0, 256, 128, 1), kRed), ilOKAY);
    // Checks the starting point: without a solid source page, the solid tiles expected below would
    // prove nothing about carrying a single value over.
    ASSERT_EQ(dataAt(smart.get(), 0, 0)->m_state, PageData::Solid);

    // Whole solid pages become solid tiles; the part of a page takes every byte.
    TiledRef tiled(new ilQOTiledImage(ilSize(256, 128, 1, 4), NullPixel));
    ASSERT_EQ(tiled->copyFromSmartImage(smart.get(), ilTile(0, 0, 0, 256, 128, 1)), ilOKAY);
    EXPECT_EQ(kindAt(tiled.get(), 0, 0), Tile::Solid);
    EXPECT_EQ(kindAt(tiled.get(), 1, 0), Tile::Solid);
    TiledRef part(new ilQOTiledImage(ilSize(256, 128, 1, 4), NullPixel));
    // Columns 10 to 39 and rows 20 to 59, so (39, 59) is the last pixel copied and (40, 59) the
    // first one beyond it. The bytes of the colour differ, so repeating just one of them would be
    // noticed.
    ASSERT_EQ(part->copyFromSmartImage(smart.get(), ilTile(10, 20, 0, 30, 40, 1)), ilOKAY);
    EXPECT_EQ(pixelAt(part.get(), 10, 20), kRed);
    EXPECT_EQ(pixelAt(part.get(), 39, 59), kRed);
    EXPECT_EQ(pixelAt(part.get(), 40, 59), 0u);

    // And back: a solid tile makes a solid page, a part of one every byte.
    SmartImageRef back = colourImage();
    ASSERT_EQ(tiled->copyToSmartImage(back.get(), ilTile(0, 0, 0, 128, 128, 1)), ilOKAY);
    EXPECT_EQ(dataAt(back.get(), 0, 0)->m_state, PageData::Solid);
    EXPECT_EQ(pixelAt(back.get(), 5, 5), kRed);
    // Columns 130 to 149 and rows 7 to 15 lie within the second solid tile, so its one value has
    // to be spread over part of a page, leaving column 150 at 0.
    ASSERT_EQ(tiled->copyToSmartImage(back.get(), ilTile(130, 7, 0, 20, 9, 1)), ilOKAY);
    EXPECT_EQ(pixelAt(back.get(), 130, 7), kRed);
    EXPECT_EQ(pixelAt(back.get(), 149, 15), kRed);
    EXPECT_EQ(pixelAt(back.get(), 150, 15), 0u);
}

TEST_F(TiledAdaptorTest, PatternedSmartImagesRoundTripPageByPage)
{
    SmartImageRef smart = colourImage();
    // Larger than the box below on every side, so the box cuts through pages that hold pattern
    // outside it as well.
    const ilTile area(-140, -30, 0, 420, 300, 1);
    ASSERT_EQ(writePixels(smart.get(), area, patternPixels(area)), ilOKAY);

    // Through the copy of an image over a box, which goes page by page.
    const ilTile box(-100, -20, 0, 300, 250, 1);
    TiledRef tiled(new ilQOTiledImage(smart.get(), box));
    ASSERT_EQ(tiled->getStatus(), ilOKAY);
    EXPECT_EQ(readPixels(tiled.get(), box), patternPixels(box));

    SmartImageRef back = colourImage();
    ASSERT_EQ(tiled->copyToSmartImage(back.get(), box), ilOKAY);
    EXPECT_EQ(readPixels(back.get(), box), patternPixels(box));
    // The pixel just left of the box must not be written on the way back.
    EXPECT_EQ(pixelAt(back.get(), box.x - 1, box.y), 0u);

    // The other direction of copyTileCfg: into the smart image at an offset.
    SmartImageRef moved = colourImage();
    // The last argument picks the direction: 0 writes from this image into the other, 1 reads from
    // the other into this one. The offset takes (49, 39) to (349, 339).
    ASSERT_EQ(tiled->copyTile3D(0, 0, 0, 50, 40, 1, moved.get(), 300, 300, 0, nullptr, 0), ilOKAY);
    EXPECT_EQ(pixelAt(moved.get(), 300, 300), patternWord(0, 0));
    EXPECT_EQ(pixelAt(moved.get(), 349, 339), patternWord(49, 39));
}

TEST_F(TiledAdaptorTest, ACopyIntoPartOfTheImageKeepsTheRest)
{
    const ilTile all(0, 0, 0, 400, 300, 1);
    TiledRef tiled(new ilQOTiledImage(ilSize(400, 300, 1, 4), NullPixel));
    ASSERT_EQ(writePixels(tiled.get(), all, patternPixels(all)), ilOKAY);
    SmartImageRef smart = filledImage(ilTile(0, 0, 0, 400, 300, 1), kRed);
    // The box lies wholly inside tile (1, 1). The pixels checked afterwards at (5, 5) and (399,
    // 299) belong to tiles (0, 0) and (3, 2), which the copy has no reason to change.
    ASSERT_EQ(tiled->copyTile3D(130, 140, 0, 20, 10, 1, smart.get(), 130, 140, 0, nullptr, 1), ilOKAY);
    EXPECT_EQ(pixelAt(tiled.get(), 135, 145), kRed);
    EXPECT_EQ(pixelAt(tiled.get(), 5, 5), patternWord(5, 5));
    EXPECT_EQ(pixelAt(tiled.get(), 399, 299), patternWord(399, 299));
}

TEST_F(TiledAdaptorTest, MasksCopyOneBytePerPixel)
{
    SmartImageRef mask = maskImage();
    // 200 columns need two tiles, so rows of one-byte pixels are split and joined at column 128.
    std::vector<uint8_t> values(200 * 3);
    // Steps of 7 modulo 256 do not repeat within 256 values, so neighbours differ along a row, and
    // each row starts 120 further on than the one before.
    for (size_t k = 0; k < values.size(); ++k)
        values[k] = uint8_t(k * 7);
    ASSERT_EQ(mask->setSubTile3D(0, 0, 0, 200, 3, 1, values.data(), 0, 0, 0, 200, 3, 1, nullptr), ilOKAY);
    TiledRef tiled(new ilQOTiledImage(mask.get(), ilTile(0, 0, 0, 200, 3, 1)));
    std::vector<uint8_t> read(values.size());
    ASSERT_EQ(tiled->getSubTile3D(0, 0, 0, 200, 3, 1, read.data(), 0, 0, 0, 200, 3, 1, nullptr), ilOKAY);
    EXPECT_EQ(read, values);
}

TEST_F(TiledAdaptorTest, LockedPagesLendTheTileMemory)
{
    TiledRef image(new ilQOTiledImage(ilSize(256, 256, 1, 4), colourPixel(kRed)));
    ilLockRequest requests[2];
    // The first request falls in tile (1, 0); the second lies far outside the 256 x 256 image.
    requests[0].x = 130, requests[0].y = 5;
    requests[1].x = 5000, requests[1].y = 5;
    // One bad request makes the whole call report an error, yet the good one still gets its page,
    // so each page pointer has to be looked at separately.
    EXPECT_EQ(image->lockPageSet(requests, 0x200, 2), ilNOT_ALLOWED);
    ASSERT_NE(requests[0].page, nullptr);
    EXPECT_EQ(requests[1].page, nullptr);
    // The page carries the origin of its tile, not the requested pixel: 130 rounds down to 128.
    EXPECT_EQ(requests[0].page->x, 128);
    EXPECT_EQ(requests[0].page->y, 0);
    // A lent page needs a full block of pixels, so the tile has to be filled while it is locked,
    // and the next check shows that it kept the red.
    EXPECT_EQ(kindAt(image.get(), 1, 0), Tile::Filled);
    uint32_t* pixels = reinterpret_cast<uint32_t*>(requests[0].page->m_data);
    EXPECT_EQ(pixels[0], kRed);
    // Row 1, column 2 of a page starting at (128, 0) is image pixel (130, 1), where the change is
    // read back after unlocking.
    pixels[1 * 128 + 2] = 0x11223344u;
    // Both requests are passed, including the one that got no page; unlocking clears the page
    // pointer of the other.
    image->unlockPageSet(requests, 2);
    EXPECT_EQ(requests[0].page, nullptr);
    EXPECT_EQ(pixelAt(image.get(), 130, 1), 0x11223344u);
    EXPECT_EQ(image->MergeChangesIntoSeed(), ilOKAY);
}

} // namespace
