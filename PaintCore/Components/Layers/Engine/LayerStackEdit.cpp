/*
 * Adds and removes layers and groups, and keeps the current layer, the top-level count and the
 * host's view in step with the tree. Additions pass through AddLayerToStack, which either hands
 * the layer to a group or links it into the top-level list; removals pass through DeleteLayer,
 * apart from DeleteAllLayers, which drops the whole list. The list owns its layers through
 * m_firstLayer and each m_next, while m_previous is a plain pointer back. m_topLevelCount covers
 * that list only, so layers inside groups never alter it. The bulk deletions can run with
 * checkOnly, which answers whether the deletion is allowed and changes nothing.
 */
#include "LayerStack.h"

#include <algorithm>

#include "LayerGroup.h"
#include "LayerImages.h"
#include "PntHost.h"
#include "ShapeLayer.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace {

// Starts at the parent, so a layer is not within itself, and a null layer is within nothing.
bool isWithin(const Layer* layer, const Layer* group)
{
    for (const Layer* up = layer ? layer->GetParent() : nullptr; up; up = up->GetParent()) {
        if (up == group)
            return true;
    }
    return false;
}

} // namespace

// Finds an anchor layer first, then decides between a group and the top-level list. An index of -2
// stands for the current layer. A named group wins over the anchor's own group, and without one
// the new layer joins whatever group the anchor is in. If neither yields a group, the layer goes
// into the top-level list.
void LayerStack::AddLayerToStack(qo::Reference<Layer> layer, bool skipMasks, int index, void* group,
                                 bool includeChildren)
{
    Layer* anchor = index == -2 ? m_currentLayer.get() : GetLayerFromIndex(index, includeChildren, group);
    // The selection-mask layer is outside the tree: a layer put next to it
    // goes to the top of the stack.
    if (anchor && anchor == m_selectionMaskLayer.get())
        anchor = m_lastLayer.get();
    LayerGroup* into = nullptr;
    int position = index;
    if (group) {
        // An anchor inside some other group gives no position in the requested one, so it is
        // dropped.
        if (anchor && anchor->GetParent() && anchor->GetParent()->GetHandle() != group)
            anchor = nullptr;
        into = LayerGroup::As_LayerGroup(group == kCurrentLayerHandle ? m_currentLayer.get() : resolveHandle(group));
    } else if (anchor && anchor->GetParent()) {
        into = anchor->GetParent();
        // The caller's index counted from another starting point, so the position is worked out
        // again from the first child of the group that receives the layer.
        position = LayerGroup::GetIndexFromLayer(anchor->GetHandle(), into->GetFirstChild(), includeChildren);
    }
    if (into) {
        // A layer joining a group takes on its state. An inactive or locked group passes that on,
        // but an active or unlocked group leaves the layer's own setting alone; the colour label
        // is overwritten in both cases. The return comes before the top-level count is raised.
        into->AddLayer(layer.get(), position, m_currentLayer.get(), includeChildren);
        if (!into->IsActive())
            layer->SetActive(false, kLayerActiveUser);
        if (into->IsLocked())
            layer->SetLocked(true, true);
        layer->SetLayerColorLabel(into->GetLayerColorLabel());
        return;
    }
    LayerGroup::AddLayerToList(layer, m_firstLayer, m_lastLayer, anchor, skipMasks);
    layer->m_parent = nullptr;
    ++m_topLevelCount;
}

// Inserts the layer, makes it current and brings painter, composites, flags and host up to date.
// Returns the index of the new current layer, or -1 for a null layer. Composites are rebuilt only
// on request, which lets a caller adding several layers do it once.
int LayerStack::AddLayer(Layer* layer, int index, bool makeComposites, void* group, bool includeChildren)
{
    if (!layer)
        return -1;
    // Holds a reference from the start, so that a layer just created by the caller has an owner
    // while the stack takes it in.
    qo::Reference<Layer> keep(layer);
    // The selection-mask layer is outside the tree and is no place to insert next to, so the top
    // layer becomes current before an index of -2 is looked up.
    if (m_currentLayer && m_currentLayer == m_selectionMaskLayer)
        SetCurrentLayer(GetLayerCount(true), false, false, true);
    AddLayerToStack(keep, true, index, group, includeChildren);
    m_currentLayer = layer;
    GetCurrentLayerPainter();
    UpdateBrushClippingRect();
    if (makeComposites) {
        MakeAbove();
        MakeBelow();
    }
    GetCurrentLayerPainter();
    // Masks take the default display colour and opacity, stencils the opacity alone.
    if (layer->IsMaskLayer()) {
        layer->SetMaskDisplayColor(m_defaultMaskDisplayColor);
        layer->SetMaskDisplayOpacity(m_defaultMaskDisplayOpacity);
    } else if (layer->IsStencilLayer()) {
        layer->SetMaskDisplayOpacity(m_defaultMaskDisplayOpacity);
    }
    UpdateBrushClippingRect();
    appendCanvasToUpdate();
    updateLayerFlags();
    PntHost::NotifyLayerStackChanged(false);
    PntHost::NotifyCurrentLayerChanged();
    Notify(true);
    return GetIndexFromLayer(m_currentLayer.get(), true, nullptr);
}

