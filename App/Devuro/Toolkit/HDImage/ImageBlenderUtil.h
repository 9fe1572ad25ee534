#pragma once

#include "ilVQMemoryImg.h"
#include "qoReference.h"

// Compositing of user-interface images through the canvas's painter.
class ImageBlenderUtil
{
public:
    // A copy of bottom with top laid over it from the origin; none when
    // either is missing.
    static qo::Reference<ilVQMemoryImg> blendWith(ilVQMemoryImg* top, ilVQMemoryImg* bottom);
    // A copy with every channel scaled by the opacity (0 to 1) as a byte over
    // 255; none without an image.
    static qo::Reference<ilVQMemoryImg> setOpacityTo(ilVQMemoryImg* image, const float& opacity);
};
