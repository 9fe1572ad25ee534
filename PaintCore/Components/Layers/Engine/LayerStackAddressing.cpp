/*
 * Translates between layers and the two ways callers name them, a 1-based index or an opaque
 * handle, and builds the per-layer getters and setters on that lookup. Indices run along the list
 * that starts at m_firstLayer; -2 means the current layer, and the count plus one means the
 * selection mask layer, which is held apart from the list. When nothing resolves, getters return a
 * neutral value and setters do nothing. Setters that alter the picture also rebuild the composite
 * on the changed layer's side of the current layer and then redraw.
 */
#include "LayerStack.h"

#include "LayerGroup.h"
#include "PaintManager.h"
#include "PntHost.h"

// m_topLevelCount covers the top level alone, so each top-level group adds its own descendants
// through GetChildCount(true). Three top-level layers, one of them a group holding two plain
// layers, give 3 without children and 5 with them. The selection mask layer is not counted, which
// is what leaves count + 1 free as its index.
int LayerStack::GetLayerCount(bool includeChildren) const
{
    int count = m_topLevelCount;
    if (includeChildren) {
        for (Layer* layer = m_firstLayer.get(); layer; layer = layer->GetNext()) {
            if (const LayerGroup* group = LayerGroup::As_LayerGroup(layer))
                count += group->GetChildCount(true);
        }
    }
    return count;
}

// The mask layer's index moves with includeChildren: in a stack that counts 3 or 5 it is 4 or 6.
// An index therefore has to be resolved with the same flag it was obtained with.
Layer* LayerStack::resolve(int index, bool includeChildren) const
{
    if (index == -2)
        return m_currentLayer.get();
    if (index == GetLayerCount(includeChildren) + 1)
        return m_selectionMaskLayer.get();
    return LayerGroup::GetLayerFromIndex(index, m_firstLayer.get(), includeChildren);
}

Layer* LayerStack::resolveHandle(void* handle) const
{
    if (handle == kCurrentLayerHandle)
        return m_currentLayer.get();
    // The mask layer is not reached by walking from m_firstLayer, so it needs a test of its own.
    if (m_selectionMaskLayer && handle == m_selectionMaskLayer->GetHandle())
        return m_selectionMaskLayer.get();
    return LayerGroup::GetLayerFromHandle(handle, m_firstLayer.get());
}

// With a group the index counts among that group's children, and no index there stands for the
// selection mask layer. A handle that leads to no group yields null instead of a search of the
// whole stack. The value -2 still means the current layer, whatever the group.
Layer* LayerStack::GetLayerFromIndex(int index, bool includeChildren, void* group) const
{
    if (index == -2)
        return m_currentLayer.get();
    if (!group) {
        if (index == GetLayerCount(includeChildren) + 1)
            return m_selectionMaskLayer.get();
        return LayerGroup::GetLayerFromIndex(index, m_firstLayer.get(), includeChildren);
    }
    Layer* owner = group == kCurrentLayerHandle ? m_currentLayer.get() : resolveHandle(group);
    if (const LayerGroup* found = LayerGroup::As_LayerGroup(owner))
        return LayerGroup::GetLayerFromIndex(index, found->GetFirstChild(), includeChildren);
    return nullptr;
}

// The mask layer is answered first and its index is relative to the whole stack, even when a group
// is given. If the group handle leads to no group, the search runs over the list from
// m_firstLayer.
int LayerStack::GetIndexFromLayer(const Layer* layer, bool includeChildren, void* group) const
{
    if (layer && layer == m_selectionMaskLayer.get())
        return GetLayerCount(includeChildren) + 1;
    if (!layer)
        return -1;
    Layer* owner = group == kCurrentLayerHandle ? m_currentLayer.get() : resolveHandle(group);
    if (const LayerGroup* found = LayerGroup::As_LayerGroup(owner))
        return LayerGroup::GetIndexFromLayer(layer, found->GetFirstChild(), includeChildren);
    return LayerGroup::GetIndexFromLayer(layer, m_firstLayer.get(), includeChildren);
}

