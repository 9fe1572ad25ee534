/*
 * Describes each slider once in a static table, from which a lookup by id yields the slot, label,
 * range and clamp. Reading a brush is separate: a switch maps ids to preset getters, and a Basic
 * row joins the two, table first and value second. The remaining functions serve fixed lists,
 * convert between capture and texture types, and build value texts. Nothing but constant tables is
 * kept between calls. A new slider therefore needs a table row, a place in one of the id lists and
 * a case in the value switch.
 */
#include "TpBrushParamCatalogue.h"


#include "BrushPresetEngine.h"
#include "BrushPresetMetaParams.h"
#include "qoNumberFormatter.h"

namespace {

using Param = TpBrushParamCatalogue::Param;
using Catalogue = TpBrushParamCatalogue;

// One slider's fixed description. Advanced and Basic rows number their slots separately: slot 0 is
// both kHardness and kBasicSize, so a slot identifies a row only together with its section.
struct Row
{
    int id, slot;
    const wchar_t* label;
    float min, max, step;
    BrushPreset::FormatStyle style;
    int decimals, scale;
    int section; // -1: a Basic row
    // When false, low and high are ignored. In the rows that set it, low and high equal min and
    // max, so a range changed in one pair has to be changed in the other.
    bool clamped;
    float low, high;
};

constexpr auto kPercent = BrushPreset::kFormatPercent;
constexpr auto kDegrees = BrushPreset::kFormatDegrees;
constexpr auto kNumber = BrushPreset::kFormatNumber;
// Taken from the engine, so that a row's slider range and its clamp follow the engine's limits
// together.
constexpr float kRoundMin = BrushPresetEngine::kRoundnessRangeMin, kRoundMax = BrushPresetEngine::kRoundnessRangeMax;
constexpr float kWetMin = BrushPresetEngine::kWetnessRangeMin, kWetMax = BrushPresetEngine::kWetnessRangeMax;

// The hardness and the tilt factor carry no clamp of their own: the window's
// slider limits them.
const Row kRows[] = {
    {Catalogue::kHardness, 0, Catalogue::kHardnessLabel, 0, 1, 0.01f, kNumber, 0, 100, 0, false, 0, 0},
    {Catalogue::kMaxSize, 1, Catalogue::kMaxSizeLabel, 0.1f, 511, 0.1f, kNumber, 1, 1, 1, true, 0.1f, 511},
    {Catalogue::kMinSize, 2, Catalogue::kMinSizeLabel, 0.1f, 511, 0.1f, kNumber, 1, 1, 1, true, 0.1f, 511},
    {Catalogue::kMaxOpacity, 3, Catalogue::kMaxOpacityLabel, 0.01f, 1, 0.01f, kPercent, 0, 1, 1, true, 0.01f, 1},
    {Catalogue::kMinOpacity, 4, Catalogue::kMinOpacityLabel, 0.01f, 1, 0.01f, kPercent, 0, 1, 1, true, 0.01f, 1},
    {Catalogue::kMaxFlow, 5, Catalogue::kMaxFlowLabel, 0.01f, 1, 0.01f, kPercent, 0, 1, 1, true, 0.01f, 1},
    {Catalogue::kMinFlow, 6, Catalogue::kMinFlowLabel, 0.01f, 1, 0.01f, kPercent, 0, 1, 1, true, 0.01f, 1},
    {Catalogue::kStampSpacing, 7, Catalogue::kStampSpacingLabel, 0.1f, 10, 0.1f, kNumber, 1, 1, 2, true, 0.1f, 10},
    {Catalogue::kRoundness, 8, Catalogue::kRoundnessLabel, kRoundMin, kRoundMax, 0.01f, kPercent, 0, 1, 2, true,
     kRoundMin, kRoundMax},
    {Catalogue::kSlant, 9, Catalogue::kSlantLabel, 0, 360, 1, kDegrees, 0, 1, 2, true, 0, 360},
    {Catalogue::kScale, 11, Catalogue::kScaleLabel, 1, 4, 0.01f, kPercent, 0, 1, 2, false, 0, 0},
    {Catalogue::kRadiusJitter, 14, Catalogue::kRadiusJitterLabel, 0, 20, 0.1f, kNumber, 1, 1, 4, true, 0, 20},
    {Catalogue::kOpacityJitter, 15, Catalogue::kOpacityJitterLabel, 0, 20, 0.1f, kNumber, 1, 1, 4, true, 0, 20},
    {Catalogue::kFlowJitter, 16, Catalogue::kFlowJitterLabel, 0, 20, 0.1f, kNumber, 1, 1, 4, true, 0, 20},
    {Catalogue::kRotationJitter, 17, Catalogue::kRotationJitterLabel, 0, 180, 0.1f, kNumber, 1, 1, 4, true, 0, 180},
    {Catalogue::kSpaceNoise, 18, Catalogue::kSpaceNoiseLabel, 0, 20, 0.1f, kNumber, 1, 1, 4, true, 0, 20},
    // Basic rows; "Size" takes the brush's radius limits as its range.
    {Catalogue::kBasicSize, 0, Catalogue::kBasicSizeLabel, 0.1f, 511, 0.1f, kNumber, 1, 1, -1, true, 0.1f, 511},
    {Catalogue::kBasicOpacity, 1, Catalogue::kBasicOpacityLabel, 0.01f, 1, 0.01f, kPercent, 0, 1, -1, true, 0.01f, 1},
    {Catalogue::kBasicStrength, 3, Catalogue::kBasicStrengthLabel, 0.01f, 1, 0.01f, kPercent, 0, 1, -1, true, 0.01f,
     1},
    {Catalogue::kBasicWetness, 4, Catalogue::kBasicWetnessLabel, kWetMin, kWetMax, 0.01f, kPercent, 0, 1, -1, true,
     kWetMin, kWetMax},
    {Catalogue::kBasicFlow, 5, Catalogue::kBasicFlowLabel, 0.01f, 1, 0.01f, kPercent, 0, 1, -1, true, 0.01f, 1},
    {Catalogue::kBasicBlending, 6, Catalogue::kBasicBlendingLabel, 0, 1, 0.01f, kPercent, 0, 1, -1, true, 0, 1},
    {Catalogue::kBasicPersistence, 7, Catalogue::kBasicPersistenceLabel, 0, 1, 0.01f, kPercent, 0, 1, -1, true, 0, 1},
    {Catalogue::kBasicDilution, 8, Catalogue::kBasicDilutionLabel, 0, 1, 0.01f, kPercent, 0, 1, -1, true, 0, 1},
};

// A linear scan that returns the first match, so ids in kRows must be unique. The pointer leads
// into the static table and stays valid. Ids without a row, among them a medium's own 0 to 3, give
// null.
const Row* rowOf(int id)
{
    for (const Row& row : kRows)
        if (row.id == id)
            return &row;
    return nullptr;
}

} // namespace

