/*
 * Carries the brush and colour actions out on TpBrush's static members, and asks the tool manager
 * whether the brush tool exists. The state belongs to the whole program, so a change made here
 * holds for later strokes and previews alike.
 */
#include "TpToolsViewActionNeighbours.h"

#include "TpBrush.h"
#include "TpDevuroToolManager.h"

bool TpToolsViewActionNeighbours::hasBrushTool()
{
    return TpDevuroToolManager::instance()->getTool(TpDevuroToolManager::kBrushTool) != nullptr;
}

int TpToolsViewActionNeighbours::captureMode()
{
    return TpBrush::getCaptureMode();
}

void TpToolsViewActionNeighbours::setAndEnqueueBrush(unsigned int id)
{
    TpBrush::SetAndEnqueueBrush(id);
}

void TpToolsViewActionNeighbours::toggleBrush()
{
    TpBrush::ToggleBrush();
}

void TpToolsViewActionNeighbours::doFlip()
{
    TpBrush::DoFlip();
}

void TpToolsViewActionNeighbours::doUnflip()
{
    TpBrush::DoUnflip();
}

void TpToolsViewActionNeighbours::setBrushColor(const PaintColor& colour)
{
    TpBrush::m_color = colour;
}

void TpToolsViewActionNeighbours::setLastNonEraser()
{
    TpBrush::setLastNonEraser();
}
