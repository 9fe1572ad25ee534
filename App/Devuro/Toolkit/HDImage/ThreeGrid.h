#pragma once

#include "ilVQMemoryImg.h"
#include "qoReference.h"

// A button or bar image brought to a width with its left and right caps kept
// and its middle stretched.
class ThreeGrid
{
public:
    // caps: the left and the right cap widths.  None without an image, or
    // when the caps leave no middle in the image or the width.
    static qo::Reference<ilVQMemoryImg> sliceHorizontal(ilVQMemoryImg* image, unsigned* caps, unsigned width);
};
