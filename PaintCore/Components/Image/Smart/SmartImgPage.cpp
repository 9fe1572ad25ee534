/*
 * Gives a smart image's page slot its pixels on demand. The slot holds a pointer to a PageData
 * record that several slots may share by count. Realize is the gate: it fills a seeded record,
 * reads a swapped one back, splits a shared one before a write and leaves the record solid or in
 * memory. The cache supplies the memory and keeps the lists, under the page lock. Writers take the
 * record's write lock before Realize and read m_data again afterwards, because a write to a shared
 * page puts another record in the slot and moves the lock to it.
 */
#include "SmartImgPage.h"

#include <cassert>
#include <cstring>

#include "PixelFill.h"
#include "SmartImage.h"
#include "SmartImageCache.h"
#include "SmartImageLock.h"
#include "ilImage.h"
#include "ilPageGeometry.h"
#include "ilPixelRuns.h"
#include "ilSmartImage.h"
#include "ilSmartImageCheck.h"

// One counter serves all pages: Touch stores its value in the record and steps it by one.
int32_t SmartImgPage::AccessTimer_ = 0;

namespace {

SmartImageCache& cache()
{
    return *SmartImageCache::GetInstance();
}

// Makes a record that needs no page memory, only its colour. One-byte pages keep just the low
// byte, so 0x1ff is stored as 0xff. The slot takes the result as it comes, without the count
// increase that Reference makes.
PageData* newSolidData(uint32_t value, int pixelSize)
{
    PageData* data = new PageData(0);
    data->setPixelSize(pixelSize);
    data->m_state = PageData::Solid;
    data->m_solidValue = pixelSize == 1 ? (value & 0xffu) : value;
    return data;
}

// The record must already have its block. A small page takes the low byte of value, so 0x1234
// fills it with 0x34.
void fillPixels(PageData* data, uint32_t value)
{
    if (data->isBig())
        Set64K(data->bigPixels(), value);
    else
        Set16K(data->smallPixels(), static_cast<unsigned char>(value));
}

// The states a realisation cannot work with, each a failed check.
void reportUnusableState(const PageData* data)
{
    // With checking off, the caller's ilNOT_ALLOWED is the only sign of the bad state.
    if (!ilSmartImageCheck::active())
        return;
    switch (data->m_state) {
    case PageData::Invalid: ilSmartImageCheck::report("\nZUZ: Error: Invalid page"); break;
    case PageData::Freed: ilSmartImageCheck::report("\nZUZ: Error: Freed page"); break;
    case PageData::Unrealized: ilSmartImageCheck::report("\nZUZ: Error: Unrealized page"); break;
    case PageData::Released:
        ilSmartImageCheck::report("\nZUZ: Error: Attempting to realize a zero refcount page!");
        break;
    default: break;
    }
    // Reached for states without a message too, such as a record that is in memory but has no
    // shares left.
    ilSmartImageCheck::fail();
}

} // namespace

SmartImgPage::SmartImgPage(uint32_t value, int pixelSize) : m_data(newSolidData(value, pixelSize))
{
}

void SmartImgPage::FindOrigin(int x, int y, int& ox, int& oy)
{
    ox = PageBase(x);
    oy = PageBase(y);
}

