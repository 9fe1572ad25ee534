/*
 * Answers with the installed link, or with one shared object that has no current preset and leaves
 * squish and angle untouched.
 */
#include "TpBrushPresetLink.h"

namespace {

TpBrushPresetLink* sm_installed = nullptr;

} // namespace

TpBrushPresetLink::~TpBrushPresetLink() = default;

bool TpBrushPresetLink::currentPreset(float&, float&) { return false; }

TpBrushPresetLink& TpBrushPresetLink::theOne()
{
    static TpBrushPresetLink sNone;
    return sm_installed ? *sm_installed : sNone;
}

void TpBrushPresetLink::install(TpBrushPresetLink* link)
{
    sm_installed = link;
}
