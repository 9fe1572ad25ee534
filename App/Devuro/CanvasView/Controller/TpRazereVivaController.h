#pragma once

#include "PaintColor.h"
#include "qoIString.h"
#include "qoPreferenceResetEventHandler.h"
#include "qoRTBSignal.h"
#include "qoReference.h"

class ilVQMemoryImg;
struct ilTile;
class TpDevuroDocument;
class TpDevuroWindowController;
class TpPenEvent;
class TpScrollBarMessage;
struct ViewerParms;

namespace qoUI {
class Timer;
}

// The controller of the main window's canvas view.  Every pen sample of the
// view enters here and goes to the first taker: the tool ring, an executing
// eye dropper, the marking menu, the symmetry manipulator, the pads and the
// straight-line shape tools, and otherwise the tool manager's pen signals.
// It also moves the view (pan, zoom, rotate, fit, actual size, scroll bars,
// free transform), attaches a document, keeps the canvas-view preferences
// and the start-up brush and colour, and blocks all input while a task works
// on the layer stack.  Whatever needs the window system is a virtual
// operation of the platform subclass; the last controller made is the
// current one.  Main thread only.
class TpRazereVivaController : public qoPreferenceResetEventHandler
{
public:
    // The platform controller of the canvas widget (made by ViewControllerMac).
    static TpRazereVivaController* create();
    // Null before the first controller and after it is gone.
    static TpRazereVivaController* currentRazereVivaController() { return s_currentController; }

    TpRazereVivaController();
    virtual ~TpRazereVivaController();
    TpRazereVivaController(const TpRazereVivaController&) = delete;
    TpRazereVivaController& operator=(const TpRazereVivaController&) = delete;

    // Bit 1 resets "Show Brush Cursor" and "AutoCollapse"; bit 8 the window
    // and layer-pane preferences.
    void OnToResetData(qoPersistentData::PrefResetType type) override;
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;

    virtual bool init(TpDevuroWindowController* windowController) = 0;

    // ---- pen input (canvas-view points, the view scale inside) -------------
    void onPenDown(const TpPenEvent& event);
    void onPenDrag(const TpPenEvent& event);
    void onPenUp(const TpPenEvent& event);
    void onPenMoveInAir(const TpPenEvent& event);
    void onPenFlip();
    void onPenUnflip();
    bool shapeToolHandlePenDown(const TpPenEvent& event);
    bool shapeToolHandlePenDrag(const TpPenEvent& event);
    bool shouldHandleRightMouseDown();
    virtual void onRightMouseDown(const TpPenEvent& event);
    bool isPenDown() const { return m_penDown; }
    bool isPenFlipped() const { return m_penFlipped; }

    // ---- cursors, tool tips, warnings -------------------------------------
    // With the pen down an unchanged id does nothing; with the pen up the
    // cursor is applied again.
    void setCurrentCursor(int id);
    int currentCursorId() const { return m_currentCursor; }
    virtual void setCursor() {}
    virtual void showToolTip(const qoString::IString& text) = 0;
    virtual void hideToolTip(bool now) = 0;
    // Modal warnings; during a replay they are logged and the replay goes on.
    virtual void warnCurrentBrushIsInvalid();
    virtual void warnEmptyLayer();
    virtual void warnEraserIsInvalid();
    virtual void warnTransparencyBrushIsInvalid();

    // ---- start-up choices -----------------------------------------------------
    unsigned int initialBrushId() const;
    void setInitialBrushId(unsigned int id);
    // Opaque, with near-0 and near-1 components snapped; white becomes black.
    PaintColor initialColor();
    void setInitialColor(const PaintColor& colour);
    // Clamped in place to 0 to 180 (hue) and 0 to 100.
    float initialColorJitterH();
    float initialColorJitterS();
    float initialColorJitterL();
    void setInitialColorJitterH(float jitter);
    void setInitialColorJitterS(float jitter);
    void setInitialColorJitterL(float jitter);
    int initialTavixId() const;
    int initialTavixGroupId() const;
    void setInitialTavixId(int group, int id);

    // ---- colour -------------------------------------------------------------
    // The transparent colour turns eraser mode on and keeps the last colour.
    void setLastColor(const PaintColor& colour);
    PaintColor getLastColor() const { return m_lastColor; }
    PaintColor getCurrentColor() const;
    bool isEraserMode() const { return m_eraserMode; }