// Callers must accept two outcomes: a read may leave the page Solid, with no pixel block, while
// kModify ends in memory. On success a write has also dropped the swap copy and the cached
// transparency.
ilStatus SmartImgPage::Realize(int mode)
{
    assert(SmartImageLock::held());
    if (!ilCheckPageData(m_data))
        return ilNOT_ALLOWED;
    if (m_data->m_shareCount <= 0) {
        reportUnusableState(m_data);
        return ilNOT_ALLOWED;
    }
    // The seed is read before the mode is considered, so even an overwrite first fills the page
    // from its seed image.
    if (m_data->m_state == PageData::Seeded) {
        const ilStatus status = CopyFromSeed();
        if (status != ilOKAY)
            return status;
    }
    const bool writing = mode != kRead;
    // The scratch page that stands for origins outside the limits is never written.
    if (writing && m_data->m_readOnly)
        return ilNOT_ALLOWED;

    // A retained page takes this path for the overwriting modes as well, so overwrite never resets
    // its record to solid zero.
    if (mode == kRead || mode == kModify || m_data->m_retained) {
        switch (m_data->m_state) {
        case PageData::ValidInMem:
            cache().countHit();
            Touch();
            break;
        case PageData::Swapped: {
            const ilStatus status = cache().PageIn(m_data);
            // Out of memory leaves the record swapped with its pixels intact, so nothing is
            // counted and a later call can try again. A failed swap file still counts as a miss,
            // although its error is returned.
            if (status == ilOUT_OF_MEMORY)
                return status;
            cache().countMiss();
            if (status != ilOKAY)
                return status;
            break;
        }
        case PageData::Solid:
            // A shared solid record gets no memory here. copyOnWrite below gives the block to the
            // writer's own copy, and the other slots keep the cheap solid record.
            if (writing && m_data->m_shareCount == 1) {
                const ilStatus status = MakeInMemFromSolid();
                if (status != ilOKAY)
                    return status;
            }
            break;
        default:
            reportUnusableState(m_data);
            return ilNOT_ALLOWED;
        }
        // With three slots on one record, a write through one leaves the old record with two
        // shares and the writer with a copy of its own.
        if (writing && m_data->m_shareCount > 1) {
            const ilStatus status = copyOnWrite();
            if (status != ilOKAY)
                return status;
        }
        if (writing)
            ilSmartImageCheck::verify(m_data->m_state == PageData::ValidInMem);
    } else {
        const ilStatus status = overwrite(mode);
        if (status != ilOKAY)
            return status;
    }

    if (writing) {
        // A page left solid by an overwriting mode has nothing to scan; only pixels in memory can
        // turn out to be one colour.
        if (m_data->m_state == PageData::ValidInMem)
            cache().AddToScanList(m_data);
        MarkModified();
    }
    ilSmartImageCheck::verify(m_data->m_state == PageData::ValidInMem || m_data->m_state == PageData::Solid);
    return ilOKAY;
}

// Called with a share count above one and one write lock held on the record. That lock moves to
// the copy, so the caller's later UnLock finds its match.
ilStatus SmartImgPage::copyOnWrite()
{
    Touch();
    PageData* copy = new PageData(m_data, 0);
    if (copy->m_state != PageData::ValidInMem && copy->m_state != PageData::Solid) {
        // No memory for the copy: the slot keeps sharing the old data.
        copy->m_shareCount = 0;
        copy->m_state = PageData::Released;
        delete copy;
        return ilOUT_OF_MEMORY;
    }
    // The unlock must come before UnRef, which clears m_data. The other shares keep the old record
    // alive through both steps.
    m_data->UnLock();
    UnRef(kReleaseCopied);
    m_data = copy;
    copy->WriteLock(0, 0);
    // The copy of a page painted to one colour may have come out solid.
    if (copy->m_state == PageData::Solid)
        return MakeInMemFromSolid();
    return ilOKAY;
}

// Prepares a page whose old pixels are not wanted, so a swapped page is not read back. Modes other
// than kOverwrite and kReplaceAll get no new block: a page not in memory, or shared, ends as solid
// zero.
ilStatus SmartImgPage::overwrite(int mode)
{
    // Memory is had before anything is given up, so that a failure leaves the
    // page as it was.
    void* block = nullptr;
    const bool withMemory = mode == kOverwrite || mode == kReplaceAll;
    // An unshared page already in memory reuses its block, old pixels included, so no second one
    // is requested.
    if (withMemory && !(m_data->m_shareCount == 1 && m_data->m_state == PageData::ValidInMem)) {
        block = cache().AllocPageMemory(m_data->m_pixelSize);
        if (!block)
            return ilOUT_OF_MEMORY;
    }

    if (m_data->m_shareCount == 1) {
        if (m_data->m_state == PageData::ValidInMem) {
            cache().countHit();
            Touch();
            return ilOKAY;
        }
        // The swap record is given back unread, since its pixels are about to be replaced.
        if (m_data->m_state == PageData::Swapped)
            cache().FreePageData(m_data, nullptr);
    } else {
        PageData* fresh = new PageData(91);
        fresh->setPixelSize(m_data->m_pixelSize);
        m_data->UnLock();
        UnRef(kReleaseOverwrite);
        m_data = fresh;
        fresh->WriteLock(0, 0);
    }
    // The record must count as not in memory before AttachPageMemory puts the block on it. Without
    // a block, solid zero is the final state.
    m_data->m_solidValue = 0;
    m_data->m_state = PageData::Solid;
    if (block) {
        // A page that is only partly written afterwards shows zeros, never what
        // the memory held before.  A page replaced whole needs no clearing,
        // which would also take the fresh memory's first touch under the lock.
        if (mode != kReplaceAll)
            std::memset(block, 0, m_data->byteSize());
        cache().AttachPageMemory(m_data, block);
        cache().countHit();
    }
    return ilOKAY;
}

