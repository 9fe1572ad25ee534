#pragma once

#include <cstdint>

#include "PaintColor.h"

// A paint colour as one pixel of a drawing image: red in bits 0-7, green
// 8-15, blue 16-23, alpha 24-31 (memory bytes red, green, blue, alpha), each
// the component times 255 rounded and kept to its low 8 bits; red and blue
// trade places while the paint colours' swizzle is on.
class TpColor
{
public:
    static std::uint32_t GetPacked(const PaintColor& colour);
    // The same word, for the image blenders.
    static std::uint32_t GetPackedForBlender(const PaintColor& colour);
};
