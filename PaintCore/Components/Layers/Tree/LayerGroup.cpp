/*
 * Keeps a group's children as a linked list from bottom to top and carries changes of state down
 * the tree. Ownership runs upward: m_firstChild holds the bottom layer and each m_next the one
 * above, while m_previous and m_parent are back links that have to be kept in step by hand.
 * Insertions go through AddLayerToList and removals through RemoveLayer, and the index and handle
 * searches walk the same list, recursing into nested groups. State setters call the Layer version
 * and then pass the change to the children or mark stencil composites as dirty.
 */
#include "LayerGroup.h"

#include "ilSmartImage.h"

namespace {

// Returns 0 for a layer without an image, which matches neither the one-channel nor the
// four-channel test. The layer itself must not be null.
int channelsOf(Layer* layer)
{
    ilImage* image = layer->GetImage();
    return image ? image->getNumChans() : 0;
}

} // namespace

LayerGroup::LayerGroup(const qoString::IString& name)
    : Layer(nullptr, nullptr, false, false, LayerFlag::kNewLayer, 0, 0)
{
    InitializeGroup(name);
    SetLayerBlendMode(kPSDBlendPassThrough);
    m_image = new ilSmartImage(nullptr, 0, 0, 0, -1);
}

LayerGroup::LayerGroup(LayerGroup* source) : Layer(source)
{
    // InitializeGroup resets the group fields, so it has to run before CopyGroupFields.
    InitializeGroup(source->m_name);
    CopyGroupFields(*source);
    // Walking from the bottom and appending at the top keeps the order. For the first child
    // m_lastChild is still null, and AddLayerToList then starts the list.
    for (Layer* child = source->m_firstChild.get(); child; child = child->GetNext())
        AddLayer(child->Clone().get(), -2, m_lastChild.get(), true);
}

LayerGroup::~LayerGroup()
{
    cleanup();
}

void LayerGroup::InitializeGroup(const qoString::IString& name)
{
    cleanup();
    m_lastLayerFlagMask = 0;
    m_dirtyTiles.reset();
    m_collapsed = false;
    m_fullRecomposite = true;
    m_compositeTile = ilTile(0, 0, 0, 0, 0, 1);
    m_name = name;
}

// Copies neither the children nor the proxy state; the callers add the children themselves.
void LayerGroup::CopyGroupFields(const LayerGroup& source)
{
    m_lastLayerFlagMask = source.m_lastLayerFlagMask;
    m_dirtyTiles = source.m_dirtyTiles;
    m_collapsed = source.m_collapsed;
    m_fullRecomposite = source.m_fullRecomposite;
    m_compositeTile = source.m_compositeTile;
}

LayerGroup* LayerGroup::As_LayerGroup(Layer* layer)
{
    // The cast relies on IsGroup being true for LayerGroup objects only, so another Layer class
    // must not return true from it.
    return layer && layer->IsGroup() ? static_cast<LayerGroup*>(layer) : nullptr;
}

const LayerGroup* LayerGroup::As_LayerGroup(const Layer* layer)
{
    return layer && layer->IsGroup() ? static_cast<const LayerGroup*>(layer) : nullptr;
}

int LayerGroup::GetChildCount(bool includeChildren) const
{
    int count = 0;
    for (Layer* child = m_firstChild.get(); child; child = child->GetNext()) {
        ++count;
        if (includeChildren) {
            if (const LayerGroup* group = As_LayerGroup(child))
                count += group->GetChildCount(true);
        }
    }
    return count;
}

Layer* LayerGroup::GetLayerFromIndex(int index, bool includeChildren) const
{
    return GetLayerFromIndex(index, m_firstChild.get(), includeChildren);
}

int LayerGroup::GetIndexFromLayer(void* handle, bool includeChildren) const
{
    return GetIndexFromLayer(handle, m_firstChild.get(), includeChildren);
}

// A Layer pointer selects this overload rather than the void* one, so a handle has to be passed as
// a void*.
int LayerGroup::GetIndexFromLayer(const Layer* layer, bool includeChildren) const
{
    return GetIndexFromLayer(layer, m_firstChild.get(), includeChildren);
}

Layer* LayerGroup::GetLayerFromHandle(void* handle) const
{
    return GetLayerFromHandle(handle, m_firstChild.get());
}

Layer* LayerGroup::GetLayerFromIndex(int index, Layer* first, bool includeChildren)
{
    if (index <= 0)
        return nullptr;
    // position is the number of the current child, and used, always one less, counts the layers
    // already passed. In the header's example, index 3 reaches G with used = 1; its 2 descendants
    // cover the remaining 2, so the search goes into G for index 2 and finds y. For index 4 they
    // do not suffice, position rises to 4 and G itself is returned.
    int position = 1;
    int used = 0;
    for (Layer* child = first; child; child = child->GetNext()) {
        if (includeChildren) {
            if (const LayerGroup* group = As_LayerGroup(child)) {
                const int descendants = group->GetChildCount(true);
                if (descendants >= index - used) {
                    if (Layer* found = group->GetLayerFromIndex(index - used, true))
                        return found;
                }
                position += descendants;
                used += descendants;
            }
        }
        if (position == index)
            return child;
        if (position > index)
            return nullptr;
        ++position;
        ++used;
    }
    return nullptr;
}

