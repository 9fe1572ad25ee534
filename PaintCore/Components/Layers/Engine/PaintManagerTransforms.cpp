/*
 * Forwards layer previews, transforms, offsets, pivots and bounds queries to the LayerStack that a
 * stack index resolves to; without such a stack no layer is touched. A preview runs from
 * BeginProxy through ProxyXFormLayers to EndProxy or RevertProxy. XFormImageLayers makes the
 * permanent change and files the undo record for it, and commitProxyTransform turns a running
 * transform preview into such a change. Offset changes and the permanent transform start the
 * thumbnail timer unless the current stack is in a preview.
 */
#include <vector>

#include "Layer.h"
#include "LayerStack.h"
#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "PaintUndoList.h"
#include "PaintUndoRecords.h"
#include "ilImage.h"

void PaintManager::BeginProxy(ProxyParameters& parameters, int count, int* indices, int stack)
{
    LayerStack* layers = stackAt(stack);
    if (!layers) {
        // The signals were handed over with the call.
        delete parameters.proxyEnded;
        delete parameters.proxyEndQuery;
        // The struct is the caller's, taken by reference, so it must not keep pointers to the
        // signals just deleted.
        parameters.proxyEnded = parameters.proxyEndQuery = nullptr;
        return;
    }
    layers->BeginProxy(parameters, count, indices);
}

void PaintManager::ProxyXFormLayers(const LayerStackTransform& transform, FilterMethod minify, FilterMethod magnify,
                                    int stack)
{
    if (LayerStack* layers = stackAt(stack)) {
        // The returned painter is not used; the call is made for what it does inside the stack,
        // before the proxy is touched.
        layers->GetCurrentLayerPainter();
        layers->ProxyXFormLayers(transform, minify, magnify);
    }
}

void PaintManager::EndProxy(int stack)
{
    if (LayerStack* layers = stackAt(stack)) {
        layers->GetCurrentLayerPainter();
        layers->EndProxy();
    }
}

void PaintManager::RevertProxy(int stack)
{
    if (LayerStack* layers = stackAt(stack)) {
        layers->GetCurrentLayerPainter();
        layers->RevertProxy();
        layers->GetCurrentLayerPainter();
    }
}

bool PaintManager::InProxy(int stack) const
{
    const LayerStack* layers = stackAt(stack);
    return layers && layers->InProxy();
}

// One layers-image record over every listed layer of the named stack, so that
// undo puts all of them back.  A listed layer still in a preview has its saved
// images back first: the record must hold the images the transform changes.
void PaintManager::XFormImageLayers(const LayerStackTransform& transform, int count, int* indices,
                                    FilterMethod minify, FilterMethod magnify, int stack, bool updateScreen)
{
    LayerStack* layers = stackAt(stack);
    if (!layers)
        return;
    for (int i = 0; indices && i < count; ++i) {
        if (Layer* layer = layers->GetLayerFromIndex(indices[i], true))
            layer->EndProxy(true);
    }
    // -2 names the current stack. The record gets the real slot, so a later undo does not depend
    // on which stack is current by then.
    int slot = stack == -2 ? m_currentStackIndex : stack;
    qo::Reference<PntUndoOper> record;
    // Making the record already changes the layers: its constructor puts seeded copies in place of
    // their images. It therefore has to come after the previews are ended above and before the
    // transform below, which then writes into the copies. An empty list would give a record
    // without entries, so none is made.
    if (UndoEnable() && PntUndoDB() && count > 0 && indices)
        record = new PntUndoLayersImageChange(this, slot, layers, count, indices, "ZuzLayerTrans");
    layers->XFormImageLayers(transform, count, indices, minify, magnify, updateScreen);
    // Added only now, because adding announces the record's id to the application, which should
    // hear of it once the layers hold the result.
    if (record && UndoEnable() && PntUndoDB())
        PntUndoDB()->AddUndoOperation(record);
    if (!InProxy(-2))
        StartThumbnailUpdateTimer();
}

