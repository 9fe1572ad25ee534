#pragma once

#include <cstdint>

struct ilTile;

namespace qoTiledImage {

// The edge of a tile in pixels; tiles sit at multiples of it, negative ones
// included.
constexpr int kTileSize = 128;

// A tile position (column and row) unless said otherwise.
struct Pos {
    int32_t x = 0, y = 0;

    constexpr Pos() = default;
    constexpr Pos(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    bool operator==(const Pos& o) const { return x == o.x && y == o.y; }
};

// A rectangle in pixels or in tiles, as said where it is used.  Empty when
// either extent is 0 or negative.
struct Rect {
    int32_t x = 0, y = 0, w = 0, h = 0;

    static const Rect Empty;

    constexpr Rect() = default;
    constexpr Rect(int32_t x_, int32_t y_, int32_t w_, int32_t h_) : x(x_), y(y_), w(w_), h(h_) {}
    // x, y, nx, ny of the box.
    Rect(const ilTile& tile);

    bool isEmpty() const { return w <= 0 || h <= 0; }
    int64_t area() const { return isEmpty() ? 0 : int64_t(w) * h; }
    bool contains(int32_t px, int32_t py) const
    {
        return px >= x && int64_t(px) < int64_t(x) + w && py >= y && int64_t(py) < int64_t(y) + h;
    }
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

// The overlap; Rect::Empty when either is empty or they do not overlap.
Rect intersectRect(const Rect& a, const Rect& b);
// The smallest rectangle holding both; an empty one adds nothing.
Rect unionRect(const Rect& a, const Rect& b);

// The tile that holds pixel coordinate c: floor(c / 128), so that -1 and -128
// give -1 and -129 gives -2.
inline int32_t tileOf(int32_t c)
{
    return c >= 0 ? c / kTileSize : (c + 1) / kTileSize - 1;
}

// The pixel rectangle of tile p.
inline Rect tileBox(const Pos& p)
{
    return Rect(p.x * kTileSize, p.y * kTileSize, kTileSize, kTileSize);
}

} // namespace qoTiledImage
