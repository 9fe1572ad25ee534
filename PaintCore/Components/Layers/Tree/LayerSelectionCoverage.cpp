/*
 * Complements stored mask bytes, either in a caller's buffer or through coverageImage, which
 * copies the stored part of a mask out, runs toCoverage over the copy and writes it into a new
 * image at the same coordinates, leaving the mask as it was.
 */
#include "LayerSelectionCoverage.h"

#include <cstring>
#include <vector>

#include "LayerImages.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace LayerSelectionCoverage {

void toCoverage(std::uint8_t* bytes, std::size_t count)
{
    // 255 - m flips every bit of m: eight bytes at a time.
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word = 0;
        // Copying through a local word keeps the access valid for a buffer of any alignment.
        std::memcpy(&word, bytes + i, 8);
        word = ~word;
        std::memcpy(bytes + i, &word, 8);
    }
    // The remaining bytes: a count of 11 leaves 3 for this loop.
    for (; i < count; ++i)
        bytes[i] = coverageOf(bytes[i]);
}

qo::Reference<ilSmartImage> coverageImage(ilImage* mask, const ilTile& box)
{
    if (!mask || mask->getNumChans() != 1 || (mask->getType() != ilUChar && mask->getType() != ilChar))
        return nullptr;
    const ilPixel& fill = mask->getFill();
    // An empty fill counts as 0, so its coverage is 255.
    const std::uint8_t fillCoverage = coverageOf(fill.isEmpty() ? 0 : fill.getData()[0]);
    qo::Reference<ilSmartImage> coverage(new ilSmartImage(ilPixel(ilUChar, 1, &fillCoverage)));

    // Only the stored content differs from the fill.
    const ilTile part(ilTile(box.x, box.y, 0, box.nx, box.ny, 1), LayerImages::bounds(mask));
    // Nothing is stored within the box, so the fill alone answers for each pixel.
    if (part.isEmpty())
        return coverage;
    std::vector<std::uint8_t> bytes(size_t(part.nx) * size_t(part.ny));
    mask->getSubTile3D(part.x, part.y, 0, part.nx, part.ny, 1, bytes.data(), part.x, part.y, 0, part.nx, part.ny, 1,
                       nullptr);
    toCoverage(bytes.data(), bytes.size());
    coverage->setSubTile3D(part.x, part.y, 0, part.nx, part.ny, 1, bytes.data(), part.x, part.y, 0, part.nx, part.ny,
                           1, nullptr);
    return coverage;
}

} // namespace LayerSelectionCoverage
