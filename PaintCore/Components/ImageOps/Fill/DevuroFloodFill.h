#pragma once

class FillContext;
class ilSmartImage;

namespace DevuroFloodFill {

// Puts a fill on a layer image: renders the context into a memory image of
// its fill box and blends that into the layer through the region mask,
// replacing for a solid fill, over the layer for gradients.  False, with the
// layer untouched, without a region mask, a fill box or memory for it.
bool DoFill(FillContext& context, ilSmartImage* layerImage);

} // namespace DevuroFloodFill
