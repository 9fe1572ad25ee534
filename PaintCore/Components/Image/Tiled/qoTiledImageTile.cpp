/*
 * Moves pixel data between packed or strided buffers and the 128 x 128 blocks of tiles, and gets
 * the memory for those blocks. The writers act on filled tiles that have memory, apart from the
 * whole-tile colour, which a solid tile stores as its one value. Reading works for both kinds: a
 * solid tile is expanded through the same row filler that colours a part of a filled one. Parts
 * are tile-local and are not clipped here, so callers must keep them within 0..128.
 */
#include "qoTiledImageTile.h"

#include <memory>
#include <vector>

#include "PCoreMemMgr.h"

namespace qoTiledImage {

MemoryManager::~MemoryManager() = default;

void* MemoryManager::allocate(size_t)
{
    // A tile of four-byte pixels needs 128 * 128 * 4 = 65536 bytes, exactly one page, so one fixed
    // allocation serves both pixel types.
    return PCoreMemMgr::allocBigPage(true, true);
}

void MemoryManager::free(void* p)
{
    // Null does arrive here: a filled tile whose allocation failed still hands its pointer back
    // when it is destroyed.
    if (p)
        PCoreMemMgr::freeBigPage(p, true);
}

MemoryManager* GetMemoryManager()
{
    static MemoryManager* const manager = new MemoryManager; // never destroyed: tiles may outlive statics
    return manager;
}

void FillBuffer(void* dst, int stride, int w, int h, const void* value, int valueSize)
{
    if (w <= 0 || h <= 0)
        return;
    const size_t rowBytes = size_t(w) * size_t(valueSize);
    // One row is built value by value and then copied h times, so the per-value loop runs w times,
    // not w * h.
    std::vector<uint8_t> row(rowBytes);
    for (int k = 0; k < w; ++k)
        std::memcpy(row.data() + size_t(k) * size_t(valueSize), value, size_t(valueSize));
    uint8_t* out = static_cast<uint8_t*>(dst);
    for (int r = 0; r < h; ++r)
        std::memcpy(out + ptrdiff_t(r) * stride, row.data(), rowBytes);
}

bool isSolidBuffer(const void* data, int stride, int w, int h, const void* value, int valueSize)
{
    const uint8_t* in = static_cast<const uint8_t*>(data);
    // The comparison is bytewise and stops at the first difference; with no rows or no columns the
    // answer is true.
    for (int r = 0; r < h; ++r) {
        const uint8_t* p = in + ptrdiff_t(r) * stride;
        for (int k = 0; k < w; ++k, p += valueSize)
            if (std::memcmp(p, value, size_t(valueSize)) != 0)
                return false;
    }
    return true;
}

Tile::~Tile() = default;

void Tile::setColor(const void* value)
{
    if (m_kind == Solid) {
        std::memcpy(data(), value, size_t(pixelSize()));
        return;
    }
    setColor(value, Rect(0, 0, kTileSize, kTileSize));
}

void Tile::setColor(const void* value, const Rect& part)
{
    // Returning here leaves a solid tile untouched: it has one value and cannot hold a part in
    // another colour.
    uint8_t* pixels = static_cast<uint8_t*>(data());
    if (m_kind != Filled || !pixels || part.isEmpty())
        return;
    const int size = pixelSize(), stride = kTileSize * size;
    // With four-byte pixels the stride is 512 bytes, so a part starting at (2, 1) begins at byte 1
    // * 512 + 2 * 4 = 520.
    FillBuffer(pixels + ptrdiff_t(part.y) * stride + ptrdiff_t(part.x) * size, stride, part.w, part.h, value, size);
}

void Tile::setRect(const void* src, int stride, const Rect& part)
{
    uint8_t* pixels = static_cast<uint8_t*>(data());
    if (m_kind != Filled || !pixels || part.isEmpty())
        return;
    const int size = pixelSize(), tileStride = kTileSize * size;
    const uint8_t* in = static_cast<const uint8_t*>(src);
    // Source and tile have the same layout only when the part is the whole tile and the rows are
    // packed alike; then a single copy replaces 128.
    if (part == Rect(0, 0, kTileSize, kTileSize) && stride == tileStride) {
        std::memcpy(pixels, in, size_t(dataSize()));
        return;
    }
    const size_t rowBytes = size_t(part.w) * size_t(size);
    uint8_t* out = pixels + ptrdiff_t(part.y) * tileStride + ptrdiff_t(part.x) * size;
    for (int r = 0; r < part.h; ++r)
        std::memcpy(out + ptrdiff_t(r) * tileStride, in + ptrdiff_t(r) * stride, rowBytes);
}

void Tile::getRect(void* dst, int stride, const Rect& part) const
{
    if (m_kind == Filled)
        getRectFilled(dst, stride, part);
    else
        FillBuffer(dst, stride, part.w, part.h, data(), pixelSize());
}

void Tile::getRectFilled(void* dst, int stride, const Rect& part) const
{
    // The kind is not checked, so call this directly only on a filled tile; a solid one has a
    // single value behind data(), not a block.
    const uint8_t* pixels = static_cast<const uint8_t*>(data());
    if (part.isEmpty())
        return;
    const int size = pixelSize(), tileStride = kTileSize * size;
    uint8_t* out = static_cast<uint8_t*>(dst);
    const size_t rowBytes = size_t(part.w) * size_t(size);
    if (!pixels) {
        // A tile that never got memory holds nothing: it reads as zeros.
        for (int r = 0; r < part.h; ++r)
            std::memset(out + ptrdiff_t(r) * stride, 0, rowBytes);
        return;
    }
    if (part == Rect(0, 0, kTileSize, kTileSize) && stride == tileStride) {
        std::memcpy(out, pixels, size_t(dataSize()));
        return;
    }
    const uint8_t* in = pixels + ptrdiff_t(part.y) * tileStride + ptrdiff_t(part.x) * size;
    for (int r = 0; r < part.h; ++r)
        std::memcpy(out + ptrdiff_t(r) * stride, in + ptrdiff_t(r) * tileStride, rowBytes);
}

} // namespace qoTiledImage
