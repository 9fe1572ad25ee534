/*
 * Moves a page's contents between pixels in memory and one solid value, and destroys the record
 * once nothing holds it. Scans look for pages of a single colour and give their memory back
 * through the cache; the copying constructor may run one first, so that such a page is duplicated
 * as a value. Retains and pins keep a record away from the scans. Ending the last of them returns
 * it to the lists, or destroys it if its share count has dropped to zero meanwhile.
 */
#include "PageData.h"

#include <cassert>
#include <new>

#include "PaintOpsCount.h"
#include "PixelSolid.h"
#include "SmartImageCache.h"
#include "SmartImageLock.h"
#include "ilPixelRuns.h"
#include "ilSmartImageCheck.h"
#include "ilTile.h"

// Never destroyed: records are given back while the process ends.
PCoreChunkBlockAllocator& PageDataAllocator = *new PCoreChunkBlockAllocator(sizeof(PageData), 64);

namespace {

bool wholePage(const ilTile* tile)
{
    return !tile ||
           (tile->x == 0 && tile->y == 0 && tile->nx == PageData::kSide && tile->ny == PageData::kSide);
}

bool allEqual(const PageData* data, const ilTile* tile)
{
    return data->isBig() ? IsSolidBig(data->bigPixels(), tile) : IsSolidSmall(data->smallPixels(), tile);
}

SmartImageCache& cache()
{
    return *SmartImageCache::GetInstance();
}

} // namespace

bool ilCheckPageData(const PageData* data)
{
    if (!data)
        return false;
    if (data->m_signature == PageData::kAlive)
        return true;
    if (ilSmartImageCheck::active()) {
        ilSmartImageCheck::report("Pintaro: Invalid page -- Unrefed at %d (Sig - %8x)\n", data->m_stamp,
                                  data->m_signature);
        ilSmartImageCheck::fail();
    }
    return false;
}

PageData::PageData(int tag) : m_stamp(tag)
{
}

PageData::PageData(PageData* source, int tag) : m_stamp(tag)
{
    assert(SmartImageLock::held());
    ++source->m_lockCount;
    ++m_lockCount;
    setPixelSize(source->m_pixelSize);
    ilSmartImageCheck::verify(source->m_state == ValidInMem || source->m_state == Solid);

    // A page painted to one colour is copied as a solid value.  Not while a paint
    // operation is open: its pages are about to change again.
    if (source->m_scanMark == kOnScanList && !PaintOpsCount::InOperation() && !source->m_retained)
        source->ScanForMemory(nullptr);

    // The state is tested only now because the scan above may have turned the source Solid and
    // given its pixels back. The source's share count is not changed here.
    if (source->m_state == ValidInMem) {
        // Retained while memory is found for the copy, so that the search cannot
        // page the source out; afterwards it is the most recently used page.
        const bool holdSource = !source->m_retained;
        if (holdSource)
            source->ForceRetain();
        const bool allocated = cache().AllocPageData(this);
        if (holdSource) {
            source->m_retained = false;
            cache().RemoveFromLockedList(source);
            cache().AddToInMemList(source);
        }
        if (allocated) {
            if (isBig())
                Copy64K(bigPixels(), source->bigPixels());
            else
                Copy16K(smallPixels(), source->smallPixels());
        }
    } else if (source->m_state == Solid) {
        m_state = Solid;
        m_solidValue = source->m_solidValue;
    }
    m_stamp = tag;
    source->UnLock();
    UnLock();
}

PageData::~PageData()
{
    if (m_swapObject)
        cache().ReleaseSwapObject(this);
    m_seed.reset();
    m_pixels = nullptr;
    // Through a volatile access, so that the compiler keeps this store to an
    // object at the end of its life: stale pointers must find the mark.
    *const_cast<volatile uint32_t*>(&m_signature) = kDead;
}

void PageData::markReleased(int tag)
{
    *const_cast<volatile State*>(&m_state) = Released;
    *const_cast<volatile int32_t*>(&m_stamp) = tag;
}

void* PageData::operator new(std::size_t bytes)
{
    // The pool hands out records of exactly sizeof(PageData), so a larger request, as from a
    // derived class, is refused with bad_alloc.
    void* record = bytes <= sizeof(PageData) ? PageDataAllocator.alloc() : nullptr;
    if (!record)
        throw std::bad_alloc();
    return record;
}

void PageData::operator delete(void* p)
{
    PageDataAllocator.free(p);
}

int PageData::GetCount()
{
    return PageDataAllocator.numAllocated();
}

void PageData::setPixelSize(int pixelSize)
{
    m_pixelSize = pixelSize == 1 ? 1 : 4;
    m_pixelShift = pixelSize == 1 ? 0 : 2;
}

