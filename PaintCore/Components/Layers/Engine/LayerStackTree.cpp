/*
 * Edits and queries the layer tree: a top-level list, ordered bottom to top, whose groups hold
 * lists of their own. Requests arrive as indices or handles and are turned into layer references
 * before anything is relinked, because indices shift with each change. PurgeLayers reduces a
 * selection to its outermost layers, and the move, group, ungroup and duplicate operations build
 * on that list. Moving, grouping and ungrouping end in treeChanged, which repairs the current
 * layer before redrawing and notifying. The selection-mask layer lies outside this tree, so the
 * edits filter it out or treat it as a position.
 */
#include "LayerStack.h"

#include <algorithm>
#include <map>
#include <set>

#include "LayerGroup.h"
#include "PaintOps.h"
#include "PntHost.h"

namespace {

bool contains(const qo::vector<qo::Reference<Layer>>& layers, const Layer* layer)
{
    for (const qo::Reference<Layer>& l : layers) {
        if (l.get() == layer)
            return true;
    }
    return false;
}

// depth(g, d): the largest of d and depth(c, d + 1) over the child groups c.
int groupDepth(const LayerGroup* group, int depth)
{
    int deepest = depth;
    for (Layer* child = group->GetFirstChild(); child; child = child->GetNext()) {
        if (const LayerGroup* inner = LayerGroup::As_LayerGroup(child))
            deepest = std::max(deepest, groupDepth(inner, depth + 1));
    }
    return deepest;
}

} // namespace

// Searches nested levels too, so a layer deep inside a group counts as in the tree. Null gives
// false, which lets callers pass an unset layer.
bool LayerStack::inTree(const Layer* layer) const
{
    return layer && LayerGroup::GetIndexFromLayer(layer, m_firstLayer.get(), true) != -1;
}

// Reduces a selection to distinct layers that have no selected ancestor, appended in ascending
// index order, which GroupLayers relies on to find the topmost one. Indices that resolve to
// nothing are dropped. Entries already in the output list count as kept, so descendants of those
// are left out as well.
void LayerStack::PurgeLayers(const qo::vector<int>& indices, qo::vector<qo::Reference<Layer>>& layers) const
{
    std::vector<int> sorted(indices.begin(), indices.end());
    std::sort(sorted.begin(), sorted.end());
    std::vector<Layer*> resolved;
    for (int index : sorted) {
        if (Layer* layer = resolve(index, true))
            resolved.push_back(layer);
    }
    // Repeated indices survive the sort side by side: 5, 2, 5 becomes 2, 5, 5, and the second 5 is
    // skipped here.
    std::set<const Layer*> seen;
    for (size_t i = 0; i < resolved.size(); ++i) {
        Layer* layer = resolved[i];
        if (!seen.insert(layer).second)
            continue;
        bool underKept = false;
        // An ancestor may already be in the output or still wait later in the sorted list, so both
        // places are searched. With a group and its child both selected, the child is dropped
        // whichever of them has the lower index.
        for (const Layer* up = layer->GetParent(); up && !underKept; up = up->GetParent()) {
            underKept = contains(layers, up) ||
                        std::find(resolved.begin() + std::ptrdiff_t(i) + 1, resolved.end(), up) != resolved.end();
        }
        if (!underKept)
            layers.append(qo::Reference<Layer>(layer));
    }
}

// The resulting indices describe the tree as it stands now and go stale with the next insertion or
// removal.
void LayerStack::PurgeLayers(const qo::vector<int>& indices, qo::vector<int>& purged) const
{
    qo::vector<qo::Reference<Layer>> layers;
    PurgeLayers(indices, layers);
    for (const qo::Reference<Layer>& layer : layers)
        purged.append(GetIndexFromLayer(layer.get(), true, nullptr));
}

// Refuses an empty list and a target group that is one of the moved layers or lies inside one,
// since linking a group beneath itself would make a cycle. A top-level destination has no
// ancestors to test and passes.
bool LayerStack::CanMoveLayers(const qo::vector<qo::Reference<Layer>>& layers, int, void* group) const
{
    if (layers.empty())
        return false;
    const LayerGroup* target = LayerGroup::As_LayerGroup(group ? resolveHandle(group) : nullptr);
    for (const Layer* up = target; up; up = up->GetParent()) {
        if (contains(layers, up))
            return false;
    }
    return true;
}

