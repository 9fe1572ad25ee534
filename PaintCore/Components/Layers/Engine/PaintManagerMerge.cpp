#include "Layer.h"
#include "LayerIterator.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "PaintUndoList.h"
#include "PaintUndoRecords.h"
#include "qoVector.h"

namespace {

// The selection-mask layer's index, counted with children.
int selectionMaskIndex(const LayerStack* stack)
{
    return stack->GetLayerCount(true) + 1;
}

} // namespace

// The records are made first, of the stack exactly as it was, the selection
// still active: the stroke record installs new images in the layer merged
// into, and switching the selection off recomposites the canvas.  The slot is
// resolved again after the whole-stack record, whichever of its two stacks
// the record leaves there.  The selection is off during the merge, which it
// would mask, and on again afterwards.
template <class Merge>
void PaintManager::mergeIntoLayer(int stack, Layer* into, Merge merge)
{
    LayerStack* s = stackAt(stack);
    if (!s)
        return;
    qo::Reference<PntUndoOper> stroke;
    qo::Reference<PntUndoLayerStack> record;
    if (into && UndoEnable() && PntUndoDB()) {
        void* handle = into->GetHandle();
        record = AddUndoLayerStack(stack, false);
        s = stackAt(stack);
        if (Layer* live = s->GetLayerFromHandle(handle))
            stroke = new PntUndoStroke(this, stack, s->GetIndexFromLayer(live, true), s, live, live->GetImage(),
                                       live->GetStencil(), "ZuzStroke");
    }
    // Nothing to merge into leaves the selection, and its composites, alone.
    const bool maskOn = into && s->GetSelectionMaskLayer() && s->isMaskActive(selectionMaskIndex(s));
    if (maskOn)
        s->SetMaskActive(false, selectionMaskIndex(s));
    const BlurSharpenState was = SuspendBlurSharpen();

    merge(s);
    if (record && UndoEnable() && PntUndoDB())
        PntUndoDB()->AddUndoOperation(qo::Reference<PntUndoOper>(
            new PntUndoCombo(record.get(), stroke.get(), nullptr, nullptr, nullptr, false, false, "ZuzCombo")));

    ResumeBlurSharpen(was);
    s = stackAt(stack);
    if (maskOn && s)
        s->SetMaskActive(true, selectionMaskIndex(s));
    StartThumbnailUpdateTimer();
}

void PaintManager::MergeVisibleLayers(int stack)
{
    endCurrentProxy();
    LayerStack* s = LayerStackFromHandle(stack);
    if (!s)
        return;
    mergeIntoLayer(stack, s->GetNextActiveLayerFromBottom(), [](LayerStack* live) { live->MergeAllLayers(true); });
}

void PaintManager::MergeAllLayers(int stack)
{
    endCurrentProxy();
    LayerStack* s = LayerStackFromHandle(stack);
    if (!s)
        return;
    Layer* base = s->GetLayerCount(true) > 0 ? s->GetLayerFromIndex(1, true) : nullptr;
    mergeIntoLayer(stack, base, [base](LayerStack* live) {
        if (base)
            live->MergeAllLayers(false);
    });
}

void PaintManager::MergeLayerWithBelow(void* handle)
{
    int index = -1, stack = -1;
    GetLayerFromHandle(handle, index, stack);
    endCurrentProxy();
    LayerStack* s = stackAt(stack);
    if (!s)
        return;
    // Handles rather than -2 or layers: the records may leave another stack
    // object, holding the same handles, in the slot.
    void* source = s->GetLayerHandle(index, true, nullptr);
    void* below = kNoLayerHandle;
    GetLayerHandleForMergeBelow(source, below);
    Layer* upper = s->GetLayerFromHandle(source);
    Layer* lower = below == kNoLayerHandle ? nullptr : s->GetLayerFromHandle(below);
    // Nothing it can merge into (nothing below, a group, another list):
    // nothing changes, the current layer included, and no step is recorded.
    if (!upper || !lower || upper->IsGroup() || lower->IsGroup() || upper->GetParent() != lower->GetParent())
        return;
    mergeIntoLayer(stack, lower, [source, below](LayerStack* live) {
        const int at = live->GetLayerIndex(source, true, nullptr);
        if (at != live->GetCurrentLayer())
            live->SetCurrentLayer(at, true, false, true);
        live->MergeLayers(source, below, true);
    });
}

void PaintManager::GetLayerHandleForMergeBelow(void* handle, void*& below)
{
    below = kNoLayerHandle;
    if (handle == kNoLayerHandle)
        return;
    int index = -1, stack = -1;
    if (handle == kCurrentLayerHandle) {
        LayerStack* current = stackAt(m_currentStackIndex);
        handle = current ? current->GetLayerHandle(current->GetCurrentLayer(), true, nullptr) : kNoLayerHandle;
        if (handle == kNoLayerHandle)
            return;
    }
    GetLayerFromHandle(handle, index, stack);
    LayerStack* s = stackAt(stack);
    if (!s)
        return;

    if (s->isLayerMask(index)) {
        void* image = MaskIterator::GetAssociateImageLayer(handle);
        if (image == kNoLayerHandle)
            return;
        MaskIterator masks(stack, s->GetLayerIndex(image, true, nullptr), true);
        masks.Reset();
        bool found = false;
        for (int i = masks.GetMaskCount(); i > 0; --i) {
            int from = -1, at = -1;
            void* mask = masks.Next(from, at);
            if (found) {
                below = mask;
                return;
            }
            found = mask == handle;
        }
        return;
    }

    LayerIterator layers(stack, true, true, true, false);
    layers.Reset();
    bool found = false;
    for (int i = layers.GetCount(); i > 0; --i) {
        int from = -1, at = -1;
        void* layer = layers.Next(from, at);
        if (found) {
            below = layer;
            return;
        }
        found = layer == handle;
    }
}

// The tree-edit merges: one whole-stack record, dropped when the stack
// changed nothing.
bool PaintManager::MergeLayers(const qo::vector<int>& layers, bool checkOnly, int target, int stack, bool refresh)
{
    LayerStack* s = LayerStackFromHandle(stack);
    if (!s)
        return false;
    if (checkOnly)
        return s->MergeLayers(layers, true, target, true);
    const qo::Reference<PntUndoLayerStack> record = beginStackEdit(stack);
    const bool merged = stackAt(stack)->MergeLayers(layers, false, target, refresh);
    endStackEdit(record, merged);
    return merged;
}

bool PaintManager::MergeVisibleLayers(bool checkOnly, int target, int stack, bool refresh)
{
    LayerStack* s = LayerStackFromHandle(stack);
    if (!s)
        return false;
    if (checkOnly)
        return s->MergeVisibleLayers(true, target, true);
    const qo::Reference<PntUndoLayerStack> record = beginStackEdit(stack);
    const bool merged = stackAt(stack)->MergeVisibleLayers(false, target, refresh);
    endStackEdit(record, merged);
    return merged;
}

bool PaintManager::MergeGroup(int layer, bool checkOnly, int target, int stack, bool refresh)
{
    LayerStack* s = LayerStackFromHandle(stack);
    if (!s)
        return false;
    if (checkOnly)
        return s->MergeGroup(layer, true, target, true);
    const qo::Reference<PntUndoLayerStack> record = beginStackEdit(stack);
    const bool merged = stackAt(stack)->MergeGroup(layer, false, target, refresh);
    endStackEdit(record, merged);
    return merged;
}
