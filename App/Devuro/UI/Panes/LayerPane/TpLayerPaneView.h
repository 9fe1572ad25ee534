#pragma once

#include "qoVector.h"

// What the layer pane's controller asks of the pane on screen: its rows'
// selection and its refreshes.  The pane implements it; without one the
// controller's selection is the current layer alone and refreshes go
// nowhere.
class TpLayerPaneView
{
public:
    virtual ~TpLayerPaneView() = default;

    virtual bool isVisible() const = 0;
    // The indices of the selected rows' layers (counted with children).
    virtual qo::vector<int> getMultiSelectedLayer() = 0;
    virtual bool isMultiLayerSelected() = 0;
    // Selects the rows from the current one to the layer's; toggles one row.
    virtual bool onSelectMultiLayer(int layer) = 0;
    virtual bool onToggleSelected(int layer, int stack) = 0;
    // The rows follow the stack: all of them, the list's layout only, the
    // current row, the selected rows, the thumbnails, the background row,
    // the foreground stack's layer count; and a redraw.
    virtual void updateAllLayout(bool force) = 0;
    virtual void refreshLayersLayout() = 0;
    virtual void updateActiveLayer() = 0;
    virtual void updateSelectedLayer() = 0;
    virtual void updateThumbnail() = 0;
    virtual void updateBackgroundLayer() = 0;
    virtual void updateForeGroundLayerNum() = 0;
    virtual void refresh() = 0;
    // Where the layer's row stands on screen (its top-left, y down); false
    // when the row is not shown.
    virtual bool getLayerPosition(int layer, int& x, int& y) = 0;
    // The document went: the rows go with it.
    virtual void clearLayerItems() = 0;
    // The pane window's scale factor (2 on a high-density screen).
    virtual float scaleFactor() const { return 1.0f; }
    // A hot key changed the command's label: its button's tooltip follows.
    virtual void updateButtonTooltip(unsigned) {}
    // A flipbook's frames are shown (or a canvas again): the pane lays its
    // footer and scroll bar out for the mode when it changed, and disables
    // what a flipbook's frames cannot do.
    virtual void onModeChangedUpdateUI(bool) {}
    virtual void disableOperationInAnimMode(bool) {}
};
