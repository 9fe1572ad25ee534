#pragma once

#include "ilVQMemoryImg.h"
#include "qoReference.h"

// A frame image brought to a size with its corners kept and its edges and
// centre repeated: nine cells, three across and three down.
class NineGrid
{
public:
    // xCaps: the left and right cap widths; yCaps: the height of the band
    // that ends at the last row, then of the band that begins at row 0.  Note
    // the order of the size: height, then width.  None without an image, or
    // when the caps leave no middle in the image or the size.
    static qo::Reference<ilVQMemoryImg> sliceImage(ilVQMemoryImg* image, unsigned* xCaps, unsigned* yCaps,
                                                   unsigned height, unsigned width);
};