qo::Reference<ilImage> PaintManager::GetLayerXformImage(int layer, const LayerStackTransform& transform,
                                                        FilterMethod minify, FilterMethod magnify, int stack,
                                                        bool, int* x, int* y) const
{
    const LayerStack* layers = stackAt(stack);
    // The unnamed bool parameter has no effect: true is passed on in its place. Without a stack
    // the result is null and x and y are not written.
    return layers ? layers->GetLayerXformImage(layer, transform, minify, magnify, true, x, y) : nullptr;
}

// The preview's last transform applied for good before an operation ends the
// proxy, so that a stroke or a clear begun during a transform keeps it.
bool PaintManager::commitProxyTransform(int stack)
{
    // False means that no transform was being previewed and that the proxy, if there is one, is
    // still running; true means that it was ended and its transform applied.
    LayerStack* layers = stackAt(stack);
    LayerStackTransform transform;
    FilterMethod minify = 0, magnify = 0;
    if (!layers || layers->GetProxyScope() != ProxyParameters::kScopeTransform ||
        !layers->GetPreviewedTransform(transform, minify, magnify))
        return false;
    // Copied first, since the index array belongs to the stack's proxy, which EndProxy is about to
    // finish.
    std::vector<int> indices(layers->GetProxiedLayerIndices(),
                             layers->GetProxiedLayerIndices() + layers->GetProxiedLayerCount());
    layers->GetCurrentLayerPainter();
    layers->EndProxy();
    XFormImageLayers(transform, int(indices.size()), indices.data(), minify, magnify, stack, true);
    return true;
}

void PaintManager::SetCurrentLayerOffset(LayerStackTransform transform, int x, int y, int layer, int stack,
                                         bool update, bool unclamped)
{
    if (LayerStack* layers = stackAt(stack))
        layers->SetCurrentLayerOffset(transform, x, y, layer, update, unclamped);
    if (!InProxy(-2))
        StartThumbnailUpdateTimer();
}

void PaintManager::SetCurrentLayerOffset(LayerStackTransform transform, float x, float y, int layer, int stack,
                                         bool update, bool unclamped)
{
    LayerStack* layers = stackAt(stack);
    if (!layers)
        return;
    layers->GetCurrentLayerPainter();
    layers->SetCurrentLayerOffset(transform, x, y, layer, update, unclamped);
    if (!InProxy(-2))
        StartThumbnailUpdateTimer();
}

void PaintManager::GetCurrentLayerOffset(int& x, int& y, int layer, int stack)
{
    // Without a stack x and y keep what the caller had in them, unlike the bounds queries below,
    // which clear their results first.
    if (LayerStack* layers = stackAt(stack))
        layers->GetCurrentLayerOffset(x, y, layer);
}

void PaintManager::GetCurrentLayerOffset(float& x, float& y, int layer, int stack)
{
    if (LayerStack* layers = stackAt(stack))
        layers->GetCurrentLayerOffset(x, y, layer);
}

void PaintManager::SetCurrentLayerPivot(LayerPivot pivot, int layer, int stack)
{
    if (LayerStack* layers = stackAt(stack))
        layers->SetCurrentLayerPivot(pivot, layer);
}

void PaintManager::GetLayerBounds(int& x, int& y, int& width, int& height, bool shrink, int layer, int stack,
                                  bool exact)
{
    // Cleared up front, so that a missing stack reports an empty rectangle at the origin.
    x = y = width = height = 0;
    if (LayerStack* layers = stackAt(stack))
        layers->GetLayerBounds(x, y, width, height, shrink, layer, true, exact);
}

void PaintManager::GetLayersBounds(int& x, int& y, int& width, int& height, const qo::vector<int>& list,
                                   bool shrink, int stack, bool exact)
{
    x = y = width = height = 0;
    if (LayerStack* layers = stackAt(stack))
        layers->GetLayersBounds(x, y, width, height, list, shrink, true, exact);
}
