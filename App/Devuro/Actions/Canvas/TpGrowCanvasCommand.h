#pragma once

#include "LayerStackTransform.h"
#include "TpCropCommand.h"

// The canvas grown to a larger tile (upward, by the grow action): the
// layers are first cut to the old canvas, as engine records of the step;
// undo puts back the canvas and the view transform it had.
class TpGrowCanvasCommand : public TpCropCommand
{
public:
    // A "GrowCanvasCommand" step; false, changing nothing, without an undo
    // manager.
    static bool performCommand(const ilTile& oldTile, const ilTile& newTile);

    bool commandDoIt() override;
    bool commandUndoIt() override;

private:
    TpGrowCanvasCommand(qoUndo::Group* group, const ilTile& oldTile, const ilTile& newTile);

    LayerStackTransform m_savedTransform;
};
