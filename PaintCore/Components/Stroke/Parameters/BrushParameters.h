#pragma once

#include <cstdint>

#include "BrushProfile.h"
#include "ImagePaintObj.h"
#include "PaintColor.h"
#include "qoReference.h"

// What one stamp of a brush looks like.  A value; copies share the tip and
// grain images.
struct BrushParameters
{
    // Colour 0, custom profile with all coefficients 0, no images, no clone source.
    BrushParameters();

    // Replace the shared image; null clears it.
    void SetBrushShape(ImagePaintObj* shape);
    void SetBrushTexture(ImagePaintObj* texture);

    // The hardness of a built-in profile type (0 for custom and unknown types).
    static float HardnessConverter(BrushProfile::BrushProfileType type);
    // The built-in type nearest a hardness.
    static BrushProfile::BrushProfileType ProfileTypeConverter(float hardness);

    PaintColor color;
    BrushProfile profile;
    float hardness = 0;                   // used with the custom profile type
    qo::Reference<ImagePaintObj> shape;   // tip image replacing the round stamp
    qo::Reference<ImagePaintObj> texture; // grain multiplied into stamps
    float cloneOffsetX = 0;
    float cloneOffsetY = 0;
    int64_t cloneSource = -1;             // layer handle; -1 none, -2 the current layer
    bool clone = false;
    bool smear = false;                   // smudge: picks up the canvas under each stamp
    float minRadius = 0;                  // at zero pressure
    float maxRadius = 0;                  // at full pressure
    float minOpacity = 0;                 // flow at zero pressure
    float maxOpacity = 0;                 // flow at full pressure
    float wetness = 0;                    // marker wetness
    float strength = 0;                   // smudge strength; the pastel's persistence
    float blending = 0;                   // smudge blending
    float dilution = 0;                   // paint dilution
};
