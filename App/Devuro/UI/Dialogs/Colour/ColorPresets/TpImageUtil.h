#pragma once

#include "ColorSequence.h"
#include "PaintColor.h"
#include "ilXY.h"
#include "qoReference.h"
#include "qoVector.h"

class FillContext;
class ilVQMemoryImg;

// The small images of colour chips and swatches: flat and gradient colour
// images, a coverage mask taken from an icon, the masking of a colour image
// and its compositing over a background (a chip frame, a checkerboard).
// Colour images have four 8-bit channels, premultiplied like every memory
// image; masks have one.
class TpImageUtil
{
public:
    using Size = ilXYobj<ilXYstruct<int>, int>;
    using Point = ilXYobj<ilXYstruct<float>, float>;
    using Stops = qo::vector<ColorSequenceIndex>;

    // A one-channel mask of the image's size: a copy of a one-channel image,
    // the alpha of a four-channel one, clear for other channel counts.  Null
    // for a null image.
    static qo::Reference<ilVQMemoryImg> createMask(ilVQMemoryImg* image);
    // A clear four-channel image of the image's size, for a colour to be
    // filled in and masked; null for a null image.
    static qo::Reference<ilVQMemoryImg> createImageBasedMask(ilVQMemoryImg* image);
    // The image keeps its colour scaled by the mask's coverage where both lie;
    // nothing happens unless both are given.
    static void applyMaskToImage(ilVQMemoryImg* mask, ilVQMemoryImg* image);
    // A new image: a copy of background with image composited over it in the
    // box both cover, from their origins.  Null when either is null or is not
    // a four-channel picture.
    static qo::Reference<ilVQMemoryImg> applyBackgroundToImage(ilVQMemoryImg* background, ilVQMemoryImg* image);

    // The whole image one colour, packed in the order the process-wide swizzle
    // flag gives.
    static void fillColorToImage(ilVQMemoryImg* image, const PaintColor& colour);
    // Null when the width or the height is not positive.
    static qo::Reference<ilVQMemoryImg> createFlatColorImage(const Size& size, const PaintColor& colour);

    // A linear gradient over the whole image along the context's start and
    // end points; nothing for fewer than two stops.
    static void linearFillColorToImage(ilVQMemoryImg* image, FillContext& context, const Stops& stops);
    // From the first column of the last row to the last column of the first
    // row, or between the given points; null when the width or the height is
    // not positive.
    static qo::Reference<ilVQMemoryImg> createGradientColorImage(const Size& size, const Stops& stops);
    static qo::Reference<ilVQMemoryImg> createGradientColorImage(const Size& size, const Point& start,
                                                                 const Point& end, const Stops& stops);
};
