/*
 * Holds a layer's properties and tree links and passes word of changes to the groups around it.
 * New layers are set up by initializeLayer, while copies go through CopyFrom, which leaves them
 * outside any list. Setters that alter the look first mark the stencil composite dirty and then
 * call BroadcastChangedNofication, which climbs the parent links and marks groups for
 * recomposition. OnChanged does the same for pixel changes, after raising the layer's own change
 * count. Moving a layer marks thumbnails and change counts up the tree but broadcasts nothing.
 */
#include "Layer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "LayerGroup.h"
#include "LayerImages.h"
#include "PaintOps.h"
#include "PntHost.h"
#include "ilSmartImage.h"

std::uint64_t Layer::LayerIDCounter = 1;
std::uint32_t Layer::LayerNameCounter = 1;

namespace {

// Null stays null, so a layer without metadata remains distinct from one whose metadata is empty
// text.
std::unique_ptr<char[]> duplicate(const char* text)
{
    if (!text)
        return nullptr;
    const size_t bytes = std::strlen(text) + 1;
    std::unique_ptr<char[]> copy(new char[bytes]);
    std::memcpy(copy.get(), text, bytes);
    return copy;
}

qoString::IString defaultName(const char* kind, std::uint32_t number)
{
    // The longest result is "StencilLayer-" with an 11-character number and the terminator, 25
    // bytes, so nothing is cut off.
    char text[64];
    std::snprintf(text, sizeof text, "%s-%d", kind, static_cast<int>(number));
    return qoString::IString(text, qoString::UTF8);
}

} // namespace

Layer::Layer(ilImage* colour, ilImage* stencil, bool isMask, bool isStencil, std::uint32_t flags, int offsetX,
             int offsetY)
{
    initializeLayer(colour, stencil, flags, isMask, isStencil);
    // Must follow initializeLayer: SetOffset ignores the move unless the stored flags contain
    // kMovable. Called from a constructor, it runs Layer's own version even when a derived class
    // overrides it.
    SetOffset(static_cast<float>(offsetX), static_cast<float>(offsetY));
}

// The metadata is duplicated here because CopyFrom leaves it alone. source is read before CopyFrom
// tests for null, so it must not be null.
Layer::Layer(Layer* source) : m_metadata(duplicate(source->GetMetadata()))
{
    CopyFrom(source);
    m_changeCount = 0;
    // The member starts out true, so without this line a clone of an unchanged layer would count
    // as changed.
    m_dirty = source->m_dirty;
}

Layer::~Layer()
{
    m_textObject.reset();
    m_painter.reset();
    m_stencil.reset();
    m_image.reset();
    // The list above this layer goes with it when nothing else holds it; it is
    // let go one layer at a time, so a long list does not recurse.  A layer
    // that others still hold forgets the one below it, which is going.
    const Layer* below = this;
    // Example with this layer below B and C, where C is also held elsewhere: B forgets this layer,
    // gives up C and is destroyed with an empty m_next. C then forgets B, and the loop stops
    // because C's count is above 1; C and all above it live on.
    qo::Reference<Layer> next = std::move(m_next);
    while (next) {
        if (next->m_previous == below)
            next->m_previous = nullptr;
        if (next->ref_count() != 1)
            break;
        // Kept as an address to compare with in the next round; the layer it names is gone by then
        // and must not be read through it.
        below = next.get();
        // Taken out before next is overwritten, so that the layer destroyed by that assignment has
        // no list left to unwind.
        qo::Reference<Layer> above = std::move(next->m_next);
        next = std::move(above);
    }
}

void Layer::initializeLayer(ilImage* colour, ilImage* stencil, std::uint32_t flags, bool isMask, bool isStencil)
{
    m_uniqueID = LayerIDCounter++;
    m_layerFlags = flags;
    m_isMask = isMask;
    m_isStencil = isStencil;
    m_image = colour;
    m_stencil = stencil;
    // A wrong image type is only reported; the image is kept and construction goes on.
    if (colour && !isSmartImage(colour))
        std::puts("Color Img must be a smart image!");
    if (stencil && !isSmartImage(stencil))
        std::puts("Stencil must be a smart image!");
    if (!m_stencil)
        MakeBlankStencil();
    // The counter starts at 1 and the name uses one less: the first layer made is "PaintLayer-0",
    // a mask made next "MaskLayer-1". If both kinds are set, the mask name wins.
    const std::uint32_t number = LayerNameCounter++;
    m_name = defaultName(isMask ? "MaskLayer" : isStencil ? "StencilLayer" : "PaintLayer", number - 1);
}

