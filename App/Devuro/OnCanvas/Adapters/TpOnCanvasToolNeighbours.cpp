#include "TpOnCanvasToolNeighbours.h"

#include "TpColorPad.h"

bool TpOnCanvasToolNeighbours::colorPadHandleEvent(const TpPenEvent& event)
{
    return TpColorPad::instance()->HandleEvent(event);
}

bool TpOnCanvasToolNeighbours::colorPadPenMoveInAir(const TpPenEvent& event)
{
    return TpColorPad::instance()->OnPenMoveInAir(event);
}
