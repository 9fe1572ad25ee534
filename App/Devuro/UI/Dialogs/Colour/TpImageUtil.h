#pragma once

#include "qoReference.h"

class ilVQMemoryImg;

// Image helpers of the colour windows' swatches.
class TpImageUtil
{
public:
    // A new image: a copy of background with image composited over it in the
    // box both cover, from their origins.  Null when either is null or is not
    // a four-channel picture.
    static qo::Reference<ilVQMemoryImg> applyBackgroundToImage(ilVQMemoryImg* background, ilVQMemoryImg* image);
};
