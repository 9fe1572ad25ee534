/*
 * Flattens several layers into one. The merges of a list, of the visible layers and of a
 * pass-through group share a path: CollectImageLayerObjects picks the layers with their effective
 * opacities, MakeCompositedImage blends them in stack coordinates, AddLayer inserts the result as
 * the current layer, and the originals are deleted after that. The pair merge blends into its
 * target instead, and MergeAllLayers draws upwards onto the lowest layer that qualifies. Indices
 * shift as layers come and go, so they are looked up again before the merged layer is made
 * current.
 */
#include "LayerStack.h"

#include <vector>

#include "BlendFactor.h"
#include "LayerGroup.h"
#include "LayerImages.h"
#include "PaintOps.h"
#include "PntHost.h"
#include "ShapeLayer.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace {

// The layer of the list with the highest index counted with children.
Layer* topmostOf(const LayerStack& stack, const qo::vector<qo::Reference<Layer>>& layers)
{
    Layer* topmost = nullptr;
    int highest = -1;
    for (const qo::Reference<Layer>& layer : layers) {
        const int index = stack.GetIndexFromLayer(layer.get(), true, nullptr);
        if (index > highest) {
            highest = index;
            topmost = layer.get();
        }
    }
    return topmost;
}

// Whether layer is one of layers or lies inside one of them.
bool withinAny(const Layer* layer, const qo::vector<qo::Reference<Layer>>& layers)
{
    // Climbing through the parents also catches a layer nested in a listed group, which would go
    // when that group is deleted. A null layer yields false.
    for (const Layer* up = layer; up; up = up->GetParent()) {
        for (const qo::Reference<Layer>& l : layers) {
            if (l.get() == up)
                return true;
        }
    }
    return false;
}

// 0 stands for a layer without an image, which differs from the count of a mask or a picture.
int channelsOf(Layer* layer)
{
    ilImage* image = layer->GetImage();
    return image ? image->getNumChans() : 0;
}

} // namespace

// Opens pass-through groups and takes a group of another kind as one unit, to be blended as a
// whole; such a group without a leaf layer is left out. Both lists grow together, so the same
// index in each belongs to the same layer.
void LayerStack::CollectImageLayerObjects(Layer* layer, LayerGroup* root, qo::vector<qo::Reference<Layer>>& layers,
                                          qo::vector<float>& opacities)
{
    if (!layer)
        return;
    if (LayerGroup* group = LayerGroup::As_LayerGroup(layer)) {
        if (group->IsPassThrough()) {
            for (Layer* child = group->GetFirstChild(); child; child = child->GetNext())
                CollectImageLayerObjects(child, root, layers, opacities);
            return;
        }
        if (!HasLeafLayer(group))
            return;
    }
    float opacity = layer->GetOpacity();
    // Multiplies in the groups above the layer up to, but not including, root; a null root means
    // up to the top. A layer of 0.5 inside a group of 0.8 gets 0.4.
    for (LayerGroup* up = layer->GetParent(); up && up != root; up = up->GetParent())
        opacity *= up->GetOpacity();
    layers.push_back(qo::Reference<Layer>(layer));
    opacities.push_back(opacity);
}

// Units are blended in list order, so the lists have to run from bottom to top. The result lies in
// stack coordinates, which is why the callers add it with offset 0. With nothing to blend the
// image stays empty.
qo::Reference<ilSmartImage> LayerStack::MakeCompositedImage(const qo::vector<qo::Reference<Layer>>& layers,
                                                           const qo::vector<float>& opacities)
{
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
    qo::Reference<PaintOps> painter(new PaintOps(image.get(), 1));
    painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    UpdateBrushClippingRect();
    const IntPair offset(m_stackOffsetX, m_stackOffsetY);
    for (int i = 0; i < layers.size() && i < opacities.size(); ++i) {
        Layer* unit = layers[i].get();
        // Both opacities are tested, as a layer that shows by itself can vanish once its groups'
        // opacities are multiplied in.
        if (!unit->isCompositeActive() || IsOpacityHidden(unit->GetOpacity()) || unit->IsMaskLayer() ||
            unit->IsStencilLayer() || IsOpacityHidden(opacities[i]))
            continue;
        BlendLayerImage(unit, painter.get(), false, m_canvasTile, offset, false, 0xffffffffu, nullptr, false,
                        opacities[i]);
    }
    return image;
}

