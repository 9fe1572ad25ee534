/*
 * Provides the default behaviour of an image: attributes, clipping and mapping of tiles, copies
 * between images, and pages built on demand. Most of it rests on getSubTile3D and setSubTile3D,
 * since copies, single pixels and page locks all reduce to those two calls. Methods that read the
 * size, type or layout members run resetCheck first, because these may be out of date until then.
 * The init and check helpers are meant for a derived reset, which fills in whatever was not set
 * explicitly and then calls the base reset.
 */
#include "ilImage.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "ilLockedTile.h"
#include "ilPage.h"
#include "ilTileIter.h"

namespace {

bool validSpace(ilCoordSpace space)
{
    return space >= ilSpaceOfImage && space <= ilLowerLeftTransposed;
}

// The range check guards the table lookup: a value outside the enumeration counts as not
// transposed.
bool isTransposed(ilCoordSpace space)
{
    return validSpace(space) && ilSpcIsTrans[space] != 0;
}

// Clips [origin, origin + extent) to [low, high); true when anything changed.
bool clipAxis(int& origin, int& extent, int low, int high)
{
    const int start = std::max(origin, low);
    const int end = std::min(origin + extent, high);
    const bool changed = start != origin || end - start != extent;
    origin = start;
    extent = end - start;
    return changed;
}

} // namespace

// setFill and the other setters refuse an attribute whose bit is not in m_allowed. Derived
// constructors add their own bits to these.
ilImage::ilImage()
{
    m_allowed |= ilAttrMinPixel | ilAttrMaxPixel | ilAttrMinMaxValue | ilAttrFill;
}

ilImage::~ilImage() = default;

const char* ilImage::getDefaultDescription() const
{
    return "Image";
}

const ilClassList* ilImage::getClassId() const
{
    return &classList;
}

void ilImage::reset()
{
    if (!isSet(ilAttrFill)) {
        // A fill with channels keeps its elements, its last one repeated over any
        // channels it lacks; without channels it starts from the minimum pixel.
        if (!m_fill.isEmpty())
            m_fill.convert(m_fill, m_type, m_size.c);
        else
            m_fill.convert(m_minPixel, m_type, 0);
    }
    // Takes the scalar limits from the limit pixels, so a derived reset has to bring those up to
    // date before it calls this one.
    if (!isSet(ilAttrMinMaxValue)) {
        m_minValue = m_minPixel.minElem();
        m_maxValue = m_maxPixel.maxElem();
    }
}

void ilImage::getSize(ilSize& size, ilCoordSpace space)
{
    resetCheck();
    size = m_size;
    // ilSpaceOfImage stands for the image's own space and is replaced before mapping.
    ilSpcMapSize(m_coordSpace, size, space == ilSpaceOfImage ? m_coordSpace : space);
}

int ilImage::getWidth()
{
    resetCheck();
    // m_size is kept in the image's own space. In a transposed space the axes are swapped, so a
    // stored size of 480 by 640 reports a width of 640.
    return isTransposed(m_coordSpace) ? m_size.y : m_size.x;
}

int ilImage::getHeight()
{
    resetCheck();
    return isTransposed(m_coordSpace) ? m_size.x : m_size.y;
}

ilStatus ilImage::setSize(int x, int y)
{
    // A refused width returns before the height is tried.
    ilStatus status = setAttribute(m_size.x, x, ilAttrWidth);
    if (status != ilOKAY)
        return status;
    return setAttribute(m_size.y, y, ilAttrHeight);
}

ilStatus ilImage::setCoordSpace(ilCoordSpace space)
{
    return setAttribute(m_coordSpace, space, ilAttrCoordSpace);
}

ilStatus ilImage::setColorModel(ilColorModel model)
{
    return setAttribute(m_colorModel, model, ilAttrColorModel);
}

ilStatus ilImage::setFill(const ilPixel& fill)
{
    if (!(m_allowed & ilAttrFill))
        return ilNOT_ALLOWED;
    // Setting the same value again does not mark the image as altered, which spares everything
    // that depends on it a new reset.
    if (fill == m_fill)
        return ilOKAY;
    m_fill = fill;
    return setAltered(ilAttrFill);
}

