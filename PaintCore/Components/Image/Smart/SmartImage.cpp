/*
 * Maps pixel coordinates to page slots and keeps the image's bounds and fill. Pixel access and
 * page lists round a coordinate down to a page origin and go through FindPageFromOrigin, which
 * picks the fill page, the scratch page or a slot in a cluster. The last page and cluster found
 * are remembered to skip that search, so code that releases pages has to clear them. Slots without
 * pixels of their own share the data of one solid fill page, and writing goes through Realize
 * before such data is touched.
 */
#include "SmartImage.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "SmartImageLock.h"
#include "SwapFileObject.h"
#include "ilPageGeometry.h"
#include "ilSmartImage.h"
#include "ilSmartImageCheck.h"

namespace {

constexpr int kPage = 128;

bool originInRange(int x, int y)
{
    return x >= -kCoordinateLimit && x <= kCoordinateLimit && y >= -kCoordinateLimit && y <= kCoordinateLimit;
}

bool boxesMeet(int ax, int ay, int aw, int ah, const ilTile& b)
{
    return !ilTile(ilTile(ax, ay, 0, aw, ah, 1), b).isEmpty();
}

// Ready for the list's use: in memory for writing, in memory or solid for reading.
bool ready(const SmartImgPage* page, int write)
{
    const PageData* data = page->data();
    if (!data)
        return false;
    return data->m_state == PageData::ValidInMem || (!write && data->m_state == PageData::Solid);
}

} // namespace

int PageListSortComparison(const void* a, const void* b)
{
    const PageListItem* first = static_cast<const PageListItem*>(a);
    const PageListItem* second = static_cast<const PageListItem*>(b);
    const PageData* p = first->page ? first->page->data() : nullptr;
    const PageData* q = second->page ? second->page->data() : nullptr;
    if (!p || !q)
        return 0;
    const bool pSwapped = p->m_state == PageData::Swapped;
    const bool qSwapped = q->m_state == PageData::Swapped;
    if (pSwapped != qSwapped)
        return pSwapped ? 1 : -1;
    // The higher stamp sorts first: stamps 9 and 5 give -1, so the page stamped 9 is listed ahead.
    if (p->m_state == PageData::ValidInMem && q->m_state == PageData::ValidInMem)
        return p->m_stamp > q->m_stamp ? -1 : (p->m_stamp < q->m_stamp ? 1 : 0);
    if (pSwapped && p->m_swapObject && q->m_swapObject) {
        const uint64_t pAt = p->m_swapObject->m_offset, qAt = q->m_swapObject->m_offset;
        return pAt < qAt ? -1 : (pAt > qAt ? 1 : 0);
    }
    return 0;
}

SmartImage::SmartImage() : m_firstCluster(0, 0)
{
    CommonInit(4, nullptr);
}

// Also works on a table already set up: the old fill page and scratch page are let go before new
// state replaces them. A pixel size other than 1 or 4 is reported to the check and taken as 4.
void SmartImage::CommonInit(int pixelSize, ilSmartImage* owner)
{
    SmartImageLock lock;
    m_signature = m_signature2 = kAlive;
    m_x = m_y = m_width = m_height = 0;
    m_fill = 0xffffffffu;
    m_lastCluster = nullptr;
    m_lastPage = nullptr;
    if (!ilSmartImageCheck::verify(pixelSize == 1 || pixelSize == 4))
        pixelSize = 4;
    m_pixelSize = uint8_t(pixelSize);
    m_owner = owner;
    releaseFillPage();
    m_fillPage.reset(new SmartImgPage(m_fill, pixelSize));
    // The table's extra share on top of the slot's own; releaseFillPage takes it back first.
    ++m_fillPage->data()->m_shareCount;
    if (m_outOfRange) {
        m_outOfRange->UnRef(kReleaseOutOfRange);
        m_outOfRange.reset();
    }
}

