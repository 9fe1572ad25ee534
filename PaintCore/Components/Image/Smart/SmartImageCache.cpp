/*
 * Keeps the pixel memory of pages within a byte budget. A page's data moves between the in-memory
 * lists (one for each pixel size), the locked list and the swap list, and its state, its list tag
 * and the list counts have to change together. When room runs short, one-colour pages from the
 * scan list are given up first and then pages are written to the swap file from the old end of a
 * list. The memory manager calls in too, to obtain a block or to clear an address range. List
 * changes run under the page lock, and m_used follows the blocks held for pages.
 */
#include "SmartImageCache.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "PCoreMemMgr.h"
#include "PageData.h"
#include "PixelFill.h"
#include "PixelSolid.h"
#include "SmartImageLock.h"
#include "ilCacheBudget.h"
#include "ilPixelRuns.h"
#include "ilSmartImage.h"
#include "ilSmartImageCheck.h"

namespace {

constexpr uint64_t kMegabyte = 1ull << 20;
// Budget growth: only while more than this is available, by at most the step.
constexpr int64_t kGrowthFloorMB = 96;
constexpr int64_t kGrowthReserveMB = 64;
constexpr uint64_t kGrowthStep = 16ull << 20;

bool paranoid()
{
    return ilSmartImage::SmartImageParanoidChecking_ == 1;
}

uint64_t pageBytes(const PageData* data)
{
    return data->m_pixelSize == 4 ? SmartImageCache::kBigPageBytes : SmartImageCache::kSmallPageBytes;
}

void* allocBlock(int pixelSize, bool allowPageOut)
{
    return pixelSize == 4 ? PCoreMemMgr::allocBigPage(allowPageOut, false)
                          : PCoreMemMgr::allocSmallPage(allowPageOut, false);
}

void freeBlock(int pixelSize, void* block)
{
    if (pixelSize == 4)
        PCoreMemMgr::freeBigPage(block, false);
    else
        PCoreMemMgr::freeSmallPage(block);
}

// The corners of a new block carry marks, so that a page used without ever
// being written is recognisable.
void markCorners(int pixelSize, void* block)
{
    // Pixel indices in a page of 128 x 128: 0, 127, 16,256 and 16,383.
    constexpr int kCorners[4] = {0, 127, 127 * 128, 127 * 128 + 127};
    if (pixelSize == 4) {
        uint32_t* words = static_cast<uint32_t*>(block);
        const uint32_t marks[4] = {0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u};
        for (int k = 0; k < 4; ++k)
            words[kCorners[k]] = marks[k];
    } else {
        uint8_t* bytes = static_cast<uint8_t*>(block);
        const uint8_t marks[4] = {17, 34, 51, 68};
        for (int k = 0; k < 4; ++k)
            bytes[kCorners[k]] = marks[k];
    }
}

void paint(int pixelSize, void* block, uint32_t big, uint8_t small)
{
    if (pixelSize == 4)
        Set64K(static_cast<unsigned*>(block), big);
    else
        Set16K(static_cast<unsigned char*>(block), small);
}

bool onePixelValue(const PageData* data)
{
    return data->isBig() ? IsSolidBig(data->bigPixels(), nullptr) : IsSolidSmall(data->smallPixels(), nullptr);
}

bool inRange(const void* p, const void* begin, const void* end)
{
    return p >= begin && p < end;
}

bool movable(const PageData* data)
{
    // A lock count above zero pins the pixels: someone may hold a pointer to them, so the block
    // can be neither moved nor swapped out.
    return data->m_state == PageData::ValidInMem && data->m_pixels && data->m_lockCount == 0;
}

} // namespace

// ---- the instance ----------------------------------------------------------

PCorePageCache* SmartImageCache::MemoryManagerProvider()
{
    return GetInstance();
}

