// The layer stack's fills: the solid flood fill, the flood-fill region mask,
// filling a layer whole, and the screen update after a fill.

#include "LayerStack.h"

#include <algorithm>
#include <cmath>

#include "BlenderFactory.h"
#include "DevuroFloodFill.h"
#include "DevuroFloodFillOperation.h"
#include "FillContext.h"
#include "LayerGroup.h"
#include "LayerImages.h"
#include "LayerSelectionCoverage.h"
#include "PaintOps.h"
#include "PntHost.h"
#include "ShapeLayer.h"
#include "SmartImageFloodFillAlg.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

namespace {

// Components within 0.0001 of 0 or 1 become exactly that.
float snapped(float v)
{
    // Values outside the range are caught as well: -0.2 gives 0 and 1.3 gives 1, while 0.5 passes
    // unchanged.
    return v < 0.0001f ? 0.0f : v > 0.9999f ? 1.0f : v;
}

// Every layer flag: all top-level layers, over the background.
constexpr unsigned int kAllLayers = 0xffffffffu;

} // namespace

// Takes layer coordinates and a layer that must not be null. The far edges are included: a canvas
// at 0 of width 100 with a layer offset of 10 accepts x from -10 to 90.
bool LayerStack::pointInCanvas(int x, int y, Layer* layer)
{
    UpdateBrushClippingRect();
    int ox = 0, oy = 0;
    layer->GetOffset(ox, oy);
    // Widened before the subtraction so that a large offset cannot overflow an int.
    const long long x0 = (long long)m_canvasTile.x - ox, y0 = (long long)m_canvasTile.y - oy;
    return x >= x0 && x <= x0 + m_canvasTile.nx && y >= y0 && y <= y0 + m_canvasTile.ny;
}

// The same test by handle; an unresolved handle or a shape layer is never in the canvas.
bool LayerStack::isPointInCanvas(int x, int y, void* handle)
{
    Layer* layer = resolveHandle(handle);
    if (!layer || ShapeLayer::As_ShapeLayer(layer))
        return false;
    return pointInCanvas(x, y, layer);
}

void LayerStack::DoSmoothFloodFill(int x, int y, float tolerance, const PaintColor& colour, bool sampleComposite,
                                   ilSmartImage* composite, LayerStack* second, void* handle)
{
    Layer* layer = resolveHandle(handle);
    // A group holds no pixels of its own to fill.
    if (!layer || layer->IsGroup() || ShapeLayer::As_ShapeLayer(layer))
        return;
    float fx = float(x), fy = float(y);
    ScreenToCurrentLayerCoords(fx, fy, GetIndexFromLayer(layer, true));
    // Checked before the conversion to int, which is undefined for values that do not fit; a
    // degenerate transform can produce them.
    if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > 1e9f || std::fabs(fy) > 1e9f)
        return;
    int seedX = int(fx + 0.5f), seedY = int(fy + 0.5f);
    if (!pointInCanvas(seedX, seedY, layer))
        return;

    // The target is always the layer's own image; source is where the colours are compared, and
    // becomes the composite when sampling all layers. A caller's composite is used as it is,
    // otherwise one is built here and held by flattened until the end.
    ilSmartImage* target = isSmartImage(layer->GetImage());
    qo::Reference<ilSmartImage> flattened;
    ilSmartImage* source = target;
    if (sampleComposite) {
        source = composite;
        if (!source) {
            flattened = CompositeAll(kAllLayers);
            source = flattened.get();
        }
    }
    if (!source || !target)
        return;

    // The colour is unpremultiplied, whatever its values.
    m_fillColor = PaintColor(snapped(colour.r * colour.a), snapped(colour.g * colour.a), snapped(colour.b * colour.a),
                             snapped(colour.a));
    source->ForceShrinkAttempt(false);

    int ox = 0, oy = 0;
    layer->GetOffset(ox, oy);
    ilTile region;
    // Composite pixels are in stack coordinates, so the seed moves by the layer offset: seed 5 in
    // a layer at offset 10 becomes 15. Otherwise seed and region both stay in layer coordinates.
    if (sampleComposite) {
        region = getMinimumBounds(nullptr, nullptr, second);
        seedX += ox;
        seedY += oy;
    } else {
        region = layer->getLayerBounds(true);
        // An empty layer has no edge that could stop the flood, so it is filled whole. fillLayer
        // reads m_fillColor, which is why the colour is set earlier.
        if (region.isEmpty()) {
            fillLayer(layer);
            return;
        }
    }
    SetDisplayUpdate(true, true);

    UpdateBrushClippingRect();
    m_floodFill = std::make_shared<DevuroFloodFillOperation>(m_canvasTile, region, ox, oy,
                                                             source->getNumChans() == 1, sampleComposite,
                                                             sampleComposite);
    m_floodFill->DoFlood(seedX, seedY, tolerance, source);
    m_floodFill->BlendSolidColor(m_fillColor, target);
    layerEdited(layer, true);
    // The composites around the current layer need rebuilding only when the filled layer is one of
    // the others.
    if (layer != m_currentLayer.get()) {
        MakeAbove();
        MakeBelow();
    }

    ilTile filled;
    m_floodFill->GetFillBoundingRegion(filled);
    // The screen update wants stack coordinates. A composite flood already reports them, whereas a
    // flood on the layer alone needs the offset added.
    if (!sampleComposite) {
        filled.x += ox;
        filled.y += oy;
    }
    DamageUnClippedRegionOfLayer(filled, nullptr);
    UpdateFloodFillRegion(filled);
    // In proxy mode the operation is kept in the member after the fill; otherwise it is released
    // with its buffers.
    if (!InProxy())
        m_floodFill.reset();
}

