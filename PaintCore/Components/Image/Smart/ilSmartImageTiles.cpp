// The tile operations of ilSmartImage: reading, writing, filling and copying
// boxes page by page, and direct page locks.

#include "ilSmartImage.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <new>
#include <typeinfo>

#include "PageIterator.h"
#include "PageWrapper.h"
#include "SmartImageLock.h"
#include "ilConstImg.h"
#include "ilLockedTile.h"
#include "ilPage.h"
#include "ilPageGeometry.h"
#include "ilSmartImageCheck.h"
#include "ilVQMemoryImg.h"

namespace {

constexpr int kPage = 128;
constexpr int kWriteRequest = 0x200;

// A page lent by lockPageSet: it remembers the record it pinned, so that the
// unlock reaches that record even when the slot has taken other data meanwhile.
// Lent pages come and go with every stamp: their memory is kept on a free list
// under the page lock instead of the heap's, and each is still made and
// destroyed (marked dead) as any page record.
class SmartImagePage final : public ilPage {
public:
    SmartImagePage(int x, int y, int c, PageData* data)
        : ilPage(x, y, 0, c, static_cast<uint8_t*>(data->m_pixels)), m_pageData(data)
    {
    }

    static void* operator new(std::size_t bytes);
    static void operator delete(void* p);

    PageData* m_pageData;
};

// The free list of lent pages' memory; touched only under the page lock.  The
// list stays reachable from here, so memory kept at exit is not a leak.
union SpareLentPage {
    SpareLentPage* next;
    alignas(SmartImagePage) unsigned char bytes[sizeof(SmartImagePage)];
};
SpareLentPage* g_spareLentPages = nullptr;
int g_spareLentPageCount = 0;
// More lent pages at once than this is rare; their memory goes back to the heap.
constexpr int kMaxSpareLentPages = 256;

void* SmartImagePage::operator new([[maybe_unused]] std::size_t bytes)
{
    assert(SmartImageLock::held() && bytes == sizeof(SmartImagePage));
    if (SpareLentPage* spare = g_spareLentPages) {
        g_spareLentPages = spare->next;
        --g_spareLentPageCount;
        return spare;
    }
    return ::operator new(sizeof(SpareLentPage));
}

void SmartImagePage::operator delete(void* p)
{
    assert(SmartImageLock::held());
    if (g_spareLentPageCount >= kMaxSpareLentPages) {
        ::operator delete(p);
        return;
    }
    SpareLentPage* spare = static_cast<SpareLentPage*>(p);
    spare->next = g_spareLentPages;
    g_spareLentPages = spare;
    ++g_spareLentPageCount;
}

// The part of box over the page at (px, py), in x and y; z as in box.
ilTile partOnPage(const ilTile& box, int px, int py)
{
    const ilTile xy(ilTile(box.x, box.y, 0, box.nx, box.ny, 1), ilTile(px, py, 0, kPage, kPage, 1));
    return ilTile(xy.x, xy.y, box.z, xy.nx, xy.ny, box.nz);
}

ilTile shifted(const ilTile& box, int dx, int dy, int dz)
{
    return ilTile(box.x + dx, box.y + dy, box.z + dz, box.nx, box.ny, box.nz);
}

bool originInRange(int x, int y)
{
    return x >= -kCoordinateLimit && x <= kCoordinateLimit && y >= -kCoordinateLimit && y <= kCoordinateLimit;
}

bool withinLimits(const ilTile& box)
{
    return box.x >= -kCoordinateLimit && box.y >= -kCoordinateLimit &&
           int64_t(box.x) + box.nx <= kCoordinateLimit && int64_t(box.y) + box.ny <= kCoordinateLimit;
}

bool namesOtherSpace(const ilConfig* config, ilCoordSpace own)
{
    return config && config->coordSpace != ilSpaceOfImage && config->coordSpace != own;
}

// A copy of config for the pages, whose boxes are already in the image's space.
ilConfig inImageSpace(const ilConfig* config)
{
    ilConfig copy = *config;
    copy.coordSpace = ilSpaceOfImage;
    return copy;
}

// Runs copy, which touches no page memory but data's pixels (null data for
// none), outside the page lock when lock is the thread's only hold: the record
// is pinned meanwhile, so that it is neither paged out, made solid nor freed,
// while other threads go on with their pages.  The page slots copy leaves to
// its caller stay where they are: the table drops slots only when its bounds
// are cut, which no tile operation does.
template <class Copy>
ilStatus copyAside(SmartImageLock& lock, PageData* data, Copy&& copy)
{
    if (!lock.canRelease())
        return copy();
    const bool pin = data && data->m_state == PageData::ValidInMem;
    if (pin)
        data->Pin();
    ilStatus result;
    {
        SmartImageLock::Released released(lock);
        result = copy();
    }
    if (pin)
        data->Unpin();
    return result;
}

} // namespace