void LayerStack::unlinkLayer(Layer* layer)
{
    // The list may hold the last reference to the layer; this one keeps it alive through the
    // removal, which also takes it as its argument.
    const qo::Reference<Layer> keep(layer);
    if (LayerGroup* parent = layer->GetParent())
        parent->RemoveLayer(keep);
    else
        RemoveLayerFromStack(keep);
}

// Inserts an already unlinked layer directly above its neighbour, or at the bottom of the level
// when the neighbour is null.
void LayerStack::linkAbove(Layer* layer, LayerGroup* parent, Layer* after)
{
    if (parent) {
        parent->AddLayer(layer, after ? -2 : 0, after, false);
        return;
    }
    LayerGroup::AddLayerToList(qo::Reference<Layer>(layer), m_firstLayer, m_lastLayer, qo::Reference<Layer>(after),
                               false);
    // The top-level path inserts into the raw list, so the parent pointer and the top-level count
    // have to be brought up to date here.
    layer->m_parent = nullptr;
    ++m_topLevelCount;
}

void LayerStack::makeCurrentAndRefresh(Layer* layer)
{
    m_currentLayer = layer;
    RedrawEntireCanvas(true, true);
    notifyCurrentLayer();
}

// Shared ending for tree edits. A current layer that has left the tree gives way to the fallback,
// or to the top layer when the fallback is null or gone too. The selection mask is exempt: it is
// outside the tree by design and would otherwise lose its place as current layer.
void LayerStack::treeChanged(Layer* fallback)
{
    if (m_currentLayer != m_selectionMaskLayer && !inTree(m_currentLayer.get()))
        m_currentLayer = inTree(fallback) ? fallback : m_lastLayer.get();
    updateLayerFlags();
    RedrawEntireCanvas(true, true);
    Notify(true);
}

// Moves the layers as one block, in list order, into a group or the top level. The verdict comes
// first, so a check-only or refused call changes nothing. The destination is then fixed as a
// neighbouring layer before any unlinking, because removing layers would shift the meaning of the
// index.
bool LayerStack::MoveLayers(const qo::vector<qo::Reference<Layer>>& given, int index, void* group, bool checkOnly,
                            bool makeFirstCurrent, bool inheritGroupState)
{
    // The selection-mask layer lives outside the tree and stays there.
    qo::vector<qo::Reference<Layer>> layers;
    for (const qo::Reference<Layer>& layer : given) {
        if (layer && layer != m_selectionMaskLayer)
            layers.append(layer);
    }
    const bool allowed = CanMoveLayers(layers, index, group);
    if (checkOnly || !allowed)
        return allowed;

    LayerGroup* target = LayerGroup::As_LayerGroup(group ? resolveHandle(group) : nullptr);
    Layer* anchor = nullptr;
    bool onSelectionMask = false;
    if (target) {
        anchor = target->GetLayerFromIndex(index, false);
    } else if (index == -2) {
        anchor = m_currentLayer.get();
    } else if (index == m_topLevelCount + 1) {
        onSelectionMask = m_selectionMaskLayer != nullptr;
    } else {
        anchor = LayerGroup::GetLayerFromIndex(index, m_firstLayer.get(), false);
    }
    // Next to the selection-mask layer, which is above everything, means at
    // the top.
    if (anchor && anchor == m_selectionMaskLayer.get()) {
        anchor = nullptr;
        onSelectionMask = true;
    }
    // A moved layer cannot serve as the anchor, since it is about to be unlinked. With A, B, C
    // from the bottom and B and C dropped on C, the anchor steps from C to B to A, and the block
    // lands above A in its old order.
    while (anchor && contains(layers, anchor))
        anchor = anchor->GetPrevious();
    // An anchor outside the target level (the current layer inside a group
    // for a top-level move) leaves the layers at the bottom.
    if (anchor && anchor->GetParent() != target)
        anchor = nullptr;

    // Holds the current layer across the unlinking and relinking so that it can be put back
    // afterwards, whatever those steps do to the member.
    const qo::Reference<Layer> current = m_currentLayer;
    for (const qo::Reference<Layer>& layer : layers)
        unlinkLayer(layer.get());
    // The top layer is read after the unlinking, so it cannot be one of the moved layers.
    Layer* after = onSelectionMask ? m_lastLayer.get() : anchor;
    for (const qo::Reference<Layer>& layer : layers) {
        linkAbove(layer.get(), target, after);
        // Each layer becomes the neighbour for the next, which preserves the order: X and Y moved
        // above A give A, X, Y.
        after = layer.get();
        // Inactive and locked states are passed on, but an active or unlocked group leaves the
        // layer's own state alone. The colour label is copied in either case.
        if (target && inheritGroupState) {
            if (!target->IsActive())
                layer->SetActive(false, kLayerActiveUser);
            if (target->IsLocked())
                layer->SetLocked(true, true);
            layer->SetLayerColorLabel(target->GetLayerColorLabel());
        }
        layerChanged(layer.get(), true);
    }
    m_currentLayer = current;
    // The front element exists because CanMoveLayers has refused an empty list.
    if (makeFirstCurrent)
        m_currentLayer = layers.front();
    treeChanged(layers.front().get());
    if (makeFirstCurrent)
        notifyCurrentLayer();
    return true;
}

