/*
 * Changes the canvas size as one undo step, using the operations inherited from TpCropCommand.
 * performCommand() cuts the layers while the canvas still has its old size, then runs
 * commandDoIt() itself, so that the first run and a redo share one path.
 */
#include "TpGrowCanvasCommand.h"

#include "PaintManager.h"
#include "TpCanvasViewLink.h"
#include "TpLayerCommandSupport.h"
#include "TpPaintCoreCommand.h"

TpGrowCanvasCommand::TpGrowCanvasCommand(qoUndo::Group* group, const ilTile& oldTile, const ilTile& newTile)
    : TpCropCommand(group, nullptr, oldTile, newTile, true)
{
}

bool TpGrowCanvasCommand::performCommand(const ilTile& oldTile, const ilTile& newTile)
{
    qoUndo::Group* group = TpLayerCommandSupport::newGroup("GrowCanvasCommand");
    if (!group)
        return false;
    TpPaintCoreCommand::setUndoGroup(group);
    TpGrowCanvasCommand* command = new TpGrowCanvasCommand(group, oldTile, newTile);
    cropLayersToCanvas(-2);
    command->commandDoIt();
    TpPaintCoreCommand::setUndoGroup(nullptr);
    return true;
}

bool TpGrowCanvasCommand::commandDoIt()
{
    // Saved before the resize, which moves the view as well. A redo saves it afresh, so undo
    // returns to the view shown just before that redo.
    if (const LayerStackTransform* shown = PaintCore.GetLayerStackTransform(-2))
        m_savedTransform = *shown;
    resizeCanvasImage(m_newTile.nx, m_newTile.ny);
    updateImageOffset(m_newTile.x - m_oldTile.x, m_newTile.y - m_oldTile.y);
    TpCanvasViewLink::theOne().onActualSize(false);
    PaintCore.DamageRegion(m_newTile, -2);
    PaintCore.ForceUpdate();
    return true;
}

bool TpGrowCanvasCommand::commandUndoIt()
{
    // The negated difference: growing from y 0 to y -120 passed -120, so undo passes 120.
    updateImageOffset(m_oldTile.x - m_newTile.x, m_oldTile.y - m_newTile.y);
    resizeCanvasImage(m_oldTile.nx, m_oldTile.ny);
    PaintCore.SetLayerStackTransform(m_savedTransform, -2);
    TpCanvasViewLink::theOne().redrawAll();
    return true;
}
