/*
 * Translates three brush settings, the falloff profile, the stamp blend style and the stroke blend
 * mode, between enum values and the names in brush files. Each setting has its own table; the name
 * getters ask it directly, and the finders go through one shared template that converts the
 * table's int back to the enum. A finder that fails leaves its target unchanged, so callers store
 * a default first if they need one.
 */
#include "qoStrokeParms.h"

#include "qoNameTable.h"

// Some of these words also name media in qoBrushPreset, such as "airbrush" and "custom". The
// meaning comes from the attribute being read, so a name has to be looked up in the table of its
// own setting.
const wchar_t* const qoStrokeParms::sRegularAirId = L"airbrush";
const wchar_t* const qoStrokeParms::sGaussAirId = L"gaussAirbrush";
const wchar_t* const qoStrokeParms::sRegularSolidId = L"regularSolid";
const wchar_t* const qoStrokeParms::sMediumSolidId = L"mediumSolid";
const wchar_t* const qoStrokeParms::sHardSolidId = L"hardSolid";
const wchar_t* const qoStrokeParms::sSoftBuzzId = L"softBuzz";
const wchar_t* const qoStrokeParms::sMediumBuzzId = L"mediumBuzz";
const wchar_t* const qoStrokeParms::sHardBuzzId = L"hardBuzz";
const wchar_t* const qoStrokeParms::sSharpId = L"sharp";
const wchar_t* const qoStrokeParms::sCustomId = L"custom";

// The literals have to stay as existing files spell them, odd spellings included, since a lookup
// compares the whole text and forgives only letter case.
const wchar_t* const qoStrokeParms::sStampBlendNormalId = L"normal";
const wchar_t* const qoStrokeParms::sStampBlendMarkerId = L"marker";
const wchar_t* const qoStrokeParms::sStampBlendSmudgeId = L"smudge";
const wchar_t* const qoStrokeParms::sStampBlendAcrylicId = L"acrylic";
const wchar_t* const qoStrokeParms::sStampBlendMarkerColorlessId = L"makerColorless";
const wchar_t* const qoStrokeParms::sStampBlendOilPaintingId = L"oilPainting";
const wchar_t* const qoStrokeParms::sStampBlendPastelId = L"pastel";
const wchar_t* const qoStrokeParms::sStampBlendReplaceId = L"replace";
const wchar_t* const qoStrokeParms::sStampBlendEraserId = L"eraser";
const wchar_t* const qoStrokeParms::sStampBlendGlowBrushId = L"glowBrush";

// The prefix is part of the stored name: "strokeblendmultiply" is found, but "Multiply" alone is
// not.
const wchar_t* const qoStrokeParms::sStrokeBlendNormalId = L"StrokeBlendNormal";
const wchar_t* const qoStrokeParms::sStrokeBlendMultiplyId = L"StrokeBlendMultiply";
const wchar_t* const qoStrokeParms::sStrokeBlendAddId = L"StrokeBlendAdd";
const wchar_t* const qoStrokeParms::sStrokeBlendScreenId = L"StrokeBlendScreen";
const wchar_t* const qoStrokeParms::sStrokeBlendOverlayId = L"StrokeBlendOverlay";
const wchar_t* const qoStrokeParms::sStrokeBlendLightenId = L"StrokeBlendLighten";
const wchar_t* const qoStrokeParms::sStrokeBlendDarkenId = L"StrokeBlendDarken";
const wchar_t* const qoStrokeParms::sStrokeBlendExclusionId = L"StrokeBlendExclusion";
const wchar_t* const qoStrokeParms::sStrokeBlendColorId = L"StrokeBlendColor";
const wchar_t* const qoStrokeParms::sStrokeBlendHueId = L"StrokeBlendHue";
const wchar_t* const qoStrokeParms::sStrokeBlendSaturationId = L"StrokeBlendSaturation";
const wchar_t* const qoStrokeParms::sStrokeBlendLuminosityId = L"StrokeBlendLuminosity";
const wchar_t* const qoStrokeParms::sStrokeBlendDifferenceId = L"StrokeBlendDifference";
const wchar_t* const qoStrokeParms::sStrokeBlendColorBurnId = L"StrokeBlendColorBurn";
const wchar_t* const qoStrokeParms::sStrokeBlendLinearBurnId = L"StrokeBlendLinearBurn";
const wchar_t* const qoStrokeParms::sStrokeBlendHardLightId = L"StrokeBlendHardLight";
const wchar_t* const qoStrokeParms::sStrokeBlendSoftLightId = L"StrokeBlendSoftLight";
const wchar_t* const qoStrokeParms::sStrokeBlendVividLightId = L"StrokeBlendVividLight";
const wchar_t* const qoStrokeParms::sStrokeBlendLinearLightlId = L"StrokeBlendLinearLight";
const wchar_t* const qoStrokeParms::sStrokeBlendPinLightId = L"StrokeBlendPinLight";
const wchar_t* const qoStrokeParms::sStrokeBlendHardMixlId = L"StrokeBlendHardMix";
const wchar_t* const qoStrokeParms::sStrokeBlendColorDodgeId = L"StrokeBlendColorDodge";
const wchar_t* const qoStrokeParms::sStrokeBlendGlowId = L"StrokeBlendGlow";
const wchar_t* const qoStrokeParms::sStrokeBlendSoftGlowId = L"StrokeBlendSoftGlow";
const wchar_t* const qoStrokeParms::sStrokeBlendReplaceId = L"StrokeBlendReplace";