void PageData::ReadLock(int, int)
{
    ++m_lockCount;
}

void PageData::WriteLock(int, int)
{
    ++m_lockCount;
}

void PageData::UnLock()
{
    if (m_lockCount > 0)
        --m_lockCount;
}

void PageData::UnReadLock()
{
    UnLock();
}

void PageData::ForceRetain()
{
    assert(SmartImageLock::held());
    if (m_retained)
        return;
    m_retained = true;
    if (m_list == kBigList || m_list == kSmallList) {
        cache().RemoveFromInMemList(this);
        cache().AddToLockedList(this);
    }
    cache().RemoveFromScanList(this);
}

bool PageData::DontRetain()
{
    assert(SmartImageLock::held());
    if (!m_retained)
        return false;
    m_retained = false;
    if (m_scanMark == kRevertToSolid) {
        // Pixels lent for reading only: the solid value still held is the page.
        cache().FreePageData(this, nullptr);
        m_state = Solid;
    } else if (m_list == kLockedList) {
        cache().RemoveFromLockedList(this);
        cache().AddToInMemList(this);
        // The pixels may have been written while the page was retained, so the cached class is
        // dropped. Back on the scan list, the record can be classed again.
        m_transparency = kTransUnknown;
        cache().AddToScanList(this);
    }
    // While slots still share the record it lives on. Otherwise it is deleted below, and after a
    // result of true the caller must not touch it.
    if (m_shareCount > 0)
        return false;

    // Every slot let go while the page was retained.
    cache().RemoveFromScanList(this);
    cache().FreePageData(this, nullptr);
    m_seed.reset();
    UnLock();
    markReleased(m_stamp);
    delete this;
    return true;
}

void PageData::Pin()
{
    ++m_pinCount;
    ForceRetain();
}

bool PageData::Unpin()
{
    if (m_pinCount > 0)
        --m_pinCount;
    // With two pins the first Unpin leaves the page retained and the second ends it. Retains
    // themselves are not counted, so the last Unpin also ends one begun by ForceRetain.
    return m_pinCount < 1 && DontRetain();
}

int PageData::WalkPage(ilTile* tile, void** out)
{
    return m_retained ? 0 : CheckForSolid(tile, out);
}

int PageData::ScanForMemory(void** out)
{
    return m_retained ? 0 : checkForSolid(nullptr, out, false);
}

int PageData::CheckForSolid(ilTile* tile, void** out)
{
    return checkForSolid(tile, out, true);
}

int PageData::checkForSolid(ilTile* tile, void** out, bool classify)
{
    assert(SmartImageLock::held());
    ++m_lockCount;
    int result = 0;
    if (m_state == Solid) {
        result = 1;
    } else if (!wholePage(tile)) {
        // A part of a page only answers the question: even if its pixels are equal, the state, the
        // memory and the scan list stay as they are.
        result = m_state == ValidInMem && m_pixels && allEqual(this, tile);
    } else if (m_scanMark == kOnScanList) {
        if (m_state == ValidInMem && m_pixels && !m_retained && allEqual(this, nullptr)) {
            // Read before FreePageData gives the pixels back. The Solid state is set after that
            // call, once the value has been stored.
            const uint32_t value = isBig() ? bigPixels()[0] : smallPixels()[0];
            cache().FreePageData(this, out);
            m_solidValue = value;
            m_state = Solid;
            result = 1;
        } else if (classify) {
            // Has to come before the record leaves the scan list, since TestTransparency works out
            // a class only for a record that is on it.
            TestTransparency(nullptr);
        }
        cache().RemoveFromScanList(this);
    }
    UnLock();
    return result;
}

int PageData::TestTransparency(ilTile* tile)
{
    if (m_scanMark != kOnScanList || m_transparency != kTransUnknown)
        return m_transparency;
    ++m_lockCount;
    int result = kTransUnknown;
    if (m_state == ValidInMem && m_pixels) {
        result = isBig() ? TestTransBig(bigPixels(), tile) : kTransUnknown;
    } else if (m_state == Solid) {
        const uint32_t value = solidPixel();
        // Only alpha decides for colour: 0x00ffffff is clear, 0xff000000 is opaque, and 0x80ffffff
        // stays unknown.
        if (isBig())
            result = value < 0x01000000u ? kTransClear : (value >= 0xff000000u ? kTransOpaque : kTransUnknown);
        else
            result = value == 0 ? kTransClear : (value == 255 ? kTransOpaque : kTransUnknown);
    }
    // The class of a part says nothing about the rest of the page, so it is returned but not
    // cached.
    if (wholePage(tile))
        m_transparency = result;
    UnLock();
    return result;
}
