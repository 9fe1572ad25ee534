// The paint manager's fills: each finds its stack, reports a missing one to
// the host, and leaves a stroke record of the layer it fills.

#include "FillContext.h"
#include "Layer.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "PntHost.h"

void PaintManager::DoSmoothFloodFill(int x, int y, float tolerance, const PaintColor& colour, bool sampleComposite,
                                     ilSmartImage* composite, int second, void* handle, int stack)
{
    int slot = stack;
    LayerStack* layers = LayerStackFromHandle(slot);
    if (!layers) {
        PntHost::PrintStatus(kNoImageLayerMessage);
        return;
    }
    // The record is of the layer filled, which the handle names in this stack.
    LayerStack* current = stackAt(m_currentStackIndex);
    // No record is made while the current stack is in a proxy, even if the fill goes to another
    // stack. Otherwise it has to come before the fill, while the layer still has its old pixels.
    if (!(current && current->InProxy()))
        addStrokeRecord(slot, layers, layers->GetLayerFromHandle(handle));
    // The second stack is optional: its lookup result is handed on as it is, null included.
    layers->DoSmoothFloodFill(x, y, tolerance, colour, sampleComposite, composite, stackAt(second), handle);
}

void PaintManager::GetFloodFillMask(int x, int y, int tolerance, ilSmartImage* mask, bool sampleComposite,
                                    ilSmartImage* composite, int second, void* handle, int stack)
{
    LayerStack* layers = stackAt(stack);
    if (!layers) {
        PntHost::PrintStatus(kNoImageLayerMessage);
        return;
    }
    // Only a mask is asked for here, so no stroke record is made.
    layers->GetFloodFillMask(x, y, mask, tolerance, sampleComposite, composite, stackAt(second), handle);
}

bool PaintManager::isPointInCanvas(int x, int y, void* handle, int stack)
{
    // False can mean a point outside the canvas or a missing stack; only the latter prints the
    // message.
    LayerStack* layers = stackAt(stack);
    if (!layers) {
        PntHost::PrintStatus(kNoImageLayerMessage);
        return false;
    }
    return layers->isPointInCanvas(x, y, handle);
}

void PaintManager::GenerateSmoothFloodFillMask(int x, int y, int tolerance, FillContext* context,
                                               bool sampleComposite, ilSmartImage* composite, int second,
                                               void* handle, int stack)
{
    LayerStack* layers = stackAt(stack);
    if (!layers) {
        PntHost::PrintStatus(kNoImageLayerMessage);
        return;
    }
    // The context carries the fill from call to call: this one generates its mask,
    // DoSmoothFloodFill paints with it, and SmoothFloodFillDone or SmoothFloodFillCancel closes
    // it.
    layers->GenerateSmoothFloodFillMask(x, y, tolerance, context, sampleComposite, composite, stackAt(second),
                                        handle);
}

void PaintManager::SmoothFloodFillCancel(FillContext* context, void* handle, int stack)
{
    LayerStack* layers = stackAt(stack);
    if (!layers) {
        PntHost::PrintStatus(kNoImageLayerMessage);
        return;
    }
    if (!context)
        return;
    // The stack gets the context while its mask is still there; clearing the mask first would
    // leave it nothing to work from.
    layers->SmoothFloodFillCancelled(*context, handle);
    context->clearFillMask();
}

bool PaintManager::DoSmoothFloodFill(FillContext& context, void* handle, int stack)
{
    LayerStack* layers = stackAt(stack);
    if (!layers) {
        PntHost::PrintStatus(kNoImageLayerMessage);
        return false;
    }
    // Without a mask cache there is nothing to paint, and the caller learns so from false.
    if (!context.m_maskCache)
        return false;
    // Unlike SmoothFloodFillDone, this makes no record and keeps the mask, so the same context can
    // be used again.
    layers->DoSmoothFloodFill(context, handle);
    return true;
}

bool PaintManager::SmoothFloodFillDone(FillContext* context, void* handle, int stack)
{
    int slot = stack;
    LayerStack* layers = LayerStackFromHandle(slot);
    if (!layers) {
        PntHost::PrintStatus(kNoImageLayerMessage);
        return false;
    }
    // Tested before the record is made, so that a fill with no mask does not leave an undo step
    // behind.
    if (!context || !context->m_maskCache)
        return false;
    // The record is of the layer filled, which the handle names in this stack.
    LayerStack* current = stackAt(m_currentStackIndex);
    if (!(current && current->InProxy()))
        addStrokeRecord(slot, layers, layers->GetLayerFromHandle(handle));
    layers->DoSmoothFloodFill(*context, handle);
    // The mask is needed by the fill above and can go only after it.
    context->clearFillMask();
    return true;
}
