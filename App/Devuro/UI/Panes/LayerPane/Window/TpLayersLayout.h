#pragma once

#include "TpLayerPaneController.h"
#include "qoCString.h"
#include "qoReference.h"
#include "qoUIRectangle.h"
#include "qoUIWindowLayout.h"
#include "qoVector.h"

class TpBackgroundLayerLayout;
class TpLayerGroupFolderItem;
class TpLayerItem;
class TpLayerLayout;
class TpLayerPane;

// The list of the layer pane: one row per layer of the shown stack, the
// topmost layer at the top, stacked upward (the first row lowest).  Rows
// come from a pool that only grows and are bound anew on every full
// refresh; the list keeps the active row and the multi-selection, and
// answers the pane's height questions.  Under the rows lies the background
// row.  When the pane has less room than the rows need, the list shows the
// part of itself in its visible rectangle (list coordinates, y up from the
// background row's bottom) and scrolls it a row at a time; rows wholly
// outside it take no room and no pointer.  Layer indices are the engine's:
// layer i is shown by row i - 1.  A flipbook's frames show instead the rows
// of its background stack and over them those of its foreground stack,
// filled up to two with rows of no layer, each row acting on its own stack.
class TpLayersLayout : public qoUI::WindowLayout
{
public:
    static constexpr int kRowHeight = 66;
    static constexpr int kDefaultRowWidth = 172;
    static constexpr int kRowStep = kRowHeight + 1; // a row and its bottom margin
    static constexpr int kPoolStart = 6;

    // The pane may be null (tests of the list alone).
    TpLayersLayout(const qoString::CString& name, TpLayerPane* pane);
    ~TpLayersLayout() override;

    TpLayerPane* pane() const { return m_pane; }
    int rowWidth() const { return m_rowWidth; }
    void setRowWidth(int width) { m_rowWidth = width; }

    // ---- building ----------------------------------------------------------------
    // Binds the rows to the shown stack; with onlyUpdateRows the rows only
    // follow their layers.  The multi-selection survives unless the
    // controller asks to clear it or the number of layers changed.
    void refresh(bool onlyUpdateRows);
    // The rows of a flipbook's background and foreground stacks.
    void refreshAnimaLayout();
    // Binds pool rows from poolStart on to the stack's layers; their number.
    int addLayerItems(int stack, int poolStart);
    void clearLayoutItem();
    const qo::vector<qo::Reference<TpLayerItem>>& rows() const { return m_layerItems; }
    TpBackgroundLayerLayout* backgroundRow() const { return m_backgroundLayout.get(); }
    void updateBackgroundLayer();
    int poolSize() const { return int(m_layerItemPool.size()); }

    // ---- questions -------------------------------------------------------------
    // With recount, the shown stack's layer count is read again.
    int getLayerNum(bool recount);
    int getActiveLayerIndex() const { return m_activeLayerIndex; }
    TpLayerItem* getActiveLayer() const;
    TpLayerItem* getLayer(int index) const;
    bool isMultiSelected() const { return m_multiSelected; }
    // The selected rows' layers, ascending; the current layer alone while
    // the engine holds a temporary layer.
    qo::vector<int> getMultiSelectedLayer() const;
    int getOneLayerHeight() const { return kRowStep; }
    // The whole list's height with the background row (one row step for
    // the rows when there are none); the height of the rows of layers 1 to
    // count.
    int getFullHeight();
    // A flipbook's rows, at least three, with the background row.
    int getFullAnimHeight() const;
    int getNumberLayerHeight(int count) const;
    int getFullCachedHeight() const { return m_fullHeight; }
    // From the list's top to the top edge of the layer's row.
    int heightFromTopToAssignedLayer(int index) const;

    // ---- the part shown ------------------------------------------------------------
    // The rectangle shown; the whole list while it fits.
    qoUI::Rectangle getVisibleRect() const;
    bool isScrolled() const { return m_visibleRect.height() > 0; }
    // The height of the list above the rectangle shown.
    int getVisibleRectTopSpan() const { return isScrolled() ? m_visibleRectTopSpan : 0; }
    // The topmost layer whose row shows at least in part.
    int getTopVisibleLayerIndex();
    // Shows the rectangle; a rectangle the whole list fits in shows it all.
    void setVisibleRect(const qoUI::Rectangle& rect);
    // One row step toward the lower or the higher layers, held at the ends;
    // whether the shown part moved.
    bool scrollDown();
    bool scrollUp();
    // The rows no longer match the stack; by more than two layers.
    bool needSyncLayout() const;
    bool needForceRefresh() const;

    // ---- the user ----------------------------------------------------------------
    // Asks the controller to make the layer current; whether it was not.
    bool changeActiveLayer(int index);
    bool changeAnimActiveLayer(int stack, int index);
    // The current layer changed: the active mark and the selection follow.
    void updateActiveLayer(int index);
    // In a flipbook's frames: the active row of the stack's layer.
    void updateActiveLayer(int stack, int index);
    // The rows of the foreground show the active frame's number.
    void updateFrameNum();
    // Selects the rows from the active one to the layer's.
    bool onSelectMultiLayer(int index);
    // Flips the row of the layer; false outside the rows.
    bool onToggleSelected(int index, int stack);
    // The number of selected rows; one makes its layer current.
    int calcMultiSelectedNum();
    void setCtrlPressed(bool pressed) { m_ctrlPressed = pressed; }
    // The row being dragged, and the drop mark it shows where it would go:
    // on the row of the layer, or for the bottom of the stack under the
    // lowest row; none where the controller refuses the drop.
    void setDragLayerIndex(int index) { m_dragLayerIndex = index; }
    void moveLayerTo(int index, TpLayerPaneController::MOVE_LAYER_STATUS status);
    void updateLayer(TpLayerItem* row);

private:
    static constexpr int kAnimRows = 3;
    static constexpr int kForegroundRows = 2;

    int shownStack() const;
    int numLayers() const;
    // Whether the layer's row takes room: not the temporary layer, not in a
    // collapsed group.
    bool rowShown(int index, int stack) const;
    void layOut();
    // The rows and the background row at their places for the shown part.
    void placeRows();
    // The next row of its pool not yet taken, the pool grown when it has none.
    TpLayerLayout* takeRow(bool group, int& layersTaken, int& groupsTaken);
    // The layer pool holds at least count rows.
    void growLayerPool(int count);
    // The row of the stack's layer, the last one when several are.
    TpLayerItem* rowOf(int index, int stack) const;
    void redrawList();

    TpLayerPane* m_pane; // not owned: the pane owns the list
    qo::vector<qo::Reference<TpLayerItem>> m_layerItems;
    qo::vector<qo::Reference<TpLayerLayout>> m_layerItemPool;
    qo::vector<qo::Reference<TpLayerGroupFolderItem>> m_groupItemPool;
    qo::Reference<TpBackgroundLayerLayout> m_backgroundLayout;
    qoUI::Rectangle m_visibleRect; // empty: the whole list shows
    int m_visibleRectTopSpan = 0;
    int m_topVisibleLayerIndex = 1;
    int m_rowWidth = kDefaultRowWidth;
    int m_layerCount = 0;
    int m_endViewIndex = -1;
    int m_fullHeight = 0;
    int m_activeLayerIndex = -1;
    int m_activeLayerStack = -1;
    int m_dragLayerIndex = -1;
    bool m_multiSelected = false;
    bool m_ctrlPressed = false;
};