// Purging first means that a child selected together with its group travels inside it instead of
// being pulled out beside it.
bool LayerStack::MoveLayers(const qo::vector<int>& indices, int index, void* group, bool checkOnly,
                            bool makeFirstCurrent, bool inheritGroupState)
{
    qo::vector<qo::Reference<Layer>> layers;
    PurgeLayers(indices, layers);
    return MoveLayers(layers, index, group, checkOnly, makeFirstCurrent, inheritGroupState);
}

// Handles that name no layer are skipped, and the rest go through the index version, which sorts
// them by position; the order of the handles has no effect on the result.
bool LayerStack::MoveLayers(const qo::vector<void*>& handles, int index, void* group, bool checkOnly,
                            bool makeFirstCurrent, bool inheritGroupState)
{
    qo::vector<int> indices;
    for (void* handle : handles) {
        if (handle == kNoLayerHandle)
            continue;
        if (Layer* layer = resolveHandle(handle))
            indices.append(GetIndexFromLayer(layer, true, nullptr));
    }
    return MoveLayers(indices, index, group, checkOnly, makeFirstCurrent, inheritGroupState);
}

// Wraps the selected layers in a new group at the topmost one's level and place, even when they
// come from different levels. Returns the group's handle, or kNoLayerHandle when nothing but the
// selection mask, or nothing at all, was selected.
void* LayerStack::GroupLayers(const qo::vector<int>& indices, bool makeCurrent)
{
    qo::vector<qo::Reference<Layer>> purged, layers;
    PurgeLayers(indices, purged);
    for (const qo::Reference<Layer>& layer : purged) {
        if (layer != m_selectionMaskLayer)
            layers.append(layer);
    }
    if (layers.empty())
        return kNoLayerHandle;
    Layer* topmost = layers.back().get();
    // The topmost layer's upper neighbour marks the place: no other listed
    // layer can lie at or above it in that list.
    const qo::Reference<Layer> landmark(topmost->GetNext());
    LayerGroup* parent = topmost->GetParent();

    const qo::Reference<Layer> current = m_currentLayer;
    for (const qo::Reference<Layer>& layer : layers)
        unlinkLayer(layer.get());
    qo::Reference<LayerGroup> made(new LayerGroup(qoString::IString(L"New Group")));
    // The landmark's lower neighbour is read again after the unlinking. With A, B, C, D from the
    // bottom and A and C selected, the landmark is D, whose lower neighbour is now B, so the
    // result is B, group, D. Without a landmark the topmost layer was at the top of its list, and
    // the group goes there.
    if (parent) {
        if (!landmark)
            parent->AddLayer(made.get(), -2, nullptr, false);
        else
            parent->AddLayer(made.get(), landmark->GetPrevious() ? -2 : 0, landmark->GetPrevious(), false);
    } else {
        // The group goes where the topmost layer was, above the masks that
        // rode on the layer below it.
        Layer* after = landmark ? landmark->GetPrevious() : m_lastLayer.get();
        const int at = after ? GetIndexFromLayer(after, true, nullptr) : 0;
        AddLayerToStack(made, true, at, nullptr, true);
    }
    // The list runs bottom to top and each layer is added on top of the previous ones, so the
    // members keep their relative order.
    for (const qo::Reference<Layer>& layer : layers)
        made->AddLayer(layer.get(), -2, nullptr, false);
    layerEdited(made.get(), true);
    m_currentLayer = makeCurrent ? qo::Reference<Layer>(made) : current;
    treeChanged(made.get());
    if (makeCurrent)
        notifyCurrentLayer();
    return made->GetHandle();
}

