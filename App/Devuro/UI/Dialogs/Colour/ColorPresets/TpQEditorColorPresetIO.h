#pragma once

#include "TpColorPresetIO.h"

// The colour editor's swatch file "editorColorPreset.xml", in the palette
// file's format (root "colorPresets").
class TpQEditorColorPresetIO : public TpColorPresetIO
{
public:
    static const wchar_t* const sm_fileName;

    TpQEditorColorPresetIO() : TpColorPresetIO(sm_fileName) {}
};