namespace {

// The walk shared by both index searches; matches tells the layer sought.
template <class Matches>
int indexOf(Layer* first, bool includeChildren, const Matches& matches)
{
    int index = 1;
    for (Layer* child = first; child; child = child->GetNext()) {
        if (includeChildren) {
            if (const LayerGroup* group = LayerGroup::As_LayerGroup(child)) {
                const int inside = indexOf(group->GetFirstChild(), true, matches);
                // inside is 1-based within the nested group, hence the minus 1: y is 2 inside G,
                // whose descendants start at 2, giving 2 + 2 - 1 = 3.
                if (inside != -1)
                    return index + inside - 1;
                // Steps over the descendants that were searched in vain, so index becomes the
                // group's own number.
                index += group->GetChildCount(true);
            }
        }
        if (matches(child))
            return index;
        ++index;
    }
    return -1;
}

} // namespace

int LayerGroup::GetIndexFromLayer(void* handle, Layer* first, bool includeChildren)
{
    return indexOf(first, includeChildren, [handle](const Layer* l) { return l->GetHandle() == handle; });
}

int LayerGroup::GetIndexFromLayer(const Layer* layer, Layer* first, bool includeChildren)
{
    return indexOf(first, includeChildren, [layer](const Layer* l) { return l == layer; });
}

Layer* LayerGroup::GetLayerFromHandle(void* handle, Layer* first)
{
    for (Layer* child = first; child; child = child->GetNext()) {
        if (child->GetHandle() == handle)
            return child;
        if (const LayerGroup* group = As_LayerGroup(child)) {
            if (Layer* found = group->GetLayerFromHandle(handle))
                return found;
        }
    }
    return nullptr;
}

void LayerGroup::AddLayer(Layer* layer, int index, Layer* after, bool includeChildren)
{
    Layer* point = nullptr;
    if (index == -2) {
        point = after ? after : m_lastChild.get();
    } else if (index != 0) {
        // With includeChildren the index can name a layer inside a nested group. Its parent
        // differs from that of this list, so AddLayerToList puts the new layer at the top instead.
        point = GetLayerFromIndex(index, includeChildren);
        if (!point)
            point = m_lastChild.get();
    }
    if (!layer)
        return;
    // Both list links of layer are overwritten, so it must not still be in another list. The
    // parent is set only after linking, because AddLayerToList compares the parents of the layers
    // already there.
    AddLayerToList(layer, m_firstChild, m_lastChild, point, false);
    layer->m_parent = this;
}

void LayerGroup::AddLayerToList(qo::Reference<Layer> layer, qo::Reference<Layer>& first, qo::Reference<Layer>& last,
                                qo::Reference<Layer> after, bool skipMasks)
{
    if (after && first && after->m_parent != first->m_parent)
        after = last;
    if (!after || !first) {
        // The new layer takes its reference to the old bottom before first is replaced; in the
        // other order the rest of the list could be released.
        layer->m_next = first;
        layer->m_previous = nullptr;
        if (first)
            first->m_previous = layer.get();
        else
            last = layer;
        first = layer;
        return;
    }
    // The one-channel layers directly above a colour layer are its masks and
    // stencils: a new colour layer goes above them.
    if (skipMasks && after != last && channelsOf(layer.get()) == 4 && channelsOf(after->GetNext()) == 1) {
        while (after->GetNext() && channelsOf(after->GetNext()) == 1)
            after = after->GetNext();
    }
    // Tested only now because skipping the masks may have brought after to the top; past this
    // point a layer above is certain to exist.
    if (after == last) {
        layer->m_previous = after.get();
        layer->m_next.reset();
        after->m_next = layer;
        last = layer;
        return;
    }
    qo::Reference<Layer> above = after->m_next;
    layer->m_next = above;
    layer->m_previous = after.get();
    above->m_previous = layer.get();
    after->m_next = layer;
}

// Taking the reference by value keeps the layer alive while the list lets go of it. A null layer
// or one inside a nested group gives false and changes nothing.
bool LayerGroup::RemoveLayer(qo::Reference<Layer> layer)
{
    Layer* child = m_firstChild.get();
    while (child && child != layer.get())
        child = child->GetNext();
    if (!child)
        return false;
    // Both neighbours are fetched before the layer's links are cleared; either may be null at an
    // end of the list, and the first or last child then moves to the other neighbour.
    Layer* below = layer->m_previous;
    qo::Reference<Layer> above = layer->m_next;
    if (above)
        above->m_previous = below;
    if (below)
        below->m_next = above;
    if (m_firstChild == layer)
        m_firstChild = above;
    if (m_lastChild == layer)
        m_lastChild = below;
    layer->m_previous = nullptr;
    layer->m_next.reset();
    layer->m_parent = nullptr;
    OnChanged(true);
    SetThumbnailDirty();
    return true;
}

