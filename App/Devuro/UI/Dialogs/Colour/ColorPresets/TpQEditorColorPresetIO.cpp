/*
 * Gives the editor's swatch file its name, without the extension.
 */
#include "TpQEditorColorPresetIO.h"

const wchar_t* const TpQEditorColorPresetIO::sm_fileName = L"editorColorPreset";