// Heap clusters go first, then the fill and scratch pages, and the embedded cluster last. Its
// slots may still share the fill data at that point; the share count keeps the data until they
// have let go.
SmartImage::~SmartImage()
{
    SmartImageLock lock;
    while (PageCluster* cluster = m_firstCluster.m_next) {
        m_firstCluster.m_next = cluster->m_next;
        cluster->UnRefAll(kReleaseTable);
        delete cluster;
    }
    releaseFillPage();
    m_fillPage.reset();
    if (m_outOfRange) {
        m_outOfRange->UnRef(kReleaseOutOfRange);
        m_outOfRange.reset();
    }
    m_signature = m_signature2 = kDead;
    m_firstCluster.UnRefAll(kReleaseTable);
}

void SmartImage::releaseFillPage()
{
    if (!m_fillPage)
        return;
    // The table's own second share goes first; the slot's share then releases
    // the data unless pages still share it.
    if (PageData* data = m_fillPage->data(); data && data->m_shareCount > 1)
        --data->m_shareCount;
    m_fillPage->UnRef(kReleaseFillPage);
}

void SmartImage::SetSeed(ilImage* seed)
{
    SmartImageLock lock;
    PageData* data = m_fillPage->data();
    const int chans = seed->getNumChans();
    data->setPixelSize(chans);
    m_pixelSize = data->m_pixelSize;
    if (data->m_state == PageData::Solid) {
        const ilPixel& fill = seed->getFill();
        uint32_t value = 0;
        // The first channel lands in the lowest byte: channels 1, 2, 3, 4 give 0x04030201. A fill
        // with fewer than four channels gives its first channel alone.
        if (m_pixelSize == 4 && fill.getNumChans() >= 4)
            value = uint32_t(fill.getData()[0]) | uint32_t(fill.getData()[1]) << 8 |
                    uint32_t(fill.getData()[2]) << 16 | uint32_t(fill.getData()[3]) << 24;
        else if (fill.getNumChans() >= 1)
            value = fill.getData()[0];
        data->m_solidValue = value;
    }
}

ilImage* SmartImage::GetSeed()
{
    return m_owner ? m_owner->GetSeed() : nullptr;
}

void SmartImage::AddToBounds_(ilTile& tile)
{
    if (m_owner)
        m_owner->AddToBounds_(tile);
}

// Slots that share the fill page's data change with it, since they refer to the same PageData;
// pages with their own pixels stay as they are. With 1-byte pixels only the low byte counts:
// 0x1234 is kept as 0x34.
void SmartImage::SetFill(uint32_t value)
{
    m_fill = m_pixelSize == 4 ? value : (value & 0xffu);
    for (SmartImgPage* page : {m_fillPage.get(), m_outOfRange.get()}) {
        PageData* data = page ? page->data() : nullptr;
        if (data && data->m_state == PageData::Solid)
            data->m_solidValue = m_fill;
    }
}

// A page counts as inside when even one of its pixels lies in the bounds.
bool SmartImage::inBounds(int x, int y) const
{
    return boxesMeet(x, y, kPage, kPage, bounds());
}

int SmartImage::clusterCount() const
{
    int count = 0;
    for (const PageCluster* cluster = m_firstCluster.m_next; cluster; cluster = cluster->m_next)
        ++count;
    return count;
}

SmartImgPage* SmartImage::outOfRangePage()
{
    if (!m_outOfRange) {
        m_outOfRange.reset(new SmartImgPage(m_fill, m_pixelSize));
        m_outOfRange->data()->m_readOnly = true;
    }
    return m_outOfRange.get();
}

