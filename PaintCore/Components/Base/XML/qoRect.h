#pragma once

#include <cstdint>

// A rectangle of whole pixels, as rect preferences store it.
struct qoRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const qoRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    bool operator!=(const qoRect& o) const { return !(*this == o); }
};