int LayerStack::GetLayerIndex(void* handle, bool includeChildren, void* group) const
{
    if (handle == kNoLayerHandle)
        return -1;
    if (handle == kCurrentLayerHandle && m_currentLayer)
        handle = m_currentLayer->GetHandle();
    // A search inside a group does not widen to the rest of the stack when it fails; only the mask
    // layer is still tried after it. Results below 1 count as not found.
    if (group) {
        Layer* owner = group == kCurrentLayerHandle ? m_currentLayer.get() : resolveHandle(group);
        if (const LayerGroup* found = LayerGroup::As_LayerGroup(owner)) {
            const int index = LayerGroup::GetIndexFromLayer(handle, found->GetFirstChild(), includeChildren);
            if (index >= 1)
                return index;
        }
    } else {
        const int index = LayerGroup::GetIndexFromLayer(handle, m_firstLayer.get(), includeChildren);
        if (index >= 1)
            return index;
    }
    if (m_selectionMaskLayer && handle == m_selectionMaskLayer->GetHandle())
        return GetLayerCount(includeChildren) + 1;
    return -1;
}

void* LayerStack::GetLayerHandle(int index, bool includeChildren, void* group) const
{
    Layer* layer = GetLayerFromIndex(index, includeChildren, group);
    return layer ? layer->GetHandle() : kNoLayerHandle;
}

Layer* LayerStack::GetLayerFromHandle(void* handle) const
{
    return resolveHandle(handle);
}

// Counts the parents above the layer: 0 at the top level, 2 for a layer in a group within a group.
// An index that resolves to nothing also gives 0, so the result does not show that the layer
// exists.
int LayerStack::GetLayerDepth(int index, bool includeChildren) const
{
    int depth = 0;
    if (Layer* layer = resolve(index, includeChildren)) {
        for (LayerGroup* group = layer->GetParent(); group; group = group->GetParent())
            ++depth;
    }
    return depth;
}

Layer* LayerStack::GetNextActiveLayerFromBottom() const
{
    // The list runs from bottom to top, so the first match is the lowest one. Only top-level items
    // are looked at; a group is judged by its own state and not by its children.
    for (Layer* layer = m_firstLayer.get(); layer; layer = layer->GetNext()) {
        if (layer->IsActive() && !layer->IsMaskLayer() && !layer->IsStencilLayer())
            return layer;
    }
    return nullptr;
}

int LayerStack::GetCurrentLayer() const
{
    return GetIndexFromLayer(m_currentLayer.get(), true, nullptr);
}

void LayerStack::SetCurrentLayer(int index, bool redraw, bool force, bool includeChildren)
{
    const int last = GetLayerCount(includeChildren) + 1;
    // Out-of-range indices are clamped, not refused: with three layers last is 4, so 0 becomes 1
    // and 9 becomes 4, the selection mask layer. The value -2 has no special meaning here and also
    // becomes 1.
    const int chosen = index < 1 ? 1 : index > last ? last : index;
    Layer* layer = chosen == last ? m_selectionMaskLayer.get()
                                  : LayerGroup::GetLayerFromIndex(chosen, m_firstLayer.get(), includeChildren);
    // A null layer, as when the mask's index is chosen and there is no mask layer, leaves the
    // current layer as it was; the redraw below still runs if asked for.
    if (layer && (force || layer != m_currentLayer.get())) {
        // The proxy is ended while m_currentLayer still names the old layer.
        if (InProxy())
            EndProxy();
        m_currentLayer = layer;
        Notify(false);
        // The composites are split at the current item, so moving it makes them stale. They are
        // rebuilt at once only when forced or redrawing; otherwise just the painting mask follows,
        // and UpdateImagePlaneBits later notices the changed item lists and remakes them.
        if (force || redraw) {
            GetCurrentLayerPainter();
            MakeAbove();
            MakeBelow();
        } else {
            MakeMaskComposite();
        }
        UpdateBrushClippingRect();
        layer->SetStencilCompositeDirty(true);
        notifyCurrentLayer();
    }
    if (redraw) {
        if (m_selectionVisible) {
            appendCanvasToUpdate();
            ForceUpdate();
        }
        PntHost::RedrawAll();
        // The redraw has covered everything pending, so both regions are emptied.
        m_updateRegion = ilTile(0, 0, 0, 0, 0, 0);
        m_updateFrameBufferRegion = ilTile(0, 0, 0, 0, 0, 0);
    }
}

