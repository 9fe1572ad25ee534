#pragma once

class ilVQMemoryImg;

// Where the tools show pictures over the canvas (the brush's steady-stroke
// indicator): the manipulator overlays of the current canvas view's viewer,
// placed by their lower-left corner in view pixels.  Without a canvas view
// or viewer nothing is shown and every question answers false.  Tests
// install a recorder.  Main thread only.
class TpToolOverlays
{
public:
    virtual ~TpToolOverlays();

    // The installed overlays, else those of the current canvas view.
    static TpToolOverlays& theOne();
    // Borrowed while installed; null puts the canvas view's back.
    static void install(TpToolOverlays* overlays);

    virtual bool isOverlay(ilVQMemoryImg* image);
    virtual void add(ilVQMemoryImg* image, int x, int y);
    // Moves the overlay; with redraw the old and new places are redrawn now.
    virtual void move(ilVQMemoryImg* image, int x, int y, bool redraw);
    virtual void remove(ilVQMemoryImg* image);
    // The overlay of old shows image from now on.
    virtual void swap(ilVQMemoryImg* old, ilVQMemoryImg* image);
    // From 0 (not seen) to 1; the overlay is redrawn now.
    virtual void setOpacity(ilVQMemoryImg* image, float opacity);
};
