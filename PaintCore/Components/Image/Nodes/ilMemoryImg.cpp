/*
 * Keeps an image's pixels in one block, allocated here or supplied by the caller, and serves
 * reads, writes, fills, copies and page locks from it. Each of these first brings the image up to
 * date, because reset settles the attributes, sizes the block and, for a following image, reads
 * the input's pixels. Reads, writes and fills wrap both sides in ilConverter objects, whose
 * assignment moves the pixels. A copy instead hands the block to the other image as its transfer
 * buffer. Pixel changes are announced to children without making this image pending.
 */
#include "ilMemoryImg.h"

#include <cstring>

#include "ilConverter.h"
#include "ilLockedTile.h"
#include "ilPage.h"
#include "qoMemAllocator.h"

namespace {

// The layout a request names, with the image's own values where it names none.
struct BufferLayout {
    ilType type;
    ilOrder order;
    int nchans;
    const int* chanList;
    int chanOffset;
};

// A config field left at its zero or "none" value falls back to the image's own. The channel list
// is borrowed from config, so the result must not outlive it.
BufferLayout layoutOf(const ilConfig* config, ilType type, ilOrder order, int nchans)
{
    if (!config)
        return {type, order, nchans, nullptr, 0};
    return {config->type == ilNoType ? type : config->type, config->order == ilNoOrder ? order : config->order,
            config->nchans > 0 ? config->nchans : nchans, config->chanList, config->chanOffset};
}

bool namesSpace(const ilConfig* config)
{
    return config && config->coordSpace != ilSpaceOfImage;
}

} // namespace

ilMemoryImg::ilMemoryImg()
{
    initFixedAttributes(ilSize(0, 0, 1, 0), ilNoType, ilNoOrder);
}

ilMemoryImg::ilMemoryImg(const ilSize& size, ilType type, ilOrder order)
{
    initFixedAttributes(size, type, order);
}

// The caller keeps ownership: m_ownedSize becomes positive only for a block allocated in reset,
// and only such a block is freed. A null data pointer makes the first reset allocate one.
ilMemoryImg::ilMemoryImg(void* data, const ilSize& size, ilType type, ilOrder order)
{
    initFixedAttributes(size, type, order);
    m_data = static_cast<uint8_t*>(data);
}

// With follow set, the pixels are read again at each successful reset. Without it they are read
// once, here, although attributes not set explicitly still come from the input at later resets.
ilMemoryImg::ilMemoryImg(ilImage* input, int follow)
{
    initFixedAttributes(ilSize(0, 0, 1, 0), ilNoType, ilNoOrder);
    if (!input) {
        m_status = ilBAD_INPUT;
        return;
    }
    input->getSize(m_size, m_coordSpace);
    m_type = input->getType();
    m_order = input->getOrder();
    m_follow = follow;
    setInput(input, 0);
    SetSeedImage(input);
    // resetCheck has to come before readInput, since reset is what finds m_input and allocates
    // m_data.
    if (!follow && resetCheck() == ilOKAY)
        readInput();
}

// The fields are assigned directly, so their bits in m_setMask stay clear and an input may replace
// the values; a value stored through setAttribute sets its bit and is kept.
void ilMemoryImg::initFixedAttributes(const ilSize& size, ilType type, ilOrder order)
{
    m_classTag = 1;
    m_inputLimit = 1;
    m_coordSpace = ilLowerLeft;
    m_colorModel = ilModelFourChannel;
    m_allowed |= ilAttrType | ilAttrOrder | ilAttrWidth | ilAttrHeight | ilAttrChans | ilAttrDepth |
                 ilAttrCoordSpace | ilAttrColorModel;
    m_size = size;
    m_type = type;
    m_order = order;
}

ilMemoryImg::~ilMemoryImg()
{
    m_page.reset(); // before the block it describes
    freeOwnedBlock();
}

const char* ilMemoryImg::getDefaultDescription() const
{
    return "Memory";
}

const ilClassList* ilMemoryImg::getClassId() const
{
    return &classList;
}

// Counts channel elements, not whole pixels: 100 x 50 x 1 with 4 channels gives 20000. The first
// factor is widened so that the product is formed in 64 bits, and any dimension of zero or less
// gives 0.
int64_t ilMemoryImg::pixelCount() const
{
    if (m_size.x <= 0 || m_size.y <= 0 || m_size.z <= 0 || m_size.c <= 0)
        return 0;
    return int64_t(m_size.x) * m_size.y * m_size.z * m_size.c;
}

bool ilMemoryImg::isConfigured() const
{
    return m_type != ilNoType && m_order != ilNoOrder && pixelCount() > 0;
}

void ilMemoryImg::freeOwnedBlock()
{
    if (m_ownedSize > 0) {
        qoMemAllocator::free(m_data, size_t(m_ownedSize));
        m_data = nullptr;
        m_ownedSize = 0;
    }
}