SmartImageCache::SmartImageCache()
{
    m_bigSwap.SetSize(SwapFile::kBigPageSize);
    m_bigSwap.SetCompressed(true);
    m_smallSwap.SetSize(SwapFile::kSmallPageSize);
    m_smallSwap.SetCompressed(true);

    // -1 means not decided yet. The environment variable switches checking on by being set,
    // whatever its value.
    if (ilSmartImage::SmartImageParanoidChecking_ == -1)
        ilSmartImage::SmartImageParanoidChecking_ = std::getenv("ZELTO_VQ_SMARTIMAGE_CHECKING") ? 1 : 0;
    if (ilSmartImage::SmartImageParanoidChecking_ == 1)
        ilSmartImageCheck::report("ZUZ: SmartImage checking is enabled.");

    m_budget = std::min<uint64_t>(uint64_t(MaxVQImageCacheSize()) * kMegabyte, kMaxBudget);
    m_physicalMemory = PhysicalMemoryTotal();
    m_fsCacheSize = FSCacheSize();

    // Here too only the variable's presence counts, not its value.
    if (std::getenv("ZELTO_VQ_USE_OLD_IMAGEID")) {
        ilSmartImageCheck::report("\nZUZ: Using Old ImageID method. Performance may be degraded.");
        ilSmartImageCheck::report("Pintaro: to use the new method, unsetenv ZELTO_VQ_USE_OLD_IMAGEID\n");
        ilSmartImageFlags::UseNewImageID = 0;
    } else {
        ilSmartImageFlags::UseNewImageID = 1;
    }

    std::atexit(&ZUZCleanUpTempFiles);
    PCoreMemMgr::setPageCacheProvider(&MemoryManagerProvider);
}

SmartImageCache::~SmartImageCache()
{
    m_bigSwap.Kill();
    m_smallSwap.Kill();
}

void SmartImageCache::update(Observable*)
{
}

void SmartImageCache::disconnect(Observable*)
{
}

void SmartImageCache::shutDown()
{
    // The exit handler may come after an earlier call, so a second run does nothing.
    if (ilSmartImageFlags::GoingDown)
        return;
    // Set before the swap files go: from then on the budget is left alone and the memory manager's
    // requests no longer start page-outs.
    ilSmartImageFlags::GoingDown = 1;
    m_bigSwap.Kill();
    m_smallSwap.Kill();
}

void ZUZCleanUpTempFiles()
{
    SmartImageCache::GetInstance()->shutDown();
}

SmartImageCache::MemList& SmartImageCache::listOf(const PageData* data)
{
    return data->m_pixelSize == 4 ? m_big : m_small;
}

SwapFile& SmartImageCache::swapFileOf(const PageData* data)
{
    return data->m_pixelSize == 4 ? m_bigSwap : m_smallSwap;
}

// ---- page memory -----------------------------------------------------------

void* SmartImageCache::AllocPageMemory(int pixelSize)
{
    // Scanning starts at three quarters of the budget: with a budget of 64 MB, once m_used is
    // above 48 MB. The block returned is counted in m_used but is on no list until
    // AttachPageMemory takes it.
    assert(SmartImageLock::held());
    // The budget holds whether or not the memory manager runs: the manager only
    // asks for room once its own blocks are spent, long after the budget.
    // One-colour pages go first: that wins memory back without disk traffic.
    while (m_used > m_budget - m_budget / 4) {
        PageData* candidate = firstScannable();
        if (!candidate)
            break;
        candidate->ScanForMemory(nullptr);
    }
    // Either raises the budget or pages out until usage is below it, before the new block is asked
    // for.
    if (m_used >= m_budget)
        growBudget();

    void* block = allocBlock(pixelSize, true);
    if (!block)
        return nullptr;
    markCorners(pixelSize, block);
    m_used += pixelSize == 4 ? kBigPageBytes : kSmallPageBytes;
    if (paranoid())
        paint(pixelSize, block, 0xff10ff10u, 53);
    return block;
}

