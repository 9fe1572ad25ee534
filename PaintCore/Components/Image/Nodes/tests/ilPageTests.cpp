/*
 * Checks how images hand out pages of pixels, singly, in sets and as all the pages under a box.
 * PagedView provides no pages itself, so locking falls to the base code, which fills a page by
 * reading through getSubTile3D. A memory image instead grants its own pixel block as one page. The
 * tests tell a page that lies outside the image, a null page with an ilOKAY status, from a failed
 * one, which carries the error, and they return the pages they were granted with the matching
 * unlock call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ilConstImg.h"
#include "ilImageTestSupport.h"
#include "ilLockedTile.h"
#include "ilPage.h"
#include "qoReference.h"

namespace {

// An image of 128 by 128 pages that reads through a memory image and has no pages
// of its own, so locking takes the base path.  Reads of pixels at or beyond
// failFromX fail.
class PagedView : public ilZUZImage {
public:
    explicit PagedView(qo::Reference<ilMemoryImg> pixels, int failFromX = 1 << 30)
        : m_pixels(pixels), m_failFromX(failFromX)
    {
    }
    // Takes size, type, order, fill and status from the wrapped image. That image is held by
    // reference and not set as a parent, so a later change to it does not make the view pending.
    void reset() override
    {
        m_status = m_pixels->resetCheck();
        m_size = m_pixels->getSize();
        m_type = m_pixels->getType();
        m_order = m_pixels->getOrder();
        m_fill = m_pixels->getFill();
        initColorModel(0);
        initMinMax(0);
        initPageSize(128, 128, 1, 0);
        checkColorModel();
        ilImage::reset();
    }
    ilStatus getSubTile3D(int x, int y, int z, int nx, int ny, int nz, void* data, int bx, int by, int bz, int bnx,
                          int bny, int bnz, const ilConfig* config) override
    {
        // Looks only at where a read starts. With a limit of 128, the page at 0 covers x 0 to 127
        // and is read, while those at 128 and 256 fail.
        if (x >= m_failFromX)
            return ilBAD_INPUT;
        return m_pixels->getSubTile3D(x, y, z, nx, ny, nz, data, bx, by, bz, bnx, bny, bnz, config);
    }
    ilStatus setSubTile3D(int, int, int, int, int, int, const void*, int, int, int, int, int, int,
                          const ilConfig*) override
    {
        return ilNOT_ALLOWED;
    }
    ilStatus MergeChangesIntoSeed() override { return ilOKAY; }

private:
    qo::Reference<ilMemoryImg> m_pixels;
    int m_failFromX;
};

TEST(ilImagePages, BasePagesAreCopies)
{
    struct Case {
        const char* name;
        ilOrder order;
        int x, y, c;
        bool granted;
        std::vector<uint8_t> firstElements; // of the page memory
    };
    // The image is 200 x 3, so its pages start at x = 0 and 128, and 256 is already outside. In
    // separate order a page holds a single channel, here channel 2 of pixels 0 to 3.
    const Case cases[] = {
        {"interleaved page holds all channels", ilInterleaved, 0, 0, 0, true, {0, 0, 10, 100, 1, 0, 11, 100}},
        {"second page in x", ilInterleaved, 128, 0, 0, true, {128, 0, 138, 100, 129, 0, 139, 100}},
        {"separate page holds one channel", ilSeparate, 0, 0, 2, true, {10, 11, 12, 13}},
        {"one page beyond the width", ilInterleaved, 256, 0, 0, false, {}},
        {"before the image", ilInterleaved, -128, 0, 0, false, {}},
        {"above the image", ilInterleaved, 0, 128, 0, false, {}},
        {"no such channel", ilInterleaved, 0, 0, 4, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<PagedView> view(new PagedView(makeGradient(200, 3, c.order)));
        // Starts as an error so that the ilOKAY below proves lockPage set it, also for a page it
        // does not grant.
        ilStatus status = ilNOT_ALLOWED;
        ilPage* page = view->lockPage(c.x, c.y, 0, c.c, status, 0);
        EXPECT_EQ(ilOKAY, status);
        ASSERT_EQ(c.granted, page != nullptr);
        if (!page)
            continue;
        EXPECT_TRUE(page->isValid());
        EXPECT_EQ(c.x, page->x);
        EXPECT_EQ(c.c, page->c);
        EXPECT_EQ(c.order == ilSeparate ? 1 : 4, view->getPageChans());
        EXPECT_EQ(c.firstElements, std::vector<uint8_t>(page->m_data, page->m_data + c.firstElements.size()));
        view->unlockPage(page);
    }
}

TEST(ilImagePages, PageBeyondTheImageEdgeHoldsTheFill)
{
    qo::Reference<PagedView> view(new PagedView(makeGradient(130, 1)));
    ilStatus status;
    // The page covers x 128 to 255 but the image ends at 129, so only the first two pixels of its
    // first row are real.
    ilPage* page = view->lockPage(128, 0, 0, 0, status, 0);
    ASSERT_NE(nullptr, page);
    const uint8_t* third = page->m_data + 2 * 4; // pixel x = 130
    EXPECT_EQ((std::vector<uint8_t>{9, 9, 9, 9}), std::vector<uint8_t>(third, third + 4));
    const uint8_t* above = page->m_data + 128 * 4; // pixel (128, 1)
    EXPECT_EQ((std::vector<uint8_t>{9, 9, 9, 9}), std::vector<uint8_t>(above, above + 4));
    view->unlockPage(page);
}

TEST(ilImagePages, FailuresAreReported)
{
    // An image whose reset fails grants nothing and says why.
    qo::Reference<ilMemoryImg> broken(new ilMemoryImg(nullptr, 0));
    ilStatus status = ilOKAY;
    EXPECT_EQ(nullptr, broken->lockPage(0, 0, 0, 0, status, 0));
    EXPECT_EQ(ilBAD_INPUT, status);

    // A failing read is reported in its request and as the result; the other
    // requests are still served.
    qo::Reference<PagedView> view(new PagedView(makeGradient(300, 1), 128));
    ilLockRequest requests[3];
    requests[1].x = 128;
    requests[2].x = 256;
    // The first request keeps its default position, the image origin. One failed page makes the
    // whole call report the error, so callers must look at each request to find the pages they did
    // get.
    EXPECT_EQ(ilBAD_INPUT, view->lockPageSet(requests, 0, 3));
    EXPECT_NE(nullptr, requests[0].page);
    EXPECT_EQ(ilOKAY, requests[0].status);
    for (int k = 1; k < 3; ++k) {
        EXPECT_EQ(nullptr, requests[k].page) << k;
        EXPECT_EQ(ilBAD_INPUT, requests[k].status) << k;
    }
    // Takes the requests without a page along with the granted one, and clears the page pointer it
    // releases.
    view->unlockPageSet(requests, 3);
    EXPECT_EQ(nullptr, requests[0].page);
}

TEST(ilImagePages, LockTileVisitsPagesInXOrder)
{
    qo::Reference<PagedView> view(new PagedView(makeGradient(300, 200)));
    struct Case {
        const char* name;
        ilTile box;
        std::vector<std::pair<int, int>> origins;
    };
    // Pages are listed along x first, then y. The clipped box shrinks to x 250 to 299 and y 0 to
    // 9, which touches the pages at 128 and 256. A box outside still yields a tile object, with no
    // requests in it.
    const Case cases[] = {
        {"two pages in x, one in y", {100, 10, 0, 100, 20, 1}, {{0, 0}, {128, 0}}},
        {"two by two", {120, 120, 0, 20, 20, 1}, {{0, 0}, {128, 0}, {0, 128}, {128, 128}}},
        {"clipped to the image", {250, -50, 0, 500, 60, 1}, {{128, 0}, {256, 0}}},
        {"outside: nothing", {400, 0, 0, 10, 10, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ilLockedTile> tile(
            view->lockTile3D(c.box.x, c.box.y, c.box.z, c.box.nx, c.box.ny, c.box.nz, nullptr, 0xc00));
        ASSERT_NE(nullptr, tile);
        EXPECT_EQ(ilOKAY, tile->m_status);
        std::vector<std::pair<int, int>> got;
        for (int k = 0; k < tile->m_count; ++k) {
            got.emplace_back(tile->m_requests[k].x, tile->m_requests[k].y);
            EXPECT_NE(nullptr, tile->m_requests[k].page);
        }
        EXPECT_EQ(c.origins, got);
    }

    qo::Reference<ilMemoryImg> broken(new ilMemoryImg());
    // A failed image gives no tile at all, unlike a box that merely misses the image.
    EXPECT_EQ(nullptr, broken->lockTile3D(0, 0, 0, 1, 1, 1, nullptr, 0));
}

TEST(ilImagePages, PageBytesFollowTheSettledChannelCount)
{
    // Three channels under a four-channel model become four at reset: a base
    // page holds all four, the last repeating the value's last channel.
    const uint8_t rgb[3] = {1, 2, 3};
    qo::Reference<ilConstImg> image(new ilConstImg(ilPixel(ilUChar, 3, rgb)));
    EXPECT_EQ(ilOKAY, image->setColorModel(ilModelFourChannel));
    EXPECT_EQ(4, image->getNumChans());
    EXPECT_EQ(128 * 128 * 4, image->getPageByteSize());
    ilStatus status = ilOKAY;
    ilPage* page = image->lockPage(0, 0, 0, 0, status, 0);
    ASSERT_NE(nullptr, page);
    // The last pixel of the page, at byte 16383 * 4 = 65532, shows that the page is filled to its
    // very end with four channels.
    const uint8_t* last = page->m_data + (128 * 128 - 1) * 4;
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 3}), std::vector<uint8_t>(last, last + 4));
    image->unlockPage(page);
}

TEST(ilMemoryImgPages, TheWholeImageIsOnePage)
{
    qo::Reference<ilMemoryImg> image = makeGradient(5, 5);
    ilLockRequest requests[3];
    requests[1].x = 4;
    requests[1].y = 4;
    requests[2].x = 5;
    // Pixels (0, 0) and (4, 4) share the one page, while x = 5 is outside and gets none without
    // failing the call. The page is the image's own memory, not a copy as in the base path.
    EXPECT_EQ(ilOKAY, image->lockPageSet(requests, 0, 3));
    ASSERT_NE(nullptr, requests[0].page);
    EXPECT_EQ(requests[0].page, requests[1].page);
    EXPECT_EQ(0, requests[1].page->x) << "the page starts at the image origin";
    EXPECT_EQ(image->getData(), requests[0].page->m_data);
    EXPECT_EQ(nullptr, requests[2].page);
    image->unlockPageSet(requests, 3);
}

} // namespace
