/*
 * Tests single page slots and the records behind them, mostly without an image around them. A slot
 * is realised for reading, modifying or overwriting, and its record then moves between solid, in
 * memory and swapped; slots can share a record until one of them writes. The tests hold a
 * SmartImageLock while they touch records and release their slots with UnRef before the slots go
 * out of scope. The last group makes page-sized allocations fail and checks that nothing is left
 * half changed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PCoreMemMgr.h"
#include "PCoreMemSetup.h"
#include "SmartImageLock.h"
#include "SmartImgPage.h"
#include "SmartTestSupport.h"

namespace {

using PageTest = SmartImageFixture;

// A fresh colour page in memory holding 0x01020304 + its index.
void paintPattern(SmartImgPage& page)
{
    // The page must be realised for modification before its pixels are touched; until then a solid
    // page has no pixel memory.
    ASSERT_EQ(page.Realize(SmartImgPage::kModify), ilOKAY);
    uint32_t* pixels = page.data()->bigPixels();
    for (int k = 0; k < PageData::kPixels; ++k)
        pixels[k] = 0x01020304u + uint32_t(k);
}

// Pages out the least recently used big page, as the memory manager does when
// it needs a block, and gives the block back.
void swapOutOldest(SmartImageCache* cache)
{
    // The block belongs to the caller once returned. The page it came from is swapped if it holds
    // several colours, which is why the tests paint a pattern first.
    void* block = cache->PageOutForBigPage();
    ASSERT_NE(block, nullptr);
    PCoreMemMgr::freeBigPage(block, false);
}

// Reads the record's memory directly, so the page must be in memory when this is called.
bool holdsPattern(const PageData* data)
{
    for (int k = 0; k < PageData::kPixels; ++k)
        if (data->bigPixels()[k] != 0x01020304u + uint32_t(k))
            return false;
    return true;
}

// Division that cuts towards zero would put -129 in the page at -128; the right origin is -256.
// The last case shows the same at the upper limit, where 102399 belongs to 799 * 128 = 102272.
TEST_F(PageTest, OriginsRoundTowardsMinusInfinity)
{
    struct Case { const char* name; int x, y, ox, oy; };
    const Case cases[] = {
        {"just below zero", -1, 127, -128, 0},
        {"one past a page", -129, 128, -256, 128},
        {"inside the second page", 130, -128, 128, -128},
        {"the limit", -102400, 102399, -102400, 102272},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 1 is no multiple of 128, so an output that was not written cannot pass for an origin.
        int ox = 1, oy = 1;
        SmartImgPage::FindOrigin(c.x, c.y, ox, oy);
        EXPECT_EQ(ox, c.ox);
        EXPECT_EQ(oy, c.oy);
    }
}

// Two slots share one record; a write through one gives it a private copy.
TEST_F(PageTest, ModifyingASharedPageCopiesIt)
{
    SmartImageLock lock;
    SmartImgPage first(0, 4);
    paintPattern(first);
    PageData* shared = first.data();
    SmartImgPage second;
    // The second slot takes no copy here; it joins the record, which now counts two users.
    second.Reference(shared);
    ASSERT_EQ(shared->m_shareCount, 2);

    // The writing slot moves to a new record with the same pixels, and the other slot keeps the
    // old one. Both share counts must end at 1.
    ASSERT_EQ(second.Realize(SmartImgPage::kModify), ilOKAY);
    ASSERT_NE(second.data(), shared);
    EXPECT_TRUE(holdsPattern(second.data()));
    second.data()->bigPixels()[0] = 0xffffffffu;
    EXPECT_TRUE(holdsPattern(shared));
    EXPECT_EQ(shared->m_shareCount, 1);
    EXPECT_EQ(second.data()->m_shareCount, 1);

    first.UnRef(kReleaseTable);
    second.UnRef(kReleaseTable);
}

TEST_F(PageTest, SolidPagesTakeMemoryOnlyForWriting)
{
    SmartImageLock lock;
    SmartImgPage page(0xff0000ffu, 4);
    const uint64_t used = m_cache->GetUsedBytes();

    // A solid page can be read from its stored value, so reading must neither change its state nor
    // take memory.
    ASSERT_EQ(page.Realize(SmartImgPage::kRead), ilOKAY);
    EXPECT_EQ(page.data()->m_state, PageData::Solid);
    EXPECT_EQ(m_cache->GetUsedBytes(), used);

    ASSERT_EQ(page.Realize(SmartImgPage::kModify), ilOKAY);
    EXPECT_EQ(page.data()->m_state, PageData::ValidInMem);
    EXPECT_EQ(m_cache->GetUsedBytes(), used + 65536);
    // The new memory must be filled with the solid colour before the caller sees it; one pixel
    // well inside the page stands for the rest.
    EXPECT_EQ(page.data()->bigPixels()[12345], 0xff0000ffu);
    page.UnRef(kReleaseTable);
}

// A page painted to one colour becomes solid at its one-colour test and gives
// its memory back.
TEST_F(PageTest, OneColourPageReturnsItsMemoryAtTheScan)
{
    SmartImageLock lock;
    for (int pixelSize : {4, 1}) {
        SCOPED_TRACE(pixelSize);
        SmartImgPage page(0, pixelSize);
        ASSERT_EQ(page.Realize(SmartImgPage::kModify), ilOKAY);
        const uint64_t used = m_cache->GetUsedBytes();
        // Setting all bytes alike gives one colour at either pixel size: 0x7f7f7f7f for four
        // bytes, 0x7f for one.
        std::memset(page.data()->m_pixels, 0x7f, page.data()->byteSize());
        // Realising for modification put the page on the scan list, where pages wait for their
        // one-colour test.
        ASSERT_EQ(page.data()->m_scanMark, PageData::kOnScanList);

        EXPECT_EQ(page.WalkPage(nullptr), 1);
        EXPECT_EQ(page.data()->m_state, PageData::Solid);
        EXPECT_EQ(page.data()->solidPixel(), pixelSize == 4 ? 0x7f7f7f7fu : 0x7fu);
        EXPECT_EQ(m_cache->GetUsedBytes(), used - page.data()->byteSize());
        page.UnRef(kReleaseTable);
    }
}

// A single odd pixel is enough to keep the memory. Since both colours have alpha 0xff, the walk
// classes the page as opaque and takes it off the scan list.
TEST_F(PageTest, MixedPageStaysInMemoryAndLearnsItsTransparency)
{
    SmartImageLock lock;
    SmartImgPage page(0xff000000u, 4);
    ASSERT_EQ(page.Realize(SmartImgPage::kModify), ilOKAY);
    page.data()->bigPixels()[5000] = 0xff0000ffu;
    EXPECT_EQ(page.WalkPage(nullptr), 0);
    EXPECT_EQ(page.data()->m_state, PageData::ValidInMem);
    EXPECT_EQ(page.data()->m_transparency, PageData::kTransOpaque);
    EXPECT_EQ(page.data()->m_scanMark, PageData::kOffScanList);
    page.UnRef(kReleaseTable);
}

// The cache's own scan for memory frees a one-colour page as the walk does,
// and lets a page of many colours leave the list unclassed; a retained page
// is passed over.
TEST_F(PageTest, ScanForMemoryFreesOneColourPagesOnly)
{
    SmartImageLock lock;
    struct Case {
        const char* name;
        int oddIndex; // -1: one colour
        bool retained;
        int result;
        PageData::State state;
        uint8_t scanMark;
    };
    const Case cases[] = {
        {"one colour", -1, false, 1, PageData::Solid, PageData::kOffScanList},
        {"many colours", 5000, false, 0, PageData::ValidInMem, PageData::kOffScanList},
        {"one colour, retained", -1, true, 0, PageData::ValidInMem, PageData::kOffScanList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmartImgPage page(0xff000000u, 4);
        ASSERT_EQ(page.Realize(SmartImgPage::kModify), ilOKAY);
        PageData* data = page.data();
        if (c.oddIndex >= 0)
            data->bigPixels()[c.oddIndex] = 0xff0000ffu;
        // A retained page must keep its memory even in one colour. It still leaves the scan list,
        // as the expected scan mark shows.
        if (c.retained)
            data->ForceRetain();
        // Measured after the page has its memory, so a successful scan must lower it by exactly
        // one page.
        const uint64_t used = m_cache->GetUsedBytes();
        void* block = nullptr;
        EXPECT_EQ(data->ScanForMemory(&block), c.result);
        EXPECT_EQ(data->m_state, c.state);
        EXPECT_EQ(data->m_scanMark, c.scanMark);
        // Unlike WalkPage, this scan does not work out the transparency, even when it has found
        // several colours.
        EXPECT_EQ(data->m_transparency, PageData::kTransUnknown);
        // Usage has dropped although the block is not yet returned: the cache stops counting it as
        // soon as it is handed over.
        EXPECT_EQ(m_cache->GetUsedBytes(), c.result ? used - data->byteSize() : used);
        if (block)
            PCoreMemMgr::freeBigPage(block, false);
        // The retain has to end before the slot is released, or the record would outlive the slot.
        if (c.retained)
            data->DontRetain();
        page.UnRef(kReleaseTable);
    }
}

// Overwriting a swapped page does not read the swap file; the page comes back
// as zeros, never as what the memory held before.
TEST_F(PageTest, OverwriteDropsTheSwapCopyAndShowsZeros)
{
    SmartImageLock lock;
    SmartImgPage page(0, 4);
    paintPattern(page);
    swapOutOldest(m_cache);
    ASSERT_EQ(page.data()->m_state, PageData::Swapped);
    ASSERT_NE(page.data()->m_swapObject, nullptr);
    const uint32_t misses = m_cache->GetMissCount();

    ASSERT_EQ(page.Realize(SmartImgPage::kOverwrite), ilOKAY);
    // No miss is counted, because the old pixels are about to be replaced and are not fetched from
    // the swap file.
    EXPECT_EQ(m_cache->GetMissCount(), misses);
    EXPECT_EQ(page.data()->m_state, PageData::ValidInMem);
    EXPECT_EQ(page.data()->m_swapObject, nullptr);
    EXPECT_EQ(m_cache->GetSwapListCount(), 0);
    const uint32_t* pixels = page.data()->bigPixels();
    // Looks at the four corners of the page, the third being 127 * 128 = 16256, and at one pixel
    // inside.
    for (int k : {0, 127, 127 * 128, 16383, 4242})
        EXPECT_EQ(pixels[k], 0u) << k;
    page.UnRef(kReleaseTable);
}

TEST_F(PageTest, OverwriteOfASharedPageGivesAFreshZeroPage)
{
    SmartImageLock lock;
    SmartImgPage first(0, 4);
    paintPattern(first);
    SmartImgPage second;
    second.Reference(first.data());
    // Overwriting needs no copy of the shared pixels: the slot gets a new zeroed record, and the
    // other slot's pattern must stay whole.
    ASSERT_EQ(second.Realize(SmartImgPage::kOverwrite), ilOKAY);
    EXPECT_NE(second.data(), first.data());
    EXPECT_EQ(second.data()->bigPixels()[0], 0u);
    EXPECT_EQ(second.data()->bigPixels()[16383], 0u);
    EXPECT_TRUE(holdsPattern(first.data()));
    first.UnRef(kReleaseTable);
    second.UnRef(kReleaseTable);
}

// A retained record outlives its last slot until the retain ends.
TEST_F(PageTest, RetainedRecordLivesUntilTheRetainEnds)
{
    SmartImageLock lock;
    const int records = PageData::GetCount();
    SmartImgPage page(0, 4);
    ASSERT_EQ(page.Realize(SmartImgPage::kModify), ilOKAY);
    PageData* data = page.data();
    data->ForceRetain();
    // Retaining moves the page from the in-memory count to the locked count, so the two read 1 and
    // 0.
    EXPECT_EQ(m_cache->GetLockedPageCount(), 1);
    EXPECT_EQ(m_cache->GetInMemPageCount(), 0);

    page.UnRef(kReleaseTable);
    EXPECT_EQ(page.data(), nullptr);
    // The slot has let go of the record, but the retain keeps it alive, so one more record exists
    // than at the start.
    EXPECT_EQ(PageData::GetCount(), records + 1);
    EXPECT_TRUE(data->isValid());

    // Ends the last hold and frees the record, so the data pointer must not be used after this
    // line.
    EXPECT_TRUE(data->DontRetain());
    EXPECT_EQ(PageData::GetCount(), records);
    EXPECT_EQ(m_cache->GetLockedPageCount(), 0);
}

// ---- allocation failures ------------------------------------------------------

// A system allocator whose page-sized requests fail while asked to.
struct FailingPages {
    static bool failing;
    static void* alloc(size_t size)
    {
        // These are the byte sizes of a colour page and a one-byte-per-pixel page. Other requests
        // still succeed, so failures are confined to page memory.
        if (failing && (size == 65536 || size == 16384))
            return nullptr;
        return std::malloc(size);
    }
};
bool FailingPages::failing = false;

class PageAllocationFailure : public SmartImageFixture {
protected:
    void SetUp() override
    {
        SmartImageFixture::SetUp();
        PCoreMemSetup setup = PCoreMemSetup::standard();
        // The manager is reset with this setup after the base fixture is ready, so page memory in
        // these tests comes through the failing allocator.
        setup.source.alloc = &FailingPages::alloc;
        PCoreMemMgr::resetForTests(setup);
    }
    void TearDown() override
    {
        // The switch is static and would otherwise stay on for the next test.
        FailingPages::failing = false;
        PCoreMemMgr::resetForTests(PCoreMemSetup::standard());
        SmartImageFixture::TearDown();
    }
};

// Without memory a realisation reports ilOUT_OF_MEMORY and leaves the page as
// it was: solid, swapped or shared, never marked in memory without pixels.
TEST_F(PageAllocationFailure, LeavesThePageAsItWas)
{
    SmartImageLock lock;
    // All four slots are prepared while allocation still works: one solid, one swapped and two
    // sharing a record.
    SmartImgPage solid(0x80808080u, 4);
    SmartImgPage swapped(0, 4);
    paintPattern(swapped);
    swapOutOldest(m_cache);
    SmartImgPage shared(0, 4);
    paintPattern(shared);
    SmartImgPage sharer;
    sharer.Reference(shared.data());

    FailingPages::failing = true;
    struct Case { const char* name; SmartImgPage* page; int mode; PageData::State state; };
    const Case cases[] = {
        {"solid, modify", &solid, SmartImgPage::kModify, PageData::Solid},
        {"solid, overwrite", &solid, SmartImgPage::kOverwrite, PageData::Solid},
        {"swapped, read", &swapped, SmartImgPage::kRead, PageData::Swapped},
        {"swapped, overwrite", &swapped, SmartImgPage::kOverwrite, PageData::Swapped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageData* before = c.page->data();
        EXPECT_EQ(c.page->Realize(c.mode), ilOUT_OF_MEMORY);
        EXPECT_EQ(c.page->data(), before);
        EXPECT_EQ(before->m_state, c.state);
        // None of these pages had pixels before, and a failed call must not leave a pointer
        // behind.
        EXPECT_EQ(before->m_pixels, nullptr);
    }
    EXPECT_EQ(solid.data()->m_solidValue, 0x80808080u);
    // A successful overwrite drops the swap copy, but a failed one must keep it, since it holds
    // the page's only pixels.
    EXPECT_NE(swapped.data()->m_swapObject, nullptr);

    // The private copy needs a block of its own. When there is none, the slot must stay on the
    // shared record and the count must remain 2.
    EXPECT_EQ(sharer.Realize(SmartImgPage::kModify), ilOUT_OF_MEMORY);
    EXPECT_EQ(sharer.data(), shared.data());
    EXPECT_EQ(shared.data()->m_shareCount, 2);

    FailingPages::failing = false;
    // Once memory is back the same page can be read, which shows that its swap copy was still
    // whole.
    ASSERT_EQ(swapped.Realize(SmartImgPage::kRead), ilOKAY);
    EXPECT_TRUE(holdsPattern(swapped.data()));
    for (SmartImgPage* page : {&solid, &swapped, &shared, &sharer})
        page->UnRef(kReleaseTable);
}

TEST_F(PageAllocationFailure, ImageWritesReportOutOfMemoryAndKeepTheirPixels)
{
    SmartImageRef image = colourImage();
    // Whole pages of one colour: writing into them needs memory.
    const ilTile box(0, 0, 0, 256, 256, 1);
    // The box covers four whole pages, so they become solid and hold no pixel memory.
    ASSERT_EQ(fillBox(image.get(), box, 0xff00ff00u), ilOKAY);
    ASSERT_EQ(dataAt(image.get(), 20, 20)->m_state, PageData::Solid);
    const ilTile bounds = image->getBounds();

    FailingPages::failing = true;
    const std::vector<uint32_t> stroke(64 * 64, 0xffffffffu);
    EXPECT_EQ(writePixels(image.get(), ilTile(10, 10, 0, 64, 64, 1), stroke), ilOUT_OF_MEMORY);
    EXPECT_EQ(image->getStatus(), ilOUT_OF_MEMORY);
    // This area lies outside the bounds, so success would have enlarged them; the failure must
    // leave them as they were.
    EXPECT_EQ(writePixels(image.get(), ilTile(1000, 1000, 0, 64, 64, 1), stroke), ilOUT_OF_MEMORY);
    FailingPages::failing = false;

    EXPECT_EQ(image->getBounds(), bounds);
    EXPECT_EQ(pixelAt(image.get(), 20, 20), 0xff00ff00u);
    EXPECT_EQ(pixelAt(image.get(), 1010, 1010), 0u);
}

} // namespace
