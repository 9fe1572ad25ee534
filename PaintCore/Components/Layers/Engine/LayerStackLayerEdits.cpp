/*
 * Edits the pixels and the place of one layer at a time, by clearing, duplicating, moving,
 * flipping, replacing or cropping. An image pixel lies on the stack at its image position plus the
 * layer's offset, so boxes are shifted by that offset wherever layer, mask and canvas meet.
 * Clearing, duplicating and replacing first end a running proxy, then write into the image.
 * layerEdited follows where the layer has to be told, and changed areas gather in m_updateRegions
 * until ForceUpdate. Placement and crop code calls UpdateBrushClippingRect before it reads
 * m_canvasTile.
 */
#include "LayerStack.h"

#include <memory>

#include "BlenderFactory.h"
#include "LayerGroup.h"
#include "LayerImages.h"
#include "LayerSelectionCoverage.h"
#include "PaintOps.h"
#include "PntHost.h"
#include "ShapeLayer.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "ilZUZImage.h"

namespace {

// Longer names are cut before a copy's "-n" is added, so that the name stays
// within what the layer pane and the files hold.
constexpr int kCopyNameLength = 245;

bool hasExtent(const ilTile& box)
{
    return box.nx > 0 && box.ny > 0 && box.nz > 0;
}

ilTile shifted(ilTile box, int dx, int dy)
{
    box.x += dx;
    box.y += dy;
    return box;
}

// The channel count has to fit the image that takes this pixel as its fill: one for mask and
// stencil layers, four for pictures.
ilPixel zeroPixel(const Layer* layer)
{
    return ilPixel(ilUChar, layer->IsMaskLayer() || layer->IsStencilLayer() ? 1 : 4);
}

// The factors one and zero make the zeros overwrite instead of blend, and four bytes serve images
// of one channel as well. Only the stored bounds are written; the callers set the fill, which the
// image reads outside them.
void clearAll(ilImage* image)
{
    qo::Reference<PaintOps> eraser(new PaintOps(image, 1));
    eraser->blend_func(kBlendOne, kBlendZero);
    const ilTile box = LayerImages::bounds(image);
    std::uint8_t zero[4] = {0, 0, 0, 0};
    eraser->rect_fill(box.x, box.y, box.nx, box.ny, zero, nullptr);
}

// A group's image is the composite of its children: it has no pixels of
// its own to clear or replace.
bool holdsOwnPixels(Layer* layer)
{
    return layer && !layer->IsGroup() && !ShapeLayer::As_ShapeLayer(layer) && layer->GetImage();
}

} // namespace

void LayerStack::layerEdited(Layer* layer, bool flag)
{
    layerChanged(layer, flag);
    layer->ClearMipmapImages();
}

// The painting mask lies in layer-stack coordinates and protects where it is
// 255.  A duplicate keeps what the mask lets through, so it erases where the
// mask protects; a clear empties what a stroke could reach, so it erases by
// the coverage, 255 - m.
void LayerStack::eraseThroughPaintingMask(ilImage* target, Layer* layer, bool whereItLets)
{
    ilImage* mask = m_paintingMaskImage.get();
    // Without a mask nothing is erased, so a caller that wants a full clear has to choose clearAll
    // itself, as both clear methods do.
    if (!mask || !target)
        return;
    int ox = 0, oy = 0;
    layer->GetOffset(ox, oy);
    // The target's bounds are part of the region, so stored pixels beyond the mask's own content
    // are treated as well.
    const ilTile region =
        ilTileUnion(LayerImages::bounds(target), ilTileUnion(LayerImages::bounds(mask), m_canvasTile));
    qo::Reference<ilImage> source = mask;
    if (whereItLets)
        source = LayerSelectionCoverage::coverageImage(mask, shifted(region, ox, oy));
    if (!source)
        return;
    qo::Reference<PaintOps> eraser(new PaintOps(target, 1));
    // The target keeps old * (1 - a), a being the source value. For an old value of 200 under a
    // mask value of 64, the mask itself leaves 200 * 191 / 255, about 150, and the coverage of 191
    // leaves 200 * 64 / 255, about 50.
    eraser->blend_func(kBlendZero, kBlendOneMinusSrcAlpha);
    // A target pixel p reads the source at p plus the offset: with ox = 10, column 5 of the layer
    // meets column 15 of the mask.
    eraser->rect_copy(region.x, region.y, region.nx, region.ny, source.get(), region.x + ox, region.y + oy, nullptr,
                      1.0f, 1.0f);
}

