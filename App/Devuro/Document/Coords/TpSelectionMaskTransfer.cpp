#include "TpSelectionMaskTransfer.h"

#include <cstdint>
#include <memory>

#include "LayerSelectionCoverage.h"
#include "MaskImageManager.h"
#include "PaintManager.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace TpSelectionMaskTransfer {

EngineUndoSuspended::EngineUndoSuspended() : m_was(PaintCore.SuspendUndo(true)) {}
EngineUndoSuspended::~EngineUndoSuspended() { PaintCore.SuspendUndo(m_was); }

void push(MaskImage& mask)
{
    int cx = 0, cy = 0, cw = 0, ch = 0;
    PaintCore.GetCanvasBounds(cx, cy, cw, ch, -2);
    if (cw <= 0 || ch <= 0)
        return;
    if (mask.isEmpty()) {
        PaintCore.ClearSelectionMask(-2);
        return;
    }
    int ox = 0, oy = 0;
    mask.getOffset(ox, oy);
    // Only the mask's stored box holds anything; elsewhere it reads nothing
    // selected, which the engine's fill (held back) already says.
    ilTile box = mask.imageTile();
    box.x += ox;
    box.y += oy;
    box = ilTileIntersection(box, ilTile(cx, cy, 0, cw, ch, 1));
    if (box.isEmpty()) {
        PaintCore.ClearSelectionMask(-2);
        return;
    }
    // Cleared first: the read leaves the parts the mask holds no pixels for
    // untouched (and writes nothing when it fails), and those are unselected.
    const std::size_t count = std::size_t(box.nx) * std::size_t(box.ny);
    const std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[count]());
    mask.getZUZImage()->getSubTile3D(box.x - ox, box.y - oy, 0, box.nx, box.ny, 1, bytes.get(), box.x - ox,
                                     box.y - oy, 0, box.nx, box.ny, 1, nullptr);
    LayerSelectionCoverage::toCoverage(bytes.get(), count);

    // The selection layer made and switched on without a step of its own.
    {
        const EngineUndoSuspended quiet;
        PaintCore.LassoSelection(nullptr, 0, -2);
    }
    int maskX = 0, maskY = 0;
    PaintCore.GetSelMaskOffset(maskX, maskY, -2);
    // Beyond the canvas nothing is selected, so everything there is held back.
    const std::uint8_t held = 255;
    const qo::Reference<ilSmartImage> form(new ilSmartImage(ilPixel(ilUChar, 1, &held)));
    form->setSubTile3D(box.x - maskX, box.y - maskY, 0, box.nx, box.ny, 1, bytes.get(), box.x - maskX,
                       box.y - maskY, 0, box.nx, box.ny, 1, nullptr);
    PaintCore.SetSelectionDefaultDisplayOpacity(0, -2);
    PaintCore.ReplaceLayerImage(form.get(), PaintCore.GetSelectionMaskHandle(-2), -2, true, true);
    PaintCore.MakeMaskComposite(-2);
}

void pullIfNeeded(MaskImageManager& keeper)
{
    if (!keeper.needSyncMaskImageFromPaintCore())
        return;
    keeper.setNeedSyncMaskImageFromPaintCore(false);
    MaskImage& mask = *keeper.paintCoreSelectionMaskImage();
    ilImage* engineMask = PaintCore.GetSelMaskImage(-2);
    int cx = 0, cy = 0, cw = 0, ch = 0, maskX = 0, maskY = 0;
    PaintCore.GetCanvasBounds(cx, cy, cw, ch, -2);
    PaintCore.GetSelMaskOffset(maskX, maskY, -2);
    const ilTile canvas(cx - maskX, cy - maskY, 0, cw, ch, 1);
    qo::Reference<ilSmartImage> coverage =
        engineMask && !canvas.isEmpty() ? LayerSelectionCoverage::coverageImage(engineMask, canvas) : nullptr;
    if (!coverage) {
        mask.clear();
        return;
    }
    mask.setZUZImage(coverage.get());
    if (mask.isEmpty())
        mask.clear();
}

} // namespace TpSelectionMaskTransfer