// Fills in only the attributes not set on this image. The coordinate space is settled before the
// size is asked for, because the input reports its size in that space and a transposed one
// exchanges width and height.
void ilMemoryImg::takeAttributesFrom(ilImage* input)
{
    if (input->resetCheck() != ilOKAY)
        m_status = ilBAD_INPUT;
    if (!isSet(ilAttrColorModel))
        m_colorModel = input->getColorModel();
    if (!isSet(ilAttrType))
        m_type = input->getType();
    if (!isSet(ilAttrOrder))
        m_order = input->getOrder();
    if (!isSet(ilAttrCoordSpace))
        m_coordSpace = input->getCoordSpace();
    if (!isSet(ilAttrMinPixel))
        m_minPixel = input->getMinPixel();
    if (!isSet(ilAttrMaxPixel))
        m_maxPixel = input->getMaxPixel();
    if (!isSet(ilAttrFill))
        m_fill = input->getFill();
    ilSize size;
    input->getSize(size, m_coordSpace);
    if (!isSet(ilAttrWidth))
        m_size.x = size.x;
    if (!isSet(ilAttrHeight))
        m_size.y = size.y;
    if (!isSet(ilAttrDepth))
        m_size.z = size.z;
    if (!isSet(ilAttrChans))
        m_size.c = size.c;
}

void ilMemoryImg::reset()
{
    // A parent that is not an image gives null here and is treated like no input.
    m_input = dynamic_cast<ilImage*>(getParent(0));
    if (m_input) {
        takeAttributesFrom(m_input);
    } else {
        initColorModel(0);
        initMinMax(0);
    }
    checkColorModel();
    // The page size follows the channel count that checkColorModel settled.
    initPageSize(m_size.x, m_size.y, m_size.z, 0);
    // The page points into the block, so it is dropped before the block can be freed or replaced.
    m_page.reset();

    // Memory supplied by the caller is left alone. An owned block is replaced only when its byte
    // size changes, so its pixels survive other resets: going from 10 x 10 to 20 x 5 with the same
    // type and channels keeps the same block.
    if (!m_data || m_ownedSize > 0) {
        const int64_t needed = ilDataSize(m_type, pixelCount());
        if (needed != m_ownedSize) {
            freeOwnedBlock();
            if (needed > 0) {
                m_data = static_cast<uint8_t*>(qoMemAllocator::alloc(size_t(needed)));
                if (m_data) {
                    // A new block never shows what the memory held before.
                    std::memset(m_data, 0, size_t(needed));
                    m_ownedSize = needed;
                } else {
                    m_status = ilOUT_OF_MEMORY;
                }
            }
        }
    }

    if (!isConfigured()) {
        // An earlier failure (no usable input) stays the reason given.
        if (m_status == ilOKAY)
            m_status = ilNOT_CONFIGURED;
        return;
    }
    if (m_status != ilOKAY)
        return;
    ilImage::reset();
    if (m_follow && m_input)
        readInput();
}

// The layout is this image's own, including space and colour model, so the input delivers pixels
// ready to store. Writing straight into m_data avoids setSubTile3D, which would notify the
// children.
ilStatus ilMemoryImg::readInput()
{
    const ilConfig layout(m_type, m_order, m_size.c, nullptr, 0, m_coordSpace, m_colorModel);
    return m_input->getSubTile3D(0, 0, 0, m_size.x, m_size.y, m_size.z, m_data, 0, 0, 0, m_size.x, m_size.y,
                                 m_size.z, &layout);
}

// The memory must be large enough for the image's type and size. Passing null goes back to an
// owned block, allocated and zeroed at the next reset, which also drops a page describing the old
// memory.
ilStatus ilMemoryImg::setDataPtr(void* data)
{
    freeOwnedBlock();
    m_data = static_cast<uint8_t*>(data);
    return setAltered(ilAttrContents);
}

