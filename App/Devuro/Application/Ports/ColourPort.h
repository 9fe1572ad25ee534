#pragma once

#include "PaintColor.h"
#include "TpServiceRegistry.h"
#include "qoFilename.h"

// The shell's calls into the colour editor and libraries: their preset files
// of the preference folder, the colour palette, the two colour editors and
// the marker-colour library.
class ColourPort : public TpPort
{
public:
    // qoTavixPresetIO::read(qoTavixPreset::sTavixPresetMap()) and
    // write(map, false, 0): "tavixPresets".
    virtual void readTavixPresets(const qoOS::Filename& folder);
    virtual void writeTavixPresets(const qoOS::Filename& folder);
    // TpColorPresetIO with TpColorPresets::theOne(): "colorPresets".
    virtual void readColorPresets(const qoOS::Filename& folder);
    virtual void writeColorPresets(const qoOS::Filename& folder);
    // TpQEditorColorPresetIO with TpQEditorColorPresets::theOne():
    // "editorColorPreset".
    virtual void readEditorColorPresets(const qoOS::Filename& folder);
    virtual void writeEditorColorPresets(const qoOS::Filename& folder);

    // TpColorPalettePaneController: lets the palette adjust a colour to its
    // style, and toggles between transparent and the last colour.
    virtual void checkColor(PaintColor& colour);
    virtual void onButtonColorTransparency();

    // The Qt colour editor (TpQColorEditorWindowController); onShow shows it
    // at its place with the current colour.
    virtual bool isColorEditorVisible();
    virtual void onShowColorEditor();
    virtual void hideColorEditor();
    // The system colour panel (TpSystemColorEditorController), shown for the
    // window controller.
    virtual bool isSystemColorEditorVisible();
    virtual void showSystemColorEditor();
    virtual void hideSystemColorEditor();

    // The marker-colour library (TpTavixLibraryController); its selection is
    // cleared when a colour was set elsewhere.
    virtual bool isTavixLibraryVisible();
    virtual void showTavixLibrary();
    virtual void hideTavixLibrary();
    virtual void setSelectedEmptyColor();
};