// The next current layer is settled once every group is dissolved: a layer
// chosen for one group may be a later group of the same call, and is then
// followed to what that group's removal left in its place.
bool LayerStack::UngroupLayers(const qo::vector<int>& indices, bool makeCurrent)
{
    // A group selected together with a group around it is purged, so it survives as an ordinary
    // child; just the outer one is dissolved. Selected layers that are not groups are ignored.
    qo::vector<qo::Reference<Layer>> purged;
    PurgeLayers(indices, purged);
    std::vector<qo::Reference<LayerGroup>> groups;
    for (const qo::Reference<Layer>& layer : purged) {
        if (LayerGroup* group = LayerGroup::As_LayerGroup(layer.get()))
            groups.emplace_back(group);
    }
    if (groups.empty())
        return false;

    // These references keep dissolved groups alive until the end of the call, so the addresses
    // used as keys in the map cannot be reused by another layer.
    Layer* candidate = nullptr;
    std::map<const Layer*, qo::Reference<Layer>> replacedBy;
    for (const qo::Reference<LayerGroup>& group : groups) {
        LayerGroup* parent = group->GetParent();
        Layer* after = group.get();
        Layer* topChild = nullptr;
        // Children leave from the bottom and are stacked above the group before it is removed. A
        // group G with x and y passes through G, x and then G, x, y, which leaves x, y in G's
        // place.
        while (Layer* child = group->GetFirstChild()) {
            const qo::Reference<Layer> keep(child);
            group->RemoveLayer(keep);
            if (parent) {
                parent->AddLayer(child, -2, after, false);
            } else {
                AddLayerToStack(keep, true, GetIndexFromLayer(after, true, nullptr), nullptr, true);
            }
            after = child;
            topChild = child;
        }
        // The neighbours are read after the children have moved out, so for a group that had
        // children the upper one is its former lowest child.
        const qo::Reference<Layer> above(group->GetNext());
        const qo::Reference<Layer> below(group->GetPrevious());
        // The top child of the last non-empty group wins. An empty group proposes its parent or a
        // neighbour when there is no candidate yet.
        if (topChild)
            candidate = topChild;
        else if (!candidate)
            candidate = parent ? parent : above ? above.get() : below.get();
        replacedBy[group.get()] = parent ? qo::Reference<Layer>(parent) : above ? above : below;
        if (parent)
            parent->RemoveLayer(qo::Reference<Layer>(group.get()));
        else
            DeleteLayer(qo::Reference<Layer>(group.get()));
    }
    // Take empty groups G1 and G2 with layer P above them. G1 proposes G2, which is then dissolved
    // and mapped to P, so one hop leads from G2 to P. The limit on hops guarantees an end.
    for (size_t hops = 0; hops < replacedBy.size(); ++hops) {
        const auto next = replacedBy.find(candidate);
        if (next == replacedBy.end())
            break;
        candidate = next->second.get();
    }
    // With no layers left the candidate becomes null; the current layer is then settled by
    // treeChanged.
    if (!inTree(candidate))
        candidate = m_lastLayer.get();
    if (makeCurrent && candidate)
        m_currentLayer = candidate;
    treeChanged(candidate);
    if (makeCurrent)
        notifyCurrentLayer();
    return true;
}

// Handles of plain layers are filtered out here, before the purge.
bool LayerStack::UngroupLayers(const qo::vector<void*>& handles, bool makeCurrent)
{
    qo::vector<int> indices;
    for (void* handle : handles) {
        Layer* layer = handle == kNoLayerHandle ? nullptr : resolveHandle(handle);
        if (layer && layer->IsGroup())
            indices.append(GetIndexFromLayer(layer, true, nullptr));
    }
    return UngroupLayers(indices, makeCurrent);
}