// Neither calls layerEdited nor queues a redraw itself; ClearCurrentLayer adds both. A visible
// selection wins over the painting mask, and the mask over a full clear.
void LayerStack::ClearCurrentLayerImage()
{
    Layer* layer = m_currentLayer.get();
    if (!holdsOwnPixels(layer))
        return;
    if (InProxy())
        EndProxy();
    layer->CollapseStencil();
    if (PaintOps* painter = GetCurrentLayerPainter())
        painter->SetLowOrderBitImage(nullptr);
    ilImage* image = layer->GetImage();
    if (m_selectionVisible)
        ClearLayerImageBySelMask(layer->GetHandle(), true);
    else if (m_paintingMaskImage)
        eraseThroughPaintingMask(image, layer, true);
    else
        clearAll(image);
    // A clear through the selection tells the layer; this call tells nobody.
    image->setFill(zeroPixel(layer));
    // The fill is zero by now, so what falls outside the shrunken bounds reads as empty.
    if (ilSmartImage* smart = isSmartImage(image))
        smart->ShrinkBounds_();
}

void LayerStack::ClearCurrentLayer(bool redraw)
{
    Layer* layer = m_currentLayer.get();
    if (!holdsOwnPixels(layer))
        return;
    if (InProxy())
        EndProxy();
    layer->CollapseStencil();
    layer->ShrinkBounds(false, false);
    if (PaintOps* painter = GetCurrentLayerPainter())
        painter->SetLowOrderBitImage(nullptr);
    ilImage* image = layer->GetImage();
    // Taken before the clear, because the bounds may shrink while the redraw has to cover the
    // place where the pixels were.
    const ilTile before = LayerImages::bounds(image);
    if (m_selectionVisible)
        ClearLayerImageBySelMask(layer->GetHandle(), false);
    else if (m_paintingMaskImage && hasExtent(LayerImages::bounds(m_paintingMaskImage.get())))
        eraseThroughPaintingMask(image, layer, true);
    else
        clearAll(image);
    image->setFill(zeroPixel(layer));
    if (ilSmartImage* smart = isSmartImage(image))
        smart->ShrinkBounds_();
    layerEdited(layer, true);
    if (redraw && hasExtent(before)) {
        int ox = 0, oy = 0;
        layer->GetOffset(ox, oy);
        m_updateRegions.appendTile(shifted(before, ox, oy));
        m_updateRegions.forceSyncPagsAndTiles();
        ForceUpdate();
    }
}

// Counts up to the first free name: with "Sky" and "Sky-1" present, a copy of "Sky" becomes
// "Sky-2", and a copy of "Sky-1" becomes "Sky-1-1". The walk follows GetNext from the first layer
// and does not enter groups.
qoString::IString LayerStack::DuplicateLayerName(const qoString::IString& name) const
{
    qoString::IString base = name;
    // Cut before the search, so the name compared is the one handed out: 300 characters become
    // 245, and 247 with "-1".
    if (base.length() > size_t(kCopyNameLength))
        base = base.substr(0, kCopyNameLength);
    for (int n = 1;; ++n) {
        qoString::IString suffix;
        suffix.format("-%d", n);
        qoString::IString candidate = base;
        candidate.append(suffix);
        bool used = false;
        for (Layer* layer = m_firstLayer.get(); layer && !used; layer = layer->GetNext())
            used = layer->GetLayerName().compare(candidate) == 0;
        if (!used)
            return candidate;
    }
}