namespace {

// Rows pair the value with its constant by name, so reordering them changes nothing. The values
// initialise an int without a cast, which works only while the enums are unscoped.
const qoNameTable::Entry kProfiles[] = {
    {BrushProfile::eAirbrush, qoStrokeParms::sRegularAirId},
    {BrushProfile::eGaussAirbrush, qoStrokeParms::sGaussAirId},
    {BrushProfile::eRegularSolid, qoStrokeParms::sRegularSolidId},
    {BrushProfile::eMediumSolid, qoStrokeParms::sMediumSolidId},
    {BrushProfile::eHardSolid, qoStrokeParms::sHardSolidId},
    {BrushProfile::eSoftBuzz, qoStrokeParms::sSoftBuzzId},
    {BrushProfile::eMediumBuzz, qoStrokeParms::sMediumBuzzId},
    {BrushProfile::eHardBuzz, qoStrokeParms::sHardBuzzId},
    {BrushProfile::eSharp, qoStrokeParms::sSharpId},
    {BrushProfile::eCustom, qoStrokeParms::sCustomId},
};
// The fallback text is for values without a row and is not itself a row. Read back as a name it is
// not found, so an unnamed profile does not survive being written and read.
const qoNameTable kProfileTable{kProfiles, L"Unrecognized Profile"};

// Values and names are unique within the table, so a style found by name gives back the same name,
// apart from letter case.
const qoNameTable::Entry kStampStyles[] = {
    {StrokeParameters::eStampBlendNormal, qoStrokeParms::sStampBlendNormalId},
    {StrokeParameters::eStampBlendMarker, qoStrokeParms::sStampBlendMarkerId},
    {StrokeParameters::eStampBlendSmudge, qoStrokeParms::sStampBlendSmudgeId},
    {StrokeParameters::eStampBlendAcrylic, qoStrokeParms::sStampBlendAcrylicId},
    {StrokeParameters::eStampBlendMarkerColorless, qoStrokeParms::sStampBlendMarkerColorlessId},
    {StrokeParameters::eStampBlendOilPainting, qoStrokeParms::sStampBlendOilPaintingId},
    {StrokeParameters::eStampBlendPastel, qoStrokeParms::sStampBlendPastelId},
    {StrokeParameters::eStampBlendReplace, qoStrokeParms::sStampBlendReplaceId},
    {StrokeParameters::eStampBlendEraser, qoStrokeParms::sStampBlendEraserId},
    {StrokeParameters::eStampBlendGlowBrush, qoStrokeParms::sStampBlendGlowBrushId},
};
// Like the other tables, this one refers to the array above and takes its length from the array's
// type, so an added row needs no count to be updated.
const qoNameTable kStampStyleTable{kStampStyles, L"Unrecognized Stamp Blend Style"};

// A blend mode missing here can still be held in a preset, but it gets the fallback text as its
// name, and qoBrushPresetContentHandler::readStrokeParams would turn that text into normal.
const qoNameTable::Entry kStrokeModes[] = {
    {npc::eBlendNormal, qoStrokeParms::sStrokeBlendNormalId},
    {npc::eBlendMultiply, qoStrokeParms::sStrokeBlendMultiplyId},
    {npc::eBlendAdd, qoStrokeParms::sStrokeBlendAddId},
    {npc::eBlendScreen, qoStrokeParms::sStrokeBlendScreenId},
    {npc::eBlendOverlay, qoStrokeParms::sStrokeBlendOverlayId},
    {npc::eBlendLighten, qoStrokeParms::sStrokeBlendLightenId},
    {npc::eBlendDarken, qoStrokeParms::sStrokeBlendDarkenId},
    {npc::eBlendExclusion, qoStrokeParms::sStrokeBlendExclusionId},
    {npc::eBlendColor, qoStrokeParms::sStrokeBlendColorId},
    {npc::eBlendHue, qoStrokeParms::sStrokeBlendHueId},
    {npc::eBlendSaturation, qoStrokeParms::sStrokeBlendSaturationId},
    {npc::eBlendLuminosity, qoStrokeParms::sStrokeBlendLuminosityId},
    {npc::eBlendDifference, qoStrokeParms::sStrokeBlendDifferenceId},
    {npc::eBlendColorBurn, qoStrokeParms::sStrokeBlendColorBurnId},
    {npc::eBlendLinearBurn, qoStrokeParms::sStrokeBlendLinearBurnId},
    {npc::eBlendHardLight, qoStrokeParms::sStrokeBlendHardLightId},
    {npc::eBlendSoftLight, qoStrokeParms::sStrokeBlendSoftLightId},
    {npc::eBlendVividLight, qoStrokeParms::sStrokeBlendVividLightId},
    {npc::eBlendLinearLight, qoStrokeParms::sStrokeBlendLinearLightlId},
    {npc::eBlendPinLight, qoStrokeParms::sStrokeBlendPinLightId},
    {npc::eBlendHardMix, qoStrokeParms::sStrokeBlendHardMixlId},
    {npc::eBlendColorDodge, qoStrokeParms::sStrokeBlendColorDodgeId},
    {npc::eBlendGlow, qoStrokeParms::sStrokeBlendGlowId},
    {npc::eBlendSoftGlow, qoStrokeParms::sStrokeBlendSoftGlowId},
    {npc::eBlendReplace, qoStrokeParms::sStrokeBlendReplaceId},
};
const qoNameTable kStrokeModeTable{kStrokeModes, L"Unrecognized Stroke Blend Style"};

// The enum type is deduced from the caller's variable, and nothing ties it to the table: passing
// the stamp table with a stroke blend mode would compile and store a number of the wrong
// vocabulary. The callers below have to pair them correctly.
template <typename Enum>
bool find(const qoNameTable& table, const qoString::IString& name, Enum& value)
{
    // The table writes through an int reference, which cannot bind to an enum variable, hence the
    // intermediate. Its initial 0 never reaches the caller, because a failed lookup returns before
    // the assignment.
    int found = 0;
    if (!table.find(name, found))
        return false;
    value = Enum(found);
    return true;
}

} // namespace

