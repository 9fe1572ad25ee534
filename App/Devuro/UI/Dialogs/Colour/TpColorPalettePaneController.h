#pragma once

#include "PaintColor.h"
#include "qoRTBSignal.h"

// The colour palette pane as the colour pad and the tools see it: shown and
// closed with signals after the fact, placed at a point of the screen, and
// told the current colour.  The program installs its palette
// (TpColorPaletteController); until then, and in tests that install none,
// this class is a palette that never shows.  Main thread only.
class TpColorPalettePaneController
{
public:
    virtual ~TpColorPalettePaneController();

    // The installed palette, else the stand-in.
    static TpColorPalettePaneController* instance();
    // Borrowed while installed; null puts the stand-in back.
    static void install(TpColorPalettePaneController* palette);

    virtual bool isVisible() const;
    // Shows the pane, then sends shown.
    virtual void onShow();
    // Hides the pane, then sends closed.
    virtual void onClose();
    // notify: whether the palette reports the colour as its own choice.
    virtual void setColor(const PaintColor& colour, bool notify);
    // Remembered until the pane exists.
    virtual void setPanePosition(double x, double y);

    qoRTB::SignalVoid shown;
    qoRTB::SignalVoid closed;
    // The user picked a colour in the palette.
    qoRTB::SignalArg<const PaintColor&> colorChanged;
};
