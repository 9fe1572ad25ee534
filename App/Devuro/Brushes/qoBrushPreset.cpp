/*
 * Maps the media of a brush preset to the names that preset files store, and back. One table pairs
 * each enumerator with its text and both lookups go through it, so a medium written under its name
 * reads back as the same medium.
 */
#include "qoBrushPreset.h"

#include "qoNameTable.h"

// These literals are file content: changing one stops files that hold the old text from being
// recognised, whereas renaming a constant does not affect files. The identifier is no guide to the
// text, as sMarkerColorlessId and sSyntheticId show.
const wchar_t* const qoBrushPreset::sDisabledId = L"disabled";
const wchar_t* const qoBrushPreset::sPencilId = L"pencil";
const wchar_t* const qoBrushPreset::sPenId = L"pen";
const wchar_t* const qoBrushPreset::sBrushId = L"brush";
const wchar_t* const qoBrushPreset::sAirbrushId = L"airbrush";
const wchar_t* const qoBrushPreset::sMarkerId = L"marker";
const wchar_t* const qoBrushPreset::sSmearId = L"smear";
const wchar_t* const qoBrushPreset::sEraserId = L"eraser";
const wchar_t* const qoBrushPreset::sChiselTipId = L"chiselTip";
const wchar_t* const qoBrushPreset::sFeltPenId = L"feltPen";
const wchar_t* const qoBrushPreset::sSoftEraserId = L"softEraser";
const wchar_t* const qoBrushPreset::sFloodFillId = L"floodFill";
const wchar_t* const qoBrushPreset::sFloodFillAllId = L"floodFillAll";
const wchar_t* const qoBrushPreset::sBlurId = L"blur";
const wchar_t* const qoBrushPreset::sSharpenId = L"sharpen";
const wchar_t* const qoBrushPreset::sTavixOval = L"tavixOval";
const wchar_t* const qoBrushPreset::sTavixSquareFine = L"tavixSquareFine";
const wchar_t* const qoBrushPreset::sTavixSquareMedium = L"tavixSquareMedium";
const wchar_t* const qoBrushPreset::sTavixWide = L"tavixWide";
const wchar_t* const qoBrushPreset::sTavixQuorvantel = L"tavixQuorvantel";
const wchar_t* const qoBrushPreset::sTavixFODrawingPen = L"tavixFODrawingPen";
const wchar_t* const qoBrushPreset::sSmudgeId = L"Smudge";
const wchar_t* const qoBrushPreset::sSyntheticId = L"Synthetic Paint";
const wchar_t* const qoBrushPreset::sMarkerColorlessId = L"Clarivend";
const wchar_t* const qoBrushPreset::sGlowBrushId = L"glow";
const wchar_t* const qoBrushPreset::sPastelId = L"pastel";
const wchar_t* const qoBrushPreset::sShadingId = L"shading";
const wchar_t* const qoBrushPreset::sInkingPen = L"inkingPen";
const wchar_t* const qoBrushPreset::sCustomId = L"custom";

namespace {

// Each value and each name, letter case ignored, has a single row, which keeps the two lookups
// inverse to each other. A new medium needs a row here besides its enumerator and constant;
// without one it gets the fallback text and cannot be found by name.
const qoNameTable::Entry kMedia[] = {
    {qoBrushPreset::kDisabled, qoBrushPreset::sDisabledId},
    {qoBrushPreset::kPencil, qoBrushPreset::sPencilId},
    {qoBrushPreset::kPen, qoBrushPreset::sPenId},
    {qoBrushPreset::kBrush, qoBrushPreset::sBrushId},
    {qoBrushPreset::kAirbrush, qoBrushPreset::sAirbrushId},
    {qoBrushPreset::kMarker, qoBrushPreset::sMarkerId},
    {qoBrushPreset::kSmear, qoBrushPreset::sSmearId},
    {qoBrushPreset::kEraser, qoBrushPreset::sEraserId},
    {qoBrushPreset::kChiselTip, qoBrushPreset::sChiselTipId},
    {qoBrushPreset::kFeltPen, qoBrushPreset::sFeltPenId},
    {qoBrushPreset::kSoftEraser, qoBrushPreset::sSoftEraserId},
    {qoBrushPreset::kFloodFill, qoBrushPreset::sFloodFillId},
    {qoBrushPreset::kFloodFillAll, qoBrushPreset::sFloodFillAllId},
    {qoBrushPreset::kBlur, qoBrushPreset::sBlurId},
    {qoBrushPreset::kSharpen, qoBrushPreset::sSharpenId},
    {qoBrushPreset::kTavixOval, qoBrushPreset::sTavixOval},
    {qoBrushPreset::kTavixSquareFine, qoBrushPreset::sTavixSquareFine},
    {qoBrushPreset::kTavixSquareMedium, qoBrushPreset::sTavixSquareMedium},
    {qoBrushPreset::kTavixWide, qoBrushPreset::sTavixWide},
    {qoBrushPreset::kTavixQuorvantel, qoBrushPreset::sTavixQuorvantel},
    {qoBrushPreset::kTavixFODrawingPen, qoBrushPreset::sTavixFODrawingPen},
    {qoBrushPreset::kSmudge, qoBrushPreset::sSmudgeId},
    {qoBrushPreset::kSynthetic, qoBrushPreset::sSyntheticId},
    {qoBrushPreset::kMarkerColorless, qoBrushPreset::sMarkerColorlessId},
    {qoBrushPreset::kGlowBrush, qoBrushPreset::sGlowBrushId},
    {qoBrushPreset::kPastel, qoBrushPreset::sPastelId},
    {qoBrushPreset::kShading, qoBrushPreset::sShadingId},
    {qoBrushPreset::kInkingPen, qoBrushPreset::sInkingPen},
    {qoBrushPreset::kCustom, qoBrushPreset::sCustomId},
};
// The table points at the array and does not copy it, so the array must live as long as the table;
// both have static storage. The row count is deduced from the array's type.
const qoNameTable kMediaTable{kMedia, L""};

} // namespace

// Any number held in the enum is accepted: 6 gives the text of sEraserId, while 28 matches no row
// and gives the table's fallback text.
const wchar_t* qoBrushPreset::sGetMediaTypeName(eMediaType type)
{
    return kMediaTable.name(type);
}

// Success is returned apart from the value because no number is free to mean failure: even -1 is a
// medium, kDisabled.
bool qoBrushPreset::sFindMediaType(const qoString::IString& name, eMediaType& type)
{
    int found = 0;
    if (!kMediaTable.find(name, found))
        return false;
    // Reached only after a match, so a caller can preset a default. "ERASER" finds 6 and becomes
    // kEraser.
    type = eMediaType(found);
    return true;
}