// Whatever was derived from the old pixels becomes stale here. A swap copy left in place would be
// taken as unchanged at the next page-out, and the new pixels would be lost.
void SmartImgPage::MarkModified()
{
    PageData* data = m_data;
    if (!data)
        return;
    data->m_transparency = PageData::kTransUnknown;
    data->m_pristine = 0;
    // A written page is no longer the solid page it was lent as.
    if (data->m_scanMark == PageData::kRevertToSolid)
        data->m_scanMark = PageData::kOffScanList;
    cache().ReleaseSwapObject(data);
}

// Discards the pixels without saving them. The change is made to the record, so the other slots
// sharing it lose them too; a read is then refused until the page is filled or overwritten.
void SmartImgPage::UnRealize()
{
    assert(SmartImageLock::held());
    if (!ilCheckPageData(m_data))
        return;
    ilSmartImageCheck::verify(!m_data->m_retained);
    m_data->m_seed.reset();
    cache().FreePageData(m_data, nullptr);
    m_data->m_state = PageData::Unrealized;
}

// Marks the page as recently used by moving it to the head of its in-memory list, away from the
// tail where paging out starts. Retained records are on the locked list and only get the stamp.
void SmartImgPage::Touch()
{
    PageData* data = m_data;
    data->m_stamp = AccessTimer_++;
    // A record already at the head of its list has no previous link.
    if (data->m_state == PageData::ValidInMem && !data->m_retained && data->m_memPrev) {
        cache().RemoveFromInMemList(data);
        cache().AddToInMemList(data);
    }
}

// Gives up this slot's share and leaves the slot empty. The last share destroys the record unless
// it is retained. It leaves the scan list before the delete, or the list would keep a link to
// freed memory.
void SmartImgPage::UnRef(int tag)
{
    PageData* data = m_data;
    m_data = nullptr;
    if (!data || !ilCheckPageData(data))
        return;
    assert(SmartImageLock::held());
    if (--data->m_shareCount > 0 || data->m_retained)
        return;
    cache().RemoveFromScanList(data);
    data->m_seed.reset();
    cache().FreePageData(data, nullptr);
    data->markReleased(tag);
    delete data;
}

// Shares data with this slot. The early return matters: if the slot held the only share of the
// same record, UnRef would delete it and the slot would then take a dangling pointer.
void SmartImgPage::Reference(PageData* data)
{
    if (data == m_data)
        return;
    UnRef(kReleaseReplaced);
    m_data = data;
    if (data)
        ++data->m_shareCount;
}

// Recolours the record itself, without splitting it, so the other slots sharing it change as well;
// MakeFilled changes this slot alone. An unretained page gives up its memory, while a retained one
// in memory keeps its block and has it filled.
void SmartImgPage::FillPage(uint32_t value)
{
    PageData* data = m_data;
    if (!ilCheckPageData(data))
        return;
    data->WriteLock(0, 0);
    if (!data->m_retained) {
        if (data->m_state != PageData::Solid)
            UnRealize();
        data->m_state = PageData::Solid;
        data->m_solidValue = data->isBig() ? value : (value & 0xffu);
    } else if (data->m_state == PageData::ValidInMem) {
        fillPixels(data, value);
    } else if (data->m_state == PageData::Solid) {
        data->m_solidValue = data->isBig() ? value : (value & 0xffu);
    }
    data->UnLock();
}