ilStatus ilSmartImage::convertFill(const void* value, const ilConfig* config, uint32_t& word)
{
    word = 0;
    const int bytes = m_size.c == 1 ? 1 : 4;
    if (!config) {
        if (value)
            std::memcpy(&word, value, size_t(bytes));
        return ilOKAY;
    }
    // The value goes through the config into one pixel of this image's layout.
    qo::Reference<ilVQMemoryImg> pixel(new ilVQMemoryImg(&word, ilSize(1, 1, 1, m_size.c), ilUChar, ilInterleaved));
    const ilConfig layout = inImageSpace(config);
    const ilStatus status = pixel->fillTile3D(0, 0, 0, 1, 1, 1, value, &layout, nullptr);
    pixel->setDataPtr(nullptr);
    return status;
}

ilStatus ilSmartImage::fillTile3D(int x, int y, int z, int nx, int ny, int nz, const void* value,
                                  const ilConfig* config, const ilTile* exclude)
{
    SmartImageLock lock;
    checkSignatures();
    resetCheck();
    ConformTile(x, y, nx, ny);
    if (nx < 1 || ny < 1 || nz < 1) {
        m_status = ilOKAY;
        return ilOKAY;
    }
    ilTile box(x, y, z, nx, ny, nz);
    const bool hasExclude = exclude && exclude->nx != 0 && exclude->ny != 0 && exclude->nz != 0;
    ilTile excluded = hasExclude ? *exclude : ilTile();
    if (namesOtherSpace(config, m_coordSpace)) {
        mapTile(config->coordSpace, box);
        if (hasExclude)
            mapTile(config->coordSpace, excluded);
    }
    if (hasExclude && !excluded.isEmpty() && excluded.contains(box)) {
        m_status = ilOKAY;
        return ilOKAY;
    }
    m_changedRegion = ilTileUnion(m_changedRegion, box);

    // A whole page becomes a solid page when the value fills every channel.
    bool solidPages = true;
    if (config) {
        const int chans = config->nchans > 0 ? config->nchans : m_size.c;
        solidPages = chans == m_size.c;
        for (int k = 0; k < chans && solidPages; ++k) {
            const int channel = config->imageChannel(k);
            solidPages = channel >= 0 && channel < m_size.c;
        }
    }
    const ilConfig pageLayout = config ? inImageSpace(config) : ilConfig();
    const ilConfig* pageConfig = config ? &pageLayout : nullptr;

    ilStatus result = ilOKAY;
    bool visited = false;
    bool haveWord = false;
    uint32_t word = 0;
    {
        PageIterator pages(&m_pageTable, box.x, box.y, box.nx, box.ny, 1, 0);
        PageWrapper wrapper;
        int px = 0, py = 0;
        while (SmartImgPage* page = pages.GetNext(px, py)) {
            visited = true;
            const ilTile part = partOnPage(box, px, py);
            ilTile cut;
            bool hasCut = false;
            if (hasExclude) {
                if (!excluded.isEmpty() && excluded.contains(part))
                    continue;
                cut = ilTile(part, excluded);
                hasCut = !cut.isEmpty();
            }
            if (part.nx == kPage && part.ny == kPage && part.nz > 0 && !hasCut && solidPages) {
                if (!haveWord) {
                    result = convertFill(value, config, word);
                    haveWord = true;
                    if (result != ilOKAY)
                        break;
                }
                result = page->Realize(SmartImgPage::kOverwriteSolid);
                if (result != ilOKAY)
                    break;
                page->FillPage(word);
                continue;
            }
            result = wrapper.NextPage(*page, SmartImgPage::kModify);
            if (result != ilOKAY)
                break;
            const ilTile rel = shifted(part, -px, -py, 0);
            const ilTile relCut = shifted(cut, -px, -py, 0);
            result = wrapper.image()->fillTile3D(rel.x, rel.y, rel.z, rel.nx, rel.ny, rel.nz, value, pageConfig,
                                                 hasCut ? &relCut : nullptr);
            if (result != ilOKAY)
                break;
        }
    }
    if (visited) {
        if (hasExclude && !m_bounds.isEmpty() && box.contains(m_bounds)) {
            SetBounds_(ilTile(excluded, m_bounds), 1);
        } else {
            m_shrinkPending = 1;
            setAltered(ilAttrContents);
        }
    }
    AddToBounds_(box);
    m_status = result;
    return result;
}

