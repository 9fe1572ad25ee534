#include "TpOnCanvasToolNeighbours.h"

#include "TpColorPad.h"
#include "TpColorPadController.h"

bool TpOnCanvasToolNeighbours::colorPadHandleEvent(const TpPenEvent& event)
{
    return TpColorPad::instance()->HandleEvent(event);
}

bool TpOnCanvasToolNeighbours::colorPadPenMoveInAir(const TpPenEvent& event)
{
    return TpColorPad::instance()->OnPenMoveInAir(event);
}

void TpOnCanvasToolNeighbours::colorPadPreviewColor(const PaintColor& colour, void* sender)
{
    TpColorPadController::theOne()->notifyColorChanged(colour, sender);
}

void TpOnCanvasToolNeighbours::setColorPadEnabled(bool enabled)
{
    TpColorPad::instance()->enable(enabled);
}
