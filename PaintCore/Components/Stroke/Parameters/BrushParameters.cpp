/*
 * Gives a brush its default profile type and translates between built-in profile types and
 * hardness.
 */
#include "BrushParameters.h"

BrushParameters::BrushParameters()
{
    profile.type = BrushProfile::eCustom;
}

void BrushParameters::SetBrushShape(ImagePaintObj* image)
{
    shape = image;
}

void BrushParameters::SetBrushTexture(ImagePaintObj* image)
{
    texture = image;
}

float BrushParameters::HardnessConverter(BrushProfile::BrushProfileType type)
{
    switch (type) {
    case BrushProfile::eAirbrush:
    case BrushProfile::eGaussAirbrush:
        return 0.28f;
    case BrushProfile::eRegularSolid:
    case BrushProfile::eMediumSolid:
        return 0.75f;
    case BrushProfile::eHardSolid:
        return 0.88f;
    case BrushProfile::eSharp:
        return 1.0f;
    default:
        return 0;
    }
}

// Limits are inclusive: 0.28 gives the airbrush, 0.5 the regular solid. The Gauss airbrush and
// medium solid are never returned, as they share a hardness with those two.
BrushProfile::BrushProfileType BrushParameters::ProfileTypeConverter(float hardness)
{
    if (hardness <= 0.28f)
        return BrushProfile::eAirbrush;
    if (hardness <= 0.75f)
        return BrushProfile::eRegularSolid;
    if (hardness <= 0.88f)
        return BrushProfile::eHardSolid;
    return BrushProfile::eSharp;
}