void SmartImageCache::AttachPageMemory(PageData* data, void* block)
{
    data->m_pixels = block;
    // The state has to be set before the page is listed, because AddToInMemList refuses a page
    // that is not ValidInMem.
    data->m_state = PageData::ValidInMem;
    if (data->m_retained)
        AddToLockedList(data);
    else
        AddToInMemList(data);
    ConfirmListCounts();
}

// On failure the data keeps its state and stands on no new list.
bool SmartImageCache::AllocPageData(PageData* data)
{
    ilSmartImageCheck::verify(data->m_state != PageData::ValidInMem);
    void* block = AllocPageMemory(data->m_pixelSize);
    if (!block)
        return false;
    AttachPageMemory(data, block);
    return true;
}

void SmartImageCache::releaseBlock(PageData* data, void* block)
{
    freeBlock(data->m_pixelSize, block);
}

// With out given, the block goes to the caller and not back to the memory manager. m_used drops in
// both cases, as the cache no longer counts it.
void SmartImageCache::FreePageData(PageData* data, void** out)
{
    assert(SmartImageLock::held());
    ilSmartImageCheck::verify(!data->m_retained);
    if (data->m_state == PageData::Swapped) {
        ReleaseSwapObject(data);
        RemoveFromSwapList(data);
        data->m_state = PageData::Freed;
    } else if (data->m_state == PageData::ValidInMem) {
        void* block = data->m_pixels;
        // Overwritten while checking is on, so that a use after the release shows up as a strange
        // colour.
        if (block && paranoid())
            paint(data->m_pixelSize, block, 0xff1010ffu, 165);
        unlinkMemory(data);
        RemoveFromScanList(data);
        if (block) {
            if (out)
                *out = block;
            else
                releaseBlock(data, block);
            m_used -= pageBytes(data);
        }
        data->m_state = PageData::Freed;
    }
    data->m_pixels = nullptr;
    ConfirmListCounts();
}

ilStatus SmartImageCache::PageIn(PageData* data)
{
    assert(SmartImageLock::held());
    if (data->m_state != PageData::Swapped)
        return ilOKAY;
    // Obtained before the page leaves the swap list, so that running out of memory leaves the page
    // swapped and still readable later.
    void* block = AllocPageMemory(data->m_pixelSize);
    if (!block)
        return ilOUT_OF_MEMORY;
    RemoveFromSwapList(data);
    AttachPageMemory(data, block);
    // The swap record stays: as long as the pixels are not written they equal it.
    SwapFile& file = swapFileOf(data);
    if (file.Read(data->m_swapObject, static_cast<unsigned char*>(block)) != file.PageSize()) {
        ilSmartImageCheck::report("ZUZ: Error: a page could not be read back from the swap file");
        // The block does not hold the page's pixels, so the record must not be kept as a copy of
        // them.
        ReleaseSwapObject(data);
        return ilBAD_INPUT;
    }
    return ilOKAY;
}

// Takes the page's block away and returns it. The caller then owns the block and has to lower
// m_used, which is not done here. Null means that the page was not in memory or the swap file
// refused it; it then stays listed with its pixels.
void* SmartImageCache::PageOut(PageData* data)
{
    assert(SmartImageLock::held());
    if (data->m_state != PageData::ValidInMem || !data->m_pixels)
        return nullptr;
    // Pins the page, so that nothing run from here can pick it as movable a second time.
    ++data->m_lockCount;
    void* block = data->m_pixels;
    // A page of one colour needs no disk space: its value moves into the data and the state
    // becomes Solid.
    if (onePixelValue(data)) {
        data->m_solidValue = data->isBig() ? data->bigPixels()[0] : data->smallPixels()[0];
        unlinkMemory(data);
        RemoveFromScanList(data);
        data->m_state = PageData::Solid;
    } else {
        // A record kept from an earlier page-in still equals the pixels, so the page is swapped
        // out again without writing.
        if (!data->m_swapObject) {
            data->m_swapObject = swapFileOf(data).Write(static_cast<const unsigned char*>(block));
            if (!data->m_swapObject) {
                // The swap file cannot take it: the page stays in memory.
                data->UnLock();
                return nullptr;
            }
            ++m_swapOuts;
        }
        unlinkMemory(data);
        RemoveFromScanList(data);
        data->m_state = PageData::Swapped;
        AddToSwapList(data);
    }
    data->m_pixels = nullptr;
    data->UnLock();
    return block;
}

