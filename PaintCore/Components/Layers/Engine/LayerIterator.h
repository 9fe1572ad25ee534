#pragma once

#include "qoVector.h"

class Layer;
class LayerStack;

// Lists the layers of one layer stack in tree order with each entry's depth
// (1 at top level) and index (include-children numbering), for code outside
// the engine that visits every layer: file writers, document caching, canvas
// commands.  A group's descendants come before the group itself; with group
// markers a marker entry (no layer, the group's depth) comes before them.
// The mask and stencil filters look at top-level layers only.
//
// Set up with a stack handle (-2: the current stack) and the flags, call
// Reset, then Next as many times as GetCount says.  The stack must not change
// while an iterator walks it.
class LayerIterator
{
public:
    LayerIterator(int stackHandle, bool skipMasks, bool skipStencils, bool topDown, bool groupMarkers);

    // Collects the entries afresh; none when the handle names no stack.
    void Reset();
    // The next entry's layer handle (null for a marker; null with index -1 at
    // the end, which changes nothing).  stackHandle is the iterator's handle;
    // index the layer's index in its stack, -1 for a marker; depth and layer,
    // where given, the entry's depth and layer (0 and null at the end).
    void* Next(int& stackHandle, int& index, int* depth = nullptr, Layer** layer = nullptr);

    int GetCount() const { return m_count; }
    int GetRemaining() const { return m_remaining; }
    Layer* GetCurrentLayer() const { return m_currentLayer; }

private:
    void CollectLayers(Layer* layer, int depth);

    Layer* m_currentLayer = nullptr;
    int m_stackHandle;
    LayerStack* m_layerStack = nullptr;
    int m_count = 0;
    int m_remaining = 0;
    bool m_skipMasks;
    bool m_skipStencils;
    bool m_topDown;
    bool m_groupMarkers;
    qo::vector<Layer*> m_layers; // bottom first; null for a marker
    qo::vector<int> m_depths;
    int m_position = 0;
};

// The run of mask layers that belong to one image layer: the masks directly
// above it in its list, stencil layers among them stepped over.  Bottom up
// the run is returned from the mask nearest the image layer, top down from
// the top of the run; each index reported is the mask's own (include-children
// numbering).
class MaskIterator
{
public:
    MaskIterator(int stackHandle, int startIndex, bool topDown);

    void Reset();
    // The next mask's handle, or -1 (as a handle) when the run is done or
    // empty; index is the mask's index, -1 then.
    void* Next(int& stackHandle, int& index);
    int GetMaskCount() const { return m_maskCount; }
    int GetRemaining() const { return m_remaining; }

    // The image layer a mask or stencil layer rides on (the layer itself for
    // an image layer); -1 when the handle names no layer or nothing lies
    // below the run.
    static void* GetAssociateImageLayer(void* handle);

private:
    // Moves to the following layer of the run in walking order, over stencils.
    void step();

    int m_currentIndex = -1;
    int m_startIndex;
    Layer* m_currentLayer = nullptr;
    int m_stackHandle;
    LayerStack* m_layerStack = nullptr;
    int m_maskCount = 0;
    int m_remaining = 0;
    bool m_topDown;
};