// Looks in the embedded cluster, then the last one used, then along the heap list. A cluster is
// 2,048 pixels a side (16 pages of 128), so origin (1920, 0) is in the embedded cluster and (2048,
// 0) needs a heap one.
PageCluster* SmartImage::clusterFor(int x, int y)
{
    if (x >= 0 && x < PageCluster::kSide && y >= 0 && y < PageCluster::kSide)
        return &m_firstCluster;
    if (m_lastCluster && m_lastCluster->contains(x, y))
        return m_lastCluster;
    PageCluster* cluster = m_firstCluster.m_next;
    while (cluster && !cluster->contains(x, y))
        cluster = cluster->m_next;
    if (!cluster) {
        int ox = 0, oy = 0;
        PageCluster::FindOrigin(x, y, ox, oy);
        cluster = new PageCluster(ox, oy);
        // Linked right behind the embedded cluster, which is why a heap cluster's m_prev is not
        // null and removeCluster can follow it unchecked.
        cluster->m_next = m_firstCluster.m_next;
        cluster->m_prev = &m_firstCluster;
        if (cluster->m_next)
            cluster->m_next->m_prev = cluster;
        m_firstCluster.m_next = cluster;
    }
    m_lastCluster = cluster;
    return cluster;
}

void SmartImage::removeCluster(PageCluster* cluster)
{
    cluster->m_prev->m_next = cluster->m_next;
    if (cluster->m_next)
        cluster->m_next->m_prev = cluster->m_prev;
    if (m_lastCluster == cluster)
        m_lastCluster = nullptr;
    // Dropped without looking, because the remembered slot may lie in the cluster about to be
    // deleted.
    m_lastPage = nullptr;
    cluster->UnRefAll(kReleaseTable);
    delete cluster;
}

// The order of the tests matters. A read outside the bounds gets the fill page before anything
// else is tried, so it makes no slot. An origin beyond the limits then gets the scratch page, and
// only the remaining origins reach the clusters.
SmartImgPage* SmartImage::FindPageFromOrigin(int x, int y, int create)
{
    SmartImageLock lock;
    ilSmartImageCheck::verify(m_fillPage && ilCheckPageData(m_fillPage->data()));
    const bool inside = inBounds(x, y);
    if (!create && !inside)
        return m_fillPage.get();
    if (!originInRange(x, y))
        return outOfRangePage();
    // Comes after the bounds test: the remembered page may have been created outside the bounds,
    // where a plain read has to see the fill page.
    if (m_lastPage && m_lastX == x && m_lastY == y && m_lastPage->data() &&
        m_lastPage->data()->isValid())
        return m_lastPage;

    ilImage* seed = nullptr;
    // The seed is asked for only when the page meets both the bounds and the owner's seed region.
    if (m_owner && inside && boxesMeet(x, y, kPage, kPage, m_owner->seedRegion()))
        seed = m_owner->GetSeed();

    SmartImgPage* page = clusterFor(x, y)->FindPage(x, y);
    if (!page)
        return m_fillPage.get();
    if (!page->data()) {
        if (seed)
            page->SetSeed(seed, x, y);
        // Every new page starts as a shared solid page of the fill value (also
        // when a seed could not give one).
        if (!page->data())
            page->Reference(m_fillPage->data());
    }
    const PageData* data = page->data();
    ilSmartImageCheck::verify(ilCheckPageData(data) && data->m_state != PageData::Invalid);
    m_lastPage = page;
    m_lastX = x;
    m_lastY = y;
    return page;
}

uint32_t SmartImage::GetPixel(int x, int y)
{
    SmartImageLock lock;
    // For pixel (130, 5) the origin is (128, 0) and the index below becomes 5 * 128 + 2 = 642.
    const int ox = PageBase(x), oy = PageBase(y);
    SmartImgPage* page = (m_lastPage && m_lastX == ox && m_lastY == oy && m_lastPage->data())
                             ? m_lastPage
                             : FindPageFromOrigin(ox, oy, 0);
    PageData* data = page->data();
    if (data->m_state != PageData::ValidInMem && data->m_state != PageData::Solid) {
        // The read lock is held only while realising. Afterwards the SmartImageLock taken at the
        // top keeps the cache's page-out calls waiting until the pixel has been read.
        page->ReadLock(0, 0);
        const ilStatus status = page->Realize(SmartImgPage::kRead);
        page->UnReadLock();
        if (status != ilOKAY)
            return m_fill;
        // Fetched again, as realising may have given the slot other data.
        data = page->data();
    }
    if (data->m_state == PageData::Solid)
        return data->solidPixel();
    const int index = (y - oy) * kPage + (x - ox);
    return m_pixelSize == 4 ? data->bigPixels()[index] : data->smallPixels()[index];
}

