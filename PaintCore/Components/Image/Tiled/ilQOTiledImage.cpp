/*
 * Gives a store of 128 x 128 tiles the tile operations of the image library. Pixel operations
 * first pass checkUsable; reads then end in readRect, writes in writeRect or fillRect, which
 * convert the tiles they touch before storing, because pixels go only into filled tiles. Copies
 * between images run through a block buffer, or page by page from a matching smart image, and
 * copyTileCfg ends copies into this image by turning uniform tiles solid or empty again. The fill
 * lives in the base class, in m_fillPixel and in the tiled image, and setFill keeps the three in
 * step.
 */
#include "ilQOTiledImage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "ilConfig.h"
#include "ilLockedTile.h"
#include "ilPage.h"
#include "ilSmartImage.h"
#include "ilTileComposeIter.h"

using qoTiledImage::Rect;
using qoTiledImage::Tile;

namespace {

// The attributes every tiled image may change besides the base ones: width,
// height, channels, depth, coordinate space and colour model.
constexpr uint32_t kTiledAllowed = 0x7e0;

bool sameOrigin(const ilTile& box, int x, int y)
{
    return box.x == x && box.y == y;
}

} // namespace

ilQOTiledImage::ilQOTiledImage(ilSize size, const ilPixel& fill) : m_fillPixel(fill), m_imageSize(size)
{
    // The attributes are set before the channel count is judged, so a refused image still reports
    // its size and type.
    setAttributes(size, fill.getType());
    if (!makeImage(size.c))
        return;
    m_image->reserve(size.x, size.y);
    setFill(fill);
}

ilQOTiledImage::ilQOTiledImage(ilSize size, void* data)
    : m_fillPixel(size.c == 1 ? NullMaskPixel : NullPixel), m_imageSize(size)
{
    setAttributes(size, ilUChar);
    if (!makeImage(size.c))
        return;
    m_image->reserve(size.x, size.y);
    setFill(m_fillPixel);
    // The tiles and the fill are in place by now, so an image built from null data still reads as
    // its fill; only the status tells of the missing pixels.
    if (!data) {
        m_status = ilMISSING_TARGET;
        return;
    }
    const Rect all(0, 0, size.x, size.y);
    // SetRect stores into filled tiles only, so the conversion has to come first. The data is
    // packed over the whole size, which is why the same rectangle serves as buffer box and as
    // target.
    if (!qoTiledImage::ConvertTileTypes(*m_image, all, Tile::Filled, false) ||
        !qoTiledImage::SetRect(*m_image, data, all))
        m_status = ilOUT_OF_MEMORY;
}

// The size is the box's far edge, not its extent: a box at (100, 50) of 200 x 100 pixels gives an
// image of 300 x 150. A box that ends left of or above the origin gives 0 in that direction.
ilQOTiledImage::ilQOTiledImage(const ilTile& box, const ilPixel& fill)
    : m_fillPixel(fill),
      m_imageSize(std::max(0, box.x + box.nx), std::max(0, box.y + box.ny), 1, fill.getNumChans())
{
    setAttributes(m_imageSize, fill.getType());
    if (!makeImage(m_imageSize.c))
        return;
    m_image->reserve(Rect(box));
    setFill(fill);
}

ilQOTiledImage::ilQOTiledImage(ilImage* source, const ilTile& box)
{
    if (!source) {
        setAttributes(ilSize(0, 0, 1, 0), ilUChar);
        m_status = ilMISSING_TARGET;
        return;
    }
    source->resetCheck();
    m_fillPixel = source->getFill();
    m_imageSize = source->getSize();
    setAttributes(m_imageSize, m_fillPixel.getType());
    if (!makeImage(m_imageSize.c))
        return;
    // The tiled fill must be known before the copy: tiles made filled start from it, and tiles
    // that equal it everywhere are turned empty afterwards. Stored later, a different fill would
    // change the colour of those empty tiles. setFill after the copy then brings the base class in
    // step as well.
    storeTiledFill(m_fillPixel);
    m_image->reserve(Rect(box));
    const ilStatus status = copyTile3D(box.x, box.y, 0, box.nx, box.ny, 1, source, box.x, box.y, 0, nullptr, 1);
    setFill(m_fillPixel);
    // Only a failure is recorded, so a success does not wipe out a status set earlier.
    if (status != ilOKAY)
        m_status = status;
}

ilQOTiledImage::~ilQOTiledImage()
{
    m_image.reset();
}