    // ---- tool ring and marking menu -------------------------------------------
    // Makes the tool ring and hands the start-up brush, jitter and nub
    // actions to the playback manager.
    void createZavedu();
    void OnAppShutdown();
    virtual void setZaveduState(bool nub, bool fullScreen, bool leftHanded);
    // 0 to 6; anything else is ignored.
    void setMMIndex(int index);
    int getMMIndex() const { return m_mmIndex; }
    void setShowMMOnDown(bool show) { m_showMMOnDown = show; }
    bool getShowMMOnDown() const { return m_showMMOnDown; }

    // ---- document and busy state ------------------------------------------------
    // create: a new engine layer stack filled from the document.  True.
    bool setDocument(TpDevuroDocument* document, bool unused, bool create, bool unused2 = false,
                     bool unused3 = false);
    TpDevuroDocument* document() const { return m_document; }
    virtual void setDocumentIsDirty(bool) {}
    // Returns the previous state; clearing refreshes the undo buttons.
    virtual bool setLayerStackBusy(bool busy, bool unused);
    bool isLayerStackBusy() const { return m_layerStackBusy; }

    // ---- the view -------------------------------------------------------------
    virtual void setCullingEnabled(bool) {}
    virtual bool isCullingEnabled() { return true; }
    virtual void cullDragMessages() {}
    virtual void redrawAll() = 0;
    virtual void redrawAllNoDamage() = 0;
    virtual void redrawTile(ilTile* tile) = 0;
    virtual void invalidateTile(ilTile* tile) = 0;
    virtual void updateWindow() = 0;
    // Returns the previous state.
    virtual bool blockRedraw(bool block) = 0;
    virtual bool isRedrawBlocked() = 0;
    virtual void resetPressureRange() {}
    virtual bool usingInk() { return false; }
    // In points, and in backing pixels.
    virtual int width() = 0;
    virtual int height() = 0;
    virtual int widthInPixel() { return width(); }
    virtual int heightInPixel() { return height(); }
    // Backing pixels per point; 1 for a view of no width.
    virtual float viewScale();
    // The eye dropper may read the displayed canvas through this controller:
    // true for a controller that shows the canvas image.
    virtual bool canSampleCanvas() { return false; }
    virtual void topLeftCornerScreenCoords(float& x, float& y) = 0;
    virtual bool isScreenCoordYAxisFlipped() = 0;
    // The window's frame is set in screen points and read back, like the
    // view's bounds (the client rectangle), in backing pixels.
    virtual void setWindowRectangle(int x, int y, int width, int height) = 0;
    virtual void getWindowRectangle(int& x, int& y, int& width, int& height) = 0;
    virtual void getClientRectangle(int& x, int& y, int& width, int& height) = 0;
    // The window's opacity, 0 to 1.
    virtual void setWindowVisibility(float alpha) = 0;
    virtual float getWindowVisibility() = 0;
    // A new parameter record of the view for a canvas: opaque white canvas
    // and frame-buffer images, the frame buffer width × height (the view's
    // size when either is not positive).  False, and the record unchanged,
    // without a view.
    virtual bool GetViewParms(int width, int height, ViewerParms& parms) = 0;
    virtual void convertViewportToScreenCoord(float& x, float& y) = 0;
    virtual void convertScreenCoordToViewport(float& x, float& y) = 0;
    virtual void getCursorLocation(float& x, float& y) = 0;
    virtual void getViewSizeNoScrollBars(int& width, int& height) = 0;
    virtual void getCanvasSize(int& width, int& height) = 0;
    virtual void* getLayerStackViewer() = 0;
    // The controls over the canvas (tool ring, pads, puck) follow the viewer
    // of the document shown; a view without controls has nothing to move.
    virtual void showControlsOnViewer() {}
    // A new engine layer stack of the view's size; -1 for none.
    virtual int createNewLayerStack(int width, int height) = 0;
    virtual void setCanvasImage(ilVQMemoryImg* image) = 0;
    virtual ilVQMemoryImg* getCanvasImage() = 0;
    virtual void setScrollBars(float horizontalPosition, float horizontalSize, float verticalPosition,
                               float verticalSize) = 0;
    virtual void getScrollBarPositions(float& horizontal, float& vertical) = 0;
    virtual void getScrollBarSizes(int& horizontal, int& vertical) = 0;
    virtual bool isViewChangeAllowed() = 0;
    virtual void onMouseWheel(int x, int y, int steps, bool zoom) = 0;