ilStatus SmartImage::SetPixel(int x, int y, uint32_t value)
{
    SmartImageLock lock;
    const int ox = PageBase(x), oy = PageBase(y);
    // Without this test FindPageFromOrigin would hand out the read-only scratch page, and the
    // value would be written there.
    if (!originInRange(ox, oy))
        return ilNOT_ALLOWED;
    SmartImgPage* page = (m_lastPage && m_lastX == ox && m_lastY == oy && m_lastPage->data())
                             ? m_lastPage
                             : FindPageFromOrigin(ox, oy, 1);
    PageData* data = page->data();
    // Data that is shared, solid or swapped has to be realised for modification first, or the
    // write would reach every slot that shares it or find no pixels. A page in memory with a
    // single share needs only the mark.
    if (data->m_state != PageData::ValidInMem || data->m_shareCount > 1) {
        page->WriteLock(0, 0);
        const ilStatus status = page->Realize(SmartImgPage::kModify);
        page->UnLock();
        if (status != ilOKAY)
            return status;
        data = page->data();
    } else {
        page->MarkModified();
    }
    const int index = (y - oy) * kPage + (x - ox);
    if (m_pixelSize == 4)
        data->bigPixels()[index] = value;
    else
        data->smallPixels()[index] = uint8_t(value);
    return ilOKAY;
}

void SmartImage::SetBounds(int x, int y, int width, int height, int keepPages)
{
    SmartImageLock lock;
    ConformTile(x, y, width, height);
    const ilTile box(x, y, 0, width, height, 1);
    const ilTile old = bounds();
    // Nothing can fall outside when there were no old bounds or when the new box holds them: going
    // from 256 x 256 to 512 x 512 at the same origin prunes nothing.
    if (old.isEmpty() || (!box.isEmpty() && box.contains(old)))
        keepPages = 1;
    const bool seeded = GetSeed() != nullptr;
    // Has to run before the new bounds are stored: makeEdgePages compares with the old ones, and
    // FindPageFromOrigin takes seed pixels only for pages inside the current bounds.
    if (!keepPages && seeded)
        makeEdgePages(box);
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    if (keepPages)
        return;

    for (PageCluster* cluster = m_firstCluster.m_next; cluster;) {
        // Read first, since removeCluster deletes the cluster.
        PageCluster* next = cluster->m_next;
        const ilTile square(cluster->m_x, cluster->m_y, 0, PageCluster::kSide, PageCluster::kSide, 1);
        if (box.isEmpty() || !box.contains(square)) {
            // A cluster wholly outside goes in one piece, but only without a seed; otherwise its
            // pages are pruned one by one and the cluster stays.
            if (ilTile(square, box).isEmpty() && !seeded)
                removeCluster(cluster);
            else
                cluster->PrunePages(x, y, width, height, this);
        }
        cluster = next;
    }
    // The embedded cluster cannot be removed, so it is pruned whatever the box.
    m_firstCluster.PrunePages(x, y, width, height, this);
    m_lastPage = nullptr;
}

void SmartImage::makeEdgePages(const ilTile& box)
{
    // A page straddling the new edge that was never made would take the seed's
    // pixels whole when first read, outside the bounds too: it is made now, so
    // that pruning gives its outer part the fill.
    if (box.isEmpty())
        return;
    const ilTile old = bounds();
    // The last pixel decides the far page: a box from 0 with width 300 ends at pixel 299, so x1 is
    // 256. The page there spans 256 to 383 and straddles the edge, while the one at 0 lies inside
    // that width.
    const int x0 = PageBase(box.x), x1 = PageBase(box.x + box.nx - 1);
    const int y0 = PageBase(box.y), y1 = PageBase(box.y + box.ny - 1);
    auto make = [&](int px, int py) {
        const ilTile page(px, py, 0, kPage, kPage, 1);
        if (!box.contains(page) && !ilTile(page, old).isEmpty())
            FindPageFromOrigin(px, py, 1);
    };
    // Walks the top and bottom rows, then the left and right columns. Corners come up twice; the
    // second call just finds the slot again.
    for (int px = x0; px <= x1; px += kPage) {
        make(px, y0);
        make(px, y1);
    }
    for (int py = y0; py <= y1; py += kPage) {
        make(x0, py);
        make(x1, py);
    }
}

