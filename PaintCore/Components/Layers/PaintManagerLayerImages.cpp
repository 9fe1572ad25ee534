#include "PaintManager.h"

#include "Layer.h"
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
    Layer* layer = layers ? layers->GetLayerFromHandle(handle) : nullptr;
    if (!layer)
        return nullptr;
    ilSmartImage* image = isSmartImage(layer->GetImage());
    if (image)
        image->ForceShrinkAttempt(false);
    layer->GetOffset(x, y);
    return image;
}

ilImage* PaintManager::GetSelMaskImage(int stack) const
{
    const LayerStack* layers = stackAt(stack);
    return layers ? layers->GetSelMaskImg() : nullptr;
}

void PaintManager::ClearLayerImageBySelMask(void* handle, bool updateScreen)
{
    endCurrentProxy();
    int slot = -1, index = -1;
    LayerStack* layers = stackOfHandle(handle, slot, index);
    Layer* layer = layers ? layers->GetLayerFromIndex(index, true) : nullptr;
    if (!layer)
        return;
    const BlurSharpenState was = SuspendBlurSharpen();
    addStrokeRecord(slot, layers, layer);
    // The record may leave another stack object, with the same handles, in the slot.
    layers = stackAt(slot);
    layers->ClearLayerImageBySelMask(layer->GetHandle(), updateScreen);
    ResumeBlurSharpen(was);
    StartThumbnailUpdateTimer();
}
