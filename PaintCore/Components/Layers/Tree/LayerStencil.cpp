/*
 * Keeps a layer's stencil and its mask operations: setting and blanking the stencil, multiplying
 * stencil or opacity permanently into the pixels, uniting a run of masks, and inverting a mask.
 * The work is done by painters whose factor pair selects the arithmetic: One and Zero replace the
 * target, Zero and SrcAlpha multiply it, One and OneMinusSrcAlpha lay the source over it. A pair
 * stays in force until the next blend_func, so the order of those calls matters. An image is
 * treated as a fill plus stored content, and both have to be changed together.
 */
#include "Layer.h"

#include <cstdio>

#include "LayerGroup.h"
#include "LayerImages.h"
#include "PaintOps.h"
#include "ilConfig.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace {

const std::uint8_t kShown = 255;

// A painter on image with the factor pair set; the layer's own painter keeps
// the state its strokes left in it.
qo::Reference<PaintOps> painterOn(ilImage* image, BlendFactor source, BlendFactor destination)
{
    qo::Reference<PaintOps> painter(new PaintOps(image, 1));
    painter->blend_func(source, destination);
    return painter;
}

// Copies the box of a one-channel source into target at the same place under
// the painter's pair: a four-channel target reads channel 0 into every channel.
void copyOneChannel(PaintOps* painter, const ilTile& box, ilImage* source, int sourceX, int sourceY)
{
    static const int kChannel0[4] = {0, 0, 0, 0};
    const ilConfig channel0(ilUChar, ilInterleaved, 4, kChannel0);
    // A one-channel target needs no layout, so the source is then copied without one.
    const bool spread = painter->target_img() && painter->target_img()->getNumChans() == 4;
    painter->rect_copy(box.x, box.y, box.nx, box.ny, source, sourceX, sourceY, spread ? &channel0 : nullptr, 1, 1);
}

// Fills the box with value in every byte, under the painter's pair.
void fillBytes(PaintOps* painter, const ilTile& box, std::uint8_t value)
{
    // The value is repeated in all four bytes: 0x80 becomes 0x80808080, which serves one-channel
    // and four-channel targets alike.
    std::uint32_t word = value * 0x01010101u;
    painter->rect_fill(box.x, box.y, box.nx, box.ny, &word, nullptr);
}

} // namespace

// A blank stencil shows the whole layer: every pixel 255, and no content of
// its own.
void Layer::MakeBlankStencil()
{
    const std::uint8_t shown = 255;
    const ilPixel blank(ilUChar, 1, &shown);
    if (!m_stencil) {
        m_stencil = new ilSmartImage(blank);
        return;
    }
    // The existing image object is kept, so the fill and the content it already stores both have
    // to become 255.
    m_stencil->setFill(blank);
    const ilTile box = LayerImages::bounds(m_stencil.get());
    if (!box.isEmpty()) {
        const std::uint32_t value = 0xffffffffu;
        m_stencil->fillTile3D(box.x, box.y, box.z, box.nx, box.ny, box.nz, &value, nullptr, nullptr);
    }
}

void Layer::StartStencilling()
{
    if (!m_stencil)
        MakeBlankStencil();
}

// Null gives the layer a blank stencil. An image with more than one channel is not taken, and the
// present stencil stays, but the cached stencilled image is dropped in that case too.
void Layer::SetStencil(ilImage* stencil)
{
    if (!stencil) {
        std::puts("New Stencil must be smart!");
        m_stencil.reset();
    } else if (stencil->getNumChans() == 1) {
        if (!isSmartImage(stencil))
            std::puts("New Stencil must be smart!");
        m_stencil = stencil;
    }
    DropStencilledImageCache();
    if (!m_stencil)
        MakeBlankStencil();
}

// Walks down from a mask past other masks and stencil layers to the first ordinary layer. A layer
// that is no mask, or a mask with no ordinary layer below it, is its own owner.
Layer* Layer::MaskOwner()
{
    if (!m_isMask)
        return this;
    for (Layer* below = m_previous; below; below = below->m_previous) {
        if (!below->m_isMask && !below->m_isStencil)
            return below;
    }
    return this;
}