void Layer::CopyFrom(Layer* source)
{
    if (!source)
        return;
    m_image = LayerImages::sharedCopy(source->m_image.get());
    m_stencil = LayerImages::sharedCopy(source->m_stencil.get());
    if (!m_stencil)
        MakeBlankStencil();

    m_layerFlags = source->m_layerFlags;
    m_offsetX = source->m_offsetX;
    m_offsetY = source->m_offsetY;
    m_layerStackOffsetX = source->m_layerStackOffsetX;
    m_layerStackOffsetY = source->m_layerStackOffsetY;
    m_pivot = source->m_pivot;
    m_opacity = source->m_opacity;
    m_isMask = source->m_isMask;
    m_isStencil = source->m_isStencil;
    m_active = source->m_active;
    m_maskActive = source->m_maskActive;
    m_locked = source->m_locked;
    m_channelLock = source->m_channelLock;
    // Not taken from source: a copy counts as shown or hidden by the user, whatever method set the
    // original.
    m_activeMethod = kLayerActiveUser;

    // Resetting m_next also lets go of any list that hung above this layer.
    m_previous = nullptr;
    m_next.reset();
    m_parent = nullptr;

    m_thumbnailDirty = source->m_thumbnailDirty;
    m_maskDisplayColor = source->m_maskDisplayColor;
    m_maskDisplayOpacity = source->m_maskDisplayOpacity;
    m_uniqueID = source->m_uniqueID;
    // The old painter was aimed at the image just replaced; GetPainter makes a new one when asked.
    m_painter.reset();

    m_blendMode = source->m_blendMode;
    m_colorLabel = source->m_colorLabel;
    m_stencilCompositeDirty = source->m_stencilCompositeDirty;
    m_stencilComposite = source->m_stencilComposite;
    m_name = source->m_name;
    m_edited = true;
    // The text object is duplicated, so editing one layer's text leaves the other's alone, whereas
    // the stencil composite and the auxiliary image are the same objects in both layers.
    m_textObject = source->m_textObject ? new LayerTextObj(*source->m_textObject) : nullptr;
    copyPixelState(*source);
    m_auxImage = source->m_auxImage;
}

ilImage* Layer::GetAuxImage() const { return m_auxImage.get(); }

void Layer::SetAuxImage(ilImage* image) { m_auxImage = image; }

qo::Reference<Layer> Layer::Replicate()
{
    // Replicating also changes this layer: its bounds are shrunk first, so the copy takes over the
    // tight ones.
    ShrinkBounds(true, false);
    qo::Reference<Layer> copy(new Layer(nullptr, nullptr, m_isMask, m_isStencil, m_layerFlags, 0, 0));
    // CopyFrom overwrites the id with this layer's, so the fresh one is set aside and put back.
    // Metadata is not carried over, and the dirty mark keeps its starting value of true.
    const std::uint64_t freshID = copy->m_uniqueID;
    copy->CopyFrom(this);
    copy->m_uniqueID = freshID;
    return copy;
}

qo::Reference<Layer> Layer::Clone()
{
    return qo::Reference<Layer>(new Layer(this));
}

void Layer::debug()
{
    if (PntHost::CellDebug() != PntHost::kCellDebugCode)
        return;
    std::printf("Layer[%s] lh[%p] active[%d]\n", m_name.asUTF8(), GetHandle(), m_active ? 1 : 0);
}

void Layer::SetMetadata(const char* text)
{
    // The new copy is made before the old text is freed, so passing this layer's own GetMetadata()
    // works.
    m_metadata = duplicate(text);
}

Layer* Layer::GetRoot() const
{
    Layer* root = nullptr;
    for (Layer* group = m_parent; group; group = group->m_parent)
        root = group;
    return root;
}

void Layer::SetLayerFlag(std::uint32_t bits, bool on)
{
    m_layerFlags = on ? (m_layerFlags | bits) : (m_layerFlags & ~bits);
}

void Layer::SetLayerBlendMode(PSDBlendMode mode)
{
    m_blendMode = mode == kPSDBlendPassThrough && !IsGroup() ? kPSDBlendNormal : mode;
    SetStencilCompositeDirty(true);
    BroadcastChangedNofication(this, true, nullptr, true, true, true);
}

void Layer::SetLayerColorLabel(LayerColorLabel label)
{
    if (label <= kMaxLayerColorLabel)
        m_colorLabel = label;
}

