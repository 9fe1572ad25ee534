/*
 * Models a shell with no panes: show and hide have no effect, layer and timeline commands do
 * nothing, and questions answer false. No state is kept between calls, so a pane that was just
 * shown still reports itself as not visible.
 */
#include "PanesPort.h"

bool PanesPort::isVisible(Pane) { return false; }
void PanesPort::show(Pane) {}
void PanesPort::hide(Pane) {}
bool PanesPort::hasLayerPane() { return false; }
// False is also the answer for an unknown id, so the caller cannot tell an absent pane from an
// unknown command.
bool PanesPort::handleMenuSelection(int, bool) { return false; }
void PanesPort::addLayer(bool) {}
void PanesPort::addLayerGroup() {}
void PanesPort::mergeLayerWithBelow() {}
void PanesPort::updateLayerPane(bool) {}
void PanesPort::selectLowerLayer() {}
void PanesPort::selectUpperLayer() {}
// With the can... questions answering false, a caller that asks first finds no layer command
// available.
bool PanesPort::canAddLayer() { return false; }
bool PanesPort::canAddLayerGroup() { return false; }
bool PanesPort::canAddTextLayer() { return false; }
bool PanesPort::canLockOrUnLockLayers() { return false; }
bool PanesPort::canUngroup() { return false; }
bool PanesPort::canMergeGroup() { return false; }
bool PanesPort::canDeleteLayer() { return false; }
bool PanesPort::canMergeLayerWithBelow() { return false; }
bool PanesPort::canMergeAll() { return false; }
bool PanesPort::canEditTextLayer() { return false; }
bool PanesPort::isSelectedLayerAllLocked() { return false; }
bool PanesPort::isSelectedLayersHaveGroup() { return false; }
bool PanesPort::isFlipbookMode() { return false; }
bool PanesPort::isMultiLayerSelected() { return false; }
bool PanesPort::isCurrentLayerIsGroup() { return false; }
// The list is empty, so loops over it run zero times; check the size before taking a first
// element.
std::vector<int> PanesPort::getMultiSelectedLayer() { return {}; }
bool PanesPort::canUseTransformTool() { return false; }
bool PanesPort::selectedLayersHaveLockLayer() { return false; }
void PanesPort::removeTextLayerAndMergeBelow() {}
void PanesPort::updateLayerPaneThumbnail() {}
void PanesPort::onGotoPreviousFrame() {}
void PanesPort::onGotoNextFrame() {}
void PanesPort::addKeyFrameAtNext() {}
void PanesPort::gotoPreviousKeyFrame() {}
void PanesPort::gotoNextKeyFrame() {}
void PanesPort::onPlayback() {}
void PanesPort::onToolChanged(int, bool) {}
// Stays false even after onPlayback(), which starts nothing.
bool PanesPort::isTimelinePlaying() { return false; }
void PanesPort::stopTimelinePlayback() {}
void PanesPort::reloadTimeline() {}
void PanesPort::updateTimelineThumbnail() {}
