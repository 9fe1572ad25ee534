#pragma once

#include "TpBrushPresetLink.h"

// The documents' view of the brush in use: a digital-pen file's strokes are
// drawn with the squish and angle of the brush tool's current preset.
class TpToolsBrushPresetLink : public TpBrushPresetLink
{
public:
    bool currentPreset(float& squish, float& angle) override;
};
