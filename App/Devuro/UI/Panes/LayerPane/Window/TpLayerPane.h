#pragma once

#include "TpLayerPaneView.h"
#include "TpVerticalResizablePane.h"
#include "TpLayerPaneController.h"
#include "qoRTBSignalBase.h"
#include "qoReference.h"

class TpLayerItem;
class TpLayerPaneFooterLayout;
class TpLayersLayout;
class TpPaneScrollBar;

namespace qoUI {
class Cursor;
class EditBox;
class ScrollBar;
class Timer;
class WheelEvent;
class WindowLayout;
class WindowLayoutItem;
} // namespace qoUI

// The layer pane: a resizable pane docked at the main window's edge whose
// content is the list of the shown stack's rows under the title.  It fits
// its height to the rows (between 182 and 820 points, the top edge kept),
// hands presses on the rows to them, and is the view through which the
// layer pane's controller refreshes it.  A press on a row's opacity gauge
// drags its opacity, recorded once at the end; a press on its move handle
// drags the selected layers, marking the drop place, and the reorder runs
// at the next timer pass after the release; held above or below the pane
// the drag scrolls the list a row every 0.1 s.  With more rows than the
// pane holds the list shows a part of itself, moved by the scroll bar
// beside it and the wheel, and rows half out of it are drawn cut to it.
// Nothing is laid out, drawn, scrolled or reordered while the canvas view
// reports the layer stack busy.
class TpLayerPane : public TpVerticalResizablePane, public TpLayerPaneView
{
public:
    static constexpr int kWidth = 200;
    static constexpr int kMinHeight = 182;
    static constexpr int kMinAnimHeight = 234;
    static constexpr int kMaxWidth = 450;
    static constexpr int kMaxHeight = 820;
    static constexpr int kTitleHeight = 19;
    static constexpr int kBottomHeight = 13;
    static constexpr int kCornerRadius = 5;
    // The scroll bar and its margins beside the rows.
    static constexpr int kScrollBarRoom = 16 + 3;
    static constexpr double kAutoScrollInterval = 0.1;

    TpLayerPane();
    ~TpLayerPane() override;

    // The pane manager makes the one layer pane on its first request.
    static void registerPane();

    TpLayersLayout* list() const { return m_list; }
    // The bar of layer controls under the title; null in a flipbook's frames.
    TpLayerPaneFooterLayout* footer() const { return m_footer; }
    TpPaneScrollBar* scrollBar() const { return m_scrollBar.get(); }
    bool isLayerStackBusy() const;
    // The height the pane takes besides its rows: the title, the bottom and
    // the footer.
    int calculateNoScrollHeight() const;

    // ---- TpLayerPaneView ----------------------------------------------------------
    bool isVisible() const override;
    // The window's scale, which the row pictures are drawn at.
    float scaleFactor() const override;
    qo::vector<int> getMultiSelectedLayer() override;
    bool isMultiLayerSelected() override;
    bool onSelectMultiLayer(int layer) override;
    bool onToggleSelected(int layer, int stack) override;
    // Rebinds the rows and fits the pane's height to them.
    void updateAllLayout(bool force) override;
    void refreshLayersLayout() override;
    void updateActiveLayer() override;
    void updateSelectedLayer() override;
    void updateThumbnail() override;
    void updateBackgroundLayer() override;
    void updateForeGroundLayerNum() override;
    void refresh() override;
    bool getLayerPosition(int layer, int& x, int& y) override;
    void clearLayerItems() override;
    void updateButtonTooltip(unsigned command) override;
    // The footer goes in a flipbook's frames and comes back after; the rows
    // show or hide their colour labels for the mode.
    void onModeChangedUpdateUI(bool resize) override;
    void disableOperationInAnimMode(bool anim) override;

