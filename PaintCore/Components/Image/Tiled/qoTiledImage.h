#pragma once

#include <cstdint>
#include <vector>

#include "qoImagePixel.h"
#include "qoReference.h"
#include "qoReferenceCount.h"
#include "qoTiledImageRect.h"
#include "qoTiledImageTile.h"

// A small generic tiled raster: an image cut into 128 x 128 tiles, each absent
// (it reads as the image's fill), solid (one value) or filled (a block of
// pixels).  Tiles are counted and shared between tile nodes; a node copies its
// tile before it writes (copy-on-write).  Two pixel types exist: one unsigned
// byte (masks) and qoImage::Byte4 (colour).
//
// No locks: one thread at a time builds or reads an image; the memory manager
// serialises the allocation of tile memory.
namespace qoTiledImage {

class Image;

// One slot of the tile grid: a counted reference to its tile, null when the
// node is empty.  Copying a node shares its tile.
class TileNode : public qo::ReferenceCount {
public:
    TileNode() = default;
    TileNode(const TileNode&) = default;
    TileNode& operator=(const TileNode&) = default;
    ~TileNode() override;

    // A new tile of that kind (filled or solid), none for any other kind.
    virtual qo::Reference<Tile> createTile(int32_t kind) const = 0;

    void readBegin();
    void readEnd();
    // Gives the node a tile of its own when the tile is shared.
    void writeBegin();
    void writeEnd();

    // Tile::Empty without a tile, else the tile's kind.
    int32_t tileType() const;
    Tile* tile() const { return m_tile.get(); }

    // The part of pixels (image pixels) inside tile p, in tile-local pixels.
    static Rect projectOntoDataSpc(const Rect& pixels, const Pos& p);
    // The same part in image pixels.
    static Rect projectOntoPixelSpc(const Rect& pixels, const Pos& p);

    // To kind; with preserve the tile keeps its look (a solid or empty tile
    // becomes a filled one of its value), otherwise the new tile's content is
    // left to the caller.  False when a filled tile could not get memory.
    bool convertTileType(int32_t kind, Image& image, bool preserve);

    // The part (tile-local) out to dst: the fill of an empty node, the value
    // of a solid tile, the pixels of a filled one.
    void getRect(void* dst, int stride, const Rect& part, const Image& image) const;
    // Rows of part into a filled tile; false for any other node.
    bool setRect(const void* src, int stride, const Rect& part, Image& image);
    // The solid tile's value, or the image's fill for any other node.
    const void* getColor(const Image& image) const;
    void setColor(const void* value, Image& image);
    void setColor(const void* value, const Rect& part, Image& image);

private:
    qo::Reference<Tile> m_tile;
};

template <class T>
class TypedTileNode : public TileNode {
public:
    qo::Reference<Tile> createTile(int32_t kind) const override
    {
        if (kind == Tile::Filled)
            return qo::Reference<Tile>(new TypedTileFilled<T>);
        if (kind == Tile::Solid)
            return qo::Reference<Tile>(new TypedTileSolid<T>);
        return nullptr;
    }
};

// The nodes of an image over a rectangle of tile positions, row-major: the
// node of tile p has index (p.y - y) * w + (p.x - x) of the tile rectangle.
class TileContainer : public qo::ReferenceCount {
public:
    ~TileContainer() override;

    virtual int size() const = 0;
    virtual const TileNode& node(int index) const = 0;
    virtual TileNode& node(int index) = 0;
    // Covers the tiles of a pixel rectangle.  Nodes whose position the old
    // and the new rectangle share keep their tiles; new positions are empty.
    virtual void reserve(const Rect& pixels) = 0;

    // The tile positions covered.
    const Rect& tileRect() const { return m_tileRect; }
    // The node at a tile position; null outside the tile rectangle.
    const TileNode* getTileNode(const Pos& p) const;
    TileNode* getTileNode(const Pos& p);

protected:
    Rect m_tileRect;
};

template <class T>
class TypedTileContainer : public TileContainer {
public:
    int size() const override { return int(m_nodes.size()); }
    const TileNode& node(int index) const override { return m_nodes[size_t(index)]; }
    TileNode& node(int index) override { return m_nodes[size_t(index)]; }
    void reserve(const Rect& pixels) override;
    void swap(TypedTileContainer& other)
    {
        std::swap(m_tileRect, other.m_tileRect);
        m_nodes.swap(other.m_nodes);
    }

private:
    std::vector<TypedTileNode<T>> m_nodes;
};

// A tiled image: pixel type, reserved rectangle (pixels), tile container and
// fill value.  Created empty, reserved over its area, then written.
class Image : public qo::ReferenceCount {
public:
    // The rectangle of one tile in tile-local pixels.
    static constexpr Rect TileRect{0, 0, kTileSize, kTileSize};

    explicit Image(qoImage::PixelTypeId type) : m_typeId(type) {}
    ~Image() override;

    // Exchanges contents with an image of the same pixel type (others are left
    // alone).
    virtual void swap(Image& other) = 0;
    virtual int pixelSize() const = 0;
    virtual void setFill(const void* value) = 0;
    virtual const void* fill() const = 0;
    virtual void* fill() = 0;
    virtual const TileContainer& container() const = 0;
    virtual TileContainer& container() = 0;