void ilMemoryImg::transferWithBuffer(bool reading, const void* data, const ilTile& requestBox,
                                     const ilTile& bufferBox, const ilConfig* config)
{
    ilTile request = requestBox;
    ilTile buffer = bufferBox;
    uint32_t flip = 0;
    int transposed = 0;
    // Both boxes arrive in the config's space and must be mapped together to stay aligned. The
    // flips and the transposition are taken once, from the request, and applied to the buffer
    // side.
    if (namesSpace(config)) {
        mapTile(config->coordSpace, request, flip, transposed);
        mapTile(config->coordSpace, buffer);
    }
    const BufferLayout layout = layoutOf(config, m_type, m_order, m_size.c);

    // The buffer side carries the request as its clip and the mirroring of the
    // request's space.
    ilConverter caller(data, layout.type, layout.order, layout.nchans, layout.chanList, buffer.nx, buffer.ny,
                       buffer.nz, buffer.x, buffer.y, buffer.z, layout.chanOffset);
    if (!request.isEmpty()) {
        caller.clipBox = request;
        caller.clip = 1;
    }
    caller.mirrorX = (flip & ilFlipX) ? 1 : 0;
    caller.mirrorY = (flip & ilFlipY) ? 1 : 0;
    caller.transposed = transposed;
    caller.resetStrides();

    ilConverter block(m_data, m_type, m_order, m_size.c, nullptr, m_size.x, m_size.y, m_size.z, 0, 0, 0, 0);
    // A write ends here, as there is nothing to store outside the image; only a read goes on to
    // the fill.
    if (!reading) {
        block = caller;
        return;
    }
    caller = block;
    // Outside the image every buffer channel takes the fill's element for the
    // image channel it holds.
    const ilTile image(0, 0, 0, m_size.x, m_size.y, m_size.z);
    // The image box is passed as the area to leave out, so the fill cannot overwrite pixels just
    // copied. For an image 100 wide and a request of 20 columns from x = 90, columns 90 to 99 come
    // from the block and 100 to 109 take the fill.
    const ilConverter fill(m_fill, &image, nullptr, 0);
    caller = fill;
}

ilStatus ilMemoryImg::getSubTile3D(int x, int y, int z, int nx, int ny, int nz, void* data, int bx, int by, int bz,
                                   int bnx, int bny, int bnz, const ilConfig* config)
{
    const ilStatus status = resetCheck();
    if (status != ilOKAY)
        return status;
    if (!data)
        return ilMISSING_TARGET;
    transferWithBuffer(true, data, ilTile(x, y, z, nx, ny, nz), ilTile(bx, by, bz, bnx, bny, bnz), config);
    return ilOKAY;
}

ilStatus ilMemoryImg::setSubTile3D(int x, int y, int z, int nx, int ny, int nz, const void* data, int bx, int by,
                                   int bz, int bnx, int bny, int bnz, const ilConfig* config)
{
    const ilStatus status = resetCheck();
    if (status != ilOKAY)
        return status;
    if (!data)
        return ilMISSING_TARGET;
    transferWithBuffer(false, data, ilTile(x, y, z, nx, ny, nz), ilTile(bx, by, bz, bnx, bny, bnz), config);
    // The pixels changed, not the attributes: the image stays clean.
    return setAltered(ilAttrDontMarkPending);
}

ilStatus ilMemoryImg::fillTile3D(int x, int y, int z, int nx, int ny, int nz, const void* value,
                                 const ilConfig* config, const ilTile* exclude)
{
    const ilStatus status = resetCheck();
    if (status != ilOKAY)
        return status;

    ilPixel pixel;
    if (!config) {
        pixel.set(m_type, m_size.c, value);
    } else {
        const BufferLayout layout = layoutOf(config, m_type, m_order, m_size.c);
        // A value already of the image's type keeps the config's channel count, so fewer channels
        // than the image has can be given. A value of another type is converted to the image's
        // type and full channel count.
        if (layout.type == m_type) {
            pixel.set(m_type, layout.nchans, value);
        } else {
            const ilPixel given(layout.type, layout.nchans, value);
            pixel.convert(given, m_type, m_size.c);
        }
    }

    ilTile box(x, y, z, nx, ny, nz);
    ilTile excluded;
    // Mapping changes a tile in place, so the caller's exclude box is copied first. It is in the
    // same space as the box and is mapped the same way.
    if (exclude)
        excluded = *exclude;
    if (namesSpace(config)) {
        mapTile(config->coordSpace, box);
        if (exclude)
            mapTile(config->coordSpace, excluded);
    }
    if (box.isEmpty())
        return ilOKAY;

    ilConverter destination(m_data, m_type, m_order, m_size.c, nullptr, m_size.x, m_size.y, m_size.z, 0, 0, 0, 0);
    // The destination spans the whole block and the box only clips it, so pixel addresses stay
    // relative to the image origin.
    destination.clipBox = box;
    destination.clip = 1;
    destination.resetStrides();
    const ilConverter source(pixel, exclude ? &excluded : nullptr, config ? config->chanList : nullptr,
                             config ? config->chanOffset : 0);
    destination = source;
    // Marking the image pending would make a following image read its input again at the next
    // reset and lose the pixels just filled.
    return setAltered(ilAttrDontMarkPending);
}

