/*
 * Builds a frame image of a wanted size by cutting source and target into nine matching cells and
 * filling each target cell from its source cell.
 */
#include "NineGrid.h"

#include "qoUIImageUtil.h"
#include "qoUIRectangle.h"

qo::Reference<ilVQMemoryImg> NineGrid::sliceImage(ilVQMemoryImg* image, unsigned* xCaps, unsigned* yCaps,
                                                  unsigned height, unsigned width)
{
    if (!image || !xCaps || !yCaps)
        return nullptr;
    const double w = image->getWidth(), h = image->getHeight();
    const double W = width, H = height;
    const double L = xCaps[0], R = xCaps[1], F = yCaps[1], E = yCaps[0];
    // Equality is refused too, so the middle parts computed next are at least one pixel wide and
    // high.
    if (L + R >= w || F + E >= h || L + R >= W || F + E >= H)
        return nullptr;
    const double mw = W - L - R, mh = H - F - E, sw = w - L - R, sh = h - F - E;

    qo::Reference<ilVQMemoryImg> result(
        new ilVQMemoryImg(ilSize(int(width), int(height), 1, 4), ilUChar, ilInterleaved));
    using qoUI::Rectangle;
    // Pairs of target and source cell, in rows from row 0 up. For a 12 x 10 image brought to 40 x
    // 25 with xCaps {2, 3} and yCaps {2, 3}, the centre is 35 x 20 and its source 7 x 5, so the
    // source fits five times across and four times down.
    const Rectangle cells[9][2] = {
        {Rectangle(0, 0, L, F), Rectangle(0, 0, L, F)},
        {Rectangle(L, 0, mw, F), Rectangle(L, 0, sw, F)},
        {Rectangle(L + mw, 0, R, F), Rectangle(w - R, 0, R, F)},
        {Rectangle(0, F, L, mh), Rectangle(0, F, L, sh)},
        {Rectangle(L, F, mw, mh), Rectangle(L, F, sw, sh)},
        {Rectangle(L + mw, F, R, mh), Rectangle(w - R, F, R, sh)},
        {Rectangle(0, H - E, L, E), Rectangle(0, h - E, L, E)},
        {Rectangle(L, H - E, mw, E), Rectangle(L, h - E, sw, E)},
        {Rectangle(L + mw, H - E, R, E), Rectangle(w - R, h - E, R, E)},
    };
    for (const auto& cell : cells)
        qoUIImageUtil::fillImage(result.get(), image, cell[0], cell[1], false);
    return result;
}