// Puts a copy directly above each selected layer, so A, B becomes A, copy of A, B, copy of B. The
// last copy ends up current, and the indices of the copies and their descendants are appended to
// the output.
void LayerStack::DuplicateLayers(const qo::vector<int>& indices, qo::vector<int>& copies)
{
    qo::vector<qo::Reference<Layer>> purged;
    PurgeLayers(indices, purged);
    std::vector<qo::Reference<Layer>> made;
    for (const qo::Reference<Layer>& source : purged) {
        if (source == m_selectionMaskLayer)
            continue;
        qo::Reference<Layer> copy = source->Replicate();
        copy->SetLayerName(DuplicateLayerName(source->GetLayerName()));
        if (LayerGroup* parent = source->GetParent()) {
            parent->AddLayer(copy.get(), -2, source.get(), false);
        } else {
            // The position -2 is relative to the current layer, so the source has to be current
            // for its copy to land above it.
            m_currentLayer = source;
            AddLayerToStack(copy, true, -2, nullptr, true);
        }
        m_currentLayer = copy;
        layerEdited(copy.get(), true);
        made.push_back(copy);
    }
    // Indices are gathered once all copies are in, because each insertion shifts those above it.
    for (const qo::Reference<Layer>& copy : made)
        CollectLayerIndexes(copy.get(), copies, true);
    if (made.empty())
        return;
    updateLayerFlags();
    GetCurrentLayerPainter();
    UpdateBrushClippingRect();
    appendCanvasToUpdate();
    MakeAbove();
    MakeBelow();
    UpdateImagePlaneBits();
    if (PaintOps* painter = GetCurrentLayerPainter())
        painter->reset_tile_modified();
    m_updateRegion = ilTile(0, 0, 0, 0, 0, 0);
    m_updateFrameBufferRegion = ilTile(0, 0, 0, 0, 0, 0);
    PntHost::RedrawAll();
    notifyCurrentLayer();
    Notify(true);
}

// Appends in post-order: a group's descendants come before the group itself. Group G with x and y
// gives x, y, G, or x, y when groups are excluded.
void LayerStack::CollectLayerObjects(Layer* layer, qo::vector<qo::Reference<Layer>>& layers,
                                     bool includeGroups) const
{
    if (!layer)
        return;
    if (const LayerGroup* group = LayerGroup::As_LayerGroup(layer)) {
        for (Layer* child = group->GetFirstChild(); child; child = child->GetNext())
            CollectLayerObjects(child, layers, includeGroups);
        if (!includeGroups)
            return;
    }
    layers.append(qo::Reference<Layer>(layer));
}

void LayerStack::CollectLayerIndexes(Layer* layer, qo::vector<int>& indices, bool includeGroups) const
{
    qo::vector<qo::Reference<Layer>> layers;
    CollectLayerObjects(layer, layers, includeGroups);
    for (const qo::Reference<Layer>& l : layers)
        indices.append(GetIndexFromLayer(l.get(), true, nullptr));
}

// Gives the position within a group, or within the whole stack when the group handle is null,
// kNoLayerHandle or unresolvable. A handle that names a plain layer instead of a group gives -1,
// as does an unknown layer.
int LayerStack::GetLayerIndexInGroup(void* handle, void* group, bool withChildren) const
{
    Layer* layer = handle == kNoLayerHandle ? nullptr : resolveHandle(handle);
    if (!layer || !m_firstLayer)
        return -1;
    Layer* owner = group && group != kNoLayerHandle ? resolveHandle(group) : nullptr;
    if (owner && !owner->IsGroup())
        return -1;
    if (const LayerGroup* found = LayerGroup::As_LayerGroup(owner))
        return LayerGroup::GetIndexFromLayer(layer, found->GetFirstChild(), withChildren);
    return LayerGroup::GetIndexFromLayer(layer, m_firstLayer.get(), withChildren);
}

// A handle that is not a group's reads as not collapsed.
bool LayerStack::IsGroupCollapsed(void* handle) const
{
    const LayerGroup* group = LayerGroup::As_LayerGroup(resolveHandle(handle));
    return group && group->IsCollapsed();
}

void LayerStack::SetGroupCollapsed(void* handle, bool collapsed)
{
    if (LayerGroup* group = LayerGroup::As_LayerGroup(resolveHandle(handle)))
        group->SetCollapsed(collapsed);
}

// Looks for a layer that is not a group at any depth, stopping at the first. A group that holds
// nothing but empty groups gives false.
bool LayerStack::HasLeafLayer(const LayerGroup* group)
{
    if (!group)
        return false;
    for (Layer* child = group->GetFirstChild(); child; child = child->GetNext()) {
        const LayerGroup* inner = LayerGroup::As_LayerGroup(child);
        if (!inner || HasLeafLayer(inner))
            return true;
    }
    return false;
}

// Counts levels of groups below the given one: a group holding just plain layers gives 0, and G
// containing H containing K gives 2. A plain layer or unresolved index also gives 0, so 0 does not
// prove that the index names a group.
int LayerStack::GetChildLayerGroupMaxDepth(int index, bool withChildren) const
{
    const LayerGroup* group = LayerGroup::As_LayerGroup(resolve(index, withChildren));
    return group ? groupDepth(group, 0) : 0;
}