void SmartImage::ExpandBounds(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    // Empty bounds are replaced, not joined, or their origin would be drawn into the result.
    if (m_width <= 0 || m_height <= 0) {
        m_x = x;
        m_y = y;
        m_width = width;
        m_height = height;
        return;
    }
    // Worked out in 64 bits, as origin plus extent may pass the 32-bit range. Bounds (0, 0, 100,
    // 100) joined with (50, -20, 100, 50) become (0, -20, 150, 120).
    const int64_t x0 = std::min<int64_t>(m_x, x), y0 = std::min<int64_t>(m_y, y);
    const int64_t x1 = std::max<int64_t>(int64_t(m_x) + m_width, int64_t(x) + width);
    const int64_t y1 = std::max<int64_t>(int64_t(m_y) + m_height, int64_t(y) + height);
    m_x = int32_t(x0);
    m_y = int32_t(y0);
    m_width = int32_t(x1 - x0);
    m_height = int32_t(y1 - y0);
}

int SmartImage::GetPageListSize(const Rectangle_& rect)
{
    const int64_t width = std::max<int64_t>(rect.width, 0), height = std::max<int64_t>(rect.height, 0);
    // Adding 256 allows for a box that starts anywhere within a page. A 2 x 2 box may touch four
    // pages at a corner: 258 / 128 is 2 each way, and one more entry for the terminator makes 5.
    return int(((width + 256) / kPage) * ((height + 256) / kPage) + 1);
}

Rectangle_ SmartImage::WithinLimits(const Rectangle_& rect)
{
    const int64_t x0 = std::max<int64_t>(rect.x, -kCoordinateLimit);
    const int64_t y0 = std::max<int64_t>(rect.y, -kCoordinateLimit);
    // The far edge is cut as well: x 102,300 with width 500 keeps a width of 100.
    const int64_t x1 = std::min<int64_t>(int64_t(rect.x) + rect.width, kCoordinateLimit);
    const int64_t y1 = std::min<int64_t>(int64_t(rect.y) + rect.height, kCoordinateLimit);
    if (x1 <= x0 || y1 <= y0)
        return Rectangle_{};
    return Rectangle_{int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
}

// Writes count entries plus a terminating one, so the array needs room for count + 1. Unsorted,
// the pages run row by row from the top left.
void SmartImage::GetPageList(const Rectangle_& rect, PageListItem* items, int& count, int write, int sort)
{
    SmartImageLock lock;
    count = 0;
    // Only the part within the limits holds pages.
    const Rectangle_ within = WithinLimits(rect);
    const int64_t x1 = int64_t(within.x) + within.width, y1 = int64_t(within.y) + within.height;
    bool allReady = true;
    if (within.width > 0 && within.height > 0) {
        for (int py = PageBase(within.y); py < y1; py += kPage) {
            for (int px = PageBase(within.x); px < x1; px += kPage) {
                // In a read, positions outside the bounds all yield the fill page, so it can stand
                // in the list several times and is locked once for each entry.
                SmartImgPage* page = FindPageFromOrigin(px, py, write);
                if (write)
                    page->WriteLock(0, 0);
                else
                    page->ReadLock(0, 0);
                items[count++] = PageListItem{px, py, page, 1};
                allReady = allReady && ready(page, write);
            }
        }
    }
    items[count] = PageListItem{};
    // Sorting is worth it only when some page still has to be realised and the list has more than
    // four entries. The terminator is not part of the sorted range.
    if (count > 4 && sort && !allReady)
        std::qsort(items, size_t(count), sizeof(PageListItem), &PageListSortComparison);
}
