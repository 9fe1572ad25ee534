/*
 * Resamples a frame to the export size through a second smart image made from it, so the scale
 * factors are set on that one and not on the frame.
 */
#include "qoAnimationFrameScale.h"

#include "ilSmartImage.h"
#include "ilSmartImageScale.h"

qo::Reference<ilSmartImage> frameAtExportSize(ilSmartImage& frame, const ilSize& document, int width, int height)
{
    qo::Reference<ilSmartImage> source(new ilSmartImage(&frame, 0, 0, 0, -1));
    // A 1920 wide document exported at 960 gives 0.5; both document sides must be nonzero.
    source->SetScaleFactors(float(width) / float(document.x), float(height) / float(document.y));
    ilPixel fill;
    fill.convert(source->getFill(), ilUChar, 4);
    qo::Reference<ilSmartImage> scaled(new ilSmartImage(fill));
    scaled->fillTile3D(0, 0, 0, width, height, 1, fill.getData(), nullptr, nullptr);
    if (ilSmartImageScale::getScaleImage(*source, 0, 0, float(document.x), float(document.y), scaled.get(), width,
                                         height, nullptr, ilSmartImageScale::Points(), 1, false) != ilOKAY)
        return qo::Reference<ilSmartImage>();
    return scaled;
}
