/*
 * Produces a layer's pixels as the compositor needs them, with opacity, the layer's own stencil
 * and the stencil layers above it multiplied in. MakeStencilComposite gathers those stencil layers
 * into one cached coverage image, rebuilt when the owner's dirty flag is set; the other methods
 * bring it up to date before they read it. GetStencilledImage and GetCompositeSource hand out the
 * layer's own image when nothing would change it, and otherwise a separate image. DoStencil
 * applies the same multiplications directly to a painter's target. Stencils and composite lie in
 * the layer's own coordinates, so regions given in stack coordinates lose the layer's offset
 * first.
 */
#include "Layer.h"

#include "LayerGroup.h"
#include "LayerImages.h"
#include "PaintOps.h"
#include "ilConfig.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace {

// Reads a one-channel image into all four channels of a colour target.
const int kChannel0List[4] = {0, 0, 0, 0};
const ilConfig kChannel0(ilUChar, ilInterleaved, 4, kChannel0List, 0, ilSpaceOfImage, ilModelSameAsImage);

std::uint32_t packedColour(const PaintColor& colour)
{
    // Rounds to the nearest byte, so 0.5 becomes 128. Components have to lie between 0 and 1,
    // since just the low byte is kept. Red ends up in the lowest byte and alpha in the highest.
    const auto byte = [](float c) { return static_cast<std::uint32_t>(static_cast<int>(c * 255.0f + 0.5f)) & 0xffu; };
    return byte(colour.r) | byte(colour.g) << 8 | byte(colour.b) << 16 | byte(colour.a) << 24;
}

// Multiplies the painter's target over box by a packed factor word.
void multiplyBy(PaintOps* painter, const ilTile& box, std::uint32_t factor)
{
    // The pair stays set on the painter, so whoever draws with it next has to set its own.
    painter->blend_func(kBlendZero, kBlendSrcAlpha);
    painter->rect_fill(box.x, box.y, box.nx, box.ny, &factor, nullptr);
}

// Multiplies the painter's target over region by the opacity, the display
// opacity and the stencil's coverage, each only when it changes a pixel.
void multiplyByOpacitiesAndStencil(PaintOps* painter, const ilTile& region, float opacity, float displayOpacity,
                                   ilImage* stencil)
{
    if (!IsOpacityOpaque(opacity))
        multiplyBy(painter, region, OpacityFactorWord(opacity));
    if (!IsOpacityOpaque(displayOpacity))
        multiplyBy(painter, region, OpacityFactorWord(displayOpacity));
    if (!stencil)
        return;
    // Outside the stencil's bounds the target keeps its pixels, as if the stencil read 255 there.
    const ilTile covered(LayerImages::bounds(stencil), region);
    if (!covered.isEmpty()) {
        painter->blend_func(kBlendZero, kBlendSrcAlpha);
        painter->rect_copy(covered.x, covered.y, covered.nx, covered.ny, stencil, covered.x, covered.y, &kChannel0,
                           1.0f, 1.0f);
    }
}

// Whether image has pixels inside box.
bool reaches(ilImage* image, const ilTile& box)
{
    return image && !ilTile(LayerImages::bounds(image), box).isEmpty();
}

void shrinkAttempt(ilImage* image)
{
    if (ilSmartImage* smart = isSmartImage(image))
        smart->ForceShrinkAttempt(false);
}

// Lays the fill of source over that of destination, both one-channel
// coverages: s + (1 - s) d.
void combineFills(ilImage* destination, ilImage* source)
{
    // The fills are bytes from 0 to 255, so s = 128 and d = 64 give 128 + 127 * 64 / 255 = 159.87,
    // stored as 159.
    const double s = source->getFill().getElem(0);
    const double d = destination->getFill().getElem(0);
    const std::uint8_t value = static_cast<std::uint8_t>(s + (255.0 - s) * (1.0 / 255.0) * d);
    destination->setFill(ilPixel(ilUChar, 1, &value));
}

} // namespace

