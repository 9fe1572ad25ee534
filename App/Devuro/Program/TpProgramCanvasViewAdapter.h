#pragma once

#include "TpCanvasViewAdapter.h"

// The canvas view port as the program has it: the view's adapter, with the
// tablet manager started and shut down with the shell (the manager watches
// the application's events itself, so the shell hands it none), the current
// controller's layer-stack viewer and keys, the program's tool ring, and the
// Qt touch surfaces, which connect only when the shell says so.
class TpProgramCanvasViewAdapter : public TpCanvasViewAdapter
{
public:
    void tabletStartup() override;
    void tabletShutdown() override;

    bool hasViewer() override;
    bool isCoordsOverlayShown() override;
    void showCoordsOverlay(bool show) override;

    bool hasZavedu() override;
    bool isNub() override;
    bool isLeftHanded() override;
    bool isHotspotOverlayShown() override;
    void showHotspotOverlay(bool show) override;
    void setNubMode(bool collapsed) override;

    // Whichever widget has the keyboard focus.
    bool handleKeyEvent(QKeyEvent& event) override;

    void connectTouchDevices() override;
    void disconnectTouchDevices() override;
    void suspendGestures() override;
    void resumeGestures() override;
};