void ilImage::mapTile(ilCoordSpace from, ilTile& tile, ilCoordSpace to)
{
    uint32_t flip;
    int transposed;
    mapTile(from, tile, flip, transposed, to);
}

void ilImage::mapTile(ilCoordSpace from, ilTile& tile, uint32_t& flip, int& transposed, ilCoordSpace to)
{
    resetCheck();
    const ilCoordSpace target = to == ilSpaceOfImage ? m_coordSpace : to;
    const ilCoordSpace source = from == ilSpaceOfImage ? m_coordSpace : from;
    ilSize size = m_size;
    // The size has to be expressed in the target space before the tile is mapped, because a
    // flipped axis is measured from the far edge of the image.
    ilSpcMapSize(m_coordSpace, size, target);
    ilSpcMapTile(source, tile, flip, transposed, target, size);
}

// Trims the box in place to the image, widened by the page border on both sides when useBorder is
// set. For a width of 100, x = -5 and nx = 20 become 0 and 15; with a border of 2 they become -2
// and 17. A box that misses the image ends with an extent of zero or less. ilTILE_CLIPPED reports
// a change, not a failure.
ilStatus ilImage::clipTile(int& x, int& y, int& z, int& nx, int& ny, int& nz, int useBorder)
{
    resetCheck();
    const int bx = useBorder ? m_pageBorderX : 0;
    const int by = useBorder ? m_pageBorderY : 0;
    const int bz = useBorder ? m_pageBorderZ : 0;
    bool changed = clipAxis(x, nx, -bx, m_size.x + bx);
    changed |= clipAxis(y, ny, -by, m_size.y + by);
    changed |= clipAxis(z, nz, -bz, m_size.z + bz);
    return changed ? ilTILE_CLIPPED : ilOKAY;
}

ilStatus ilImage::setInput(ilImage* image, int index)
{
    if (index < 0 || index >= m_inputLimit)
        return ilNO_SUCH_INPUT;
    return setParent(image, index);
}

int ilImage::getNumInputs() const
{
    // Counts up to the highest index in use, so an unused slot below it is included.
    return std::max(getMaxIndex() + 1, 0);
}

// A channel list or offset means the caller picks raw channels, so the colour model is not
// considered. Otherwise the model named in the layout takes precedence over that of the other
// image.
bool ilImage::needsConversion(ilImage* other, const ilConfig* config) const
{
    if (config && (config->chanList || config->chanOffset != 0))
        return false;
    const ilColorModel theirs =
        config && config->colorModel != ilModelSameAsImage ? config->colorModel : other->getColorModel();
    return theirs != m_colorModel;
}

ilStatus ilImage::copyTargetStatus(ilImage* other)
{
    if (!other)
        return ilMISSING_TARGET;
    return resetCheck();
}

// The direction is set by fromOther: nonzero reads from other into this image, zero writes this
// image to other. Either way x, y, z belong to this image and ox, oy, oz to other.
ilStatus ilImage::copyTileCfg(int x, int y, int z, int nx, int ny, int nz, ilImage* other, int ox, int oy, int oz,
                              const ilConfig* config, int fromOther)
{
    const ilStatus status = copyTargetStatus(other);
    if (status != ilOKAY)
        return status;
    if (needsConversion(other, config))
        return copyConverted(x, y, z, nx, ny, nz, other, ox, oy, oz, config, fromOther);
    return copyBuffered(x, y, z, nx, ny, nz, other, ox, oy, oz, config, fromOther);
}

ilStatus ilImage::copyConverted(int x, int y, int z, int nx, int ny, int nz, ilImage* other, int ox, int oy,
                                int oz, const ilConfig* config, int fromOther)
{
    // Never hands the copy back to copyTileCfg, so two images of different models
    // cannot pass it to and fro.
    return copyBuffered(x, y, z, nx, ny, nz, other, ox, oy, oz, config, fromOther);
}

