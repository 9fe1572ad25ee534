#pragma once

#include "TpCropCommand.h"
#include "TpUnits.h"

namespace qoUtil {
class AsyncTaskProgress;
}

// The canvas scaled with its layers to a new size, and the document's
// resolution changed with it.  The layers are scaled on the document worker;
// their old pixels are engine records of the same step, so that the step
// undoes the scaling as well as the size.
class TpScaleCanvasCommand : public TpCropCommand
{
public:
    // A "ScaleCanvasCommand" step (or one in the given group).  With equal
    // tiles only the resolution changes.  The answer of the change; false
    // without a canvas view controller or an undo manager.
    static bool performCommand(const ilTile& oldTile, float oldResolution, TpUnits::ResolutionUnit oldUnit,
                               const ilTile& newTile, float newResolution, TpUnits::ResolutionUnit newUnit,
                               qoUndo::Group* group);

    // False when a resolution change is due and there is no document.
    bool commandDoIt() override;
    bool commandUndoIt() override;

    // The scale task's work, on the worker: every layer of the stack scaled
    // about the canvas centre, each layer's old pixels recorded first.
    static void scaleLayers(float xScale, float yScale, int stack, qoUtil::AsyncTaskProgress* progress);
    // The engine's resampling filters for a scale: first for shrinking,
    // second for enlarging.
    static void filtersFor(float scale, int& minify, int& magnify);

private:
    TpScaleCanvasCommand(qoUndo::Group* group, const ilTile& oldTile, float oldResolution,
                         TpUnits::ResolutionUnit oldUnit, const ilTile& newTile, float newResolution,
                         TpUnits::ResolutionUnit newUnit);

    bool change(float resolution, TpUnits::ResolutionUnit unit) const;
    // The view fitted to the scaled canvas, as Image Size fits it when the
    // size is made: undone or redone, the view follows the size too.
    static bool fitView();

    float m_oldResolution;
    TpUnits::ResolutionUnit m_oldUnit;
    float m_newResolution;
    TpUnits::ResolutionUnit m_newUnit;
};
