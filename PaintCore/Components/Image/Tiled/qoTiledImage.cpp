/*
 * Keeps an image as a grid of tile nodes, each empty, solid or filled, and carries rectangle
 * operations over to the tiles they touch. walkTiles does the visiting: it turns pixels into tile
 * positions, and the operations project the rectangle onto each tile. Conversion comes before
 * storing: ConvertTileTypes gives the tiles a kind that can hold the new content, and SetRect or
 * SetColor then writes it. AnalyzeTileTypes goes the other way and gives up the pixels of uniform
 * tiles. A tile may be shared by several holders, so a write first replaces a shared one by a
 * copy.
 */
#include "qoTiledImage.h"

#include <cstring>

namespace qoTiledImage {

namespace {

// Visits the tiles of a pixel rectangle that lie in the container, row by
// row; border marks the first and last row and column of the walked tiles.
template <class F>
void walkTiles(Image& image, const Rect& pixels, F visit)
{
    TileContainer& container = image.container();
    // Pixels (100, 0) of 200 x 100 touch tile columns 0 to 2 in row 0. Cutting by the container's
    // rectangle leaves only positions that have a node, so visit gets a reference; tiles beyond it
    // are passed over silently.
    const Rect tiles = intersectRect(Image::pixelSpcToTileSpc(pixels), container.tileRect());
    for (int ty = tiles.y; ty < tiles.y + tiles.h; ++ty)
        for (int tx = tiles.x; tx < tiles.x + tiles.w; ++tx) {
            const bool border = ty == tiles.y || ty == tiles.y + tiles.h - 1 || tx == tiles.x ||
                                tx == tiles.x + tiles.w - 1;
            visit(Pos(tx, ty), *container.getTileNode(Pos(tx, ty)), border);
        }
}

// Byte offset of pixel (x, y) of a packed buffer over pixels.
ptrdiff_t bufferOffset(const Rect& pixels, const Rect& part, int pixelSize)
{
    // For a buffer over (100, 0), 200 pixels wide, the part of tile column 1 starts at x = 128: in
    // row 3 that is pixel 3 * 200 + 28 = 628, or byte 2512 for colour.
    return (ptrdiff_t(part.y - pixels.y) * pixels.w + (part.x - pixels.x)) * pixelSize;
}

} // namespace

// ---- nodes -----------------------------------------------------------------

TileNode::~TileNode() = default;

void TileNode::readBegin()
{
    if (m_tile)
        m_tile->beginAccess(false);
}

void TileNode::readEnd()
{
    if (m_tile)
        m_tile->endAccess(false);
}

void TileNode::writeBegin()
{
    if (!m_tile)
        return;
    // Copy on write: when someone else refers to the tile too, this node moves to a new tile with
    // the same pixels and the other holder keeps the old one unchanged. The old tile stays open
    // during the copy and is closed before the node lets go of it.
    if (m_tile->refCount() > 1) {
        m_tile->beginAccess(true);
        qo::Reference<Tile> own = createTile(m_tile->kind());
        if (own && own->hasPixels())
            std::memcpy(own->data(), m_tile->data(), size_t(m_tile->dataSize()));
        m_tile->endAccess(true);
        m_tile = own;
        return;
    }
    m_tile->beginAccess(true);
}

void TileNode::writeEnd()
{
    if (m_tile)
        m_tile->endAccess(true);
}

int32_t TileNode::tileType() const
{
    // A node without a tile counts as empty, so callers need no separate test for null.
    return m_tile ? m_tile->kind() : Tile::Empty;
}

Rect TileNode::projectOntoDataSpc(const Rect& pixels, const Pos& p)
{
    // The tile's part of the rectangle in tile-local pixels. For pixels (100, 0) of 200 x 100 and
    // tile (1, 0), the shifted rectangle starts at -28 and is cut to (0, 0, 128, 100).
    const Rect local(pixels.x - kTileSize * p.x, pixels.y - kTileSize * p.y, pixels.w, pixels.h);
    return intersectRect(Image::TileRect, local);
}

Rect TileNode::projectOntoPixelSpc(const Rect& pixels, const Pos& p)
{
    // The same part in image coordinates, (128, 0, 128, 100) in that example. Both projections
    // have equal width and height, so one can address the buffer and the other the tile.
    return intersectRect(pixels, tileBox(p));
}

bool TileNode::convertTileType(int32_t kind, Image& image, bool preserve)
{
    const int32_t current = tileType();
    // A tile that already has the kind is kept as it is, even when preserve is false.
    if (kind == current)
        return true;
    qo::Reference<Tile> replacement = createTile(kind);
    // Preserving means painting the new tile in the one colour the old tile read as: its own if it
    // was solid, the image's fill if it was empty. A filled tile made solid has no single colour
    // to hand over, so the caller sets it afterwards.
    if (current == Tile::Solid && preserve && kind == Tile::Filled)
        replacement->setColor(m_tile->getColor());
    else if (current == Tile::Empty && preserve && replacement)
        replacement->setColor(image.fill());
    m_tile = replacement;
    // Only a filled tile can fail, by having no pixel memory. The old tile has been replaced by
    // then, so a failure does not bring its content back.
    return kind != Tile::Filled || m_tile->hasPixels();
}

void TileNode::getRect(void* dst, int stride, const Rect& part, const Image& image) const
{
    if (!m_tile)
        FillBuffer(dst, stride, part.w, part.h, image.fill(), image.pixelSize());
    else
        m_tile->getRect(dst, stride, part);
}

bool TileNode::setRect(const void* src, int stride, const Rect& part, Image&)
{
    // The node does not convert itself; a caller that has not made the tile filled gets false and
    // nothing is stored.
    if (tileType() != Tile::Filled || !m_tile->hasPixels())
        return false;
    m_tile->setRect(src, stride, part);
    return true;
}

const void* TileNode::getColor(const Image& image) const
{
    // For a filled tile this is the image's fill and says nothing about its pixels.
    return tileType() == Tile::Solid ? m_tile->getColor() : image.fill();
}

void TileNode::setColor(const void* value, Image&)
{
    // An empty node has no place for a colour and ignores the call, so it must be converted first.
    if (m_tile)
        m_tile->setColor(value);
}

void TileNode::setColor(const void* value, const Rect& part, Image&)
{
    if (m_tile)
        m_tile->setColor(value, part);
}

// ---- container and image ---------------------------------------------------

TileContainer::~TileContainer() = default;

const TileNode* TileContainer::getTileNode(const Pos& p) const
{
    if (!m_tileRect.contains(p.x, p.y))
        return nullptr;
    // Nodes lie row by row from the corner of the tile rectangle, which need not be (0, 0): with
    // (-1, 0, 4, 3), tile (1, 2) has index 2 * 4 + 2 = 10.
    const int index = (p.y - m_tileRect.y) * m_tileRect.w + (p.x - m_tileRect.x);
    return index < size() ? &node(index) : nullptr;
}

TileNode* TileContainer::getTileNode(const Pos& p)
{
    // Casting const away is allowed here, as this overload is called on a container that is not
    // const.
    return const_cast<TileNode*>(static_cast<const TileContainer*>(this)->getTileNode(p));
}

Image::~Image() = default;

void Image::reserve(int w, int h)
{
    reserve(Rect(0, 0, w, h));
}

void Image::reserve(const Rect& pixels)
{
    // The rectangle replaces the former one; a caller that wants to keep the earlier area passes
    // the union of both.
    m_reservedRect = pixels;
    container().reserve(pixels);
}

Pos Image::pixelSpcToTileSpc(const Pos& pixel)
{
    return Pos(tileOf(pixel.x), tileOf(pixel.y));
}

Rect Image::pixelSpcToTileSpc(const Rect& pixels)
{
    // Without this test a width of 0 at x = 10 would end at pixel 9 and count as one tile.
    if (pixels.isEmpty())
        return Rect::Empty;
    const int32_t x0 = tileOf(pixels.x), y0 = tileOf(pixels.y);
    // The last pixel decides, not the edge after it: x = 100 and w = 200 end at 299, in tile 2.
    // The sum is made in 64 bits because x + w may pass the 32-bit range where the last pixel
    // still fits.
    const int32_t x1 = tileOf(int32_t(int64_t(pixels.x) + pixels.w - 1));
    const int32_t y1 = tileOf(int32_t(int64_t(pixels.y) + pixels.h - 1));
    return Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// ---- image-level operations ------------------------------------------------

bool ConvertTileTypes(Image& image, const Rect& pixels, int32_t kind, bool preserve)
{
    bool ok = true;
    walkTiles(image, pixels, [&](const Pos& p, TileNode& node, bool border) {
        TileNodeWriter writer(&node);
        int32_t to = kind;
        // A solid or empty tile has one colour all over, so a tile covered only in part becomes
        // filled to keep its other pixels apart. Tiles inside the border are covered whole and
        // need no projection.
        if (kind != Tile::Filled && border && TileNode::projectOntoDataSpc(pixels, p) != Image::TileRect)
            to = Tile::Filled;
        // The conversion stands before ok, so the remaining tiles are still converted after one
        // has failed.
        ok = node.convertTileType(to, image, preserve) && ok;
    });
    return ok;
}

void AnalyzeTileTypes(Image& image, const Rect& pixels, const void* background)
{
    // The rectangle only selects tiles; each is compared over all its 128 x 128 pixels. background
    // has to equal the image's fill, since that is what a tile reads as once it is made empty.
    const int size = image.pixelSize(), stride = kTileSize * size;
    walkTiles(image, pixels, [&](const Pos&, TileNode& node, bool) {
        if (node.tileType() != Tile::Filled || !node.tile()->hasPixels())
            return;
        // Looked at in place; a writer is opened only to convert.
        const uint8_t* data = static_cast<const uint8_t*>(node.tile()->data());
        if (isSolidBuffer(data, stride, kTileSize, kTileSize, background, size)) {
            TileNodeWriter writer(&node);
            node.convertTileType(Tile::Empty, image, false);
            return;
        }
        uint8_t first[sizeof(qoImage::Byte4)];
        // The first pixel is copied out because the conversion drops the tile that data points
        // into, and the colour is set only after it.
        std::memcpy(first, data, size_t(size));
        if (isSolidBuffer(data, stride, kTileSize, kTileSize, first, size)) {
            TileNodeWriter writer(&node);
            node.convertTileType(Tile::Solid, image, false);
            node.setColor(first, image);
        }
    });
}

bool SetColor(Image& image, const void* value, const Rect& pixels)
{
    bool ok = true;
    walkTiles(image, pixels, [&](const Pos& p, TileNode& node, bool) {
        TileNodeWriter writer(&node);
        const Rect part = TileNode::projectOntoDataSpc(pixels, p);
        // A solid tile takes the colour only when covered whole; ConvertTileTypes has made the
        // partly covered ones filled before. An empty tile cannot take a colour and makes the
        // result false.
        if (node.tileType() == Tile::Solid) {
            if (part == Image::TileRect)
                node.setColor(value, image);
        } else if (node.tileType() == Tile::Filled && node.tile()->hasPixels()) {
            node.setColor(value, part, image);
        } else {
            ok = false;
        }
    });
    return ok;
}

bool SetRect(Image& image, const void* src, const Rect& pixels)
{
    bool ok = true;
    const int size = image.pixelSize();
    const uint8_t* in = static_cast<const uint8_t*>(src);
    walkTiles(image, pixels, [&](const Pos& p, TileNode& node, bool) {
        TileNodeWriter writer(&node);
        const Rect pixelPart = TileNode::projectOntoPixelSpc(pixels, p);
        const Rect dataPart = TileNode::projectOntoDataSpc(pixels, p);
        // The stride is that of the whole source buffer, so a tile skips the pixels of its
        // neighbours in each row. setRect stands before ok so that a failing tile does not keep
        // the others from being stored.
        ok = node.setRect(in + bufferOffset(pixels, pixelPart, size), pixels.w * size, dataPart, image) && ok;
    });
    return ok;
}

void GetRect(const Image& image, void* dst, const Rect& pixels)
{
    const int size = image.pixelSize();
    uint8_t* out = static_cast<uint8_t*>(dst);
    // The walk only reads: the const image is not changed through it.
    walkTiles(const_cast<Image&>(image), pixels, [&](const Pos& p, TileNode& node, bool) {
        TileNodeReader reader(&node);
        const Rect pixelPart = TileNode::projectOntoPixelSpc(pixels, p);
        const Rect dataPart = TileNode::projectOntoDataSpc(pixels, p);
        // Bytes of dst for pixels outside the tiles are not written, so a caller that needs them
        // defined fills the buffer beforehand.
        node.getRect(out + bufferOffset(pixels, pixelPart, size), pixels.w * size, dataPart, image);
    });
}

} // namespace qoTiledImage