// Moves the box through a temporary buffer in this image's type and order: one image fills it, and
// the other takes it only if that succeeded. An empty box is a success and touches neither image.
ilStatus ilImage::copyBuffered(int x, int y, int z, int nx, int ny, int nz, ilImage* other, int ox, int oy, int oz,
                               const ilConfig* config, int fromOther)
{
    if (nx <= 0 || ny <= 0 || nz <= 0)
        return ilOKAY;
    ilConfig transfer(m_type, m_order, m_size.c);
    if (config) {
        transfer = *config;
        // Both sides must agree on what the buffer holds, so a layout of another type or order is
        // changed to this image's, and its coordinate space with it.
        if (transfer.type != m_type || transfer.order != m_order) {
            transfer.type = m_type;
            transfer.order = m_order;
            transfer.coordSpace = m_coordSpace;
        }
    }
    // Buffer channel k is this image's channel k and other's transfer channel k.
    // The count is stated, because 0 would mean other's count to other, and
    // the buffer holds this image's.
    const int chans = transfer.nchans > 0 ? transfer.nchans : m_size.c;
    transfer.nchans = chans;
    // This side gets no channel list or offset; the caller's selection applies to other alone.
    const ilConfig own(m_type, m_order, chans);
    // Widening the first factor makes the whole product 64-bit. A 10 by 10 by 1 box of four 8-bit
    // channels needs 400 bytes; a type without a size gives nothing to allocate and ends as
    // ilNOT_CONFIGURED.
    const int64_t bytes = ilDataSize(m_type, int64_t(nx) * ny * nz * chans);
    if (bytes <= 0)
        return ilNOT_CONFIGURED;
    // The buffer starts zeroed, so anything the reading side leaves unwritten is passed on as 0,
    // not as stray memory.
    const std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[size_t(bytes)]());
    if (!scratch)
        return ilOUT_OF_MEMORY;
    uint8_t* buffer = scratch.get();

    ilStatus status;
    if (fromOther) {
        // The buffer's origin and size equal those of the tile, so its first element is the first
        // pixel of the box.
        status = other->getSubTile3D(ox, oy, oz, nx, ny, nz, buffer, ox, oy, oz, nx, ny, nz, &transfer);
        if (status == ilOKAY)
            status = setSubTile3D(x, y, z, nx, ny, nz, buffer, x, y, z, nx, ny, nz, &own);
    } else {
        status = getSubTile3D(x, y, z, nx, ny, nz, buffer, x, y, z, nx, ny, nz, &own);
        if (status == ilOKAY)
            status = other->setSubTile3D(ox, oy, oz, nx, ny, nz, buffer, ox, oy, oz, nx, ny, nz, &transfer);
    }
    return status;
}

ilStatus ilImage::copyTile3D(int x, int y, int z, int nx, int ny, int nz, ilImage* other, int ox, int oy, int oz,
                             const int* chanList, int fromOther)
{
    if (!chanList)
        return copyTileCfg(x, y, z, nx, ny, nz, other, ox, oy, oz, nullptr, fromOther);
    // The layout below reads the members directly, so they must be current. The status can be
    // dropped here because the base copyTileCfg checks it again.
    resetCheck();
    const ilConfig layout(m_type, m_order, m_size.c, chanList, 0, m_coordSpace, ilModelSameAsImage);
    return copyTileCfg(x, y, z, nx, ny, nz, other, ox, oy, oz, &layout, fromOther);
}

ilStatus ilImage::fillTile3D(int, int, int, int, int, int, const void*, const ilConfig*, const ilTile*)
{
    return ilFILL_UNSUPPORTED;
}

// An empty pixel takes the image's type and channel count. One that already has them keeps them,
// and the read delivers in that form.
void ilImage::getPixel3D(int x, int y, int z, ilPixel& pixel)
{
    if (pixel.isEmpty())
        pixel.set(getType(), getNumChans());
    const ilConfig layout(pixel.getType(), ilInterleaved, pixel.getNumChans());
    getSubTile3D(x, y, z, 1, 1, 1, pixel.getData(), x, y, z, 1, 1, 1, &layout);
}

void ilImage::setPixel3D(int x, int y, int z, ilPixel& pixel)
{
    if (pixel.isEmpty())
        pixel.set(getType(), getNumChans());
    const ilConfig layout(pixel.getType(), ilInterleaved, pixel.getNumChans());
    setSubTile3D(x, y, z, 1, 1, 1, pixel.getData(), x, y, z, 1, 1, 1, &layout);
}

