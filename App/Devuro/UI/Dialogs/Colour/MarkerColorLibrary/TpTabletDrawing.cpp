/*
 * Small helpers that let tablets paint pictures, boxes and single rows without checking for a
 * missing target or for the edges themselves.
 */
#include "TpTabletDrawing.h"

#include <algorithm>

#include "ImageBlender.h"
#include "TpColor.h"
#include "TpZaveduOverlay.h"
#include "ilVQMemoryImg.h"

void tpDrawPicture(ImageBlender& blender, ilVQMemoryImg* target, int x, int y, ilVQMemoryImg* picture)
{
    if (picture && target)
        TpZaveduOverlay::drawInside(blender, target->getSize(), x, y, picture);
}

void tpFillBox(ImageBlender& blender, ilVQMemoryImg* target, int x, int y, int width, int height,
               const PaintColor& colour)
{
    if (!target)
        return;
    const ilSize size = target->getSize();
    // Clipping the edges rather than the size keeps the visible part in place: x = -5 with width
    // 20 fills 0 to 15. A box wholly outside ends up with right <= left or top <= bottom and is
    // skipped.
    const int left = std::max(x, 0), bottom = std::max(y, 0);
    const int right = std::min(x + width, size.x), top = std::min(y + height, size.y);
    unsigned int packed = TpColor::GetPackedForBlender(colour);
    if (right > left && top > bottom)
        blender.fillTile(left, bottom, right - left, top - bottom, &packed);
}

void tpFillRow(ImageBlender& blender, ilVQMemoryImg* target, int y, const PaintColor& colour)
{
    if (target)
        tpFillBox(blender, target, 0, y, target->getSize().x, 1, colour);
}
