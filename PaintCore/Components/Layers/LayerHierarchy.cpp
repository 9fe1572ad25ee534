/*
 * Rebuilds and dissolves layer groups by moving existing layers within a stack's tree. Each move
 * unlinks a layer from its present place before linking it elsewhere, with a local reference
 * holding it in between. BuildLayerHierarchy moves layers into groups; UngroupLayers moves them
 * out and removes the emptied group.
 */
#include "LayerHierarchy.h"

#include "Layer.h"
#include "LayerGroup.h"
#include "LayerStack.h"
#include "PaintManager.h"

namespace {

// Unlinks the layer from its parent group or from the top level.
void unlink(LayerStack* stack, Layer* layer)
{
    qo::Reference<Layer> keep(layer);
    if (LayerGroup* parent = layer->GetParent())
        parent->RemoveLayer(keep);
    else
        stack->RemoveLayerFromStack(keep);
}

// Links an unlinked layer into parent (null: the top level) just above
// below, or at the bottom when below is null.
void linkAbove(LayerStack* stack, LayerGroup* parent, Layer* layer, Layer* below)
{
    if (parent) {
        parent->AddLayer(layer, below ? -2 : 0, below, false);
        return;
    }
    // Looked up afresh for each layer, since earlier links shift the indices; 0 means the bottom.
    const int index = below ? stack->GetIndexFromLayer(below, false) : 0;
    stack->AddLayerToStack(qo::Reference<Layer>(layer), false, index, nullptr, false);
}

// Counts a layer as within itself, and climbs the parent links up to the top level.
bool isWithin(const Layer* layer, const Layer* group)
{
    for (const Layer* at = layer; at; at = at->GetParent()) {
        if (at == group)
            return true;
    }
    return false;
}

} // namespace

namespace LayerHierarchy {

void BuildLayerHierarchy(const qo::vector<void*>& handles, const qo::vector<int>& parents, int stack)
{
    for (int i = 0; i < parents.size(); ++i) {
        LayerStack* layers = PaintCore.GetLayerStack(stack);
        // Parents are 1-based positions in handles: with parents {0, 1}, the first layer stays put
        // and the second moves into the group at handles[0].
        const int p = parents[i];
        if (!layers || i >= handles.size() || p <= 0 || p > handles.size())
            continue;
        LayerGroup* group = LayerGroup::As_LayerGroup(layers->GetLayerFromHandle(handles[p - 1]));
        Layer* layer = layers->GetLayerFromHandle(handles[i]);
        // Putting a layer into itself or into one of its own descendants would close a loop in the
        // tree, so such pairs are skipped.
        if (!group || !layer || isWithin(group, layer))
            continue;
        qo::Reference<Layer> keep(layer);
        unlink(layers, layer);
        group->AddLayer(layer, -2, nullptr, false);
        if (!group->IsActive())
            layer->SetActive(false, kLayerActiveUser);
    }
}

bool UngroupLayers(const qo::vector<void*>& groups, int stack, bool makeCurrent)
{
    LayerStack* layers = PaintCore.GetLayerStack(stack);
    if (!layers)
        return false;
    bool any = false;
    for (void* handle : groups) {
        qo::Reference<Layer> group(LayerGroup::As_LayerGroup(layers->GetLayerFromHandle(handle)));
        LayerGroup* asGroup = LayerGroup::As_LayerGroup(group.get());
        if (!asGroup)
            continue;
        LayerGroup* parent = asGroup->GetParent();
        Layer* below = group->GetPrevious();
        // Remembered now because the group is empty by the time a new current layer is chosen.
        Layer* first = asGroup->GetFirstChild();
        while (Layer* child = asGroup->GetFirstChild()) {
            qo::Reference<Layer> keep(child);
            asGroup->RemoveLayer(keep);
            linkAbove(layers, parent, child, below);
            // Moving below up with each child keeps their order: with A under a group of B and C,
            // B lands above A, then C above B.
            below = child;
        }
        unlink(layers, group.get());
        // An emptied group that had no children leaves no successor to select here.
        if ((makeCurrent || layers->GetCurrentLayerObject() == group.get()) && first)
            layers->SetCurrentLayer(layers->GetIndexFromLayer(first, true), false, false, true);
        any = true;
    }
    if (any)
        layers->Notify(true);
    return any;
}

} // namespace LayerHierarchy