ilStatus ilImage::seekTile3D(int, int, int, int, int, int, const ilConfig*, ilSemaphore*, ilImage*)
{
    return ilNOT_ALLOWED;
}

void ilImage::evalXY(ilXYstruct<float>& out, const ilXYstruct<float>& in)
{
    out = in;
}

void ilImage::evalUV(ilXYstruct<float>& out, const ilXYstruct<float>& in)
{
    out = in;
}

int ilImage::hwEval(int)
{
    return 0;
}

ilImage* ilImage::getColorImg(ilColorModel, ilImage*)
{
    return this;
}

void ilImage::initColorModel(int general)
{
    if (!isSet(ilAttrColorModel))
        m_colorModel = ilDefaultColorModel(m_size.c, general != 0);
}

// Fills in the limits that were not set explicitly; force drops explicit ones first. The scalar
// limits come last because they are taken from the pixels.
void ilImage::initMinMax(int force)
{
    if (force)
        m_setMask &= ~uint32_t(ilAttrMinPixel | ilAttrMaxPixel | ilAttrMinMaxValue);
    // Held in the image's own type when it has one, which keeps the most channels
    // and the exact limits.
    const ilType type = m_type == ilNoType ? ilDouble : m_type;
    const int chans = std::max(m_size.c, 1);
    if (!isSet(ilAttrMinPixel)) {
        m_minPixel.set(type, chans);
        for (int k = 0; k < chans; ++k)
            m_minPixel.setElem(ilDataMin(m_type), k);
    }
    if (!isSet(ilAttrMaxPixel)) {
        m_maxPixel.set(type, chans);
        for (int k = 0; k < chans; ++k)
            m_maxPixel.setElem(ilDataMax(m_type), k);
    }
    if (!isSet(ilAttrMinMaxValue)) {
        m_minValue = m_minPixel.minElem();
        m_maxValue = m_maxPixel.maxElem();
    }
}

// A channel count of 0 chooses it from the order: one channel per page for ilSeparate, otherwise
// all of them. A 128 by 128 by 1 page of four 8-bit channels takes 65536 bytes. An explicitly set
// page size leaves everything here untouched.
void ilImage::initPageSize(int px, int py, int pz, int pc)
{
    if (isSet(ilAttrPageSize))
        return;
    m_pageSizeX = px;
    m_pageSizeY = py;
    m_pageSizeZ = pz;
    m_pageChans = pc > 0 ? pc : (m_order == ilSeparate ? 1 : m_size.c);
    m_pageByteSize = ilDataSize(m_type, int64_t(px) * py * pz * m_pageChans);
}

void ilImage::checkColorModel()
{
    // When model and channel count disagree, the count gives way if it was not set explicitly and
    // the model has a fitting one. Otherwise the image is marked with ilBAD_CHANNEL_COUNT.
    if (!ilColorModelAdmits(m_colorModel, m_size.c)) {
        const int fitting = ilColorModelChannels(m_colorModel);
        if (isSet(ilAttrChans) || fitting <= 0)
            m_status = ilBAD_CHANNEL_COUNT;
        else
            m_size.c = fitting;
    }
    if (m_order == ilInterleaved || m_order == ilSequential || m_order == ilSeparate) {
        m_pageChans = m_order == ilSeparate ? 1 : m_size.c;
        // The page's bytes follow its channel count: a base page sized for the
        // old count would be overrun when it is filled.
        m_pageByteSize = ilDataSize(m_type, int64_t(m_pageSizeX) * m_pageSizeY * m_pageSizeZ * m_pageChans);
    }
}

// Reports no pages of its own, although lockPageSet still serves requests by building a temporary
// copy for each.
int ilImage::hasPages()
{
    return 0;
}