    // reservedRect = (0, 0, w, h), and the container covers it.
    void reserve(int w, int h);
    void reserve(const Rect& pixels);

    qoImage::PixelTypeId typeId() const { return m_typeId; }
    const Rect& reservedRect() const { return m_reservedRect; }

    // Pixel to tile coordinates, rounding toward minus infinity.
    static Pos pixelSpcToTileSpc(const Pos& pixel);
    // The tiles a pixel rectangle touches; empty for an empty rectangle.
    static Rect pixelSpcToTileSpc(const Rect& pixels);

protected:
    qoImage::PixelTypeId m_typeId;
    Rect m_reservedRect;
};

template <class T>
struct PixelTypeOf;
template <>
struct PixelTypeOf<unsigned char> {
    static constexpr qoImage::PixelTypeId value = qoImage::UCharPixel;
};
template <>
struct PixelTypeOf<qoImage::Byte4> {
    static constexpr qoImage::PixelTypeId value = qoImage::Byte4Pixel;
};

template <class T>
class TypedImage : public Image {
public:
    TypedImage() : Image(PixelTypeOf<T>::value) {}

    void swap(Image& other) override
    {
        TypedImage* same = dynamic_cast<TypedImage*>(&other);
        if (!same || same == this)
            return;
        std::swap(m_reservedRect, same->m_reservedRect);
        std::swap(m_fill, same->m_fill);
        m_container.swap(same->m_container);
    }
    int pixelSize() const override { return int(sizeof(T)); }
    void setFill(const void* value) override { std::memcpy(&m_fill, value, sizeof(T)); }
    const void* fill() const override { return &m_fill; }
    void* fill() override { return &m_fill; }
    const TileContainer& container() const override { return m_container; }
    TileContainer& container() override { return m_container; }

private:
    TypedTileContainer<T> m_container;
    T m_fill{};
};

// Holds a node open for reading (or writing) while it lives; copies open it
// again.  The node is not owned.
class TileNodeReader : public qo::ReferenceCount {
public:
    explicit TileNodeReader(TileNode* node) : m_node(node) { m_node->readBegin(); }
    TileNodeReader(const TileNodeReader& other) : qo::ReferenceCount(), m_node(other.m_node) { m_node->readBegin(); }
    TileNodeReader& operator=(const TileNodeReader&) = delete;
    ~TileNodeReader() override { m_node->readEnd(); }

    TileNode* node() const { return m_node; }

private:
    TileNode* m_node;
};

class TileNodeWriter : public qo::ReferenceCount {
public:
    explicit TileNodeWriter(TileNode* node) : m_node(node) { m_node->writeBegin(); }
    TileNodeWriter(const TileNodeWriter& other) : qo::ReferenceCount(), m_node(other.m_node) { m_node->writeBegin(); }
    TileNodeWriter& operator=(const TileNodeWriter&) = delete;
    ~TileNodeWriter() override { m_node->writeEnd(); }

    TileNode* node() const { return m_node; }

private:
    TileNode* m_node;
};

// The image-level operations.  Each walks the tiles of a pixel rectangle
// that lie in the container, row by row; tiles outside are neither read nor
// written.  Those that write report false when a tile could not get memory.

// Tiles wholly inside pixels become kind; tiles it covers only in part become
// filled, so that they keep their pixels on both sides of its edge.
bool ConvertTileTypes(Image& image, const Rect& pixels, int32_t kind, bool preserve);
// After a bulk write: a filled tile of the background only becomes empty, one
// of a single other value solid.
void AnalyzeTileTypes(Image& image, const Rect& pixels, const void* background);
// Sets the rectangle to value; the caller first converts it with
// ConvertTileTypes(image, pixels, Tile::Solid, true).
bool SetColor(Image& image, const void* value, const Rect& pixels);
// Buffers hold the rectangle's pixels row after row, packed.  SetRect needs
// the rectangle converted to filled tiles first.
bool SetRect(Image& image, const void* src, const Rect& pixels);
void GetRect(const Image& image, void* dst, const Rect& pixels);

template <class T>
void TypedTileContainer<T>::reserve(const Rect& pixels)
{
    const Rect tiles = Image::pixelSpcToTileSpc(pixels);
    const int64_t count = tiles.area();
    if (tiles == m_tileRect && int64_t(m_nodes.size()) == count)
        return;
    std::vector<TypedTileNode<T>> nodes(static_cast<size_t>(count));
    const Rect kept = intersectRect(tiles, m_tileRect);
    for (int ty = kept.y; ty < kept.y + kept.h; ++ty)
        for (int tx = kept.x; tx < kept.x + kept.w; ++tx) {
            const size_t from = size_t(ty - m_tileRect.y) * size_t(m_tileRect.w) + size_t(tx - m_tileRect.x);
            const size_t to = size_t(ty - tiles.y) * size_t(tiles.w) + size_t(tx - tiles.x);
            if (from < m_nodes.size())
                nodes[to] = m_nodes[from];
        }
    m_nodes.swap(nodes);
    m_tileRect = count > 0 ? tiles : Rect::Empty;
}

} // namespace qoTiledImage
