/*
 * Lets documents call the panes without testing whether there are any: theOne() gives the
 * installed link, or else a shared base object whose methods do nothing and report no layer pane.
 */
#include "TpPanesLink.h"

namespace {

TpPanesLink* sm_installed = nullptr;

} // namespace

TpPanesLink::~TpPanesLink() = default;

bool TpPanesLink::hasLayerPane() { return false; }
void TpPanesLink::setUpdatesBlocked(bool, bool) {}
void TpPanesLink::updateLayerPane(bool) {}
void TpPanesLink::updateBackgroundLayer() {}
void TpPanesLink::onActiveLayerChanged(int) {}
void TpPanesLink::onActiveLayerChanged(int, int) {}
void TpPanesLink::needClearMultiSelectedStatus(bool) {}
void TpPanesLink::nameNewLayer(int) {}
void TpPanesLink::updateToolPaneUndoConnection() {}

TpPanesLink& TpPanesLink::theOne()
{
    static TpPanesLink sNone;
    // Chosen at each call, so a reference kept by a caller does not follow a later install.
    return sm_installed ? *sm_installed : sNone;
}

void TpPanesLink::install(TpPanesLink* panes)
{
    sm_installed = panes;
}