void LayerStack::TargetStencil(bool on)
{
    // GetCurrentLayerPainter hands back the existing painter unchanged during a stroke, so a
    // switch made then would leave the flag and the painter's target disagreeing.
    if (PaintCore.InBrushStroke() || on == m_targetStencil)
        return;
    m_targetStencil = on;
    GetCurrentLayerPainter();
}

// Below the first marker layer every layer is a plain raster, text or special
// layer; the marker itself is only a marker; above it layers are marked as
// lying above, and once a marker exists those below are marked as lying below.
void LayerStack::updateLayerFlags()
{
    using namespace LayerFlag;
    // Text is tested before special, so a layer with both bits counts as text. A special layer is
    // reduced to the kSpecial bit alone, while the other kinds keep their remaining bits.
    const auto kindBits = [](std::uint32_t flags) {
        if (flags & kText)
            return flags & ~kRaster;
        if (flags & kSpecial)
            return kSpecial;
        return flags | kRaster;
    };
    Layer* marker = nullptr;
    for (Layer* layer = m_firstLayer.get(); layer; layer = layer->GetNext()) {
        std::uint32_t flags = layer->GetLayerFlags();
        // Only the lowest flagged layer is taken as the marker. A later one carrying kMarker goes
        // through the ordinary path and is flagged as lying above.
        if (!marker && (flags & kMarker)) {
            marker = layer;
            layer->SetLayerFlags((flags | kMarker) & ~(kRaster | kAboveMarker | kBelowMarker));
            continue;
        }
        flags = marker ? ((flags | kAboveMarker) & ~kBelowMarker) : (flags & ~(kAboveMarker | kBelowMarker));
        layer->SetLayerFlags(kindBits(flags));
    }
    // The first pass cannot know that a marker is still to come, so it clears both position bits
    // on the layers under it; this second walk sets kBelowMarker on them. Without a marker both
    // bits stay clear.
    if (marker) {
        for (Layer* layer = m_firstLayer.get(); layer != marker; layer = layer->GetNext())
            layer->SetLayerFlag(kBelowMarker, true);
    }
}

// ---- per-layer properties ---------------------------------------------------

qoString::IString LayerStack::GetLayerName(int index) const
{
    // This and the index-based property methods after it count with children included, so the
    // index must come from a call that did the same.
    Layer* layer = resolve(index, true);
    return layer ? layer->GetLayerName() : qoString::IString();
}

void LayerStack::SetLayerName(const qoString::IString& name, int index)
{
    if (Layer* layer = resolve(index, true)) {
        layer->SetLayerName(name);
        Notify(true);
    }
}

void LayerStack::SetLayerName(const qoString::IString& name, void* handle)
{
    if (Layer* layer = resolveHandle(handle)) {
        layer->SetLayerName(name);
        Notify(true);
    }
}

const char* LayerStack::getLayerMetadataStr(int index) const
{
    Layer* layer = resolve(index, true);
    return layer ? layer->GetMetadata() : nullptr;
}

void LayerStack::setLayerMetadataStr(const char* text, int index)
{
    if (Layer* layer = resolve(index, true)) {
        layer->SetMetadata(text);
        Notify(true);
    }
}

std::uint32_t LayerStack::getLayerFlags(int index) const
{
    Layer* layer = resolve(index, true);
    return layer ? layer->GetLayerFlags() : 0;
}

