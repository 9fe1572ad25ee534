#pragma once

#include <cstdint>

#include "BlendMode.h"

// The test oracle of every composite: one pixel at a time, in double
// precision, straight from the definitions.  Pixels are premultiplied 8-bit
// RGBA packed with red in the low byte and alpha in the high byte.  The
// source reaches the destination with weight opacity x mask / 255:
//   result = d + weight (B(s, d) - d)
// where B is the full-strength composite of the mode, per channel in 0..1:
//   Normal    s + d (1 - sa)
//   Multiply  s d + s (1 - da) + d (1 - sa)      (alpha: sa + da - sa da)
//   Screen    s + d - s d
//   Replace   s
// and the result is rounded to the nearest byte.
namespace ReferenceBlender {

// True for the modes the oracle knows: Normal, Multiply, Screen and Replace.
bool knows(npc::BlendMode mode);

std::uint32_t blendPixel(npc::BlendMode mode, std::uint32_t source, std::uint32_t destination, float opacity,
                         std::uint8_t mask = 255);

// Blends count pixels of source into destination; mask may be null (all 255).
void blendSpan(npc::BlendMode mode, const std::uint32_t* source, std::uint32_t* destination, int count,
               float opacity, const std::uint8_t* mask);

} // namespace ReferenceBlender
