#pragma once

#include "TpPanesLink.h"

// The documents' and undo steps' way to the layer pane, answered by its
// controller: the refresh hold, the refreshes, the current layer shown and
// the selection's reset.  The tool pane's calls keep the link's answers.
class TpLayerPaneLink : public TpPanesLink
{
public:
    bool hasLayerPane() override { return true; }
    void setUpdatesBlocked(bool block, bool update) override;
    void updateLayerPane(bool refreshAll) override;
    void updateBackgroundLayer() override;
    void onActiveLayerChanged(int index) override;
    void onActiveLayerChanged(int stack, int index) override;
    void needClearMultiSelectedStatus(bool clear) override;
    void nameNewLayer(int layer) override;
};
