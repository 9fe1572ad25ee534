/*
 * Carries out what the view actions ask: brush calls go to the brush's static members, gestures to
 * the pan-zoom, brush resize and scroll tools, and editor calls to the shell's window and pane
 * ports. A gesture comes in as separate calls, and each looks its tool up again, doing nothing
 * when the manager or the tool is absent. Editor numbers that neither port covers fall through to
 * the base class.
 */
#include "TpToolsViewActionNeighbours.h"

#include <initializer_list>

#include "BrushWindowsPort.h"
#include "PanesPort.h"
#include "TpBrush.h"
#include "TpBrushResizeTool.h"
#include "TpDevuroToolManager.h"
#include "TpPanZoomTool.h"
#include "TpPenPressureController.h"
#include "TpScrollTool.h"
#include "TpServiceRegistry.h"

namespace {

// The values callers pass as "which" in the three editor calls. Editor 2 is answered by the brush
// windows port, 1 and 3 by the panes port.
constexpr int kBrushPaletteEditor = 2;
constexpr int kToolBarEditor = 3;
constexpr int kLayerEditor = 1;

// The pane of the editors the panes answer for; false for another editor.
bool paneOf(int which, PanesPort::Pane& pane)
{
    // The pane is written only when the answer is true, so callers must test the result before
    // they read it. For example, 3 gives kToolPane and 1 gives kLayerPane, while 2 would give
    // false, which is why callers deal with it first.
    if (which == kToolBarEditor)
        pane = PanesPort::kToolPane;
    else if (which == kLayerEditor)
        pane = PanesPort::kLayerPane;
    else
        return false;
    return true;
}

} // namespace

// Uses instance() and counts on a manager, while the gesture helpers below use existing() and
// accept that there is none.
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

// A plain assignment to the brush's static colour; no window is told of it from here.
void TpToolsViewActionNeighbours::setBrushColor(const PaintColor& colour)
{
    TpBrush::m_color = colour;
}

void TpToolsViewActionNeighbours::setLastNonEraser()
{
    TpBrush::setLastNonEraser();
}

void TpToolsViewActionNeighbours::resetPenPressureController()
{
    TpPenPressureController::sReset();
}

namespace {

// Null when there is no manager, no tool under the id, or a tool of another class; callers need
// just the one test.
TpPanZoomTool* panZoomTool()
{
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    return manager ? dynamic_cast<TpPanZoomTool*>(manager->getTool(TpPanZoomTool::kToolId)) : nullptr;
}

TpBrushResizeTool* brushResizeTool()
{
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    return manager ? dynamic_cast<TpBrushResizeTool*>(manager->getTool(TpBrushResizeTool::kToolId)) : nullptr;
}

} // namespace

// If the tool goes away in the middle of a gesture, the calls that follow are dropped, since no
// pointer is held from the start to the up.
void TpToolsViewActionNeighbours::brushResizeStart(float x, float y)
{
    if (TpBrushResizeTool* tool = brushResizeTool())
        tool->OnStart(x, y);
}

void TpToolsViewActionNeighbours::brushResizeDown(float x, float y)
{
    if (TpBrushResizeTool* tool = brushResizeTool())
        tool->OnDown(x, y);
}

void TpToolsViewActionNeighbours::brushResizeDrag(float x, float y)
{
    if (TpBrushResizeTool* tool = brushResizeTool())
        tool->OnDrag(x, y);
}

void TpToolsViewActionNeighbours::brushResizeUp(float x, float y)
{
    if (TpBrushResizeTool* tool = brushResizeTool())
        tool->OnUp(x, y);
}

// The tool is given the address of the caller's action, not a copy.
void TpToolsViewActionNeighbours::panZoomBegin(TpPanZoomAction& action)
{
    if (TpPanZoomTool* tool = panZoomTool())
        tool->OnBegin(&action);
}

void TpToolsViewActionNeighbours::panZoomFinish()
{
    if (TpPanZoomTool* tool = panZoomTool())
        tool->OnFinish();
}

void TpToolsViewActionNeighbours::panZoomDown(float x, float y)
{
    if (TpPanZoomTool* tool = panZoomTool())
        tool->OnDown(x, y);
}

void TpToolsViewActionNeighbours::panZoomDrag(float x, float y)
{
    if (TpPanZoomTool* tool = panZoomTool())
        tool->OnDrag(x, y);
}

void TpToolsViewActionNeighbours::panZoomUp(float x, float y)
{
    if (TpPanZoomTool* tool = panZoomTool())
        tool->OnUp(x, y);
}

// The casts do not check their values, so orientation and hitPart must already be values of the
// scroll bar's enums.
void TpToolsViewActionNeighbours::performScroll(int orientation, int hitPart, float position)
{
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    if (auto* tool = manager ? dynamic_cast<TpScrollTool*>(manager->getTool(TpScrollTool::kToolId)) : nullptr)
        tool->performScroll(TpScrollBar::Orientation(orientation), TpScrollBar::HitPart(hitPart), position);
}

bool TpToolsViewActionNeighbours::isEditorVisible(int which)
{
    if (which == kBrushPaletteEditor)
        return tpPort<BrushWindowsPort>().isVisible(BrushWindowsPort::kBrushPalette);
    // Left unset on purpose: paneOf() fills it for editors 1 and 3, and any other number leaves
    // before it is read.
    PanesPort::Pane pane;
    if (!paneOf(which, pane))
        return TpViewActionNeighbours::isEditorVisible(which);
    return tpPort<PanesPort>().isVisible(pane);
}

void TpToolsViewActionNeighbours::showEditor(int which)
{
    if (which == kBrushPaletteEditor) {
        tpPort<BrushWindowsPort>().show(BrushWindowsPort::kBrushPalette);
        // Without this return, editor 2 would go on to paneOf(), get false and be shown by the
        // base class as well.
        return;
    }
    PanesPort::Pane pane;
    if (!paneOf(which, pane))
        TpViewActionNeighbours::showEditor(which);
    else
        tpPort<PanesPort>().show(pane);
}

// Sorts the editors as isEditorVisible() and showEditor() do. An editor moved to another port has
// to move in all three, or it would be shown in one place and asked about in another.
void TpToolsViewActionNeighbours::hideEditor(int which)
{
    if (which == kBrushPaletteEditor) {
        tpPort<BrushWindowsPort>().hide(BrushWindowsPort::kBrushPalette);
        return;
    }
    PanesPort::Pane pane;
    if (!paneOf(which, pane))
        TpViewActionNeighbours::hideEditor(which);
    else
        tpPort<PanesPort>().hide(pane);
}

void TpToolsViewActionNeighbours::notifyBrushChanged(int flags)
{
    BrushWindowsPort& windows = tpPort<BrushWindowsPort>();
    // The three windows get the same flags, palette first, without being asked whether they are
    // visible.
    for (BrushWindowsPort::Window window :
         {BrushWindowsPort::kBrushPalette, BrushWindowsPort::kBrushLibrary, BrushWindowsPort::kBrushEditor})
        windows.notifyBrushChanged(window, flags);
}