// Writes the region reached from a seed into the caller's mask, without touching the layer. Unlike
// DoSmoothFloodFill, it takes the seed in layer coordinates.
void LayerStack::GetFloodFillMask(int x, int y, ilSmartImage* mask, int tolerance, bool sampleComposite,
                                  ilSmartImage* composite, LayerStack*, void* handle)
{
    Layer* layer = resolveHandle(handle);
    if (!layer || !mask || !pointInCanvas(x, y, layer))
        return;
    int ox = 0, oy = 0;
    layer->GetOffset(ox, oy);
    // The canvas as the layer sees it: with the canvas at 0 and a layer offset of 20, the
    // rectangle starts at -20. Mask and source both get these bounds, so their pixels correspond
    // one to one.
    const ilTile rect(m_canvasTile.x - ox, m_canvasTile.y - oy, 0, m_canvasTile.nx, m_canvasTile.ny, 1);
    mask->SetBounds_(rect, 0);

    qo::Reference<ilSmartImage> source(new ilSmartImage(ilPixel(ilUChar, 4)));
    if (sampleComposite) {
        ilImage* from = composite ? static_cast<ilImage*>(composite) : static_cast<ilImage*>(m_imagePlane.get());
        if (!from)
            return;
        // The composite is read from its own (0, 0) and written at the rectangle's corner, which
        // shifts it into layer coordinates.
        source->copyTile3D(rect.x, rect.y, 0, rect.nx, rect.ny, 1, from, 0, 0, 0, nullptr, 1);
    } else {
        ilSmartImage* image = isSmartImage(layer->GetImage());
        if (!image)
            return;
        // Only the stored content is copied; the rest of the canvas area reads as the new image's
        // transparent fill, so a flood can cross empty parts of the layer.
        image->ForceShrinkAttempt(false);
        const ilTile content = LayerImages::bounds(image);
        if (!content.isEmpty())
            source->copyTile3D(content.x, content.y, 0, content.nx, content.ny, 1, image, content.x, content.y, 0,
                               nullptr, 1);
    }
    source->SetBounds_(rect, 0);
    SetDisplayUpdate(true, true);

    SmartImageFloodFillAlg fill;
    if (!fill.setImages(source.get(), mask) || !fill.setAnchorPoint(x, y))
        return;
    // Clamped before the narrowing cast, which would otherwise wrap 256 round to 0.
    fill.setTolerance((unsigned char)std::clamp(tolerance, 0, 255));
    fill.apply();
}

