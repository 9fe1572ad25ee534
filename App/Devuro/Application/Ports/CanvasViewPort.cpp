#include "CanvasViewPort.h"

bool CanvasViewPort::hasCanvasView() { return false; }
QImage CanvasViewPort::canvasImageForPrint() { return QImage(); }
void CanvasViewPort::beginLayerStackBusy() {}
void CanvasViewPort::endLayerStackBusy() {}