ilStatus ilSmartImage::getSubTile3D(int x, int y, int z, int nx, int ny, int nz, void* data, int bx, int by,
                                    int bz, int bnx, int bny, int bnz, const ilConfig* config)
{
    SmartImageLock lock;
    checkSignatures();
    if (nx <= 0 || ny <= 0 || nz <= 0)
        return ilOKAY;
    if (!data)
        return ilMISSING_TARGET;
    resetCheck();
    ilTile request(x, y, z, nx, ny, nz);
    ilTile buffer(bx, by, bz, bnx, bny, bnz);
    const bool otherSpace = namesOtherSpace(config, m_coordSpace);
    if (otherSpace) {
        mapTile(config->coordSpace, request);
        mapTile(config->coordSpace, buffer);
        if (request.isEmpty())
            return ilOKAY;
    }
    ilStatus result = ilOKAY;
    if (!withinLimits(request)) {
        // No page lies beyond the limits: the fill stands there.
        qo::Reference<ilConstImg> fill(new ilConstImg(m_fill));
        result = fill->getSubTile3D(x, y, z, nx, ny, nz, data, bx, by, bz, bnx, bny, bnz, config);
        if (result != ilOKAY)
            return result;
    }

    PageIterator pages(&m_pageTable, request.x, request.y, request.nx, request.ny, 0, 1);
    PageWrapper wrapper;
    int px = 0, py = 0;
    while (SmartImgPage* page = pages.GetNext(px, py)) {
        result = wrapper.NextPage(*page, config, SmartImgPage::kRead);
        if (result != ilOKAY)
            break;
        ilTile part = shifted(partOnPage(request, px, py), -px, -py, 0);
        ilTile relBuffer = shifted(buffer, -px, -py, 0);
        if (otherSpace) {
            // Back into the caller's space, as seen from the page.
            wrapper.image()->mapTile(ilLowerLeft, part, config->coordSpace);
            wrapper.image()->mapTile(ilLowerLeft, relBuffer, config->coordSpace);
        }
        result = copyAside(lock, page->data(), [&] {
            return wrapper.image()->getSubTile3D(part.x, part.y, part.z, part.nx, part.ny, part.nz, data,
                                                 relBuffer.x, relBuffer.y, relBuffer.z, relBuffer.nx, relBuffer.ny,
                                                 relBuffer.nz, config);
        });
        if (result != ilOKAY)
            break;
    }
    return result;
}

