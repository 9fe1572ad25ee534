#pragma once

#include "qoTiledPixelReader.h"

namespace qoTiledImage {

// The pixel access of a reader over a tiled image of T pixels (unsigned char
// or unsigned int, four bytes of colour): the address of the pixel in a filled
// tile, the colour of any other tile of the area, the image's fill outside
// the area's tiles.
template <class T>
class TypedPixelReader : public PixelReader {
public:
    TypedPixelReader(Image* image, const Rect& access) : PixelReader(image, access) {}

    const T* getPixel(int x, int y) const
    {
        const TileNode* node = nodeAt(x, y);
        if (!node)
            return static_cast<const T*>(m_image->fill());
        const Tile* tile = node->tile();
        if (tile && tile->kind() == Tile::Filled && tile->hasPixels()) {
            const int dx = x - m_originX, dy = y - m_originY;
            return static_cast<const T*>(tile->data()) + ((dy & 127) * kTileSize + (dx & 127));
        }
        return static_cast<const T*>(node->getColor(*m_image));
    }

    const void* pixelAt(int x, int y) const override { return getPixel(x, y); }
};

} // namespace qoTiledImage
