#pragma once

#include <vector>

#include "BrushPresetMetaParams.h"
#include "qoReference.h"

// The media engine: the registry of the 25 brush media with their sliders, the
// processing function of each medium that turns slider values into a preset's
// raw settings, the default brush of nine media, and the tables that map
// built-in brushes of older libraries onto media and new ids.  Static members
// only.  The registry fills itself on first use and is emptied by uninit; no
// lock guards it (main thread only).
class BrushPresetEngine
{
public:
    using ParamRange = BrushPreset::ParamRange;
    using MediaMetaParams = BrushPreset::MediaMetaParams;

    BrushPresetEngine() = delete;

    // Names of the meta-parameters; "strength", "blending", "dilution",
    // "persistence" and "wetness" are also extra-parameter names.
    static constexpr const wchar_t* PARAM_NAME_SIZE = L"size";
    static constexpr const wchar_t* PARAM_NAME_FLOW = L"flow";
    static constexpr const wchar_t* PARAM_NAME_OPACITY = L"opacity";
    static constexpr const wchar_t* PARAM_NAME_SMEAR_AMOUNT = L"smear_amount";
    static constexpr const wchar_t* PARAM_NAME_COLORING = L"coloring";
    static constexpr const wchar_t* PARAM_NAME_SLANT = L"slant";
    static constexpr const wchar_t* PARAM_NAME_HARDNESS = L"hardness";
    static constexpr const wchar_t* PARAM_NAME_TOLERANCE = L"tolerance";
    static constexpr const wchar_t* PARAM_NAME_STRENGTH = L"strength";
    static constexpr const wchar_t* PARAM_NAME_SHARPNESS = L"sharpness";
    static constexpr const wchar_t* PARAM_NAME_WETNESS = L"wetness";
    static constexpr const wchar_t* PARAM_NAME_PERSISTENCE = L"persistence";
    static constexpr const wchar_t* PARAM_NAME_BLENDING = L"blending";
    static constexpr const wchar_t* PARAM_NAME_DILUTION = L"dilution";
    static constexpr const wchar_t* PARAM_NAME_STROKE_BLEND_OPACITY = L"stroke_blend_opacity";

    // Ranges and defaults of the wet-media settings.
    static constexpr float kRoundnessRangeMin = 0.01f;
    static constexpr float kRoundnessRangeMax = 1.0f;
    static constexpr float kWetnessRangeMin = 0.01f;
    static constexpr float kWetnessRangeMax = 1.0f;
    static constexpr float kPersistenceRangeMin = 0.0f;
    static constexpr float kBlendingRangeMin = 0.0f;
    static constexpr float kStrengthRangeMin = 0.01f;
    static constexpr float kDilutionRangeMin = 0.0f;
    static constexpr float kInitMarkerWetness = 1.0f;
    static constexpr float kInitSyntheticStrength = 0.9f;
    static constexpr float kInitSyntheticBlending = 0.83f;
    static constexpr float kInitSmudgeStrength = 0.29f;
    static constexpr float kInitSmudgeBlending = 0.8f;
    static constexpr float kInitBlenderStrength = 0.8f;
    static constexpr float kInitPastelBlending = 0.32f;
    static constexpr float kInitPastelPersistence = 0.54f;
    static constexpr float kInitPastelDilution = 0.1f;