// Puts a new solid record in the slot and leaves other sharers on the old one. If the old record
// was locked, one lock is released and one write lock is taken on the new record.
void SmartImgPage::MakeFilled(uint32_t value, int pixelSize)
{
    bool wasLocked = false;
    if (m_data) {
        wasLocked = m_data->IsLocked();
        if (wasLocked)
            m_data->UnLock();
        UnRef(kReleaseMakeFilled);
    }
    m_data = newSolidData(value, pixelSize);
    if (wasLocked)
        m_data->WriteLock(0, 0);
}

// On failure the record stays solid with its colour. On success the new block has undefined
// contents until fillPixels has run. A page already in memory passes through unchanged.
ilStatus SmartImgPage::MakeInMemFromSolid()
{
    PageData* data = m_data;
    if (data->m_state == PageData::Solid) {
        if (!cache().AllocPageData(data))
            return ilOUT_OF_MEMORY;
        fillPixels(data, data->m_solidValue);
    }
    ilSmartImageCheck::verify(data->m_state == PageData::ValidInMem);
    return ilOKAY;
}

// Ties the page to a source image. A smart image shares its own page record at once; for other
// images only the position is noted, and the pixels are fetched at the first Realize.
void SmartImgPage::SetSeed(ilImage* image, int x, int y)
{
    UnRef(kReleaseSeed);
    if (ilSmartImage* smart = isSmartImage(image)) {
        SetSmartSeed(smart, x, y);
        return;
    }
    PageData* data = new PageData(0);
    data->setPixelSize(image->getNumChans());
    data->m_state = PageData::Seeded;
    data->m_seed.reset(new PageData::SeedRecord{PageData::kAlive, image, x, y});
    m_data = data;
}

void SmartImgPage::SetSmartSeed(ilSmartImage* image, int x, int y)
{
    UnRef(kReleaseSmartSeed);
    SmartImage& table = image->pageTable();
    if (!ilSmartImageCheck::verify(table.signaturesValid()))
        return;
    // Whole records are shared, so the position must be a page origin. If it is not, the slot
    // stays empty.
    if (!ilSmartImageCheck::verify(x % kSmartPageSize == 0 && y % kSmartPageSize == 0))
        return;
    Reference(table.FindPageFromOrigin(x, y, 0)->data());
}

ilStatus SmartImgPage::CopyFromSeed()
{
    PageData* data = m_data;
    ilStatus status = ilOKAY;
    if (data->m_state == PageData::Seeded) {
        // Failure here keeps the seed, so a later Realize can try again.
        if (!cache().AllocPageData(data))
            return ilOUT_OF_MEMORY;
        const PageData::SeedRecord& seed = *data->m_seed;
        status = seed.m_image->getSubTile3D(seed.m_x, seed.m_y, 0, PageData::kSide, PageData::kSide, 1,
                                            data->m_pixels, seed.m_x, seed.m_y, 0, PageData::kSide,
                                            PageData::kSide, 1, nullptr);
        // The reference seed points into m_seed, so it can be dropped only after the image has
        // been read.
        data->m_seed.reset();
    }
    MarkForScan();
    return status;
}

ilStatus SmartImgPage::CopyToSeed(ilImage* image, int x, int y, const ilConfig* config)
{
    const ilStatus status = Realize(kRead);
    if (status != ilOKAY)
        return status;
    PageData* data = m_data;
    if (data->m_state == PageData::Solid) {
        const uint32_t word = data->solidPixel();
        const uint8_t byte = static_cast<uint8_t>(word);
        // A one-byte page passes the address of the narrowed byte, which holds the right value on
        // either byte order; the first byte of word would not.
        const void* value = data->isBig() ? static_cast<const void*>(&word) : &byte;
        return image->fillTile3D(x, y, 0, PageData::kSide, PageData::kSide, 1, value, config, nullptr);
    }
    return image->setSubTile3D(x, y, 0, PageData::kSide, PageData::kSide, 1, data->m_pixels, x, y, 0,
                               PageData::kSide, PageData::kSide, 1, config);
}

void SmartImgPage::ForceRetain()
{
    if (m_data)
        m_data->ForceRetain();
}

