/*
 * Exercises the image cache's budget, its least-recently-used swapping and its folding of
 * one-colour pages, first with the fixture's default setup and then with the memory manager
 * attached. Most tests write patterned pages through an image, push the cache past its budget or
 * ask it for a block, then check page states and counters and read the pixels back. The pattern
 * matters: a page of one colour can fold to a solid record instead of going to the swap file.
 * Tests that call the cache or page records for blocks directly hold a SmartImageLock, and they
 * hand the blocks they receive back to PCoreMemMgr.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PCoreMemMgr.h"
#include "PCoreMemSetup.h"
#include "SmartImageLock.h"
#include "SmartTestSupport.h"
#include "ilCacheBudget.h"
#include "ilLockedTile.h"
#include "ilPage.h"

namespace {

using PageCacheTest = SmartImageFixture;

constexpr int kPagesPerRow = 32; // a 4096-pixel row of pages

// The multiplier of k is odd, so the 16384 pixels of one page all differ in their low 24 bits.
uint32_t patternPixel(int page, int k)
{
    // Opaque, and different in every pixel and page, so that no page is solid.
    return 0xff000000u | ((uint32_t(page) * 2654435761u + uint32_t(k) * 40503u) & 0x00ffffffu);
}

// Lays pages out row by row, 32 to a row: page 33 is column 1 of row 1, so its tile starts at
// (128, 128).
ilTile pageTile(int page)
{
    return ilTile((page % kPagesPerRow) * 128, (page / kPagesPerRow) * 128, 0, 128, 128, 1);
}

// A failed ASSERT in a void helper returns from the helper alone; the calling test records the
// failure but carries on.
void writePage(ilImage* image, int page)
{
    std::vector<uint32_t> pixels(128 * 128);
    for (int k = 0; k < 128 * 128; ++k)
        pixels[size_t(k)] = patternPixel(page, k);
    ASSERT_EQ(writePixels(image, pageTile(page), pixels), ilOKAY);
}

// Reads through the image rather than from the record, so a swapped page has to come back into
// memory to pass.
bool pageHoldsPattern(ilImage* image, int page)
{
    const std::vector<uint32_t> pixels = readPixels(image, pageTile(page));
    for (int k = 0; k < 128 * 128; ++k)
        if (pixels[size_t(k)] != patternPixel(page, k))
            return false;
    return true;
}

PageData::State stateOf(ilSmartImage* image, int page)
{
    const ilTile tile = pageTile(page);
    return dataAt(image, tile.x, tile.y)->m_state;
}

// More distinct pages than the budget holds: the least recently used ones go
// to the swap file and come back unchanged.
void expectPagesBeyondTheBudgetSwapAndComeBack(SmartImageCache* cache)
{
    SmartImageRef image = colourImage();
    // A colour page takes 128 * 128 * 4 = 65536 bytes, so 48 MiB makes 768 pages.
    const int pages = int(48 * kMiB / 65536);
    for (int page = 0; page < pages; ++page)
        writePage(image.get(), page);

    EXPECT_LE(cache->GetUsedBytes(), kTestBudget);
    // A lower bound of 192 pages, not an exact count, so the check does not depend on precisely
    // when the cache starts to swap.
    EXPECT_GT(cache->GetSwapListCount(), pages / 4);
    // Page 0 was written first and not touched since, so it must be among those swapped; the last
    // page written must still be in memory.
    EXPECT_EQ(stateOf(image.get(), 0), PageData::Swapped);
    EXPECT_EQ(stateOf(image.get(), pages - 1), PageData::ValidInMem);
    // Reading all pages in order brings the swapped ones back and pushes others out in turn, so
    // the budget is checked once more afterwards.
    for (int page = 0; page < pages; ++page)
        ASSERT_TRUE(pageHoldsPattern(image.get(), page)) << "page " << page;
    EXPECT_LE(cache->GetUsedBytes(), kTestBudget);
}

// Requests are clamped to the range from 32 MiB to 1024 MiB, and the getter reports the clamped
// figure rather than the one asked for.
TEST_F(PageCacheTest, BudgetChangesStayWithinTheLimits)
{
    struct Case { const char* name; uint64_t asked, budget; };
    const Case cases[] = {
        {"one byte reaches the floor", 1, 32 * kMiB},
        {"inside the range", 100 * kMiB, 100 * kMiB},
        {"4 GiB is capped at 1 GiB", 4096 * kMiB, 1024 * kMiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_cache->SetImageCacheSize(c.asked);
        EXPECT_EQ(m_cache->GetImageCacheSize(), c.budget);
    }
    // Starts at a value other than the expected 0, so the check shows that the call wrote it.
    int which = 5;
    EXPECT_TRUE(m_cache->CanPageOut(nullptr, nullptr, 0, which));
    EXPECT_EQ(which, 0);
}

TEST_F(PageCacheTest, PagesBeyondTheBudgetSwapAndComeBackUnchanged)
{
    expectPagesBeyondTheBudgetSwapAndComeBack(m_cache);
}

// What a roomy machine reports: the fixture's memory in all, and gigabytes
// still free, then almost nothing free.
std::int64_t g_availableKiB = 0;
// The callback table takes a plain function without arguments, so the test passes the figure it
// wants reported through the global.
std::int64_t roomyAvailableKiB() { return g_availableKiB; }

// A document past the first budget's 1 GiB stays in memory while the machine
// has memory to spare: the budget grows past it in steps; once memory runs
// short, pages go to the swap file at the budget grown so far.
TEST_F(PageCacheTest, TheBudgetGrowsPastItsFirstCeilingWhileMemoryIsAvailable)
{
    PntCallBackTable table = testHost();
    table.m_availablePhysicalMemory = &roomyAvailableKiB;
    PntScopedCallBacks host(table);
    // The figure is in KiB: 8 << 20 KiB is 8 GiB.
    g_availableKiB = 8ll << 20;
    m_cache->SetImageCacheSize(SmartImageCache::kMaxBudget);
    ASSERT_EQ(m_cache->GetImageCacheSize(), SmartImageCache::kMaxBudget);
    // Taken before the first page is written, so the later comparison covers just this test's
    // writes to the swap file.
    const uint32_t writes = m_cache->GetSwapOutCount();
    SmartImageRef image = colourImage();
    // At 1 GiB the first ceiling holds 16384 pages; the 512 added ones are another 32 MiB that fit
    // only if the budget grows.
    const int first = int(SmartImageCache::kMaxBudget / 65536), pages = first + 512;
    for (int page = 0; page < pages; ++page)
        writePage(image.get(), page);

    EXPECT_EQ(m_cache->GetSwapOutCount(), writes);
    EXPECT_EQ(m_cache->GetSwapListCount(), 0);
    const uint64_t grown = m_cache->GetImageCacheSize();
    EXPECT_GT(grown, SmartImageCache::kMaxBudget);
    EXPECT_LE(grown, uint64_t(MaxGrownCacheSize()) * kMiB);

    // Now 96 MiB is reported. The next 512 pages must swap others out, and the budget must neither
    // grow further nor fall back.
    g_availableKiB = 96 * 1024;
    for (int page = pages; page < pages + 512; ++page)
        writePage(image.get(), page);
    EXPECT_EQ(m_cache->GetImageCacheSize(), grown);
    EXPECT_LE(m_cache->GetUsedBytes(), grown);
    EXPECT_GT(m_cache->GetSwapListCount(), 0);
    // Samples every 97th page, starting with page 0, the oldest and so among the likeliest to have
    // been swapped.
    for (int page = 0; page < pages + 512; page += 97)
        ASSERT_TRUE(pageHoldsPattern(image.get(), page)) << page;
}

TEST_F(PageCacheTest, PagingEverythingInLeavesTheSwapFilesUnused)
{
    // The 40 pages need just 2.5 MiB, far below this budget, so the swapped pages counted below
    // are the ten that the loop forces out.
    m_cache->SetImageCacheSize(64 * kMiB);
    SmartImageRef image = colourImage();
    for (int page = 0; page < 40; ++page)
        writePage(image.get(), page);
    {
        SmartImageLock lock;
        // The call pages out one big page and hands over its block. The caller then owns the block
        // and must return it to the manager.
        for (int k = 0; k < 10; ++k)
            PCoreMemMgr::freeBigPage(m_cache->PageOutForBigPage(), false);
    }
    ASSERT_EQ(m_cache->GetSwapListCount(), 10);
    ASSERT_TRUE(pageHoldsPattern(image.get(), 0)); // back in memory, its swap copy kept

    m_cache->PageInAll();
    EXPECT_EQ(m_cache->GetSwapListCount(), 0);
    // Page 0 was in memory with a kept swap copy, so a count of zero shows that PageInAll drops
    // such copies as well as those of the pages it reads.
    EXPECT_EQ(m_cache->bigSwapFile().LiveObjects(), 0);
    for (int page = 0; page < 40; ++page)
        ASSERT_TRUE(pageHoldsPattern(image.get(), page)) << page;
}

// Follows one page through three reads in memory and one after a swap, which must count as three
// hits and one miss.
TEST_F(PageCacheTest, HitRatioCountsPagesFoundInMemory)
{
    SmartImageLock lock;
    const uint32_t hits = m_cache->GetHitCount(), misses = m_cache->GetMissCount();
    SmartImgPage page(0, 4);
    ASSERT_EQ(page.Realize(SmartImgPage::kModify), ilOKAY);
    page.data()->bigPixels()[7] = 1;
    // Read after the first Realize, so whatever that call counted stays out of the three hits
    // expected below.
    const uint32_t startHits = m_cache->GetHitCount();
    for (int k = 0; k < 3; ++k)
        ASSERT_EQ(page.Realize(SmartImgPage::kRead), ilOKAY);
    PCoreMemMgr::freeBigPage(m_cache->PageOutForBigPage(), false);
    ASSERT_EQ(page.data()->m_state, PageData::Swapped);
    ASSERT_EQ(page.Realize(SmartImgPage::kRead), ilOKAY);

    EXPECT_EQ(m_cache->GetHitCount(), startHits + 3);
    EXPECT_EQ(m_cache->GetMissCount(), misses + 1);
    const float expected = float(m_cache->GetHitCount()) / float(m_cache->GetHitCount() + m_cache->GetMissCount());
    EXPECT_FLOAT_EQ(m_cache->GetCacheHitRatio(), expected);
    // With both counters at zero at the start the ratio can be given outright: startHits + 3 hits
    // and one miss make startHits + 4 requests.
    if (hits == 0 && misses == 0) { // a cache fresh at the start of this test
        EXPECT_FLOAT_EQ(m_cache->GetCacheHitRatio(), float(startHits + 3) / float(startHits + 4));
    }
    page.UnRef(kReleaseTable);
}

// A page read back and not changed keeps its swap copy and goes out again
// without a write; a changed one is written anew.
TEST_F(PageCacheTest, UnchangedPagePagesOutWithoutAWrite)
{
    SmartImageLock lock;
    SmartImgPage page(0, 4);
    ASSERT_EQ(page.Realize(SmartImgPage::kModify), ilOKAY);
    // Many colours make the page go to the swap file; a one-colour page could fold to solid and
    // cause no write at all.
    for (int k = 0; k < PageData::kPixels; ++k)
        page.data()->bigPixels()[k] = patternPixel(1, k);
    PCoreMemMgr::freeBigPage(m_cache->PageOutForBigPage(), false);
    // Taken after the first page-out, which had to write, so the second one must leave it
    // unchanged.
    const uint32_t writes = m_cache->GetSwapOutCount();

    ASSERT_EQ(page.Realize(SmartImgPage::kRead), ilOKAY);
    EXPECT_NE(page.data()->m_swapObject, nullptr);
    PCoreMemMgr::freeBigPage(m_cache->PageOutForBigPage(), false);
    EXPECT_EQ(page.data()->m_state, PageData::Swapped);
    EXPECT_EQ(m_cache->GetSwapOutCount(), writes);

    // Asking to modify drops the swap copy at once, before a pixel changes, because the copy would
    // no longer match. The next page-out therefore has to write.
    ASSERT_EQ(page.Realize(SmartImgPage::kModify), ilOKAY);
    EXPECT_EQ(page.data()->m_swapObject, nullptr);
    PCoreMemMgr::freeBigPage(m_cache->PageOutForBigPage(), false);
    EXPECT_EQ(m_cache->GetSwapOutCount(), writes + 1);
    page.UnRef(kReleaseTable);
}

// Pages locked for direct access, and pages with a lock count, stay in memory
// however far the budget is exceeded.
TEST_F(PageCacheTest, LockedAndRetainedPagesAreNeverPagedOut)
{
    SmartImageRef image = colourImage();
    ilLockRequest requests[4];
    // The requests name a pixel inside the page, not its origin: x = 5, 133, 261 and 389 fall in
    // columns 0 to 3 of page row 3.
    for (int k = 0; k < 4; ++k) {
        requests[k].x = k * 128 + 5;
        requests[k].y = 3 * 128;
    }
    ASSERT_EQ(image->lockPageSet(requests, 0x200, 4), ilOKAY);
    for (ilLockRequest& request : requests) {
        ASSERT_NE(request.page, nullptr);
        // One colour on purpose: a locked page must not be folded to solid either, as the caller
        // still holds a pointer to its pixels.
        std::fill_n(reinterpret_cast<uint32_t*>(request.page->m_data), 128 * 128, 0xff123456u);
    }
    SmartImageRef other = colourImage();
    writePage(other.get(), 0);
    PageData* counted = dataAt(other.get(), 0, 0);
    // This page is the oldest of its image, so without the read lock it would be among the first
    // to be swapped.
    counted->ReadLock(0, 0);

    for (int page = 1; page < int(48 * kMiB / 65536); ++page)
        writePage(other.get(), page);
    EXPECT_GT(m_cache->GetSwapListCount(), 0);
    EXPECT_EQ(counted->m_state, PageData::ValidInMem);
    for (ilLockRequest& request : requests) {
        const uint32_t* pixels = reinterpret_cast<uint32_t*>(request.page->m_data);
        EXPECT_EQ(pixels[0], 0xff123456u);
        EXPECT_EQ(pixels[16383], 0xff123456u);
    }
    // Counts the four pages locked through the image; the page held by ReadLock is not part of
    // this figure.
    EXPECT_EQ(m_cache->GetLockedPageCount(), 4);

    counted->UnReadLock();
    image->unlockPageSet(requests, 4);
    // Pixel (300, 400) lies in column 2 of page row 3, the third locked page, so this shows that
    // writes through the raw pointer reached the image.
    EXPECT_EQ(pixelAt(image.get(), 300, 400), 0xff123456u);
    EXPECT_TRUE(pageHoldsPattern(other.get(), 0));
}

TEST_F(PageCacheTest, LowerBudgetPagesOutTheOldestBigPagesFirst)
{
    m_cache->SetImageCacheSize(64 * kMiB);
    SmartImageRef colour = colourImage();
    // 640 colour pages, with 16 mask pages of 16384 bytes to follow: 40.25 MiB in all, which fits
    // the 64 MiB budget, so nothing is swapped until the budget drops.
    const int pages = int(40 * kMiB / 65536);
    for (int page = 0; page < pages; ++page)
        writePage(colour.get(), page);
    SmartImageRef mask = maskImage();
    std::vector<uint8_t> bytes(128 * 128);
    for (int page = 0; page < 16; ++page) {
        for (size_t k = 0; k < bytes.size(); ++k)
            bytes[k] = uint8_t(k * 7 + size_t(page));
        const ilTile tile = pageTile(page);
        ASSERT_EQ(mask->setSubTile3D(tile.x, tile.y, 0, 128, 128, 1, bytes.data(), tile.x, tile.y, 0, 128, 128, 1,
                                     nullptr),
                  ilOKAY);
    }
    ASSERT_EQ(m_cache->GetSwapListCount(), 0);

    m_cache->SetImageCacheSize(kTestBudget);
    EXPECT_LT(m_cache->GetUsedBytes(), kTestBudget);
    // Together with the line above this pins down where the cache stops: it pages out until usage
    // is below the budget and not a whole big page further.
    EXPECT_GE(m_cache->GetUsedBytes(), kTestBudget - 65536);
    EXPECT_EQ(m_cache->GetSmallInMemPageCount(), 16);
    // Pages were written in order, so the swapped ones are exactly the oldest.
    const int swapped = m_cache->GetSwapListCount();
    // The states must split at one point: everything before the swapped count is out and
    // everything from it on is in memory. A single page taken out of order fails the test.
    for (int page = 0; page < pages; ++page)
        ASSERT_EQ(stateOf(colour.get(), page), page < swapped ? PageData::Swapped : PageData::ValidInMem) << page;
}

// ---- with the memory manager ------------------------------------------------

// A ladder of 8, 4, 4, 4, 4, 2, 2 and 2 MiB, one block each and a 30 MB budget:
// page memory runs out after a few hundred big pages.
PCoreMemSetup smallLadder()
{
    return ladderOf({8, 4, 4, 4, 4, 2, 2, 2}, 1, 30);
}

// Runs the cache with the memory manager started on the small ladder and the cache registered as
// its page provider.
class PageCacheWithManager : public SmartImageFixture {
protected:
    void SetUp() override
    {
        SmartImageFixture::SetUp();
        // The reset comes first so that startup works from the small ladder; the provider is
        // registered once the manager is running.
        PCoreMemMgr::resetForTests(smallLadder());
        PCoreMemMgr::startup(true);
        PCoreMemMgr::setPageCacheProvider(&SmartImageCache::MemoryManagerProvider);
    }
    void TearDown() override
    {
        // The base fixture is torn down while the small ladder is still in place. The standard
        // setup comes back last, so later tests do not inherit this one.
        SmartImageFixture::TearDown();
        PCoreMemMgr::resetForTests(PCoreMemSetup::standard());
    }
};

TEST_F(PageCacheWithManager, TheManagerWinsBackOneColourPagesFirst)
{
    SmartImageRef image = colourImage();
    writePage(image.get(), 0);
    // Three fills tile page 1 exactly (10000 + 3584 + 2800 = 16384 pixels). None covers the whole
    // page, so it ends up in one colour yet still holds memory, which the state check below
    // confirms.
    ASSERT_EQ(fillBox(image.get(), ilTile(128, 0, 0, 100, 100, 1), 0xff00ff00u), ilOKAY);
    ASSERT_EQ(fillBox(image.get(), ilTile(100 + 128, 0, 0, 28, 128, 1), 0xff00ff00u), ilOKAY);
    ASSERT_EQ(fillBox(image.get(), ilTile(128, 100, 0, 100, 28, 1), 0xff00ff00u), ilOKAY);
    ASSERT_EQ(stateOf(image.get(), 1), PageData::ValidInMem);
    const uint64_t used = m_cache->GetUsedBytes();

    // Page 0 is older, but page 1 can give up its block without a swap write and must be chosen
    // first.
    void* block = m_cache->PageOutForBigPage();
    ASSERT_NE(block, nullptr);
    PCoreMemMgr::freeBigPage(block, false);
    EXPECT_EQ(stateOf(image.get(), 1), PageData::Solid);
    EXPECT_EQ(stateOf(image.get(), 0), PageData::ValidInMem);
    EXPECT_EQ(m_cache->GetUsedBytes(), used - 65536);
    EXPECT_EQ(pixelAt(image.get(), 200, 50), 0xff00ff00u);
}

// Evacuating the manager's blocks moves pages elsewhere or swaps them; either
// way the pixels stay.
TEST_F(PageCacheWithManager, EvacuatedBlocksKeepEveryPixel)
{
    SmartImageRef image = colourImage();
    const int pages = 400;
    std::vector<void*> before(pages);
    for (int page = 0; page < pages; ++page) {
        writePage(image.get(), page);
        // Kept for comparing addresses; these pointers must not be read through, since evacuation
        // can move or free what they point to.
        before[size_t(page)] = dataAt(image.get(), pageTile(page).x, pageTile(page).y)->m_pixels;
    }

    PCoreMemMgr::pageOutAll();
    int moved = 0;
    for (int page = 0; page < pages; ++page) {
        const PageData* data = dataAt(image.get(), pageTile(page).x, pageTile(page).y);
        // A page counts as moved if it is swapped or its pixels have another address; the
        // comparison adds 0 or 1.
        moved += data->m_state == PageData::Swapped || data->m_pixels != before[size_t(page)];
    }
    EXPECT_GT(moved, 0);
    for (int page = 0; page < pages; ++page)
        ASSERT_TRUE(pageHoldsPattern(image.get(), page)) << "page " << page;
}

// The cache's budget and its folding of one-colour pages hold alike with the
// manager off and on: a ladder with far more room than the budget leaves them
// to the cache.
// Far more room than the cache's budget.
PCoreMemSetup roomyLadder()
{
    return ladderOf({32, 32, 16, 16, 8, 8, 4, 2}, 2, 512);
}

// Runs its tests with the manager off and on, handing the fixture the roomy ladder as a function
// to build the setup from.
class PageCacheBudget : public ManagerOffOrOnFixture {
protected:
    PageCacheBudget() : ManagerOffOrOnFixture(&roomyLadder) {}
};

TEST_P(PageCacheBudget, PaintedPagesBeyondTheBudgetSwapAndComeBackUnchanged)
{
    expectPagesBeyondTheBudgetSwapAndComeBack(m_cache);
}

// The same 768 pages as in the pattern test, but each in one colour: folding must bring usage
// under the budget by itself, with nothing on the swap list.
TEST_P(PageCacheBudget, PagesWrittenInOneColourFoldWithoutTheSwapFile)
{
    SmartImageRef image = colourImage();
    const int pages = int(48 * kMiB / 65536);
    const std::vector<uint32_t> green(128 * 128, 0xff00ff00u);
    for (int page = 0; page < pages; ++page)
        ASSERT_EQ(writePixels(image.get(), pageTile(page), green), ilOKAY);

    EXPECT_LE(m_cache->GetUsedBytes(), kTestBudget);
    EXPECT_EQ(m_cache->GetSwapListCount(), 0);
    int solid = 0;
    for (int page = 0; page < pages; ++page)
        solid += stateOf(image.get(), page) == PageData::Solid;
    // More than 192 pages must have folded. Not all of them need to, since pages that fit the
    // budget may keep their memory.
    EXPECT_GT(solid, pages / 4);
    for (int page = 0; page < pages; page += 37)
        EXPECT_EQ(pixelAt(image.get(), pageTile(page).x + 5, pageTile(page).y + 9), 0xff00ff00u) << page;
}

// The flag becomes the test name's suffix, so a failure shows whether the manager was running.
INSTANTIATE_TEST_SUITE_P(ManagerOffAndOn, PageCacheBudget, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "ManagerOn" : "ManagerOff"; });

} // namespace
