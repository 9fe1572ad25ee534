/*
 * Maps sizes and boxes between image spaces by comparing per-space flag tables: a differing flag
 * turns into a mirror or an axis exchange.
 */
#include "ilCoordSpace.h"

#include <utility>

const uint8_t ilSpcIsLow[9] = {1, 0, 0, 1, 1, 0, 0, 1, 1};
const uint8_t ilSpcIsLeft[9] = {1, 1, 0, 0, 1, 1, 0, 0, 1};
const uint8_t ilSpcIsTrans[9] = {0, 0, 0, 0, 0, 1, 1, 1, 1};

namespace {

int spaceIndex(ilCoordSpace space)
{
    return (space >= 0 && space <= 8) ? int(space) : int(ilLowerLeft);
}

} // namespace

void ilSpcMapSize(ilCoordSpace from, ilSize& size, ilCoordSpace to)
{
    if (ilSpcIsTrans[spaceIndex(from)] != ilSpcIsTrans[spaceIndex(to)])
        std::swap(size.x, size.y);
}

void ilSpcMapTile(ilCoordSpace from, ilTile& tile, uint32_t& flip, int& transposed, ilCoordSpace to,
                  const ilSize& size)
{
    int f = spaceIndex(from), t = spaceIndex(to);
    bool lowDiffers = ilSpcIsLow[f] != ilSpcIsLow[t];
    bool leftDiffers = ilSpcIsLeft[f] != ilSpcIsLeft[t];
    // On a transposed target, x runs along the vertical, so the low flag decides the x mirror.
    bool mirrorX = ilSpcIsTrans[t] ? lowDiffers : leftDiffers;
    bool mirrorY = ilSpcIsTrans[t] ? leftDiffers : lowDiffers;
    transposed = ilSpcIsTrans[f] != ilSpcIsTrans[t];
    flip = (mirrorY ? uint32_t(ilFlipY) : 0u) | (mirrorX ? uint32_t(ilFlipX) : 0u);
    // The exchange must precede the mirroring because size is stated in the target space: with
    // size.x 100, an exchanged box at x 10 of width 20 moves to x 70.
    if (transposed) {
        std::swap(tile.x, tile.y);
        std::swap(tile.nx, tile.ny);
    }
    if (mirrorX)
        tile.x = size.x - tile.x - tile.nx;
    if (mirrorY)
        tile.y = size.y - tile.y - tile.ny;
}
