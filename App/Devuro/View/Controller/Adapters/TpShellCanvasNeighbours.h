#pragma once

#include "TpCanvasNeighbours.h"
#include "ilVQMemoryImg.h"
#include "qoReference.h"

// The canvas view controller's neighbours as the shell answers them: the
// canvas's keys go to the application's hotkey handler, and a document fills
// its stack through its own opening (new, opened or restored).  The other answers
// stay those of TpCanvasNeighbours until their parts come up; whoever
// installs neighbours for them derives from this class.
class TpShellCanvasNeighbours : public TpCanvasNeighbours
{
public:
    bool isHotkeyEnabled(int key) override;
    bool isHotkeyUpEnabled(int key) override;
    bool isMomentaryCommand(int key) override;
    bool allowRepeat(int key) override;
    bool stopHotkey() override;
    void onInstantaneous(int key) override;
    void onMomentaryDown(int key) override;
    void onMomentaryUp(int key) override;
    // The document's mobile size option then follows the canvas it opened.
    ilVQMemoryImg* populateLayerStack(TpDevuroDocument& document, int stack, bool& updateImagePlanes) override;

private:
    // The canvas image handed to the controller, held until the next one.
    qo::Reference<ilVQMemoryImg> m_canvasImage;
};
