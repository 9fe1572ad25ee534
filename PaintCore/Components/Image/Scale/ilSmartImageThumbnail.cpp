/*
 * Fits the whole image into a thumbnail buffer in up to two passes. Large reductions are first
 * drawn at a power-of-two scale into a temporary image and cropped to whole pixels. The final pass
 * then scales that copy, or the image itself when no halving was needed, straight into the
 * thumbnail's pixels.
 */
#include <algorithm>

#include "ilSmartImageScale.h"
#include "ilVQMemoryImg.h"

namespace ilSmartImageScale {

ilStatus CalculateThumbnail(ilSmartImage& image, ilVQMemoryImg* thumbnail)
{
    if (!thumbnail)
        return ilOKAY;
    const int width = thumbnail->getWidth(), height = thumbnail->getHeight();
    if (width <= 0 || height <= 0)
        return ilOKAY;
    // The thumbnail's pixels are written in the image's layout.
    if (thumbnail->getNumChans() != image.getNumChans() || thumbnail->getType() != ilUChar || !thumbnail->getData())
        return ilBAD_INPUT;

    image.SetMinifyScaleMode(1);
    image.SetMagnifyScaleMode(1);
    int a = image.getWidth(), b = image.getHeight();
    float s = 1;
    // For 1000 x 700 into 100 x 100 this stops at 250 x 175 with s = 0.25, as 175 / 2 = 87 would
    // fall below the height.
    while (a / 2 > width && b / 2 > height) {
        s *= 0.5f;
        a /= 2;
        b /= 2;
    }

    // Large reductions go by powers of two first, then through one last filter.
    // The image is the caller's (and stays so); a reduced copy is this call's.
    ilSmartImage* working = &image;
    // Declared outside the block because working points at the copy until the last draw.
    qo::Reference<ilSmartImage> reduced;
    if (s < 1) {
        const ilPixel fill = image.getFill();
        qo::Reference<ilSmartImage> halved(new ilSmartImage(fill));
        // One spare column and row: 701 rows at 0.5 make 350.5, while b is 350. The copy below
        // keeps only a x b.
        halved->SetBounds_(ilTile(0, 0, 0, a + 1, b + 1, 1), 1);
        image.SetScaleFactors(s, s);
        const ilStatus status = getScaleImage(image, 0, 0, float(image.getWidth()), float(image.getHeight()),
                                              halved.get(), 0, 0, nullptr, Points(), 1, false);
        if (status != ilOKAY)
            return status;
        reduced = new ilSmartImage(fill);
        const ilStatus copied = reduced->copyTile3D(0, 0, 0, a, b, 1, halved.get(), 0, 0, 0, nullptr, 1);
        if (copied != ilOKAY)
            return copied;
        working = reduced.get();
    }
    // The smaller ratio keeps the proportions: 250 x 175 into 100 x 100 gives e = 0.4, so 100 x 70
    // are covered. An image smaller than the thumbnail gets e above 1 and is enlarged.
    const float e = std::min(float(width) / float(working->getWidth()), float(height) / float(working->getHeight()));
    working->SetScaleFactors(e, e);
    working->SetMinifyScaleMode(1);
    working->SetMagnifyScaleMode(1);
    return getScaleTile(*working, 0, 0, float(working->getWidth()), float(working->getHeight()),
                        thumbnail->getData(), width, height);
}

} // namespace ilSmartImageScale
