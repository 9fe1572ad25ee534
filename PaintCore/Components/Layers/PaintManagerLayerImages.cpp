/*
 * Finds a layer by its handle and returns its image, shrunk first, together with the layer's
 * offset.
 */
#include "PaintManager.h"

#include "Layer.h"
#include "LayerStack.h"
#include "ilSmartImage.h"

ilSmartImage* PaintManager::GetRawLayerImage(int& x, int& y, void* handle, int stack) const
{
    LayerStack* layers = nullptr;
    // With -1 the stack is unknown and is searched for by the handle.
    if (stack == -1) {
        int slot = -1, index = -1;
        layers = stackOfHandle(handle, slot, index);
    } else {
        layers = stackAt(stack);
    }
    Layer* layer = layers ? layers->GetLayerFromHandle(handle) : nullptr;
    // x and y are left untouched here.
    if (!layer)
        return nullptr;
    ilSmartImage* image = isSmartImage(layer->GetImage());
    if (image)
        image->ForceShrinkAttempt(false);
    layer->GetOffset(x, y);
    return image;
}