const char* ilQOTiledImage::getDefaultDescription() const
{
    return "ilQOTiledImage";
}

const ilClassList* ilQOTiledImage::getClassId() const
{
    return &classList;
}

void ilQOTiledImage::setAttributes(const ilSize& size, ilType type)
{
    m_allowed |= kTiledAllowed;
    m_size = size;
    m_type = type;
    m_order = ilInterleaved;
    m_coordSpace = ilLowerLeft;
    m_colorModel = ilModelFourChannel;
    initColorModel(0);
    initMinMax(0);
    initPageSize(qoTiledImage::kTileSize, qoTiledImage::kTileSize, 1, size.c);
}

bool ilQOTiledImage::makeImage(int channels)
{
    if (channels == 1)
        m_image = new qoTiledImage::TypedImage<unsigned char>;
    else if (channels == 4)
        m_image = new qoTiledImage::TypedImage<qoImage::Byte4>;
    else
        m_status = ilBAD_CHANNEL_COUNT;
    return bool(m_image);
}

void ilQOTiledImage::storeTiledFill(const ilPixel& fill)
{
    // Four bytes suffice because makeImage admits pixels of one or four bytes. Elements wrap and
    // are not clamped: 255.9 becomes 255, 300 becomes 44 and -1 becomes 255.
    uint8_t bytes[4] = {0, 0, 0, 0};
    const int n = pixelBytes();
    for (int k = 0; k < n; ++k)
        bytes[k] = uint8_t(int64_t(fill.getElem(k)) & 0xff);
    m_image->setFill(bytes);
}

ilStatus ilQOTiledImage::setFill(const ilPixel& fill)
{
    // Tiles without data read the fill at the moment of the read, so a new fill recolours them at
    // once, while solid and filled tiles keep what they hold. With a refused channel count only
    // the tiled step is left out.
    ilImage::setFill(fill);
    if (m_image)
        storeTiledFill(fill);
    m_fillPixel = fill;
    return ilOKAY;
}

ilStatus ilQOTiledImage::checkUsable(const ilConfig* config) const
{
    // The recorded status is preferred as the more exact one, but it may read ilOKAY although
    // there is no tiled image; the caller must get a failure even then, since the code after this
    // check uses m_image.
    if (!m_image)
        return m_status != ilOKAY ? m_status : ilBAD_CHANNEL_COUNT;
    if (!config)
        return ilOKAY;
    const int channels = pixelBytes();
    // Only a list that leaves the channels in place passes: {0, 1, 2, 3} is accepted for colour
    // and {2, 1, 0, 3} is not. A null list counts as in place.
    bool identityList = true;
    for (int k = 0; config->chanList && k < channels; ++k)
        identityList = identityList && config->chanList[k] == k;
    // Type, order and channel count each have a value for "not specified", which is accepted like
    // the image's own. Nothing is converted behind this test, so a layout let through by mistake
    // would be stored byte for byte.
    const bool own = (config->type == ilNoType || config->type == ilUChar) &&
                     (config->order == ilNoOrder || config->order == ilInterleaved) &&
                     (config->nchans == 0 || config->nchans == channels) && config->chanOffset == 0 &&
                     identityList &&
                     (config->coordSpace == ilSpaceOfImage || config->coordSpace == m_coordSpace);
    return own ? ilOKAY : ilNOT_ALLOWED;
}

void ilQOTiledImage::readRect(void* dst, const Rect& r) const
{
    const int size = pixelBytes();
    const Rect& tiles = m_image->container().tileRect();
    // The tile rectangle in pixels. With tiles (0, 0, 2, 2) it spans 0 to 255 in both directions,
    // so a request from x = 200 that is 100 wide reaches 299 and sticks out.
    const Rect covered(tiles.x * qoTiledImage::kTileSize, tiles.y * qoTiledImage::kTileSize,
                       tiles.w * qoTiledImage::kTileSize, tiles.h * qoTiledImage::kTileSize);
    // GetRect writes only where tiles lie. The fill is therefore laid over the whole buffer first
    // and the tiles are read on top; in the other order it would erase them. A request inside the
    // tiles skips this step.
    if (qoTiledImage::intersectRect(r, covered) != r)
        qoTiledImage::FillBuffer(dst, r.w * size, r.w, r.h, m_image->fill(), size);
    qoTiledImage::GetRect(*m_image, dst, r);
}

