#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "qoReferenceCount.h"
#include "qoTiledImage.h"

namespace qoTiledImage {

// Random access to the pixels of a rectangle of a tiled image: every tile of
// the rectangle stays open for reading while the reader lives, and the area
// must not be written meanwhile.  The pixel access itself is typed and comes
// from the code that samples (the resample filters of the image operations).
class PixelReader : public qo::ReferenceCount {
public:
    // The image is borrowed and must outlive the reader.
    PixelReader(Image* image, const Rect& access);
    ~PixelReader() override;
    PixelReader(const PixelReader&) = delete;
    PixelReader& operator=(const PixelReader&) = delete;

    // The pixel at (x, y): inside a filled tile its address, inside any other
    // tile of the area that tile's colour (TileNode::getColor), and outside the
    // tiles of the area the image's fill.
    virtual const void* pixelAt(int x, int y) const = 0;

    // Opens the tiles of a new access rectangle in place of the old ones.
    void setAccessRect(const Rect& access);

    Image* image() const { return m_image; }
    const Rect& accessRect() const { return m_accessRect; }
    int tilesWide() const { return m_tilesWide; }
    int tilesHigh() const { return m_tilesHigh; }
    int originX() const { return m_originX; }
    int originY() const { return m_originY; }

protected:
    // The address of pixel (x, y) of pixelSize bytes, as pixelAt describes it.
    // The tiles' addresses are taken once, when the area is opened: they
    // cannot change while it is open.
    const uint8_t* addressOf(int x, int y, int pixelSize) const
    {
        const int dx = x - m_originX, dy = y - m_originY;
        if (dx < 0 || dy < 0)
            return m_fill;
        const int column = dx >> 7, row = dy >> 7;
        if (column >= m_tilesWide || row >= m_tilesHigh)
            return m_fill;
        const size_t index = size_t(column + row * m_tilesWide);
        if (const uint8_t* pixels = m_tilePixels[index])
            return pixels + ((dy & 127) * kTileSize + (dx & 127)) * pixelSize;
        return m_tileColours[index];
    }
    // The pixels (x, y) and (x + 1, y), copied out: with one lookup where both
    // lie in one filled tile.
    void copyPair(int x, int y, int pixelSize, void* out) const
    {
        const int dx = x - m_originX, dy = y - m_originY;
        if (dx >= 0 && dy >= 0 && (dx & 127) != 127) {
            const int column = dx >> 7, row = dy >> 7;
            if (column < m_tilesWide && row < m_tilesHigh) {
                const size_t index = size_t(column + row * m_tilesWide);
                if (const uint8_t* pixels = m_tilePixels[index]) {
                    std::memcpy(out, pixels + ((dy & 127) * kTileSize + (dx & 127)) * pixelSize, size_t(2 * pixelSize));
                    return;
                }
            }
        }
        std::memcpy(out, addressOf(x, y, pixelSize), size_t(pixelSize));
        std::memcpy(static_cast<uint8_t*>(out) + pixelSize, addressOf(x + 1, y, pixelSize), size_t(pixelSize));
    }

    Image* m_image;
    std::vector<TileNodeReader> m_readers; // row-major over the walked tiles
    std::vector<const uint8_t*> m_tilePixels;  // per reader: a filled tile's pixels, else null
    std::vector<const uint8_t*> m_tileColours; // per reader: the colour of any other tile
    const uint8_t* m_fill = nullptr;
    int m_tilesWide = 0, m_tilesHigh = 0;
    Rect m_accessRect;
    // The first walked tile's first pixel.
    int m_originX = 0, m_originY = 0;
};

} // namespace qoTiledImage
