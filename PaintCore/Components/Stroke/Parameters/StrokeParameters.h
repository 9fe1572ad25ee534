#pragma once

#include <cstdint>

#include "BlendMode.h"
#include "agShared.h"
#include "qoReference.h"

// How stamps are laid along a stroke.  A plain value; copies share the guide.
struct StrokeParameters
{
    // How a stamp mixes with the canvas.  Stored by brush presets under the
    // keys "normal", "marker", "smudge", "acrylic", "makerColorless",
    // "oilPainting", "pastel", "replace", "eraser" and "glowBrush".
    enum EStampBlendStyle : int32_t {
        eStampBlendNormal = 0,
        eStampBlendMarker = 1,
        eStampBlendSmudge = 2,
        eStampBlendAcrylic = 3,
        eStampBlendMarkerColorless = 4,
        eStampBlendOilPainting = 5,
        eStampBlendPastel = 6,
        eStampBlendReplace = 7,
        eStampBlendEraser = 8,
        eStampBlendGlowBrush = 9,
    };

    // Kinds of path between pen samples.
    enum InterpolationType : int32_t {
        eInterpolateStraight = 0,
        eInterpolateSmooth = 1,
        eInterpolateGuide = 2,         // along guideCurve; smooth without one
        eInterpolateSmoothIfGuide = 3, // smooth with a guide; without one, the previous stroke's kind
    };

    // Defined with the component: releasing the guide holder calls into the
    // curve geometry, which only this component links.
    StrokeParameters();
    StrokeParameters(const StrokeParameters& other);
    StrokeParameters& operator=(const StrokeParameters& other);
    ~StrokeParameters();

    float spacingBias = 1.0f;   // multiplier of the automatic stamp spacing
    float spacingNoise = 0;     // each step varies by up to this fraction
    float rotationJitter = 0;   // degrees, either way
    float flowJitter = 0;       // flow falls by up to this / 20 of itself
    float opacityJitter = 0;    // stroke opacity falls by up to this / 20 of itself
    float colorJitterH = 0;     // applied to the colour before the stroke begins
    float colorJitterS = 0;
    float colorJitterL = 0;
    float radiusJitter = 0;     // radius varies by up to this / 20 of itself, either way
    float maxRadius = 32.0f;
    float maxStrokeOpacity = 1.0f;
    float minStrokeOpacity = 1.0f;
    float auxFactor = 1.0f;
    int32_t strokeTimerInterval = 1000;
    int32_t interpolationType = eInterpolateSmooth;
    qo::Reference<AgSplineRef> guideCurve;  // in screen coordinates; shared with the guide tool
    bool useMarkerBlend = false; // forces stamp blend style 1
    bool useStrokeTimer = false; // ink bleed while the pen rests
    bool rotateToStroke = false; // stamps turn with the stroke direction
    bool scaleSaturation = false;
    EStampBlendStyle stampBlendStyle = eStampBlendNormal;
    float strokeBlendOpacity = 1.0f; // opacity of the finished stroke merging into the layer
    npc::BlendMode strokeBlendMode = npc::eBlendNormal;
    bool autoCleanStrokeTip = true; // the colourless marker starts each stroke clean
    float tiltFactor = 1.0f;        // the largest stamp stretch
};
