#pragma once

#include <cstdint>
#include <memory>

#include "PageCluster.h"
#include "SmartImgPage.h"
#include "ilStatus.h"
#include "ilTile.h"

class ilImage;
class ilSmartImage;

// A box of the page table's interface: origin and extent.
struct Rectangle_ {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// One entry of a page list: the page origin, the slot, and whether the entry
// still holds a lock on the page.  A list ends with an entry whose page is null.
struct PageListItem {
    int32_t x = 0, y = 0;
    SmartImgPage* page = nullptr;
    int32_t locked = 0;
};

// The order of page lists for the standard sort: pages in memory first, most
// recently used first, then swapped pages by their place in the swap file, so
// that page-ins read the file front to back.
int PageListSortComparison(const void* a, const void* b);

// The page table behind a smart image: page slots by origin, in clusters of
// 16 x 16 slots; the image bounds; and the fill value that every pixel without
// a stored page has.  Slots are made on demand, sharing the fill page's data
// or taking pages from the owner's seed.
//
// Page origins are multiples of 128 within -102,400 ... 102,400.  A lookup of an
// origin beyond that yields one read-only scratch page of the fill value, which
// no operation writes.  Every operation that touches pages runs under the page
// lock (it takes a SmartImageLock).
class SmartImage {
public:
    static constexpr uint32_t kAlive = 0xf00dfaceu;
    static constexpr uint32_t kDead = 0xdeadbeefu;

    // Empty, for 4-byte pixels and without owner.
    SmartImage();
    ~SmartImage();
    SmartImage(const SmartImage&) = delete;
    SmartImage& operator=(const SmartImage&) = delete;

    // Fill value 0xffffffff, zero bounds, a fresh fill page; pixelSize 1 or 4.
    void CommonInit(int pixelSize, ilSmartImage* owner);
    // The fill page takes the seed's channel count and, while solid, its fill.
    void SetSeed(ilImage* seed);
    // The owner's seed, or null.
    ilImage* GetSeed();
    // Forwards to the owner.
    void AddToBounds_(ilTile& tile);

    // One pixel (a 4-byte or 1-byte value); outside the stored pages the fill.
    uint32_t GetPixel(int x, int y);
    // ilNOT_ALLOWED outside the limits; otherwise the status of making the page
    // writable.
    ilStatus SetPixel(int x, int y, uint32_t value);

    // The box clamped to the limits.  Unless keepPages (or the new box holds the
    // old bounds), pages outside are released and the parts of straddling pages
    // outside are set to the fill.
    void SetBounds(int x, int y, int width, int height, int keepPages);
    // The bounds grow to hold the box; no page changes.
    void ExpandBounds(int x, int y, int width, int height);
    // The value every pixel without a stored page reads as; the fill page and
    // the scratch page follow it.
    void SetFill(uint32_t value);

    // The slot of the page origin (x, y).  Outside the bounds without create:
    // the fill page.  Outside the limits: the scratch page.
    SmartImgPage* FindPageFromOrigin(int x, int y, int create);
    // The slot FindPageFromOrigin(x, y, 1) found last, while it holds live data,
    // else null: a page locked again is found without the search.  The page lock
    // is held and (x, y) lies within the limits.
    SmartImgPage* recentPage(int x, int y) const
    {
        return m_lastPage && m_lastX == x && m_lastY == y && m_lastPage->data() && m_lastPage->data()->isValid()
                   ? m_lastPage
                   : nullptr;
    }

    // An upper bound of the entries (with the terminating one) GetPageList
    // writes for rect.
    static int GetPageListSize(const Rectangle_& rect);
    // The part of rect that can hold pages: the limits, -102,400 ... 102,400.
    static Rectangle_ WithinLimits(const Rectangle_& rect);
    // Lists and locks the pages that meet rect within the limits, creating them
    // when write is set; sorted for paging when asked and not all are ready.
    void GetPageList(const Rectangle_& rect, PageListItem* items, int& count, int write, int sort);

    bool signaturesValid() const { return m_signature == kAlive && m_signature2 == kAlive; }
    ilTile bounds() const { return ilTile(m_x, m_y, 0, m_width, m_height, 1); }
    uint32_t fillValue() const { return m_fill; }
    int pixelSize() const { return m_pixelSize; }
    ilSmartImage* owner() const { return m_owner; }
    SmartImgPage& fillPage() { return *m_fillPage; }
    // Heap clusters in use (the embedded first one not counted).
    int clusterCount() const;

private:
    friend class PageCluster;

    bool inBounds(int x, int y) const;
    // The cluster that holds the origin, made when missing.
    PageCluster* clusterFor(int x, int y);
    void removeCluster(PageCluster* cluster);
    SmartImgPage* outOfRangePage();
    void releaseFillPage();
    void makeEdgePages(const ilTile& box);

    uint32_t m_signature = kAlive;
    int32_t m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    uint32_t m_fill = 0xffffffffu;
    std::unique_ptr<SmartImgPage> m_fillPage;   // holds two shares of its data
    std::unique_ptr<SmartImgPage> m_outOfRange; // the scratch page, made on first use
    PageCluster* m_lastCluster = nullptr;
    int32_t m_lastX = 0, m_lastY = 0;
    SmartImgPage* m_lastPage = nullptr;
    PageCluster m_firstCluster;                 // origin (0, 0); heads the heap clusters
    uint8_t m_pixelSize = 4;
    ilSmartImage* m_owner = nullptr;
    uint32_t m_signature2 = kAlive;
};