// The stencil layers above a layer hide it where they are painted.  Their
// coverage is laid over each other (each at its opacity) and inverted, so the
// composite holds 255 where the owner shows and 0 under a full stencil stroke.
void Layer::MakeStencilComposite(ilTile)
{
    Layer* owner = GetOwnerLayer();
    // The flag belongs to the owner, and so does the result; a clean flag makes this call cheap
    // enough to precede each read. The tile plays no part, as the composite is built for the whole
    // extent.
    if (!owner || !owner->m_stencilCompositeDirty)
        return;
    // Masks directly above the layer may stand between it and its stencil layers. If an ordinary
    // layer or the end comes first, there is no composite.
    Layer* first = m_next.get();
    while (first && first->m_isMask)
        first = first->m_next.get();

    qo::Reference<ilSmartImage> composite;
    if (first && first->m_isStencil) {
        const ilPixel none(ilUChar, 1);
        qo::Reference<ilSmartImage> coverage(new ilSmartImage(none));
        qo::Reference<PaintOps> painter(new PaintOps(coverage.get(), 1));
        // The first stencil layer drawn replaces the zeros; the pair set at the end of the loop
        // body lays later ones over it.
        painter->blend_func(kBlendOne, kBlendZero);
        qo::Reference<ilSmartImage> scratch(new ilSmartImage(none));
        qo::Reference<PaintOps> scratchPainter(new PaintOps(scratch.get(), 1));
        const ilTile ownerBox = owner->getLayerBounds(true);
        if (!ownerBox.isEmpty()) {
            const std::uint32_t zero = 0;
            painter->rect_fill(ownerBox.x, ownerBox.y, ownerBox.nx, ownerBox.ny, const_cast<std::uint32_t*>(&zero),
                               nullptr);
        }
        int ox = 0, oy = 0;
        GetOffset(ox, oy);
        // Masks within the run are passed over without ending it, as are hidden and inactive
        // stencil layers.
        for (Layer* layer = first; layer && (layer->m_isMask || layer->m_isStencil); layer = layer->m_next.get()) {
            if (layer->m_isMask || IsOpacityHidden(layer->m_opacity) || !layer->isCompositeActive())
                continue;
            // A generated stencil layer draws its pixels first.
            layer->RenderLayer(false, true);
            shrinkAttempt(layer->m_image.get());
            shrinkAttempt(layer->m_stencil.get());
            const ilTile box = layer->getLayerBounds(true);
            ilImage* image = layer->GetImage();
            if (!image)
                continue;
            // Fills are united like the pixels, so that areas outside the stored content come out
            // right too.
            combineFills(coverage.get(), image);
            // Into the owner's coordinates: a stencil layer moved apart from
            // its owner still covers what lies under it.
            int lx = 0, ly = 0;
            layer->GetOffset(lx, ly);
            // A stencil layer at offset 30 whose box starts at 5, over a layer at offset 10, lands
            // at 5 + 30 - 10 = 25.
            const ilTile at(box.x + lx - ox, box.y + ly - oy, 0, box.nx, box.ny, 1);
            if (!at.isEmpty()) {
                if (IsOpacityOpaque(layer->m_opacity)) {
                    painter->rect_copy(at.x, at.y, at.nx, at.ny, image, box.x, box.y, nullptr, 1.0f, 1.0f);
                } else {
                    // The opacity is multiplied in on the scratch image, because doing it on the
                    // stencil layer's image would change that layer for good.
                    scratchPainter->blend_func(kBlendOne, kBlendZero);
                    scratchPainter->rect_copy(at.x, at.y, at.nx, at.ny, image, box.x, box.y, nullptr, 1.0f, 1.0f);
                    scratchPainter->blend_func(kBlendZero, kBlendSrcAlpha);
                    std::uint32_t factor = OpacityFactorWord(layer->m_opacity);
                    scratchPainter->rect_fill(at.x, at.y, at.nx, at.ny, &factor, nullptr);
                    painter->rect_copy(at.x, at.y, at.nx, at.ny, scratch.get(), at.x, at.y, nullptr, 1.0f, 1.0f);
                }
            }
            painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
        }

        coverage->ForceShrinkAttempt(false);
        coverage->ExpandBounds(1);
        // Outside its bounds the composite shows what the stencil layers'
        // fills leave uncovered.
        const std::uint8_t shown = static_cast<std::uint8_t>(255 - static_cast<int>(coverage->getFill().getElem(0)));
        coverage->setFill(ilPixel(ilUChar, 1, &shown));
        const ilTile box = coverage->getBounds();
        if (!box.isEmpty()) {
            // A source of 255 under this pair writes 255 - d.
            painter->blend_func(kBlendOneMinusDstAlpha, kBlendZero);
            std::uint32_t full = 0xffffffffu;
            painter->rect_fill(box.x, box.y, box.nx, box.ny, &full, nullptr);
        }
        coverage->ForceShrinkAttempt(false);
        if (!coverage->getBounds().isEmpty())
            composite = coverage;
    }
    // A null result is stored as well and replaces an earlier composite. The flag is cleared in
    // either case, so a layer without stencil layers is not searched again until it is marked
    // dirty.
    owner->m_stencilComposite = composite;
    owner->m_stencilCompositeDirty = false;
}

