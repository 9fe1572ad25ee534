/*
 * Forwards selection-mask edits and queries to the layer stack that an index or a layer handle
 * names, and does nothing, or returns null or false, when there is no such stack. Edits of mask or
 * layer pixels call addStrokeRecord before the pixels change; the settings and queries go through
 * stackAt and leave no record.
 */
#include "Layer.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "ilTile.h"

// The selection edits record the selection-mask layer before they change it.

void PaintManager::LassoSelection(float* points, int count, int stack)
{
    // A stack of -2 becomes the real index here, as the parameter is taken by reference, so
    // addStrokeRecord gets a slot number.
    LayerStack* layers = LayerStackFromHandle(stack);
    if (!layers)
        return;
    addStrokeRecord(stack, layers, layers->GetSelectionMaskLayer());
    layers->LassoSelection(points, count);
}

bool PaintManager::ClearSelectionMask(int stack)
{
    LayerStack* layers = LayerStackFromHandle(stack);
    if (!layers)
        return false;
    // The selection is hidden even when the mask turns out empty and the call returns false.
    layers->SetSelectionVisible(false);
    Layer* mask = layers->GetSelectionMaskLayer();
    if (!mask)
        return false;
    // The bounds are measured after shrinking: a side below 1 means nothing is left to clear, so
    // no record is made.
    mask->ShrinkBounds(true, true);
    const ilTile bounds = mask->getLayerBounds(true);
    if (bounds.nx < 1 || bounds.ny < 1 || bounds.nz < 1)
        return false;
    addStrokeRecord(stack, layers, mask);
    layers->ClearSelectionMask();
    return true;
}

void PaintManager::FillSelectionMask(int stack)
{
    LayerStack* layers = LayerStackFromHandle(stack);
    if (!layers)
        return;
    addStrokeRecord(stack, layers, layers->GetSelectionMaskLayer());
    layers->FillSelectionMask();
}

void PaintManager::SetSelectionMaskActive(int stack, bool active)
{
    if (LayerStack* layers = stackAt(stack))
        layers->SetSelectionMaskActive(active);
}

ilImage* PaintManager::GetSelMaskImage(int stack) const
{
    const LayerStack* layers = stackAt(stack);
    return layers ? layers->GetSelMaskImg() : nullptr;
}

void PaintManager::GetSelMaskOffset(int& x, int& y, int stack) const
{
    if (const LayerStack* layers = stackAt(stack))
        layers->GetSelMaskOffset(x, y);
}

void PaintManager::SetSelectionDefaultDisplayOpacity(float opacity, int stack)
{
    if (LayerStack* layers = stackAt(stack))
        layers->SetSelectionDefaultDisplayOpacity(opacity);
}

void PaintManager::ClearLayerImageBySelMask(void* handle, bool updateScreen)
{
    endCurrentProxy();
    int stack = -1, index = -1;
    LayerStack* layers = stackOfHandle(handle, stack, index);
    if (!layers)
        return;
    // Suspended across the change, so that resuming builds the blur or sharpen copy from the layer
    // as it is after the clearing.
    const BlurSharpenState was = SuspendBlurSharpen();
    addStrokeRecord(stack, layers, layers->GetLayerFromIndex(index, true));
    // The record may leave another stack object, with the same handles, in the slot.
    layers = stackAt(stack);
    layers->ClearLayerImageBySelMask(handle, updateScreen);
    ResumeBlurSharpen(was);
    StartThumbnailUpdateTimer();
}
