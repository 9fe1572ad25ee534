/*
 * Routes the actions' requests to one process-wide object: the installed neighbours, or an
 * instance of this base class while none is installed. The defaults do nothing or return false or
 * 0, so an action can call through theOne() without testing for a tool first. The exception is
 * setPaintColor(), which reaches the paint manager even with nothing installed.
 */
#include "TpViewActionNeighbours.h"

#include "PaintManager.h"

TpViewActionNeighbours* TpViewActionNeighbours::sm_installed = nullptr;

TpViewActionNeighbours::~TpViewActionNeighbours() = default;

TpViewActionNeighbours& TpViewActionNeighbours::theOne()
{
    static TpViewActionNeighbours sDefaults;
    // Chosen anew on each call, so an install takes effect at the next request. A reference kept
    // across an install still points at the earlier object.
    return sm_installed ? *sm_installed : sDefaults;
}

// Overwrites the pointer and remembers no predecessor: after installing A, then B, then null, the
// defaults answer, not A. An installed object must be uninstalled before it dies, or theOne()
// returns a dangling reference.
void TpViewActionNeighbours::install(TpViewActionNeighbours* neighbours) { sm_installed = neighbours; }

void TpViewActionNeighbours::panZoomBegin(TpPanZoomAction&) {}
void TpViewActionNeighbours::panZoomFinish() {}
void TpViewActionNeighbours::panZoomDown(float, float) {}
void TpViewActionNeighbours::panZoomDrag(float, float) {}
void TpViewActionNeighbours::panZoomUp(float, float) {}
void TpViewActionNeighbours::performScroll(int, int, float) {}
void TpViewActionNeighbours::brushResizeStart(float, float) {}
void TpViewActionNeighbours::brushResizeDown(float, float) {}
void TpViewActionNeighbours::brushResizeDrag(float, float) {}
void TpViewActionNeighbours::brushResizeUp(float, float) {}
bool TpViewActionNeighbours::hasBrushTool() { return false; }
int TpViewActionNeighbours::captureMode() { return 0; }
void TpViewActionNeighbours::showCaptureWarning() {}
void TpViewActionNeighbours::setAndEnqueueBrush(unsigned int) {}
void TpViewActionNeighbours::toggleBrush() {}
void TpViewActionNeighbours::doFlip() {}
void TpViewActionNeighbours::doUnflip() {}
void TpViewActionNeighbours::setBrushColor(const PaintColor&) {}
void TpViewActionNeighbours::setLastNonEraser() {}
void TpViewActionNeighbours::setBrushColorJitter(float, float, float) {}
void TpViewActionNeighbours::notifyBrushChanged(int) {}
void TpViewActionNeighbours::resetPenPressureController() {}
void TpViewActionNeighbours::reportBrushEvent(unsigned int) {}
void TpViewActionNeighbours::setPaintColor(const PaintColor& colour) { PaintCore.SetColor(colour, true); }
void TpViewActionNeighbours::notifyColorChanged(const PaintColor&, void*) {}
void TpViewActionNeighbours::notifyColorEditors(const PaintColor&, void*) {}
void TpViewActionNeighbours::notifyColorJittersChanged(float, float, float, void*) {}
void TpViewActionNeighbours::setShowRandomSymbol(bool) {}
bool TpViewActionNeighbours::isEditorVisible(int) { return false; }
void TpViewActionNeighbours::showEditor(int) {}
void TpViewActionNeighbours::hideEditor(int) {}