// DoStencil has to run before the stencil is made blank and the opacity set to 1. Afterwards other
// layers can be blended into the pixels without being stencilled or dimmed along with them.
void LayerStack::bakeStencilled(Layer* layer)
{
    if (layer->IsMaskLayer() || layer->IsStencilLayer()) {
        layer->CollapseStencil();
        layer->CollapseOpacity();
        return;
    }
    layer->SetStencilCompositeDirty(true);
    if (ilImage* image = layer->GetImage()) {
        qo::Reference<PaintOps> painter(new PaintOps(image, 1));
        layer->DoStencil(nullptr, painter.get(), false);
    }
    layer->MakeBlankStencil();
    layer->m_opacity = 1.0f;
    layer->SetThumbnailDirty();
    // The stencil layers are baked in now; the composite is rebuilt from
    // whatever still rides on the layer.
    layer->SetStencilCompositeDirty(true);
}

// The source is left as it is: only the merged target is cropped, after the
// blend, so nothing of the source within the clipping rectangle is lost.
void LayerStack::MergeLayers(void* sourceHandle, void* targetHandle, bool)
{
    if (InProxy())
        EndProxy();
    if (sourceHandle == kNoLayerHandle || targetHandle == kNoLayerHandle)
        return;
    qo::Reference<Layer> source = resolveHandle(sourceHandle);
    qo::Reference<Layer> target = resolveHandle(targetHandle);
    if (!source || !target || source == target || source->GetParent() != target->GetParent() || source->IsGroup() ||
        target->IsGroup())
        return;

    // The target becomes current before the painter is fetched, because GetCurrentLayerPainter
    // serves the current layer.
    target->SetActive(true, kLayerActiveUser);
    SetCurrentLayer(GetIndexFromLayer(target.get(), true, nullptr), false, false, true);
    PaintOps* painter = GetCurrentLayerPainter();
    if (ShapeLayer::As_ShapeLayer(source.get()) || ShapeLayer::As_ShapeLayer(target.get()) ||
        source == m_selectionMaskLayer || target == m_selectionMaskLayer)
        return;

    // A mask merges only into a mask, a picture only into a picture.
    if (channelsOf(source.get()) != channelsOf(target.get()))
        return;

    // Baked before the blend: a stencil or opacity left on the target would act on the source's
    // pixels as well.
    bakeStencilled(target.get());
    const bool image = !source->IsMaskLayer() && !source->IsStencilLayer();
    qo::Reference<ilImage> content =
        image ? source->GetStencilledImage(nullptr, true, false, false) : qo::Reference<ilImage>(source->GetImage());
    const ilTile bounds = LayerImages::bounds(content.get());
    // With nothing to blend the merge still goes on, and the source is deleted below.
    if (painter && source->GetLayerBlendMode() != kPSDBlendPassThrough && !bounds.isEmpty()) {
        UpdateBrushClippingRect();
        qo::Reference<PaintOps> onto(new PaintOps(target->GetImage(), 1));
        if (image) {
            BlendLayerImage(source.get(), onto.get(), false, m_canvasTile, IntPair(m_stackOffsetX, m_stackOffsetY),
                            false, 0xffffffffu, target.get(), true);
        } else {
            // Coverage onto coverage: the union of the two masks.
            int sx = 0, sy = 0, tx = 0, ty = 0;
            source->GetOffset(sx, sy);
            target->GetOffset(tx, ty);
            // Coverage adds up as s + d * (1 - s), so it cannot pass 255: 128 onto 128 gives 128 +
            // 128 * 127 / 255, about 192.
            onto->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
            // Moves the source from its own coordinates into the target's: with offsets of 30 and
            // 10, source column 0 lands on target column 20.
            onto->rect_copy(bounds.x + sx - tx, bounds.y + sy - ty, bounds.nx, bounds.ny, content.get(), bounds.x,
                            bounds.y, nullptr, 1.0f, 1.0f);
        }
    }
    CropLayerToBrushClippingRect(target->GetHandle());

    // Riders are the mask and stencil layers that directly follow a layer, up to the first layer
    // of another kind. They are deleted while their layer is still in the stack, since GetNext
    // finds them from it.
    const auto deleteRiders = [this](Layer* layer) {
        if (layer->IsMaskLayer())
            return;
        // Read afresh in each round, because the rider found before has been deleted from the
        // chain.
        while (Layer* rider = layer->GetNext()) {
            if (!rider->IsMaskLayer() && !rider->IsStencilLayer())
                break;
            DeleteLayer(rider);
        }
    };
    deleteRiders(source.get());
    DeleteLayer(source);
    deleteRiders(target.get());

    target->SetActive(true, kLayerActiveUser);
    m_currentLayer = target;
    updateLayerFlags();
    layerEdited(target.get(), true);
    SetCurrentLayer(GetIndexFromLayer(target.get(), true, nullptr), true, true, true);
}

