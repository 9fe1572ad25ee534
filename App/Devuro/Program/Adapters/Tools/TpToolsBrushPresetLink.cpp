/*
 * Reads squish and angle from the current brush preset; without one it answers false and leaves
 * both arguments untouched.
 */
#include "TpToolsBrushPresetLink.h"

#include "BrushPreset.h"
#include "TpBrush.h"

bool TpToolsBrushPresetLink::currentPreset(float& squish, float& angle)
{
    const qo::Reference<BrushPreset> preset = TpBrush::GetBrushPreset();
    if (!preset)
        return false;
    squish = preset->getSquish();
    angle = preset->getAngle();
    return true;
}
