#include "BrushWindowsPort.h"

bool BrushWindowsPort::isVisible(Window) { return false; }
void BrushWindowsPort::show(Window) {}
void BrushWindowsPort::hide(Window) {}
void BrushWindowsPort::notifyBrushChanged(Window, int) {}
void BrushWindowsPort::showGodUI() {}
void BrushWindowsPort::quitCaptureWarning(int) {}
