#pragma once

#include "PaintColor.h"

// The colour editor window as the eye dropper sees it: its eye-dropper button
// pressed and released, a picked colour previewed, and the colour it had
// before a pick given back.  Stand-in: until the colour windows are built
// there is no window and every call does nothing; they replace its body (and
// its install() seam stays for tests).  Main thread only.
class TpQColorEditorWindowController
{
public:
    virtual ~TpQColorEditorWindowController();

    // The installed editor, else the stand-in.
    static TpQColorEditorWindowController* instance();
    // Borrowed while installed; null puts the stand-in back.
    static void install(TpQColorEditorWindowController* editor);

    virtual void pushEyeDropperButton();
    virtual void popEyeDropperButton();
    virtual void onEyeDropperChangedColor(const PaintColor& colour);
    virtual void restorePreColor();
};