// The source is left whole: only the copy is cut to the clipping rectangle,
// so nothing of the source's pixels off the canvas is lost.
void LayerStack::DuplicateCurrentLayer(bool)
{
    if (InProxy())
        EndProxy();
    qo::Reference<Layer> source = m_currentLayer;
    if (!source || source == m_selectionMaskLayer)
        return;
    int x = 0, y = 0;
    source->GetOffset(x, y);
    const float opacity = source->GetOpacity();
    const LayerPivot pivot = source->GetPivot();
    const bool isText = (source->GetLayerFlags() & LayerFlag::kText) != 0;
    LayerTextObj* text = source->GetTextObject();
    const PSDBlendMode blendMode = source->GetLayerBlendMode();
    const qoString::IString name = DuplicateLayerName(source->GetLayerName());

    if (source->IsGroup()) {
        // The replica is made current by hand, because the code after both branches takes the copy
        // from m_currentLayer, which AddLayer sets in the other branch.
        qo::Reference<Layer> replica = source->Replicate();
        AddLayerToStack(replica, false, -2, nullptr, true);
        m_currentLayer = replica;
        notifyCurrentLayer();
    } else {
        qo::Reference<ilImage> colour = source->GetImage();
        if (colour && m_paintingMaskImage) {
            // The erase writes into its target, so it gets a separate image with the same fill;
            // erasing colour itself would change the source layer.
            qo::Reference<ilSmartImage> copy(new ilSmartImage(colour->getFill()));
            const ilTile box = LayerImages::bounds(colour.get());
            copy->copyTile3D(box.x, box.y, 0, box.nx, box.ny, 1, colour.get(), box.x, box.y, 0, nullptr, 1);
            eraseThroughPaintingMask(copy.get(), source.get(), false);
            copy->ForceShrinkAttempt(false);
            colour = copy;
        }
        // On failure the settings below must not run, as they go to whatever layer is current.
        if (AddLayer(colour.get(), source->GetStencil(), source->IsMaskLayer(), source->IsStencilLayer(), false, false,
                     ShapeType(0), -2, false, x, y, false, nullptr, true) == -1)
            return;
    }
    Layer* copy = m_currentLayer.get();
    copy->SetLayerBlendMode(blendMode);
    copy->SetLayerName(name);
    copy->SetOffset(float(x), float(y));
    copy->SetOpacity(opacity);
    copy->SetPivot(pivot);
    if (isText && text && !copy->IsGroup()) {
        copy->SetTextObject(new LayerTextObj(*text));
        copy->SetLayerFlag(LayerFlag::kText, true);
    }
    // Cropped before layerEdited drops the mipmaps and before the bounds are read for the redraw.
    CropLayerToBrushClippingRect(copy->GetHandle());
    layerEdited(copy, false);
    updateLayerFlags();

    UpdateBrushClippingRect();
    const ilTile box = ilTileIntersection(shifted(copy->getLayerBounds(true), x, y), m_canvasTile);
    m_updateRegions.appendTile(box);
    m_updateRegions.forceSyncPagsAndTiles();
    MakeAbove();
    MakeBelow();
    pushScreen();
    Notify(true);
}

void LayerStack::SetCurrentLayerOffset(LayerStackTransform transform, int x, int y, int index, bool update,
                                       bool unclamped)
{
    SetCurrentLayerOffset(transform, float(x), float(y), index, update, unclamped);
}

void LayerStack::SetCurrentLayerOffset(LayerStackTransform, float x, float y, int index, bool update,
                                       bool unclamped)
{
    Layer* layer = resolve(index, true);
    if (!layer || ShapeLayer::As_ShapeLayer(layer))
        return;
    const ilTile bounds = layer->getLayerBounds(true);
    if (!unclamped) {
        UpdateBrushClippingRect();
        const ilTile& k = m_canvasTile;
        const auto clamp = [](float v, float low, float high) { return v < low ? low : v > high ? high : v; };
        // The layer may leave the canvas but stays in touch with its edge. With a canvas from 0 to
        // 1000 and bounds from 10 to 210, x runs from -210, where the layer's right edge meets 0,
        // to 990, where its left edge meets 1000.
        x = clamp(x, float(k.x - bounds.x - bounds.nx), float(k.x + k.nx - bounds.x));
        y = clamp(y, float(k.y - bounds.y - bounds.ny), float(k.y - bounds.y + k.ny));
    }
    float presentX = 0, presentY = 0;
    layer->GetOffset(presentX, presentY);
    if (x != presentX || y != presentY) {
        int oldX = 0, oldY = 0;
        layer->GetOffset(oldX, oldY);
        layer->SetOffset(x, y);
        layerEdited(layer, false);
        int newX = 0, newY = 0;
        layer->GetOffset(newX, newY);
        // A move that changes only the fraction still marks the layer as edited, but needs no
        // redraw while the whole-pixel place is the same.
        if (newX != oldX || newY != oldY) {
            UpdateBrushClippingRect();
            // Both places are repainted: the old one to uncover what lay beneath, the new one to
            // show the layer.
            m_updateRegions.appendTile(ilTileIntersection(ilTileUnion(shifted(bounds, oldX, oldY),
                                                                      shifted(layer->getLayerBounds(true), newX,
                                                                              newY)),
                                                          m_canvasTile));
            m_updateRegions.forceSyncPagsAndTiles();
            if (update)
                ForceUpdate();
        }
    }
    // Reached also when the offset did not change; the timer test keeps running ants from being
    // started again.
    if (m_selectionMaskDrawStyle == 1 && m_marchingAntsTimer == 0 && m_selectionMaskLayer)
        startMarchingAnts();
}