void SmartImageCache::PageInAll()
{
    SmartImageLock lock;
    // Paging in may page others out to the head of the list: take the list as it
    // stands first.
    std::vector<PageData*> swapped;
    for (PageData* data = m_swapHead; data; data = data->m_memNext)
        swapped.push_back(data);
    for (PageData* data : swapped)
        if (data->m_state == PageData::Swapped)
            PageIn(data);
    // PageIn leaves the swap records in place; pages on the two in-memory lists give theirs up
    // here.
    for (MemList* list : {&m_small, &m_big})
        for (PageData* data = list->head; data; data = data->m_memNext)
            ReleaseSwapObject(data);
}

void SmartImageCache::ReleaseSwapObject(PageData* data)
{
    if (!data->m_swapObject)
        return;
    swapFileOf(data).ReleaseSwapFileObj(data->m_swapObject);
    data->m_swapObject = nullptr;
}

// ---- lists -----------------------------------------------------------------

void SmartImageCache::linkHead(PageData*& head, PageData* data)
{
    data->m_memPrev = nullptr;
    data->m_memNext = head;
    if (head)
        head->m_memPrev = data;
    head = data;
}

void SmartImageCache::unlink(PageData*& head, PageData*& tail, PageData* data)
{
    // A page without a predecessor is the head and one without a successor the tail, so the ends
    // move with it. The caller lowers the count.
    if (data->m_memPrev)
        data->m_memPrev->m_memNext = data->m_memNext;
    else
        head = data->m_memNext;
    if (data->m_memNext)
        data->m_memNext->m_memPrev = data->m_memPrev;
    else
        tail = data->m_memPrev;
    data->m_memPrev = data->m_memNext = nullptr;
    data->m_list = PageData::kNoList;
}

void SmartImageCache::unlinkMemory(PageData* data)
{
    // The tag, not the state, tells which list holds the page; a page on no list is left alone.
    switch (data->m_list) {
    case PageData::kBigList:
    case PageData::kSmallList: RemoveFromInMemList(data); break;
    case PageData::kLockedList: RemoveFromLockedList(data); break;
    case PageData::kSwapList: RemoveFromSwapList(data); break;
    default: break;
    }
}

void SmartImageCache::AddToInMemList(PageData* data)
{
    assert(SmartImageLock::held());
    if (data->m_state != PageData::ValidInMem) {
        if (ilSmartImageCheck::active())
            ilSmartImageCheck::report("ZUZ: Error: Adding a page that's not ValidInMem");
        ilSmartImageCheck::fail();
        return;
    }
    MemList& list = listOf(data);
    // New pages enter at the head, so the tail holds the page listed longest ago. Page-outs start
    // there.
    linkHead(list.head, data);
    if (!list.tail)
        list.tail = data;
    data->m_list = data->isBig() ? PageData::kBigList : PageData::kSmallList;
    ++list.count;
    ConfirmListCounts();
}

void SmartImageCache::RemoveFromInMemList(PageData* data)
{
    MemList& list = listOf(data);
    const uint8_t which = data->isBig() ? PageData::kBigList : PageData::kSmallList;
    // Unlinking a page from a list it is not on would spoil that list's ends and count, so a wrong
    // tag stops here.
    if (!ilSmartImageCheck::verify(data->m_list == which))
        return;
    unlink(list.head, list.tail, data);
    --list.count;
    ConfirmListCounts();
}

void SmartImageCache::AddToLockedList(PageData* data)
{
    linkHead(m_lockedHead, data);
    data->m_list = PageData::kLockedList;
    ++m_lockedCount;
    ConfirmListCounts();
}