bool LayerStack::MergeLayers(const qo::vector<int>& indices, bool checkOnly, int target, bool refresh)
{
    qo::vector<qo::Reference<Layer>> kept;
    PurgeLayers(indices, kept);
    // The selection mask is no layer of the tree and cannot be merged away.
    for (auto it = kept.begin(); it != kept.end();)
        it = *it == m_selectionMaskLayer ? kept.erase(it) : it + 1;
    if (kept.size() < 2)
        return false;
    qo::vector<qo::Reference<Layer>> units;
    qo::vector<float> opacities;
    // With the layer's own parent as root, the opacity of the groups around it stays out of the
    // merged pixels.
    for (const qo::Reference<Layer>& layer : kept)
        CollectImageLayerObjects(layer.get(), layer->GetParent(), units, opacities);
    // checkOnly gets its answer before a layer is added or deleted: true needs at least two kept
    // layers and something to composite.
    if (checkOnly || units.empty())
        return !units.empty();

    qo::Reference<ilSmartImage> composite = MakeCompositedImage(units, opacities);
    Layer* topmost = topmostOf(*this, kept);
    const qoString::IString name = topmost->GetLayerName();
    // A requested position counts unless it belongs to a layer about to be deleted or to one
    // inside it; the merged layer then goes to the topmost kept layer's index.
    const int at = target != -1 && !withinAny(resolve(target, true), kept) ? target
                                                                         : GetIndexFromLayer(topmost, true, nullptr);
    // A failure returns before the deletions, so the kept layers survive it.
    if (AddLayer(composite.get(), nullptr, false, false, false, false, ShapeType(0), at, false, 0, 0, false, nullptr,
                 true) == -1)
        return false;
    qo::Reference<Layer> merged = m_currentLayer;
    merged->SetLayerName(name);
    // The stencil layers riding on the kept layers are baked into the merged
    // pixels; left in place they would stencil whatever comes below them.
    qo::vector<qo::Reference<Layer>> gone;
    // The riders are gathered before the deletions, because the walk needs the kept layers still
    // linked in the stack. Mask riders are passed over and stay.
    for (const qo::Reference<Layer>& layer : kept) {
        gone.push_back(layer);
        if (layer->IsGroup() || layer->IsMaskLayer() || layer->IsStencilLayer())
            continue;
        for (Layer* rider = layer->GetNext(); rider && (rider->IsMaskLayer() || rider->IsStencilLayer());
             rider = rider->GetNext()) {
            // A rider that was itself chosen for the merge gets its own entry from the outer loop
            // and must not be listed twice.
            if (rider->IsStencilLayer() && rider != merged.get() && !withinAny(rider, kept))
                gone.push_back(qo::Reference<Layer>(rider));
        }
    }
    for (const qo::Reference<Layer>& layer : gone)
        DeleteLayer(layer);
    SetCurrentLayer(GetIndexFromLayer(merged.get(), true, nullptr), false, false, true);
    if (refresh)
        makeCurrentAndRefresh(merged.get());
    return true;
}

