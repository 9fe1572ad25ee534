/*
 * Passes the tools' calls on to whichever part of the program holds the answer at that moment: the
 * current canvas controller, the brush puck, a port from the service registry or the copied-image
 * manager. Nothing is cached, so a target may appear or go between two calls. For the controller
 * and the puck a missing target means no action or a neutral answer, while the layer questions
 * fall back to the base class when the panes have no layer pane.
 */
#include "TpMacToolNeighbours.h"

#include <QMainWindow>

#include "BrushWindowsPort.h"
#include "NetworkPort.h"
#include "PanesPort.h"
#include "TpBrushResizePad.h"
#include "TpCopiedImageInfoManager.h"
#include "TpMacRazereVivaController.h"
#include "TpServiceRegistry.h"
#include "WindowControllerPort.h"

namespace {

// Only the canvas widget's controller treats the synthetic pen; a headless
// view has no pen of its own to hold it against.
TpMacRazereVivaController* canvasController()
{
    // A cast from null gives null, so having no current view and having a view of another class
    // look the same to the callers, which need just one test.
    return dynamic_cast<TpMacRazereVivaController*>(TpRazereVivaController::currentRazereVivaController());
}

} // namespace

void TpMacToolNeighbours::fakePenDown(const TpPenEvent& event)
{
    if (TpMacRazereVivaController* controller = canvasController())
        controller->onFakePenDown(event);
}

void TpMacToolNeighbours::fakePenUp(const TpPenEvent& event)
{
    if (TpMacRazereVivaController* controller = canvasController())
        controller->onFakePenUp(event);
}

bool TpMacToolNeighbours::brushPadHandleEvent(const TpPenEvent& event)
{
    TpBrushResizePad* pad = TpBrushResizePad::existing();
    // The null test comes first, so without a puck the event is reported as not handled.
    return pad && pad->HandleEvent(event);
}

bool TpMacToolNeighbours::brushPadPenMoveInAir(const TpPenEvent& event)
{
    TpBrushResizePad* pad = TpBrushResizePad::existing();
    return pad && pad->OnPenMoveInAir(event);
}

float TpMacToolNeighbours::brushPadOpacity()
{
    TpBrushResizePad* pad = TpBrushResizePad::existing();
    // Without a puck the answer is 1, and setBrushPadOpacity drops its value: setting 0.5 before
    // the puck exists and then reading gives 1, not 0.5.
    return pad ? pad->getOpacity() : 1;
}

void TpMacToolNeighbours::setBrushPadOpacity(float opacity)
{
    if (TpBrushResizePad* pad = TpBrushResizePad::existing())
        pad->setOpacity(opacity);
}

void TpMacToolNeighbours::enableBrushPad(bool enabled)
{
    if (TpBrushResizePad* pad = TpBrushResizePad::existing())
        pad->enable(enabled);
}

bool TpMacToolNeighbours::brushPadActivatingTool()
{
    TpBrushResizePad* pad = TpBrushResizePad::existing();
    return pad && pad->m_activatingTool;
}

void TpMacToolNeighbours::magnifierShown()
{
    tpPort<NetworkPort>().magnifyingGlassEvent();
}

void TpMacToolNeighbours::activeToolPaletteIcon(int toolKind, bool active)
{
    tpPort<PanesPort>().onToolChanged(toolKind, active);
}

bool TpMacToolNeighbours::copiedImageOffset(ilVQMemoryImg* image, int& x, int& y)
{
    return TpCopiedImageInfoManager::instance()->getOffset(image, x, y);
}

int TpMacToolNeighbours::multiSelectedLayerCount()
{
    PanesPort& panes = tpPort<PanesPort>();
    return panes.hasLayerPane() ? int(panes.getMultiSelectedLayer().size()) : TpToolNeighbours::multiSelectedLayerCount();
}

bool TpMacToolNeighbours::anySelectedLayerLocked()
{
    PanesPort& panes = tpPort<PanesPort>();
    return panes.hasLayerPane() ? panes.selectedLayersHaveLockLayer() : TpToolNeighbours::anySelectedLayerLocked();
}

void TpMacToolNeighbours::selectedLayers(qo::vector<int>& layers)
{
    PanesPort& panes = tpPort<PanesPort>();
    if (!panes.hasLayerPane()) {
        TpToolNeighbours::selectedLayers(layers);
        return;
    }
    // The pane's selection replaces what the caller passed in: a vector holding 7 comes back as 2,
    // 3 when layers 2 and 3 are selected.
    layers.clear();
    for (int layer : panes.getMultiSelectedLayer())
        layers.push_back(layer);
}

bool TpMacToolNeighbours::canUseTransformTool()
{
    PanesPort& panes = tpPort<PanesPort>();
    return panes.hasLayerPane() ? panes.canUseTransformTool() : TpToolNeighbours::canUseTransformTool();
}

void TpMacToolNeighbours::removeTextLayerAndMergeBelow()
{
    PanesPort& panes = tpPort<PanesPort>();
    if (panes.hasLayerPane())
        panes.removeTextLayerAndMergeBelow();
    else
        TpToolNeighbours::removeTextLayerAndMergeBelow();
}

void TpMacToolNeighbours::notifyBrushChanged(int flags)
{
    BrushWindowsPort& windows = tpPort<BrushWindowsPort>();
    // The same flags go to the three windows in turn, in the order palette, library, editor.
    for (BrushWindowsPort::Window window :
         {BrushWindowsPort::kBrushPalette, BrushWindowsPort::kBrushLibrary, BrushWindowsPort::kBrushEditor})
        windows.notifyBrushChanged(window, flags);
}

void TpMacToolNeighbours::beforeCaptureWarning()
{
    tpPort<BrushWindowsPort>().beforeCaptureWarning();
}

void TpMacToolNeighbours::captureEmptyWarning()
{
    tpPort<BrushWindowsPort>().captureEmptyWarning();
}

void TpMacToolNeighbours::notifyCaptureChanged()
{
    tpPort<BrushWindowsPort>().notifyCaptureChanged();
}

void TpMacToolNeighbours::showMainWindow()
{
    TpShellWindowController* controller = tpPort<WindowControllerPort>().current();
    // Covers both gaps at once: no current controller, and a controller that has no main window
    // yet.
    if (QMainWindow* window = controller ? controller->mainWindow() : nullptr) {
        // The order matters: Qt activates only a visible window, so it is shown first, then
        // brought to the top, then given the focus.
        window->show();
        window->raise();
        window->activateWindow();
    }
}
