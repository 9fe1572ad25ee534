#pragma once

#include <cstdint>

// An image size: width x, height y, depth z and channel count c.  Images have
// z = 1 throughout the system, but every operation carries it.
struct ilSize {
    int32_t x = 0, y = 0, z = 0, c = 0;

    constexpr ilSize() = default;
    constexpr ilSize(int32_t x_, int32_t y_, int32_t z_, int32_t c_) : x(x_), y(y_), z(z_), c(c_) {}

    bool operator==(const ilSize& o) const { return x == o.x && y == o.y && z == o.z && c == o.c; }
    bool operator!=(const ilSize& o) const { return !(*this == o); }
};