qo::Reference<ilImage> Layer::GetStencilledImage(ilTile* tile, bool renderForce, bool renderFlag,
                                                 bool throughPassThrough)
{
    // The composite has to be current before it is tested below, since a stale one could pick the
    // wrong branch.
    if (!m_isMask && !m_isStencil)
        MakeStencilComposite(tile ? *tile : getLayerBounds(true));
    const float opacity = throughPassThrough ? GetCompositeOpacity() : m_opacity;
    const bool stencilled = m_stencil && !LayerImages::bounds(m_stencil.get()).isEmpty();
    const bool composited = m_stencilComposite && !m_stencilComposite->getBounds().isEmpty();
    // Any of these changes the pixels, or for a mask or stencil layer the colours, and calls for a
    // new image. Otherwise the layer's own image is returned, so a caller that writes to it writes
    // to the layer. The two render arguments matter just on that path.
    if (!IsOpacityOpaque(opacity) || m_isMask || m_isStencil || stencilled || composited)
        return MakeStencilledImage(tile, throughPassThrough);
    RenderLayer(renderForce, renderFlag);
    return GetImage();
}

// The composite is brought up to date before the image is made: rebuilding it
// asks the stencil layers for images of their own.
qo::Reference<ilImage> Layer::GetStencilledImage(ilTile* tile, ilImage* stencil, bool throughPassThrough)
{
    // The stencil passed in takes the place of the layer's own; a null one leaves that step out,
    // while opacity and composite still apply.
    const ilTile region = tile ? *tile : getLayerBounds(true);
    if (!m_isMask && !m_isStencil)
        MakeStencilComposite(region);
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
    qo::Reference<PaintOps> painter(new PaintOps(image.get(), 1));
    RenderLayer(false, true);
    ilTile box = region;
    const float opacity = throughPassThrough ? GetCompositeOpacity() : m_opacity;
    const float display = m_isMask || m_isStencil ? m_maskDisplayOpacity : 1.0f;
    ApplyStencil(&box, painter.get(), GetImage(), stencil, opacity, m_isMask, m_isStencil, m_maskDisplayColor,
                 display);
    multiplyByStencilComposite(&box, painter.get());
    return image;
}