void LayerStack::GetCurrentLayerOffset(int& x, int& y, int index)
{
    // If the index finds no layer, x and y keep the caller's values, so they should be set
    // beforehand.
    if (Layer* layer = resolve(index, true))
        layer->GetOffset(x, y);
}

void LayerStack::GetCurrentLayerOffset(float& x, float& y, int index)
{
    if (Layer* layer = resolve(index, true))
        layer->GetOffset(x, y);
}

// The pixels are flipped before the offset is adjusted, because the new offset is worked out from
// the flipped layer's bounds.
void LayerStack::FlipImageLayer(bool horizontal, bool vertical, void* handle)
{
    Layer* layer = resolveHandle(handle);
    if ((!horizontal && !vertical) || !layer)
        return;
    layer->Flip(horizontal, vertical);
    AdjustOffsetAfterFlip(layer, horizontal, vertical);
    RedrawEntireCanvas(true, true);
}

void LayerStack::AdjustOffsetAfterFlip(Layer* layer, bool horizontal, bool vertical)
{
    if (!layer)
        return;
    UpdateBrushClippingRect();
    const ilTile& k = m_canvasTile;
    const ilTile b = layer->getLayerBounds(true);
    int ox = 0, oy = 0;
    layer->GetOffset(ox, oy);
    // Mirrors the layer's place about the middle of the canvas. With a canvas from 0 to 1000,
    // bounds at 10 of width 200 and ox = 50, the left edge lies at 60; the new ox is 1000 - 200 -
    // 50 - 20 = 730, so the right edge lies at 940, again 60 from the border.
    if (horizontal)
        ox = 2 * k.x + k.nx - b.nx - ox - 2 * b.x;
    if (vertical)
        oy = 2 * k.y + k.ny - b.ny - oy - 2 * b.y;
    layer->SetOffset(float(ox), float(oy));
    layerEdited(layer, false);
}

void LayerStack::ReplaceLayerImage(ilZUZImage* image, void* handle, bool update, bool throughSelection)
{
    Layer* layer = resolveHandle(handle);
    if (!holdsOwnPixels(layer) || !image)
        return;
    const qo::Reference<Layer> keep(layer);
    if (InProxy())
        EndProxy();
    const bool isSelectionMask = layer == m_selectionMaskLayer.get();
    // The current layer comes back afterwards, also when there was none.
    const bool switched = layer != m_currentLayer.get();
    const qo::Reference<Layer> previous = m_currentLayer;
    // GetCurrentLayerPainter serves the current layer, so the layer to be edited has to be current
    // before the painter is fetched.
    if (switched)
        SetCurrentLayer(GetIndexFromLayer(layer, true, nullptr), false, false, true);
    layer->ClearStencil();
    PaintOps* painter = GetCurrentLayerPainter();
    ilImage* colour = layer->GetImage();
    int lx = 0, ly = 0;
    layer->GetOffset(lx, ly);

    if (throughSelection && !isSelectionMask && ExistsSelection()) {
        layer->ShrinkBounds(false, false);
        int mx = 0, my = 0;
        m_selectionMaskLayer->GetOffset(mx, my);
        // Leads from mask to layer coordinates: with the mask's offset at 30 and the layer's at
        // 10, mask column 0 is layer column 20. The coverage is asked for in mask coordinates,
        // hence the negated shift there.
        const int dx = mx - lx, dy = my - ly;
        ilImage* mask = m_selectionMaskLayer->GetImage();
        // Where the mask holds nothing it reads its fill, which may let work
        // through as well: the region covers the pixels of both images too.
        const ilTile region = ilTileUnion(shifted(LayerImages::bounds(mask), dx, dy),
                                          ilTileUnion(LayerImages::bounds(colour), LayerImages::bounds(image)));
        const qo::Reference<ilSmartImage> coverage =
            LayerSelectionCoverage::coverageImage(mask, shifted(region, -dx, -dy));
        std::shared_ptr<npc::GenericBlender> replace = npc::createGenericBlender(npc::eBlendReplace);
        replace->setOutputImage(colour, 0, 0);
        replace->setInputImage(qo::Reference<ilImage>(image), 0, 0, false);
        replace->setMaskImage(coverage.get(), dx, dy, false);
        replace->blend(region);
        // The blender writes into the image without the painter, which therefore has to be told
        // what changed.
        if (painter)
            painter->tile_was_modified(region);
    } else {
        if (painter)
            painter->SetLowOrderBitImage(nullptr);
        const ilTile present = LayerImages::bounds(colour);
        // The old pixels go first, since the copy below writes only the new image's box and would
        // leave those outside it standing.
        colour->fillTile3D(present.x, present.y, 0, present.nx, present.ny, 1, image->getFill().getData(), nullptr,
                           nullptr);
        // Outside its stored content the new image reads its fill, and so
        // must the layer.
        colour->setFill(image->getFill());
        layer->ShrinkBounds(false, true);
        const ilTile box = LayerImages::bounds(image);
        colour->copyTile3D(box.x, box.y, 0, box.nx, box.ny, 1, image, box.x, box.y, 0, nullptr, 1);
    }

    layer->SetThumbnailDirty();
    DamageUnClippedRegionOfLayer(shifted(LayerImages::bounds(colour), lx, ly), nullptr);
    layerEdited(layer, false);
    GetCurrentLayerPainter();
    if (isSelectionMask)
        ClearInvertedMaskImage();
    if (switched && previous)
        SetCurrentLayer(GetIndexFromLayer(previous.get(), true, nullptr), !isSelectionMask, false, true);
    else if (switched)
        m_currentLayer.reset();
    UpdateBrushClippingRect();
    appendCanvasToUpdate();
    if (update)
        ForceUpdate();
}