ilStatus ilSmartImage::setSubTile3D(int x, int y, int z, int nx, int ny, int nz, const void* data, int bx, int by,
                                    int bz, int bnx, int bny, int bnz, const ilConfig* config)
{
    SmartImageLock lock;
    checkSignatures();
    resetCheck();
    ConformTile(x, y, nx, ny);
    if (nx < 1 || ny < 1 || nz < 1)
        return ilOKAY;
    if (!data)
        return ilMISSING_TARGET;
    ilTile box(x, y, z, nx, ny, nz);
    ilTile buffer(bx, by, bz, bnx, bny, bnz);
    const bool otherSpace = namesOtherSpace(config, m_coordSpace);
    if (otherSpace) {
        mapTile(config->coordSpace, box);
        mapTile(config->coordSpace, buffer);
    }
    m_changedRegion = ilTileUnion(m_changedRegion, box);

    ilStatus result = ilOKAY;
    {
        PageIterator pages(&m_pageTable, box.x, box.y, box.nx, box.ny, 1, 1);
        PageWrapper wrapper;
        int px = 0, py = 0;
        while (SmartImgPage* page = pages.GetNext(px, py)) {
            const ilTile part = partOnPage(box, px, py);
            // The old pixels may go only when the buffer replaces all of them;
            // without a config every byte of each pixel comes from the buffer.
            const bool whole = part.nx == kPage && part.ny == kPage && buffer.contains(part);
            const int mode = !whole ? SmartImgPage::kModify
                             : config ? SmartImgPage::kOverwrite
                                      : SmartImgPage::kReplaceAll;
            result = wrapper.NextPage(*page, mode);
            if (result != ilOKAY)
                break;
            if (!ilSmartImageCheck::verify(wrapper.isMemoryImage())) {
                result = ilNOT_ALLOWED;
                break;
            }
            ilTile rel = shifted(part, -px, -py, 0);
            ilTile relBuffer = shifted(buffer, -px, -py, 0);
            if (otherSpace) {
                wrapper.image()->mapTile(ilLowerLeft, rel, config->coordSpace);
                wrapper.image()->mapTile(ilLowerLeft, relBuffer, config->coordSpace);
            }
            result = copyAside(lock, page->data(), [&] {
                return wrapper.image()->setSubTile3D(rel.x, rel.y, rel.z, rel.nx, rel.ny, rel.nz, data,
                                                     relBuffer.x, relBuffer.y, relBuffer.z, relBuffer.nx,
                                                     relBuffer.ny, relBuffer.nz, config);
            });
            page->MergeWithPotentialDuplicate();
            if (result != ilOKAY)
                break;
        }
    }
    if (result == ilOKAY)
        AddToBounds_(box);
    m_status = result;
    return result;
}

ilStatus ilSmartImage::copyTileCfg(int x, int y, int z, int nx, int ny, int nz, ilImage* other, int ox, int oy,
                                   int oz, const ilConfig* config, int fromOther)
{
    SmartImageLock lock;
    checkSignatures();
    if (!other)
        return ilMISSING_TARGET;
    if (nx < 1 || ny < 1 || nz < 1)
        return ilOKAY;
    resetCheck();
    const int dx = ox - x, dy = oy - y, dz = oz - z;

    // The page memory as the other image is to see it.
    ilConfig transfer;
    const ilConfig* conversion = nullptr;
    if (config) {
        transfer = *config;
        transfer.type = m_type;
        transfer.order = m_order;
        transfer.nchans = config->nchans > 0 ? config->nchans : m_size.c;
        transfer.coordSpace = ilSpaceOfImage;
        conversion = &transfer;
    } else if (other->getNumChans() != m_size.c || other->getType() != m_type || other->getOrder() != m_order ||
               other->getCoordSpace() != m_coordSpace) {
        transfer = ilConfig(m_type, m_order, m_size.c);
        conversion = &transfer;
    }
    const bool share = isSmartImage(other) && dx % kPage == 0 && dy % kPage == 0 && !config &&
                       other->getNumChans() == m_size.c;

    const ilTile box(x, y, z, nx, ny, nz);
    const ilStatus result = fromOther ? copyIntoThis(box, other, dx, dy, dz, conversion, share)
                                      : copyOutOf(box, other, dx, dy, dz, conversion);
    m_status = result;
    return result;
}

