/*
 * Flips the canvas or the current layer by collecting the engine's work in one undo group. The
 * group stays set while the selection mask is cleared, the layers are cropped and the pixels
 * flipped, and is unset before the screen is refreshed. The command object does no work on undo or
 * redo, since both just return true.
 */
#include "TpFlipCommand.h"

#include <cstdio>

#include "PaintManager.h"
#include "TpCropCommand.h"
#include "TpLayerCommandSupport.h"
#include "TpPaintCoreCommand.h"
#include "ilTile.h"

TpFlipCommand::TpFlipCommand(qoUndo::Group* group, bool vertical, bool layerOnly)
    : qoUndo::Command(group, nullptr), m_vertical(vertical), m_layerOnly(layerOnly)
{
}

bool TpFlipCommand::performCommand(bool vertical, bool layerOnly)
{
    qoUndo::Group* group = TpLayerCommandSupport::newGroup("FlipCommand");
    if (!group)
        return false;
    TpPaintCoreCommand::setUndoGroup(group);
    PaintCore.ClearSelectionMask(-2);
    new TpFlipCommand(group, vertical, layerOnly);

    int x = 0, y = 0, w = 0, h = 0;
    PaintCore.GetCanvasBounds(x, y, w, h, -2);
    const ilTile canvas(x, y, 0, w, h, 1);
    // The blur and sharpen brushes hold images of the layer that a flip
    // would leave stale.
    const bool blur = PaintCore.IsBlurBrush(), sharpen = PaintCore.IsSharpenBrush();
    // Both brush states are read before either is switched off, and are put back once the flip is
    // done.
    PaintCore.SetBlurBrush(false, true);
    PaintCore.SetSharpenBrush(false, true);
    if (layerOnly) {
        void* layer = PaintCore.GetLayerHandle(PaintCore.GetCurrentLayer(-2), -2, true);
        if (layer) {
            PaintCore.CropLayer(canvas, layer, true);
            // Exactly one of the two flip flags is set: a left to right mirror has vertical false
            // and passes true, false.
            PaintCore.FlipImageLayer(!vertical, vertical, true, layer);
        }
    } else {
        std::printf("FlipCommand::performCommand -- canvas\n");
        std::fflush(stdout);
        TpCropCommand::cropLayersToCanvas(-2);
        PaintCore.FlipCanvas(!vertical, vertical, -2);
    }
    PaintCore.SetBlurBrush(blur, true);
    PaintCore.SetSharpenBrush(sharpen, true);
    TpPaintCoreCommand::setUndoGroup(nullptr);
    PaintCore.DamageScreenRegion(PaintCore.GetCanvasScrnBounds(-2), true, -2);
    PaintCore.ForceUpdate();
    return true;
}
