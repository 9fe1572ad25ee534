/*
 * Represents a tool manager without tools: activating, committing and pen calls do nothing, no
 * tool is reported active, and key presses are not consumed. Nothing is remembered, so
 * activateTool(7) leaves currentTool() at -1.
 */
#include "ToolsPort.h"

// No signal is emitted by this default, so no tool commits pending work through it.
void ToolsPort::emitPreSaveSignal() {}

int ToolsPort::currentTool() { return -1; }
bool ToolsPort::hasTool(int) { return false; }
bool ToolsPort::isToolActive(int) { return false; }
void ToolsPort::activateTool(int) {}
void ToolsPort::activateMomentaryTool(int) {}
void ToolsPort::deactivateMomentaryTool() {}
void ToolsPort::initTool(int) {}
void ToolsPort::exitTool(int) {}
void ToolsPort::bakeDown(int, bool) {}
// False means that no tool committed anything, not that a commit failed.
bool ToolsPort::commitCommand() { return false; }
void ToolsPort::exitProblemModes(bool) {}
void ToolsPort::onCurrentLayerChanged() {}
void ToolsPort::bakeDownEditTools(bool) {}
void ToolsPort::bakeDownDrawingTools(bool) {}
void ToolsPort::exitModalessTools() {}
void ToolsPort::deactivateShapeTools() {}
void ToolsPort::reactivateShapeTools() {}
void ToolsPort::deactivateEllipseRulerTools() {}
bool ToolsPort::lineShapeToolIsActive() { return false; }
bool ToolsPort::newSelectToolUsed() { return false; }
void ToolsPort::activateBrushTool() {}
void ToolsPort::activateBrushOrFillTool() {}
// The fallback is 0 here, unlike the -1 of currentTool(), so a test for -1 does not detect it.
int ToolsPort::toolForSelectedBrush() { return 0; }
void ToolsPort::onUndo() {}
void ToolsPort::onRedo() {}
void ToolsPort::fakeMoveInAirEvent() {}
void ToolsPort::fakePenDown() {}
void ToolsPort::fakePenUp() {}
bool ToolsPort::isGradientFillManipActive() { return false; }
bool ToolsPort::isGradientFillActive() { return false; }
bool ToolsPort::isTransformLayerActive() { return false; }
bool ToolsPort::isWarpActive() { return false; }
// False leaves the state key unconsumed, the same answer as for a current tool that handles no
// state keys.
bool ToolsPort::onStateKeyDown(int) { return false; }
bool ToolsPort::onStateKeyUp(int) { return false; }

// 0 reads as not capturing a texture.
int ToolsPort::getCaptureMode() { return 0; }
void ToolsPort::setDiagonalConstraint(bool) {}
void ToolsPort::resizeBrush(bool) {}
void ToolsPort::onPaste() {}
void ToolsPort::cancelTransformLayer() {}
bool ToolsPort::isEyeDropperExecuting() { return false; }
void ToolsPort::resetEyeDropperPickState() {}
void ToolsPort::pickColor() {}
void ToolsPort::finishEyeDropper() {}
void ToolsPort::cancelEyeDropper() {}

void ToolsPort::onBrushPadHotKeyDown() {}
void ToolsPort::onBrushPadHotKeyUp() {}
bool ToolsPort::isBrushPuckVisible() { return false; }
void ToolsPort::toggleBrushPuck() {}
void ToolsPort::initBrushPuck() {}
