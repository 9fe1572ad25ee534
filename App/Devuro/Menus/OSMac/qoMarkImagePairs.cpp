/*
 * Turns bottom-up memory images into Qt images that own their pixels; an unusable source becomes a
 * null image.
 */
#include "qoMarkImagePairs.h"

#include "ilVQMemoryImg.h"

namespace {

QImage toQImage(ilVQMemoryImg* image)
{
    if (!image || !image->getData() || image->getNumChans() != 4 || image->getWidth() <= 0 ||
        image->getHeight() <= 0)
        return QImage();
    // This image only borrows the source's pixels, so returning it unmirrored would leave the
    // result dependent on the source's lifetime.
    const QImage bottomUp(image->getData(), image->getWidth(), image->getHeight(), 4 * image->getWidth(),
                          QImage::Format_RGBA8888_Premultiplied);
    return bottomUp.mirrored();  // a copy, top row first
}

} // namespace

qoMarkImagePair qoMarkImagePairFromMemory(ilVQMemoryImg* standard, ilVQMemoryImg* high)
{
    qoMarkImagePair pair{toQImage(standard), toQImage(high)};
    if (!pair.high.isNull())
        pair.high.setDevicePixelRatio(2.0);
    return pair;
}