// Starts the target with the layer's colour and multiplies the rest in. For a mask or stencil
// layer the target first takes a flat tint, which the one-channel image then scales in all four
// channels, so the tint shows in proportion to the coverage.
void Layer::ApplyStencil(ilTile* tile, PaintOps* painter, ilImage* colour, ilImage* stencil, float opacity,
                         bool isMask, bool isStencil, PaintColor displayColour, float displayOpacity)
{
    if (!painter || !colour)
        return;
    const ilTile region = tile ? *tile : LayerImages::bounds(colour);
    if (region.isEmpty())
        return;
    painter->blend_func(kBlendOne, kBlendZero);
    const ilConfig* layout = nullptr;
    if (isMask || isStencil) {
        // In packedColour's byte order a stencil layer's tint has red, green and alpha full and
        // blue at 0.
        const std::uint32_t tint = isMask ? packedColour(displayColour) : 0xFF00FFFFu;
        painter->rect_fill(region.x, region.y, region.nx, region.ny, const_cast<std::uint32_t*>(&tint), nullptr);
        painter->blend_func(kBlendZero, kBlendSrcAlpha);
        layout = &kChannel0;
        // A stencil layer is shown at a fixed half strength, whatever opacity was passed; the
        // display opacity still applies on top.
        if (isStencil)
            opacity = 0.5f;
    }
    // Under One and Zero this copies the colour; after a tint the pair multiplies, and channel 0
    // scales each byte of the tint.
    painter->rect_copy(region.x, region.y, region.nx, region.ny, colour, region.x, region.y, layout, 1.0f, 1.0f);
    multiplyByOpacitiesAndStencil(painter, region, opacity, displayOpacity, stencil);
}

// Draws into a new four-channel image. It reads the stencil composite as it stands, so the caller
// brings that up to date first.
qo::Reference<ilSmartImage> Layer::MakeStencilledImage(ilTile* tile, bool throughPassThrough)
{
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
    qo::Reference<PaintOps> painter(new PaintOps(image.get(), 1));
    // The layer is rendered before GetImage is asked for its pixels.
    RenderLayer(false, true);
    const float opacity = throughPassThrough ? GetCompositeOpacity() : m_opacity;
    const float display = m_isMask || m_isStencil ? m_maskDisplayOpacity : 1.0f;
    ApplyStencil(tile, painter.get(), GetImage(), m_stencil.get(), opacity, m_isMask, m_isStencil, m_maskDisplayColor,
                 display);
    multiplyByStencilComposite(tile, painter.get());
    return image;
}

void Layer::multiplyByStencilComposite(ilTile* tile, PaintOps* painter)
{
    if (!m_stencilComposite)
        return;
    // Limited to the composite's bounds: outside them the target is left alone. Without a tile the
    // layer's own bounds are the limit.
    const ilTile covered(LayerImages::bounds(m_stencilComposite.get()), tile ? *tile : getLayerBounds(true));
    if (covered.isEmpty())
        return;
    painter->blend_func(kBlendZero, kBlendSrcAlpha);
    painter->rect_copy(covered.x, covered.y, covered.nx, covered.ny, m_stencilComposite.get(), covered.x, covered.y,
                       &kChannel0, 1.0f, 1.0f);
}

// Works in place on the painter's target, which has to hold the layer's colour already, in the
// layer's coordinates. A second call would multiply the same factors in again.
void Layer::DoStencil(ilTile* tile, PaintOps* painter, bool throughPassThrough)
{
    if (!painter || !painter->target_img())
        return;
    ilImage* target = painter->target_img();
    MakeStencilComposite(tile ? *tile : getLayerBounds(true));
    const float opacity = throughPassThrough ? GetCompositeOpacity() : m_opacity;
    const float display = m_isMask || m_isStencil ? m_maskDisplayOpacity : 1.0f;
    // The target is its own colour image, so the copy that begins a stencil
    // would leave every byte as it is: only the multiplications run, over
    // the region a copy-on-write view of the target would have had as bounds.
    ilTile region;
    // Without a tile the region is the stored bounds of a paged image, or the full width and
    // height of any other.
    if (tile)
        region = *tile;
    else if (ilSmartImage* smart = isSmartImage(target))
        region = smart->getBounds();
    else
        region = ilTile(0, 0, 0, target->getWidth(), target->getHeight(), 1);
    if (!region.isEmpty())
        multiplyByOpacitiesAndStencil(painter, region, opacity, display, m_stencil.get());
    multiplyByStencilComposite(tile, painter);
}