// Both images use layer coordinates, so keep must be given in them too. Pixels outside keep take
// the image's own fill and so read as if nothing had been stored there.
void LayerStack::cropImagesTo(Layer* layer, const ilTile& keep)
{
    for (ilImage* image : {layer->GetImage(), layer->GetStencil()}) {
        if (!image)
            continue;
        const ilTile box = LayerImages::bounds(image);
        if (!hasExtent(box))
            continue;
        image->fillTile3D(box.x, box.y, 0, box.nx, box.ny, 1, image->getFill().getData(), nullptr, &keep);
    }
}

// A group passes the crop on to its children, each of which is cut by its own offset. layerEdited
// is not called here, so the caller has to do it after the crop.
void LayerStack::CropLayerToBrushClippingRect(void* handle)
{
    Layer* layer = resolveHandle(handle);
    if (!layer)
        return;
    if (LayerGroup* group = LayerGroup::As_LayerGroup(layer)) {
        for (Layer* child = group->GetFirstChild(); child; child = child->GetNext())
            CropLayerToBrushClippingRect(child->GetHandle());
        return;
    }
    UpdateBrushClippingRect();
    float fx = 0, fy = 0;
    layer->GetOffset(fx, fy);
    // The canvas grown by the margin, in layer coordinates: with a canvas from 0 to 1000, margin m
    // and offset 50, keep runs from -m - 50 to 950 + m. The casts cut toward zero, so 3.7 counts
    // as 3.
    const ilTile keep(m_canvasTile.x - kBrushClippingMargin - int(fx), m_canvasTile.y - kBrushClippingMargin - int(fy),
                      0, m_canvasTile.nx + 2 * kBrushClippingMargin, m_canvasTile.ny + 2 * kBrushClippingMargin, 1);
    cropImagesTo(layer, keep);
    layer->ShrinkBounds(true, false);
}

void LayerStack::CropLayerToCanvasBounds(void* handle)
{
    Layer* layer = resolveHandle(handle);
    if (!layer)
        return;
    if (LayerGroup* group = LayerGroup::As_LayerGroup(layer)) {
        for (Layer* child = group->GetFirstChild(); child; child = child->GetNext())
            CropLayerToCanvasBounds(child->GetHandle());
        return;
    }
    // Comes before the offset is read, so that the crop uses the offset the layer ends up with.
    layer->NormalizeLayerOffset();
    layerEdited(layer, false);
    UpdateBrushClippingRect();
    float fx = 0, fy = 0;
    layer->GetOffset(fx, fy);
    cropImagesTo(layer, shifted(m_canvasTile, -int(fx), -int(fy)));
}