float Layer::GetCompositeOpacity() const
{
    float opacity = m_opacity;
    // The walk stops at the first group that does not pass through, and that group's opacity is
    // left out. A layer at 0.5 in a pass-through group at 0.5, itself inside an ordinary group at
    // 0.8, gives 0.25.
    for (const LayerGroup* group = m_parent; group && group->IsPassThrough(); group = group->GetParent())
        opacity *= group->GetOpacity();
    return opacity;
}

void Layer::CollapseStencil()
{
    const ilTile box = LayerImages::bounds(m_stencil.get());
    if (m_image && !box.isEmpty()) {
        // Each pixel is multiplied by the stencil in place. The stencil has to be blanked
        // afterwards, or the same coverage would be applied a second time when the layer is drawn.
        qo::Reference<PaintOps> painter = painterOn(m_image.get(), kBlendZero, kBlendSrcAlpha);
        copyOneChannel(painter.get(), box, m_stencil.get(), box.x, box.y);
    }
    SetThumbnailDirty();
    MakeBlankStencil();
}

// The factor is truncated here, not rounded as the composites round it.
void Layer::CollapseOpacity()
{
    const ilTile box = LayerImages::bounds(m_image.get());
    if (m_image && !IsOpacityOpaque(m_opacity) && !box.isEmpty()) {
        qo::Reference<PaintOps> painter = painterOn(m_image.get(), kBlendZero, kBlendSrcAlpha);
        // An opacity of 0.5 gives 127.5 and so the factor 127. The test against 0 keeps a negative
        // value out of the conversion to an unsigned byte.
        const double scaled = static_cast<double>(m_opacity) * 255.0;
        fillBytes(painter.get(), box, scaled > 0 ? static_cast<std::uint8_t>(scaled) : 0);
    }
    SetThumbnailDirty();
    // The opacity now lives in the pixels, so the layer's own goes back to 1.
    m_opacity = 1.0f;
}

