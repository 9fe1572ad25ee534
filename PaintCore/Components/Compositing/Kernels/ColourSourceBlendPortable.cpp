/*
 * Fills the colour-source table with loops that blend one pixel at a time from the start of the
 * row; the SSE2 table begins as a copy of it.
 */
#include "ColourSourceBlendPixel.h"

namespace {

template <ColourBlendPath P>
void row(const ColourBlendRow& r)
{
    ColourSourceBlendPixel::blendPixels<P>(r, 0);
}

ColourSourceBlendKernels makeTable()
{
    // Nothing else fills an entry, so a new path needs its own line here.
    ColourSourceBlendKernels table;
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
    table.blend[kColourWeighted] = row<kColourWeighted>;
    return table;
}

} // namespace

const ColourSourceBlendKernels& colourSourceBlendPortableKernels()
{
    // Built on the first call, so it is ready even for a caller that runs while static objects are
    // built.
    static const ColourSourceBlendKernels table = makeTable();
    return table;
}
