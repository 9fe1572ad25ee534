#pragma once

#include <cstddef>
#include <cstdint>

#include "ilTile.h"
#include "qoReference.h"

class ilImage;
class ilSmartImage;

// The selection mask stores how strongly each pixel is held back: 0 where the
// selection lets work through, 255 where it protects (a lasso fills the mask
// and cuts its polygon out to 0).  Stored documents, the masking painter and
// the selection tools read it that way.  The generic blenders read a mask the
// other way round, 255 meaning full effect, so wherever the selection mask
// becomes a blender's mask it is handed over as its coverage, 255 - m.
namespace LayerSelectionCoverage {

constexpr std::uint8_t coverageOf(std::uint8_t stored)
{
    return std::uint8_t(255 - stored);
}

// Turns count stored mask bytes into coverage, in place.
void toCoverage(std::uint8_t* bytes, std::size_t count);

// A new one-channel paged image, in the mask's own coordinates, that reads the
// coverage of mask over box; everywhere else it reads the coverage of the
// mask's fill (the value of every pixel the mask does not store), so it is
// exact wherever box holds the mask's stored content.  Null for a null mask or
// one that is not a one-channel 8-bit image.
qo::Reference<ilSmartImage> coverageImage(ilImage* mask, const ilTile& box);

} // namespace LayerSelectionCoverage