// Indexed by the same section numbers as the section column of kRows and the lists in advancedIds.
const wchar_t* const TpBrushParamCatalogue::kSectionTitles[kSectionCount] = {
    L"Edge", L"Brush Radius, Opacity, and Flow", L"Stamp", L"Texture", L"Randomize"};

bool TpBrushParamCatalogue::find(int id, Param& out, int& section)
{
    // Both outputs are reset before the lookup, so an unknown id cannot leave an earlier row's
    // data in them. A value stored in the Param beforehand is lost, which is why basicParam sets
    // m_value after this call.
    out = Param();
    section = -1;
    const Row* row = rowOf(id);
    if (!row)
        return false;
    out.m_index = row->slot;
    out.m_id = row->id;
    out.m_label = qoString::IString(row->label);
    out.m_labelLocalized = true;
    out.setRangeStep(row->min, row->max, row->step, row->style, row->decimals, row->scale);
    section = row->section;
    return true;
}

// kMaxSize gives 0.1 to 511. kHardness and kScale have rows but no clamp, so they return false
// like an unknown id, and low and high keep what the caller put in.
bool TpBrushParamCatalogue::clampRange(int id, float& low, float& high)
{
    const Row* row = rowOf(id);
    if (!row || !row->clamped)
        return false;
    low = row->low;
    high = row->high;
    return true;
}

// A list's index has to agree with the section column of kRows: kSlant stands in list 2 and its
// row says section 2. Section 3 has no slider rows, and a section outside 0 to 4 also gets an
// empty list instead of an out-of-bounds read. The references point to static lists and stay
// valid.
const std::vector<int>& TpBrushParamCatalogue::advancedIds(int section)
{
    static const std::vector<int> kIds[kSectionCount] = {
        {kHardness},
        {kMaxSize, kMinSize, kMaxOpacity, kMinOpacity, kMaxFlow, kMinFlow},
        {kStampSpacing, kRoundness, kSlant, kScale},
        {},
        {kRadiusJitter, kOpacityJitter, kFlowJitter, kRotationJitter, kSpaceNoise},
    };
    static const std::vector<int> kNone;
    return section >= 0 && section < kSectionCount ? kIds[section] : kNone;
}