    // ---- navigation (view pixels) ---------------------------------------------
    virtual void onResized(int width, int height);
    void onCanvasResized();
    void onResetCanvasRotation();
    bool canvasRotate(bool left, float angle);
    void moveCanvas(float dx, float dy);
    void doPan(float dx, float dy);
    void doZoom(float amount, int x, int y);
    virtual void zoomByMouseWheel(int x, int y, int steps);
    virtual void zoomByFactor(float factor, int x, int y);
    void onFitToView();
    void onActualSize(bool alignTop);
    void onScrollBar(const TpScrollBarMessage& message);
    void doScrollBar(const TpScrollBarMessage& message);
    void showScrollBars(bool show);
    void showScrollBarsIfOn();
    void updateScrollBars();
    // Scale, rotation, centre x and y, offset x and y.
    virtual void getXFormState(float& scale, float& rotation, float& centreX, float& centreY, float& offsetX,
                               float& offsetY);
    virtual void onFreeTransformStart();
    virtual void onFreeTransform(float scale, float offsetX, float offsetY, float rotation, float centreX,
                                 float centreY);
    virtual void onFreeTransformEnd(bool redraw);
    virtual void InvXformCoords(float& x, float& y);
    // Negative arguments take the transform's own scale and rotation.
    void _updateZoomAndRotateHUD(float scale, float rotation);
    // The heads-up text for a scale and an angle, rounded half away from zero.
    static qoString::IString zoomAndRotateText(float scale, float rotation);
    void sendViewChanged() { viewChanged.send(); }
    void sendBeginViewChange() { beginViewChange.send(); }
    void sendEndViewChange() { endViewChange.send(); }
    // The canvas widget renews its texture grid over the frame buffer at the
    // next frame after a request (a new canvas, a crop, a turn).
    void requestRenewCanvasTextures() { m_renewCanvasTextures = true; }
    bool isRenewCanvasTexturesRequested() const { return m_renewCanvasTextures; }
    void canvasTexturesRenewed() { m_renewCanvasTextures = false; }
    void onRestoreDisplayFilterTimer(qoUI::Timer* timer);
    bool isFreeTransformActive() const { return m_freeTransformActive; }

    // ---- the preferences the preferences dialog and the panes read ---------------
    int* m_showBrushCursor;
    bool* m_displayLayerThumbnail;
    bool* m_displayLayerTextName;
    bool* m_useScrollBar;
    bool* m_autoCollapse;
    int* m_prefStartPage;
    bool* m_isFullScreen;
    bool* m_isNub;

    qoRTB::SignalVoid resolutionChanged;
    qoRTB::SignalVoid viewChanged;
    qoRTB::SignalVoid beginViewChange;
    qoRTB::SignalVoid endViewChange;

protected:
    // The display-filter switch of the moving operations.
    void switchDisplayFilter();
    // The scroll bars shown or hidden as "UseScrollBar" says.
    void followScrollBars();

    qoRTB::SignalClient m_client;
    int m_currentCursor = 1;
    PaintColor* m_initialColor;
    float* m_initialJitterH;
    float* m_initialJitterS;
    float* m_initialJitterL;
    int* m_initialTavixId;
    int* m_initialBrushId;
    int* m_initialTavixGroupId;
    bool m_renewCanvasTextures = true;
    bool m_penDown = false;
    bool m_penFlipped = false;
    bool m_updatingScrollBars = false;
    TpDevuroDocument* m_document = nullptr;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    int m_mmIndex = 0;
    bool m_showMMOnDown = false;
    float m_lastViewScale = -1;
    bool m_freeTransformActive = false;
    PaintColor m_lastColor{0, 0, 0, 0};
    bool m_eraserMode = false;
    bool m_layerStackBusy = false;
    qo::Reference<qoUI::Timer> m_displayFilterTimer;

private:
    // A modal warning, or a log line during a replay.
    void warn(const wchar_t* title, const wchar_t* message);

    static TpRazereVivaController* s_currentController;
};
