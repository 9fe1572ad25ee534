// The panes port's layer pane calls, answered by the layer pane's controller.

#include "TpPanesAdapter.h"

#include "TpLayerPaneController.h"

namespace {

// Fetches the controller anew on each call, so the adapter keeps no pointer of its own to go
// stale.
TpLayerPaneController& layers() { return *TpLayerPaneController::instance(); }

} // namespace

// A fixed answer that does not touch the controller: where this adapter is installed, there is a
// layer pane, shown or not.
bool TpPanesAdapter::hasLayerPane() { return true; }
// The result tells the caller whether the id was a layer command. In the tests 595 locks the layer
// and gives true, while 540 is not one and gives false.
bool TpPanesAdapter::handleMenuSelection(int id, bool flag) { return layers().handleMenuSelection(id, flag); }
void TpPanesAdapter::addLayer(bool flag) { layers().addLayer(flag); }
void TpPanesAdapter::addLayerGroup() { layers().addLayerGroup(); }
void TpPanesAdapter::mergeLayerWithBelow() { layers().mergeLayerWithBelow(); }
void TpPanesAdapter::updateLayerPane(bool flag) { layers().updateLayerPane(flag); }
void TpPanesAdapter::selectLowerLayer() { layers().selectLowerLayer(); }
void TpPanesAdapter::selectUpperLayer() { layers().selectUpperLayer(); }
// This and the queries below are worked out by the controller when asked, never remembered here,
// so menus see the present selection and document.
bool TpPanesAdapter::canAddLayer() { return layers().canAddLayer(); }
bool TpPanesAdapter::canAddLayerGroup() { return layers().canAddLayerGroup(); }
bool TpPanesAdapter::canAddTextLayer() { return layers().canAddTextLayer(); }
bool TpPanesAdapter::canLockOrUnLockLayers() { return layers().canLockOrUnLockLayers(); }
bool TpPanesAdapter::canUngroup() { return layers().canUngroup(); }
bool TpPanesAdapter::canMergeGroup() { return layers().canMergeGroup(); }
bool TpPanesAdapter::canDeleteLayer() { return layers().canDeleteLayer(); }
bool TpPanesAdapter::canMergeLayerWithBelow() { return layers().canMergeLayerWithBelow(); }
bool TpPanesAdapter::canMergeAll() { return layers().canMergeAll(); }
bool TpPanesAdapter::canEditTextLayer() { return layers().canEditTextLayer(); }
bool TpPanesAdapter::isSelectedLayerAllLocked() { return layers().isSelectedLayerAllLocked(); }
bool TpPanesAdapter::isSelectedLayersHaveGroup() { return layers().isSelectedLayersHaveGroup(); }
// The pane shows a flipbook's frames while the current document is one.
bool TpPanesAdapter::isFlipbookMode() { return layers().isAnimationMode(); }
bool TpPanesAdapter::isMultiLayerSelected() { return layers().isMultiLayerSelected(); }
bool TpPanesAdapter::isCurrentLayerIsGroup() { return layers().isCurrentLayerIsGroup(); }
bool TpPanesAdapter::canUseTransformTool() { return layers().canUseTransformTool(); }
bool TpPanesAdapter::selectedLayersHaveLockLayer() { return layers().selectedLayersHaveLockLayer(); }
void TpPanesAdapter::removeTextLayerAndMergeBelow() { layers().removeTextLayerAndMergeBelow(); }
// The controller's method has the shorter name; the port's longer one tells it from the timeline's
// thumbnail update.
void TpPanesAdapter::updateLayerPaneThumbnail() { layers().updateThumbnail(); }

std::vector<int> TpPanesAdapter::getMultiSelectedLayer()
{
    // Held in a local so that begin and end below belong to the same vector.
    const qo::vector<int> selected = layers().getMultiSelectedLayer();
    // The port speaks std::vector and the controller qo::vector, so the numbers are copied over in
    // order. A single-layer painting gives {1}, and an empty selection gives an empty vector.
    return std::vector<int>(selected.begin(), selected.end());
}

// The returned reference is dropped on purpose; the call is made so that the controller exists
// from registration on.
void registerLayerPaneAnswers() { layers(); }