void Layer::SetOpacity(float opacity)
{
    // Opacities come from files too: one that is no number is refused and the
    // rest are held to 0..1, so that no composite ever scales by them.
    if (std::isnan(opacity))
        return;
    // The test for NaN has to come first, since fmax(NaN, 0) gives 0 and the layer would turn
    // transparent instead of keeping its opacity.
    opacity = std::fmin(std::fmax(opacity, 0.0f), 1.0f);
    // Compared after clamping: 1.5 on an opaque layer becomes 1 and counts as no change.
    if (opacity == m_opacity)
        return;
    SetStencilCompositeDirty(true);
    m_opacity = opacity;
    BroadcastChangedNofication(this, true, nullptr, true, true, true);
}

void Layer::SetActive(bool active, LayerActiveMethod method)
{
    m_active = active;
    m_activeMethod = method;
    SetStencilCompositeDirty(true);
    BroadcastChangedNofication(this, true, nullptr, true, true, true);
}

bool Layer::isActive(bool& parentsActive, bool passThroughOnly) const
{
    parentsActive = true;
    for (LayerGroup* group = m_parent; group; group = group->m_parent) {
        // The group that ends the walk is not tested itself. For a visible layer in a hidden group
        // that is not pass-through, parentsActive is true with passThroughOnly and false without
        // it.
        if (passThroughOnly && !group->IsPassThrough())
            break;
        if (!group->m_active) {
            parentsActive = false;
            break;
        }
    }
    return m_active;
}

bool Layer::isCompositeActive() const
{
    for (LayerGroup* group = m_parent; group && group->IsPassThrough(); group = group->m_parent) {
        if (!group->m_active)
            return false;
    }
    return m_active;
}

Layer* Layer::GetNextActive(bool skipMasks) const
{
    for (Layer* above = m_next.get(); above; above = above->m_next.get()) {
        if (above->m_active && !(skipMasks && above->m_isMask))
            return above;
    }
    return nullptr;
}

bool Layer::allowedToChangeLockStatu(bool, bool force) const
{
    // Only the direct parent's lock counts, and unlocking is refused just as locking is. A
    // top-level layer can be changed without force.
    return force || !m_parent || !m_parent->m_locked;
}

void Layer::SetLocked(bool locked, bool force)
{
    if (allowedToChangeLockStatu(locked, force))
        m_locked = locked;
}

void Layer::GetOffset(int& x, int& y)
{
    x = static_cast<int>(m_offsetX);
    y = static_cast<int>(m_offsetY);
}

void Layer::GetOffset(float& x, float& y)
{
    x = m_offsetX;
    y = m_offsetY;
}

void Layer::SetOffset(float x, float y)
{
    if (!(m_layerFlags & LayerFlag::kMovable) || (x == m_offsetX && y == m_offsetY))
        return;
    SetStencilCompositeDirty(true);
    m_offsetX = x;
    m_offsetY = y;
    SetThumbnailDirty();
}

void Layer::SetLayerStackOffset(int x, int y)
{
    m_layerStackOffsetX = x;
    m_layerStackOffsetY = y;
}

LayerPivot Layer::GetPivot()
{
    // The centre computed below is stored without raising set, so the next call works it out again
    // from the current content.
    if (m_pivot.set)
        return m_pivot;
    ShrinkBounds(false, false);
    const ilTile bounds = getLayerBounds(true);
    // The halving drops the remainder: a box at x 10 that is 5 wide, with offset 0.5, gives 10 + 2
    // + 0.5 = 12.5.
    m_pivot.x = static_cast<float>(bounds.nx / 2 + bounds.x) + m_offsetX;
    m_pivot.y = static_cast<float>(bounds.ny / 2 + bounds.y) + m_offsetY;
    return m_pivot;
}

void Layer::SetPivot(LayerPivot pivot)
{
    m_pivot = pivot;
}

ilImage* Layer::GetImage()
{
    return m_image.get();
}

void Layer::SetImage(ilImage* image)
{
    if (image != m_image.get())
        m_image = image;
}

PaintOps* Layer::GetPainter()
{
    ilImage* image = GetImage();
    // The painter is compared with the current image on each call, so after SetImage it must be
    // fetched again through here before painting.
    if (m_painter && m_painter->target_img() != image)
        m_painter->retarget(image, false, false);
    else if (!m_painter)
        m_painter = new PaintOps(image, 1);
    return m_painter.get();
}