// A pass-through group's children are composited with the group's opacity in
// theirs, as the group shows them, so the merged layer keeps full opacity:
// the group's opacity applies once, and the layer looks as the group did.
bool LayerStack::MergeGroup(int index, bool checkOnly, int target, bool refresh)
{
    qo::Reference<Layer> layer = resolve(index, true);
    LayerGroup* group = LayerGroup::As_LayerGroup(layer.get());
    if (!group)
        return false;
    if (checkOnly)
        return HasLeafLayer(group);

    qo::Reference<ilImage> image;
    if (group->IsPassThrough()) {
        qo::vector<qo::Reference<Layer>> units;
        qo::vector<float> opacities;
        // With the group's parent as root, the group's own opacity enters each product: a child of
        // 1.0 in a group of 0.6 is blended at 0.6.
        for (Layer* child = group->GetFirstChild(); child; child = child->GetNext())
            CollectImageLayerObjects(child, group->GetParent(), units, opacities);
        image = MakeCompositedImage(units, opacities);
    } else {
        UpdateBrushClippingRect();
        LayerGroupCompositeContext context;
        context.tile = m_canvasTile;
        context.stackOffsetX = m_stackOffsetX;
        context.stackOffsetY = m_stackOffsetY;
        qo::Reference<ilImage> composite = group->CompositeAll(context);
        // A composite of another kind is not used, and AddLayer then gets a null image.
        if (dynamic_cast<ilSmartImage*>(composite.get()))
            image = composite;
    }
    const int at = target != -1 && !withinAny(resolve(target, true), {layer}) ? target
                                                                            : GetIndexFromLayer(group, true, nullptr);
    if (AddLayer(image.get(), nullptr, false, false, false, false, ShapeType(0), at, false, 0, 0, false, nullptr,
                 true) == -1)
        return false;
    qo::Reference<Layer> merged = m_currentLayer;
    merged->SetLayerName(group->GetLayerName());
    // Blend mode and opacity move from the group to the merged layer. For a pass-through group the
    // opacity is already in the pixels and would count twice.
    if (!group->IsPassThrough()) {
        merged->SetLayerBlendMode(group->GetLayerBlendMode());
        merged->SetOpacity(group->GetOpacity());
    }
    // A hidden group leaves a hidden merged layer.
    if (!group->IsActive())
        merged->SetActive(false, kLayerActiveUser);
    DeleteLayer(layer);
    SetCurrentLayer(GetIndexFromLayer(merged.get(), true, nullptr), false, false, true);
    if (refresh)
        makeCurrentAndRefresh(merged.get());
    return true;
}

// The visible merge deletes whole top-level groups, so hidden layers inside them are first moved
// out to the top level. The groups are listed before the moves begin, because each insertion
// changes the chain the first loop walks.
void LayerStack::moveHiddenDescendantsToTop()
{
    std::vector<Layer*> groups;
    for (Layer* layer = m_firstLayer.get(); layer; layer = layer->GetNext()) {
        if (layer->IsGroup() && layer->IsActive() && !layer->IsMaskLayer())
            groups.push_back(layer);
    }
    for (Layer* ancestor : groups) {
        qo::vector<qo::Reference<Layer>> hidden;
        CollectInvisibleLayerObjects(LayerGroup::As_LayerGroup(ancestor), hidden, true);
        // Last found first, each directly above the group, so they keep their order.
        for (int i = hidden.size() - 1; i >= 0; --i) {
            // The reference keeps the layer alive between its removal and its new place.
            // layerChanged is called before and after, once for each place.
            qo::Reference<Layer> moved = hidden[i];
            layerChanged(moved.get(), true);
            moved->GetParent()->RemoveLayer(moved);
            AddLayerToStack(moved, false, GetIndexFromLayer(ancestor, false, nullptr), nullptr, false);
            layerChanged(moved.get(), true);
        }
    }
}

bool LayerStack::MergeVisibleLayers(bool checkOnly, int target, bool refresh)
{
    qo::vector<qo::Reference<Layer>> set;
    for (Layer* layer = m_firstLayer.get(); layer; layer = layer->GetNext()) {
        if (layer->IsActive() && !layer->IsMaskLayer())
            set.push_back(qo::Reference<Layer>(layer));
    }
    // A single visible layer has nothing to merge with, but a single group can still be flattened.
    // Masks are not counted.
    const bool answer = set.size() > 1 || (set.size() == 1 && set[0]->IsGroup());
    if (checkOnly || !answer)
        return answer;

    // Comes after the checkOnly return, which has to leave the stack as it is, and before the
    // groups are deleted.
    moveHiddenDescendantsToTop();
    qo::vector<qo::Reference<Layer>> units;
    qo::vector<float> opacities;
    for (const qo::Reference<Layer>& layer : set)
        CollectImageLayerObjects(layer.get(), nullptr, units, opacities);
    qo::Reference<ilSmartImage> composite = MakeCompositedImage(units, opacities);
    // Name and default place come from the lowest visible layer, whereas the list merge takes them
    // from the topmost.
    const qoString::IString name = set[0]->GetLayerName();
    const int at = target != -1 && !withinAny(resolve(target, true), set) ? target
                                                                        : GetIndexFromLayer(set[0].get(), true, nullptr);
    if (AddLayer(composite.get(), nullptr, false, false, false, false, ShapeType(0), at, false, 0, 0, false, nullptr,
                 true) == -1)
        return false;
    qo::Reference<Layer> merged = m_currentLayer;
    merged->SetLayerName(name);
    for (const qo::Reference<Layer>& layer : set)
        DeleteLayer(layer);
    SetCurrentLayer(GetIndexFromLayer(merged.get(), true, nullptr), false, false, true);
    if (refresh)
        makeCurrentAndRefresh(merged.get());
    return true;
}

