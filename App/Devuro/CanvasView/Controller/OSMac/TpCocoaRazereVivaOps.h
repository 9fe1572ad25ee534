#pragma once

#include <QCursor>
#include <QPointF>
#include <QRect>
#include <QRectF>

struct ilTile;
struct ViewerParms;

// What the macOS canvas view controller needs of the canvas widget: its
// sizes, redraws, coordinate mapping, cursor, the main window's scroll bars
// and dirty mark, and a new engine canvas.  The OpenGL canvas widget
// implements it.  Sizes in points unless named pixels; points have the
// origin at the lower left with y up.  Main thread only.
class TpCocoaRazereVivaOps
{
public:
    virtual ~TpCocoaRazereVivaOps();

    virtual int width() = 0;
    virtual int height() = 0;
    virtual int widthInPixel() = 0;
    virtual int heightInPixel() = 0;
    virtual void redrawAll() = 0;
    virtual void redrawAllNoDamage() = 0;
    virtual void redrawTile(ilTile* tile) = 0;
    virtual void display() = 0;
    // Returns the previous state.
    virtual bool blockRedraw(bool block) = 0;
    virtual bool isRedrawBlocked() = 0;
    // View points to global screen points and back, and the pointer in
    // screen points.
    virtual QPointF mapToScreen(const QPointF& viewPoint) = 0;
    virtual QPointF mapFromScreen(const QPointF& screenPoint) = 0;
    virtual QPointF cursorPosition() = 0;
    // The window's frame, set in screen points; it and the view's bounds
    // read in backing pixels.
    virtual void setWindowRectangle(const QRect& frame) = 0;
    virtual QRectF windowRectangle() = 0;
    virtual QRectF clientRectangle() = 0;
    // The window's opacity, 0 to 1.
    virtual void setWindowOpacity(float alpha) = 0;
    virtual float windowOpacity() = 0;
    // A new parameter record of this view: opaque white canvas and
    // frame-buffer images, the frame buffer width × height (the view's pixel
    // size when either is not positive), this view and its viewer.
    virtual ViewerParms viewParms(int width, int height) = 0;
    virtual void setViewCursor(const QCursor& cursor) = 0;
    // A new engine layer stack of the view's size; -1 for none.
    virtual int createCanvas(int width, int height) = 0;
    // The controls over the canvas move to the viewer of the document now
    // shown.
    virtual void showControlsOn(void* viewer) = 0;
    // A press of the real pointer is in progress.
    virtual bool isMouseDown() = 0;
    // Drops every pending input event of the window.
    virtual void pumpMessages() = 0;
    virtual void setDocumentEdited(bool edited) = 0;
    // The main window's scroll bars.
    virtual void setScrollers(float horizontalPosition, float horizontalSize, float verticalPosition,
                              float verticalSize) = 0;
    virtual void getScrollers(float& horizontalPosition, float& verticalPosition) = 0;
    virtual int scrollerWidth() = 0;
};
