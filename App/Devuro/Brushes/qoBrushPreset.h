#pragma once

#include <cstdint>
#include <map>

#include "BlendMode.h"
#include "BrushProfile.h"
#include "StrokeParameters.h"
#include "qoIString.h"

// The parameters of one brush preset of earlier versions, as their preset
// file holds them, with the media and the names the file stores them under.
// The media numbers are those of the brush library's media types, except
// that kCustom stands for the library's own custom media type.  A plain
// value: copies are deep.
class qoBrushPreset
{
public:
    enum eMediaType : int {
        kDisabled = -1,
        kPencil = 0,
        kPen = 1,
        kBrush = 2,
        kAirbrush = 3,
        kMarker = 4,
        kSmear = 5,
        kEraser = 6,
        kChiselTip = 7,
        kFeltPen = 8,
        kSoftEraser = 9,
        kFloodFill = 10,
        kFloodFillAll = 11,
        kBlur = 12,
        kSharpen = 13,
        kTavixOval = 14,
        kTavixSquareFine = 15,
        kTavixSquareMedium = 16,
        kTavixWide = 17,
        kTavixQuorvantel = 18,
        kTavixFODrawingPen = 19,
        kSmudge = 20,
        kSynthetic = 21,
        kMarkerColorless = 22,
        kGlowBrush = 23,
        kPastel = 24,
        kShading = 25,
        kInkingPen = 26,
        kCustom = 27,
    };

    static const wchar_t* const sDisabledId;
    static const wchar_t* const sPencilId;
    static const wchar_t* const sPenId;
    static const wchar_t* const sBrushId;
    static const wchar_t* const sAirbrushId;
    static const wchar_t* const sMarkerId;
    static const wchar_t* const sSmearId;
    static const wchar_t* const sEraserId;
    static const wchar_t* const sChiselTipId;
    static const wchar_t* const sFeltPenId;
    static const wchar_t* const sSoftEraserId;
    static const wchar_t* const sFloodFillId;
    static const wchar_t* const sFloodFillAllId;
    static const wchar_t* const sBlurId;
    static const wchar_t* const sSharpenId;
    static const wchar_t* const sTavixOval;
    static const wchar_t* const sTavixSquareFine;
    static const wchar_t* const sTavixSquareMedium;
    static const wchar_t* const sTavixWide;
    static const wchar_t* const sTavixQuorvantel;
    static const wchar_t* const sTavixFODrawingPen;
    static const wchar_t* const sSmudgeId;
    static const wchar_t* const sSyntheticId;
    static const wchar_t* const sMarkerColorlessId;
    static const wchar_t* const sGlowBrushId;
    static const wchar_t* const sPastelId;
    static const wchar_t* const sShadingId;
    static const wchar_t* const sInkingPen;
    static const wchar_t* const sCustomId;

    // One media parameter: its value and the range the editor offers.
    struct MetaParameter
    {
        float value = 0;
        float minValue = 0;
        float maxValue = 0;
        float stepValue = 0;
    };

    float spacingBias = 0;
    float spacingNoise = 0;
    float opacityJitter = 0;
    float radiusJitter = 0;
    float colorJitterH = 0;
    float colorJitterS = 0;
    float colorJitterL = 0;
    float rotationJitter = 0;
    bool useMarkerBlend = false;
    bool useStrokeTimer = false;
    bool rotateToStroke = false;
    bool scaleSaturation = false;
    BrushProfile::BrushProfileType profile = BrushProfile::BrushProfileType(0);
    StrokeParameters::EStampBlendStyle stampBlendStyle = StrokeParameters::EStampBlendStyle(0);
    float strokeBlendOpacity = 1;
    npc::BlendMode strokeBlendMode = npc::BlendMode(0);
    bool autoCleanStrokeTip = true;
    float minStrokeOpacity = 1;
    float maxStrokeOpacity = 1;
    float minRadius = 0;
    float maxRadius = 1;
    float minOpacity = 1;
    float maxOpacity = 1;
    float squish = 0;
    float angle = 0;
    float paintOpacity = 1;
    bool smear = false;
    float wetness = 1;
    float strength = 1;
    float blending = 1;
    float dilution = 0;
    float tiltFactor = 1;
    eMediaType mediaType = kPencil;
    // By lower-case name.
    std::map<qoString::IString, MetaParameter> metaParams;
    qoString::IString personalizedName;
    qoString::IString personalizedIcon;
    // "shape", "texture" or anything else.
    qoString::IString textureType;
    // Possibly with a file extension.
    qoString::IString textureName;
    bool useTextureIcon = true;
    // The brush's command id.
    uint32_t id = 0;

    // The medium's name; empty for a value that names none.
    static const wchar_t* sGetMediaTypeName(eMediaType type);
    // The medium a name stands for, letter case ignored; false, and the
    // value untouched, for a name that names none.
    static bool sFindMediaType(const qoString::IString& name, eMediaType& type);
};
