/*
 * Passes performed colour changes and the random symbol's state to the colour pad, the tool
 * manager and the tool ring.
 */
#include "TpOnCanvasViewActionNeighbours.h"

#include "TpColorPad.h"
#include "TpColorPadController.h"
#include "TpDevuroToolManager.h"
#include "TpDevuroZavedu.h"
#include "TpOnCanvasRing.h"

void TpOnCanvasViewActionNeighbours::notifyColorChanged(const PaintColor& colour, void* originator)
{
    // Both receivers get the same originator, so each can recognise a change that it sent itself.
    TpColorPadController::theOne()->notifyColorChanged(colour, originator);
    TpDevuroToolManager::instance()->notifyColorChanged(colour, originator);
}

void TpOnCanvasViewActionNeighbours::notifyColorEditors(const PaintColor& colour, void* originator)
{
    TpToolsViewActionNeighbours::notifyColorEditors(colour, originator);
    if (TpDevuroZavedu* ring = TpOnCanvasRing::ring())
        ring->SetCurrentColor(colour);
}

void TpOnCanvasViewActionNeighbours::setShowRandomSymbol(bool show)
{
    TpColorPad::instance()->setShowRandomSymbol(show);
}
