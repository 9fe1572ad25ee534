#pragma once

#include <vector>

#include "CanvasViewPort.h"
#include "TpCanvasViewLink.h"

class TpServiceRegistry;

// The shell's canvas view port over the current canvas view controller.
// Busy guards nest: each end puts back the state its begin found.  The
// viewer's and the tool ring's questions keep the port's absent answers
// until those parts install their own.
class TpCanvasViewAdapter : public CanvasViewPort
{
public:
    bool hasCanvasView() override;
    // The controller's canvas image, top row first.
    QImage canvasImageForPrint() override;
    void beginLayerStackBusy() override;
    void endLayerStackBusy() override;
    bool isLayerStackBusy() override;
    void onFitToView() override;
    bool isRedrawBlocked() override;
    void redrawAll() override;
    void canvasRotate(bool add, float angle) override;
    void setMMIndex(int index) override;
    void setShowMMOnDown(bool show) override;

private:
    // The state each open guard found, innermost last.
    std::vector<bool> m_previousBusy;
};

// How documents and undo steps reach the current controller.
class TpCanvasViewLinkAdapter : public TpCanvasViewLink
{
public:
    bool hasController() override;
    bool isLayerStackBusy() override;
    // The controller's pen down, or the hotkey handler holding a command.
    bool isInputHeld() override;
    void setDocumentIsDirty(bool dirty) override;
    bool isRedrawBlocked() override;
    void blockRedraw(bool block) override;
    void redrawAll() override;
    bool usingInk() override;
    int viewHeight() override;
    void requestRenewCanvasTextures() override;
    void onCanvasResized() override;
    void onActualSize(bool alignTop) override;
    void onFitToView() override;
};

// The canvas view's registration: the port's adapter, the documents' link
// to the controller, and the controller's neighbours of the shell.
void registerCanvasViewAdapters(TpServiceRegistry& registry);
