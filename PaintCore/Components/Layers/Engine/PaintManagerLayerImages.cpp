/*
 * Fetches a layer's raw image by handle; stack -1 means the stack is found from the handle, and no
 * stack gives null.
 */
#include "PaintManager.h"

#include "LayerStack.h"
#include "ilSmartImage.h"

ilSmartImage* PaintManager::GetRawLayerImage(int& x, int& y, void* handle, int stack) const
{
    LayerStack* layers = nullptr;
    if (stack == -1) {
        int slot = -1, index = -1;
        layers = stackOfHandle(handle, slot, index);
    } else {
        layers = stackAt(stack);
    }
    return layers ? isSmartImage(layers->GetRawLayerImage(x, y, handle)) : nullptr;
}