void SmartImgPage::DontRetain()
{
    // A true result means the record must no longer be used, so the slot forgets it.
    if (m_data && m_data->DontRetain())
        m_data = nullptr;
}

void SmartImgPage::MarkForScan()
{
    m_data->m_transparency = PageData::kTransUnknown;
    cache().AddToScanList(m_data);
}

int SmartImgPage::WalkPage(ilTile* tile)
{
    if (!m_data || m_data->m_retained)
        return 1;
    return m_data->CheckForSolid(tile, nullptr);
}

// Looks only at pixels at hand: a swapped or seeded page answers ilAlphasValid unread. A solid
// page is judged by its single colour.
int SmartImgPage::CheckAlpha()
{
    PageData* data = m_data;
    if (!data->isBig())
        return ilAlphasValid;
    if (data->m_state == PageData::ValidInMem)
        return AnalyseAlphas(data->bigPixels(), PageData::kPixels);
    if (data->m_state == PageData::Solid)
        return AnalyseAlphas(&data->m_solidValue, 1);
    return ilAlphasValid;
}

// Edits the record in place without Realize, so slots sharing it see the change. For a solid page,
// correcting the one stored colour corrects the whole page.
void SmartImgPage::ForceAlphaValid(int mode)
{
    PageData* data = m_data;
    if (!data->isBig())
        return;
    unsigned* pixels = nullptr;
    int count = 0;
    if (data->m_state == PageData::ValidInMem) {
        pixels = data->bigPixels();
        count = PageData::kPixels;
    } else if (data->m_state == PageData::Solid) {
        pixels = &data->m_solidValue;
        count = 1;
    } else {
        return;
    }
    switch (mode) {
    case 3: PreMultiplyPixels(pixels, count); break;
    case 2: BumpBadAlphas(pixels, count); break;
    case 1: ForcePixelsAlphaOne(pixels, count); break;
    default: break;
    }
}

uint32_t SmartImgPage::SlowGetPixel_(int x, int y)
{
    PageData* data = m_data;
    // The lock comes before Realize so that paging out for room, which takes unlocked records,
    // passes this one by.
    data->ReadLock(0, 0);
    // A failed Realize also returns 0, which the caller cannot tell from a pixel of value 0.
    uint32_t value = 0;
    if (Realize(kRead) == ilOKAY) {
        data = m_data;
        const int index = y * PageData::kSide + x;
        if (data->m_state == PageData::Solid)
            value = data->solidPixel();
        else
            value = data->isBig() ? data->bigPixels()[index] : data->smallPixels()[index];
    }
    m_data->UnReadLock();
    return value;
}

ilStatus SmartImgPage::SlowSetPixel_(uint32_t value, int x, int y)
{
    m_data->WriteLock(0, 0);
    const ilStatus status = Realize(kModify);
    // Read only after Realize, which may have put a private copy in the slot. The write lock went
    // with it, so the UnLock below must go to this record, on failure too.
    PageData* data = m_data;
    if (status == ilOKAY) {
        const int index = y * PageData::kSide + x;
        if (data->isBig())
            data->bigPixels()[index] = value;
        else
            data->smallPixels()[index] = static_cast<uint8_t>(value);
    }
    data->UnLock();
    return status;
}

// The lock belongs to the record, not the slot, so slots sharing a record share its locks. An
// empty slot ignores the call, as do the lock calls below.
void SmartImgPage::ReadLock(int a, int b)
{
    if (m_data)
        m_data->ReadLock(a, b);
}

void SmartImgPage::WriteLock(int a, int b)
{
    if (m_data)
        m_data->WriteLock(a, b);
}

void SmartImgPage::UnLock()
{
    if (m_data)
        m_data->UnLock();
}

void SmartImgPage::UnReadLock()
{
    if (m_data)
        m_data->UnReadLock();
}

void SmartImgPage::IncrementLockCount()
{
    if (m_data)
        ++m_data->m_pinCount;
}

// The count stops at zero, so an unmatched call cannot make it negative.
void SmartImgPage::DecrementLockCount()
{
    if (m_data && m_data->m_pinCount > 0)
        --m_data->m_pinCount;
}
