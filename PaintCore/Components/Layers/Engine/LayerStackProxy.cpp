/*
 * Runs a temporary preview of edits on a set of layers, and also applies transforms directly.
 * BeginProxy records the scope, indices and end signals and puts the layers into proxy mode;
 * ProxyXFormLayers may then run for many steps, RevertProxy takes the layers back without leaving
 * the proxy, and EndProxy finishes them, notifies the listeners and drops the cached screen
 * images. The current layer's painter has to follow along, so it is retargeted when that layer's
 * proxy begins, ends or is reverted. Indices that resolve to no layer are skipped.
 */
#include <algorithm>
#include <cstdint>

#include "Layer.h"
#include "LayerGroup.h"
#include "LayerStack.h"
#include "LayersBlendCache.h"
#include "PCoreMemMgr.h"
#include "PaintManager.h"
#include "PaintOps.h"
#include "ilSmartImage.h"

namespace {

bool paintsStencil()
{
    const auto method = PaintCore.GetPaintApplication();
    return method == PaintManager::kPaintStencil || method == PaintManager::kPaintStencilErase;
}

bool isIdentity(const LayerStackTransform& t)
{
    // The comparison is exact: a nonzero offset or angle, however small, counts as a preview.
    return t.m_offsetX == 0 && t.m_offsetY == 0 && t.m_scaleX == 1 && t.m_scaleY == 1 && t.m_angle == 0;
}

} // namespace

// Points the painter at the layer's stencil or its image, whichever the paint application works
// on. Layers other than the current one are ignored, so RevertProxy can pass each proxied layer
// without checking.
void LayerStack::retargetProxyPainter(Layer* layer)
{
    if (!layer || layer != m_currentLayer.get())
        return;
    if (PaintOps* painter = GetCurrentLayerPainter())
        painter->retarget(paintsStencil() ? layer->GetStencil() : layer->GetImage(), true, true);
}

void LayerStack::BeginProxy(ProxyParameters& parameters, int count, const int* indices)
{
    // A running proxy is finished first, while its own scope, indices and signals are still in
    // place.
    if (m_inProxy)
        EndProxy();
    m_proxyScope = parameters.scope;
    m_proxyImages = parameters.images;
    // The stack takes ownership of both signals; the caller's pointers are cleared below so that
    // neither signal has two owners.
    m_proxyEndedSignal.reset(parameters.proxyEnded);
    m_proxyEndQuerySignal.reset(parameters.proxyEndQuery);
    parameters.proxyEnded = nullptr;
    parameters.proxyEndQuery = nullptr;

    const bool transformScope = m_proxyScope == ProxyParameters::kScopeTransform;
    qo::vector<void*> handles;
    // A null array or a count of 0 or less gives an empty list. The proxy still starts, but
    // EndProxy then drops the signals unsent.
    m_proxiedIndices.assign(indices && count > 0 ? indices : nullptr, indices && count > 0 ? indices + count : nullptr);
    for (int index : m_proxiedIndices) {
        Layer* layer = resolve(index, true);
        if (!layer)
            continue;
        if (transformScope)
            layer->ShrinkBounds(false, false);
        layer->SetLayerStackOffset(m_stackOffsetX, m_stackOffsetY);
        layer->BeginProxy(m_proxyScope, m_proxyImages, false);
        handles.append(layer->GetHandle());
        if (layer == m_currentLayer.get()) {
            retargetProxyPainter(layer);
            if (PaintOps* painter = GetCurrentLayerPainter()) {
                // The painter goes without its low-order-bit image during the proxy; the image is
                // held here until EndProxy hands it back.
                m_proxyLowOrderBitImage = painter->GetLowOrderBitImage();
                painter->SetLowOrderBitImage(nullptr);
            }
        }
    }
    if (transformScope) {
        // Groups in the stack's list are told the handles of the layers being transformed, whether
        // or not they are proxied themselves.
        for (Layer* item = m_firstLayer.get(); item; item = item->GetNext()) {
            if (LayerGroup* group = LayerGroup::As_LayerGroup(item))
                group->BeginProxyXForm(handles);
        }
    }
    m_proxyPreviewed = false;
    m_transformChanged = true;
    // Must be set before the call below, which returns without making images while m_inProxy is
    // false. The m_transformChanged flag makes the next drawProxyScreen redraw instead of copying
    // its cached frame.
    m_inProxy = true;
    GenerateScreenAboveAndBelowImages();
}

