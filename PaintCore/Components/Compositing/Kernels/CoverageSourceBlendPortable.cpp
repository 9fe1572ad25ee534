/*
 * Fills the coverage table with per-pixel loops that run the colour-source formulas on each source
 * byte moved to the alpha position.
 */
#include "CoverageSourceBlendPixel.h"

namespace {

template <ColourBlendPath P>
void row(const CoverageBlendRow& r)
{
    CoverageSourceBlendPixel::blendPixels<P>(r, 0);
}

CoverageSourceBlendKernels makeTable()
{
    // Unlike the colour-source table, this one gets no kColourWeighted entry, so that path must
    // not index it.
    CoverageSourceBlendKernels table;
    table.blend[kColourOver] = row<kColourOver>;
    table.blend[kColourBlend] = row<kColourBlend>;
    table.blend[kColourBehind] = row<kColourBehind>;
    table.blend[kColourIn] = row<kColourIn>;
    table.blend[kColourMaskIn] = row<kColourMaskIn>;
    table.blend[kColourCopy] = row<kColourCopy>;
    table.blend[kColourErase] = row<kColourErase>;
    table.blend[kColourAtop] = row<kColourAtop>;
    table.blend[kColourOut] = row<kColourOut>;
    table.blend[kColourAdd] = row<kColourAdd>;
    table.blend[kColourGeneral] = row<kColourGeneral>;
    return table;
}

} // namespace

const CoverageSourceBlendKernels& coverageSourceBlendPortableKernels()
{
    // Built once and shared by reference; the SSE2 form overrides entries in its own copy.
    static const CoverageSourceBlendKernels table = makeTable();
    return table;
}
