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
    TpColorPad::instance()->polishPadPosition();
}
