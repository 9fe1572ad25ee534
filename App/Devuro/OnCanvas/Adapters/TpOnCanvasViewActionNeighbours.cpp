#include "TpOnCanvasViewActionNeighbours.h"

#include "TpColorPad.h"
#include "TpColorPadController.h"
#include "TpDevuroToolManager.h"

void TpOnCanvasViewActionNeighbours::notifyColorChanged(const PaintColor& colour, void* originator)
{
    TpColorPadController::theOne()->notifyColorChanged(colour, originator);
    TpDevuroToolManager::instance()->notifyColorChanged(colour, originator);
}

void TpOnCanvasViewActionNeighbours::setShowRandomSymbol(bool show)
{
    TpColorPad::instance()->setShowRandomSymbol(show);
}
