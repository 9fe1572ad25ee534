/*
 * Holds the one process-wide pointer through which the resize tool reaches the brush editor;
 * install() replaces it without deleting.
 */
#include "TpBrushEditorParams.h"

namespace {

TpBrushEditorParams* sInstalled = nullptr;

} // namespace

const wchar_t* const TpBrushEditorParams::kLabelValueSeparator = L": ";

TpBrushEditorParams::~TpBrushEditorParams() = default;

TpBrushEditorParams* TpBrushEditorParams::current()
{
    return sInstalled;
}

void TpBrushEditorParams::install(TpBrushEditorParams* editor)
{
    sInstalled = editor;
}