Layer* Layer::GetOwnerLayer()
{
    for (Layer* layer = this; layer; layer = layer->m_previous) {
        if (!layer->m_isMask && !layer->m_isStencil)
            return layer;
    }
    return nullptr;
}

void Layer::SetStencilCompositeDirty(bool dirty)
{
    m_stencilledImageCache.reset();
    if (!m_isStencil) {
        m_stencilCompositeDirty = dirty;
        return;
    }
    // With a paint layer, stencil A and stencil B from the bottom up, a change of B passes over A
    // and marks the paint layer. A stencil layer with no such layer below it marks nothing.
    if (Layer* owner = m_previous ? m_previous->GetOwnerLayer() : nullptr)
        owner->m_stencilCompositeDirty = dirty;
}

void Layer::SetThumbnailDirty()
{
    for (Layer* layer = this; layer; layer = layer->m_parent) {
        layer->m_thumbnailDirty = true;
        ++layer->m_changeCount;
        layer->m_stencilledImageCache.reset();
        layer->m_dirty = true;
    }
}

void Layer::OnChanged(bool markAncestors)
{
    // The broadcast marks ancestors only, so the layer's own count and dirty mark are raised here.
    ++m_changeCount;
    m_dirty = true;
    BroadcastChangedNofication(this, markAncestors, nullptr, true, true, true);
}

void Layer::OnChanged(const ilPageTileManager& tiles, bool markAncestors)
{
    ++m_changeCount;
    m_dirty = true;
    BroadcastChangedNofication(this, markAncestors, &tiles, true, true, true);
}

// A change of a layer shows in the composite of every group it is part of, and,
// through pass-through groups, in the lists those groups stand in: such groups
// have no composite of their own, so their children are marked instead.  The
// walk climbs one parent per round, each round marking every ancestor above it
// again (so the parent's change count rises by one, the grandparent's by two).
void Layer::BroadcastChangedNofication(Layer* layer, bool markAncestors, const ilPageTileManager* tiles,
                                       bool propagateUp, bool siblings, bool children)
{
    if (!layer)
        return;
    for (;;) {
        LayerGroup* group = LayerGroup::As_LayerGroup(layer);
        if (children && group) {
            if (group->IsPassThrough()) {
                // Starting at the first child with siblings passed on reaches the pass-through
                // groups further up that list; propagateUp is false so that the call does not
                // climb back out.
                BroadcastChangedNofication(group->GetFirstChild(), false, tiles, false, siblings, children);
            } else {
                for (Layer* child = group->GetFirstChild(); child; child = child->m_next.get()) {
                    // Siblings are off because this loop already visits each child; otherwise
                    // every inner group would walk the whole list again.
                    if (LayerGroup* inner = LayerGroup::As_LayerGroup(child); inner && inner->IsPassThrough())
                        BroadcastChangedNofication(inner, false, tiles, false, false, children);
                }
            }
        }
        if (group)
            group->MarkForRecomposite(tiles);
        if (siblings) {
            // Outwards from the layer, each sibling once and its mode looked
            // at before its kind: every screen update of a stroke comes here.
            // The groups marked lie apart, so their order does not count.
            const auto markPassThrough = [&](Layer* sibling) {
                if (sibling->m_blendMode != kPSDBlendPassThrough)
                    return;
                if (LayerGroup* other = LayerGroup::As_LayerGroup(sibling)) {
                    other->MarkForRecomposite(tiles);
                    BroadcastChangedNofication(other->GetFirstChild(), false, tiles, false, siblings, children);
                }
            };
            for (Layer* sibling = layer->m_previous; sibling; sibling = sibling->m_previous)
                markPassThrough(sibling);
            for (Layer* sibling = layer->m_next.get(); sibling; sibling = sibling->m_next.get())
                markPassThrough(sibling);
        }
        LayerGroup* parent = layer->m_parent;
        if (!parent)
            return;
        // Done before the propagateUp test, so ancestors are marked even when the walk stops here.
        // The nested calls pass false, which keeps them from raising the counts further.
        if (markAncestors) {
            for (Layer* ancestor = parent; ancestor; ancestor = ancestor->m_parent) {
                ancestor->m_thumbnailDirty = true;
                ++ancestor->m_changeCount;
                ancestor->m_stencilledImageCache.reset();
                ancestor->m_dirty = true;
            }
        }
        if (!propagateUp)
            return;
        layer = parent;
        // Going down again from the parent would return to the list just handled. Siblings are
        // switched on for the levels above, whatever the caller passed.
        children = false;
        siblings = true;
    }
}
