/*
 * Applies a colour adjustment to one layer's pixels. The working box is copied into a temporary
 * four-channel image, adjusted there and written back in replace mode, through the selection's
 * coverage if a selection mask is active. The touched canvas area is then queued and an update
 * forced. Boxes pass between layer, mask and canvas coordinates, which differ by the layer's and
 * the mask's offsets.
 */
#include "LayerStack.h"

#include <memory>

#include "BlenderFactory.h"
#include "LayerImages.h"
#include "LayerSelectionCoverage.h"
#include "PaintOps.h"
#include "ShapeLayer.h"
#include "ilColorAdjustImg.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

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

} // namespace

// The layer named is the one adjusted, current or not: its own painter is
// told of the change.  The adjusted pixels replace the layer's through the
// selection's coverage (see LayerSelectionCoverage).
bool LayerStack::ColorAdjust(void* handle, ColorAdjustParm* parm, qo::Reference<ImageAnalysisData>& analysis)
{
    Layer* layer = resolveHandle(handle);
    if (!layer || layer->IsGroup() || ShapeLayer::As_ShapeLayer(layer) || !layer->GetImage() ||
        layer->GetImage()->getNumChans() != 4 || !hasExtent(layer->getLayerBounds(true)))
        return false;
    SetDisplayUpdate(true, true);
    // Shrinking comes before the bounds are read, so the work box holds no more than the content.
    layer->ShrinkBounds(false, false);
    ilTile work = layer->getLayerBounds(true);
    ilImage* image = layer->GetImage();

    PaintOps* painter = nullptr;
    // While the stencil is the target, the current painter writes to the stencil and not to the
    // pixels, so the layer's own painter is used instead.
    if (layer == m_currentLayer.get() && !m_targetStencil)
        painter = GetCurrentLayerPainter();
    if (!painter)
        painter = layer->GetPainter();
    if (!painter)
        return false;
    painter->SetLowOrderBitImage(nullptr);
    const ilTile unmasked = painter->getUnMaskedBounds();
    int layerX = 0, layerY = 0;
    layer->GetOffset(layerX, layerY);

    if (hasExtent(unmasked)) {
        Layer* selection = m_selectionMaskLayer.get();
        ilImage* mask = nullptr;
        int maskX = 0, maskY = 0;
        if (selection && selection->IsMaskActive() && selection->GetImage() &&
            hasExtent(LayerImages::bounds(selection->GetImage()))) {
            mask = selection->GetImage();
            selection->GetOffset(maskX, maskY);
            // Outside its content the mask reads its fill: only a mask that
            // protects everything there confines the work to its content.
            const std::uint8_t protectedValue = 255;
            // The mask's bounds are moved into layer coordinates: a mask at offset 100 over a
            // layer at offset 30 puts its column 0 at layer column 70.
            if (mask->getFill() == ilPixel(ilUChar, 1, &protectedValue))
                work = ilTileIntersection(work, shifted(LayerImages::bounds(mask), maskX - layerX, maskY - layerY));
        }
        if (!hasExtent(work))
            return false;
        qo::Reference<ilColorAdjustImg> adjusted(
            new ilColorAdjustImg(ilSize(work.nx, work.ny, 1, 4), ilUChar, ilInterleaved));
        if (!adjusted->getData())
            return false;
        // Pixel (work.x, work.y) of the layer lands at (0, 0) here, which is why the blender's
        // input is placed at work.x, work.y below.
        adjusted->copyTile3D(0, 0, 0, work.nx, work.ny, 1, image, work.x, work.y, 0, nullptr, 1);
        adjusted->ColorAdjust(parm, analysis);

        std::shared_ptr<npc::GenericBlender> replace = npc::createGenericBlender(npc::eBlendReplace);
        replace->setOutputImage(image, 0, 0);
        replace->setInputImage(qo::Reference<ilImage>(adjusted.get()), work.x, work.y, false);
        qo::Reference<ilSmartImage> coverage;
        if (mask) {
            // The coverage is asked for in mask coordinates, the reverse of the shift above, and
            // setMaskImage then places it back in the layer's.
            coverage = LayerSelectionCoverage::coverageImage(mask, shifted(work, layerX - maskX, layerY - maskY));
            replace->setMaskImage(coverage.get(), maskX - layerX, maskY - layerY, false);
        }
        replace->blend(work);
        painter->tile_was_modified(work);
    }

    layerEdited(layer, true);
    UpdateBrushClippingRect();
    if (hasExtent(unmasked))
        m_updateRegions.appendTile(ilTileIntersection(shifted(unmasked, layerX, layerY), m_canvasTile));
    m_updateRegions.forceSyncPagsAndTiles();
    if (!AreCompositesSuspended() && !m_updateRegions.isEmpty() && m_currentLayer) {
        // The current layer is blended live, but any other layer may be held in either composite,
        // so both are remade.
        if (layer != m_currentLayer.get()) {
            MakeAbove();
            MakeBelow();
        }
        UpdateImagePlaneBits();
    }
    ForceUpdate();
    return true;
}
