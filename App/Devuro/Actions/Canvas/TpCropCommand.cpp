/*
 * Moves and resizes the canvas from one tile to another as an undoable step, then crops the layers
 * to the result. The constructor settles the final tile, and commandDoIt and commandUndoIt run the
 * same move with the two tiles swapped. move shifts the view transform and the stack's offset and
 * replaces the canvas image; the layers' crops are engine records in the same group. View redraws
 * are blocked meanwhile, so that the steps between are not shown.
 */
#include "TpCropCommand.h"

#include <algorithm>

#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "TpCanvasViewLink.h"
#include "TpLayerCommandSupport.h"
#include "TpPaintCoreCommand.h"
#include "ViewerParms.h"
#include "ilVQMemoryImg.h"

namespace {

// Applies just to sizes the engine refuses; an accepted size may have longer sides.
const int kRefusedSizeLimit = 8192;

} // namespace

TpCropCommand::TpCropCommand(qoUndo::Group* group, const char* name, const ilTile& oldTile, const ilTile& newTile,
                             bool allowGrow)
    : qoUndo::Command(group, name), m_oldTile(oldTile), m_newTile(newTile)
{
    // Each side is cut by itself and the origin stays, so the right and bottom parts are lost: a
    // refused 20000 × 5000 becomes 8192 × 5000.
    if (!PaintCore.isValidSize(m_newTile.nx, m_newTile.ny)) {
        m_newTile.nx = std::min(m_newTile.nx, kRefusedSizeLimit);
        m_newTile.ny = std::min(m_newTile.ny, kRefusedSizeLimit);
    }
    if (!allowGrow) {
        // Keeps the part both tiles share: old 0 to 100 and new -20 to 60 give x 0 and width 60.
        // The new origin is stored last because the extents are computed from the old value of it.
        const int x = std::max(m_oldTile.x, m_newTile.x), y = std::max(m_oldTile.y, m_newTile.y);
        m_newTile.nx = std::min(m_oldTile.x + m_oldTile.nx, m_newTile.x + m_newTile.nx) - x;
        m_newTile.ny = std::min(m_oldTile.y + m_oldTile.ny, m_newTile.y + m_newTile.ny) - y;
        m_newTile.x = x;
        m_newTile.y = y;
    }
}

bool TpCropCommand::performCommand(const ilTile& oldTile, const ilTile& newTile, bool allowGrow,
                                   qoUndo::Group* group)
{
    if (!group)
        group = TpLayerCommandSupport::newGroup("CropCommand");
    if (!group)
        return false;
    TpPaintCoreCommand::setUndoGroup(group);
    PaintCore.ClearSelectionMask(-2);
    TpCropCommand* command = new TpCropCommand(group, nullptr, oldTile, newTile, allowGrow);
    TpCanvasViewLink& view = TpCanvasViewLink::theOne();
    // A caller may have blocked the redraw already; its block is then kept and the redrawing left
    // to it.
    const bool wasBlocked = view.isRedrawBlocked();
    view.blockRedraw(true);
    const bool done = command->commandDoIt();
    // Has to follow commandDoIt, because it reads the canvas bounds from the engine and must find
    // the new ones.
    cropLayersToCanvas(-2);
    // The new canvas is composited anew as a whole: the layers' own damage
    // covers only what their crop changed.
    PaintCore.DamageRegion(canvasTile(), -2);
    TpPaintCoreCommand::setUndoGroup(nullptr);
    view.blockRedraw(wasBlocked);
    if (!wasBlocked)
        view.redrawAll();
    return done;
}

bool TpCropCommand::commandDoIt() { return move(m_oldTile, m_newTile); }

bool TpCropCommand::commandUndoIt() { return move(m_newTile, m_oldTile); }

bool TpCropCommand::move(const ilTile& from, const ilTile& to)
{
    if (LayerStackTransform* shown = PaintCore.GetLayerStackTransform(-2)) {
        LayerStackTransform moved = *shown;
        // The shift is in canvas pixels, so it is scaled first: an origin moved from 0 to 100 at a
        // scale of 0.5 takes 50 off the offset.
        moved.m_offsetX -= float(to.x - from.x) * moved.m_scaleX;
        moved.m_offsetY -= float(to.y - from.y) * moved.m_scaleY;
        PaintCore.SetLayerStackTransform(moved, -2);
    }
    updateImageOffset(to.x - from.x, to.y - from.y);
    resizeCanvasImage(to.nx, to.ny);
    TpCanvasViewLink& view = TpCanvasViewLink::theOne();
    // Matters for undo and redo, which do not pass through performCommand and so need the redraw
    // made here.
    if (!view.isRedrawBlocked())
        view.redrawAll();
    return true;
}

ilTile TpCropCommand::canvasTile()
{
    int x = 0, y = 0, w = 0, h = 0;
    PaintCore.GetCanvasBounds(x, y, w, h, -2);
    return ilTile(x, y, 0, w, h, 1);
}

void TpCropCommand::cropLayersToCanvas(int stack)
{
    // The calls below address the current stack as -2, so another stack is made current first.
    if (stack != -2 && stack != PaintCore.GetCurrentLayerStack())
        PaintCore.SetCurrentLayerStack(stack);
    const ilTile canvas = canvasTile();
    const int current = PaintCore.GetCurrentLayer(-2);
    const int count = PaintCore.GetLayerCount(-2, true);
    for (int index = 1; index <= count; ++index) {
        void* layer = PaintCore.GetLayerHandle(index, -2, true);
        if (!layer || PaintCore.IsLayerGroup(layer, -2))
            continue;
        PaintCore.SetCurrentLayer(index, -2, false, false, true);
        PaintCore.CropLayer(canvas, layer, true);
    }
    if (current > 0)
        PaintCore.SetCurrentLayer(current, -2, true, false, true);
}

void TpCropCommand::updateImageOffset(int dx, int dy)
{
    int x = 0, y = 0;
    PaintCore.GetLayerStackOffset(x, y, -2);
    // Relative to the present offset: a dx of 100 takes 0 to -100, and the undo's -100 brings it
    // back to 0.
    PaintCore.SetLayerStackOffset(x - dx, y - dy, -2);
}

// Without a canvas image the answer is false and both arguments keep their values.
bool TpCropCommand::canvasImageSize(int& width, int& height)
{
    const ViewerParms* shown = PaintCore.GetCurrentViewerParms();
    if (!shown || !shown->m_canvasImage)
        return false;
    const ilSize size = shown->m_canvasImage->getSize();
    width = size.x;
    height = size.y;
    return true;
}

void TpCropCommand::resizeCanvasImage(int width, int height)
{
    ViewerParms* shown = PaintCore.GetCurrentViewerParms();
    if (!shown)
        return;
    // Works on a copy, so that everything but the canvas image is carried over when the parameters
    // are set again.
    ViewerParms parms = *shown;
    parms.m_canvasImage = new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved);
    PaintCore.SetViewerParms(parms, -2);
    TpCanvasViewLink& view = TpCanvasViewLink::theOne();
    view.requestRenewCanvasTextures();
    const ilTile screen = PaintCore.GetCanvasScrnBounds(-2);
    // Measured after the new image is set: a canvas that covers less than a pixel on screen has
    // the view change its size before it is told of the resize.
    if (screen.nx < 1 || screen.ny < 1 || screen.nz < 1)
        view.onActualSize(false);
    view.onCanvasResized();
}