void LayerStack::ProxyXFormLayers(const LayerStackTransform& transform, FilterMethod minify, FilterMethod magnify)
{
    // Whether the step only changes how the layers are shown: then the
    // image plane keeps every pixel it has.
    bool displayOnly = false;
    if (m_inProxy) {
        const bool whole = !m_proxiedIndices.empty() && m_proxyScope == ProxyParameters::kScopeTransform;
        displayOnly = whole;
        for (int index : m_proxiedIndices) {
            Layer* layer = resolve(index, true);
            if (!layer)
                continue;
            int x = 0, y = 0;
            layer->GetOffset(x, y);
            // Asked before the step changes the layer. One layer that fails this test, or whose
            // offset moves below, is enough to force the full update.
            displayOnly = displayOnly && layer->ShowsSavedPixels();
            layer->SetPivot(m_proxyPivot);
            layer->SetLayerStackOffset(m_stackOffsetX, m_stackOffsetY);
            layer->ProxyXForm(transform, minify, magnify, whole);
            if (!whole)
                layerChanged(layer, false);
            int movedX = 0, movedY = 0;
            layer->GetOffset(movedX, movedY);
            displayOnly = displayOnly && movedX == x && movedY == y;
        }
        m_transformChanged = true;
        m_proxyLastTransform = transform;
        m_proxyLastMinify = minify;
        m_proxyLastMagnify = magnify;
        // A step back to identity leaves nothing previewed, so GetPreviewedTransform then returns
        // false.
        m_proxyPreviewed = !isIdentity(transform);
    }
    if (m_proxiedIndices.size() > 1 && (!m_inProxy || m_proxyScope != ProxyParameters::kScopeTransform)) {
        MakeBelow();
        MakeAbove();
    }
    GetCurrentLayerPainter();
    UpdateBrushClippingRect();
    if (displayOnly && !m_displayUpdateDeferred) {
        // Only the damage pending from before needs compositing; the canvas
        // tile then tells the screen to redraw the preview.
        ForceUpdate();
        appendCanvasToUpdate();
        return;
    }
    // Here the canvas is queued first, so that this update composites it; the display-only branch
    // queues it afterwards to avoid just that.
    appendCanvasToUpdate();
    ForceUpdate();
}

// Hands out the transform and filters of the last step. When it returns false, the outputs are
// left untouched.
bool LayerStack::GetPreviewedTransform(LayerStackTransform& transform, FilterMethod& minify,
                                       FilterMethod& magnify) const
{
    if (!m_inProxy || !m_proxyPreviewed)
        return false;
    transform = m_proxyLastTransform;
    minify = m_proxyLastMinify;
    magnify = m_proxyLastMagnify;
    return true;
}

void LayerStack::EndProxy()
{
    const bool transformScope = m_proxyScope == ProxyParameters::kScopeTransform;
    int count = int(m_proxiedIndices.size());
    if (count > 0) {
        for (int index : m_proxiedIndices) {
            Layer* layer = resolve(index, true);
            if (!layer)
                continue;
            layer->EndProxy(false);
            if (transformScope)
                layer->ShrinkBounds(false, false);
            else
                layerChanged(layer, false);
            if (layer == m_currentLayer.get()) {
                retargetProxyPainter(layer);
                if (PaintOps* painter = GetCurrentLayerPainter())
                    painter->SetLowOrderBitImage(m_proxyLowOrderBitImage.get());
                m_proxyLowOrderBitImage.reset();
            }
        }
        if (transformScope) {
            for (Layer* item = m_firstLayer.get(); item; item = item->GetNext()) {
                if (LayerGroup* group = LayerGroup::As_LayerGroup(item))
                    group->EndProxyXForm();
            }
        }
        // The signals may run code that starts another proxy on this stack:
        // they are taken out first.
        std::unique_ptr<qoRTB::SignalBase> ended = std::move(m_proxyEndedSignal);
        // With the members emptied, an EndProxy reached from a handler finds no signal to send a
        // second time.
        std::unique_ptr<qoRTB::SignalBase> query = std::move(m_proxyEndQuerySignal);
        // Handlers get a copy, since a nested BeginProxy or EndProxy rewrites m_proxiedIndices.
        std::vector<int> indices = m_proxiedIndices;
        auto* endedSignal = dynamic_cast<ProxyParameters::EndedSignal*>(ended.get());
        if (auto* querySignal = dynamic_cast<ProxyParameters::EndQuerySignal*>(query.get())) {
            // A query signal decides whether the ended signal goes out: it is sent only if a
            // handler sets letThrough, so a query without listeners holds it back. With no query
            // signal, the ended signal is sent unasked.
            bool letThrough = false;
            if (querySignal->isConnected())
                querySignal->send(letThrough, count, indices.data());
            if (letThrough && endedSignal)
                endedSignal->send(count, indices.data());
        } else if (endedSignal) {
            endedSignal->send(count, indices.data());
        }
        if (transformScope) {
            if (m_currentLayer)
                m_currentLayer->SetStencilCompositeDirty(true);
            GetCurrentLayerPainter();
            UpdateBrushClippingRect();
            appendCanvasToUpdate();
        }
        m_proxiedIndices.clear();
    }
    m_proxyEndedSignal.reset();
    m_proxyEndQuerySignal.reset();
    m_proxiedIndices.clear();
    m_proxyPreviewed = false;
    m_inProxy = false;
    m_proxyBelowImage.reset();
    m_proxyAboveImage.reset();
    m_proxyBelowPixels.reset();
    m_proxyAbovePixels.reset();
    m_proxyScreenLayer.reset();
    m_proxyScreenCache.reset();
}

