/*
 * Checks that images made of 128 x 128 pages keep their pixels, bounds and memory use right
 * through writes, fills, copies, seeds, page locks and threads. Most tests make an image with
 * colourImage or seededImage, change it, then read it back and look at the PageData record behind
 * a pixel: two images whose records are the same pointer share that page. Memory is judged by the
 * change in the cache's used bytes, where a colour page counts 65536. Tests that call page methods
 * directly hold a SmartImageLock, which those methods assert in debug builds. Tests that provoke a
 * report set m_expectLatch first, because a report sets GoingDown and silences later ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "PCorePagePopulate.h"
#include "PageIterator.h"
#include "SmartImageLock.h"
#include "SmartTestSupport.h"
#include "ilLockedTile.h"
#include "ilPage.h"
#include "ilVQMemoryImg.h"

namespace {

using SmartImageTest = SmartImageFixture;

// What getBounds gives when there are no pixels: the width and height are 0, but the depth is
// still 1.
const ilTile kEmpty(0, 0, 0, 0, 0, 1);

TEST_F(SmartImageTest, ANewImageIsEmptyAndReadsItsFill)
{
    SmartImageRef image = colourImage();
    EXPECT_EQ(image->getBounds(), kEmpty);
    // The size of an empty image is 1 x 1, not 0 x 0, so emptiness has to be read from the bounds.
    EXPECT_EQ(image->getSize(), ilSize(1, 1, 1, 4));
    EXPECT_EQ(image->getClassTag(), 100);
    EXPECT_EQ(pixelAt(image.get(), 5000, -7000), 0u);

    // The string holds the fill, one byte for the one channel; a pixel never written reads as
    // 0x40.
    SmartImageRef mask(new ilSmartImage(ilPixel(ilUChar, 1, "\x40")));
    EXPECT_EQ(mask->getNumChans(), 1);
    uint8_t byte = 0;
    ASSERT_EQ(mask->getSubTile3D(3, 3, 0, 1, 1, 1, &byte, 3, 3, 0, 1, 1, 1, nullptr), ilOKAY);
    EXPECT_EQ(byte, 0x40);
}

TEST_F(SmartImageTest, IsSmartImageByIdOrByName)
{
    SmartImageRef smart = colourImage();
    qo::Reference<ilVQMemoryImg> flat(new ilVQMemoryImg(ilSize(4, 4, 1, 4), ilUChar, ilInterleaved));
    EXPECT_EQ(isSmartImage(nullptr), nullptr);
    EXPECT_EQ(isSmartImage(smart.get()), smart.get());
    EXPECT_EQ(isSmartImage(flat.get()), nullptr);
    // The flag is shared by the whole program, so it is put back below. The checks in between are
    // EXPECTs, which do not leave the function, so a failure cannot skip that.
    ilSmartImageFlags::UseNewImageID = 0;
    EXPECT_EQ(isSmartImage(smart.get()), smart.get());
    EXPECT_EQ(isSmartImage(flat.get()), nullptr);
    ilSmartImageFlags::UseNewImageID = 1;
}

TEST_F(SmartImageTest, WritesGrowTheBoundsAndTheSize)
{
    SmartImageRef image = colourImage();
    // Pixel (-1, -1) lies on the page that starts at (-128, -128): page numbers round down, not
    // towards zero. The write takes that page's memory, yet the bounds grow by one pixel only.
    ASSERT_EQ(writePixels(image.get(), ilTile(-1, -1, 0, 1, 1, 1), {0xff112233u}), ilOKAY);
    EXPECT_EQ(image->getBounds(), ilTile(-1, -1, 0, 1, 1, 1));
    EXPECT_EQ(dataAt(image.get(), -1, -1)->m_state, PageData::ValidInMem);
    EXPECT_EQ(pixelAt(image.get(), -1, -1), 0xff112233u);
    EXPECT_EQ(pixelAt(image.get(), -2, -1), 0u);

    ASSERT_EQ(writePixels(image.get(), ilTile(300, 40, 0, 2, 1, 1), {1u, 2u}), ilOKAY);
    // The union runs from -1 to 302 across, hence 303 columns, and from -1 to 41 in rows, hence
    // 42.
    EXPECT_EQ(image->getBounds(), ilTile(-1, -1, 0, 303, 42, 1));
    // The size counts from the origin, so the column and the row at -1 drop out: 302 x 41, against
    // 303 x 42 in the bounds.
    EXPECT_EQ(image->getSize(), ilSize(302, 41, 1, 4));
    EXPECT_EQ(image->changedRegion(), ilTile(-1, -1, 0, 303, 42, 1));
}

// Fault: a page lent for reading grew the bounds to the whole page, so that
// a blend that only read an image changed its extent.
TEST_F(SmartImageTest, PagesLentForReadingLeaveTheBounds)
{
    SmartImageRef image = colourImage();
    ASSERT_EQ(fillBox(image.get(), ilTile(5, 5, 0, 10, 10, 1), 0xff336699u), ilOKAY);
    struct Case { const char* name; int x, y; };
    // Pixel (300, 300) is on the page at (256, 256), which holds nothing yet. Lending it for
    // reading has to succeed all the same.
    const Case cases[] = {{"the page of the pixels", 3, 3}, {"a page beyond them", 300, 300}};
    for (const Case& c : cases) {
        ilLockRequest reading;
        reading.x = c.x;
        reading.y = c.y;
        // The mode lacks the 0x200 bit that the writing locks in these tests carry, so the image
        // may not count the page as changed.
        ASSERT_EQ(image->lockPageSet(&reading, 0x100, 1), ilOKAY) << c.name;
        image->unlockPageSet(&reading, 1);
        EXPECT_EQ(image->getBounds(), ilTile(5, 5, 0, 10, 10, 1)) << c.name;
    }
    ilLockRequest writing;
    writing.x = writing.y = 3;
    ASSERT_EQ(image->lockPageSet(&writing, 0x300, 1), ilOKAY);
    image->unlockPageSet(&writing, 1);
    EXPECT_EQ(image->getBounds(), ilTile(0, 0, 0, 128, 128, 1)) << "a write may touch the whole page";
}

TEST_F(SmartImageTest, WholePageFillsAreSolidPartFillsTakeMemory)
{
    SmartImageRef image = colourImage();
    const uint64_t used = m_cache->GetUsedBytes();
    // The box covers exactly two pages, 0 to 127 and 128 to 255, so each needs only its value and
    // no pixel memory is taken.
    ASSERT_EQ(fillBox(image.get(), ilTile(0, 0, 0, 256, 128, 1), 0xff0000ffu), ilOKAY);
    EXPECT_EQ(m_cache->GetUsedBytes(), used);
    EXPECT_EQ(dataAt(image.get(), 0, 0)->m_state, PageData::Solid);
    uint32_t value = 0;
    EXPECT_TRUE(image->SolidPageValue(200, 127, value));
    EXPECT_EQ(value, 0xff0000ffu);

    // Only columns 256 to 319 of the page at 256 are filled. One value cannot describe it, so it
    // takes 128 x 128 x 4 = 65536 bytes.
    ASSERT_EQ(fillBox(image.get(), ilTile(256, 0, 0, 64, 128, 1), 0xff00ff00u), ilOKAY);
    EXPECT_EQ(dataAt(image.get(), 300, 0)->m_state, PageData::ValidInMem);
    EXPECT_EQ(m_cache->GetUsedBytes(), used + 65536);
    // Column 383 is the last of that half-filled page. The answer is about the page as a whole, so
    // it is false although this pixel simply shows the fill.
    EXPECT_FALSE(image->SolidPageValue(383, 0, value));

    // An 8-bit page's value is its one byte.
    SmartImageRef mask(new ilSmartImage(ilPixel(ilUChar, 1, "\xff")));
    const uint8_t half = 0x80;
    ASSERT_EQ(mask->fillTile3D(-128, 0, 0, 128, 128, 1, &half, nullptr, nullptr), ilOKAY);
    // Column -1 is the last one of the page that starts at -128.
    EXPECT_TRUE(mask->SolidPageValue(-1, 5, value));
    EXPECT_EQ(value, 0x80u);

    // A box inside the exclusion changes nothing.
    const ilTile exclude(0, 0, 0, 500, 500, 1);
    const uint32_t white = 0xffffffffu;
    // The box from 10 to 29 lies wholly inside the excluded 500 x 500, so the call has nothing to
    // do, and that counts as success.
    EXPECT_EQ(image->fillTile3D(10, 10, 0, 20, 20, 1, &white, nullptr, &exclude), ilOKAY);
    EXPECT_EQ(pixelAt(image.get(), 15, 15), 0xff0000ffu);

    // Filling back to the fill shrinks the bounds at the next reset.
    ASSERT_EQ(fillBox(image.get(), ilTile(0, 0, 0, 512, 512, 1), 0u), ilOKAY);
    EXPECT_EQ(image->getBounds(), kEmpty);
}

TEST_F(SmartImageTest, FillThroughAConfigConvertsTheValue)
{
    SmartImageRef image = colourImage();
    // The order sends the first byte to channel 2 and the third to channel 0. The value 10 20 30
    // ff is stored as 30 20 10 ff, which reads as the word 0xff102030. The page still turns solid,
    // since one converted value covers it.
    const int swapRedBlue[4] = {2, 1, 0, 3};
    const ilConfig layout(ilUChar, ilInterleaved, 4, swapRedBlue);
    const uint8_t value[4] = {0x10, 0x20, 0x30, 0xff};
    ASSERT_EQ(image->fillTile3D(0, 0, 0, 128, 128, 1, value, &layout, nullptr), ilOKAY);
    EXPECT_EQ(dataAt(image.get(), 0, 0)->m_state, PageData::Solid);
    EXPECT_EQ(pixelAt(image.get(), 5, 5), 0xff102030u);
}

// Rows far from the origin are tested too: the pixel at 40,000 keeps the
// bounds from being cut.
TEST_F(SmartImageTest, ForceShrinkTrimsToThePixel)
{
    struct Case { const char* name; std::vector<std::pair<int, int>> pixels; ilTile bounds; };
    // The expected boxes count both end pixels: rows 5 to 70000 are 70000 - 5 + 1 = 69996 of them,
    // and columns -90000 and -89999 are 2.
    const Case cases[] = {
        {"one pixel", {{300, 200}}, ilTile(300, 200, 0, 1, 1, 1)},
        {"far apart", {{0, 0}, {40000, 40000}}, ilTile(0, 0, 0, 40001, 40001, 1)},
        {"far in negative", {{-90000, 5}, {-89999, 70000}}, ilTile(-90000, 5, 0, 2, 69996, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmartImageRef image = colourImage();
        // Colour is laid down and filled over again, 50 pixels beyond the first corner, so there
        // are written pages that now show nothing but the fill. The shrink has to look at pixels,
        // not only at which pages exist.
        ASSERT_EQ(fillBox(image.get(), ilTile(c.bounds.x - 50, c.bounds.y - 50, 0, 600, 600, 1), 0xff00ff00u),
                  ilOKAY);
        ASSERT_EQ(fillBox(image.get(), ilTile(c.bounds.x - 50, c.bounds.y - 50, 0, 600, 600, 1), 0u), ilOKAY);
        for (const auto& pixel : c.pixels)
            ASSERT_EQ(writePixels(image.get(), ilTile(pixel.first, pixel.second, 0, 1, 1, 1), {0xff0000ffu}), ilOKAY);
        image->ForceShrinkAttempt(false);
        EXPECT_EQ(image->getBounds(), c.bounds);
        for (const auto& pixel : c.pixels)
            EXPECT_EQ(pixelAt(image.get(), pixel.first, pixel.second), 0xff0000ffu);
    }
}

TEST_F(SmartImageTest, MaskWithAFillIsShrunkOnlyWhenForced)
{
    SmartImageRef mask(new ilSmartImage(ilPixel(ilUChar, 1, "\xff")));
    const uint8_t zero = 0;
    ASSERT_EQ(mask->setSubTile3D(10, 10, 0, 1, 1, 1, &zero, 10, 10, 0, 1, 1, 1, nullptr), ilOKAY);
    const uint8_t full = 255;
    ASSERT_EQ(mask->fillTile3D(0, 0, 0, 300, 300, 1, &full, nullptr, nullptr), ilOKAY);
    // The fill of 255 above has just covered this pixel, so it is written again; it is the one
    // that must survive the forced shrink.
    ASSERT_EQ(mask->setSubTile3D(10, 10, 0, 1, 1, 1, &zero, 10, 10, 0, 1, 1, 1, nullptr), ilOKAY);
    const ilTile bounds = mask->getBounds();
    // With false, the bounds of a mask whose fill is not zero stay as they are. Only true makes
    // the shrink compare against that fill and cut down to the one differing pixel.
    mask->ForceShrinkAttempt(false);
    EXPECT_EQ(mask->getBounds(), bounds);
    mask->ForceShrinkAttempt(true);
    EXPECT_EQ(mask->getBounds(), ilTile(10, 10, 0, 1, 1, 1));
}

// A forced shrink of a mask whose fill covers many whole pages: the bounds
// come to the pixels that differ from the fill, wherever they lie in their
// pages, and to nothing when none does.
TEST_F(SmartImageTest, AForcedShrinkAcrossSolidPagesKeepsThePixelsThatDiffer)
{
    struct Case { const char* name; std::vector<std::pair<int, int>> pixels; ilTile bounds; };
    // On page edges, columns -128 to 255 make 384 and rows 127 to 256 make 130. The far corners
    // are the corners of the filled box itself, 1200 x 900, so there nothing may be trimmed.
    const Case cases[] = {
        {"none", {}, ilTile()},
        {"one inside a page", {{70, 45}}, ilTile(70, 45, 0, 1, 1, 1)},
        {"on page edges", {{-128, 127}, {255, 256}}, ilTile(-128, 127, 0, 384, 130, 1)},
        {"at the far corners", {{-300, -200}, {899, 699}}, ilTile(-300, -200, 0, 1200, 900, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmartImageRef mask(new ilSmartImage(ilPixel(ilUChar, 1, "\xff")));
        const uint8_t zero = 0, full = 255;
        // This differing pixel is covered by the fill on the next step. The mask has then been
        // written to, yet holds no differing pixel until the case adds its own.
        ASSERT_EQ(mask->setSubTile3D(0, 0, 0, 1, 1, 1, &zero, 0, 0, 0, 1, 1, 1, nullptr), ilOKAY);
        ASSERT_EQ(mask->fillTile3D(-300, -200, 0, 1200, 900, 1, &full, nullptr, nullptr), ilOKAY);
        for (const auto& pixel : c.pixels)
            ASSERT_EQ(mask->setSubTile3D(pixel.first, pixel.second, 0, 1, 1, 1, &zero, pixel.first, pixel.second, 0,
                                         1, 1, 1, nullptr),
                      ilOKAY);
        mask->ForceShrinkAttempt(true);
        const ilTile got = mask->getBounds();
        // Emptiness is asked for rather than compared, since an empty tile can be written in more
        // than one way, as kEmpty and ilTile() are here.
        if (c.bounds.isEmpty())
            EXPECT_TRUE(got.isEmpty());
        else
            EXPECT_EQ(got, c.bounds);
    }
}

// Copies at page-aligned offsets share whole pages; others move pixels.
// A write of whole pages replaces every byte without a config, and only the
// config's channels with one: the others show the fill, never what freshly
// taken memory held before (here a pattern given back just now).
TEST_F(SmartImageTest, WholePageWritesKeepTheBytesTheyDoNotWrite)
{
    const ilTile page(128, 256, 0, 128, 128, 1);
    std::vector<uint32_t> pattern(128 * 128);
    for (size_t k = 0; k < pattern.size(); ++k)
        pattern[k] = 0xa5000000u | uint32_t(k * 2654435761u >> 8);
    const std::vector<uint8_t> reds(128 * 128, 0x7f);
    const int red[1] = {0};
    // With one channel in the layout the source holds one byte per pixel, so reds has 128 x 128
    // bytes, a quarter of a colour page.
    const ilConfig oneChannel(ilUChar, ilInterleaved, 1, red);
    for (bool viaConfig : {false, true}) {
        SCOPED_TRACE(viaConfig ? "one channel" : "every channel");
        {
            // The inner block matters: the earlier image goes at its end and gives up its page, so
            // the next image can be handed that very memory. Were it still alive, bytes left
            // uncleared could go unnoticed.
            SmartImageRef earlier = colourImage();
            ASSERT_EQ(writePixels(earlier.get(), page, pattern), ilOKAY);
        }
        SmartImageRef image = colourImage();
        std::vector<uint32_t> expected = pattern;
        if (viaConfig) {
            ASSERT_EQ(image->setSubTile3D(page.x, page.y, 0, 128, 128, 1, reds.data(), page.x, page.y, 0, 128, 128, 1,
                                          &oneChannel),
                      ilOKAY);
            // Channel 0 is the lowest byte of the word; the other three show the colour image's
            // fill, 0.
            expected.assign(expected.size(), 0x0000007fu);
        } else {
            ASSERT_EQ(writePixels(image.get(), page, pattern), ilOKAY);
        }
        EXPECT_EQ(readPixels(image.get(), page), expected);
    }
}

TEST_F(SmartImageTest, AlignedCopiesShareWholePages)
{
    SmartImageRef source = colourImage();
    std::vector<uint32_t> pattern(256 * 256);
    for (size_t k = 0; k < pattern.size(); ++k)
        pattern[k] = 0xff000000u | uint32_t(k);
    ASSERT_EQ(writePixels(source.get(), ilTile(0, 0, 0, 256, 256, 1), pattern), ilOKAY);

    struct Case { const char* name; int x, y; bool shared; };
    // Sharing needs both offsets to be multiples of 128: 256 and -128 are, 100 is not. At 100,
    // each target page would need pixels from two source pages.
    const Case cases[] = {
        {"offset (256, -128)", 256, -128, true},
        {"offset (100, 0)", 100, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmartImageRef target = colourImage();
        // Taken after the source is written, so a difference later is due to the copy alone.
        // Shared pages add nothing.
        const uint64_t used = m_cache->GetUsedBytes();
        ASSERT_EQ(target->copyTile3D(c.x, c.y, 0, 256, 256, 1, source.get(), 0, 0, 0, nullptr, 1), ilOKAY);
        EXPECT_EQ(dataAt(target.get(), c.x, c.y) == dataAt(source.get(), 0, 0), c.shared);
        EXPECT_EQ(m_cache->GetUsedBytes() == used, c.shared);
        EXPECT_EQ(readPixels(target.get(), ilTile(c.x, c.y, 0, 256, 256, 1)), pattern);
        EXPECT_EQ(target->getBounds(), ilTile(c.x, c.y, 0, 256, 256, 1));

        // Writing the copy leaves the source alone.
        ASSERT_EQ(writePixels(target.get(), ilTile(c.x + 3, c.y + 3, 0, 1, 1, 1), {7u}), ilOKAY);
        // The write lands on a page both images may hold, so the target must first get a page of
        // its own; otherwise the 7 would show up in the source.
        EXPECT_EQ(pixelAt(source.get(), 3, 3), pattern[3 * 256 + 3]);
    }
}

TEST_F(SmartImageTest, CopyingOutBeyondTheBoundsGivesTheFill)
{
    SmartImageRef source = colourImage();
    ASSERT_EQ(fillBox(source.get(), ilTile(100, 100, 0, 50, 50, 1), 0xff0000ffu), ilOKAY);
    qo::Reference<ilVQMemoryImg> flat(new ilVQMemoryImg(ilSize(300, 300, 1, 4), ilUChar, ilInterleaved));
    // The flat image starts with a value found nowhere in the source, so pixels that the copy
    // skipped would show.
    const uint32_t stale = 0x12345678u;
    ASSERT_EQ(flat->fillTile3D(0, 0, 0, 300, 300, 1, &stale, nullptr, nullptr), ilOKAY);

    // A last argument of 0 copies out of this image into the other. The 300 x 300 box reaches past
    // the source's bounds on every side, and that part has to be written too.
    ASSERT_EQ(source->copyTile3D(0, 0, 0, 300, 300, 1, flat.get(), 0, 0, 0, nullptr, 0), ilOKAY);
    EXPECT_EQ(pixelAt(flat.get(), 10, 10), 0u);
    EXPECT_EQ(pixelAt(flat.get(), 299, 299), 0u);
    EXPECT_EQ(pixelAt(flat.get(), 120, 120), 0xff0000ffu);
    // The filled box covers columns 100 to 149, so 150 is the first one beyond it.
    EXPECT_EQ(pixelAt(flat.get(), 150, 120), 0u);
}

TEST_F(SmartImageTest, ReadsAndWritesThroughAnotherCoordinateSpace)
{
    SmartImageRef image = colourImage();
    ASSERT_EQ(writePixels(image.get(), ilTile(0, 0, 0, 1, 1, 1), {0xff0000ffu}), ilOKAY);
    // The two corner pixels make the image 200 x 300. The height matters, since a row turns into
    // 299 minus itself in the other space.
    ASSERT_EQ(writePixels(image.get(), ilTile(199, 299, 0, 1, 1, 1), {0xff00ff00u}), ilOKAY);
    // In the upper-left space of the 200 x 300 image, row 0 is the top row.
    const ilConfig upperLeft(ilUChar, ilInterleaved, 4, nullptr, 0, ilUpperLeft);
    std::vector<uint32_t> rows(200 * 300, 0xdeadbeefu);
    ASSERT_EQ(image->getSubTile3D(0, 0, 0, 200, 300, 1, rows.data(), 0, 0, 0, 200, 300, 1, &upperLeft), ilOKAY);
    // Row 0, column 199 is the pixel written at (199, 299). Index 299 * 200 is row 299, column 0,
    // the pixel at (0, 0). Index 1000 is row 5, which nobody wrote, so the fill replaces the
    // starting pattern.
    EXPECT_EQ(rows[199], 0xff00ff00u);
    EXPECT_EQ(rows[299 * 200], 0xff0000ffu);
    EXPECT_EQ(rows[1000], 0u);

    rows[5] = 0xffffffffu; // upper-left (5, 0): lower-left (5, 299)
    ASSERT_EQ(image->setSubTile3D(0, 0, 0, 200, 300, 1, rows.data(), 0, 0, 0, 200, 300, 1, &upperLeft), ilOKAY);
    EXPECT_EQ(pixelAt(image.get(), 5, 299), 0xffffffffu);
    EXPECT_EQ(pixelAt(image.get(), 0, 0), 0xff0000ffu);
}

// ---- seeds ----------------------------------------------------------------------

TEST_F(SmartImageTest, AnImageOverASmartSeedCopiesOnlyWrittenPages)
{
    SmartImageRef seed = colourImage();
    ASSERT_EQ(fillBox(seed.get(), ilTile(0, 0, 0, 300, 300, 1), 0xff808080u), ilOKAY);
    SmartImageRef child = seededImage(seed.get());
    EXPECT_EQ(child->getBounds(), seed->getBounds());
    EXPECT_EQ(pixelAt(child.get(), 200, 200), 0xff808080u);
    // Equal pointers mean that the child only looks through to the seed's page and has none of its
    // own yet.
    EXPECT_EQ(dataAt(child.get(), 200, 200), dataAt(seed.get(), 200, 200));

    // Counts page records, not bytes: writing one pixel may add exactly one record, for the page
    // at (0, 0), however many pages the seed has.
    const int records = PageData::GetCount();
    ASSERT_EQ(writePixels(child.get(), ilTile(10, 10, 0, 1, 1, 1), {0xff0000ffu}), ilOKAY);
    EXPECT_EQ(PageData::GetCount(), records + 1);
    EXPECT_NE(dataAt(child.get(), 10, 10), dataAt(seed.get(), 10, 10));
    EXPECT_EQ(pixelAt(seed.get(), 10, 10), 0xff808080u);
    EXPECT_EQ(dataAt(child.get(), 200, 200), dataAt(seed.get(), 200, 200));

    ASSERT_EQ(child->MergeChangesIntoSeed(), ilOKAY);
    EXPECT_EQ(pixelAt(seed.get(), 10, 10), 0xff0000ffu);
    EXPECT_EQ(pixelAt(seed.get(), 11, 10), 0xff808080u);
    // The merge hands the child's page record to the seed instead of copying its pixels, so both
    // share it afterwards.
    EXPECT_EQ(dataAt(seed.get(), 10, 10), dataAt(child.get(), 10, 10));

    SmartImageRef orphan = colourImage();
    EXPECT_EQ(orphan->MergeChangesIntoSeed(), ilNO_SEED);
}

TEST_F(SmartImageTest, AnImageOverAFlatSeedOwnsItsPixelsAndMergesBack)
{
    qo::Reference<ilVQMemoryImg> flat(new ilVQMemoryImg(ilSize(200, 150, 1, 4), ilUChar, ilInterleaved));
    const uint32_t grey = 0xff404040u;
    ASSERT_EQ(flat->fillTile3D(0, 0, 0, 200, 150, 1, &grey, nullptr, nullptr), ilOKAY);
    // A flat image has no page records to share, so the child is judged by pixels alone: its
    // writes must stay out of the flat image until the merge.
    SmartImageRef child = seededImage(flat.get());
    EXPECT_EQ(child->getBounds(), ilTile(0, 0, 0, 200, 150, 1));
    EXPECT_EQ(pixelAt(child.get(), 199, 149), grey);

    ASSERT_EQ(writePixels(child.get(), ilTile(50, 60, 0, 1, 1, 1), {0xff0000ffu}), ilOKAY);
    EXPECT_EQ(pixelAt(flat.get(), 50, 60), grey);
    ASSERT_EQ(child->MergeChangesIntoSeed(), ilOKAY);
    EXPECT_EQ(pixelAt(flat.get(), 50, 60), 0xff0000ffu);
    EXPECT_EQ(pixelAt(flat.get(), 51, 60), grey);
}

// A seed that goes while images depend on it hands them its pages and its own
// seed first.
TEST_F(SmartImageTest, DependentsSurviveTheirSeed)
{
    SmartImageRef grand = colourImage();
    ASSERT_EQ(fillBox(grand.get(), ilTile(0, 0, 0, 256, 256, 1), 0xff111111u), ilOKAY);
    // Held by a plain pointer because the test destroys it while child and sibling still depend on
    // it.
    ilSmartImage* seed = new ilSmartImage(grand.get(), 0, 0, 0, -1);
    seed->ref();
    ASSERT_EQ(writePixels(seed, ilTile(5, 5, 0, 1, 1, 1), {0xff0000ffu}), ilOKAY);
    SmartImageRef child = seededImage(seed);
    SmartImageRef sibling = seededImage(seed);
    // Pixel (6, 6) is on the same page as the seed's (5, 5). The sibling's own page starts as a
    // copy of the seed's, so it holds both pixels and must not be replaced when the seed hands its
    // pages over.
    ASSERT_EQ(writePixels(sibling.get(), ilTile(6, 6, 0, 1, 1, 1), {0xff00ff00u}), ilOKAY);

    // The child wrote nothing, so (5, 5) can reach it only if the seed passes its page on now.
    // Pixel (100, 100) was never changed in the seed and still comes from grand.
    delete seed;
    EXPECT_EQ(child->GetSeedImage(), grand.get());
    EXPECT_EQ(sibling->GetSeedImage(), grand.get());
    EXPECT_EQ(pixelAt(child.get(), 5, 5), 0xff0000ffu);
    EXPECT_EQ(pixelAt(child.get(), 100, 100), 0xff111111u);
    EXPECT_EQ(pixelAt(sibling.get(), 6, 6), 0xff00ff00u);
    EXPECT_EQ(pixelAt(sibling.get(), 5, 5), 0xff0000ffu);

    // Breaking the dependency by hand does the same.
    SmartImageRef later = seededImage(child.get());
    // The call is made on the seed, with the dependent as its argument. The dependent ends up over
    // the seed's own seed, here grand.
    child->BreakDependency(later.get());
    EXPECT_EQ(later->GetSeedImage(), grand.get());
    EXPECT_EQ(pixelAt(later.get(), 5, 5), 0xff0000ffu);
}

TEST_F(SmartImageTest, CollapsingMergesTheSeedIntoItsOwnSeed)
{
    SmartImageRef grand = colourImage();
    SmartImageRef seed = seededImage(grand.get());
    ASSERT_EQ(writePixels(seed.get(), ilTile(7, 7, 0, 1, 1, 1), {0xff0000ffu}), ilOKAY);
    SmartImageRef child = seededImage(seed.get());
    // Collapsing changes the grand seed itself: it takes in what the middle image had written, and
    // the child then depends on it directly. Anything else that shows grand sees those pixels too.
    ASSERT_TRUE(child->CollapseSeed());
    EXPECT_EQ(child->GetSeedImage(), grand.get());
    EXPECT_EQ(pixelAt(grand.get(), 7, 7), 0xff0000ffu);
    EXPECT_EQ(pixelAt(child.get(), 7, 7), 0xff0000ffu);
    // Grand has no seed to collapse, which gives false and not an error.
    EXPECT_FALSE(grand->CollapseSeed());
}

TEST_F(SmartImageTest, ReplicateSharesEveryWholePage)
{
    SmartImageRef image = colourImage();
    ASSERT_EQ(fillBox(image.get(), ilTile(0, 0, 0, 128, 128, 1), 0xff0000ffu), ilOKAY);
    // The bounds now end after column 130, so of the page from 128 to 255 only three columns are
    // inside.
    ASSERT_EQ(writePixels(image.get(), ilTile(130, 5, 0, 1, 1, 1), {0xff00ff00u}), ilOKAY);
    const uint64_t used = m_cache->GetUsedBytes();
    qo::Reference<ilSmartImage> copy = image->Replicate();
    EXPECT_EQ(copy->getBounds(), image->getBounds());
    EXPECT_EQ(pixelAt(copy.get(), 130, 5), 0xff00ff00u);
    EXPECT_EQ(pixelAt(copy.get(), 1, 1), 0xff0000ffu);
    EXPECT_EQ(dataAt(copy.get(), 1, 1), dataAt(image.get(), 1, 1));
    // The page at 128 is not whole inside the bounds: its pixels are copied.
    EXPECT_EQ(m_cache->GetUsedBytes(), used + 65536);
}

TEST_F(SmartImageTest, AlphaRepairPremultipliesUnpremultipliedColour)
{
    SmartImageRef image = colourImage();
    // In the first pixel the colour, 0xff, exceeds the alpha, 0x80, which premultiplied colour
    // cannot do. The second is already valid and must come through unchanged.
    ASSERT_EQ(writePixels(image.get(), ilTile(0, 0, 0, 2, 1, 1), {0x80ffffffu, 0xff0000ffu}), ilOKAY);
    image->ForceAlphaValid();
    EXPECT_EQ(pixelAt(image.get(), 1, 0), 0xff0000ffu);
    const uint32_t repaired = pixelAt(image.get(), 0, 0);
    EXPECT_EQ(repaired >> 24, 0x80u);
    // Only the upper limit is checked, so the test does not depend on how the multiplication
    // rounds.
    EXPECT_LE(repaired & 0xffu, 0x80u);
}

// ---- direct page locks ------------------------------------------------------------

TEST_F(SmartImageTest, PagesLockedForReadingShowTheSolidValue)
{
    SmartImageRef image = colourImage();
    ASSERT_EQ(fillBox(image.get(), ilTile(0, 0, 0, 128, 128, 1), 0xff336699u), ilOKAY);
    ilLockedTile* tile = image->lockTile3D(10, 10, 0, 10, 10, 1, nullptr, 0);
    ASSERT_NE(tile, nullptr);
    // The 10 x 10 box fits on one page, so there is one request, and the page it lends starts at
    // 0, not at the box's 10.
    ASSERT_EQ(tile->m_count, 1);
    ilPage* page = tile->m_requests[0].page;
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isValid());
    EXPECT_EQ(page->x, 0);
    EXPECT_EQ(page->c, 4);
    // Index 9999 is row 78, column 15, outside the box that was asked for. The whole page has to
    // show the solid value, because the holder gets a pointer to all of it.
    EXPECT_EQ(reinterpret_cast<uint32_t*>(page->m_data)[9999], 0xff336699u);
    // Deleting the tile gives its pages back; it must come before the checks below, which expect
    // the page to count as solid again.
    delete tile;

    EXPECT_EQ(pixelAt(image.get(), 50, 50), 0xff336699u);
    image->ShrinkBounds_();
    EXPECT_EQ(dataAt(image.get(), 50, 50)->m_state, PageData::Solid);
}

// Pixels written through a write lock are kept, also on a page that was
// already retained and lent for reading as a solid page.
TEST_F(SmartImageTest, WriteLockOnARetainedSolidPageKeepsTheWrites)
{
    SmartImageRef image = colourImage();
    ASSERT_EQ(fillBox(image.get(), ilTile(0, 0, 0, 128, 128, 1), 0xff336699u), ilOKAY);
    PageData* solid = dataAt(image.get(), 0, 0);
    {
        // ForceRetain and DontRetain belong under the page lock. The braces let go of it again
        // before the image's own calls.
        SmartImageLock lock;
        solid->ForceRetain();
    }
    ilLockRequest reading;
    reading.x = reading.y = 3;
    ASSERT_EQ(image->lockPageSet(&reading, 0, 1), ilOKAY);
    ilLockRequest writing;
    writing.x = writing.y = 4;
    // The reading lock is still out at this point. The write lock must supply memory whose changes
    // are kept, not the copy of the solid value lent for reading.
    ASSERT_EQ(image->lockPageSet(&writing, 0x200, 1), ilOKAY);
    ASSERT_NE(writing.page, nullptr);
    reinterpret_cast<uint32_t*>(writing.page->m_data)[4 * 128 + 4] = 0xffffffffu;
    image->unlockPageSet(&writing, 1);
    image->unlockPageSet(&reading, 1);
    {
        SmartImageLock lock;
        // The record is looked up again instead of using the earlier pointer, since the write may
        // have given the image another one.
        dataAt(image.get(), 0, 0)->DontRetain();
    }
    EXPECT_EQ(pixelAt(image.get(), 4, 4), 0xffffffffu);
    EXPECT_EQ(pixelAt(image.get(), 5, 4), 0xff336699u);
}

// Writing locks grow the bounds and the changed region by whole pages, also
// when a page is locked again; a page lent by another image is left to that
// image.
TEST_F(SmartImageTest, WriteLocksGrowTheBoundsByTheirPages)
{
    SmartImageRef image = colourImage();
    struct Step { const char* name; int x, y, pageX, pageY; ilTile bounds; };
    // The steps share one image, so their order counts and the bounds add up. Row -5 belongs to
    // the page at -128 and column -300 to the one at -384; the last union runs from -384 to 256,
    // hence 640 columns.
    const Step steps[] = {
        {"a first page", 3, 3, 0, 0, ilTile(0, 0, 0, 128, 128, 1)},
        {"the same page again", 100, 7, 0, 0, ilTile(0, 0, 0, 128, 128, 1)},
        {"a page below and right", 200, -5, 128, -128, ilTile(0, -128, 0, 256, 256, 1)},
        {"a page inside the bounds", 130, 2, 128, 0, ilTile(0, -128, 0, 256, 256, 1)},
        {"a page far left", -300, 0, -384, 0, ilTile(-384, -128, 0, 640, 256, 1)},
    };
    for (const Step& step : steps) {
        ilLockRequest request;
        request.x = step.x;
        request.y = step.y;
        ASSERT_EQ(image->lockPageSet(&request, 0x200, 1), ilOKAY) << step.name;
        ASSERT_NE(request.page, nullptr) << step.name;
        EXPECT_TRUE(request.page->isValid()) << step.name;
        EXPECT_EQ(request.page->x, step.pageX) << step.name;
        EXPECT_EQ(request.page->y, step.pageY) << step.name;
        image->unlockPageSet(&request, 1);
        // Giving a page back clears the request, so the pointer cannot be used by mistake
        // afterwards.
        EXPECT_EQ(request.page, nullptr) << step.name;
        EXPECT_EQ(image->getBounds(), step.bounds) << step.name;
        EXPECT_EQ(image->changedRegion(), step.bounds) << step.name;
    }

    qo::Reference<ilVQMemoryImg> flat(new ilVQMemoryImg(ilSize(16, 16, 1, 4), ilUChar, ilInterleaved));
    ilLockRequest foreign;
    ASSERT_EQ(flat->lockPageSet(&foreign, 0, 1), ilOKAY);
    ilPage* const lent = foreign.page;
    // The request is handed to the wrong image on purpose. It must come back untouched, because
    // flat still has to take its own page back below.
    image->unlockPageSet(&foreign, 1);
    EXPECT_EQ(foreign.page, lent) << "another image's page is not this image's to give back";
    flat->unlockPageSet(&foreign, 1);
}

// Bands of one image locked, written and given back from several threads at
// once, as the worker pool blends them, while another thread reads the image:
// every page record lent is the thread's own and every write is kept.
TEST_F(SmartImageTest, PagesLentToSeveralThreadsAtOnceKeepEveryWrite)
{
    // A band is one row of two pages, so no two threads write the same page; what they share is
    // the image's page table, bounds and lock bookkeeping.
    constexpr int kBands = 4, kRounds = 400;
    SmartImageRef image = colourImage();
    auto paint = [&](int band) {
        for (int round = 0; round < kRounds; ++round) {
            ilLockRequest requests[2];
            for (int k = 0; k < 2; ++k) {
                // Any pixel names its page, so x wanders over all 128 columns while the page lent
                // stays the same.
                requests[k].x = k * 128 + round % 128;
                requests[k].y = band * 128 + 5;
            }
            if (image->lockPageSet(requests, 0x200, 2) != ilOKAY) {
                ADD_FAILURE() << "band " << band << " round " << round;
                return;
            }
            for (ilLockRequest& request : requests) {
                // The pointer is to the start of the page, so the row counts from the page's top
                // and not from the image's. Each round overwrites one row in both pages.
                uint32_t* row = reinterpret_cast<uint32_t*>(request.page->m_data) + (round % 128) * 128;
                std::fill(row, row + 128, 0xff000000u | uint32_t(band << 16) | uint32_t(round));
            }
            image->unlockPageSet(requests, 2);
        }
    };
    std::vector<std::thread> threads;
    for (int band = 0; band < kBands; ++band)
        threads.emplace_back(paint, band);
    std::thread reader([&] {
        // The pixels are dropped, since they change while being read. The reader is there only to
        // run against the locks.
        for (int round = 0; round < 50; ++round)
            readPixels(image.get(), ilTile(0, 0, 0, 256, kBands * 128, 1));
    });
    for (std::thread& t : threads)
        t.join();
    reader.join();

    for (int band = 0; band < kBands; ++band)
        for (int row = 0; row < 128; ++row) {
            // The last round that wrote the row.
            const int round = kRounds - 1 - (kRounds - 1 - row) % 128;
            // Row 20, for example, was last written in round 399 - 379 % 128 = 276; the next turn
            // for it would be 404, past the end.
            const uint32_t expected = 0xff000000u | uint32_t(band << 16) | uint32_t(round);
            const std::vector<uint32_t> pixels = readPixels(image.get(), ilTile(0, band * 128 + row, 0, 256, 1, 1));
            ASSERT_EQ(pixels, std::vector<uint32_t>(256, expected)) << "band " << band << " row " << row;
        }
}

// Tile reads and writes copy their pixels outside the page lock.  Four threads
// write random boxes inside their own bands of rows (bands that share pages,
// some boxes of one colour so that whole pages can turn solid), a fifth fills
// a strip now with the fill and now with a colour and reads it back (so that
// the bounds shrink and grow meanwhile), two readers read boxes across every
// band from a
// stripe no one writes, and another thread pages out whatever it can the
// while: every byte any of them reads is the one written last.
TEST_F(SmartImageTest, TileCopiesOnSeveralThreadsAtOnceKeepEveryByte)
{
    // The bands cover rows 16 to 367. As 88 is no multiple of 128, neighbours meet inside a page:
    // band 0 ends at row 103 and band 1 starts at 104, both on the first row of pages.
    constexpr int kWidth = 1024, kHeight = 512, kStripe = 100, kBands = 4, kBandRows = 88, kRounds = 150;
    // The strip is the last row of pages, below the bands and the stripe: with
    // the fill in it the bounds end above it and its pages go.
    constexpr int kStripTop = 384;
    // The value follows from the position alone, so readers can check any pixel without a model
    // shared between threads.
    const auto stripe = [](int x, int y) { return 0xff000000u | uint32_t(y * 131 + x * 7); };
    SmartImageRef image = colourImage();
    {
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, 0);
        for (int y = 0; y < kStripTop; ++y)
            for (int x = 0; x < kStripe; ++x)
                pixels[size_t(y) * kWidth + size_t(x)] = stripe(x, y);
        ASSERT_EQ(writePixels(image.get(), ilTile(0, 0, 0, kWidth, kHeight, 1), pixels), ilOKAY);
    }

    // Each writer's band as it should read, kept by the writer alone.
    std::vector<std::vector<uint32_t>> bands(kBands, std::vector<uint32_t>(size_t(kWidth) * kBandRows, 0));
    const auto bandTop = [](int band) { return 16 + band * kBandRows; };
    auto writer = [&](int band) {
        std::mt19937 random(unsigned(band) + 1);
        std::vector<uint32_t>& model = bands[size_t(band)];
        for (int round = 0; round < kRounds; ++round) {
            const int w = 1 + int(random() % 300), h = 1 + int(random() % kBandRows);
            // Writers start at column 100, so they never touch the stripe, yet the first 128-pixel
            // page holds both the stripe and their pixels.
            const int x = kStripe + int(random() % unsigned(kWidth - kStripe - w + 1));
            const int y = int(random() % unsigned(kBandRows - h + 1));
            const bool plain = random() % 4 == 0;
            const uint32_t base = 0xff000000u | (random() & 0xffffffu);
            std::vector<uint32_t> pixels(size_t(w) * size_t(h));
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) {
                    const uint32_t value = plain ? base : base ^ uint32_t(j * 4099 + i);
                    pixels[size_t(j) * size_t(w) + size_t(i)] = value;
                    // The model counts rows from the top of its band, whereas the box written to
                    // the image adds bandTop.
                    model[size_t(y + j) * kWidth + size_t(x + i)] = value;
                }
            const ilTile box(x, bandTop(band) + y, 0, w, h, 1);
            // Nobody else writes this band, so reading back has to give exactly what was just
            // written, even if pages were swapped out in between.
            if (writePixels(image.get(), box, pixels) != ilOKAY || readPixels(image.get(), box) != pixels) {
                ADD_FAILURE() << "band " << band << " round " << round;
                return;
            }
        }
    };
    std::atomic<bool> done{false};
    std::atomic<int> stripeFaults{0}, stripFaults{0};
    std::atomic<uint32_t> lastFill{0};
    auto reader = [&](unsigned seed) {
        std::mt19937 random(seed);
        while (!done) {
            const int w = 1 + int(random() % kStripe), h = 1 + int(random() % kStripTop);
            const int x = int(random() % unsigned(kStripe - w + 1)), y = int(random() % unsigned(kStripTop - h + 1));
            const std::vector<uint32_t> pixels = readPixels(image.get(), ilTile(x, y, 0, w, h, 1));
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i)
                    stripeFaults += pixels[size_t(j) * size_t(w) + size_t(i)] != stripe(x + i, y + j);
        }
    };
    const ilTile strip(0, kStripTop, 0, kWidth, kHeight - kStripTop, 1);
    auto filler = [&] {
        for (int round = 0; !done; ++round) {
            // Odd rounds write the fill and even rounds an opaque colour with an even number:
            // 0xff000000, 0, 0xff000002, 0. The strip reader relies on this pattern.
            const uint32_t value = round % 2 ? 0u : 0xff000000u | uint32_t(round);
            fillBox(image.get(), strip, value);
            // Stored after the fill has finished. Once the thread is joined, this is the value the
            // whole strip must hold.
            lastFill = value;
            const std::vector<uint32_t> pixels = readPixels(image.get(), strip);
            stripFaults += std::count_if(pixels.begin(), pixels.end(), [&](uint32_t p) { return p != value; });
        }
    };
    // Reads the strip while its pages come and go: each pixel is one of the
    // filler's values.
    auto stripReader = [&] {
        while (!done) {
            const std::vector<uint32_t> pixels = readPixels(image.get(), strip);
            // A read may fall in the middle of a fill and mix old and new pixels, so no single
            // value can be expected. A pixel is wrong only if it is not 0 and is either not opaque
            // or odd.
            stripFaults += std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) {
                return p != 0 && (p >> 24 != 0xffu || p % 2 != 0);
            });
        }
    };
    std::atomic<bool> paging{false}, swappedOut{false};
    auto pager = [&] {
        while (!done) {
            // Whatever the cache gives up is handed straight back, so each turn does nothing but
            // push pages out.
            PCoreMemMgr::freeBigPage(m_cache->PageOutForBigPage(), false);
            paging = true;
            // The lock lasts to the end of this turn and is gone before the next page-out begins.
            SmartImageLock lock;
            swappedOut = m_cache->GetSwapOutCount() > 0;
        }
    };

    std::vector<std::thread> others;
    others.emplace_back(reader, 101u);
    others.emplace_back(reader, 202u);
    others.emplace_back(filler);
    others.emplace_back(stripReader);
    others.emplace_back(pager);
    // The writers take less time than a loaded machine may keep a thread
    // waiting: they start once the pager runs, and the others go on until a
    // page has gone to the swap file.
    while (!paging)
        std::this_thread::yield();
    std::vector<std::thread> writers;
    for (int band = 0; band < kBands; ++band)
        writers.emplace_back(writer, band);
    for (std::thread& t : writers)
        t.join();
    // Waits up to about 20 seconds while the other threads keep running. The limit stops a run
    // without any swapping from hanging; the check on the swap count then fails instead.
    for (int i = 0; i < 20000 && !swappedOut; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Must be set before the joins below, as these threads loop until they see it, and after the
    // writers are done, so that writers have company to the end.
    done = true;
    for (std::thread& t : others)
        t.join();

    EXPECT_EQ(stripeFaults, 0);
    EXPECT_EQ(stripFaults, 0);
    EXPECT_GT(m_cache->GetSwapOutCount(), 0u);
    for (int band = 0; band < kBands; ++band) {
        std::vector<uint32_t> expected = bands[size_t(band)];
        // The writers' models hold 0 in the first 100 columns, which they never write, so the
        // stripe is filled in before comparing.
        for (int y = 0; y < kBandRows; ++y)
            for (int x = 0; x < kStripe; ++x)
                expected[size_t(y) * kWidth + size_t(x)] = stripe(x, bandTop(band) + y);
        EXPECT_EQ(readPixels(image.get(), ilTile(0, bandTop(band), 0, kWidth, kBandRows, 1)), expected) << "band " << band;
    }
    const std::vector<uint32_t> last = readPixels(image.get(), strip);
    EXPECT_EQ(std::count(last.begin(), last.end(), lastFill.load()), strip.nx * strip.ny);
}

// ---- consistency checks ----------------------------------------------------------

TEST_F(SmartImageTest, AReleasedPageIsReportedWithItsReleaseTag)
{
    m_expectLatch = true;
    SmartImageLock lock;
    SmartImgPage owner(0, 4);
    PageData* data = owner.data();
    // The record gets a second holder, so the first UnRef does not let it go; the second one does.
    // The bare pointer is kept only to put the released record to the check.
    SmartImgPage stale;
    stale.Reference(data);
    owner.UnRef(kReleaseReplaced);
    stale.UnRef(kReleasePruned);
    ASSERT_FALSE(ilCheckPageData(data));
    EXPECT_EQ(report(), "Pintaro: Invalid page -- Unrefed at 1234012 (Sig - deadbeef)\n");
    EXPECT_EQ(ilSmartImageFlags::GoingDown, 1);

    // Once the latch is set no further check speaks, and nothing stops.
    EXPECT_FALSE(ilCheckPageData(data));
    EXPECT_EQ(report(), "Pintaro: Invalid page -- Unrefed at 1234012 (Sig - deadbeef)\n");
}

TEST_F(SmartImageTest, UnusablePageStatesAreReported)
{
    m_expectLatch = true;
    SmartImageLock lock;
    struct Case { const char* name; PageData::State state; const char* text; };
    const Case cases[] = {
        {"invalid", PageData::Invalid, "\nZUZ: Error: Invalid page\n"},
        {"freed", PageData::Freed, "\nZUZ: Error: Freed page\n"},
        {"unrealized", PageData::Unrealized, "\nZUZ: Error: Unrealized page\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The latch has to be cleared for each case: once it is set, later checks stay silent and
        // the next text would be missing.
        ilSmartImageFlags::GoingDown = 0;
        clearReport();
        SmartImgPage page(0, 4);
        page.data()->m_state = c.state;
        EXPECT_EQ(page.Realize(SmartImgPage::kRead), ilNOT_ALLOWED);
        EXPECT_EQ(report(), c.text);
        EXPECT_EQ(ilSmartImageFlags::GoingDown, 1);
        // Puts back a usable state before the reference is given up, so that the release does not
        // meet the state made up for the test.
        page.data()->m_state = PageData::Solid;
        page.UnRef(kReleaseTable);
    }

    ilSmartImageFlags::GoingDown = 0;
    clearReport();
    // A record made by hand, with no pixels in memory. The list refuses it, as the count of 0
    // confirms, so it can be deleted without being taken off a list.
    PageData* solid = new PageData(0);
    solid->m_state = PageData::Solid;
    SmartImageCache::GetInstance()->AddToInMemList(solid);
    EXPECT_EQ(report(), "ZUZ: Error: Adding a page that's not ValidInMem\n");
    EXPECT_EQ(m_cache->GetInMemPageCount(), 0);
    delete solid;
}

TEST_F(SmartImageTest, ABrokenImageIsReportedAndTheOperationGoesOn)
{
    m_expectLatch = true;
    SmartImageRef image = colourImage();
    // The page table's first word is its signature.
    uint32_t* signature = reinterpret_cast<uint32_t*>(&image->pageTable());
    ASSERT_EQ(*signature, SmartImage::kAlive);
    *signature = 0;
    // The operation runs while the signature is wrong: it is reported, but the write still
    // succeeds, and the pixel is there once the signature is back.
    EXPECT_EQ(writePixels(image.get(), ilTile(1, 1, 0, 1, 1, 1), {9u}), ilOKAY);
    *signature = SmartImage::kAlive;
    EXPECT_EQ(report(), "ZUZ: ERROR: Invalid ilSmartImage\n");
    EXPECT_EQ(pixelAt(image.get(), 1, 1), 9u);
}

// ---- threads ------------------------------------------------------------------

// Page work reached without the page lock is caught in debug builds.
#if defined(__linux__)
// How many of the system pages of [p, p + bytes) are resident.
size_t residentPages(void* p, size_t bytes)
{
    // One byte for each 4096-byte system page, whose lowest bit tells whether it is resident. The
    // address must lie on a system page boundary, as mincore demands; a failed call counts as
    // nothing resident.
    std::vector<unsigned char> pages(bytes / 4096);
    if (mincore(p, bytes, pages.data()) != 0)
        return 0;
    return size_t(std::count_if(pages.begin(), pages.end(), [](unsigned char v) { return (v & 1) != 0; }));
}

// Fresh page memory carved while a thread holds the store's lock is made
// resident once the outermost hold lets go of the mutex, so that no other
// thread waits for it; none of it is left out, however much waited.
TEST(SmartImageLockRule, FreshMemoryIsMadeResidentOnceTheHoldLetsGo)
{
    constexpr size_t kWindow = 65536;
    constexpr int kWindows = 12;
    constexpr size_t kBytes = kWindow * kWindows;
    // Fresh anonymous memory is not resident until it is touched or populated. One half serves the
    // full hold, the other the hold that is interrupted.
    void* mapped = mmap(nullptr, 2 * kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    char* ended = static_cast<char*>(mapped);
    char* released = ended + kBytes;
    // The trial uses the last window of the second half, which no later check looks at, so it
    // cannot make them pass by itself.
    if (!PCorePagePopulate::populate(released + kBytes - kWindow, kWindow)) {
        munmap(mapped, 2 * kBytes);
        GTEST_SKIP() << "this kernel does not make memory resident ahead";
    }
    {
        SmartImageLock outer;
        {
            SmartImageLock inner;
            for (int k = 0; k < kWindows; ++k)
                PCorePagePopulate::populateSoon(ended + k * kWindow, kWindow);
        }
        // The inner lock has ended but the outer one still holds the mutex, so the work must still
        // be waiting. After the outer one, all 12 x 16 = 192 system pages are there.
        EXPECT_EQ(residentPages(ended, kWindow), 0u);
    }
    EXPECT_EQ(residentPages(ended, kBytes), kBytes / 4096);

    SmartImageLock lock;
    PCorePagePopulate::populateSoon(released, kWindow);
    EXPECT_EQ(residentPages(released, kWindow), 0u);
    {
        // Lets go of the lock only for the length of this block. That counts as the end of a hold
        // too, so the 16 pages of the window must be resident inside it.
        SmartImageLock::Released stretch(lock);
        EXPECT_EQ(residentPages(released, kWindow), kWindow / 4096);
    }
    munmap(mapped, 2 * kBytes);
}
#endif

TEST(SmartImageLockRule, PageWorkOutsideThePageLockIsCaught)
{
    PageData* data = new PageData(0);
    EXPECT_DEBUG_DEATH(data->ForceRetain(), "SmartImageLock::held");
    SmartImageLock lock;
    // In a release build the statement above runs in this process instead of dying in a child, and
    // may leave the record retained. This puts it back before the record goes.
    data->m_retained = false;
    data->markReleased(0);
    delete data;
}

// With the memory manager off the page lock still serialises images used from
// different threads, which meet in the page cache.
TEST_F(SmartImageTest, ImagesOnDifferentThreadsKeepTheirPixels)
{
    ASSERT_FALSE(PCoreMemMgr::isEnabled());
    SmartImageRef images[2] = {colourImage(), colourImage()};
    // Runs on a thread with an image no other thread touches, so each read must match the write
    // just before it. Only the cache behind the images is shared.
    auto paint = [](ilSmartImage* image, uint32_t tag) {
        std::vector<uint32_t> pixels(64 * 64);
        for (int round = 0; round < 300; ++round) {
            const int x = (round * 37) % 2000, y = (round * 91) % 2000;
            std::fill(pixels.begin(), pixels.end(), tag + uint32_t(round));
            writePixels(image, ilTile(x, y, 0, 64, 64, 1), pixels);
            if (readPixels(image, ilTile(x, y, 0, 64, 64, 1)) != pixels)
                ADD_FAILURE() << "round " << round;
        }
    };
    std::thread first(paint, images[0].get(), 0xff000000u);
    // The tags differ in the top byte and the round stays below 300, so the two threads never
    // write the same value; a pixel from the other image would be noticed.
    std::thread second(paint, images[1].get(), 0x7f000000u);
    first.join();
    second.join();
}

} // namespace