void LayerStack::setLayerFlags(std::uint32_t flags, int index)
{
    if (Layer* layer = resolve(index, true)) {
        layer->SetLayerFlags(flags);
        Notify(true);
    }
}

PSDBlendMode LayerStack::getLayerBlendMode(int index) const
{
    Layer* layer = resolve(index, true);
    // An unresolved index reads as normal blending, which cannot be told from a layer that really
    // has that mode.
    return layer ? layer->GetLayerBlendMode() : kPSDBlendNormal;
}

void LayerStack::setLayerBlendMode(PSDBlendMode mode, int index)
{
    if (Layer* layer = resolve(index, true)) {
        layer->SetLayerBlendMode(mode);
        // The blend mode changes how the layer looks over those beneath it, so layerChanged is
        // called besides Notify.
        layerChanged(layer, true);
        Notify(true);
    }
}

LayerColorLabel LayerStack::getLayerColorLabel(int index) const
{
    Layer* layer = resolve(index, true);
    return layer ? layer->GetLayerColorLabel() : 0;
}

void LayerStack::setLayerColorLabel(LayerColorLabel label, int index)
{
    if (Layer* layer = resolve(index, true)) {
        layer->SetLayerColorLabel(label);
        Notify(true);
    }
}

float LayerStack::GetLayerOpacity(int index) const
{
    Layer* layer = resolve(index, true);
    return layer ? layer->GetOpacity() : 0.0f;
}

void LayerStack::SetLayerOpacity(int index, float opacity)
{
    Layer* layer = resolve(index, true);
    if (!layer)
        return;
    const int position = GetIndexFromLayer(layer, true, nullptr);
    const float before = layer->GetOpacity();
    layer->SetOpacity(opacity);
    // The stored value is read back instead of comparing the argument, so whatever SetOpacity kept
    // decides whether any work follows.
    if (layer->GetOpacity() == before)
        return;
    layerChanged(layer, true);
    const int current = GetCurrentLayer();
    // Only the composite holding the changed layer is remade: with the current layer at 4, a
    // change at 2 lies below it and a change at 6 above it. A change to the current layer itself
    // needs neither, because its item is blended afresh at each update.
    if (current > position)
        MakeBelow();
    else if (current < position)
        MakeAbove();
    // Both flags are false because the affected composite has just been made.
    RedrawEntireCanvas(false, false);
}

void LayerStack::SetLayerActive(int index, bool active, LayerActiveMethod method)
{
    Layer* layer = resolve(index, true);
    if (!layer || layer->IsActive() == active)
        return;
    const int position = GetIndexFromLayer(layer, true, nullptr);
    layer->SetActive(active, method);
    layer->SetStencilCompositeDirty(true);
    layerChanged(layer, true);
    // The selection mask is drawn as part of the above composite, and MakeAbove also settles
    // whether it is visible and renews the painting mask.
    if (layer == m_selectionMaskLayer.get()) {
        MakeAbove();
        RedrawEntireCanvas(false, false);
        PntHost::RedrawAll();
        return;
    }
    const int current = GetCurrentLayer();
    const Layer* aboveCurrent = m_currentLayer ? m_currentLayer->GetNext() : nullptr;
    if (current > position)
        MakeBelow();
    else if (current < position || (current == position && aboveCurrent && aboveCurrent->IsMaskLayer()))
        MakeAbove();
    RedrawEntireCanvas(false, false);
}

// Without ancestorsVisible the answer is the layer's own state alone. When the index resolves to
// nothing the output flag is left unwritten, so the caller should initialise it.
bool LayerStack::isLayerActive(int index, bool* ancestorsVisible) const
{
    Layer* layer = resolve(index, true);
    if (!layer)
        return false;
    if (ancestorsVisible)
        return layer->isActive(*ancestorsVisible, false);
    return layer->IsActive();
}