// The returned pointer is to a string literal, either the row's name or the fallback, so the
// caller must not free it and it is never null.
const wchar_t* qoStrokeParms::sGetProfileTypeName(BrushProfile::BrushProfileType type)
{
    return kProfileTable.name(type);
}

const wchar_t* qoStrokeParms::sGetStampBlendStyleName(StrokeParameters::EStampBlendStyle style)
{
    return kStampStyleTable.name(style);
}

// A caller that must tell a named mode from an unnamed one can pass the result to
// sFindStrokeBlendMode, which returns false for the fallback text.
const wchar_t* qoStrokeParms::sGetStrokeBlendModeName(npc::BlendMode mode)
{
    return kStrokeModeTable.name(mode);
}

// Used on a record's field in place: "HARDSOLID" stores eHardSolid, and an empty or unknown name
// leaves the field as it was.
bool qoStrokeParms::sFindProfileType(const qoString::IString& name, BrushProfile::BrushProfileType& type)
{
    return find(kProfileTable, name, type);
}

bool qoStrokeParms::sFindStampBlendStyle(const qoString::IString& name, StrokeParameters::EStampBlendStyle& style)
{
    // The unqualified call reaches the template above because the class has no member called find;
    // adding one would hide it.
    return find(kStampStyleTable, name, style);
}

// Takes the prefixed names only, so a stamp style name such as "normal" returns false here
// although sFindStampBlendStyle accepts it.
bool qoStrokeParms::sFindStrokeBlendMode(const qoString::IString& name, npc::BlendMode& mode)
{
    return find(kStrokeModeTable, name, mode);
}