ilStatus ilQOTiledImage::writeRect(const void* src, const Rect& r)
{
    // Preserving matters where r covers a tile partly: the rest of a solid or empty tile must keep
    // its colour once the tile has pixels. Pixels of r beyond the tiles are dropped without an
    // error, as both calls visit existing tiles only.
    if (!qoTiledImage::ConvertTileTypes(*m_image, r, Tile::Filled, true) ||
        !qoTiledImage::SetRect(*m_image, src, r))
        return ilOUT_OF_MEMORY;
    return ilOKAY;
}

ilStatus ilQOTiledImage::fillRect(const void* value, const Rect& r)
{
    // Filling (0, 0) to 300 x 256 makes tile columns 0 and 1 solid; column 2 starts at 256 and is
    // covered for 44 pixels only, so it becomes filled and has just those pixels set. SetColor
    // relies on this conversion having been done.
    if (!qoTiledImage::ConvertTileTypes(*m_image, r, Tile::Solid, true) ||
        !qoTiledImage::SetColor(*m_image, value, r))
        return ilOUT_OF_MEMORY;
    return ilOKAY;
}

// ---- tile operations -------------------------------------------------------

ilStatus ilQOTiledImage::getSubTile3D(int x, int y, int, int nx, int ny, int nz, void* data, int bx, int by, int,
                                      int bnx, int bny, int, const ilConfig* config)
{
    const ilStatus usable = checkUsable(config);
    if (usable != ilOKAY)
        return usable;
    // An empty request succeeds before data is looked at, so null is accepted along with it.
    if (nx <= 0 || ny <= 0 || nz <= 0)
        return ilOKAY;
    if (!data)
        return ilMISSING_TARGET;
    const Rect request(x, y, nx, ny), buffer(bx, by, bnx, bny);
    // When both boxes agree, the buffer is packed exactly as readRect writes it and no second
    // block is needed.
    if (request == buffer) {
        readRect(data, request);
        return ilOKAY;
    }
    // Pixels outside the buffer box have no place in data, and buffer pixels outside the request
    // are left as they were. Boxes that do not meet count as success.
    const Rect part = qoTiledImage::intersectRect(request, buffer);
    if (part.isEmpty())
        return ilOKAY;
    const int size = pixelBytes();
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size_t(part.area()) * size_t(size)]);
    if (!block)
        return ilOUT_OF_MEMORY;
    readRect(block.get(), part);
    uint8_t* out = static_cast<uint8_t*>(data);
    const size_t rowBytes = size_t(part.w) * size_t(size);
    // The packed rows are spread over rows of bnx pixels. With a buffer box at (100, 100), 50
    // wide, and a part starting at (110, 105), the first row lands at pixel 5 * 50 + 10 = 260.
    for (int row = 0; row < part.h; ++row)
        std::memcpy(out + (ptrdiff_t(part.y + row - by) * bnx + (part.x - bx)) * size,
                    block.get() + size_t(row) * rowBytes, rowBytes);
    return ilOKAY;
}

ilStatus ilQOTiledImage::setSubTile3D(int x, int y, int, int nx, int ny, int nz, const void* data, int bx, int by,
                                      int, int bnx, int bny, int, const ilConfig* config)
{
    const ilStatus usable = checkUsable(config);
    if (usable != ilOKAY)
        return usable;
    if (nx <= 0 || ny <= 0 || nz <= 0)
        return ilOKAY;
    if (!data)
        return ilMISSING_TARGET;
    const Rect request(x, y, nx, ny), buffer(bx, by, bnx, bny);
    if (request == buffer)
        return writeRect(data, request);
    // Only the part of the request that the buffer holds can be written.
    const Rect part = qoTiledImage::intersectRect(request, buffer);
    if (part.isEmpty())
        return ilOKAY;
    const int size = pixelBytes();
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size_t(part.area()) * size_t(size)]);
    if (!block)
        return ilOUT_OF_MEMORY;
    const uint8_t* in = static_cast<const uint8_t*>(data);
    const size_t rowBytes = size_t(part.w) * size_t(size);
    // writeRect takes rows as wide as its rectangle, so the part is gathered from the wider buffer
    // rows first, with the same offsets as in getSubTile3D.
    for (int row = 0; row < part.h; ++row)
        std::memcpy(block.get() + size_t(row) * rowBytes,
                    in + (ptrdiff_t(part.y + row - by) * bnx + (part.x - bx)) * size, rowBytes);
    return writeRect(block.get(), part);
}

