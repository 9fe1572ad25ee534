/*
 * Turns the canvas in two halves: perform() crops and turns the layers as the work of
 * TpThreadedTaskRotateCanvas, and rotate() swaps the sides of the canvas image and refreshes the
 * view. performCommand() opens the undo group, runs the task and calls commandDoIt() only if the
 * task succeeded. Undo and redo of this command run rotate() alone; the layers are left to the
 * engine's records in the group.
 */
#include "TpRotateCommand.h"

#include "PaintManager.h"
#include "TpCanvasViewLink.h"
#include "TpCropCommand.h"
#include "TpLayerCommandSupport.h"
#include "TpPaintCoreCommand.h"
#include "TpThreadedTaskRotateCanvas.h"
#include "ViewerParms.h"
#include "ilVQMemoryImg.h"

namespace {

// Static initialization hands perform() to the task class; the comma expression just gives the
// constant a value.
const bool sWorkInstalled = (TpThreadedTaskRotateCanvas::setWork(&TpRotateCommand::perform), true);

} // namespace

TpRotateCommand::TpRotateCommand(qoUndo::Group* group, bool right) : qoUndo::Command(group, nullptr), m_right(right)
{
}

bool TpRotateCommand::performCommand(bool right)
{
    qoUndo::Group* group = TpLayerCommandSupport::newGroup("Rotate");
    if (!group)
        return false;
    TpPaintCoreCommand::setUndoGroup(group);
    PaintCore.ClearSelectionMask(-2);
    TpRotateCommand* command = new TpRotateCommand(group, right);
    TpThreadedTaskRotateCanvas task(right);
    task.start();
    TpLayerCommandSupport::markDocumentDirty();
    if (task.succeeded())
        command->commandDoIt();
    TpPaintCoreCommand::setUndoGroup(nullptr);
    return task.succeeded();
}

bool TpRotateCommand::perform(bool right, qoUtil::AsyncTaskProgress* progress)
{
    // The blur and sharpen brushes hold images of the layer that a turn
    // would leave stale.
    const bool blur = PaintCore.IsBlurBrush(), sharpen = PaintCore.IsSharpenBrush();
    PaintCore.SetBlurBrush(false, true);
    PaintCore.SetSharpenBrush(false, true);
    TpCropCommand::cropLayersToCanvas(-2);
    PaintCore.SimpleRotateLayerStack(right, -2, progress);
    PaintCore.SetBlurBrush(blur, true);
    PaintCore.SetSharpenBrush(sharpen, true);
    return true;
}

// The direction is ignored because a swap is its own inverse: 1600 by 2000 becomes 2000 by 1600,
// and the next call gives 1600 by 2000 again.
bool TpRotateCommand::rotate(bool)
{
    ViewerParms* shown = PaintCore.GetCurrentViewerParms();
    if (!shown || !shown->m_canvasImage)
        return false;
    TpCanvasViewLink& view = TpCanvasViewLink::theOne();
    view.requestRenewCanvasTextures();
    ViewerParms parms = *shown;
    parms.m_canvasImage->RotateDimensions();
    PaintCore.SetViewerParms(parms, -2);
    PaintCore.NotifyImagePlaneResize(-2, true);
    PaintCore.DamageScreenRegion(PaintCore.GetCanvasScrnBounds(-2), true, -2);
    PaintCore.ForceUpdate();
    view.redrawAll();
    return true;
}