void SmartImageCache::RemoveFromLockedList(PageData* data)
{
    if (!ilSmartImageCheck::verify(data->m_list == PageData::kLockedList))
        return;
    // This list stores no tail; unlink only needs a variable to write to.
    PageData* tail = nullptr;
    unlink(m_lockedHead, tail, data);
    --m_lockedCount;
    ConfirmListCounts();
}

void SmartImageCache::AddToSwapList(PageData* data)
{
    linkHead(m_swapHead, data);
    data->m_list = PageData::kSwapList;
    ++m_swapCount;
    ConfirmListCounts();
}

void SmartImageCache::RemoveFromSwapList(PageData* data)
{
    if (!ilSmartImageCheck::verify(data->m_list == PageData::kSwapList))
        return;
    PageData* tail = nullptr;
    unlink(m_swapHead, tail, data);
    --m_swapCount;
    ConfirmListCounts();
}

void SmartImageCache::AddToScanList(PageData* data)
{
    assert(SmartImageLock::held());
    // A page already listed is not added again, as that would overwrite its links and cut the
    // list.
    if (data->m_state != PageData::ValidInMem || data->m_scanMark == PageData::kOnScanList)
        return;
    data->m_scanMark = PageData::kOnScanList;
    data->m_scanPrev = nullptr;
    data->m_scanNext = m_scanHead;
    if (m_scanHead)
        m_scanHead->m_scanPrev = data;
    m_scanHead = data;
    ++m_scanCount;
}

void SmartImageCache::RemoveFromScanList(PageData* data)
{
    if (data->m_scanMark == PageData::kOnScanList) {
        if (data->m_scanPrev)
            data->m_scanPrev->m_scanNext = data->m_scanNext;
        else
            m_scanHead = data->m_scanNext;
        if (data->m_scanNext)
            data->m_scanNext->m_scanPrev = data->m_scanPrev;
        data->m_scanPrev = data->m_scanNext = nullptr;
        --m_scanCount;
    }
    // Set even for a page that was not on the list, so the call can be repeated.
    data->m_scanMark = PageData::kOffScanList;
}

bool SmartImageCache::ConfirmListCounts()
{
    // The walks below cover every list, and this runs on nearly each list change, so it is done
    // only with checking switched on.
    if (!paranoid())
        return true;
    bool ok = true;
    for (const MemList* list : {&m_big, &m_small}) {
        int forwards = 0;
        for (const PageData* data = list->head; data; data = data->m_memNext, ++forwards)
            ok = ok && data->m_state == PageData::ValidInMem && data->isValid() && data->m_pixels;
        // Walked from the tail too: a broken m_memPrev does not show in the forward walk, yet
        // page-outs follow that link.
        int backwards = 0;
        for (const PageData* data = list->tail; data; data = data->m_memPrev)
            ++backwards;
        ok = ok && forwards == list->count && backwards == list->count;
    }
    int swapped = 0, locked = 0, scanned = 0;
    for (const PageData* data = m_swapHead; data; data = data->m_memNext)
        ++swapped;
    for (const PageData* data = m_lockedHead; data; data = data->m_memNext)
        ++locked;
    for (const PageData* data = m_scanHead; data; data = data->m_scanNext)
        ++scanned;
    ok = ok && swapped == m_swapCount && locked == m_lockedCount && scanned == m_scanCount;
    return ilSmartImageCheck::verify(ok);
}

PageData* SmartImageCache::firstScannable() const
{
    // Retained pages are passed over but stay listed.
    for (PageData* data = m_scanHead; data; data = data->m_scanNext)
        if (!data->m_retained)
            return data;
    return nullptr;
}

// ---- budget ----------------------------------------------------------------

void SmartImageCache::SetImageCacheSize(uint64_t bytes)
{
    SmartImageLock lock;
    if (ilSmartImageFlags::GoingDown)
        return;
    uint64_t budget = std::min<uint64_t>(bytes, uint64_t(MaxVQImageCacheSize()) * kMegabyte);
    // The minimum is applied after the cap from MaxVQImageCacheSize and therefore wins over it;
    // kMaxBudget has the last word.
    budget = std::min(std::max(budget, kMinBudget), kMaxBudget);
    keepBudget(budget);
}