ilStatus ilQOTiledImage::fillTile3D(int x, int y, int, int nx, int ny, int, const void* value,
                                    const ilConfig* config, const ilTile* exclude)
{
    const ilStatus usable = checkUsable(config);
    if (usable != ilOKAY)
        return usable;
    if (nx <= 0 || ny <= 0)
        return ilOKAY;
    static const uint8_t kZeros[4] = {0, 0, 0, 0};
    // A null value fills with zero bytes, not with the image's fill.
    const void* pixel = value ? value : kZeros;
    const ilTile box(x, y, 0, nx, ny, 1);
    // An exclude box without area leaves nothing out, so the box is filled in one piece, which
    // lets the most tiles become solid.
    if (!exclude || exclude->nx <= 0 || exclude->ny <= 0)
        return fillRect(pixel, Rect(box));
    const ilTile kept(exclude->x, exclude->y, 0, exclude->nx, exclude->ny, 1);
    // The iterator cuts box into the pieces outside kept, and each is filled on its own. A failure
    // stops the loop with the earlier pieces already filled.
    ilTileComposeIter parts(box, kept, ilComposeOutside);
    while (parts.more()) {
        const ilStatus status = fillRect(pixel, Rect(parts.tile()));
        if (status != ilOKAY)
            return status;
    }
    return ilOKAY;
}

ilStatus ilQOTiledImage::copyTileCfg(int x, int y, int, int nx, int ny, int nz, ilImage* other, int ox, int oy,
                                     int, const ilConfig* config, int fromOther)
{
    if (!other)
        return ilMISSING_TARGET;
    const ilStatus usable = checkUsable(nullptr);
    if (usable != ilOKAY)
        return usable;
    if (nx <= 0 || ny <= 0 || nz <= 0)
        return ilOKAY;
    const ilTile box(x, y, 0, nx, ny, 1);
    // This image's pixels as other is to see them, through the caller's
    // channel mapping.
    const ilConfig transfer(ilUChar, ilInterleaved, pixelBytes(), config ? config->chanList : nullptr,
                            config ? config->chanOffset : 0);
    // The offsets are added to this image's coordinates to get those of other: with x = 10 and ox
    // = 110 the offset is 100, and pixel 12 here meets pixel 112 there.
    if (!fromOther)
        return copyOutInBlocks(box, other, ox - x, oy - y, transfer);

    ilSmartImage* smart = isSmartImage(other);
    // Pages can move whole only if they coincide with the tiles, hence the equal origins, and only
    // if no byte needs converting, hence no config and the same channels and type. Everything else
    // goes through the block buffer.
    if (smart && !config && sameOrigin(box, ox, oy) && smart->getNumChans() == pixelBytes() &&
        smart->getType() == ilUChar) {
        const ilStatus status = copyFromSmartImage(smart, box);
        // A page with pixel memory arrives as a filled tile even when it is uniform, so the tiles
        // are compacted here, also after a copy that failed midway.
        qoTiledImage::AnalyzeTileTypes(*m_image, Rect(box), m_image->fill());
        return status;
    }
    return copyInBlocks(box, other, ox - x, oy - y, transfer);
}

ilStatus ilQOTiledImage::copyInBlocks(const ilTile& box, ilImage* other, int dx, int dy, const ilConfig& transfer)
{
    const Rect all(box);
    // Every tile of the box is made filled once, up front, so that each block can be stored by
    // SetRect alone. Preserving keeps the pixels of border tiles outside the box, and those of
    // blocks not reached after a failure.
    if (!qoTiledImage::ConvertTileTypes(*m_image, all, Tile::Filled, true))
        return ilOUT_OF_MEMORY;
    const int size = pixelBytes();
    const size_t blockBytes = size_t(kBlockSize) * kBlockSize * size_t(size);
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[blockBytes]());
    if (!block)
        return ilOUT_OF_MEMORY;
    ilStatus result = ilOKAY;
    // The last block of a row or column is cut to what remains: a box 1300 pixels wide is read in
    // widths of 512, 512 and 276. The first failure ends both loops.
    for (int by = 0; by < box.ny && result == ilOKAY; by += kBlockSize) {
        const int h = std::min(kBlockSize, box.ny - by);
        for (int bx = 0; bx < box.nx && result == ilOKAY; bx += kBlockSize) {
            const int w = std::min(kBlockSize, box.nx - bx);
            const int sx = box.x + bx + dx, sy = box.y + by + dy;
            // Channels the mapping leaves out read as 0, not as the last block.
            if (transfer.chanList)
                std::memset(block.get(), 0, blockBytes);
            // The buffer box equals the request, so the block is packed in rows of w pixels. It is
            // read at other's coordinates and stored at this image's.
            result = other->getSubTile3D(sx, sy, 0, w, h, 1, block.get(), sx, sy, 0, w, h, 1, &transfer);
            if (result == ilOKAY && !qoTiledImage::SetRect(*m_image, block.get(), Rect(box.x + bx, box.y + by, w, h)))
                result = ilOUT_OF_MEMORY;
        }
    }
    // Runs after a failure too, as the conversion above gave pixel memory to every tile of the
    // box.
    qoTiledImage::AnalyzeTileTypes(*m_image, all, m_image->fill());
    return result;
}

