#pragma once

// What the tool manager asks, after an undo or a redo, of the tools that hold
// an edit the step may have brought back: the rectangle and lasso selections
// (2, 6) with a selection to transform, and the crop tool (31) with a crop in
// progress.  Those tools implement it as they land.  Main thread only.
class TpResumableTool
{
public:
    virtual ~TpResumableTool();

    // The selection is ready to transform, or the crop is ready.
    virtual bool isReadyToXform() const = 0;
    // Redraws the selection's preview once its proxy has begun.
    virtual void refreshProxyImage() {}
};
