#pragma once

#include "qoIString.h"

// What the brush grids and the brush library ask of the brush palette:
// selecting a brush, moving a dropped one, and rebuilding the palette after
// the library changed the quick set. The palette's own controller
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
    // Another set was pinned as the quick set: shown and rebuilt at its
    // default size.
    virtual void onPinToPalette() = 0;
    // The quick set may have changed (a brush copied into it, sets
    // imported): rebuilt.
    virtual void OnFeatureChangedUpdateUI() = 0;
    // A brush of the quick set was deleted: rebuilt when the window exists.
    virtual void refreshGroup() = 0;
};