ilStatus ilSmartImage::copyIntoThis(const ilTile& requested, ilImage* other, int dx, int dy, int dz,
                                    const ilConfig* transfer, bool share)
{
    ilTile box = requested;
    ConformTile(box.x, box.y, box.nx, box.ny);
    if (box.isEmpty())
        return ilOKAY;
    m_changedRegion = ilTileUnion(m_changedRegion, box);
    SmartImage* theirTable = share ? &isSmartImage(other)->pageTable() : nullptr;

    ilStatus result = ilOKAY;
    {
        PageIterator pages(&m_pageTable, box.x, box.y, box.nx, box.ny, 1, 1);
        PageWrapper wrapper;
        int px = 0, py = 0;
        while (SmartImgPage* page = pages.GetNext(px, py)) {
            const ilTile part = partOnPage(box, px, py);
            SmartImgPage* theirs = nullptr;
            if (theirTable && originInRange(px + dx, py + dy))
                theirs = theirTable->FindPageFromOrigin(px + dx, py + dy, 0);
            // A pinned record may be written outside the page lock right now:
            // shared, its later pixels would show through here.  It is copied.
            const bool shareable = theirs && theirs->data() && theirs->data()->m_pinCount == 0;
            if (shareable && part.nx == kPage && part.ny == kPage && part.nz > 0) {
                // Whole pages are shared copy-on-write; the lock moves with the
                // data so that the iterator's unlock stays balanced.
                page->UnLock();
                page->Reference(theirs->data());
                page->WriteLock(0, 0);
                continue;
            }
            const int transparency = page->data()->m_transparency;
            result = wrapper.NextPage(*page, SmartImgPage::kModify);
            if (result != ilOKAY)
                break;
            PageData* data = page->data();
            if (!ilSmartImageCheck::verify(data->m_state == PageData::ValidInMem && data->m_pixels)) {
                result = ilNOT_ALLOWED;
                break;
            }
            // Retained so that reading the other image cannot page this one out.
            const bool hold = !data->m_retained;
            if (hold)
                data->ForceRetain();
            result = other->getSubTile3D(part.x + dx, part.y + dy, part.z + dz, part.nx, part.ny, part.nz,
                                         data->m_pixels, px + dx, py + dy, dz, kPage, kPage, 1, transfer);
            if (hold)
                data->DontRetain();
            if (theirs && theirs->data() && theirs->data()->m_transparency == transparency)
                data->m_transparency = transparency;
            page->MergeWithPotentialDuplicate();
            if (result != ilOKAY)
                break;
        }
    }
    AddToBounds_(box);
    return result;
}

ilStatus ilSmartImage::copyOutOf(const ilTile& requested, ilImage* other, int dx, int dy, int dz,
                                 const ilConfig* transfer)
{
    ilTile box = requested;
    const ilTile bounds = m_bounds;
    if (bounds.isEmpty() || !bounds.contains(box)) {
        // What lies outside the bounds is the fill.
        const ilTile covered = shifted(bounds, dx, dy, dz);
        ilPixel fill;
        fill.convert(m_fill, m_type, m_size.c);
        const ilStatus status = other->fillTile3D(box.x + dx, box.y + dy, box.z + dz, box.nx, box.ny, box.nz,
                                                  fill.getData(), transfer, bounds.isEmpty() ? nullptr : &covered);
        if (status != ilOKAY)
            return status;
        box = ilTile(box, bounds);
        if (box.isEmpty())
            return ilOKAY;
    }

    PageIterator pages(&m_pageTable, box.x, box.y, box.nx, box.ny, 0, 1);
    PageWrapper wrapper;
    int px = 0, py = 0;
    ilStatus result = ilOKAY;
    while (SmartImgPage* page = pages.GetNext(px, py)) {
        result = wrapper.NextPage(*page, SmartImgPage::kRead);
        if (result != ilOKAY)
            break;
        const ilTile part = shifted(partOnPage(box, px, py), dx, dy, dz);
        PageData* data = page->data();
        if (data->m_state == PageData::ValidInMem && data->m_pixels) {
            const bool hold = !data->m_retained;
            if (hold)
                data->ForceRetain();
            result = other->setSubTile3D(part.x, part.y, part.z, part.nx, part.ny, part.nz, data->m_pixels, px + dx,
                                         py + dy, dz, kPage, kPage, 1, transfer);
            if (hold)
                data->DontRetain();
        } else if (data->m_state == PageData::Solid) {
            const uint32_t value = data->solidPixel();
            result = other->fillTile3D(part.x, part.y, part.z, part.nx, part.ny, part.nz, &value, transfer, nullptr);
        } else {
            ilSmartImageCheck::fail();
            result = ilNOT_ALLOWED;
        }
        if (result != ilOKAY)
            break;
    }
    return result;
}

