#pragma once

#include <cstdint>

#include "PageData.h"
#include "ilStatus.h"

class ilImage;
class ilSmartImage;
struct ilConfig;
struct ilTile;

// Why a slot let go of its page data.  The tag is kept in the stamp of a record
// it destroys, so that a later use of that record names the place.
enum PageReleaseTag : int {
    kReleaseReplaced = 1234001,   // Reference and SetSmartSeed
    kReleaseMakeFilled = 1234002,
    kReleaseOverwrite = 1234005,  // Realize for overwrite of a shared page
    kReleaseCopied = 1234006,     // Realize when it copies a shared page
    kReleaseTable = 1234007,      // page-table destruction and cluster removal
    kReleaseFillPage = 1234008,   // page-table destruction, the fill page
    kReleaseOutOfRange = 1234010, // page-table destruction, the scratch page
    kReleasePruned = 1234012,     // a page outside new bounds
    kReleaseSmartSeed = 1234097,  // SetSmartSeed
    kReleaseSeed = 1234099,       // SetSeed
};

// One page slot of a page table: the share it holds of its page data (null for
// an empty slot), and the operations that move the page between memory, swap
// file, solid value and seed.  The slot does not release its share when it is
// destroyed: its owner calls UnRef first.
//
// Writes are copy-on-write: a slot whose data is shared gets a private copy
// before a modify or overwrite realisation changes anything.
class SmartImgPage {
public:
    // What a realisation prepares the page for.
    enum Mode : int {
        kRead = 0,
        kModify = 1,         // the contents stay and will be changed
        kOverwrite = 2,      // every pixel will be replaced: the old contents may go
        kOverwriteSolid = 3, // as overwrite, leaving a solid page without memory
        kReplaceAll = 4,     // as overwrite, the caller writing every byte at once: fresh memory is not cleared
    };

    // The process-wide access counter behind Touch (0 at start).
    static int32_t AccessTimer_;

    SmartImgPage() = default;
    // A fresh solid record of the value (1-byte pages use its low byte).
    SmartImgPage(uint32_t value, int pixelSize);
    ~SmartImgPage() = default;
    SmartImgPage(const SmartImgPage&) = delete;
    SmartImgPage& operator=(const SmartImgPage&) = delete;

    PageData* data() const { return m_data; }

    // Makes the pixels usable for the mode: reads a seeded page from its seed,
    // pages a swapped page in, gives a solid page memory for writing, and gives
    // the slot a private copy before a write.  The page ends ValidInMem or
    // Solid.  ilOUT_OF_MEMORY when memory cannot be had: the page is then left
    // as it was.  ilNOT_ALLOWED for a write to a read-only page or a page that
    // is not usable.
    ilStatus Realize(int mode);
    // Drops the contents (the record must not be retained): Unrealized.
    void UnRealize();
    // Stamps the page and moves it to the head of its in-memory list.
    void Touch();
    // Drops the slot's share; the last share destroys the record unless it is
    // retained.  The slot is empty afterwards.
    void UnRef(int tag);
    // Shares data (copy-on-write) in place of the slot's own.
    void Reference(PageData* data);
    // The whole page becomes value: a solid page, or the pixels of a retained one.
    void FillPage(uint32_t value);
    // Replaces the slot's data with a fresh solid record; a lock held on the old
    // one moves to the new one.
    void MakeFilled(uint32_t value, int pixelSize);
    // A solid page gets memory filled with its value.
    ilStatus MakeInMemFromSolid();
    // The slot takes its pixels from image's page at (x, y): shared pages of a
    // smart image, otherwise read on first realisation.
    void SetSeed(ilImage* image, int x, int y);
    void SetSmartSeed(ilSmartImage* image, int x, int y);
    // Reads a seeded page's pixels from its seed; in any state the page then
    // awaits the one-colour test.
    ilStatus CopyFromSeed();
    // Writes the page into image's 128 x 128 box at (x, y).
    ilStatus CopyToSeed(ilImage* image, int x, int y, const ilConfig* config);
    void ForceRetain();
    void DontRetain();
    // Transparency unknown; on the scan list.
    void MarkForScan();
    // What a write does to the data besides its pixels: transparency unknown,
    // no longer pristine, no revert to a solid value, swap copy dropped.
    void MarkModified();
    // 1 for an empty slot or a retained page; otherwise the one-colour test.
    int WalkPage(ilTile* tile);
    // Alpha class of a colour page (0 for mask pages), and its repair.
    int CheckAlpha();
    void ForceAlphaValid(int mode);
    // One pixel, relative to the page origin.
    uint32_t SlowGetPixel_(int x, int y);
    ilStatus SlowSetPixel_(uint32_t value, int x, int y);

    void ReadLock(int, int);
    void WriteLock(int, int);
    void UnLock();
    void UnReadLock();
    // The pin count of direct page locks; never below 0.
    void IncrementLockCount();
    void DecrementLockCount();
    // Pages are not merged with equal pages; kept for the writers that offer it.
    void MergeWithPotentialDuplicate() {}

    // The page origin that holds (x, y): each coordinate rounded down to a
    // multiple of 128.
    static void FindOrigin(int x, int y, int& ox, int& oy);

private:
    // Realize's overwrite of a record that is not retained.
    ilStatus overwrite(int mode);
    // Realize's private copy of shared data for a write.
    ilStatus copyOnWrite();

    PageData* m_data = nullptr; // one share
};
