#pragma once

// The main window's scroll bars as the canvas widget drives them for the
// canvas view controller: the window that holds the canvas widget provides
// them.  Positions and knob proportions run from 0 to 1; a hidden bar's
// position reads -1.
class TpCanvasWindowScrollers
{
public:
    virtual ~TpCanvasWindowScrollers() = default;

    virtual void setScrollers(float horizontalPosition, float horizontalProportion, float verticalPosition,
                              float verticalProportion) = 0;
    virtual void getScrollers(float& horizontalPosition, float& verticalPosition) = 0;
    virtual int scrollerWidth() = 0;
};