void LayerStack::SetLayerLocked(int index, bool locked)
{
    Layer* layer = resolve(index, true);
    if (!layer)
        return;
    // The marker can be locked through this method but not unlocked; a request to unlock it is
    // ignored.
    if (layer->GetLayerFlags() & LayerFlag::kMarker) {
        if (locked)
            layer->SetLocked(true, false);
        return;
    }
    layer->SetLocked(locked, false);
}

bool LayerStack::isLayerLocked(int index) const
{
    Layer* layer = resolve(index, true);
    return layer && layer->IsLocked();
}

bool LayerStack::isLayerLocked(void* handle) const
{
    Layer* layer = resolveHandle(handle);
    return layer && layer->IsLocked();
}

void LayerStack::SetLayerEdited(int index, bool edited)
{
    if (Layer* layer = resolve(index, true))
        layer->SetEdited(edited);
}

bool LayerStack::isLayerEdited(int index) const
{
    Layer* layer = resolve(index, true);
    return layer && layer->IsEdited();
}

void LayerStack::SetLayerDirty(void* handle, bool dirty)
{
    if (Layer* layer = resolveHandle(handle))
        layer->SetDirty(dirty);
}

bool LayerStack::isLayerDirty(void* handle) const
{
    Layer* layer = resolveHandle(handle);
    return layer && layer->IsDirty();
}

void LayerStack::SetChannelLock(int index, std::uint32_t lock)
{
    if (Layer* layer = resolve(index, true))
        layer->SetChannelLock(lock);
}

std::uint32_t LayerStack::GetChannelLock(int index) const
{
    Layer* layer = resolve(index, true);
    return layer ? layer->GetChannelLock() : 0;
}

bool LayerStack::isLayerMask(int index) const
{
    Layer* layer = resolve(index, true);
    return layer && layer->IsMaskLayer();
}

bool LayerStack::IsTempLayer(int index) const
{
    Layer* layer = resolve(index, true);
    return layer && (layer->GetLayerFlags() & LayerFlag::kTemporary);
}

void LayerStack::setLayerThumbnailDirty(int index)
{
    if (Layer* layer = resolve(index, true))
        layer->SetThumbnailDirty();
}

bool LayerStack::isLayerThumbnailDirty(int index) const
{
    Layer* layer = resolve(index, true);
    return layer && layer->IsThumbnailDirty();
}

LayerTextObj* LayerStack::GetLayerTextObject(int index) const
{
    Layer* layer = resolve(index, true);
    return layer ? layer->GetTextObject() : nullptr;
}

void LayerStack::SetLayerTextObject(LayerTextObj* text, int index)
{
    Layer* layer = resolve(index, true);
    // A null text is ignored, so this cannot take a layer's text object away. Setting the object
    // it already has is skipped too.
    if (layer && text && text != layer->GetTextObject())
        layer->SetTextObject(text);
}

namespace {

// Depth first, each child before its own children.
template <class Test>
bool anyDescendant(const LayerGroup* group, const Test& test)
{
    // Accepting null lets the recursion pass the result of As_LayerGroup straight on, plain layers
    // included. The starting group itself is not tested, only what lies inside it.
    if (!group)
        return false;
    for (Layer* child = group->GetFirstChild(); child; child = child->GetNext()) {
        if (test(child) || anyDescendant(LayerGroup::As_LayerGroup(child), test))
            return true;
    }
    return false;
}

} // namespace

// A plain layer, an empty group and an unresolved index all answer false.
bool LayerStack::hasLockedChildLayer(int index, bool includeChildren) const
{
    Layer* layer = resolve(index, includeChildren);
    const LayerGroup* group = LayerGroup::As_LayerGroup(resolveHandle(layer ? layer->GetHandle() : kNoLayerHandle));
    return anyDescendant(group, [](const Layer* l) { return l->IsLocked(); });
}

bool LayerStack::hasInvisibleChildLayer(int index, bool includeChildren) const
{
    Layer* layer = resolve(index, includeChildren);
    const LayerGroup* group = LayerGroup::As_LayerGroup(resolveHandle(layer ? layer->GetHandle() : kNoLayerHandle));
    // Each child's own flag is tested, so a visible child inside a hidden subgroup is not itself a
    // match, although the subgroup is.
    return anyDescendant(group, [](const Layer* l) { return !l->IsActive(); });
}

