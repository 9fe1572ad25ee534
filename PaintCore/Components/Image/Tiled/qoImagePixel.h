#pragma once

#include <cstdint>

namespace qoImage {

// The pixel types of the generic tiled image.
enum PixelTypeId : int32_t {
    UCharPixel = 0, // one unsigned byte (masks)
    Byte4Pixel = 1, // four unsigned bytes (colour, R G B A in memory order)
};

// One colour pixel as four bytes, compared byte for byte.
struct Byte4 {
    uint8_t v[4] = {0, 0, 0, 0};

    bool operator==(const Byte4& o) const
    {
        return v[0] == o.v[0] && v[1] == o.v[1] && v[2] == o.v[2] && v[3] == o.v[3];
    }
    bool operator!=(const Byte4& o) const { return !(*this == o); }
};

static_assert(sizeof(Byte4) == 4, "a colour pixel is one 32-bit word");

} // namespace qoImage
