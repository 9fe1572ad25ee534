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
    for (int ty = tiles.y; ty < tiles.y + tiles.h; ++ty)
        for (int tx = tiles.x; tx < tiles.x + tiles.w; ++tx)
            m_readers.emplace_back(container.getTileNode(Pos(tx, ty)));
    m_tilesWide = tiles.w;
    m_tilesHigh = tiles.h;
    m_originX = tiles.x * kTileSize;
    m_originY = tiles.y * kTileSize;
}

} // namespace qoTiledImage
