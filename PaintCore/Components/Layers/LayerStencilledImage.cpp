/*
 * Produces a layer's image as its opacity, its stencil and the stencil layers above it leave it. A
 * request first refreshes the owner's stencil composite, unless the layer is itself a mask or a
 * stencil; a dirty flag on the owner makes that step return at once while the composite is
 * current. One form of the request hands back the layer's own image when nothing would alter it,
 * and the other paints into a new image in every case.
 */
#include "Layer.h"

#include "LayerGroup.h"
#include "LayerImages.h"
#include "PaintOps.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace {

void shrinkAttempt(ilImage* image)
{
    // An image of another class is left as it is.
    if (ilSmartImage* smart = isSmartImage(image))
        smart->ForceShrinkAttempt(false);
}

} // namespace

// The stencil layers above a layer hide it where they are painted.  Their
// coverage is laid over each other (each at its opacity) and inverted, so the
// composite holds 255 where the owner shows and 0 under a full stencil stroke.
void Layer::MakeStencilComposite(ilTile)
{
    // Both the composite and its dirty flag belong to the owner, so a call through another layer
    // with the same owner finds the work already done.
    Layer* owner = GetOwnerLayer();
    if (!owner || !owner->m_stencilCompositeDirty)
        return;
    Layer* first = m_next.get();
    // Masks directly above are stepped over. If the layer after them is not a stencil, the
    // composite stays null.
    while (first && first->m_isMask)
        first = first->m_next.get();

    qo::Reference<ilSmartImage> composite;
    if (first && first->m_isStencil) {
        const ilPixel none(ilUChar, 1);
        qo::Reference<ilSmartImage> coverage(new ilSmartImage(none));
        qo::Reference<PaintOps> painter(new PaintOps(coverage.get(), 1));
        // The first stencil layer replaces what is there; the blend is switched to "over" at the
        // end of its pass through the loop.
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
        // The run ends at the first layer that is neither a mask nor a stencil. Masks inside the
        // run do not end it, but they add no coverage.
        for (Layer* layer = first; layer && (layer->m_isMask || layer->m_isStencil); layer = layer->m_next.get()) {
            if (layer->m_isMask || IsOpacityHidden(layer->m_opacity) || !layer->isCompositeActive())
                continue;
            shrinkAttempt(layer->m_image.get());
            shrinkAttempt(layer->m_stencil.get());
            const ilTile box = layer->getLayerBounds(true);
            ilImage* image = layer->GetImage();
            if (!image)
                continue;
            combineFills(coverage.get(), image);
            // Into the owner's coordinates: a stencil layer moved apart from
            // its owner still covers what lies under it.
            int lx = 0, ly = 0;
            layer->GetOffset(lx, ly);
            // For example, box.x 5 with lx 30 and ox 10 gives at.x 25.
            const ilTile at(box.x + lx - ox, box.y + ly - oy, 0, box.nx, box.ny, 1);
            if (!at.isEmpty()) {
                if (IsOpacityOpaque(layer->m_opacity)) {
                    painter->rect_copy(at.x, at.y, at.nx, at.ny, image, box.x, box.y, nullptr, 1.0f, 1.0f);
                } else {
                    // A partly opaque layer is scaled in the scratch image first, so that its own
                    // image stays unchanged. The copy replaces whatever an earlier layer left
                    // there, and the fill then multiplies it by the opacity: a pixel of 200 at
                    // opacity 0.5 becomes about 100.
                    scratchPainter->blend_func(kBlendOne, kBlendZero);
                    scratchPainter->rect_copy(at.x, at.y, at.nx, at.ny, image, box.x, box.y, nullptr, 1.0f, 1.0f);
                    scratchPainter->blend_func(kBlendZero, kBlendSrcAlpha);
                    std::uint32_t factor = OpacityFactorWord(layer->m_opacity);
                    scratchPainter->rect_fill(at.x, at.y, at.nx, at.ny, &factor, nullptr);
                    painter->rect_copy(at.x, at.y, at.nx, at.ny, scratch.get(), at.x, at.y, nullptr, 1.0f, 1.0f);
                }
            }
            // From here on coverage accumulates without passing 255: 128 laid over 128 gives 128 +
            // 128 * 127 / 255, about 192.
            painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
        }

        coverage->ForceShrinkAttempt(false);
        coverage->ExpandBounds(1);
        // Outside its bounds the composite shows what the stencil layers'
        // fills leave uncovered.
        const std::uint8_t shown = static_cast<std::uint8_t>(255 - static_cast<int>(coverage->getFill().getElem(0)));
        // The old fill has to be read before this call replaces it. A coverage fill of 0 becomes
        // 255, so the owner shows there.
        coverage->setFill(ilPixel(ilUChar, 1, &shown));
        const ilTile box = coverage->getBounds();
        if (!box.isEmpty()) {
            // Inverts the pixels inside the bounds, which the new fill does not reach: full white
            // times (1 - coverage) turns 64 into 191 and 255 into 0.
            painter->blend_func(kBlendOneMinusDstAlpha, kBlendZero);
            std::uint32_t full = 0xffffffffu;
            painter->rect_fill(box.x, box.y, box.nx, box.ny, &full, nullptr);
        }
        coverage->ForceShrinkAttempt(false);
        if (!coverage->getBounds().isEmpty())
            composite = coverage;
    }
    // A null composite is stored too, replacing an older one, and the flag is cleared in both
    // cases so that the next call does not repeat the search.
    owner->m_stencilComposite = composite;
    owner->m_stencilCompositeDirty = false;
}

qo::Reference<ilImage> Layer::GetStencilledImage(ilTile* tile, bool, bool, bool throughPassThrough)
{
    if (!m_isMask && !m_isStencil)
        MakeStencilComposite(tile ? *tile : getLayerBounds(true));
    // The opacity is either the composite one or the layer's own; the same choice is passed on
    // below, so the test and the image agree.
    const float opacity = throughPassThrough ? GetCompositeOpacity() : m_opacity;
    const bool stencilled = m_stencil && !LayerImages::bounds(m_stencil.get()).isEmpty();
    const bool composited = m_stencilComposite && !m_stencilComposite->getBounds().isEmpty();
    // Any one of these is enough to need a separate image. A stencil or composite with empty
    // bounds does not count.
    if (!IsOpacityOpaque(opacity) || m_isMask || m_isStencil || stencilled || composited)
        return MakeStencilledImage(tile, throughPassThrough);
    // This is the layer's own image and not a copy, so painting into the result would change the
    // layer.
    return GetImage();
}

// The composite is brought up to date before the image is made: rebuilding it
// asks the stencil layers for images of their own.
qo::Reference<ilImage> Layer::GetStencilledImage(ilTile* tile, ilImage* stencil, bool throughPassThrough)
{
    // Without a tile the whole layer is taken, by its bounds.
    const ilTile region = tile ? *tile : getLayerBounds(true);
    if (!m_isMask && !m_isStencil)
        MakeStencilComposite(region);
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
    qo::Reference<PaintOps> painter(new PaintOps(image.get(), 1));
    ilTile box = region;
    const float opacity = throughPassThrough ? GetCompositeOpacity() : m_opacity;
    // Display colour and opacity matter for masks and stencils; an ordinary layer is shown at full
    // display strength.
    const float display = m_isMask || m_isStencil ? m_maskDisplayOpacity : 1.0f;
    ApplyStencil(&box, painter.get(), GetImage(), stencil, opacity, m_isMask, m_isStencil, m_maskDisplayColor,
                 display);
    // Comes after ApplyStencil, because it multiplies what that call has painted.
    multiplyByStencilComposite(&box, painter.get());
    return image;
}
