#pragma once

#include <cstdint>

// A point of whole pixels, as point preferences store it.
struct qoPoint
{
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const qoPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const qoPoint& o) const { return !(*this == o); }
};