    // Initial flow, radius and stroke opacity of the default brushes.
    static constexpr ParamRange kInitBrushFlow{0.88f, 0.88f};
    static constexpr ParamRange kInitBrushRadius{18.0f, 24.0f};
    static constexpr ParamRange kInitBrushStrokeOpacity{1.0f, 1.0f};
    static constexpr ParamRange kInitMarkerFlow{0.66f, 0.66f};
    static constexpr ParamRange kInitMarkerRadius{16.0f, 16.0f};
    static constexpr ParamRange kInitMarkerStrokeOpacity{1.0f, 1.0f};
    static constexpr ParamRange kInitEraserFlow{0.01f, 0.08f};
    static constexpr ParamRange kInitEraserRadius{25.0f, 25.0f};
    static constexpr ParamRange kInitEraserStrokeOpacity{1.0f, 1.0f};
    static constexpr ParamRange kInitSyntheticFlow{0.83f, 0.83f};
    static constexpr ParamRange kInitSyntheticRadius{40.1f, 40.1f};
    static constexpr ParamRange kInitSyntheticStrokeOpacity{1.0f, 1.0f};
    static constexpr ParamRange kInitSmudgeFlow{0.8f, 0.8f};
    static constexpr ParamRange kInitSmudgeRadius{57.2f, 57.2f};
    static constexpr ParamRange kInitSmudgeStrokeOpacity{1.0f, 1.0f};
    static constexpr ParamRange kInitSmearFlow{0.77f, 0.77f};
    static constexpr ParamRange kInitSmearRadius{14.0f, 14.0f};
    static constexpr ParamRange kInitSmearStrokeOpacity{1.0f, 1.0f};
    static constexpr ParamRange kInitGlowFlow{0.4f, 0.4f};
    static constexpr ParamRange kInitGlowRadius{18.0f, 24.0f};
    static constexpr ParamRange kInitGlowStrokeOpacity{1.0f, 1.0f};
    static constexpr ParamRange kInitBlenderFlow{0.12f, 0.2f};
    static constexpr ParamRange kInitBlenderRadius{32.0f, 77.0f};
    static constexpr ParamRange kInitBlenderStrokeOpacity{1.0f, 1.0f};
    static constexpr ParamRange kInitPastelFlow{0.15f, 0.6f};
    static constexpr ParamRange kInitPastelRadius{35.0f, 35.0f};
    static constexpr ParamRange kInitPastelStrokeOpacity{1.0f, 1.0f};

    // Fills the registry when it is empty.
    static void init();
    // Empties the registry; presets keep their copies.  The next lookup fills it again.
    static void uninit();
    // The registry's entry of a medium, null for 10, 11 and unknown numbers.
    // Owned by the registry; callers copy it and never change it.
    static MediaMetaParams* getMetaParams(BrushPreset::MediaType type);
    // Runs the medium's processing function on the preset's own copy.
    static void processMetaParams(BrushPreset& preset);

    // Processing functions: read the slider values from params, write the
    // preset through its setters.  A slider missing from params ends the
    // function; what it wrote stays.
    static void processPencilMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processPenMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processBrushMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processAirbrushMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processMarkerMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processSmearMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processEraserMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processChiselTipMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processFeltPenMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processSoftEraserMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processBlurMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processSharpenMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processTavixOvalMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processTavixMarkerSquareFineMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processTavixSquareMediumNibMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processTavixMarkerWideMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processTavixQuorvantelMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processTavixFoDrawingPenMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processSmudgeMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processSyntheticMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processMarkerColorlessMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processGlowMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processPastelMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processShadingMetaParams(BrushPreset& preset, const MediaMetaParams& params);
    static void processInkingMetaParams(BrushPreset& preset, const MediaMetaParams& params);

    // The grade ("4H" .. "14B") nearest a pencil size.
    static qoString::IString pencilGradeName(float size);

    // The default brush of a medium, or none for the media without one.  For
    // the user a brush without texture shows its texture as icon; otherwise
    // its meta-parameters are processed.
    static qo::Reference<BrushPreset> createDefaultBrush(BrushPreset::MediaType type, bool forUser);
    // Medium and sub-medium of a built-in brush of an older library by its
    // uuid (32 upper-case hexadecimal digits): unset and 0 for other ids.
    static BrushPreset::MediaType getBrushInitialMediaType(const qoString::IString& uuid);
    static BrushPreset::SubMediaType getBrushInitialSubMediaType(const qoString::IString& uuid);
    // The new brush, icon or texture id of an old brush name (case matters);
    // empty when there is none, and callers keep the old name.
    static qoString::IString remapBrushName(const qoString::IString& name);
    static qoString::IString remapIconName(const qoString::IString& name);
    static qoString::IString remapTextureName(const qoString::IString& name);
    // One row of the legacy-name table; empty texts mean no replacement.
    struct LegacyName {
        const wchar_t* oldName;
        const wchar_t* brushId;
        const wchar_t* iconId;
        const wchar_t* textureId;
    };
    // The table the remap functions look up, in table order.
    static const std::vector<LegacyName>& legacyNames();
};