// Prepares a FillContext: its mask, its bounds and its start and end points. An existing selection
// replaces the flood altogether, and the tolerance then plays no part. The layer itself is changed
// only later, by the DoSmoothFloodFill that takes the context.
void LayerStack::GenerateSmoothFloodFillMask(int x, int y, int tolerance, FillContext* context,
                                             bool sampleComposite, ilSmartImage* composite, LayerStack*,
                                             void* handle)
{
    Layer* layer = resolveHandle(handle);
    if (!context || !layer || ShapeLayer::As_ShapeLayer(layer) || !pointInCanvas(x, y, layer))
        return;
    const std::uint8_t zero = 0;
    qo::Reference<ilSmartImage> mask(new ilSmartImage(ilPixel(ilUChar, 1, &zero)));
    if (ExistsSelection()) {
        // The region is what the selection lets through: its coverage.
        int ox = 0, oy = 0, maskX = 0, maskY = 0;
        layer->GetOffset(ox, oy);
        m_selectionMaskLayer->GetOffset(maskX, maskY);
        // The same canvas area in two spaces: with the canvas at 0, a layer offset of 10 and a
        // selection offset of 4, rect starts at -10 and inMask at -4. The copy below pairs them
        // up.
        const ilTile rect(m_canvasTile.x - ox, m_canvasTile.y - oy, 0, m_canvasTile.nx, m_canvasTile.ny, 1);
        const ilTile inMask(m_canvasTile.x - maskX, m_canvasTile.y - maskY, 0, rect.nx, rect.ny, 1);
        const qo::Reference<ilSmartImage> coverage =
            LayerSelectionCoverage::coverageImage(m_selectionMaskLayer->GetImage(), inMask);
        mask->SetBounds_(rect, 0);
        // Without coverage the mask keeps its zero fill, so nothing is selected for filling.
        if (coverage)
            mask->copyTile3D(rect.x, rect.y, 0, rect.nx, rect.ny, 1, coverage.get(), inMask.x, inMask.y, 0, nullptr,
                             1);
        context->m_fillFromSelection = true;
    } else {
        GetFloodFillMask(x, y, mask.get(), tolerance, sampleComposite, composite, nullptr, handle);
        context->m_fillFromSelection = false;
    }
    mask->ForceShrinkAttempt(false);
    // Seed, start and end all begin at the clicked point; a linear fill then moves its end to the
    // left edge of the mask's bounds.
    context->m_seedX = context->m_startX = context->m_endX = float(x);
    context->m_seedY = context->m_startY = context->m_endY = float(y);
    const ilTile box = LayerImages::bounds(mask.get());
    context->setFillBounds(box);
    if (context->m_fillType == FillContext::kLinear)
        context->m_endX = float(box.x);
    context->setMaskImage(mask.get());
}

// Applies a prepared context to the layer. It ends with the same screen update as a cancelled
// fill, since both have to refresh the context's bounds.
void LayerStack::DoSmoothFloodFill(FillContext& context, void* handle)
{
    Layer* layer = resolveHandle(handle);
    // Groups, shape layers and images that are not smart images all end up as null here and are
    // left alone.
    ilSmartImage* image =
        layer && !layer->IsGroup() && !ShapeLayer::As_ShapeLayer(layer) ? isSmartImage(layer->GetImage()) : nullptr;
    if (!image)
        return;
    image->ForceShrinkAttempt(false);
    DevuroFloodFill::DoFill(context, image);
    layerEdited(layer, true);
    if (layer != m_currentLayer.get()) {
        MakeAbove();
        MakeBelow();
    }
    SmoothFloodFillCancelled(context, handle);
}

void LayerStack::SmoothFloodFillCancelled(FillContext& context, void* handle)
{
    Layer* layer = resolveHandle(handle);
    if (!layer || ShapeLayer::As_ShapeLayer(layer))
        return;
    // The bounds are in layer coordinates. They are passed that way together with the layer, and
    // then shifted by its offset for UpdateFloodFillRegion, which works in stack coordinates.
    DamageUnClippedRegionOfLayer(context.m_fillBounds, layer);
    int ox = 0, oy = 0;
    layer->GetOffset(ox, oy);
    ilTile box = context.m_fillBounds;
    box.x += ox;
    box.y += oy;
    UpdateFloodFillRegion(box);
}

// Refreshes the given stack region along with the one left in m_updateRegion, so that what an
// earlier fill or preview covered is redrawn as well.
void LayerStack::UpdateFloodFillRegion(const ilTile& tile)
{
    m_updateRegions.appendTile(tile);
    m_updateRegions.forceSyncPagsAndTiles();
    if (m_imagePlane) {
        UpdateBrushClippingRect();
        // The earlier region is cut to the canvas before it joins the list.
        m_updateRegion = ilTileIntersection(m_updateRegion, m_canvasTile);
        m_updateRegions.appendTile(m_updateRegion);
        m_updateRegions.forceSyncPagsAndTiles();
    }
    UpdateImagePlaneBits();
    ForceUpdate();
    // Stored only after the update has run, so that the next call finds this region as its earlier
    // one.
    m_updateRegion = tile;
}

// Uses whatever colour m_fillColor holds at the time.
void LayerStack::FillCurrentLayer()
{
    if (m_currentLayer)
        fillLayer(m_currentLayer.get());
}

