/*
 * Serves layer thumbnails and counts the flagged top-level layers whose thumbnail is not ready,
 * updating the brush clipping rectangle before either question reaches a layer.
 */
#include "LayerStack.h"

qo::Reference<ilVQMemoryImg> LayerStack::getLayerThumbnailImage(int index, float scale)
{
    Layer* layer = resolve(index, true);
    if (!layer)
        return nullptr;
    UpdateBrushClippingRect();
    return layer->GetThumbnailImage(m_canvasTile, m_stackOffsetX, m_stackOffsetY, scale);
}

int LayerStack::GetThumbnailNotReadyLayerCount()
{
    UpdateBrushClippingRect();
    int count = 0;
    // The walk follows the top-level list without entering groups, so children add nothing to the
    // count.
    for (Layer* layer = m_firstLayer.get(); layer; layer = layer->GetNext()) {
        if ((layer->GetLayerFlags() & LayerFlag::kThumbnailCounted) &&
            !layer->IsThumbnailReady(m_canvasTile, m_stackOffsetX, m_stackOffsetY))
            ++count;
    }
    return count;
}
