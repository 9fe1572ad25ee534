/*
 * Widens or narrows an image in three parts: the caps are copied pixel for pixel, and the middle
 * is cut out, scaled horizontally and put between them. The height stays that of the source.
 */
#include "ThreeGrid.h"

namespace {

qo::Reference<ilVQMemoryImg> flatImage(unsigned width, unsigned height)
{
    return qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(int(width), int(height), 1, 4), ilUChar,
                                                          ilInterleaved));
}

} // namespace

qo::Reference<ilVQMemoryImg> ThreeGrid::sliceHorizontal(ilVQMemoryImg* image, unsigned* caps, unsigned width)
{
    if (!image || !caps)
        return nullptr;
    const unsigned w = unsigned(image->getWidth()), h = unsigned(image->getHeight());
    const unsigned left = caps[0], right = caps[1];
    // This must come before the subtractions below, which are unsigned and would wrap round to
    // huge widths.
    if (left + right >= w || left + right >= width)
        return nullptr;
    const unsigned sourceMiddle = w - left - right, targetMiddle = width - left - right;

    qo::Reference<ilVQMemoryImg> result = flatImage(width, h);
    if (left)
        result->copyTile3D(0, 0, 0, int(left), int(h), 1, image, 0, 0, 0, nullptr, 1);

    // The middle gets an image of its own, so scaling it cannot draw on pixels of the caps.
    qo::Reference<ilVQMemoryImg> middle = flatImage(sourceMiddle, h);
    middle->copyTile3D(0, 0, 0, int(sourceMiddle), int(h), 1, image, int(left), 0, 0, nullptr, 1);
    // From 12 to 30 wide with caps of 4, the middle goes from 4 to 22, a factor of 5.5.
    middle->SetScale(float(targetMiddle) / float(sourceMiddle), 1);
    middle->SetFilterModes(1, 1);
    qo::Reference<ilVQMemoryImg> stretched = flatImage(targetMiddle, h);
    middle->getScaleTile(0, 0, float(sourceMiddle), float(h), stretched->getData(), int(targetMiddle), int(h));
    result->copyTile3D(int(left), 0, 0, int(targetMiddle), int(h), 1, stretched.get(), 0, 0, 0, nullptr, 1);

    // The right cap is counted from the far edge in both images: column 26 of 30 is taken from
    // column 8 of 12.
    if (right)
        result->copyTile3D(int(width - right), 0, 0, int(right), int(h), 1, image, int(w - right), 0, 0, nullptr, 1);
    return result;
}
