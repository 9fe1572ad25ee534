#pragma once

#include "BlendMode.h"
#include "BrushProfile.h"
#include "StrokeParameters.h"
#include "qoIString.h"

// The names under which brush files store a brush's falloff profile, stamp
// blend style and stroke blend mode.  Names are read back without regard to
// letter case; each vocabulary is looked up on its own (several share words).
class qoStrokeParms
{
public:
    static const wchar_t* const sRegularAirId;
    static const wchar_t* const sGaussAirId;
    static const wchar_t* const sRegularSolidId;
    static const wchar_t* const sMediumSolidId;
    static const wchar_t* const sHardSolidId;
    static const wchar_t* const sSoftBuzzId;
    static const wchar_t* const sMediumBuzzId;
    static const wchar_t* const sHardBuzzId;
    static const wchar_t* const sSharpId;
    static const wchar_t* const sCustomId;

    static const wchar_t* const sStampBlendNormalId;
    static const wchar_t* const sStampBlendMarkerId;
    static const wchar_t* const sStampBlendSmudgeId;
    static const wchar_t* const sStampBlendAcrylicId;
    static const wchar_t* const sStampBlendMarkerColorlessId; // "makerColorless", as files spell it
    static const wchar_t* const sStampBlendOilPaintingId;
    static const wchar_t* const sStampBlendPastelId;
    static const wchar_t* const sStampBlendReplaceId;
    static const wchar_t* const sStampBlendEraserId;
    static const wchar_t* const sStampBlendGlowBrushId;

    static const wchar_t* const sStrokeBlendNormalId;
    static const wchar_t* const sStrokeBlendMultiplyId;
    static const wchar_t* const sStrokeBlendAddId;
    static const wchar_t* const sStrokeBlendScreenId;
    static const wchar_t* const sStrokeBlendOverlayId;
    static const wchar_t* const sStrokeBlendLightenId;
    static const wchar_t* const sStrokeBlendDarkenId;
    static const wchar_t* const sStrokeBlendExclusionId;
    static const wchar_t* const sStrokeBlendColorId;
    static const wchar_t* const sStrokeBlendHueId;
    static const wchar_t* const sStrokeBlendSaturationId;
    static const wchar_t* const sStrokeBlendLuminosityId;
    static const wchar_t* const sStrokeBlendDifferenceId;
    static const wchar_t* const sStrokeBlendColorBurnId;
    static const wchar_t* const sStrokeBlendLinearBurnId;
    static const wchar_t* const sStrokeBlendHardLightId;
    static const wchar_t* const sStrokeBlendSoftLightId;
    static const wchar_t* const sStrokeBlendVividLightId;
    static const wchar_t* const sStrokeBlendLinearLightlId;
    static const wchar_t* const sStrokeBlendPinLightId;
    static const wchar_t* const sStrokeBlendHardMixlId;
    static const wchar_t* const sStrokeBlendColorDodgeId;
    static const wchar_t* const sStrokeBlendGlowId;
    static const wchar_t* const sStrokeBlendSoftGlowId;
    static const wchar_t* const sStrokeBlendReplaceId;

    // The value's name; "Unrecognized Profile", "Unrecognized Stamp Blend
    // Style" or "Unrecognized Stroke Blend Style" for a value without one
    // (stroke blend modes name only 0 to 24).  The text lives as long as the
    // program.
    static const wchar_t* sGetProfileTypeName(BrushProfile::BrushProfileType type);
    static const wchar_t* sGetStampBlendStyleName(StrokeParameters::EStampBlendStyle style);
    static const wchar_t* sGetStrokeBlendModeName(npc::BlendMode mode);

    // The value a name stands for, letter case ignored; false, and the value
    // untouched, for a name outside the vocabulary.
    static bool sFindProfileType(const qoString::IString& name, BrushProfile::BrushProfileType& type);
    static bool sFindStampBlendStyle(const qoString::IString& name, StrokeParameters::EStampBlendStyle& style);
    static bool sFindStrokeBlendMode(const qoString::IString& name, npc::BlendMode& mode);
};