ilStatus ilSmartImage::seekTile3D(int x, int y, int z, int nx, int ny, int nz, const ilConfig* config,
                                  ilSemaphore* semaphore, ilImage* requester)
{
    SmartImageLock lock;
    resetCheck();
    return ilImage::seekTile3D(x, y, z, nx, ny, nz, config, semaphore, requester);
}

int ilSmartImage::hasPages()
{
    return 0;
}

ilStatus ilSmartImage::lockPageSet(ilLockRequest* requests, int mode, int count)
{
    SmartImageLock lock;
    if (!checkSignatures())
        return ilOKAY;
    const bool write = (mode & kWriteRequest) != 0;
    ilStatus result = ilOKAY;
    for (int k = 0; k < count; ++k) {
        ilLockRequest& request = requests[k];
        request.page = nullptr;
        int ox = 0, oy = 0;
        SmartImgPage::FindOrigin(request.x, request.y, ox, oy);
        if (!originInRange(ox, oy)) {
            request.status = ilNOT_ALLOWED;
            result = ilNOT_ALLOWED;
            continue;
        }
        SmartImgPage* page = m_pageTable.recentPage(ox, oy);
        if (!page)
            page = m_pageTable.FindPageFromOrigin(ox, oy, 1);
        const ilTile box(ox, oy, 0, kPage, kPage, 1);
        // Only a write can change what the image holds: a page lent for
        // reading leaves the bounds as they are.  A page locked again lies in
        // both boxes already.
        if (write) {
            if (!boundsHold(box))
                AddToBounds_(box);
            page->WriteLock(0, 0);
            if (!m_changedRegion.contains(box))
                m_changedRegion = ilTileUnion(m_changedRegion, box);
        } else {
            page->ReadLock(0, 0);
        }
        ilStatus status = page->Realize(write ? SmartImgPage::kModify : SmartImgPage::kRead);
        if (!write) {
            // The temporary read lock becomes the lock the page is held by.
            page->UnReadLock();
            page->WriteLock(0, 0);
        }
        PageData* data = page->data();
        if (status == ilOKAY && data->m_state == PageData::Solid) {
            if (write) {
                status = ilOUT_OF_MEMORY;
            } else {
                const int transparency = data->m_transparency;
                status = page->MakeInMemFromSolid();
                data->m_transparency = transparency;
                // Lent for reading: back to the solid value when the retain ends.
                data->m_scanMark = PageData::kRevertToSolid;
            }
        }
        if (status != ilOKAY) {
            page->UnLock();
            request.status = status;
            result = status;
            continue;
        }
        data->Pin();
        // Pixels lent for writing never revert to the old solid value.
        if (write && data->m_scanMark == PageData::kRevertToSolid)
            data->m_scanMark = PageData::kOffScanList;
        request.page = new SmartImagePage(ox, oy, data->m_pixelSize, data);
        request.status = ilOKAY;
    }
    return result;
}

void ilSmartImage::unlockPageSet(ilLockRequest* requests, int count)
{
    SmartImageLock lock;
    checkSignatures();
    for (int k = 0; k < count; ++k) {
        ilLockRequest& request = requests[k];
        if (!request.page || typeid(*request.page) != typeid(SmartImagePage))
            continue;
        SmartImagePage* page = static_cast<SmartImagePage*>(request.page);
        PageData* data = page->m_pageData;
        if (ilCheckPageData(data)) {
            const bool destroyed = data->Unpin();
            if (!destroyed)
                data->UnLock();
        }
        delete page;
        request.page = nullptr;
    }
}