// Builds a layer from copies of the given images and passes it to the other AddLayer. Returns that
// call's index, or -1 when a mask or stencil would land on a shape layer; proxy mode has been
// ended by then even if the layer is refused.
int LayerStack::AddLayer(ilImage* colour, ilImage* stencil, bool isMask, bool isStencil, bool, bool shapeLayer,
                         ShapeType shapeType, int index, bool makeComposites, int offsetX, int offsetY,
                         bool forceAlphaValid, void* group, bool includeChildren)
{
    if (InProxy())
        EndProxy();
    // The kind follows a colour source's channels, and is settled before the
    // refusal below so that a one-channel source cannot bring a mask onto a
    // shape layer unasked.
    if (colour) {
        // A four-channel source passed with isStencil set turns isStencil off, and a one-channel
        // source passed without it becomes a mask.
        const bool oneChannel = colour->getNumChans() == 1;
        if (isStencil)
            isStencil = oneChannel;
        else
            isMask = oneChannel;
    }
    Layer* anchor = GetLayerFromIndex(index, includeChildren, group);
    anchor = GetLayerFromHandle(anchor ? anchor->GetHandle() : kNoLayerHandle);
    if (anchor && (isMask || isStencil) && ShapeLayer::As_ShapeLayer(anchor->GetOwnerLayer()))
        return -1;
    if (index == -2 && m_currentLayer && m_currentLayer == m_selectionMaskLayer)
        SetCurrentLayer(GetLayerCount(true), false, false, true);

    // The new layer never shares pixels with the colour source. The copy takes over the source's
    // fill and its stored box at the same coordinates, so content starting at (-3, 7) stays there.
    // Without a source the image is blank, with one channel for a mask or stencil and four
    // otherwise.
    qo::Reference<ilImage> image;
    qo::Reference<ilImage> geometry;
    if (colour) {
        const ilTile box = LayerImages::bounds(colour);
        const auto copyOfSource = [&]() {
            qo::Reference<ilSmartImage> copy(new ilSmartImage(colour->getFill()));
            copy->copyTile3D(box.x, box.y, 0, box.nx, box.ny, 1, colour, box.x, box.y, 0, nullptr, 1);
            return copy;
        };
        // The warp geometry is a second copy taken from the source itself, so ForceAlphaValid on
        // the first copy does not touch it.
        qo::Reference<ilSmartImage> smart = copyOfSource();
        if (shapeType == kShapeWarp)
            geometry = copyOfSource();
        if (forceAlphaValid)
            smart->ForceAlphaValid();
        image = smart;
    } else {
        image = new ilSmartImage(ilPixel(ilUChar, isMask || isStencil ? 1 : 4));
    }
    qo::Reference<ilImage> stencilImage = stencil ? new ilSmartImage(stencil, 0, 0, 0, -1) : nullptr;

    qo::Reference<Layer> layer;
    if (shapeLayer)
        layer = new ShapeLayer(image.get(), stencilImage.get(), geometry.get(), isMask, isStencil, shapeType, offsetX,
                               offsetY);
    else
        layer = new Layer(image.get(), stencilImage.get(), isMask, isStencil, LayerFlag::kNewLayer, offsetX, offsetY);
    const int result = AddLayer(layer.get(), index, makeComposites, group, includeChildren);
    // The image plane is refreshed first and the pending regions are emptied afterwards; the other
    // way round, the refresh would find no region to work on.
    if (makeComposites) {
        UpdateImagePlaneBits();
        m_updateRegion = ilTile(0, 0, 0, 0, 0, 0);
        m_updateFrameBufferRegion = ilTile(0, 0, 0, 0, 0, 0);
    }
    return result;
}

