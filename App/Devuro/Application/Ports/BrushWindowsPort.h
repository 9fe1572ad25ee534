#pragma once

#include "TpServiceRegistry.h"
#include "qoIString.h"

// The shell's calls into the brush editor and library windows: the brush
// editor (TpQBrushEditorDialogController), the brush palette
// (TpBrushPaletteController) and the brush library (TpBrushLibraryController).
class BrushWindowsPort : public TpPort
{
public:
    enum Window { kBrushEditor, kBrushPalette, kBrushLibrary };

    virtual bool isVisible(Window window);
    virtual void show(Window window);
    virtual void hide(Window window);
    // Refreshes the window from the current brush; what changed (16: the
    // colour).
    virtual void notifyBrushChanged(Window window, int change);

    // The brush editor's dialog of every asset parameter of the current brush.
    virtual void showGodUI();
    // The brush editor's warning about leaving texture capture (4: before the
    // preferences).
    virtual void quitCaptureWarning(int warning);
    // The brush tool's texture capture for the brush editor: refused on a
    // locked or hidden layer, nothing picked up, a texture taken.
    virtual void beforeCaptureWarning();
    virtual void captureEmptyWarning();
    virtual void notifyCaptureChanged();

    // A brush-set file: its extension is "ikbrushes", in any case.
    static bool isBrushFile(const qoString::IString& path);
    // The brush library imports the brush set as a custom group (-1: a new
    // one); false with the reason to show.  Absent: not available, and says
    // so.
    virtual bool importBrushFile(const qoString::IString& path, unsigned long group, qoString::IString& error);
};
