#pragma once

#include <cstdint>

// The largest canvas the engine accepts: 30000 pixels a side, 67,108,864 in
// all.  Images from outside (the clipboard) are checked against it before they
// are decoded.
struct TpCanvasLimits
{
    static constexpr int kMaxSide = 30000;
    static constexpr int64_t kMaxPixels = 67108864;

    static bool fits(int64_t width, int64_t height)
    {
        return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
    }
};
