#pragma once

#include <memory>

#include "TpStandInWindowController.h"

class TpCocoaRazereViva;
class TpMacRazereVivaController;

// Stand-in: the stand-in main window with the canvas widget as its content
// and the canvas view controller over it, so that the program shows a
// canvas.  Until a document is attached the widget shows its first, white
// canvas.  The main window's own controller (with the file workflow) removes
// it by installing its own window controller port.
class TpProgramCanvasWindow : public TpStandInWindowController
{
public:
    TpProgramCanvasWindow();
    ~TpProgramCanvasWindow() override;

    bool init() override;

private:
    TpCocoaRazereViva* m_canvas = nullptr; // the window's
    std::unique_ptr<TpMacRazereVivaController> m_controller;
};

// Makes the stand-in.
class TpProgramCanvasWindowPort : public WindowControllerPort
{
public:
    std::unique_ptr<TpShellWindowController> create() override;
};
