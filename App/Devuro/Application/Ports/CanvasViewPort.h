#pragma once

#include <QImage>

#include "TpServiceRegistry.h"

// The shell's calls into the canvas view: the current canvas view controller
// with its view, and the layer stack's busy flag.
class CanvasViewPort : public TpPort
{
public:
    // TpRazereVivaController::currentRazereVivaController() with a canvas view.
    virtual bool hasCanvasView();
    // What the canvas view shows, as it prints; null without a view.
    virtual QImage canvasImageForPrint();
    // The two halves of the TpLayerStackBusy guard.
    virtual void beginLayerStackBusy();
    virtual void endLayerStackBusy();
};

// Marks the layer stack busy for its lifetime.
class TpLayerStackBusy
{
public:
    TpLayerStackBusy() { tpPort<CanvasViewPort>().beginLayerStackBusy(); }
    ~TpLayerStackBusy() { tpPort<CanvasViewPort>().endLayerStackBusy(); }
    TpLayerStackBusy(const TpLayerStackBusy&) = delete;
    TpLayerStackBusy& operator=(const TpLayerStackBusy&) = delete;
};