bool LayerStack::GetLayerProperties(int index, bool& isGroup, bool& isText, bool& active, bool& locked,
                                    bool& channelLocked, PSDBlendMode& blendMode, bool includeChildren) const
{
    Layer* found = resolve(index, includeChildren);
    Layer* layer = resolveHandle(found ? found->GetHandle() : kNoLayerHandle);
    // On failure the output parameters are untouched and must not be read.
    if (!layer)
        return false;
    isGroup = layer->IsGroup();
    isText = (layer->GetLayerFlags() & LayerFlag::kText) != 0;
    active = layer->IsActive();
    locked = layer->IsLocked();
    // Only the lowest bit of the lock mask is reported; other bits have to be read through
    // GetChannelLock.
    channelLocked = (layer->GetChannelLock() & 1u) != 0;
    blendMode = layer->GetLayerBlendMode();
    return true;
}

// ---- groups and the whole tree ----------------------------------------------

bool LayerStack::IsLayerGroup(void* handle) const
{
    Layer* layer = resolveHandle(handle);
    return layer && layer->IsGroup();
}

int LayerStack::GetLayerGroupChildCount(void* handle, bool includeChildren) const
{
    const LayerGroup* group = LayerGroup::As_LayerGroup(resolveHandle(handle));
    // An empty group and a handle that is no group both give 0; IsLayerGroup tells them apart.
    return group ? group->GetChildCount(includeChildren) : 0;
}

void* LayerStack::GetLayerGroupChildAt(int index, void* handle, bool includeChildren) const
{
    const LayerGroup* group = LayerGroup::As_LayerGroup(resolveHandle(handle));
    Layer* child = group ? group->GetChildAt(index, includeChildren) : nullptr;
    return child ? child->GetHandle() : kNoLayerHandle;
}

void* LayerStack::GetLayerGroup(void* handle) const
{
    Layer* layer = resolveHandle(handle);
    // A top-level layer and an unresolved handle both give kNoLayerHandle.
    return layer && layer->GetParent() ? layer->GetParent()->GetHandle() : kNoLayerHandle;
}

int LayerStack::GetTempLayerIndex() const
{
    // Groups are searched first and only a find ends the walk.
    struct Search
    {
        const LayerStack& stack;
        int inList(Layer* first) const
        {
            for (Layer* layer = first; layer; layer = layer->GetNext()) {
                if (layer->IsMaskLayer())
                    continue;
                // A group is searched but its own kTemporary flag is not looked at, so only layers
                // that are not groups can be found. Mask layers are skipped before this test.
                if (const LayerGroup* group = LayerGroup::As_LayerGroup(layer)) {
                    const int found = inList(group->GetFirstChild());
                    if (found != -1)
                        return found;
                } else if (layer->GetLayerFlags() & LayerFlag::kTemporary) {
                    // The index counts children, ready for the property methods above.
                    return stack.GetLayerIndex(layer->GetHandle(), true, nullptr);
                }
            }
            return -1;
        }
    };
    return Search{*this}.inList(m_firstLayer.get());
}

bool LayerStack::IsLayerNameUsed(const qoString::IString& name) const
{
    struct Search
    {
        const qoString::IString& name;
        bool inList(Layer* first) const
        {
            for (Layer* layer = first; layer; layer = layer->GetNext()) {
                // A group's own name is compared before its children's. The selection mask layer
                // is outside this walk, so its name does not count as used.
                if (layer->GetLayerName().compare(name) == 0)
                    return true;
                if (const LayerGroup* group = LayerGroup::As_LayerGroup(layer); group && inList(group->GetFirstChild()))
                    return true;
            }
            return false;
        }
    };
    return Search{name}.inList(m_firstLayer.get());
}
