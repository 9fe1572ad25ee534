/*
 * Turns the canvas controller's notices into sends on the tool manager's signals, and its
 * questions about tools into calls on the same manager. The manager is fetched for each call and
 * must exist by then.
 */
#include "TpToolsCanvasNeighbours.h"

#include "TpDevuroToolManager.h"
#include "qoTool.h"

namespace {

TpDevuroToolManager& manager()
{
    return *TpDevuroToolManager::instance();
}

} // namespace

void TpToolsCanvasNeighbours::emitPenDown(const TpPenEvent& event)
{
    manager().sigPenDown.send(event);
}

void TpToolsCanvasNeighbours::emitPenDrag(const TpPenEvent& event)
{
    manager().sigPenDrag.send(event);
}

void TpToolsCanvasNeighbours::emitPenUp(const TpPenEvent& event)
{
    manager().sigPenUp.send(event);
}

void TpToolsCanvasNeighbours::emitPenMoveInAir(const TpPenEvent& event)
{
    manager().sigPenMoveInAir.send(event);
}

void TpToolsCanvasNeighbours::emitPenFlip()
{
    manager().sigPenFlip.send();
}

void TpToolsCanvasNeighbours::emitPenUnflip()
{
    manager().sigPenUnflip.send();
}

// A changed view is announced through the clear-preview signal.
void TpToolsCanvasNeighbours::emitViewChange()
{
    manager().sigClearPreview.send();
}

void TpToolsCanvasNeighbours::emitScrollBar(const TpScrollBarMessage& message)
{
    manager().sigScrollBar.send(message);
}

void TpToolsCanvasNeighbours::emitUpdateScrollBars()
{
    manager().sigUpdateScrollBar.send();
}

void TpToolsCanvasNeighbours::emitResize()
{
    manager().sigViewResized.send();
}

// Ids are signed here and unsigned in the manager, so a negative id such as -1 is answered false
// before the cast could turn it into a huge one.
bool TpToolsCanvasNeighbours::isToolActive(int id)
{
    return id >= 0 && manager().isToolActive(unsigned(id));
}

// Reads the flag kept by the tool itself, where isToolActive asks the manager; an id without a
// tool gives false.
bool TpToolsCanvasNeighbours::isToolFlagActive(int id)
{
    qoTool* tool = id >= 0 ? manager().getTool(unsigned(id)) : nullptr;
    return tool && tool->isActiveFlagSet();
}

bool TpToolsCanvasNeighbours::isMomentaryToolActive(int id)
{
    return id >= 0 && manager().isMomentaryToolActive(unsigned(id));
}

bool TpToolsCanvasNeighbours::isAnyMomentaryToolActive()
{
    return manager().hasMomentaryTool();
}

bool TpToolsCanvasNeighbours::lineShapeToolIsActive()
{
    return manager().lineShapeToolIsActive();
}

bool TpToolsCanvasNeighbours::isFloodFillActive()
{
    return manager().isFloodFillActive();
}

bool TpToolsCanvasNeighbours::overriddedDisplayFilter()
{
    return manager().overriddedDisplayFilter();
}

bool TpToolsCanvasNeighbours::isFakePenDown()
{
    return manager().isFakePenDown();
}

void registerToolsAdapters()
{
    static TpToolsCanvasNeighbours neighbours;
    TpCanvasNeighbours::install(&neighbours);
}
