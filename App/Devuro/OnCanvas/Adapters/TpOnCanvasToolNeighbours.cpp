/*
 * Routes the tools' calls to the colour pad, its controller or the tool ring, and keeps no state
 * of its own. The pad and the controller come from their singletons and are used directly. The
 * ring is fetched anew on each call and may be null.
 */
#include "TpOnCanvasToolNeighbours.h"

#include "TpColorPad.h"
#include "TpColorPadController.h"
#include "TpDevuroZavedu.h"
#include "TpOnCanvasRing.h"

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

bool TpOnCanvasToolNeighbours::isPenOverZavedu(int x, int y)
{
    TpDevuroZavedu* ring = TpOnCanvasRing::ring();
    // Without a ring, no pen position counts as over it.
    return ring && ring->isPenOverZavedu(x, y);
}

void TpOnCanvasToolNeighbours::setCurrentToolIcon(ilVQMemoryImg* normal, ilVQMemoryImg* highDensity)
{
    // With no ring the icon is dropped, not kept for a later one.
    if (TpDevuroZavedu* ring = TpOnCanvasRing::ring())
        ring->SetCurrentToolIcon(normal, highDensity);
}

void TpOnCanvasToolNeighbours::setZaveduColor(const PaintColor& colour)
{
    if (TpDevuroZavedu* ring = TpOnCanvasRing::ring())
        ring->SetCurrentColor(colour);
}