// Answers whether DoStencil would leave the tile's pixels alone: both opacities opaque, and
// neither stencil nor composite with stored content there. Asking may rebuild the composite.
bool Layer::DoStencilLeavesPixels(const ilTile& tile, bool throughPassThrough)
{
    MakeStencilComposite(tile);
    const float opacity = throughPassThrough ? GetCompositeOpacity() : m_opacity;
    const float display = m_isMask || m_isStencil ? m_maskDisplayOpacity : 1.0f;
    return IsOpacityOpaque(opacity) && IsOpacityOpaque(display) && !reaches(m_stencil.get(), tile) &&
           !reaches(m_stencilComposite.get(), tile);
}

bool Layer::stencilTouches(const ilTile& box)
{
    if (!m_isMask && !m_isStencil)
        MakeStencilComposite(box);
    return reaches(m_stencil.get(), box) || reaches(m_stencilComposite.get(), box);
}

// Multiplies in the stencil and the composite but no opacity, which is why GetCompositeSource
// leaves opacityApplied false on this path.
void Layer::applyStencils(ilSmartImage* view, const ilTile& box)
{
    qo::Reference<PaintOps> painter(new PaintOps(view, 1));
    const ilTile stencilled = m_stencil ? ilTile(LayerImages::bounds(m_stencil.get()), box) : ilTile();
    if (!stencilled.isEmpty()) {
        painter->blend_func(kBlendZero, kBlendSrcAlpha);
        painter->rect_copy(stencilled.x, stencilled.y, stencilled.nx, stencilled.ny, m_stencil.get(), stencilled.x,
                           stencilled.y, &kChannel0, 1.0f, 1.0f);
    }
    ilTile within = box;
    multiplyByStencilComposite(&within, painter.get());
}

// Picks the image to composite for a region in stack coordinates. An image without four channels
// goes through GetStencilledImage, which turns it into colour with the opacity included, and
// opacityApplied tells the caller not to apply it again. A four-channel image is returned as it
// is, or as a view when a stroke or stencil affects it.
qo::Reference<ilImage> Layer::GetCompositeSource(const ilTile& region, bool& opacityApplied)
{
    int ox = 0, oy = 0;
    GetOffset(ox, oy);
    // A region starting at 100 on a layer offset by 30 starts at 70 in the layer.
    ilTile box(region.x - ox, region.y - oy, 0, region.nx, region.ny, 1);
    ilImage* image = GetImage();
    opacityApplied = image && image->getNumChans() != 4;
    if (opacityApplied)
        return GetStencilledImage(&box, false, true, true);
    const bool stencilled = stencilTouches(box);
    if (!stencilled && !m_subColorImage && image)
        return qo::Reference<ilImage>(image);
    // The region is passed unshifted because getSubMergedImage subtracts the offset itself;
    // passing box would subtract it twice. The stencils do take box.
    qo::Reference<ilSmartImage> view = getSubMergedImage(region);
    if (stencilled)
        applyStencils(view.get(), box);
    return view;
}

qo::Reference<ilImage> Layer::GetCompositeSource(const ilPageTileManager& tiles, bool& opacityApplied)
{
    // The union of the tiles serves for the stencil tests and multiplications, while the stroke is
    // merged just over the tiles themselves.
    const ilTile all = tiles.getUnionTile();
    int ox = 0, oy = 0;
    GetOffset(ox, oy);
    ilTile box(all.x - ox, all.y - oy, 0, all.nx, all.ny, 1);
    ilImage* image = GetImage();
    opacityApplied = image && image->getNumChans() != 4;
    if (opacityApplied)
        return GetStencilledImage(&box, false, true, true);
    const bool stencilled = stencilTouches(box);
    if (!stencilled && !m_subColorImage && image)
        return qo::Reference<ilImage>(image);
    qo::Reference<ilSmartImage> view = getSubMergedImage(tiles);
    if (stencilled)
        applyStencils(view.get(), box);
    return view;
}
