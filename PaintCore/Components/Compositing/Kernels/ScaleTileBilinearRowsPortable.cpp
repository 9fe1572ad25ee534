/*
 * Runs both steps of the bilinear read one pixel at a time through PixelLerp; the SSE2 forms hand
 * it their last pixels.
 */
#include "PixelLerp.h"
#include "ScaleTileBilinearRows.h"

namespace {

void blendRows(uint32_t* out, const uint32_t* line, const uint32_t* next, uint32_t fy, unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        out[i] = PixelLerp::lerp(line[i], next[i], fy);
}

void blendColumns(uint32_t* out, const uint32_t* vertical, const uint32_t* column, const uint8_t* fraction,
                  unsigned count)
{
    // The right neighbour is read even when the fraction is 0, so the last column needs one too.
    for (unsigned i = 0; i < count; ++i)
        out[i] = PixelLerp::lerp(vertical[column[i]], vertical[column[i] + 1], fraction[i]);
}

} // namespace

const ScaleTileBilinearRowsKernels& scaleTileBilinearRowsPortableKernels()
{
    static const ScaleTileBilinearRowsKernels table = {blendRows, blendColumns};
    return table;
}
