#include "qoTiledPixelReader.h"

namespace qoTiledImage {

PixelReader::PixelReader(Image* image, const Rect& access) : m_image(image)
{
    setAccessRect(access);
}

PixelReader::~PixelReader() = default;

void PixelReader::setAccessRect(const Rect& access)
{
    m_accessRect = access;
    m_readers.clear();
    TileContainer& container = m_image->container();
    // Only tiles the container holds can be opened; the origin is that of the
    // first of them, so that tile indices and readers agree.
    const Rect tiles = intersectRect(Image::pixelSpcToTileSpc(access), container.tileRect());
    m_readers.reserve(size_t(tiles.area()));
    m_tilePixels.clear();
    m_tileColours.clear();
    for (int ty = tiles.y; ty < tiles.y + tiles.h; ++ty)
        for (int tx = tiles.x; tx < tiles.x + tiles.w; ++tx) {
            TileNode* node = container.getTileNode(Pos(tx, ty));
            m_readers.emplace_back(node);
            const Tile* tile = node->tile();
            const bool filled = tile && tile->kind() == Tile::Filled && tile->hasPixels();
            m_tilePixels.push_back(filled ? static_cast<const uint8_t*>(tile->data()) : nullptr);
            m_tileColours.push_back(static_cast<const uint8_t*>(node->getColor(*m_image)));
        }
    m_fill = static_cast<const uint8_t*>(m_image->fill());
    m_tilesWide = tiles.w;
    m_tilesHigh = tiles.h;
    m_originX = tiles.x * kTileSize;
    m_originY = tiles.y * kTileSize;
}

} // namespace qoTiledImage