ilStatus ilQOTiledImage::copyOutInBlocks(const ilTile& box, ilImage* other, int dx, int dy,
                                         const ilConfig& transfer)
{
    // The box is first filled, so that whole pages of a paged image start as
    // solid ones; every pixel is then written, so only the writes' status counts.
    const ilConfig fillLayout(m_fillPixel.getType(), ilInterleaved, m_fillPixel.getNumChans());
    other->fillTile3D(box.x + dx, box.y + dy, 0, box.nx, box.ny, 1, m_fillPixel.getData(), &fillLayout, nullptr);
    const int size = pixelBytes();
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size_t(kBlockSize) * kBlockSize * size_t(size)]);
    if (!block)
        return ilOUT_OF_MEMORY;
    for (int by = 0; by < box.ny; by += kBlockSize) {
        const int h = std::min(kBlockSize, box.ny - by);
        for (int bx = 0; bx < box.nx; bx += kBlockSize) {
            const int w = std::min(kBlockSize, box.nx - bx);
            // The block is not cleared between rounds: readRect writes each of the w x h pixels,
            // from tiles or from the fill.
            readRect(block.get(), Rect(box.x + bx, box.y + by, w, h));
            const int tx = box.x + bx + dx, ty = box.y + by + dy;
            const ilStatus status = other->setSubTile3D(tx, ty, 0, w, h, 1, block.get(), tx, ty, 0, w, h, 1, &transfer);
            if (status != ilOKAY)
                return status;
        }
    }
    return ilOKAY;
}

ilStatus ilQOTiledImage::lockPageSet(ilLockRequest* requests, int, int count)
{
    resetCheck();
    const ilStatus usable = checkUsable(nullptr);
    ilStatus result = ilOKAY;
    // A failing request does not stop the others: each gets its own page and status, and the
    // result is the first failure.
    for (int k = 0; k < count; ++k) {
        ilLockRequest& request = requests[k];
        request.page = nullptr;
        request.status = usable;
        if (usable != ilOKAY) {
            result = usable;
            continue;
        }
        const qoTiledImage::Pos tile = qoTiledImage::Image::pixelSpcToTileSpc(qoTiledImage::Pos(request.x, request.y));
        qoTiledImage::TileNode* node = m_image->container().getTileNode(tile);
        // Locking never adds tiles, so a pixel outside the reserved area is refused.
        if (!node) {
            request.status = ilNOT_ALLOWED;
        } else {
            // The node is opened for writing before its address is taken, so that a tile shared
            // with another holder is replaced by an own copy and writes through the page stay in
            // this image.
            qoTiledImage::TileNodeWriter writer(node);
            if (!node->convertTileType(Tile::Filled, *m_image, true)) {
                request.status = ilOUT_OF_MEMORY;
            } else {
                // The page is given the bare address of the tile's pixels and no reference to the
                // tile, so the tile must not be converted or replaced until the page is unlocked.
                request.page = new ilPage(tile.x * qoTiledImage::kTileSize, tile.y * qoTiledImage::kTileSize, 0,
                                          pixelBytes(), static_cast<uint8_t*>(node->tile()->data()));
            }
        }
        if (request.status != ilOKAY && result == ilOKAY)
            result = ilStatus(request.status);
    }
    return result;
}

void ilQOTiledImage::unlockPageSet(ilLockRequest* requests, int count)
{
    // The tiles stay filled.
    for (int k = 0; k < count; ++k) {
        // Requests that failed carry a null page, which delete accepts; clearing the pointer makes
        // a second unlock harmless.
        delete requests[k].page;
        requests[k].page = nullptr;
    }
}

ilStatus ilQOTiledImage::MergeChangesIntoSeed()
{
    return ilOKAY;
}