// kBasicSize is not in the result, so the caller adds that row itself. A style without a case
// yields an empty list, which leaves "Size" as the one Basic row from the catalogue.
std::vector<int> TpBrushParamCatalogue::basicIdsAfterSize(int style)
{
    switch (style) {
    case StrokeParameters::eStampBlendNormal:
        return {kBasicOpacity};
    case 1:
        return {kBasicFlow, kBasicWetness};
    case 2:
    case 3:
    case 4:
        return {kBasicFlow, kBasicStrength};
    case 6:
        return {kBasicFlow, kBasicBlending, kBasicPersistence, kBasicDilution};
    case 8:
    case 9:
        return {kBasicFlow};
    default:
        return {};
    }
}

// Ids that edit the same quantity share a case: for a brush with radius 2 to 40, kBasicSize and
// kMaxSize both read 40, while kMinSize reads 2. An unknown id returns false and leaves v
// untouched.
bool TpBrushParamCatalogue::valueOf(int id, const BrushPreset& p, float& v)
{
    switch (id) {
    case kHardness: v = p.getHardness(); return true;
    case kMaxSize:
    case kBasicSize: v = p.getRadius().maximum; return true;
    case kMinSize: v = p.getRadius().minimum; return true;
    case kMaxOpacity:
    case kBasicOpacity: v = p.getStrokeOpacity().maximum; return true;
    case kMinOpacity: v = p.getStrokeOpacity().minimum; return true;
    case kMaxFlow:
    case kBasicFlow: v = p.getFlow().maximum; return true;
    case kMinFlow: v = p.getFlow().minimum; return true;
    case kStampSpacing: v = p.getSpacingBias(); return true;
    case kRoundness: v = p.getSquish(); return true;
    case kSlant: v = p.getAngle(); return true;
    case kScale: v = p.getTiltFactor(); return true;
    case kRadiusJitter: v = p.getRadiusJitter(); return true;
    case kOpacityJitter: v = p.getStrokeOpacityJitter(); return true;
    case kFlowJitter: v = p.getFlowJitter(); return true;
    case kRotationJitter: v = p.getRotationJitter(); return true;
    case kSpaceNoise: v = p.getSpacingNoise(); return true;
    // The wet-media getters fill the float only from what they find.
    case kBasicStrength: v = BrushPresetEngine::kStrengthRangeMin; return p.getStrength(v);
    // Like the other wet-media values, v is preset before the getter runs, so it holds a defined
    // number even when the result is false. Wetness falls back to 1, the others to the minimum of
    // their range.
    case kBasicWetness: v = 1; return p.getWetness(v);
    case kBasicBlending: v = BrushPresetEngine::kBlendingRangeMin; return p.getBlending(v);
    case kBasicPersistence: v = BrushPresetEngine::kPersistenceRangeMin; return p.getPersistence(v);
    case kBasicDilution: v = BrushPresetEngine::kDilutionRangeMin; return p.getDilution(v);
    default: return false;
    }
}

// Starts from the table row, adds the brush's value and, for kBasicSize, swaps in the brush's own
// limits. An id without a row returns Param() before the preset is read.
TpBrushParamCatalogue::Param TpBrushParamCatalogue::basicParam(int id, const BrushPreset& preset)
{
    Param param;
    int section = 0;
    if (!find(id, param, section))
        return param;
    // The result is deliberately unused: when the brush lacks a wet-media value, the row carries
    // the fallback that valueOf stored.
    valueOf(id, preset, param.m_value);
    // Only the two limits are replaced here; step and number format stay those of the table row.
    if (id == kBasicSize) {
        param.m_min = preset.getRadiusRange().minimum;
        param.m_max = preset.getRadiusRange().maximum;
    }
    return param;
}

// Types run from 0 to 22 without gaps, so position and type coincide in this list. separatorBefore
// depends on the type, so reordering the entries would move the separators with them.
const std::vector<TpBrushParamCatalogue::BrushTypeEntry>& TpBrushParamCatalogue::brushTypes()
{
    static const std::vector<BrushTypeEntry> kTypes = {
        {0, L"Standard"}, {1, L"Marker"}, {2, L"Smudge"}, {3, L"Glow"}, {4, L"Eraser"},
        {5, L"Synthetic Paint"}, {6, L"Colorless"}, {7, L"Natural Blend"}, {8, L"Darken"}, {9, L"Multiply"},
        {10, L"Color Burn"}, {11, L"Linear Burn"}, {12, L"Lighten"}, {13, L"Screen"}, {14, L"Color Dodge"},
        {15, L"Linear Dodge (Add)"}, {16, L"Overlay"}, {17, L"Soft Light"}, {18, L"Hard Light"}, {19, L"Hue"},
        {20, L"Saturation"}, {21, L"Color"}, {22, L"Luminosity"},
    };
    return kTypes;
}