void SmartImageCache::growBudget()
{
    if (ilSmartImageFlags::GoingDown)
        return;
    // Past the first budget's ceiling as well: a document larger than that
    // would otherwise go to the swap file page by page while the machine has
    // memory to spare.
    const uint64_t ceiling = uint64_t(MaxGrownCacheSize()) * kMegabyte;
    uint64_t increment = 0;
    if (m_budget < ceiling) {
        const int64_t available = PhysicalMemoryAvail();
        m_fsCacheSize = FSCacheSize();
        // With 100 MB available, 36 MB lie beyond the reserve; the step cuts that to 16 MB, and
        // the distance to the ceiling may cut it further.
        if (available > kGrowthFloorMB)
            increment = std::min({uint64_t(available - kGrowthReserveMB) * kMegabyte, kGrowthStep, ceiling - m_budget});
    }
    // Called with an increment of 0 as well: a budget that cannot grow is then met by paging out.
    keepBudget(m_budget + increment);
}

// Gives up one-colour pages first, then as many big pages as the budget needs, and at most one
// small page in a call.
void SmartImageCache::keepBudget(uint64_t budget)
{
    m_budget = budget;
    while (m_used > m_budget) {
        PageData* candidate = firstScannable();
        if (!candidate)
            break;
        candidate->ScanForMemory(nullptr);
    }
    pageOutForBudget(m_big, false);
    pageOutForBudget(m_small, true);
}

void SmartImageCache::pageOutForBudget(MemList& list, bool once)
{
    const int listed = list.count;
    int passed = 0;
    // Goes on while usage equals the budget, so that it ends below it and the next block finds
    // some room.
    for (PageData* data = list.tail; data && m_used >= m_budget;) {
        // Read before PageOut, which unlinks the page and clears its links.
        PageData* newer = data->m_memPrev;
        ++passed;
        if (movable(data)) {
            if (void* block = PageOut(data)) {
                releaseBlock(data, block);
                m_used -= pageBytes(data);
                if (once)
                    return;
            }
        }
        data = newer;
    }
    // The walk ended without meeting the budget: it must have seen the whole list.
    if (m_used >= m_budget)
        ilSmartImageCheck::verify(passed == listed);
}

// ---- for the memory manager ------------------------------------------------

void* SmartImageCache::walkScanList(int pixelSize)
{
    // Each turn takes the head off the scan list, whether it yields a block or not, so the walk
    // ends. Retained pages and those of the other pixel size are dropped from the list on the way.
    while (PageData* data = m_scanHead) {
        if (data->m_pixelSize == pixelSize && !data->m_retained) {
            void* block = nullptr;
            const int solid = data->ScanForMemory(&block);
            RemoveFromScanList(data);
            if (solid && block)
                return block;
        } else {
            RemoveFromScanList(data);
        }
    }
    return nullptr;
}

void* SmartImageCache::WalkScanListForBigPage()
{
    SmartImageLock lock;
    return walkScanList(4);
}

void* SmartImageCache::WalkScanListForSmallPage()
{
    SmartImageLock lock;
    return walkScanList(1);
}

void* SmartImageCache::pageOutLeastRecent(MemList& list)
{
    for (PageData* data = list.tail; data; data = data->m_memPrev) {
        if (!movable(data))
            continue;
        // A failed PageOut leaves the page linked, so the loop can carry on from it. On success
        // the block passes to the memory manager and no longer counts as used.
        if (void* block = PageOut(data)) {
            m_used -= pageBytes(data);
            return block;
        }
    }
    return nullptr;
}

