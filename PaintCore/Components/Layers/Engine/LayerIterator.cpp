/*
 * Walks a layer stack in two ways. LayerIterator flattens the layer tree into parallel lists of
 * layers and depths, then steps through them from either end. MaskIterator keeps no list: it finds
 * the ends of its run first and then follows the links between layers. Both look up their stack in
 * Reset, so Next yields nothing before that call.
 */
#include "LayerIterator.h"

#include "Layer.h"
#include "LayerGroup.h"
#include "LayerStack.h"
#include "LayerTypes.h"
#include "PaintManager.h"

LayerIterator::LayerIterator(int stackHandle, bool skipMasks, bool skipStencils, bool topDown, bool groupMarkers)
    : m_stackHandle(stackHandle),
      m_skipMasks(skipMasks),
      m_skipStencils(skipStencils),
      m_topDown(topDown),
      m_groupMarkers(groupMarkers)
{
}

void LayerIterator::Reset()
{
    m_layers.clear();
    m_depths.clear();
    m_currentLayer = nullptr;
    // The lookup gets a copy, so m_stackHandle keeps the value it was given, which Next reports.
    int stack = m_stackHandle;
    m_layerStack = PaintCore.LayerStackFromHandle(stack);
    if (m_layerStack) {
        for (Layer* layer = m_layerStack->GetFirstLayer(); layer; layer = layer->GetNext()) {
            if ((m_skipMasks && layer->IsMaskLayer()) || (m_skipStencils && layer->IsStencilLayer()))
                continue;
            CollectLayers(layer, 1);
        }
    }
    m_count = m_remaining = m_layers.size();
    // An empty list leaves the position at 0 even top down, which is why Next also tests m_count
    // there.
    m_position = m_topDown && m_count > 0 ? m_count - 1 : 0;
}

// A top-level group with two children gives marker (depth 1), child (2), child (2), group (1);
// read top down, the marker comes last. The mask and stencil flags are not consulted here, so
// masks inside groups are listed.
void LayerIterator::CollectLayers(Layer* layer, int depth)
{
    if (const LayerGroup* group = LayerGroup::As_LayerGroup(layer)) {
        if (m_groupMarkers) {
            m_layers.append(nullptr);
            m_depths.append(depth);
        }
        for (Layer* child = group->GetFirstChild(); child; child = child->GetNext())
            CollectLayers(child, depth + 1);
    }
    m_layers.append(layer);
    m_depths.append(depth);
}

void* LayerIterator::Next(int& stackHandle, int& index, int* depth, Layer** layer)
{
    index = -1;
    stackHandle = m_stackHandle;
    m_currentLayer = nullptr;
    if (depth)
        *depth = 0;
    if (layer)
        *layer = nullptr;
    int taken = -1;
    if (m_topDown) {
        if (m_position >= 0 && m_count > 0)
            taken = m_position--;
    } else if (m_position < m_count) {
        taken = m_position++;
    }
    if (taken < 0)
        return nullptr;
    m_currentLayer = m_layers[taken];
    if (depth)
        *depth = m_depths[taken];
    if (layer)
        *layer = m_currentLayer;
    // Markers count as entries too. A caller can tell one from the end by its depth, which is at
    // least 1, while the end reports 0.
    --m_remaining;
    if (!m_currentLayer)
        return nullptr;
    index = m_layerStack->GetIndexFromLayer(m_currentLayer, true);
    return m_currentLayer->GetHandle();
}

MaskIterator::MaskIterator(int stackHandle, int startIndex, bool topDown)
    : m_startIndex(startIndex), m_stackHandle(stackHandle), m_topDown(topDown)
{
}

void MaskIterator::Reset()
{
    m_currentIndex = m_startIndex;
    m_currentLayer = nullptr;
    // Cleared before the early return below, so that Next finds an empty run when there is no
    // stack or image layer.
    m_maskCount = m_remaining = 0;
    int stack = m_stackHandle;
    m_layerStack = PaintCore.LayerStackFromHandle(stack);
    Layer* image = m_layerStack ? m_layerStack->GetLayerFromIndex(m_startIndex, true) : nullptr;
    if (!image)
        return;

    // The run: masks and stencils above the image layer, up to the first
    // layer that is neither.  Indices follow the layers exactly, stencils
    // included, so that each mask reports its own index.
    Layer* first = nullptr;
    Layer* top = nullptr;
    int firstIndex = -1, topIndex = -1;
    int index = m_startIndex;
    for (Layer* layer = image->GetNext(); layer && (layer->IsMaskLayer() || layer->IsStencilLayer());
         layer = layer->GetNext()) {
        // Counts stencils as well. With the image layer at 4 followed by mask, stencil, mask, the
        // masks have indices 5 and 7 and m_maskCount is 2; the walk starts at 5 bottom up and at 7
        // top down.
        ++index;
        if (!layer->IsMaskLayer())
            continue;
        ++m_maskCount;
        if (!first) {
            first = layer;
            firstIndex = index;
        }
        top = layer;
        topIndex = index;
    }
    m_currentLayer = m_topDown ? top : first;
    m_currentIndex = m_topDown ? topIndex : firstIndex;
    m_remaining = m_maskCount;
}

void* MaskIterator::Next(int& stackHandle, int& index)
{
    index = -1;
    stackHandle = m_stackHandle;
    if (!m_currentLayer || !m_currentLayer->IsMaskLayer() || m_remaining <= 0)
        return kNoLayerHandle;
    // Index and handle are read before step, which overwrites the current layer and index. After
    // the last mask, step may land on the image layer or on null; m_remaining ends the walk there.
    index = m_currentIndex;
    void* handle = m_currentLayer->GetHandle();
    --m_remaining;
    step();
    return handle;
}

// Needs a current layer, which Next has checked. The index moves with every layer passed, so
// stepping up from mask 5 over a stencil at 6 arrives at 7.
void MaskIterator::step()
{
    do {
        m_currentLayer = m_topDown ? m_currentLayer->GetPrevious() : m_currentLayer->GetNext();
        m_currentIndex += m_topDown ? -1 : 1;
    } while (m_currentLayer && m_currentLayer->IsStencilLayer());
}

void* MaskIterator::GetAssociateImageLayer(void* handle)
{
    int index = -1, stack = -1;
    PaintCore.GetLayerFromHandle(handle, index, stack);
    LayerStack* layerStack = PaintCore.GetLayerStack(stack);
    Layer* layer = layerStack ? layerStack->GetLayerFromIndex(index, true) : nullptr;
    // An image layer skips this loop and is returned itself; a run with nothing beneath it ends on
    // null.
    while (layer && (layer->IsMaskLayer() || layer->IsStencilLayer()))
        layer = layer->GetPrevious();
    return layer ? layer->GetHandle() : kNoLayerHandle;
}
