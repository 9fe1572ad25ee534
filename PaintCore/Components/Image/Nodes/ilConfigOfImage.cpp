// The layout of an image reads the image, so it is built with the image nodes
// rather than with the value types.

#include "ilConfig.h"

#include "ilImage.h"

ilConfig::ilConfig(ilImage* image)
{
    if (!image)
        return;
    // Each getter brings the image up to date first.
    type = image->getType();
    order = image->getOrder();
    coordSpace = image->getCoordSpace();
    nchans = image->getNumChans();
    colorModel = image->getColorModel();
}