void* SmartImageCache::PageOutForBigPage()
{
    SmartImageLock lock;
    // Tried first because a one-colour page gives up its block without a write to disk.
    if (void* block = walkScanList(4))
        return block;
    if (m_big.count > 0 && !ilSmartImageFlags::GoingDown)
        return pageOutLeastRecent(m_big);
    return nullptr;
}

void* SmartImageCache::PageOutForSmallPage()
{
    SmartImageLock lock;
    if (void* block = walkScanList(1))
        return block;
    if (ilSmartImageFlags::GoingDown)
        return nullptr;
    if (void* block = pageOutLeastRecent(m_small))
        return block;
    // With no small page to be had, the block of a big page is handed out instead.
    return pageOutLeastRecent(m_big);
}

// Empties the address range of up to count unlocked pages: a page is copied to a fresh block if
// there is one, otherwise paged out. In which, 1 stands for the small list and 2 for the big one,
// and count spans both. The result is the number of bytes freed within the range.
int64_t SmartImageCache::PageOut(void* begin, void* end, int count, int which)
{
    SmartImageLock lock;
    int64_t released = 0;
    int handled = 0;
    for (int bit : {1, 2}) {
        if (!(which & bit))
            continue;
        MemList& list = bit == 1 ? m_small : m_big;
        const int pixelSize = bit == 1 ? 1 : 4;
        bool moving = true;
        for (PageData* data = list.tail; data && handled < count;) {
            PageData* newer = data->m_memPrev;
            if (movable(data) && inRange(data->m_pixels, begin, end)) {
                // Held across the copy or the page-out, so that the page is not picked again
                // meanwhile.
                ++data->m_lockCount;
                // Kept aside, as both ways below change m_pixels and the old block still has to be
                // freed.
                void* old = data->m_pixels;
                void* fresh = moving ? allocBlock(pixelSize, false) : nullptr;
                bool gone = false;
                if (fresh) {
                    std::memcpy(fresh, old, data->byteSize());
                    data->m_pixels = fresh;
                    gone = true;
                } else {
                    // No room anywhere else: this page and every later one of
                    // the list go to the swap file.
                    moving = false;
                    gone = PageOut(data) != nullptr;
                    // Only a page that was paged out lowers m_used; a moved page still occupies a
                    // block of the same size.
                    if (gone)
                        m_used -= pageBytes(data);
                }
                if (gone) {
                    freeBlock(pixelSize, old);
                    released += int64_t(pageBytes(data));
                }
                data->UnLock();
                // Counts a page whose page-out failed too, so count limits the attempts and not
                // the successes.
                ++handled;
            }
            data = newer;
        }
    }
    return released;
}

// Tells whether count unlocked pages lie in the range, and reports in which the lists where some
// were found. The search starts with the big list and stops early: for a count of 2 and two big
// pages in range, which is 2 even if small pages lie there as well.
bool SmartImageCache::CanPageOut(void* begin, void* end, int count, int& which)
{
    SmartImageLock lock;
    which = 0;
    if (count < 1)
        return true;
    int found = 0;
    for (int bit : {2, 1}) {
        const MemList& list = bit == 2 ? m_big : m_small;
        for (const PageData* data = list.tail; data; data = data->m_memPrev) {
            if (!movable(data) || !inRange(data->m_pixels, begin, end))
                continue;
            which |= bit;
            if (++found >= count)
                return true;
        }
    }
    return false;
}

// ---- statistics ------------------------------------------------------------

float SmartImageCache::GetCacheHitRatio() const
{
    // Without misses the ratio is 1, which also covers a cache not used yet, where the division
    // would be 0 by 0. Three hits and one miss give 0.75.
    if (m_misses == 0)
        return 1.0f;
    return float(m_hits) / float(uint64_t(m_hits) + m_misses);
}

int SmartImageCache::GetSwapListCount()
{
    return m_swapCount;
}

int SmartImageCache::GetInMemPageCount()
{
    // Counts the big list alone: small pages and those on the locked list are not included.
    return m_big.count;
}

int SmartImageCache::GetPageDataCount()
{
    return PageData::GetCount();
}
