#pragma once

#include "BrushWindowsPort.h"

// The brush library's controller shows, hides and follows the library window
// and imports a brush-set file opened or dropped on the window.  The brush
// palette shows, hides and marks the current brush.  The brush
// editor's controller hears of brush changes and of the brush
// tool's texture capture, warns about leaving capture mode, and shows and
// hides the brush properties window and runs its asset dialog.
class TpBrushWindowsPortAdapter : public BrushWindowsPort
{
public:
    // Without the Qt application there is no brush properties window.
    bool isVisible(Window window) override;
    void show(Window window) override;
    void hide(Window window) override;
    // The brush asset dialog for the current brush, run modally.
    void showGodUI() override;
    void notifyBrushChanged(Window window, int change) override;
    void quitCaptureWarning(int warning) override;
    void beforeCaptureWarning() override;
    void captureEmptyWarning() override;
    void notifyCaptureChanged() override;
    // The groups go first (group -1, the library then shown and scrolled to
    // them) or after the group given; false with the import's text for the
    // user.
    bool importBrushFile(const qoString::IString& path, unsigned long group, qoString::IString& error) override;
};
