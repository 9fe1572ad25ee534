#include "ilPageGeometry.h"

#include <algorithm>
#include <cstdint>

namespace {

// Per axis of ConformTile; 64-bit so that a huge size cannot overflow the sum.
bool conformAxis(int& origin, int& size)
{
    bool cut = false;
    if (origin < -kCoordinateLimit) {
        origin = -kCoordinateLimit;
        cut = true;
    } else if (origin > kCoordinateLimit) {
        origin = kCoordinateLimit;
        cut = true;
    }
    if (size < 0)
        size = 0;
    if (std::int64_t(origin) + size > kCoordinateLimit) {
        size = kCoordinateLimit - origin;
        cut = true;
    }
    return cut;
}

// Origin and size of the pages covering origin ... origin + size - 1.
void snapAxis(int& origin, int& size)
{
    const int base = PageBase(origin);
    const std::int64_t extent = std::int64_t(origin) - base + size;
    // Rounded up to a multiple of the page size (toward plus infinity).
    const std::int64_t mask = kSmartPageSize - 1;
    origin = base;
    size = static_cast<int>((extent + mask) & ~mask);
}

} // namespace

int PageBase(int v)
{
    // Masking the low bits of a two's-complement value rounds toward minus infinity.
    return v & ~(kSmartPageSize - 1);
}

void SnapOutTile(ilTile& t)
{
    snapAxis(t.x, t.nx);
    snapAxis(t.y, t.ny);
}

bool ConformTile(int& x, int& y, int& nx, int& ny)
{
    const bool cutX = conformAxis(x, nx);
    const bool cutY = conformAxis(y, ny);
    return cutX || cutY;
}

void MergeSpan(int& start, int& len, int s, int l)
{
    if (l <= 0)
        return;
    if (len <= 0) {
        start = s;
        len = l;
        return;
    }
    const std::int64_t end = std::max(std::int64_t(start) + len, std::int64_t(s) + l);
    start = std::min(start, s);
    len = static_cast<int>(end - start);
}
