#pragma once

#include <vector>

#include "BrushPreset.h"
#include "TpQBrushEditorDialog.h"
#include "qoIString.h"

// The brush editor's catalogue: every slider row by its id (slot, range,
// step, display, section, the clamp a change goes through), the Basic rows
// each stamp blend style shows, the rows of a medium's own parameters, the
// brush types, capture types and tilt options, and the texts of values.
// The English texts are the localisation keys.
class TpBrushParamCatalogue
{
public:
    using Param = TpQBrushEditorDialog::Param;

    // Slider ids.  0 to 3 are a medium's own rows.
    enum Id {
        kMaxSize = 10, kMinSize = 11, kMaxOpacity = 12, kMinOpacity = 13, kRoundness = 14, kSlant = 15,
        kStampSpacing = 16, kSpaceNoise = 17, kRotationJitter = 18, kOpacityJitter = 19, kRadiusJitter = 20,
        kBasicOpacity = 21, kBasicSize = 22, kBasicStrength = 24, kBasicWetness = 25, kMaxFlow = 27,
        kMinFlow = 28, kHardness = 29, kScale = 30, kBasicFlow = 31, kBasicBlending = 32,
        kBasicPersistence = 33, kBasicDilution = 34, kFlowJitter = 35,
    };
    static constexpr int kMetaRowCount = 4;
    static constexpr int kSectionCount = 5;
    static constexpr float kRadiusMax = 511;
    static constexpr float kSizeRangeMin = 0.1f;

    // Labels.
    static constexpr const wchar_t* kHardnessLabel = L"Soft";
    static constexpr const wchar_t* kHardnessSecondLabel = L"Sharp";
    static constexpr const wchar_t* kMaxSizeLabel = L"Radius with Heavy Pressure";
    static constexpr const wchar_t* kMinSizeLabel = L"Radius with Light Pressure";
    static constexpr const wchar_t* kMaxOpacityLabel = L"Opacity with Heavy Pressure";
    static constexpr const wchar_t* kMinOpacityLabel = L"Opacity with Light Pressure";
    static constexpr const wchar_t* kMaxFlowLabel = L"Flow with Heavy Pressure";
    static constexpr const wchar_t* kMinFlowLabel = L"Flow with Light Pressure";
    static constexpr const wchar_t* kStampSpacingLabel = L"Spacing";
    static constexpr const wchar_t* kRoundnessLabel = L"Roundness";
    static constexpr const wchar_t* kSlantLabel = L"Rotation";
    static constexpr const wchar_t* kScaleLabel = L"Scaling Percentage";
    static constexpr const wchar_t* kRadiusJitterLabel = L"Size Randomize";
    static constexpr const wchar_t* kOpacityJitterLabel = L"Opacity Randomize";
    static constexpr const wchar_t* kFlowJitterLabel = L"Flow Randomize";
    static constexpr const wchar_t* kRotationJitterLabel = L"Rotation Randomize";
    static constexpr const wchar_t* kSpaceNoiseLabel = L"Spacing Randomize";
    static constexpr const wchar_t* kBasicSizeLabel = L"Size";
    static constexpr const wchar_t* kBasicOpacityLabel = L"Opacity";
    static constexpr const wchar_t* kBasicStrengthLabel = L"Strength";
    static constexpr const wchar_t* kBasicWetnessLabel = L"Wetness";
    static constexpr const wchar_t* kBasicFlowLabel = L"Flow";
    static constexpr const wchar_t* kBasicBlendingLabel = L"Blending";
    static constexpr const wchar_t* kBasicPersistenceLabel = L"Persistence";
    static constexpr const wchar_t* kBasicDilutionLabel = L"Dilution";
    static constexpr const wchar_t* kBrushTypeTitle = L"Type";
    static constexpr const wchar_t* kRotationTypeLabel = L"Rotation Dynamics";
    static constexpr const wchar_t* LABEL_SHAPE_COLOR = L"Shape + Colors";
    static constexpr const wchar_t* LABEL_VALUE_SEPARATOR = L": ";
    static const wchar_t* const kSectionTitles[kSectionCount];

    // The row of an Advanced or Basic id, without its value; an id the
    // catalogue does not hold gives Param().  section is the Advanced row's
    // window section, -1 for Basic rows.
    static bool find(int id, Param& out, int& section);
    // The range a change of the id is clamped to; false for no clamp.
    static bool clampRange(int id, float& low, float& high);
    // The Advanced ids in the order the window builds them, by section.
    static const std::vector<int>& advancedIds(int section);
    // The Basic ids of a stamp blend style after "Size", in order.
    static std::vector<int> basicIdsAfterSize(int stampBlendStyle);
    // A Basic row with its value: the brush's own (ranges: their maximum);
    // "Size" takes its range from the brush's radius limits.
    static Param basicParam(int id, const BrushPreset& preset);
    // Reads the value an id edits; false when the brush has no such value
    // (a wet-media value it does not use).
    static bool valueOf(int id, const BrushPreset& preset, float& value);

    // Brush types in the list's order with their labels; a separator goes
    // before the types that start a group.
    struct BrushTypeEntry
    {
        int type;
        const wchar_t* label;
    };
    static const std::vector<BrushTypeEntry>& brushTypes();
    static bool separatorBefore(int type);

    // Capture type to texture type and back.
    static BrushPreset::BrushTextureType textureTypeOf(int captureType);
    static int captureTypeOf(BrushPreset::BrushTextureType textureType);
    // The capture list's labels in its order, with their capture types.
    static const std::vector<BrushTypeEntry>& captureTypes();
    static const std::vector<BrushTypeEntry>& tiltOptions();

    // Value texts: by a format style (0 percent of value × 100, 1 degrees,
    // 2 plain number) and decimals; other styles "%.1f".
    static qoString::IString formatValue(int style, int decimals, float value);
    static qoString::IString formatMeta(const BrushPreset::MetaParameter& meta, float value);
    static qoString::IString formatAngle(float degrees);
};