// Unites the masks of one unbroken run of masks and stencil layers into a one-channel image. The
// run starts at this layer with includeSelf, otherwise at the first layer above that is not a
// stencil layer. Null means that there is no mask there, or that none left any content.
qo::Reference<ilSmartImage> Layer::MakeMaskImage(ilTile tile, bool includeSelf)
{
    if (m_isMask && !includeSelf)
        return nullptr;
    Layer* start = this;
    if (!includeSelf) {
        start = m_next.get();
        while (start && start->m_isStencil)
            start = start->m_next.get();
    }
    if (!start || !start->m_isMask)
        return nullptr;

    const ilPixel hidden(ilUChar, 1);
    qo::Reference<ilSmartImage> mask(new ilSmartImage(hidden));
    qo::Reference<ilSmartImage> scratch(new ilSmartImage(hidden));
    // The first contributing mask replaces what is there; the pair is changed at the end of the
    // loop body for those that follow.
    qo::Reference<PaintOps> maskPainter = painterOn(mask.get(), kBlendOne, kBlendZero);
    qo::Reference<PaintOps> scratchPainter(new PaintOps(scratch.get(), 1));
    bool contributed = false;
    for (Layer* layer = start; layer && (layer->m_isMask || layer->m_isStencil); layer = layer->m_next.get()) {
        // A skipped layer does not end the run; the first layer that is neither mask nor stencil
        // layer does.
        if (layer->m_isStencil || IsOpacityHidden(layer->m_opacity) || !layer->m_maskActive)
            continue;
        // Its pixels first, for the layers that draw them.
        layer->RenderLayer(false, true);
        int offsetX = 0, offsetY = 0;
        layer->GetOffset(offsetX, offsetY);
        ilTile box = layer->getLayerBounds(true);
        ilImage* image = layer->GetImage();
        if (!image)
            continue;
        // The fills unite as the pixels do: l + (255 - l) m / 255.
        const double layerFill = image->getFill().getElem(0);
        // With both fills at 128 this is 128 + 127 * 128 / 255, about 191.7.
        const double combined = layerFill + (255.0 - layerFill) * (1.0 / 255.0) * mask->getFill().getElem(0);
        ilPixel fill(ilUChar, 1);
        fill.setElem(combined, 0);
        mask->setFill(fill);
        // The tile moves into the layer's own coordinates for reading; adding the offset back
        // gives the place in the result.
        box = ilTile(tile.x - offsetX, tile.y - offsetY, tile.z, tile.nx, tile.ny, tile.nz);

        const ilTile destination(box.x + offsetX, box.y + offsetY, 0, box.nx, box.ny, 1);
        ilImage* stencil = layer->m_stencil.get();
        const bool stencilled = !LayerImages::bounds(stencil).isEmpty();
        const bool opaque = IsOpacityOpaque(layer->m_opacity);
        if (!opaque || stencilled) {
            // The scratch image takes the pixels first and is then multiplied, so the layer's
            // image keeps its values. The pair is set again for each layer because the previous
            // one left it multiplying.
            scratchPainter->blend_func(kBlendOne, kBlendZero);
            scratchPainter->rect_copy(destination.x, destination.y, destination.nx, destination.ny, image, box.x,
                                      box.y, nullptr, 1, 1);
            scratchPainter->blend_func(kBlendZero, kBlendSrcAlpha);
            if (stencilled)
                copyOneChannel(scratchPainter.get(), destination, stencil, box.x, box.y);
            if (!opaque)
                fillBytes(scratchPainter.get(), destination, OpacityFactor(layer->m_opacity));
            maskPainter->rect_copy(destination.x, destination.y, destination.nx, destination.ny, scratch.get(),
                                   destination.x, destination.y, nullptr, 1, 1);
        } else {
            maskPainter->rect_copy(destination.x, destination.y, destination.nx, destination.ny, image, box.x,
                                   box.y, nullptr, 1, 1);
        }
        contributed = true;
        // From here on a further mask is laid over the result, s + (1 - s) d, so overlapping masks
        // add up without exceeding 255.
        maskPainter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    }
    mask->ForceShrinkAttempt(false);
    if (!contributed || mask->getBounds().isEmpty())
        return nullptr;
    return mask;
}

void Layer::InvertMask()
{
    if (!m_isMask || !m_image)
        return;
    ShrinkBounds(false, false);
    const ilTile box = LayerImages::bounds(m_image.get());
    // With a source of 255 this pair writes 255 - d over each stored pixel: 40 becomes 215.
    qo::Reference<PaintOps> painter = painterOn(m_image.get(), kBlendOneMinusDstAlpha, kBlendZero);
    fillBytes(painter.get(), box, kShown);
    if (ilSmartImage* smart = isSmartImage(m_image.get()))
        smart->SetBounds_(box, 0);
    const ilPixel fill = m_image->getFill();
    ilPixel inverted(fill.getType(), fill.getNumChans());
    // The fill is complemented as well, or the area outside the stored pixels would keep its old
    // sense. The first byte decides for all channels.
    const std::uint8_t complement = static_cast<std::uint8_t>(~fill.getData()[0]);
    for (int channel = 0; channel < fill.getNumChans(); ++channel)
        inverted.getData()[channel] = complement;
    m_image->setFill(inverted);
    SetThumbnailDirty();
    ShrinkBounds(false, false);
}

// Judged by the fill alone: a one-channel fill of 255 counts as inverted, whatever the stored
// pixels hold.
bool Layer::isMaskInverted()
{
    return m_isMask && m_image && m_image->getFill() == ilPixel(ilUChar, 1, &kShown);
}

void Layer::SetStencilledImageCache(ilSmartImage* image)
{
    m_stencilledImageCache = image;
}

void Layer::DropStencilledImageCache()
{
    m_stencilledImageCache.reset();
}
