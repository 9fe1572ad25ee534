/*
 * Applies shrinking and collapsing to a layer's colour image and stencil alike, while the reported
 * bounds come from the colour image alone.
 */
#include "Layer.h"

#include "LayerImages.h"
#include "ilSmartImage.h"

void Layer::ShrinkBounds(bool exact, bool force)
{
    for (ilImage* image : {m_image.get(), m_stencil.get()}) {
        if (ilSmartImage* smart = isSmartImage(image)) {
            // force matters only for the inexact attempt; an exact shrink ignores it.
            if (exact)
                smart->ShrinkBounds_();
            else
                smart->ForceShrinkAttempt(force);
        }
    }
}

ilTile Layer::getLayerBounds(bool)
{
    if (!m_image)
        return ilTile();
    return ilTileUnion(LayerImages::bounds(m_image.get()), ilTile(0, 0, 0, 0, 0, 1));
}

void Layer::CollapseImages()
{
    for (ilImage* image : {m_image.get(), m_stencil.get()}) {
        // The cast gives null for a missing image as well as for another image type, so both are
        // skipped.
        if (ilZUZImage* stored = dynamic_cast<ilZUZImage*>(image))
            stored->CollapseSeed();
    }
}