// Makes the new group current but, unlike AddLayer, sends no notification and rebuilds no
// composites. The stack holds the reference that keeps the returned handle's group alive.
void* LayerStack::AddLayerGroup(const qoString::IString& name, void* group, int index, bool includeChildren)
{
    qo::Reference<Layer> made(new LayerGroup(name));
    AddLayerToStack(made, false, index, group, includeChildren);
    m_currentLayer = made;
    return made->GetHandle();
}

// Unlinks a top-level layer. The parameter is a reference by value because the list's own link may
// be the last other owner, and the layer is still used after that link is gone.
void LayerStack::RemoveLayerFromStack(qo::Reference<Layer> layer)
{
    // Read before the links and parents are cut, because afterwards the path from the current
    // layer to this one could be lost.
    Layer* currentRoot = m_currentLayer ? m_currentLayer->GetRoot() : nullptr;
    if (m_currentLayer == layer)
        m_currentLayer = layer->m_previous ? layer->m_previous : layer->m_next.get();
    // Tells whether the layer is in the list at all; a layer that is neither first nor has one
    // before it leaves the count untouched.
    const bool linked = layer == m_firstLayer || layer->m_previous;
    if (layer == m_firstLayer) {
        m_firstLayer = layer->m_next;
        if (m_firstLayer)
            m_firstLayer->m_previous = nullptr;
        // A layer that was both first and last leaves the list empty, so both ends are cleared.
        if (layer == m_lastLayer)
            m_lastLayer.reset();
    } else if (layer == m_lastLayer) {
        m_lastLayer = layer->m_previous;
        m_lastLayer->m_next.reset();
    } else if (layer->m_previous && layer->m_next) {
        layer->m_next->m_previous = layer->m_previous;
        layer->m_previous->m_next = layer->m_next;
    }
    // Clears the old neighbours so that the layer can be inserted elsewhere without dragging them
    // along, and so that a layer held by someone else does not keep its former successors alive.
    layer->m_previous = nullptr;
    layer->m_next.reset();
    layer->m_parent = nullptr;
    if (linked)
        --m_topLevelCount;
    // When the current layer belonged under the removed one it is cleared here; DeleteLayer then
    // picks the replacement from the neighbours it noted beforehand.
    if (currentRoot == layer.get())
        m_currentLayer.reset();
    layerChanged(layer.get(), true);
}

// When the layer held the current layer (was it, or a group around it), the
// next current layer is the first that exists of: the layer below, the layer
// above (a group's own first descendant, or the group when it is empty), and
// the top-most item.
void LayerStack::DeleteLayer(qo::Reference<Layer> layer)
{
    // A null layer deletes nothing, yet the notification and the updates at the end still run.
    if (layer) {
        // Worked out before the removal, since isWithin climbs parent links that the removal cuts.
        const bool heldCurrent = m_currentLayer == layer || isWithin(m_currentLayer.get(), layer.get());
        Layer* below = nullptr;
        Layer* above = nullptr;
        bool removed = true;
        if (LayerGroup* group = layer->GetParent()) {
            below = layer->GetPrevious();
            // With nothing below in its own group, the search climbs outward. For a stack of A and
            // a group G holding B and C, deleting the current layer B finds nothing under B, then
            // A under G, so A becomes current and not C.
            if (heldCurrent && !below) {
                for (Layer* outer = group; outer && !below; outer = outer->GetParent())
                    below = outer->GetPrevious();
            }
            above = layer->GetNext() ? layer->GetNext() : group;
            // Reported while the layer still has its parent, because RemoveLayer takes it out of
            // the group.
            layerChanged(layer.get(), true);
            group->RemoveLayer(layer);
        } else if (m_topLevelCount == 1 && layer == m_firstLayer) {
            // The last top-level layer stays, emptied.
            layer->ClearStencil();
            if (ilImage* image = layer->GetImage()) {
                // Both the stored pixels and the fill are set to zero: the fill answers for
                // everything outside the stored box, so clearing the pixels alone could leave
                // colour around them.
                const ilPixel zero(ilUChar, image->getNumChans());
                const ilTile box = LayerImages::bounds(image);
                image->fillTile3D(box.x, box.y, box.z, box.nx, box.ny, box.nz, zero.getData(), nullptr, nullptr);
                image->setFill(zero);
            }
            layer->ShrinkBounds(false, false);
            layerChanged(layer.get(), false);
            // The layer is still in the stack, so the current layer needs no replacement.
            removed = false;
        } else {
            below = layer->GetPrevious();
            above = layer->GetNext();
            RemoveLayerFromStack(layer);
        }
        if (removed && heldCurrent) {
            // Runs only if the current layer went away; deleting some other layer leaves the
            // user's choice as it was.
            Layer* next = below;
            if (!next && above) {
                const LayerGroup* group = LayerGroup::As_LayerGroup(above);
                Layer* child = group ? group->GetChildAt(1, true) : nullptr;
                next = child ? child : above;
            }
            if (!next)
                next = LayerGroup::GetLayerFromIndex(GetLayerCount(true), m_firstLayer.get(), true);
            m_currentLayer = next;
        }
    }
    PntHost::NotifyLayerStackChanged(false);
    GetCurrentLayerPainter();
    updateLayerFlags();
}

