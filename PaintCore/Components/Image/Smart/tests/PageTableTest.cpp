/*
 * Checks how an image's page table finds, shares, creates and drops its 128-pixel pages. The tests
 * ask the table for pages by origin, change the image's bounds and read pixels back, inside and
 * outside those bounds and beyond the table's limits. Pages without content share one fill record,
 * so record counts and pointer comparisons show whether a call created something. Shrinking
 * discards what lies outside for good, and growing again must show the fill there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PageIterator.h"
#include "SmartImageLock.h"
#include "SmartTestSupport.h"
#include "ilLockedTile.h"

namespace {

using PageTableTest = SmartImageFixture;

TEST_F(PageTableTest, PageListSizesAndOrigins)
{
    struct SizeCase { const char* name; int width, height, size; };
    const SizeCase sizes[] = {
        {"one pixel", 1, 1, 5},
        {"one page", 128, 128, 10},
        {"nothing", 0, 0, 5},
    };
    for (const SizeCase& c : sizes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SmartImage::GetPageListSize(Rectangle_{0, 0, c.width, c.height}), c.size);
    }

    SmartImageRef image = colourImage();
    // The 100 pixels from x = 100 cross the page border at 128, so two pages are expected, with
    // origins 0 and 128.
    PageIterator pages(&image->pageTable(), 100, 10, 100, 10, 0, 0);
    std::vector<int> origins;
    int x = 0, y = 0;
    while (pages.GetNext(x, y))
        origins.push_back(x);
    EXPECT_EQ(origins, (std::vector<int>{0, 128}));
    // Asked twice, because an exhausted iterator must keep returning null.
    EXPECT_EQ(pages.GetNext(x, y), nullptr);
    EXPECT_EQ(pages.GetNext(x, y), nullptr);
}

// Untouched pages share the fill page's one record, inside the bounds or not.
TEST_F(PageTableTest, UntouchedPagesShareTheFillPage)
{
    SmartImageRef image = colourImage();
    SmartImage& table = image->pageTable();
    EXPECT_EQ(table.FindPageFromOrigin(1024, 1024, 0), &table.fillPage());

    image->SetBounds_(ilTile(0, 0, 0, 1024, 1024, 1), 1);
    const int records = PageData::GetCount();
    // The area extends beyond the bounds on all sides, and reading it must not add a single page
    // record.
    const std::vector<uint32_t> pixels = readPixels(image.get(), ilTile(-200, -200, 0, 1500, 1500, 1));
    for (uint32_t pixel : pixels)
        ASSERT_EQ(pixel, 0u);
    EXPECT_EQ(PageData::GetCount(), records);
    // Compares records, not slots: a page inside the bounds may have its own slot as long as it
    // shares the fill record.
    EXPECT_EQ(table.FindPageFromOrigin(512, 512, 0)->data(), table.fillPage().data());
}

// Origins beyond the limits meet one scratch page, which nothing writes.
TEST_F(PageTableTest, OriginsBeyondTheLimitsMeetOneReadOnlyScratchPage)
{
    SmartImageRef image = colourImage();
    SmartImage& table = image->pageTable();
    // 102528 is one page past 102400, the last origin that still gets a page of its own.
    SmartImgPage* first = table.FindPageFromOrigin(102528, 0, 1);
    SmartImgPage* second = table.FindPageFromOrigin(0, -102528, 1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(table.FindPageFromOrigin(102400, 0, 1) == first, false);
    {
        SmartImageLock lock;
        EXPECT_EQ(first->Realize(SmartImgPage::kModify), ilNOT_ALLOWED);
        EXPECT_EQ(first->data()->m_state, PageData::Solid);
    }
    EXPECT_EQ(table.SetPixel(102600, 5, 0xffffffffu), ilNOT_ALLOWED);
    EXPECT_EQ(table.GetPixel(102600, 5), 0u);

    ilLockRequest request;
    request.x = -103000;
    request.y = 0;
    EXPECT_EQ(image->lockPageSet(&request, 0x200, 1), ilNOT_ALLOWED);
    EXPECT_EQ(request.page, nullptr);
    EXPECT_EQ(request.status, ilNOT_ALLOWED);
    // Unlocking after a refused lock must be harmless, with the request's page still null.
    image->unlockPageSet(&request, 1);

    EXPECT_EQ(pixelAt(image.get(), 200000, 7), 0u);
}

TEST_F(PageTableTest, ShrinkingTheBoundsDropsPagesOutside)
{
    SmartImageRef image = colourImage();
    ASSERT_EQ(fillBox(image.get(), ilTile(0, 0, 0, 5000, 300, 1), 0xff0000ffu), ilOKAY);
    SmartImage& table = image->pageTable();
    EXPECT_EQ(table.clusterCount(), 2);

    // The page from 896 to 1023 straddles the new edge at 1000: it stays, but its pixels from 1000
    // on turn to the fill.
    image->SetBounds_(ilTile(0, 0, 0, 1000, 300, 1), 0);
    EXPECT_EQ(table.clusterCount(), 0);
    EXPECT_EQ(pixelAt(image.get(), 999, 10), 0xff0000ffu);
    EXPECT_EQ(pixelAt(image.get(), 1000, 10), 0u); // the straddling page took the fill
    EXPECT_EQ(pixelAt(image.get(), 4000, 10), 0u);

    // Growing changes no page.
    const PageData* straddling = dataAt(image.get(), 1000, 10);
    image->SetBounds_(ilTile(0, 0, 0, 6000, 300, 1), 0);
    // The same record as before means that growing neither replaced nor copied the page.
    EXPECT_EQ(dataAt(image.get(), 1000, 10), straddling);
    EXPECT_EQ(pixelAt(image.get(), 999, 10), 0xff0000ffu);
}

TEST_F(PageTableTest, ASeededTableFillsThePagesItShrinksAway)
{
    SmartImageRef seed = colourImage();
    ASSERT_EQ(fillBox(seed.get(), ilTile(0, 0, 0, 512, 512, 1), 0xff00ff00u), ilOKAY);
    SmartImageRef child = seededImage(seed.get());
    EXPECT_EQ(pixelAt(child.get(), 400, 400), 0xff00ff00u);

    // The edge at 200 cuts through the pages from 128 to 255. Those must be cleared beyond it in
    // the child alone, as the seed shares their content.
    child->SetBounds_(ilTile(0, 0, 0, 200, 200, 1), 0);
    EXPECT_EQ(pixelAt(child.get(), 199, 10), 0xff00ff00u);
    EXPECT_EQ(pixelAt(child.get(), 201, 10), 0u);
    EXPECT_EQ(pixelAt(child.get(), 400, 400), 0u);
    EXPECT_EQ(pixelAt(seed.get(), 400, 400), 0xff00ff00u);

    // Growing again shows the fill where the cut was, not the seed.
    ASSERT_EQ(writePixels(child.get(), ilTile(450, 450, 0, 1, 1, 1), {0xffffffffu}), ilOKAY);
    // This pixel shares the page at origin (384, 384) with the one just written at (450, 450), so
    // creating that page anew must start from the fill and not from the seed.
    EXPECT_EQ(pixelAt(child.get(), 400, 400), 0u);
    EXPECT_EQ(pixelAt(child.get(), 201, 10), 0u);
}

TEST_F(PageTableTest, SinglePixelsReadAndWriteThroughPages)
{
    SmartImageRef image = colourImage();
    SmartImage& table = image->pageTable();
    image->SetBounds_(ilTile(-300, -300, 0, 600, 600, 1), 1);
    // Negative coordinates belong to the page to the left: x = -5 lies in the page with origin
    // -128.
    EXPECT_EQ(table.SetPixel(-5, 7, 0x11223344u), ilOKAY);
    EXPECT_EQ(table.SetPixel(-5, 8, 0x55667788u), ilOKAY);
    EXPECT_EQ(table.GetPixel(-5, 7), 0x11223344u);
    EXPECT_EQ(pixelAt(image.get(), -5, 8), 0x55667788u);
    // A write through the table must also clear the page's pristine mark.
    EXPECT_EQ(dataAt(image.get(), -5, 7)->m_pristine, 0);
}

} // namespace