// Builds one page per request by reading it through getSubTile3D. Every request gets its own
// status and a failure does not stop the ones after it; the return value is the last failure. A
// request outside the image is skipped with a null page and ilOKAY, so callers must check the page
// as well as the status.
ilStatus ilImage::lockPageSet(ilLockRequest* requests, int, int count)
{
    ilStatus result = resetCheck();
    if (result != ilOKAY)
        return result;
    for (int k = 0; k < count; ++k) {
        ilLockRequest& request = requests[k];
        request.status = ilOKAY;
        request.page = nullptr;
        // Origins may lie in the border below 0, because a page with a border starts before the
        // pixels it serves.
        if (request.x < -m_pageBorderX || request.x >= m_size.x || request.y < -m_pageBorderY ||
            request.y >= m_size.y || request.z < -m_pageBorderZ || request.z >= m_size.z || request.c < 0 ||
            request.c >= m_size.c)
            continue;

        std::unique_ptr<ilImagePage> page;
        ilStatus status = ilNOT_CONFIGURED;
        if (m_pageByteSize > 0) {
            page = std::make_unique<ilImagePage>(request.x, request.y, request.z, request.c, m_pageByteSize);
            status = ilOUT_OF_MEMORY;
            if (page->m_data) {
                // The request's channel is passed as the offset, so a page of separate channels
                // reads its own channel.
                const ilConfig layout(m_type, m_order, m_pageChans, nullptr, request.c);
                status = getSubTile3D(request.x, request.y, request.z, m_pageSizeX, m_pageSizeY, m_pageSizeZ,
                                      page->m_data, request.x, request.y, request.z, m_pageSizeX, m_pageSizeY,
                                      m_pageSizeZ, &layout);
            }
        }
        request.status = status;
        if (status == ilOKAY)
            request.page = page.release(); // given back in unlockPageSet
        else
            result = status;
    }
    return result;
}

// Pages came from release() in lockPageSet, so this delete is their end. Clearing the pointer
// makes a second unlock of the same request harmless.
void ilImage::unlockPageSet(ilLockRequest* requests, int count)
{
    // Base pages are read-only copies: nothing to write back.
    for (int k = 0; k < count; ++k) {
        delete requests[k].page;
        requests[k].page = nullptr;
    }
}

// Maps the box into the image's space, clips it without the border, and locks the pages that cover
// it. Null means the image itself could not be reset. When locking the pages fails, the tile is
// still returned, with the failure in m_status.
ilLockedTile* ilImage::lockTile3D(int x, int y, int z, int nx, int ny, int nz, const ilConfig* config, int mode)
{
    if (resetCheck() != ilOKAY)
        return nullptr;
    ilTile box(x, y, z, nx, ny, nz);
    if (config && config->coordSpace != ilSpaceOfImage)
        mapTile(config->coordSpace, box);
    clipTile(box.x, box.y, box.z, box.nx, box.ny, box.nz, 0);

    ilTileIter pages(box, m_pageSizeX, m_pageSizeY, m_pageSizeZ, m_pageChans, m_size.c, config, 0);
    pages.setPageBorder(m_pageBorderX, m_pageBorderY, m_pageBorderZ, 0);
    // The number of pages is known only after the iteration, and the tile needs it at
    // construction, so the requests are gathered here first.
    std::vector<ilLockRequest> origins;
    while (pages.more()) {
        ilLockRequest request;
        request.x = pages.x();
        request.y = pages.y();
        request.z = pages.z();
        request.c = pages.c();
        origins.push_back(request);
    }

    ilLockedTile* tile = new ilLockedTile(this, int(origins.size()));
    std::copy(origins.begin(), origins.end(), tile->m_requests);
    // 0x400 and 0x800 steer the tile, not the pages.
    tile->m_status = lockPageSet(tile->m_requests, mode & ~0xc00, tile->m_count);
    return tile;
}

// Locks one page as a set of one. A failure of the whole call takes precedence over the request's
// own status. A position outside the image gives null with ilOKAY.
ilPage* ilImage::lockPage(int x, int y, int z, int c, ilStatus& status, int mode)
{
    ilLockRequest request;
    request.x = x;
    request.y = y;
    request.z = z;
    request.c = c;
    const ilStatus result = lockPageSet(&request, mode, 1);
    status = result != ilOKAY ? result : ilStatus(request.status);
    return request.page;
}

// Rebuilds the request from the position stored in the page, so the caller need not keep it. Null
// is accepted, which suits the result of a failed lockPage.
void ilImage::unlockPage(ilPage* page)
{
    if (!page)
        return;
    ilLockRequest request;
    request.x = page->x;
    request.y = page->y;
    request.z = page->z;
    request.c = page->c;
    request.page = page;
    unlockPageSet(&request, 1);
}