bool TpBrushParamCatalogue::separatorBefore(int type)
{
    // One bit per type that opens a group of blend modes.
    constexpr unsigned kGroupStarts = 0x91100;
    // Bits 8, 12, 16 and 19 are set, which puts separators before Darken, Lighten, Overlay and
    // Hue. For type 12 the shift gives 0x91, whose low bit is 1; for type 13 it gives 0x48, so no
    // separator. The range test has to come first, because a shift by a negative count or by the
    // word's width or more is undefined.
    return type >= 0 && type < 20 && ((kGroupStarts >> type) & 1);
}

BrushPreset::BrushTextureType TpBrushParamCatalogue::textureTypeOf(int captureType)
{
    switch (captureType) {
    case TpQBrushEditorDialog::kCaptureShapeColor: return BrushPreset::kTextureColorShape;
    case TpQBrushEditorDialog::kCaptureShape: return BrushPreset::kTextureShape;
    default: return BrushPreset::kTextureNone;
    }
}

// Texture types other than the two shape kinds read as kCaptureOff. Converting back with
// textureTypeOf then gives kTextureNone, so the round trip does not preserve them.
int TpBrushParamCatalogue::captureTypeOf(BrushPreset::BrushTextureType textureType)
{
    switch (textureType) {
    case BrushPreset::kTextureShape: return TpQBrushEditorDialog::kCaptureShape;
    case BrushPreset::kTextureColorShape: return TpQBrushEditorDialog::kCaptureShapeColor;
    default: return TpQBrushEditorDialog::kCaptureOff;
    }
}

const std::vector<TpBrushParamCatalogue::BrushTypeEntry>& TpBrushParamCatalogue::captureTypes()
{
    static const std::vector<BrushTypeEntry> kTypes = {
        {TpQBrushEditorDialog::kCaptureOff, L"Off"},
        {TpQBrushEditorDialog::kCaptureShape, L"Shape"},
        {TpQBrushEditorDialog::kCaptureShapeColor, LABEL_SHAPE_COLOR},
    };
    return kTypes;
}

const std::vector<TpBrushParamCatalogue::BrushTypeEntry>& TpBrushParamCatalogue::tiltOptions()
{
    static const std::vector<BrushTypeEntry> kOptions = {
        {TpQBrushEditorDialog::kTiltOff, L"Off"},
        {TpQBrushEditorDialog::kTiltRotateToStroke, L"Rotate to Stroke"},
        {TpQBrushEditorDialog::kTiltStylus, L"Controlled by stylus tilt"},
    };
    return kOptions;
}

// Only the percent style scales the value: 0.25 is handed to the formatter as 25, while 45 degrees
// stays 45. An unknown style ignores decimals, so 2.34 becomes "2.3".
qoString::IString TpBrushParamCatalogue::formatValue(int style, int decimals, float value)
{
    switch (style) {
    case kPercent: return qoNumberFormatter(qoNumberFormatter::kPercent, decimals).format(double(value) * 100, true);
    case kDegrees: return qoNumberFormatter(qoNumberFormatter::kDegrees, decimals).format(value, true);
    case kNumber: return qoNumberFormatter(qoNumberFormatter::kPlain, decimals).format(value, true);
    default: {
        qoString::IString text;
        text.format(L"%.1f", double(value));
        return text;
    }
    }
}

qoString::IString TpBrushParamCatalogue::formatMeta(const BrushPreset::MetaParameter& meta, float value)
{
    qoString::IString text = formatValue(meta.formatStyle, meta.decimals, value);
    // The name is added only to plain numbers: a name "Wet" and the text "3" give "Wet/3". Percent
    // and degree parameters skip it even when they have a naming function.
    if (meta.formatStyle == kNumber && meta.valueName) {
        qoString::IString named = meta.valueName(value);
        named.append(L"/");
        named.append(text);
        return named;
    }
    return text;
}

qoString::IString TpBrushParamCatalogue::formatAngle(float degrees)
{
    return formatValue(kDegrees, 0, degrees);
}
