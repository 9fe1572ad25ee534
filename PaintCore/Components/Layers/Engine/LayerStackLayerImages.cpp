/*
 * Hands out a layer's pixels together with the stack position of the image's origin.
 * GetRawLayerImage gives the layer's own image, while GetLayerImage builds a separate one, limited
 * by the selection or else by the painting mask, and can put the background behind it. The
 * selection mask itself takes a path of its own. If the handle finds no layer, both return null
 * and leave x and y as they were.
 */
#include "LayerStack.h"

#include <memory>

#include "BlenderFactory.h"
#include "LayerImages.h"
#include "LayerSelectionCoverage.h"
#include "PaintOps.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

namespace {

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

// A stack-coordinate box as the union of two boxes that may be empty.
ilTile unionOf(const ilTile& a, const ilTile& b)
{
    if (!hasExtent(a))
        return b;
    if (!hasExtent(b))
        return a;
    return ilTileUnion(a, b);
}

} // namespace

// The image still belongs to the layer, so whatever a caller writes into it changes the layer.
ilImage* LayerStack::GetRawLayerImage(int& x, int& y, void* handle)
{
    Layer* layer = resolveHandle(handle);
    if (!layer)
        return nullptr;
    ilImage* image = layer->GetImage();
    if (ilSmartImage* smart = isSmartImage(image))
        smart->ForceShrinkAttempt(false);
    layer->GetOffset(x, y);
    return image;
}

// The selection mask stores protection (see LayerSelectionCoverage): the
// image is cut through its coverage, so that it keeps what the selection
// lets work through.
qo::Reference<ilSmartImage> LayerStack::GetLayerImage(int& x, int& y, void* handle, bool withBackground,
                                                      bool throughSelection, bool backgroundAsFill)
{
    Layer* layer = resolveHandle(handle);
    if (!layer)
        return nullptr;
    qo::Reference<ilImage> source;
    if (layer->IsMaskLayer()) {
        layer->RenderLayer(true, false);
        source = layer->GetImage();
    } else {
        source = layer->GetStencilledImage(nullptr, true, false, true);
    }
    if (!source)
        return nullptr;
    int layerX = 0, layerY = 0;
    layer->GetOffset(layerX, layerY);
    const ilTile content = LayerImages::bounds(source.get());

    if (layer == m_selectionMaskLayer.get()) {
        // A mask that is not inverted is handed out as its stored content, at its own offset.
        if (!layer->isMaskInverted()) {
            qo::Reference<ilSmartImage> result(new ilSmartImage(source.get(), 0, 0, 0, -1));
            result->ForceShrinkAttempt(false);
            x = layerX;
            y = layerY;
            return result;
        }
        // Everything outside the stored content is protected: the canvas is
        // the image.
        qo::Reference<ilSmartImage> result(new ilSmartImage(source->getFill()));
        // The content is copied to its stack position, which is why x and y come back as 0.
        if (hasExtent(content))
            result->copyTile3D(content.x + layerX, content.y + layerY, 0, content.nx, content.ny, 1, source.get(),
                               content.x, content.y, 0, nullptr, 1);
        UpdateBrushClippingRect();
        result->SetBounds_(m_canvasTile, 0);
        x = 0;
        y = 0;
        return result;
    }

    Layer* selection = m_selectionMaskLayer.get();
    const bool picture = !layer->IsMaskLayer() && !layer->IsStencilLayer() && source->getNumChans() == 4;
    qo::Reference<ilSmartImage> result;
    // A selection mask that is inactive or holds no pixels does not cut; the painting mask is then
    // used instead.
    if (throughSelection && selection && selection->IsMaskActive() && selection->GetImage() &&
        hasExtent(selection->getLayerBounds(true))) {
        ilPixel fill(ilUChar, source->getNumChans());
        // As the fill, the background is read wherever nothing is blended in, and the background
        // pass at the end is skipped.
        if (withBackground && backgroundAsFill && picture) {
            const std::uint32_t background = backgroundFill();
            fill = ilPixel(ilUChar, 4, &background);
        }
        result = new ilSmartImage(fill);
        int maskX = 0, maskY = 0;
        selection->GetOffset(maskX, maskY);
        ilImage* mask = selection->GetImage();
        // The box is in stack coordinates and its corner becomes the result's origin: with the box
        // at 20 and the layer at 50, the source goes in at column 30.
        const ilTile box = unionOf(shifted(selection->getLayerBounds(true), maskX, maskY),
                                   shifted(content, layerX, layerY));
        const qo::Reference<ilSmartImage> coverage =
            LayerSelectionCoverage::coverageImage(mask, shifted(box, -maskX, -maskY));
        if (coverage) {
            std::shared_ptr<npc::GenericBlender> replace = npc::createGenericBlender(npc::eBlendReplace);
            replace->setOutputImage(result.get(), 0, 0);
            replace->setInputImage(source, layerX - box.x, layerY - box.y, false);
            replace->setMaskImage(coverage.get(), maskX - box.x, maskY - box.y, false);
            replace->blend(ilTile(0, 0, 0, box.nx, box.ny, 1));
        }
        result->ForceShrinkAttempt(false);
        x = box.x;
        y = box.y;
        // Where everything outside the mask's content is protected the image
        // reaches only as far as the selection lets work through.
        if (coverage && selection->isMaskInverted()) {
            coverage->ForceShrinkAttempt(false);
            result->SetBounds_(shifted(LayerImages::bounds(coverage.get()), maskX - box.x, maskY - box.y), 0);
        }
    } else {
        result = new ilSmartImage(source.get(), 0, 0, 0, -1);
        if (m_paintingMaskImage && hasExtent(LayerImages::bounds(m_paintingMaskImage.get())))
            eraseThroughPaintingMask(result.get(), layer, false);
        x = layerX;
        y = layerY;
        result->ForceShrinkAttempt(false);
        // No background went into the fill on this path, so the flag is dropped to let the pass
        // below paint it.
        backgroundAsFill = false;
    }

    if (withBackground && picture && !backgroundAsFill) {
        const ilTile box = LayerImages::bounds(result.get());
        if (hasExtent(box)) {
            std::uint32_t background = backgroundFill();
            qo::Reference<PaintOps> behind(new PaintOps(result.get(), 1));
            // The background comes in by 1 - alpha and the existing value stays whole: 100 at
            // alpha 128 over a background of 200 becomes 100 + 200 * 127 / 255, about 200. At
            // alpha 255 nothing is added.
            behind->blend_func(kBlendOneMinusDstAlpha, kBlendOne);
            behind->rect_fill(box.x, box.y, box.nx, box.ny, &background, nullptr);
        }
        result->ForceShrinkAttempt(false);
    }
    return result;
}