    // ---- the pane ---------------------------------------------------------------------
    void onInit() override;
    void onWindowCreated(qoUI::Window* window) override;
    void handleMoveDone(qoUI::Window* window) override;
    void processSizeChange(const qoUI::Rectangle& frame) override;
    // The item under the pointer becomes the hover item; one it leaves is
    // told so.
    bool handleHitOverOnItem(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* item) override;
    bool handleHitLeaveItem(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item) override;
    // A press on a row or one of its items goes to it.
    bool handleMousePress(qoUI::MouseEvent& event) override;
    bool handleMouseMove(qoUI::MouseEvent& event, bool dragging) override;
    bool handleMouseRelease(qoUI::MouseEvent& event) override;
    // An opacity drag whose release never came is committed here.
    bool onLeave() override;
    bool onUpdate(qoUI::WindowUpdateContext* ctx, qoUI::WindowLayoutItem* item) override;
    // A pass that finds the rows no longer matching the stack relays them
    // out first, and redraws the pane at its end.
    bool onVisitBegin(qoUI::ILayoutItemVisitContext* ctx) override;
    void onVisitEnd(qoUI::ILayoutItemVisitContext* ctx) override;
    // A row half out of the list's shown part is redrawn and drawn only
    // inside it.
    void updateItem(qoUI::WindowLayoutItem* item, bool displayNow, bool wholeWindow) override;
    bool onCalcItemDrawRects(qoUI::WindowUpdateContext* ctx, const qoUI::WindowLayoutItem* item,
                             qo::vector<qoUI::Rectangle>& out) override;
    // An item of the list that lies partly outside the part it shows.
    bool partialDisplay(const qoUI::WindowLayoutItem* item) const;
    // The scroll bar takes the pointer over it, and the wheel.
    bool handleMouseEvent(qoUI::MouseEvent& event) override;
    bool handleMouseWheel(qoUI::WheelEvent& event) override;

    // ---- scrolling ------------------------------------------------------------------
    // The bar's value (0 the top rows, 1 the bottom ones) shows that part.
    void onSliderScroll(qoUI::ScrollBar* bar, double value);
    // The bar follows the part the list shows.
    void updateScrollBar();
    // The auto-scroll timer's slot: a row toward the pointer held above or
    // below the pane during a drag, until the end of the list.
    void onScroll(qoUI::Timer* timer);
    bool isAutoScrolling() const { return m_scrollUp || m_scrollDown; }
    qoUI::Cursor* previewCursor() const { return m_previewCursor.get(); }

    // ---- the drags ----------------------------------------------------------------------
    bool isMovingLayers() const { return m_moving; }
    bool isDraggingOpacity() const { return m_opacityDragging; }
    int dropDestination() const { return m_dropDestination; }
    TpLayerPaneController::MOVE_LAYER_STATUS dropStatus() const { return m_dropStatus; }
    // The reorder after a drop; the reorder timer's slot.
    void onReorderLayer(qoUI::Timer* timer);
    // At the main window's right edge, vertically centred, inside the work
    // area; a stored top-left corner that puts the pane on a screen wins.
    bool getDefaultPosition(qoLinear::Point2& out) const override;
    int getDefaultDockPos() const override;

private:
    void initItems();
    // The footer's height with its margins while it is shown, else 0.
    int footerSpace() const;
    // The footer shows the current layer's blend mode and opacity.
    void showCurrentLayerInFooter();
    // The gauge's value at the point (0 at its bottom edge, 1 at its top),
    // shown on the active row; -1 without an active row.
    float updateTransparency(qoUI::WindowLayoutItem* gauge, const qoLinear::Point2& point);
    bool startOpacityDrag(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* gauge);
    // Records the dragged opacity as one action and ends the drag.
    void commitOpacityDrag();
    bool startMoveLayers(TpLayerItem& row, qoUI::MouseEvent& event);
    // The drop place under the drag point, marked on the rows.
    void moveLayer();
    // The room the list has under the title.
    int listRoom(const qoUI::Rectangle& frame) const;
    // The list's shown part for the room, keeping its distance from the top.
    void fitListToRoom(const qoUI::Rectangle& frame);
    void endMoveLayers();
    // The pointer is over a row's move handle or a group's folder.
    bool overHandItem(const qoLinear::Point2& at);

    bool m_initialized = false;
    qo::Reference<qoUI::WindowLayout> m_container;
    TpLayersLayout* m_list = nullptr; // owned through the container
    TpLayerPaneFooterLayout* m_footer = nullptr; // in the container, null while out
    qo::Reference<TpLayerPaneFooterLayout> m_footerRef;
    qo::Reference<qoUI::EditBox> m_opacityBox;
    qo::Reference<TpPaneScrollBar> m_scrollBar;
    qo::Reference<qoUI::Timer> m_reorderTimer;
    qo::Reference<qoUI::Timer> m_scrollTimer;
    qo::Reference<qoUI::Cursor> m_previewCursor;
    qoRTB::SignalClient m_timers;
    qoUI::WindowLayoutItem* m_opacityGauge = nullptr; // an item of the tree while dragging
    qoLinear::Point2 m_dragPoint;
    int m_dropDestination = -1;
    TpLayerPaneController::MOVE_LAYER_STATUS m_dropStatus = TpLayerPaneController::kMoveNone;
    bool m_moving = false;
    bool m_opacityDragging = false;
    bool m_scrollUp = false;
    bool m_scrollDown = false;
    bool m_synced = false;
};