ilStatus ilMemoryImg::copyTileCfg(int x, int y, int z, int nx, int ny, int nz, ilImage* other, int ox, int oy,
                                  int oz, const ilConfig* config, int fromOther)
{
    ilStatus status = copyTargetStatus(other);
    if (status != ilOKAY)
        return status;
    if (needsConversion(other, config))
        return copyConverted(x, y, z, nx, ny, nz, other, ox, oy, oz, config, fromOther);

    // The pixel block itself is the buffer, so the layout must describe all of it.
    ilConfig layout(m_type, m_order, m_size.c, nullptr, 0, m_coordSpace);
    if (config) {
        // The layout below claims all m_size.c channels, so a shorter list would be read past its
        // end: 3 entries for a 4-channel image are refused. A list with nchans of 0 is taken to
        // cover every channel.
        if (config->chanList && config->nchans > 0 && config->nchans < m_size.c)
            return ilNOT_ALLOWED;
        layout = *config;
        // Type, order and space must describe m_data as it is stored; what survives from config is
        // mainly the channel mapping.
        layout.type = m_type;
        layout.order = m_order;
        layout.coordSpace = m_coordSpace;
        layout.nchans = m_size.c;
    }

    int cx = x, cy = y, cz = z, cnx = nx, cny = ny, cnz = nz;
    const bool clipped = clipTile(cx, cy, cz, cnx, cny, cnz, 0) != ilOKAY;
    // Other's coordinates of the clipped box, and of the whole block.
    const int sx = ox + cx - x, sy = oy + cy - y, sz = oz + cz - z;
    // With x = -5, ox = 20 and nx = 30, and this image at least 25 wide, the clipped box starts at
    // 0 with 25 columns. Pixel 0 of the block then lies at 25 in other, and columns 20 to 24 of
    // other have no source pixel here.
    const int px = ox - x, py = oy - y, pz = oz - z;
    const bool overlaps = cnx > 0 && cny > 0 && cnz > 0;

    if (fromOther) {
        if (!overlaps)
            return ilOKAY;
        status = other->getSubTile3D(sx, sy, sz, cnx, cny, cnz, m_data, px, py, pz, m_size.x, m_size.y, m_size.z,
                                     &layout);
        if (status != ilOKAY)
            return status;
        return setAltered(ilAttrDontMarkPending);
    }

    if (overlaps) {
        status = other->setSubTile3D(sx, sy, sz, cnx, cny, cnz, m_data, px, py, pz, m_size.x, m_size.y,
                                     m_size.z, &layout);
        if (status != ilOKAY)
            return status;
    }
    // The part of the box outside this image takes its fill; a box wholly inside
    // leaves nothing to fill.
    if (clipped && nx > 0 && ny > 0 && nz > 0) {
        // A fill whose channel count differs from the image's cannot be described by this layout,
        // so a null value, meaning zeros, is passed in its place.
        const bool fillFits = m_fill.getNumChans() == m_size.c;
        ilConfig fillLayout = layout;
        fillLayout.type = fillFits ? m_fill.getType() : m_type;
        // The whole block is excluded rather than the clipped box, which comes to the same within
        // the request and protects the pixels just written.
        const ilTile covered(px, py, pz, m_size.x, m_size.y, m_size.z);
        status = other->fillTile3D(ox, oy, oz, nx, ny, nz, fillFits ? m_fill.getData() : nullptr, &fillLayout,
                                   &covered);
        if (status != ilOKAY)
            return status;
    }
    return setAltered(ilAttrDontMarkPending);
}

// A request outside the image is not an error: its status is ilOKAY and its page null, so callers
// must test the page. When the reset fails, the requests are left untouched.
ilStatus ilMemoryImg::lockPageSet(ilLockRequest* requests, int, int count)
{
    const ilStatus status = resetCheck();
    if (status != ilOKAY)
        return status;
    for (int k = 0; k < count; ++k) {
        ilLockRequest& request = requests[k];
        request.status = ilOKAY;
        request.page = nullptr;
        const bool inside = request.x >= 0 && request.x < m_size.x && request.y >= 0 && request.y < m_size.y &&
                            request.z >= 0 && request.z < m_size.z && request.c >= 0 && request.c < m_size.c;
        if (!inside)
            continue;
        // The whole image is one page, lent until the next reset.
        if (!m_page)
            m_page = std::make_unique<ilPage>(0, 0, 0, 0, m_data);
        // The image keeps ownership, and every request inside it gets this same page, whatever its
        // origin or channel.
        request.page = m_page.get();
    }
    return ilOKAY;
}

// Nothing is counted when a page is lent, so there is nothing to give back.
void ilMemoryImg::unlockPageSet(ilLockRequest*, int)
{
}

ilStatus ilMemoryImg::MergeChangesIntoSeed()
{
    if (!m_seed)
        return ilNO_SEED;
    // Brings m_size up to date before it is used as the box to copy.
    resetCheck();
    // The seed does the copying, pulling from this image because fromOther is 1, with both boxes
    // starting at the origin.
    return m_seed->copyTileCfg(0, 0, 0, m_size.x, m_size.y, m_size.z, this, 0, 0, 0, nullptr, 1);
}
