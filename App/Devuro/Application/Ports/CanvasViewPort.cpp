/*
 * Default answers of the canvas port, which behave as if there were no canvas view: commands do
 * nothing, questions answer false and the print image is null.
 */
#include "CanvasViewPort.h"

bool CanvasViewPort::hasCanvasView() { return false; }
QImage CanvasViewPort::canvasImageForPrint() { return QImage(); }
// TpLayerStackBusy calls this and endLayerStackBusy() as a pair. No state is kept here, so
// isLayerStackBusy() stays false even between the two.
void CanvasViewPort::beginLayerStackBusy() {}
void CanvasViewPort::endLayerStackBusy() {}
bool CanvasViewPort::isLayerStackBusy() { return false; }
void CanvasViewPort::onFitToView() {}
bool CanvasViewPort::isRedrawBlocked() { return false; }
void CanvasViewPort::redrawAll() {}
void CanvasViewPort::canvasRotate(bool, float) {}
void CanvasViewPort::setMMIndex(int) {}
void CanvasViewPort::setShowMMOnDown(bool) {}
bool CanvasViewPort::hasViewer() { return false; }
bool CanvasViewPort::isCoordsOverlayShown() { return false; }
void CanvasViewPort::showCoordsOverlay(bool) {}
bool CanvasViewPort::hasZavedu() { return false; }
bool CanvasViewPort::isNub() { return false; }
bool CanvasViewPort::isLeftHanded() { return false; }
bool CanvasViewPort::isHotspotOverlayShown() { return false; }
void CanvasViewPort::showHotspotOverlay(bool) {}
void CanvasViewPort::setNubMode(bool) {}
// False tells the caller that the key was not taken; the event itself is left unchanged, as in
// handleTabletEvent().
bool CanvasViewPort::handleKeyEvent(QKeyEvent&) { return false; }
void CanvasViewPort::tabletStartup() {}
void CanvasViewPort::tabletShutdown() {}
bool CanvasViewPort::handleTabletEvent(QTabletEvent&) { return false; }
void CanvasViewPort::connectTouchDevices() {}
void CanvasViewPort::disconnectTouchDevices() {}
void CanvasViewPort::suspendGestures() {}
void CanvasViewPort::resumeGestures() {}
