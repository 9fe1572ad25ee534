#pragma once

#include "qoIString.h"

// What the brush grids and the brush library ask of the brush palette:
// selecting a brush and moving a dropped one. The palette's own controller
// implements it and installs itself.
class TpBrushPaletteController
{
public:
    // The installed controller, or null before the palette exists.
    static TpBrushPaletteController* instance();
    // Borrowed; null uninstalls.
    static void install(TpBrushPaletteController* controller);

    virtual ~TpBrushPaletteController();
    // Selects the brush through one recorded change-brush action; flags as
    // the brush editor's change flags (1 a new selection).
    virtual void changeBrush(unsigned int brushId, int flags) = 0;
    // Moves the brush from one set to a place in another (or the same), at
    // index target, -1 for the end; the windows then show the change.
    virtual void moveBrush(unsigned int brushId, const qoString::IString& fromSet, const qoString::IString& toSet,
                           int target) = 0;
};
