#pragma once

#include <cstdint>

#include "ilSize.h"
#include "ilTile.h"
#include "ilTypes.h"

// Where a space puts its origin and whether it exchanges x and y.  Every image
// of the system lives in ilLowerLeft; the others describe callers' buffers.
enum ilCoordSpace : int32_t {
    ilSpaceOfImage = 0, // in a layout: the image's own space; as a space, ilLowerLeft
    ilUpperLeft = 1,
    ilUpperRight = 2,
    ilLowerRight = 3,
    ilLowerLeft = 4,
    ilUpperLeftTransposed = 5,
    ilUpperRightTransposed = 6,
    ilLowerRightTransposed = 7,
    ilLowerLeftTransposed = 8,
};

// Flags of the nine spaces, indexed by ilCoordSpace.
extern const uint8_t ilSpcIsLow[9];   // y origin at the bottom, y grows upward
extern const uint8_t ilSpcIsLeft[9];  // x origin at the left
extern const uint8_t ilSpcIsTrans[9]; // x and y exchanged

// Exchanges size.x and size.y when exactly one of the spaces is transposed.
void ilSpcMapSize(ilCoordSpace from, ilSize& size, ilCoordSpace to);

// Maps a box given in space from into space to; size is the image size stated
// in to.  flip receives the mirroring (ilFlip bits) and transposed whether x
// and y were exchanged.  A space outside 0 .. 8 is taken as ilLowerLeft.
void ilSpcMapTile(ilCoordSpace from, ilTile& tile, uint32_t& flip, int& transposed, ilCoordSpace to,
                  const ilSize& size);
