#pragma once

#include <memory>

#include <QCursor>
#include <QList>
#include <QUrl>

#include "TpRazereVivaController.h"
#include "qoReference.h"

class QKeyEvent;
class TpCocoaRazereVivaOps;
class qoCocoaToolTip;

// The canvas view controller of the Qt canvas widget: sizes, redraws and
// coordinates through the widget, the 43 canvas cursors, hotkeys from the
// canvas's key events (a lone Alt reaches the hotkey handler 10 ms later,
// unless another key comes first), wheel zoom, the tool manager's synthetic
// pen, and which dropped files are accepted.  Main thread only.
class TpMacRazereVivaController : public TpRazereVivaController
{
public:
    static const int kCursorCount = 43;
    static const int kAltDelayMilliseconds = 10;

    TpMacRazereVivaController();
    ~TpMacRazereVivaController() override;

    // The canvas widget; until it is set the forwarding operations answer zeros.
    void setView(TpCocoaRazereVivaOps* view) { m_view = view; }
    // False without a view; else the first resize, the tool ring and the cursor.
    bool init(TpDevuroWindowController* windowController) override;

    // ---- keys: whether the event was consumed ----------------------------
    bool handleKeyEvent(const QKeyEvent* event);
    void dispatchALTMsg();
    void onAltTimer(qoUI::Timer* timer) { dispatchALTMsg(); (void)timer; }
    bool isAltPending() const { return m_altPending; }

    bool canSampleCanvas() override { return true; }

    // ---- cursors --------------------------------------------------------------
    void setCursor() override;
    const QCursor& currentCursor() const { return m_cursor; }

    // ---- the synthetic pen and drops ------------------------------------------
    void onFakePenDown(const TpPenEvent& event);
    void onFakePenUp(const TpPenEvent& event);
    bool isFakeMouseDown();
    // The local files of a drop's addresses (qoNSString::localFilePath), by
    // one rule for both: a single brush-set file, or image files that are all
    // readable.
    bool canDropFiles(const QList<QUrl>& urls);
    bool onDropFiles(const QList<QUrl>& urls);
    void pumpMessages();

    // ---- the view ---------------------------------------------------------------
    void setCullingEnabled(bool enabled) override;
    bool isCullingEnabled() override;
    void cullDragMessages() override {}
    void redrawAll() override;
    void redrawAllNoDamage() override;
    void redrawTile(ilTile* tile) override;
    void invalidateTile(ilTile* tile) override { redrawTile(tile); }
    void updateWindow() override;
    bool blockRedraw(bool block) override;
    bool isRedrawBlocked() override;
    void resetPressureRange() override;
    int width() override;
    int height() override;
    int widthInPixel() override;
    int heightInPixel() override;
    void topLeftCornerScreenCoords(float& x, float& y) override;
    // The screen's y grows downwards, the view's upwards.
    bool isScreenCoordYAxisFlipped() override { return true; }
    void setWindowRectangle(int x, int y, int width, int height) override;
    void getWindowRectangle(int& x, int& y, int& width, int& height) override;
    void getClientRectangle(int& x, int& y, int& width, int& height) override;
    void setWindowVisibility(float alpha) override;
    float getWindowVisibility() override;
    bool GetViewParms(int width, int height, ViewerParms& parms) override;
    void convertViewportToScreenCoord(float& x, float& y) override;
    void convertScreenCoordToViewport(float& x, float& y) override;
    void getCursorLocation(float& x, float& y) override;
    void getViewSizeNoScrollBars(int& width, int& height) override;
    void getCanvasSize(int& width, int& height) override;
    // The floating tool tip, made when first shown; hidden at once, or after
    // its hide delay.
    void showToolTip(const qoString::IString& text) override;
    void hideToolTip(bool now) override;
    qoCocoaToolTip* toolTip() const { return m_toolTip.get(); }
    void setDocumentIsDirty(bool dirty) override;
    void* getLayerStackViewer() override;
    int createNewLayerStack(int width, int height) override;
    void showControlsOnViewer() override;
    void setCanvasImage(ilVQMemoryImg* image) override;
    ilVQMemoryImg* getCanvasImage() override;
    void setScrollBars(float horizontalPosition, float horizontalSize, float verticalPosition,
                       float verticalSize) override;
    void getScrollBarPositions(float& horizontal, float& vertical) override;
    void getScrollBarSizes(int& horizontal, int& vertical) override;
    bool isViewChangeAllowed() override { return true; }
    void onMouseWheel(int x, int y, int steps, bool zoom) override;

    // The cursor of an id as it is made: the image with its hot spot, the
    // platform's arrow and resize cursors, blank for 0.
    static QCursor makeCursor(int id);

private:
    void cancelPendingAlt();

    TpCocoaRazereVivaOps* m_view = nullptr;
    std::unique_ptr<QCursor> m_cursors[kCursorCount];
    QCursor m_cursor;
    std::unique_ptr<qoCocoaToolTip> m_toolTip;
    bool m_altPending = false;
    // One-shot; the toolkit's timer, so that tests run it on their clock.
    qo::Reference<qoUI::Timer> m_altTimer;
    // Whether Alt and Shift were down at the last modifier change.
    bool m_altWasDown = false;
    bool m_shiftWasDown = false;
};
