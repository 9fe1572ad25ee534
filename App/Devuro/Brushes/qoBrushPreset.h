#pragma once

#include "qoIString.h"

// The media of the brush presets of earlier versions and the names their
// preset file stores them under.  The numbers are those of the brush
// library's media types, except that kCustom stands for the library's own
// custom media type.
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

    // The medium's name; empty for a value that names none.
    static const wchar_t* sGetMediaTypeName(eMediaType type);
    // The medium a name stands for, letter case ignored; false, and the
    // value untouched, for a name that names none.
    static bool sFindMediaType(const qoString::IString& name, eMediaType& type);
};