// Replaces the layer's pixels with m_fillColor. Colour layers respect a visible selection; masks
// and one-channel images are filled across the canvas without consulting it.
void LayerStack::fillLayer(Layer* layer)
{
    PaintOps* painter = layer == m_currentLayer.get() ? GetCurrentLayerPainter() : layer->GetPainter();
    ilImage* image = layer->GetImage();
    if (!painter || !image)
        return;
    const float rgba[4] = {m_fillColor.r, m_fillColor.g, m_fillColor.b, m_fillColor.a};
    uint8_t bytes[4];
    // Clamps and rounds to the nearest byte: 0.5 becomes 127.5, plus 0.5 gives 128.
    for (int k = 0; k < 4; ++k)
        bytes[k] = uint8_t(int(std::clamp(rgba[k], 0.0f, 1.0f) * 255.0f + 0.5f));
    UpdateBrushClippingRect();
    int ox = 0, oy = 0;
    layer->GetOffset(ox, oy);
    const ilTile canvas(m_canvasTile.x - ox, m_canvasTile.y - oy, 0, m_canvasTile.nx, m_canvasTile.ny, 1);

    if (layer->IsMaskLayer() || image->getNumChans() == 1) {
        // A single channel has no colour to store, so the alpha byte is written to all four
        // entries and serves as the value. The blend factors one and zero make it replace the old
        // pixels.
        uint8_t alpha[4] = {bytes[3], bytes[3], bytes[3], bytes[3]};
        painter->blend_func(kBlendOne, kBlendZero);
        painter->rect_fill(canvas.x, canvas.y, canvas.nx, canvas.ny, alpha, nullptr);
    } else {
        std::shared_ptr<npc::GenericBlender> replace = npc::createGenericBlender(npc::eBlendReplace);
        replace->setOutputImage(image, 0, 0);
        // The input stores no pixels: its fill is the colour, so it reads the same at any position
        // in the region.
        replace->setInputImage(new ilSmartImage(ilPixel(ilUChar, 4, bytes)), 0, 0, false);
        // A layer without content is filled over the whole canvas.
        ilTile region = ilTileUnion(LayerImages::bounds(image), canvas);
        if (m_selectionVisible && ExistsSelection()) {
            // The blender's mask is coverage: the selection handed over as 255 - m.
            int maskX = 0, maskY = 0;
            m_selectionMaskLayer->GetOffset(maskX, maskY);
            ilImage* selection = m_selectionMaskLayer->GetImage();
            // Brings the selection's bounds from its own space into the layer's: offsets of 4 for
            // the selection and 10 for the layer shift them by -6. inMask goes back the other way
            // to read the coverage, and the mask image is placed with the same -6.
            ilTile selected = LayerImages::bounds(selection);
            selected.x += maskX - ox;
            selected.y += maskY - oy;
            region = ilTileUnion(region, selected);
            ilTile inMask = region;
            inMask.x -= maskX - ox;
            inMask.y -= maskY - oy;
            const qo::Reference<ilSmartImage> coverage = LayerSelectionCoverage::coverageImage(selection, inMask);
            replace->setMaskImage(coverage.get(), maskX - ox, maskY - oy, false);
        }
        replace->blend(region);
    }
    layerEdited(layer, true);
    if (layer != m_currentLayer.get()) {
        MakeAbove();
        MakeBelow();
    }

    GetCurrentLayerPainter();
    UpdateBrushClippingRect();
    appendCanvasToUpdate();
    ForceUpdate();
    PntHost::RedrawAll();
}

// Joins the bounds of everything that shows, in stack coordinates. Given a layer, it starts there
// and goes on through the following siblings; given a group, it covers the children; with neither,
// the whole top level. An empty group yields an empty box.
ilTile LayerStack::getMinimumBounds(Layer* layer, LayerGroup* group, LayerStack* second)
{
    ilTile box(0, 0, 0, 0, 0, 1);
    Layer* from = layer ? layer : group ? group->GetFirstChild() : m_firstLayer.get();
    for (Layer* l = from; l; l = l->GetNext()) {
        // Layers that are practically transparent or left out of the composite do not enlarge the
        // box.
        if (l->GetOpacity() <= 0.002f || !l->isCompositeActive())
            continue;
        LayerGroup* asGroup = LayerGroup::As_LayerGroup(l);
        if (asGroup && asGroup->IsPassThrough()) {
            // A pass-through group is measured by its children, each judged by its own opacity and
            // state.
            box = ilTileUnion(box, getMinimumBounds(nullptr, asGroup, nullptr));
            continue;
        }
        // Shrinks the stored bounds first, so that leftover empty margins do not count. This
        // changes the layer's bounds, though only reading seems to be asked for.
        l->ShrinkBounds(false, false);
        ilTile b = l->getLayerBounds(true);
        if (b.isEmpty())
            continue;
        int ox = 0, oy = 0;
        l->GetOffset(ox, oy);
        b.x += ox;
        b.y += oy;
        box = ilTileUnion(box, b);
    }
    // The second stack adds its own top level; passing null there ends the chain after two stacks.
    if (second)
        box = ilTileUnion(box, second->getMinimumBounds(nullptr, nullptr, nullptr));
    return box;
}
