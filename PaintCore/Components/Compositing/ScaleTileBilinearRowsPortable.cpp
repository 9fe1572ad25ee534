/*
 * Makes each output pixel with three lerps, two down the columns and one across, and offers the
 * loop through a one-entry table.
 */
#include "PixelLerp.h"
#include "ScaleTileBilinearRows.h"

namespace {

void bilinearRow(uint32_t* out, const uint32_t* line, const uint32_t* next, uint32_t fy, uint64_t xStart,
                 uint64_t xStep, unsigned count)
{
    uint64_t xPos = xStart;
    for (unsigned i = 0; i < count; ++i, xPos += xStep) {
        // For example, xPos 0x28000 gives col 2 and fx 128, halfway between columns 2 and 3.
        const uint64_t col = xPos >> 16;
        const uint32_t fx = uint32_t(xPos >> 8) & 0xFF;
        const uint32_t left = PixelLerp::lerp(line[col], next[col], fy);
        const uint32_t right = PixelLerp::lerp(line[col + 1], next[col + 1], fy);
        out[i] = PixelLerp::lerp(left, right, fx);
    }
}

} // namespace

const ScaleTileBilinearRowsKernels& scaleTileBilinearRowsPortableKernels()
{
    // Static, so the returned reference outlives the call.
    static const ScaleTileBilinearRowsKernels table = {bilinearRow};
    return table;
}