void LayerGroup::CopyFrom(LayerGroup* source)
{
    if (!source)
        return;
    Layer::CopyFrom(source);
    CopyGroupFields(*source);
    // Children this group already has are kept, and the copies go above them.
    for (Layer* child = source->m_firstChild.get(); child; child = child->GetNext())
        AddLayer(child->Replicate().get(), -2, m_lastChild.get(), true);
}

qo::Reference<Layer> LayerGroup::Replicate()
{
    qo::Reference<LayerGroup> copy(new LayerGroup(m_name));
    // The id given at construction is put back after CopyFrom, so the replica keeps it whatever
    // the copying writes there.
    const std::uint64_t freshID = copy->m_uniqueID;
    copy->CopyFrom(this);
    copy->m_uniqueID = freshID;
    return copy;
}

qo::Reference<Layer> LayerGroup::Clone()
{
    return qo::Reference<Layer>(new LayerGroup(this));
}

// The children may outlive the group in other hands; they are told they have
// no parent any more.
void LayerGroup::cleanup()
{
    // The walk has to finish before the references are dropped, since releasing the first child
    // can release the chain that hangs on it.
    for (Layer* child = m_firstChild.get(); child; child = child->GetNext())
        child->m_parent = nullptr;
    m_lastChild.reset();
    m_firstChild.reset();
}

void LayerGroup::GetOffset(int& x, int& y)
{
    x = y = 0;
}

void LayerGroup::GetOffset(float& x, float& y)
{
    x = y = 0;
}

void LayerGroup::SetOffset(float, float)
{
}

ilImage* LayerGroup::GetImage()
{
    if (!m_image)
        m_image = new ilSmartImage(nullptr, 0, 0, 0, -1);
    return m_image.get();
}

void LayerGroup::SetOpacity(float opacity)
{
    Layer::SetOpacity(opacity);
    DiscardStenciledImage();
}

void LayerGroup::SetActive(bool active, LayerActiveMethod method)
{
    Layer::SetActive(active, method);
    DiscardStenciledImage();
}

void LayerGroup::SetLocked(bool locked, bool force)
{
    if (!allowedToChangeLockStatu(locked, force))
        return;
    Layer::SetLocked(locked, force);
    // The children are called with force set, and a nested group passes the change on in the same
    // way.
    for (Layer* child = m_firstChild.get(); child; child = child->GetNext())
        child->SetLocked(locked, true);
}

void LayerGroup::SetLayerBlendMode(PSDBlendMode mode)
{
    // m_blendMode still holds the old mode here, so the test catches both entering and leaving
    // pass-through.
    if (mode == kPSDBlendPassThrough || m_blendMode == kPSDBlendPassThrough) {
        m_fullRecomposite = true;
        SetThumbnailDirty();
    }
    // Pass-through changes which layers a group's opacity reaches, so the
    // stencils are marked on both sides of the change.
    DiscardStenciledImage();
    // DiscardStenciledImage reads m_blendMode through IsPassThrough, so the call before this line
    // works by the old mode and the one after it by the new.
    Layer::SetLayerBlendMode(mode);
    DiscardStenciledImage();
}

void LayerGroup::SetLayerColorLabel(LayerColorLabel label)
{
    Layer::SetLayerColorLabel(label);
    for (Layer* child = m_firstChild.get(); child; child = child->GetNext())
        child->SetLayerColorLabel(m_colorLabel);
}

void LayerGroup::SetPivot(LayerPivot pivot)
{
    Layer::SetPivot(pivot);
    for (Layer* child = m_firstChild.get(); child; child = child->GetNext())
        child->SetPivot(pivot);
}

void LayerGroup::CollapseImages()
{
    for (Layer* child = m_firstChild.get(); child; child = child->GetNext())
        child->CollapseImages();
}

// A pass-through group marks itself and all its direct children, while a normal group only reaches
// its pass-through subgroups. In a normal group holding a layer a and a pass-through group P with
// a child p, P and p are marked but a and the outer group are not.
void LayerGroup::DiscardStenciledImage()
{
    const bool passThrough = IsPassThrough();
    for (Layer* child = m_firstChild.get(); child; child = child->GetNext()) {
        LayerGroup* group = As_LayerGroup(child);
        if (passThrough) {
            if (group)
                group->DiscardStenciledImage();
            child->SetStencilCompositeDirty(true);
        } else if (group && group->IsPassThrough()) {
            group->DiscardStenciledImage();
            child->SetStencilCompositeDirty(true);
        }
    }
    if (passThrough)
        SetStencilCompositeDirty(true);
}

// Requests add up until a composite is made: tiles join those already listed, and adding tiles
// does not cancel an earlier request for a full recomposite.
void LayerGroup::MarkForRecomposite(const ilPageTileManager* tiles)
{
    if (tiles)
        m_dirtyTiles.appendTiles(*tiles);
    else
        m_fullRecomposite = true;
}
