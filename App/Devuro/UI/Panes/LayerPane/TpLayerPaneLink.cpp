/*
 * Passes each call with its arguments unchanged to the method of the same name on the one
 * TpLayerPaneController, looked up afresh every time. The link keeps no state, so holds and
 * refreshes take effect in the controller.
 */
#include "TpLayerPaneLink.h"

#include "TpLayerPaneController.h"

namespace {

// Callers get a reference, so instance() has to yield a controller.
TpLayerPaneController& controller() { return *TpLayerPaneController::instance(); }

} // namespace

void TpLayerPaneLink::setUpdatesBlocked(bool block, bool update) { controller().setUpdatesBlocked(block, update); }
void TpLayerPaneLink::updateLayerPane(bool refreshAll) { controller().updateLayerPane(refreshAll); }
void TpLayerPaneLink::updateBackgroundLayer() { controller().updateBackgroundLayer(); }
void TpLayerPaneLink::onActiveLayerChanged(int index) { controller().onActiveLayerChanged(index); }
void TpLayerPaneLink::onActiveLayerChanged(int stack, int index) { controller().onActiveLayerChanged(stack, index); }
void TpLayerPaneLink::needClearMultiSelectedStatus(bool clear) { controller().needClearMultiSelectedStatus(clear); }
void TpLayerPaneLink::nameNewLayer(int layer) { controller().nameNewLayer(layer); }
