/*
 * Draws pictures and colours onto a target through ImageBlender's kOver mode, after clip has cut
 * the box to the target and moved the source offsets to match. drawOver and tile both end in
 * drawInto, which also cuts the box to the source's size, so a box larger than the source is
 * partly left alone rather than stretched. Nothing is kept between calls.
 */
#include "TpLayerPaneImageOps.h"

#include <algorithm>

#include "ImageBlender.h"

namespace TpLayerPaneImageOps {

namespace {

// The box cut to the target; false when nothing is left.  The source
// offsets follow the cut at the left and bottom.
bool clip(ilVQMemoryImg* target, int& x, int& y, int& width, int& height, int& sourceX, int& sourceY)
{
    if (!target)
        return false;
    if (x < 0) {
        // x is negative here, so subtracting it moves the source offset right while adding it
        // shrinks the box: x = -3 and width = 10 become sourceX = 3, width = 7, x = 0. The right
        // and top cuts below rely on x and y no longer being negative.
        sourceX -= x;
        width += x;
        x = 0;
    }
    if (y < 0) {
        sourceY -= y;
        height += y;
        y = 0;
    }
    width = std::min(width, target->getWidth() - x);
    height = std::min(height, target->getHeight() - y);
    return width > 0 && height > 0;
}

} // namespace

qo::Reference<ilVQMemoryImg> blank(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    image->fillTile3D(0, 0, 0, width, height, 1, nullptr, nullptr, nullptr);
    return image;
}

void drawInto(ilVQMemoryImg* target, ilVQMemoryImg* source, int x, int y, int width, int height)
{
    if (!source)
        return;
    width = std::min(width, source->getWidth());
    height = std::min(height, source->getHeight());
    int sourceX = 0, sourceY = 0;
    if (!clip(target, x, y, width, height, sourceX, sourceY))
        return;
    ImageBlender blender(target);
    blender.SetBlendFunc(ImageBlender::kOver);
    blender.copyTile(x, y, width, height, source, sourceX, sourceY, nullptr);
}

void drawOver(ilVQMemoryImg* target, ilVQMemoryImg* source, int x, int y)
{
    if (source)
        drawInto(target, source, x, y, source->getWidth(), source->getHeight());
}

void fill(ilVQMemoryImg* target, int x, int y, int width, int height, std::uint32_t packed)
{
    int sourceX = 0, sourceY = 0;
    if (!clip(target, x, y, width, height, sourceX, sourceY))
        return;
    ImageBlender blender(target);
    blender.SetBlendFunc(ImageBlender::kOver);
    blender.fillTile(x, y, width, height, &packed);
}

void tile(ilVQMemoryImg* target, ilVQMemoryImg* source, int x, int y, int width, int height)
{
    if (!source || source->getWidth() <= 0 || source->getHeight() <= 0)
        return;
    const int right = x + width, top = y + height;
    // A step of zero would never end, hence the size test above. The last column and row are cut:
    // a box 10 wide with a source 4 wide draws at offsets 0, 4 and 8, the last one 2 wide.
    for (int row = y; row < top; row += source->getHeight())
        for (int column = x; column < right; column += source->getWidth())
            drawInto(target, source, column, row, std::min(source->getWidth(), right - column),
                     std::min(source->getHeight(), top - row));
}

} // namespace TpLayerPaneImageOps
