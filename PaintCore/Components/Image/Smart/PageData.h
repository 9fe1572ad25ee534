#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "PCoreChunkBlockAllocator.h"

class ilImage;
struct ilTile;
struct SwapFileObject;

// The contents of one 128 x 128 page of a smart image, shared copy-on-write by
// the page slots (SmartImgPage) that reference it: pixels in memory, one solid
// value, a record in a swap file, or a link to a seed image still to be read.
// Colour pages hold 4-byte pixels (65,536 bytes), mask pages 1-byte pixels
// (16,384 bytes), pixel (x, y) of the page at index y * 128 + x.
//
// The page cache (SmartImageCache) owns the memory and the lists the record
// sits on; the fields are open to it, to the slots and to the page table.
// Records come from the pool PageDataAllocator.  Every operation runs under
// the page lock (SmartImageLock).
class PageData {
public:
    static constexpr uint32_t kAlive = 0xf00dfaceu;
    static constexpr uint32_t kDead = 0xdeadbeefu;
    static constexpr int kSide = 128;
    static constexpr int kPixels = kSide * kSide;

    enum State : int32_t {
        Invalid = 0,    // freshly made, not yet set
        ValidInMem = 1, // pixels in memory
        Swapped = 2,    // pixels only in a swap file
        Solid = 3,      // every pixel equals the solid value; no memory
        Seeded = 6,     // pixels still to be read from the seed record's image
        Freed = 7,      // memory or swap record given back
        Unrealized = 8, // contents dropped
        Released = 9,   // the last reference was dropped
    };

    // Where the record stands towards the cache's scan list.
    enum ScanMark : uint8_t {
        kOnScanList = 0,
        kOffScanList = 1,
        kRevertToSolid = 255, // off it, and back to the solid value when the retain ends
    };

    // The cache list that holds the record through its in-memory links.
    enum List : uint8_t { kNoList, kBigList, kSmallList, kLockedList, kSwapList };

    // Transparency classes as cached (the classes of TestTransBig).
    enum Transparency : int32_t { kTransUnknown = 0, kTransClear = 1, kTransOpaque = 2 };

    // The image and page origin of a Seeded page's pixels.
    struct SeedRecord {
        uint32_t m_signature = kAlive;
        ilImage* m_image = nullptr; // not owned: the page's image holds its seed
        int32_t m_x = 0, m_y = 0;
    };

    // Invalid, one share, a colour page; the stamp is the tag.
    explicit PageData(int tag);
    // A private copy of source for a slot about to write: its pixels (memory
    // from the cache) or its solid value.  When no memory can be had the copy
    // stays Invalid.
    PageData(PageData* source, int tag);
    ~PageData();
    PageData(const PageData&) = delete;
    PageData& operator=(const PageData&) = delete;

    // Records come from PageDataAllocator; a pool without memory throws
    // std::bad_alloc like any new.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* p);
    // Live records.
    static int GetCount();

    // The lock count keeps the record from being paged out; the arguments are
    // not used.  Unlocking never goes below 0.
    void ReadLock(int, int);
    void WriteLock(int, int);
    void UnLock();
    void UnReadLock();
    bool IsLocked() const { return m_lockCount > 0; }

    // Pins the record in memory (the cache's locked list): never paged out,
    // never made solid by the scan, never destroyed by an unreference.
    void ForceRetain();
    // Ends the retain.  True when that destroyed the record (every slot had let
    // go of it meanwhile).
    bool DontRetain();
    // A hold on the pixels for work outside the page lock (pages lent by direct
    // page locks, copies of tiles): counted, and retained while any lasts.
    void Pin();
    // Ends a pin; the last one ends the retain.  True when that destroyed the
    // record.
    bool Unpin();

    // 0 for a retained record, else CheckForSolid.
    int WalkPage(ilTile* tile, void** out);
    // 1 when the record is (or becomes) solid.  Over a part of the page, whether
    // the pixels there are equal; nothing changes.  Over the whole page (tile
    // null or whole) only a record on the scan list is examined, and it leaves
    // the list: a record in memory whose pixels are all equal becomes Solid and
    // gives back its memory (handed to the caller through out when given).
    int CheckForSolid(ilTile* tile, void** out);
    // The page cache's own whole-page scan, for the memory it can win back: 0
    // for a retained record, else CheckForSolid over the whole page, except
    // that a record of many colours leaves the scan list without the pass over
    // all its alphas that would class its transparency (that pass frees
    // nothing, and on an opaque page it reads every pixel).
    int ScanForMemory(void** out);
    // The cached transparency class, computed when it is unknown and the record
    // is on the scan list.
    int TestTransparency(ilTile* tile);

    bool isValid() const { return m_signature == kAlive; }
    bool isBig() const { return m_pixelSize == 4; }
    std::size_t byteSize() const { return isBig() ? std::size_t(kPixels) * 4 : std::size_t(kPixels); }
    uint32_t* bigPixels() const { return static_cast<uint32_t*>(m_pixels); }
    uint8_t* smallPixels() const { return static_cast<uint8_t*>(m_pixels); }
    // The solid value as a pixel of the page's size.
    uint32_t solidPixel() const { return isBig() ? m_solidValue : (m_solidValue & 0xffu); }
    void setPixelSize(int pixelSize);
    // Released, with the tag that says where, just before the record is destroyed.
    void markReleased(int tag);

    // First, so that the pool's free-list link overwrites it and not the
    // signature: a released record still reads kDead.
    void* m_pixels = nullptr;            // owned through the cache, while ValidInMem
    uint32_t m_signature = kAlive;
    int32_t m_stamp;                     // last access; the release tag once released
    std::unique_ptr<SeedRecord> m_seed;  // only while Seeded
    uint32_t m_solidValue = 0;
    SwapFileObject* m_swapObject = nullptr; // kept while the swap copy equals the pixels
    PageData* m_memNext = nullptr;       // towards the oldest of its list
    PageData* m_memPrev = nullptr;       // towards the newest
    PageData* m_scanNext = nullptr;
    PageData* m_scanPrev = nullptr;
    int32_t m_pinCount = 0;              // direct page locks (lockPageSet)
    int32_t m_shareCount = 1;            // slots referencing the record
    int32_t m_lockCount = 0;
    int32_t m_transparency = kTransUnknown;
    State m_state = Invalid;
    bool m_retained = false;
    bool m_readOnly = false;             // a page table's scratch page outside the limits
    uint8_t m_pixelSize = 4;             // bytes per pixel: 4 or 1
    uint8_t m_pixelShift = 2;
    uint8_t m_pristine = 1;              // 0 once realised for writing
    uint8_t m_scanMark = kOffScanList;
    uint8_t m_list = kNoList;

private:
    // CheckForSolid; classify: whether a whole page of many colours on the
    // scan list learns its transparency class as it leaves the list.
    int checkForSolid(ilTile* tile, void** out, bool classify);
};

// The process-wide pool of page-data records, 64 to a chunk, built before the
// program's main code runs.
extern PCoreChunkBlockAllocator& PageDataAllocator;

// A record that may be used: its signature is alive.  Otherwise the failure is
// reported ("Pintaro: Invalid page -- Unrefed at ...", with the stamp, which
// holds the release tag of a released record) and the check fails.  Null is
// not a valid record but is not reported.
bool ilCheckPageData(const PageData* data);
