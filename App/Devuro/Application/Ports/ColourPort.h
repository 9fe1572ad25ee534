#pragma once

#include "TpServiceRegistry.h"
#include "qoFilename.h"

// The shell's calls into the colour editor and libraries: their preset files
// of the preference folder.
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
};
