/*
 * Rectangle arithmetic shared by pixel and tile coordinates: overlap and bounding box are found
 * from the near and far edges, then turned back into origin and extent.
 */
#include "qoTiledImageRect.h"

#include <algorithm>

#include "ilTile.h"

namespace qoTiledImage {

const Rect Rect::Empty{0, 0, 0, 0};

Rect::Rect(const ilTile& tile) : x(tile.x), y(tile.y), w(tile.nx), h(tile.ny) {}

Rect intersectRect(const Rect& a, const Rect& b)
{
    if (a.isEmpty() || b.isEmpty())
        return Rect::Empty;
    const int64_t x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    // Far edges are exclusive and summed in 64 bits, as x + w may exceed int32_t. Spans 0..200 and
    // 128..256 give x0 = 128, x1 = 200, so w = 72.
    const int64_t x1 = std::min(int64_t(a.x) + a.w, int64_t(b.x) + b.w);
    const int64_t y1 = std::min(int64_t(a.y) + a.h, int64_t(b.y) + b.h);
    if (x1 <= x0 || y1 <= y0)
        return Rect::Empty;
    return Rect(int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0));
}

Rect unionRect(const Rect& a, const Rect& b)
{
    // An empty rectangle still has an origin, which would otherwise stretch the result.
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    const int32_t x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int64_t x1 = std::max(int64_t(a.x) + a.w, int64_t(b.x) + b.w);
    const int64_t y1 = std::max(int64_t(a.y) + a.h, int64_t(b.y) + b.h);
    return Rect(x0, y0, int32_t(x1 - x0), int32_t(y1 - y0));
}

} // namespace qoTiledImage
