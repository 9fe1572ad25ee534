#pragma once

#include <cstdint>

// What the memory manager asks of the smart-image page cache when it needs a
// block back: move or swap out the live pages of an address range, or give up
// one page's memory.  The page cache implements it; until a cache is installed
// the manager talks to PCoreNoPageCache, which never evacuates anything.
// The manager calls these only while it holds its own lock.
class PCorePageCache
{
public:
    virtual ~PCorePageCache();

    // Whether count pages in [begin, end) could be moved out; which receives the
    // lists that hold them (bit 0 small pages, bit 1 big pages).  A count below 1
    // gives true with which 0.
    virtual bool CanPageOut(void* begin, void* end, int count, int& which) = 0;
    // Moves or swaps out up to count pages of the lists in which that lie in
    // [begin, end) and releases their old memory; the bytes released.
    virtual int64_t PageOut(void* begin, void* end, int count, int which) = 0;
    // The memory of one page given up to make room (the caller owns it), or null.
    virtual void* PageOutForBigPage() = 0;
    virtual void* PageOutForSmallPage() = 0;

    // Figures for the manager's report.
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
