#pragma once

#include <cstdint>

// What the memory manager asks of the smart-image page cache when it needs a
// block back: move or swap out the live pages of an address range, or give up
// one page's memory.  The page cache implements it and installs its accessor
// with PCoreMemMgr::setPageCacheProvider; until then the manager talks to
// PCoreNoPageCache, which never evacuates anything.
//
// The manager calls these only while it holds its own (recursive) lock, so the
// cache may allocate and release pages from inside them; it must not wait for
// another thread that needs that lock.
class PCorePageCache
{
public:
    virtual ~PCorePageCache();

    // Whether count pages in [begin, end) could be moved out; which receives the
    // lists that hold them (bit 0 small pages, bit 1 big pages).  A count below 1
    // gives true with which 0.  Changes nothing.
    virtual bool CanPageOut(void* begin, void* end, int count, int& which) = 0;
    // Moves out up to count pages of the lists in which that lie in [begin, end),
    // small list first.  Each page gets a new page of its size from
    // PCoreMemMgr::allocBigPage / allocSmallPage with allowPageOut false (no
    // evacuation may start from inside one) and keeps its pixels there; when
    // none is given, the page is written to its swap file instead, and a page
    // whose swap write fails stays where it is.  The old memory goes back through
    // freeBigPage(p, false) or freeSmallPage(p); a block whose last page goes
    // returns to the manager's empty list by itself.  The bytes released.
    virtual int64_t PageOut(void* begin, void* end, int count, int which) = 0;
    // The memory of one page given up to make room, or null when no page can
    // go.  The caller owns it and releases it like any page of its size through
    // freeBigPage / freeSmallPage.  PageOutForSmallPage may give up a big page's
    // 65,536 bytes when no small page can go.
    virtual void* PageOutForBigPage() = 0;
    virtual void* PageOutForSmallPage() = 0;

    // Figures for the manager's report: big pages in memory, pages in the swap
    // files, and live page-data records.
    virtual int GetInMemPageCount() = 0;
    virtual int GetSwapListCount() = 0;
    virtual int GetPageDataCount() = 0;
};

// The cache of a system that has no paged images yet: nothing can be moved.
class PCoreNoPageCache : public PCorePageCache
{
public:
    static PCoreNoPageCache* theOne();

    bool CanPageOut(void* begin, void* end, int count, int& which) override;
    int64_t PageOut(void* begin, void* end, int count, int which) override;
    void* PageOutForBigPage() override;
    void* PageOutForSmallPage() override;
    int GetInMemPageCount() override;
    int GetSwapListCount() override;
    int GetPageDataCount() override;
};
