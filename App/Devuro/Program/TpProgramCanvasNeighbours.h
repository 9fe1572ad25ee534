#pragma once

#include "TpOnCanvasCanvasNeighbours.h"

// The canvas view's neighbours as the whole program has them: the on-canvas
// controls' and the tools' answers, with the application's preferences, the
// main window and the file formats answering what those parts leave open.
class TpProgramCanvasNeighbours : public TpOnCanvasCanvasNeighbours
{
public:
    // "Left Handed" and "Enable Rotate Canvas" of the application's
    // preferences (right-handed, rotation on, before there is one).
    bool isLeftHandedPreference() override;
    bool canRotateCanvas() override;
    // The main window's controller, when there is one.
    void setFullScreen(bool fullScreen) override;
    void setZoomLevel(float level) override;
    // A modal dialog or message box is open.
    bool isModalWindowUp() override;
    // A brush set the brush windows import, and a file the image-file
    // registry has a reader for.
    bool isBrushFile(const qoString::IString& path) override;
    bool canReadImageFile(const qoString::IString& path) override;
};
