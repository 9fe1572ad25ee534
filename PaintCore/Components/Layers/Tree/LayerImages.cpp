/*
 * Finds the box of an image's stored content and makes page-sharing copies over that box, taking
 * null images as well.
 */
#include "LayerImages.h"

#include "ilSmartImage.h"

namespace LayerImages {

ilTile bounds(ilImage* image)
{
    if (!image)
        return ilTile();
    if (ilZUZImage* stored = dynamic_cast<ilZUZImage*>(image))
        return stored->getBounds();
    return ilTile(0, 0, 0, image->getWidth(), image->getHeight(), 1);
}

qo::Reference<ilImage> sharedCopy(ilImage* image)
{
    if (!image)
        return nullptr;
    qo::Reference<ilSmartImage> wrapper(new ilSmartImage(image, 0, 0, 0, -1));
    ilTile box = bounds(image);
    // The box keeps its own origin, so content away from 0, 0 is covered too.
    wrapper->ReferenceSeedPages(&box, true);
    return wrapper->Replicate();
}

} // namespace LayerImages