// Hidden layers, stencil layers (baked into the layers they ride on) and
// layers of opacity 0 add nothing to the flattened picture; without
// visibleOnly they go with the rest.
void LayerStack::MergeAllLayers(bool visibleOnly)
{
    if (!GetCurrentLayerPainter())
        return;
    if (InProxy())
        EndProxy();
    // Pictures are flattened into a picture: masks and stencil layers below
    // the first other layer stay where they are.
    qo::Reference<Layer> base = visibleOnly ? GetNextActiveLayerFromBottom() : m_firstLayer.get();
    while (!visibleOnly && base && (base->IsMaskLayer() || base->IsStencilLayer()))
        base = base->GetNext();
    if (!base)
        return;
    m_currentLayer = base;
    GetCurrentLayerPainter();
    UpdateBrushClippingRect();
    const IntPair offset(m_stackOffsetX, m_stackOffsetY);

    // A group base gives way to a new layer holding what the group shows.
    LayerGroup* group = LayerGroup::As_LayerGroup(base.get());
    // A group has no pixels of its own to draw on, so a fresh image stands in for it. A base that
    // takes part is baked and drawn onto directly. A base that does not is given an empty image,
    // so that its old pixels stay out of the picture while its place in the stack is kept.
    qo::Reference<ilImage> target;
    if (group) {
        target = new ilSmartImage(ilPixel(ilUChar, 4));
    } else if (takesPart(base.get())) {
        bakeStencilled(base.get());
        target = base->GetImage();
    } else {
        base->SetImage(new ilSmartImage(ilPixel(ilUChar, 4)));
        base->MakeBlankStencil();
        base->m_opacity = 1.0f;
        target = base->GetImage();
    }
    qo::Reference<PaintOps> onto(new PaintOps(target.get(), 1));
    onto->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    // The group is the lowest layer of the picture, so it is drawn before the layers above it.
    if (group && takesPart(group))
        BlendLayerImage(group, onto.get(), false, m_canvasTile, offset, false, 0xffffffffu, nullptr, false);

    Layer* next = visibleOnly ? base->GetNextActive(true) : base->GetNext();
    while (next) {
        qo::Reference<Layer> layer(next);
        // The successor is read first, since the layer may be out of the stack by the end of this
        // round.
        next = visibleOnly ? layer->GetNextActive(true) : layer->GetNext();
        // Marker layers outlive the flattening, and the last one met is made current.
        if (layer->GetLayerFlags() & LayerFlag::kMarker) {
            m_currentLayer = layer;
            continue;
        }
        // Masks above the base are neither drawn nor removed.
        if (layer->IsMaskLayer())
            continue;
        if (takesPart(layer.get()) && !layer->IsStencilLayer())
            BlendLayerImage(layer.get(), onto.get(), false, m_canvasTile, offset, false, 0xffffffffu, base.get(),
                            false);
        RemoveLayerFromStack(layer);
    }

    if (group) {
        AddLayer(target.get(), nullptr, false, false, false, false, ShapeType(0), -2, false, 0, 0, false, nullptr,
                 true);
        RemoveLayerFromStack(base);
    } else {
        // The flattened picture shows, also when a marker layer ends current.
        base->SetActive(true, kLayerActiveUser);
    }

    PntHost::NotifyLayerStackChanged(false);
    if (Layer* current = m_currentLayer.get()) {
        current->SetActive(true, kLayerActiveUser);
        updateLayerFlags();
        layerEdited(current, true);
        SetCurrentLayer(GetIndexFromLayer(current, true, nullptr), true, true, true);
    }
}
