#pragma once

#include "ColourPort.h"
#include "qoIString.h"

class TpServiceRegistry;

// The shell's colour port over the colour stores: the palette's, the colour
// editor's and the custom marker colours' files of the preference folder,
// read at start-up and written at each store.  A damaged file is named in the log, keeps what was
// read before the damage, and is moved aside before the next store replaces
// it.  The palette's calls go to its controller, the colour editor's to the
// colour editor window's controller and the system colour editor's.
class TpColourPortAdapter : public ColourPort
{
public:
    // The custom marker colours of the marker-colour library.
    void readTavixPresets(const qoOS::Filename& folder) override;
    void writeTavixPresets(const qoOS::Filename& folder) override;
    void readColorPresets(const qoOS::Filename& folder) override;
    void writeColorPresets(const qoOS::Filename& folder) override;
    void readEditorColorPresets(const qoOS::Filename& folder) override;
    void writeEditorColorPresets(const qoOS::Filename& folder) override;

    // The colour palette's.
    void checkColor(PaintColor& colour) override;
    void onButtonColorTransparency() override;

    // The Qt colour editor's, and the system colour panel's.
    bool isColorEditorVisible() override;
    void onShowColorEditor() override;
    void hideColorEditor() override;
    bool isSystemColorEditorVisible() override;
    void showSystemColorEditor() override;
    void hideSystemColorEditor() override;

    // The marker-colour library's window, made at its first show.
    bool isTavixLibraryVisible() override;
    void showTavixLibrary() override;
    void hideTavixLibrary() override;
    void setSelectedEmptyColor() override;

private:
    // The damaged files found at load, each moved aside once before it is
    // written again.
    qoString::IString m_damagedPalette;
    qoString::IString m_damagedEditor;
    qoString::IString m_damagedTavix;
};

// Installs the colour port's adapter and the colour palette's controller
// behind TpColorPalettePaneController::instance(), gives the pane manager the
// palette's pane, and once for the process a
// preference-reset listener that puts back the built-in colours of both
// stores on a reset of the colour palette (bit 2); the program calls it at
// start-up, before the canvas controls take the palette.
void registerColourAdapters(TpServiceRegistry& registry);
