#pragma once

#include <cstdint>

#include "Observable.h"
#include "PCorePageCache.h"
#include "SwapFile.h"
#include "ilStatus.h"

class PageData;

// The one keeper of smart-image page memory.  Every page record with pixels in
// memory sits on one of its lists: the big or the small in-memory list (most
// recently touched at the head) or, while retained, the locked list; swapped
// records sit on the swap list; records written since their last one-colour
// test also sit on the scan list.  It counts the bytes of page memory against
// a budget, turns pages painted to one colour into solid pages, writes the
// least recently used pages to its two swap files when the budget or the
// memory manager needs room, reads them back on demand and keeps the hit ratio.
//
// No lock of its own: every operation runs under the page lock
// (SmartImageLock); the memory manager holds the same lock when it calls the
// PCorePageCache operations, which take it as well.
class SmartImageCache : public Observer, public PCorePageCache {
public:
    static constexpr uint32_t kAlive = 0xf00dfaceu;
    static constexpr uint64_t kBigPageBytes = 65536;
    static constexpr uint64_t kSmallPageBytes = 16384;
    static constexpr uint64_t kMinBudget = 32ull << 20; // the floor of a budget change
    static constexpr uint64_t kMaxBudget = 1ull << 30; // the ceiling of a set budget (growth may pass it)

    // Created on first use (which also installs it in the memory manager) and
    // never destroyed.  Inline: every page lock reaches the cache several times.
    static SmartImageCache* GetInstance()
    {
        static SmartImageCache* const sm_theOne = new SmartImageCache;
        return sm_theOne;
    }
    // The accessor the memory manager evacuates through.
    static PCorePageCache* MemoryManagerProvider();

    void update(Observable* subject) override;
    void disconnect(Observable* subject) override;

    // ---- page memory --------------------------------------------------------
    // A block for a page of pixelSize bytes per pixel, counted as used; the
    // contents are not defined.  It first wins memory back within the
    // budget, with the memory manager on or off.  Null when no memory can be had.
    void* AllocPageMemory(int pixelSize);
    // Gives a record that is not in memory the block and puts it on its list:
    // ValidInMem.
    void AttachPageMemory(PageData* data, void* block);
    // AllocPageMemory and AttachPageMemory.  False, leaving the record as it
    // was, when no memory can be had.
    bool AllocPageData(PageData* data);
    // Gives back a record's memory or swap record (Freed); the block goes to
    // the caller through out when out is given, else to the memory manager.
    void FreePageData(PageData* data, void** out);
    // Reads a swapped record back.  ilOUT_OF_MEMORY leaves it swapped;
    // ilBAD_INPUT means the swap file failed and its pixels are lost (zeros).
    ilStatus PageIn(PageData* data);
    // Moves a record in memory out: to Solid when all its pixels are equal,
    // else to the swap file (unless an unchanged copy is there).  Returns the
    // block it held, which the caller frees or reuses; null when the swap file
    // could not take it (the record stays in memory).
    void* PageOut(PageData* data);
    // Reads every swapped record back and drops every swap copy.
    void PageInAll();
    void ReleaseSwapObject(PageData* data);

    // ---- lists --------------------------------------------------------------
    void AddToInMemList(PageData* data);
    void RemoveFromInMemList(PageData* data);
    void AddToScanList(PageData* data);
    void RemoveFromScanList(PageData* data);
    void AddToLockedList(PageData* data);
    void RemoveFromLockedList(PageData* data);
    void AddToSwapList(PageData* data);
    void RemoveFromSwapList(PageData* data);
    // Whether every list is well linked and as long as its count (with paranoid
    // checking only; otherwise true).
    bool ConfirmListCounts();

    // ---- budget -------------------------------------------------------------
    // bytes, within MaxVQImageCacheSize() MB, 32 MiB and 1 GiB; then pages go
    // until the used bytes are below it.  Page allocations that find the
    // budget spent grow it by 16 MiB steps while more than 96 MB of memory are
    // available, up to MaxGrownCacheSize() MB, past the 1 GiB of a set budget.
    void SetImageCacheSize(uint64_t bytes);
    uint64_t GetImageCacheSize() const { return m_budget; }
    uint64_t GetUsedBytes() const { return m_used; }

    // ---- for the memory manager ---------------------------------------------
    void* PageOutForBigPage() override;
    void* PageOutForSmallPage() override;
    void* WalkScanListForBigPage();
    void* WalkScanListForSmallPage();
    int64_t PageOut(void* begin, void* end, int count, int which) override;
    bool CanPageOut(void* begin, void* end, int count, int& which) override;

    // ---- statistics ---------------------------------------------------------
    void countHit() { ++m_hits; }
    void countMiss() { ++m_misses; }
    float GetCacheHitRatio() const;
    uint32_t GetHitCount() const { return m_hits; }
    uint32_t GetMissCount() const { return m_misses; }
    // Pages written to a swap file so far.
    uint32_t GetSwapOutCount() const { return m_swapOuts; }
    int GetSwapListCount() override;
    int GetInMemPageCount() override;
    int GetSmallInMemPageCount() const { return m_small.count; }
    int GetLockedPageCount() const { return m_lockedCount; }
    int GetScanListCount() const { return m_scanCount; }
    int GetPageDataCount() override;
    void IncrementImageCount() { ++m_imageCount; }
    void DecrementImageCount() { --m_imageCount; }
    int GetImageCount() const { return m_imageCount; }

    SwapFile& bigSwapFile() { return m_bigSwap; }
    SwapFile& smallSwapFile() { return m_smallSwap; }

    // At process exit: sets the latch and closes both swap files.
    void shutDown();

private:
    struct MemList {
        PageData* head = nullptr;
        PageData* tail = nullptr;
        int count = 0;
    };

    SmartImageCache();
    ~SmartImageCache() override;

    MemList& listOf(const PageData* data);
    SwapFile& swapFileOf(const PageData* data);
    void linkHead(PageData*& head, PageData* data);
    void unlink(PageData*& head, PageData*& tail, PageData* data);
    // Takes the record off whichever list holds its in-memory links.
    void unlinkMemory(PageData* data);
    // The first record of the scan list that is not retained.
    PageData* firstScannable() const;
    // Pages out from the tail of list while used is at least the budget; at
    // most one page when once is set.
    void pageOutForBudget(MemList& list, bool once);
    // The least recently touched unlocked record of list paged out; its block,
    // no longer counted as used, or null.
    void* pageOutLeastRecent(MemList& list);
    void* walkScanList(int pixelSize);
    // A step of budget growth when memory is available, else the budget met.
    void growBudget();
    // Sets the budget and pages out until the used bytes are below it.
    void keepBudget(uint64_t budget);
    void releaseBlock(PageData* data, void* block);

    uint32_t m_signature = kAlive;
    uint64_t m_budget = 0;
    uint64_t m_used = 0;
    uint32_t m_hits = 0;
    uint32_t m_misses = 0;
    uint32_t m_swapOuts = 0;
    PageData* m_scanHead = nullptr;
    int m_scanCount = 0;
    MemList m_big;
    MemList m_small;
    PageData* m_lockedHead = nullptr;
    int m_lockedCount = 0;
    PageData* m_swapHead = nullptr;
    int m_swapCount = 0;
    SwapFile m_bigSwap;
    SwapFile m_smallSwap;
    int m_imageCount = 0;
    int64_t m_physicalMemory = 0;
    int64_t m_fsCacheSize = 0;
};

// The exit hook: the cache exists, the latch is set and both swap files are
// closed and removed.
void ZUZCleanUpTempFiles();