// Takes back the preview but stays in the proxy: indices, signals and m_inProxy are kept, so
// further steps can follow and EndProxy is still needed.
void LayerStack::RevertProxy()
{
    for (int index : m_proxiedIndices) {
        Layer* layer = resolve(index, true);
        if (!layer)
            continue;
        layer->RevertProxy();
        retargetProxyPainter(layer);
    }
    m_proxyPreviewed = false;
}

void LayerStack::XFormImageLayers(const LayerStackTransform& transform, int count, const int* indices,
                                  FilterMethod minify, FilterMethod magnify, bool updateScreen)
{
    UpdateBrushClippingRect();
    // The product is taken as a 32-bit int, as the reserve has always been.
    const std::int32_t pixels = std::int32_t(std::int64_t(m_canvasTile.nx) * m_canvasTile.ny * 4);
    // A canvas of 1000 x 1000 gives 4,000,000 bytes and a reserve of 10,000,000. The max keeps a
    // negative product from turning into a huge unsigned size.
    PCoreMemMgr::lockFixedAllocators(std::uint64_t(std::max<std::int64_t>(0, std::int64_t(pixels * 2.5))));
    for (int i = 0; indices && i < count; ++i) {
        Layer* layer = resolve(indices[i], true);
        if (!layer)
            continue;
        layer->SetPivot(m_proxyPivot);
        layer->SetLayerStackOffset(m_stackOffsetX, m_stackOffsetY);
        layer->XForm(transform, minify, magnify);
        layer->ShrinkBounds(false, false);
        layerEdited(layer, true);
    }
    // Pairs with the lock above: a return added inside the loop would leave the allocators locked.
    PCoreMemMgr::unlockFixedAllocators();
    if (count > 1)
        m_blendCache.Clear();
    if (PaintOps* painter = GetCurrentLayerPainter())
        painter->SetLowOrderBitImage(nullptr);
    UpdateBrushClippingRect();
    appendCanvasToUpdate();
    if (updateScreen)
        ForceUpdate();
}

// The pivot arrives with the stack offset included and is stored without it: 150 with an offset of
// 40 becomes 110. It is also kept in m_proxyPivot, which ProxyXFormLayers and XFormImageLayers set
// on each layer they transform, so that one pivot serves them all.
void LayerStack::SetCurrentLayerPivot(LayerPivot pivot, int index)
{
    Layer* layer = resolve(index, true);
    if (!layer)
        return;
    pivot.x -= float(m_stackOffsetX);
    pivot.y -= float(m_stackOffsetY);
    m_proxyPivot = pivot;
    layer->SetPivot(pivot);
}

// Gives the box in the layer's own coordinates, or moved by the layer's offset with addOffset. All
// four outputs are 0 when the index resolves to no layer.
void LayerStack::GetLayerBounds(int& x, int& y, int& width, int& height, bool shrink, int index, bool addOffset,
                                bool exact)
{
    x = y = width = height = 0;
    Layer* layer = resolve(index, true);
    if (!layer)
        return;
    if (shrink)
        layer->ShrinkBounds(false, true);
    const ilTile box = layer->getLayerBounds(exact);
    int ox = 0, oy = 0;
    if (addOffset)
        layer->GetOffset(ox, oy);
    x = box.x + ox;
    y = box.y + oy;
    width = box.nx;
    height = box.ny;
}

void LayerStack::GetLayersBounds(int& x, int& y, int& width, int& height, const qo::vector<int>& indices,
                                 bool shrink, bool addOffset, bool exact)
{
    ilTile all(0, 0, 0, 0, 0, 1);
    for (int index : indices) {
        // Skipped here because GetLayerBounds would report an all-zero box for it.
        if (!resolve(index, true))
            continue;
        int bx = 0, by = 0, bw = 0, bh = 0;
        GetLayerBounds(bx, by, bw, bh, shrink, index, addOffset, exact);
        const ilTile box(bx, by, 0, bw, bh, 1);
        // A width of 0 marks that nothing has been gathered yet, so the first box replaces the
        // start tile instead of being joined with it at the origin. Boxes at (10, 10) sized 20 x
        // 20 and at (50, 0) sized 10 x 10 give (10, 0) sized 50 x 30.
        all = all.nx == 0 ? box : ilTile(ilTileUnion(all, box));
    }
    x = all.x;
    y = all.y;
    width = all.nx;
    height = all.ny;
}

qo::Reference<ilImage> LayerStack::GetLayerXformImage(int index, const LayerStackTransform& transform,
                                                      FilterMethod minify, FilterMethod magnify,
                                                      bool includeChildren, int* x, int* y) const
{
    Layer* layer = resolve(index, includeChildren);
    return layer ? layer->GetXformImage(transform, minify, magnify, x, y) : nullptr;
}