// Deletes the layer named by the handle, together with the masks and stencils that ride on it. A
// mask or stencil named directly goes alone.
void LayerStack::DeleteCurrentLayer(void* handle, bool redraw)
{
    if (InProxy())
        EndProxy();
    qo::Reference<Layer> layer = resolveHandle(handle);
    if (!layer)
        return;
    if (!layer->IsMaskLayer() && !layer->IsStencilLayer()) {
        // Riders are the masks and stencils directly above, up to the first other layer: with L,
        // mask M, stencil S and K from the bottom up, M and S go and K stays. They go before L
        // because the walk starts from L's next link. Should only L remain at top level,
        // DeleteLayer then empties it instead of removing it.
        while (Layer* rider = layer->GetNext()) {
            if (!rider->IsMaskLayer() && !rider->IsStencilLayer())
                break;
            DeleteLayer(rider);
        }
    }
    DeleteLayer(layer);
    if (redraw)
        RedrawEntireCanvas(true, true);
    updateLayerFlags();
    Notify(true);
}

// Leaves no layer and no current layer, unlike DeleteLayer, which keeps the last top-level one.
// The selection-mask layer is not touched, and redrawing is left to the caller.
void LayerStack::DeleteAllLayers()
{
    if (InProxy())
        EndProxy();
    m_firstLayer.reset();
    m_lastLayer.reset();
    m_topLevelCount = 0;
    m_currentLayer.reset();
    PntHost::NotifyLayerStackChanged(false);
    updateLayerFlags();
}

// Lists a layer before its descendants, depth first. The pointers carry no ownership, so the list
// is good only while the tree stays as it is.
void LayerStack::collectLayerObjects(Layer* layer, std::vector<Layer*>& list) const
{
    list.push_back(layer);
    if (const LayerGroup* group = LayerGroup::As_LayerGroup(layer)) {
        for (Layer* child = group->GetFirstChild(); child; child = child->GetNext())
            collectLayerObjects(child, list);
    }
}

// With checkOnly, tells whether the deletion is allowed; without it, deletes and returns true.
// Locks are examined in the check alone, so a caller that wants them respected has to ask first.
// Handles that resolve to nothing are skipped in both modes.
bool LayerStack::DeleteLayers(const qo::vector<void*>& handles, bool checkOnly, bool redraw)
{
    if (!checkOnly) {
        for (void* handle : handles) {
            if (Layer* layer = resolveHandle(handle))
                DeleteLayer(layer);
        }
        if (redraw)
            RedrawEntireCanvas(true, true);
        return true;
    }
    std::vector<Layer*> named;
    for (void* handle : handles) {
        Layer* layer = resolveHandle(handle);
        if (!layer)
            continue;
        if (layer->IsLocked())
            return false;
        collectLayerObjects(layer, named);
    }
    // A locked layer deep inside a named group blocks the deletion too, as the group would take it
    // along.
    if (std::any_of(named.begin(), named.end(), [](const Layer* l) { return l->IsLocked(); }))
        return false;
    // Some layer that is not a group must be left.
    std::vector<Layer*> all;
    for (Layer* layer = m_firstLayer.get(); layer; layer = layer->GetNext())
        collectLayerObjects(layer, all);
    // With A and a group G holding B, naming G leaves A and gives true; naming A and B leaves only
    // G and gives false.
    return std::any_of(all.begin(), all.end(), [&named](const Layer* l) {
        return !l->IsGroup() && std::find(named.begin(), named.end(), l) == named.end();
    });
}

