/*
 * Inert defaults for the selection, fill, warp and crop tools: commands do nothing and questions
 * answer false or 0. Setters keep no value, so setShapeType(4) followed by getShapeType() gives 0.
 */
#include "SelectionToolsPort.h"

// 0 is also the solid fill, so this answer alone does not show that the tool is absent.
int SelectionToolsPort::getCurrentFillToolType() { return 0; }
void SelectionToolsPort::setCurrentFillToolType(int) {}
void SelectionToolsPort::updateFillUI() {}
void SelectionToolsPort::cancelFill(bool) {}
void SelectionToolsPort::cancelCrop() {}
bool SelectionToolsPort::isSelectDragging() { return false; }
int SelectionToolsPort::getShapeType() { return 0; }
void SelectionToolsPort::setShapeType(int) {}
void SelectionToolsPort::setOperationMode(int) {}
void SelectionToolsPort::cancelSelection() {}
bool SelectionToolsPort::deletePolylinePoint() { return false; }
bool SelectionToolsPort::isRegionSelected() { return false; }
bool SelectionToolsPort::isInProgressOfPolyline() { return false; }
void SelectionToolsPort::onSelectAll() {}
void SelectionToolsPort::onDeselect() {}
void SelectionToolsPort::onInvertSelection() {}
void SelectionToolsPort::onCrop() {}
void SelectionToolsPort::setWarpOperationMode(int) {}
void SelectionToolsPort::cancelWarp() {}
void SelectionToolsPort::forgetMaskSelection() {}
