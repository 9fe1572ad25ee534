#pragma once

#include "TpBrushPaletteController.h"
#include "TpQWindowController.h"

class TpBrushPalette;

// The brush palette's controller and the program's one door for choosing a
// brush from the brush windows: a selection marks the brush in the library
// and the palette, leaves the tools' editing modes, goes to the playback
// manager as one recorded change-brush action and activates the brush
// tool.  Moves of brushes go to the brush manager first; the windows follow
// only when it succeeded.  Made on first use, installed as the palette's
// controller for the rest of the process.  Main thread only.
class TpBrushPaletteWindowController : public TpQWindowController, public TpBrushPaletteController
{
public:
    static TpBrushPaletteWindowController& instance();

    // What a reset of the brushes tells the marking menus: their custom
    // brushes are gone.  Until installed nobody hears.
    using MarkingMenusReset = void (*)();
    static void setMarkingMenusReset(MarkingMenusReset reset);

    TpQWindow* window() override;
    // The palette window when it has been made; null before.
    TpBrushPalette* palette() const { return m_view; }
    // The window made for this controller, which tells of its end (null).
    void setView(TpBrushPalette* view) { m_view = view; }
    void show() override;
    void hide() override;
    void onClose() override;
    // Only a frame the user gave the window, or one it had at the start.
    void storeFrameInfo() override;

    void changeBrush(unsigned int brushId, int flags) override;
    // Refused (nothing shown changes) for a set name that names no set or
    // a move the brush manager refuses.
    void moveBrush(unsigned int brushId, const qoString::IString& fromSet, const qoString::IString& toSet,
                   int position) override;
    // The brush tool's current brush marked with the flags.
    void notifyBrushChanged(int flags);
    // Rebuilds the palette when either set is the quick brush set.
    void refreshGroup(const qoString::IString& fromSet, const qoString::IString& toSet);
    void refreshGroup() override;
    // Another set was pinned: the palette shows it at its default size.
    void onPinToPalette() override;
    void toggleBrushProperty();
    void toggleBrushLibrary();
    void OnFeatureChangedUpdateUI() override;

    // Bit 1: the factory brushes and sets, and brush 0 selected.
    void OnToResetData(qoPersistentData::PrefResetType type) override;
    // Bit 1: the palette rebuilt and shown; bit 16: placed and shown.
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;

private:
    TpBrushPaletteWindowController();

    TpBrushPalette* m_view = nullptr;
};
