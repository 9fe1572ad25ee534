#pragma once

#include <QImage>

#include "TpServiceRegistry.h"

class QKeyEvent;
class QTabletEvent;

// The shell's calls into the canvas view: the current canvas view controller
// (TpRazereVivaController::currentRazereVivaController()) with its view, its
// layer-stack viewer and its tool ring, and the layer stack's busy flag.
// Without a current controller every call does nothing and every question
// answers false.
class CanvasViewPort : public TpPort
{
public:
    // Whether there is a current canvas view controller.
    virtual bool hasCanvasView();
    // What the canvas view shows, as it prints; null without a view.
    virtual QImage canvasImageForPrint();
    // The two halves of the TpLayerStackBusy guard, and whether the layer
    // stack is busy.
    virtual void beginLayerStackBusy();
    virtual void endLayerStackBusy();
    virtual bool isLayerStackBusy();

    // Fits the canvas into the view (onFitToView()); whether the view's
    // redrawing is blocked; redraws the whole canvas (redrawAll()).
    virtual void onFitToView();
    virtual bool isRedrawBlocked();
    virtual void redrawAll();

    // canvasRotate(add, angle): turns the view by the angle, added when add
    // is true, when rotating is enabled.
    virtual void canvasRotate(bool add, float angle);
    // Which marking menu opens on the next pen down, and whether one does.
    virtual void setMMIndex(int index);
    virtual void setShowMMOnDown(bool show);

    // The layer-stack viewer (TpLSVBase) and its coordinates overlay.
    virtual bool hasViewer();
    virtual bool isCoordsOverlayShown();
    virtual void showCoordsOverlay(bool show);

    // The view's tool ring (TpDevuroZavedu, of the on-canvas controls): its
    // nub (collapsed) and left-handed flags and its hotspot overlay.
    virtual bool hasZavedu();
    virtual bool isNub();
    virtual bool isLeftHanded();
    virtual bool isHotspotOverlayShown();
    virtual void showHotspotOverlay(bool show);
    // TpDevuroZavedu::setNubMode(collapsed): collapses or expands the ring.
    virtual void setNubMode(bool collapsed);

    // The key handling of the current controller
    // (TpMacRazereVivaController::handleKeyEvent), which drives the hotkey
    // handler; whether it took the key.  False without a controller.
    virtual bool handleKeyEvent(QKeyEvent& event);

    // ---- the tablet manager (TpCocoaTabletManager) ---------------------------
    // Made once at start-up with its pressure range reset; released at the end.
    virtual void tabletStartup();
    virtual void tabletShutdown();
    // A tablet point or proximity event; whether the manager took it.
    virtual bool handleTabletEvent(QTabletEvent& event);

    // ---- touch devices (TpMultiTouchMgr) -------------------------------------
    virtual void connectTouchDevices();
    virtual void disconnectTouchDevices();
    // The touch-gesture interpreter's suspend and resume: two-finger
    // gestures act only while the main window is active.
    virtual void suspendGestures();
    virtual void resumeGestures();
};

// Marks the layer stack busy for its lifetime, or until stop().
class TpLayerStackBusy
{
public:
    TpLayerStackBusy() { tpPort<CanvasViewPort>().beginLayerStackBusy(); }
    ~TpLayerStackBusy() { stop(); }
    // Puts back the state the guard found; once only.
    void stop()
    {
        if (m_stopped)
            return;
        m_stopped = true;
        tpPort<CanvasViewPort>().endLayerStackBusy();
    }
    TpLayerStackBusy(const TpLayerStackBusy&) = delete;
    TpLayerStackBusy& operator=(const TpLayerStackBusy&) = delete;

private:
    bool m_stopped = false;
};
