#pragma once

#include <string>
#include <vector>

#include "TpRazereVivaController.h"
#include "qoReference.h"

class ilVQMemoryImg;

// A canvas view controller without a window: a view of a fixed size in
// points with a settable view scale and canvas size, no GL, and a log of the
// redraws, cursors, scroll bars and tool tips asked for.  Serves unit tests,
// the test harness and the tools.  Main thread only.
class TpHeadlessRazereVivaController : public TpRazereVivaController
{
public:
    // A view of width × height points.
    TpHeadlessRazereVivaController(int width, int height, float viewScale = 1);
    ~TpHeadlessRazereVivaController() override;

    // Sends the first resize and makes the tool ring.
    bool init(TpDevuroWindowController* windowController) override;

    void setViewScale(float scale) { m_scale = scale; }
    void setViewSize(int width, int height);
    void setCanvasSize(int width, int height);

    // Serves its canvas image to the eye dropper like the real view.
    bool canSampleCanvas() override { return true; }
    void setCursor() override;
    // Kept, not logged: tests read whether a refused press left it off.
    void setCullingEnabled(bool enabled) override { m_cullingEnabled = enabled; }
    bool isCullingEnabled() override { return m_cullingEnabled; }
    void showToolTip(const qoString::IString& text) override;
    void hideToolTip(bool now) override;
    void setDocumentIsDirty(bool dirty) override;
    void redrawAll() override;
    void redrawAllNoDamage() override;
    void redrawTile(ilTile* tile) override;
    void invalidateTile(ilTile* tile) override;
    void updateWindow() override;
    bool blockRedraw(bool block) override;
    bool isRedrawBlocked() override { return m_redrawBlocked; }
    int width() override { return m_width; }
    int height() override { return m_height; }
    int widthInPixel() override;
    int heightInPixel() override;
    void topLeftCornerScreenCoords(float& x, float& y) override;
    bool isScreenCoordYAxisFlipped() override { return false; }
    // The window starts as the view's frame at the screen origin, opaque.
    void setWindowRectangle(int x, int y, int width, int height) override;
    void getWindowRectangle(int& x, int& y, int& width, int& height) override;
    void getClientRectangle(int& x, int& y, int& width, int& height) override;
    void setWindowVisibility(float alpha) override;
    float getWindowVisibility() override { return m_windowAlpha; }
    // Made as the canvas widget makes it, with the viewer m_viewer and no
    // native view.
    bool GetViewParms(int width, int height, ViewerParms& parms) override;
    // Screen points are view points; the view's lower-left corner is at the
    // screen origin.
    void convertViewportToScreenCoord(float& x, float& y) override;
    void convertScreenCoordToViewport(float& x, float& y) override;
    void getCursorLocation(float& x, float& y) override;
    void getViewSizeNoScrollBars(int& width, int& height) override;
    void getCanvasSize(int& width, int& height) override;
    void* getLayerStackViewer() override { return m_viewer; }
    // Logs the request and returns the next handle of m_nextLayerStack.
    int createNewLayerStack(int width, int height) override;
    void setCanvasImage(ilVQMemoryImg* image) override;
    ilVQMemoryImg* getCanvasImage() override { return m_canvasImage.get(); }
    void setScrollBars(float horizontalPosition, float horizontalSize, float verticalPosition,
                       float verticalSize) override;
    void getScrollBarPositions(float& horizontal, float& vertical) override;
    void getScrollBarSizes(int& horizontal, int& vertical) override;
    bool isViewChangeAllowed() override { return true; }
    // Zooms as the canvas widget's wheel does: with a document, outside a
    // stroke, without the brush-resize tool, and with the zoom flag.
    void onMouseWheel(int x, int y, int steps, bool zoom) override;

    // Every redraw, cursor, tool tip, scroll-bar and window call, in order
    // ("redrawAllNoDamage", "setCursor 33", "setScrollBars 0 0 0 0").
    std::vector<std::string> m_log;
    // The log so far, which is then forgotten.
    std::vector<std::string> takeLog();
    int count(const std::string& entry) const;

    void* m_viewer = nullptr;
    int m_nextLayerStack = 0;
    int m_scrollBarSize = 15;
    float m_cursorX = 0, m_cursorY = 0;

private:
    int m_width;
    int m_height;
    float m_scale;
    int m_canvasWidth = 0;
    int m_canvasHeight = 0;
    bool m_redrawBlocked = false;
    bool m_cullingEnabled = true;
    float m_scrollBars[4] = {0, 0, 0, 0};
    // In points; empty until set, and then the view's frame is the window.
    int m_window[4] = {0, 0, 0, 0};
    bool m_windowSet = false;
    float m_windowAlpha = 1;
    qo::Reference<ilVQMemoryImg> m_canvasImage;
};
