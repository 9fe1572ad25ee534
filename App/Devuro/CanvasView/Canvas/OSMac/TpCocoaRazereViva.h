#pragma once

#include <memory>

#include <QTimer>

#include "TpCanvasPenInput.h"
#include "TpCocoaRazereVivaOps.h"
#include "TpMacGLView.h"
#include "TpNativeCanvasView.h"
#include "qoRTBSignal.h"
#include "qoReference.h"

class TpCanvasWindowScrollers;
class TpCocoaLayerStackView;
class ilVQMemoryImg;
class TpDevuroDocument;
class TpMacRazereVivaController;
class QTouchEvent;
class TpCanvasMessagePump;
class TpLayerStackFrame;
class TpRenderer;

// The canvas widget of the main window: it makes the first engine layer stack
// and the 60 Hz frame timer, draws the canvas through the renderer, the
// engine's frame buffer of the part it shows and the texture grid over that
// buffer, and hands pen, tablet and wheel input to the canvas view
// controller.  The timer fires the engine's timers on their monotonic clock,
// then asks for a frame when one is pending and redraw is not blocked, so at
// most one frame goes out per tick.  Points have the origin at the lower
// left, y up; pixels are points times the device pixel ratio.  Main thread
// only.
class TpCocoaRazereViva : public TpMacGLView, public TpCocoaRazereVivaOps, public TpNativeCanvasView
{
public:
    static const int kTickMilliseconds = 16;

    explicit TpCocoaRazereViva(QWidget* parent = nullptr);
    ~TpCocoaRazereViva() override;

    // Until the controller is set every input is dropped.
    void setController(TpMacRazereVivaController* controller);

    // ---- the controller's operations ------------------------------------------
    int width() override;
    int height() override;
    int widthInPixel() override;
    int heightInPixel() override;
    void redrawAll() override;
    void redrawAllNoDamage() override;
    void redrawTile(ilTile* tile) override;
    void display() override;
    bool blockRedraw(bool block) override;
    bool isRedrawBlocked() override;
    QPointF mapToScreen(const QPointF& viewPoint) override;
    QPointF mapFromScreen(const QPointF& screenPoint) override;
    QPointF cursorPosition() override;
    void setWindowRectangle(const QRect& frame) override;
    QRectF windowRectangle() override;
    QRectF clientRectangle() override;
    void setWindowOpacity(float alpha) override;
    float windowOpacity() override;
    ViewerParms viewParms(int width, int height) override;
    void setViewCursor(const QCursor& cursor) override;
    int createCanvas(int width, int height) override;
    // The viewer that holds the controls is kept until the next one takes
    // them, though its document may have been closed in between.
    void showControlsOn(void* viewer) override;
    bool isMouseDown() override;
    // Lets queued events run; while a replay runs the user's input is
    // swallowed (see TpCanvasMessagePump).
    void pumpMessages() override;
    void setDocumentEdited(bool edited) override;
    // The scroll bars of the window holding the widget, when it has them.
    void setScrollers(float horizontalPosition, float horizontalProportion, float verticalPosition,
                      float verticalProportion) override;
    void getScrollers(float& horizontalPosition, float& verticalPosition) override;
    int scrollerWidth() override;

    // ---- the viewer's redraws -----------------------------------------------------
    void damageRegion(const ilTile& tile, bool now) override;
    int widthInPixel() const override;
    int heightInPixel() const override;

    // ---- the frame ----------------------------------------------------------------
    // One tick of the frame timer; tests call it on their own clock.  While
    // a replay runs the engine timers wait.
    void timerUpdate();
    // Frames drawn, and frames asked for by ticks (each at most one per tick).
    int framesDrawn() const { return m_framesDrawn; }
    bool isFramePending() const { return m_pending; }
    // The engine stack the view made first; -1 before.
    int firstLayerStack() const { return m_firstStack; }
    float viewScale() const { return float(devicePixelRatioF()); }

    // The window became the active one: the start-up popups that wait for
    // it appear, or are armed again.  During a replay or a harness run they
    // are logged and keep their default.
    void onBecomeKeyWindow();

    // ---- the Edit menu ----------------------------------------------------------------
    enum class EditAction { Undo, Redo, Cut, Copy, CopyMerged, Paste, Delete, SelectAll };
    // Through the menu manager; nothing without one.
    void performEditAction(EditAction action);
    // The menu manager's test for the item; copy merged is always enabled,
    // every item disabled without a menu manager.
    bool isEditActionEnabled(EditAction action);

    // ---- printing -------------------------------------------------------------------
    // Asks for a printer and prints the canvas on one page.
    void print();
    // The document's file name, else "Untitled".
    QString printJobTitle() const;

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    bool event(QEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Keys go to the controller's key handling (hotkeys, modifiers).
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Local files are dropped as the controller decides.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Two-finger gestures: the points go to the touch surfaces with the view
    // as it is now.
    void touchEvent(const QTouchEvent& event);
    // The eraser end came into or left proximity.
    void tabletPointerChanged();
    // A frame at once when a tick has passed since the last one, else at
    // the next tick (and none while redraw is blocked).
    void requestFrame();
    // The frame follows the pen sample that painted: a stroke's damage is
    // drawn at once when the throttle allows, without waiting for the
    // engine's timed screen update.
    void followPenInput();
    // The stack drawn: the current document's, else the first one made here.
    int shownLayerStack() const;
    // The frame buffer holds the part of the canvas the view shows, scaled
    // but not turned.  A new one is made, handed to the engine and damaged
    // whole only when that part or the view's size changed.
    ilVQMemoryImg* sizeFrameBuffer(TpCocoaLayerStackView& viewer, int stack, int w, int h);
    bool isCurrentLayerStack() const;
    TpCanvasWindowScrollers* windowScrollers();

    TpMacRazereVivaController* m_controller = nullptr;
    std::unique_ptr<TpCanvasPenInput> m_penInput;
    std::unique_ptr<TpRenderer> m_renderer;
    std::unique_ptr<TpLayerStackFrame> m_frame;
    std::unique_ptr<TpCanvasMessagePump> m_pump;
    int m_rendererStack = -1;
    // What the renderer was made for: a stack number comes again for another
    // document once a document is released, so both are compared.
    TpDevuroDocument* m_rendererDocument = nullptr;
    const TpCocoaLayerStackView* m_rendererViewer = nullptr;
    qo::Reference<TpCocoaLayerStackView> m_controlsViewer;
    QTimer m_timer;
    int m_firstStack = -1;
    bool m_pending = false;
    // Ticks since the last frame went out; a new canvas may draw at once.
    static const int kTicksAfterCanvas = 1000;
    int m_ticksSinceFrame = kTicksAfterCanvas;
    bool m_eraseAll = false;
    bool m_pointerIsEraser = false;
    int m_framesDrawn = 0;
    int m_wheelRemainder = 0;
    qoRTB::SignalClient m_tabletClient;
};