// Indices become handles first, so that later indices still name the layers
// they named before the earlier ones went.
bool LayerStack::DeleteLayers(const qo::vector<int>& indices, bool checkOnly, bool redraw)
{
    qo::vector<void*> handles;
    for (int index : indices) {
        // With indices 2 and 3, deleting layer 2 first would turn the old 3 into 2. An index
        // without a layer becomes kNoLayerHandle.
        Layer* layer = resolve(index, true);
        handles.push_back(layer ? layer->GetHandle() : kNoLayerHandle);
    }
    return DeleteLayers(handles, checkOnly, redraw);
}

// An inactive group is listed as one entry and not entered, since deleting it takes its children
// along. Active groups are searched for inactive children, and mask layers are passed over.
void LayerStack::CollectInvisibleLayerObjects(LayerGroup* group, qo::vector<qo::Reference<Layer>>& list,
                                              bool includeGroups)
{
    for (Layer* child = group->GetFirstChild(); child; child = child->GetNext()) {
        if (child->IsMaskLayer())
            continue;
        LayerGroup* inner = LayerGroup::As_LayerGroup(child);
        if (child->IsActive()) {
            if (inner)
                CollectInvisibleLayerObjects(inner, list, includeGroups);
        } else if (!inner || includeGroups) {
            list.push_back(child);
        }
    }
}

// A group counts only through its leaves, so an empty group is not visible, and neither is a null
// one.
bool LayerStack::HasVisibleLeafLayer(LayerGroup* group)
{
    if (!group)
        return false;
    for (Layer* child = group->GetFirstChild(); child; child = child->GetNext()) {
        LayerGroup* inner = LayerGroup::As_LayerGroup(child);
        if (inner ? HasVisibleLeafLayer(inner) : child->IsActive())
            return true;
    }
    return false;
}

// Returns false when there is nothing hidden to delete or when no top-level layer would stay
// visible. With checkOnly it also refuses if a hidden entry is locked.
bool LayerStack::DeleteInvisibleLayers(bool checkOnly, bool redraw)
{
    std::vector<Layer*> visible;
    qo::vector<qo::Reference<Layer>> hidden;
    for (Layer* layer = m_firstLayer.get(); layer; layer = layer->GetNext()) {
        if (layer->IsMaskLayer())
            continue;
        if (!layer->IsActive())
            hidden.push_back(layer);
        else if (LayerGroup* group = LayerGroup::As_LayerGroup(layer))
            CollectInvisibleLayerObjects(group, hidden, true);
        if (layer->IsActive())
            visible.push_back(layer);
    }
    if (!m_firstLayer || visible.empty() || hidden.empty())
        return false;
    if (checkOnly) {
        for (const qo::Reference<Layer>& layer : hidden) {
            if (layer->IsLocked())
                return false;
        }
        // An active group may hold no visible leaf, so being active at top level is not enough
        // here.
        return std::any_of(visible.begin(), visible.end(), [](Layer* l) {
            LayerGroup* group = LayerGroup::As_LayerGroup(l);
            return group ? HasVisibleLeafLayer(group) : l->IsActive();
        });
    }
    // The layer after the last hidden one is kept by reference, not by index, because the
    // deletions shift the indices: with A, hidden B and C, C is remembered at 3 and found again at
    // 2.
    const int afterHidden = GetIndexFromLayer(hidden.back().get(), true, nullptr) + 1;
    qo::Reference<Layer> remembered = resolve(afterHidden, true);
    Layer* lastVisible = visible.back();
    for (const qo::Reference<Layer>& layer : hidden)
        DeleteLayer(layer);
    // An index below 1 means that the current layer is not in the stack. The remembered layer
    // takes over, or the last visible top-level layer if none was remembered.
    if (GetIndexFromLayer(m_currentLayer.get(), true, nullptr) < 1) {
        const int index = remembered ? GetIndexFromLayer(remembered.get(), true, nullptr)
                                     : GetIndexFromLayer(lastVisible, true, nullptr);
        SetCurrentLayer(index, false, false, true);
    }
    if (redraw)
        RedrawEntireCanvas(true, true);
    return true;
}
