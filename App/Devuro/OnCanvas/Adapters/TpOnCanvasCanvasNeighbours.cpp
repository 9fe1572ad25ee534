#include "TpOnCanvasCanvasNeighbours.h"

#include "TpColorPad.h"

bool TpOnCanvasCanvasNeighbours::colorPadPenDown(const TpPenEvent& event)
{
    return TpColorPad::instance()->OnPenDown(event);
}

bool TpOnCanvasCanvasNeighbours::colorPadPenDrag(const TpPenEvent& event)
{
    return TpColorPad::instance()->OnPenDrag(event);
}

bool TpOnCanvasCanvasNeighbours::colorPadPenUp(const TpPenEvent& event)
{
    return TpColorPad::instance()->OnPenUp(event);
}

void TpOnCanvasCanvasNeighbours::polishPadPositions()
{
    TpToolsCanvasNeighbours::polishPadPositions();
    // A hidden pad keeps its stored place; it is held inside the view when
    // it is shown.
    TpColorPad* pad = TpColorPad::instance();
    if (pad->visible())
        pad->polishPadPosition();
}
