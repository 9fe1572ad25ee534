// Default brushes of the media, and the tables that carry built-in brushes of
// older libraries over: media by uuid and new ids for old names.

#include "BrushPresetEngine.h"

#include <map>

namespace {

using Preset = BrushPreset;
using Engine = BrushPresetEngine;
using ParamRange = BrushPreset::ParamRange;
using Stroke = StrokeParameters;

// The record's constructor with what all default brushes share: no spacing
// noise or rotation jitter, sub-image opacity 1, Normal stroke blending, no
// auto-clean.  Radius and flow are set again afterwards.
qo::Reference<BrushPreset> makeDefault(Preset::MediaType type, float spacingBias, bool useStrokeTimer,
                                       Preset::RotationType rotation, BrushProfile::BrushProfileType profile,
                                       const ParamRange& flow, const ParamRange& radius, float squish, float angle,
                                       StrokeParameters::EStampBlendStyle style)
{
    // The record's constructor takes radius before flow, the reverse of this helper's own
    // parameters. These are all plain numbers, so a swapped pair would still compile. For the
    // marker, flow 0.66 and radius 16 arrive here as 16, 16, 0.66, 0.66.
    return qo::Reference<BrushPreset>(new BrushPreset(spacingBias, 0, 0, useStrokeTimer, rotation, profile,
                                                      radius.minimum, radius.maximum, flow.minimum, flow.maximum,
                                                      squish, angle, type, style, 1.0f, npc::eBlendNormal, false));
}

// Writes the three ranges through the setters. All three parameters have the same type, so their
// order (flow, radius, stroke opacity) is the caller's duty: Brush passes 0.88 to 0.88, then 18 to
// 24, then 1 to 1.
void setRanges(BrushPreset& preset, const ParamRange& flow, const ParamRange& radius, const ParamRange& opacity)
{
    preset.setFlow(flow);
    preset.setRadius(radius);
    preset.setStrokeOpacity(opacity);
}

// Builds the record of one medium in two steps: makeDefault passes the constructor values, then
// setters add what the constructor does not take, such as texture, hardness and wet-media values.
// The result is null for a medium without a case, and createDefaultBrush relies on that. The
// sliders are not processed here.
qo::Reference<BrushPreset> makeDefaultBrush(Preset::MediaType type)
{
    // Stays null unless a case assigns it; this is how a medium without a default brush is
    // reported.
    qo::Reference<BrushPreset> p;
    switch (type) {
    case Preset::Brush:
        p = makeDefault(type, 1.0f, false, Preset::kRotationOff, BrushProfile::eRegularSolid, Engine::kInitBrushFlow,
                        Engine::kInitBrushRadius, 1.0f, 0, Stroke::eStampBlendNormal);
        // Hardness is not among the constructor arguments, so each case that wants a value other
        // than the profile's own sets it after construction.
        p->setHardness(0.75f);
        setRanges(*p, Engine::kInitBrushFlow, Engine::kInitBrushRadius, Engine::kInitBrushStrokeOpacity);
        break;
    case Preset::Marker:
        // The only default that uses the stroke timer, and the only one with a squish other than 1
        // or an angle other than 0: 0.6 and 120.
        p = makeDefault(type, 2.5f, true, Preset::kRotationOff, BrushProfile::eRegularSolid, Engine::kInitMarkerFlow,
                        Engine::kInitMarkerRadius, 0.6f, 120.0f, Stroke::eStampBlendMarker);
        // Slider values and raw settings are written separately and have to be kept in step by
        // hand: size 16 goes with the radius range 16 to 16, and slant 120 with the angle of 120.
        // A brush made for the user does not have its sliders processed in createDefaultBrush, so
        // changing only the slider would leave the raw setting at its old value there.
        p->setMetaParamValue(Engine::PARAM_NAME_SIZE, 16.0f);
        p->setMetaParamValue(Engine::PARAM_NAME_SLANT, 120.0f);
        p->setAngle(120.0f);
        p->setWetness(Engine::kInitMarkerWetness, false);
        p->setHardness(0.75f);
        setRanges(*p, Engine::kInitMarkerFlow, Engine::kInitMarkerRadius, Engine::kInitMarkerStrokeOpacity);
        p->setScaleSaturation(true);
        break;
    case Preset::Smear:
        // Its hardness is that of the profile.
        p = makeDefault(type, 0.43f, false, Preset::kRotationOff, BrushProfile::eRegularSolid, Engine::kInitSmearFlow,
                        Engine::kInitSmearRadius, 1.0f, 0, Stroke::eStampBlendNormal);
        // The sliders come first and the raw setters after them, so the raw values are the last
        // ones written in this case. Size 14 equals the radius of 14, but the smear amount of 0.8
        // is not the flow, which is 0.77.
        p->setMetaParamValue(Engine::PARAM_NAME_SIZE, 14.0f);
        p->setMetaParamValue(Engine::PARAM_NAME_SMEAR_AMOUNT, 0.8f);
        // Sets the same three ranges that setRanges would, with the spacing between them. The
        // spacing of 0.43 repeats the constructor argument above, so a new value belongs in both
        // places.
        p->setRadius(Engine::kInitSmearRadius);
        p->setSpacingBias(0.43f);
        p->setStrokeOpacity(Engine::kInitSmearStrokeOpacity);
        p->setFlow(Engine::kInitSmearFlow);
        break;
    case Preset::SoftEraser:
        // The eraser constants serve the soft eraser: the hard eraser, Preset::Eraser, has no case
        // of its own and therefore no default brush.
        p = makeDefault(type, 1.0f, false, Preset::kRotationOff, BrushProfile::eAirbrush, Engine::kInitEraserFlow,
                        Engine::kInitEraserRadius, 1.0f, 0, Stroke::eStampBlendEraser);
        // Deliberately the hard eraser's slider defaults, not the soft eraser's own.
        p->setMetaParamValue(Engine::PARAM_NAME_SIZE, 8.0f);
        // The slider value is far from the raw flow of 0.01 to 0.08 set below, just as size 8 is
        // from the radius of 25. For the user the raw ranges stand, since nothing is processed
        // afterwards; otherwise createDefaultBrush runs the medium's processing function last, and
        // that function reads 8 and 0.95.
        p->setMetaParamValue(Engine::PARAM_NAME_FLOW, 0.95f);
        p->setHardness(0.28f);
        setRanges(*p, Engine::kInitEraserFlow, Engine::kInitEraserRadius, Engine::kInitEraserStrokeOpacity);
        break;
    case Preset::Smudge:
        p = makeDefault(type, 0.1f, false, Preset::kRotationOff, BrushProfile::eRegularSolid, Engine::kInitSmudgeFlow,
                        Engine::kInitSmudgeRadius, 1.0f, 0, Stroke::eStampBlendSmudge);
        // Texture and icon ids match those of the "Smudge_Web" row in legacyNames, so an old brush
        // remapped by name and this default refer to the same resources. Because the texture id is
        // not empty, createDefaultBrush leaves the texture icon alone.
        p->setTextureId(L"Web", Preset::kTextureShape);
        p->setIconId(L"palette_Smudge_Web_Brush");
        p->setStrength(Engine::kInitSmudgeStrength, false);
        p->setBlending(Engine::kInitSmudgeBlending, false);
        p->setHardness(0.75f);
        setRanges(*p, Engine::kInitSmudgeFlow, Engine::kInitSmudgeRadius, Engine::kInitSmudgeStrokeOpacity);
        break;
    case Preset::Synthetic:
        // The only default whose stamp rotates with the stroke; the others pass kRotationOff.
        p = makeDefault(type, 0.1f, false, Preset::kRotateToStroke, BrushProfile::eRegularSolid,
                        Engine::kInitSyntheticFlow, Engine::kInitSyntheticRadius, 1.0f, 0, Stroke::eStampBlendAcrylic);
        // As with Smudge, a texture id set here keeps createDefaultBrush from turning on the
        // texture icon, so the icon id on the next line stays the one chosen for this brush.
        p->setTextureId(L"Soft Flat Brush", Preset::kTextureShape);
        p->setIconId(L"palette_Soft_flat_brush");
        p->setStrength(Engine::kInitSyntheticStrength, false);
        p->setBlending(Engine::kInitSyntheticBlending, false);
        p->setHardness(0.75f);
        setRanges(*p, Engine::kInitSyntheticFlow, Engine::kInitSyntheticRadius, Engine::kInitSyntheticStrokeOpacity);
        break;
    case Preset::MarkerColorless:
        p = makeDefault(type, 0.1f, false, Preset::kRotationOff, BrushProfile::eRegularSolid,
                        Engine::kInitBlenderFlow, Engine::kInitBlenderRadius, 1.0f, 0,
                        Stroke::eStampBlendMarkerColorless);
        // Takes a strength but no blending value, unlike Smudge and Synthetic, which set both.
        p->setStrength(Engine::kInitBlenderStrength, false);
        p->setHardness(0.75f);
        setRanges(*p, Engine::kInitBlenderFlow, Engine::kInitBlenderRadius, Engine::kInitBlenderStrokeOpacity);
        // Spacing 0.1 and no auto-clean are also what makeDefault passed to the constructor.
        // Whoever changes the spacing of this medium has to change it here too, because this later
        // call decides.
        p->setSpacingBias(0.1f);
        p->setAutoCleanStrokeTip(false);
        break;
    case Preset::Glow:
        // Shares the radius range of 18 to 24 with Brush but uses the airbrush profile and less
        // than half its flow, 0.4 against 0.88.
        p = makeDefault(type, 0.966667f, false, Preset::kRotationOff, BrushProfile::eAirbrush, Engine::kInitGlowFlow,
                        Engine::kInitGlowRadius, 1.0f, 0, Stroke::eStampBlendGlowBrush);
        p->setHardness(0.75f);
        setRanges(*p, Engine::kInitGlowFlow, Engine::kInitGlowRadius, Engine::kInitGlowStrokeOpacity);
        break;
    case Preset::Pastel:
        p = makeDefault(type, 0.4f, false, Preset::kRotationOff, BrushProfile::eAirbrush, Engine::kInitPastelFlow,
                        Engine::kInitPastelRadius, 1.0f, 0, Stroke::eStampBlendPastel);
        // Pastel is the only default that sets persistence and dilution. The constants lie within
        // 0 to 1, and the lower bounds the engine declares for blending, persistence and dilution
        // are all 0.
        p->setBlending(Engine::kInitPastelBlending, false);
        p->setPersistence(Engine::kInitPastelPersistence, false);
        p->setDilution(Engine::kInitPastelDilution, false);
        // Full hardness, although the profile is the airbrush one; the other cases that set a
        // hardness use 0.75 or, for the soft eraser, 0.28.
        p->setHardness(1.0f);
        setRanges(*p, Engine::kInitPastelFlow, Engine::kInitPastelRadius, Engine::kInitPastelStrokeOpacity);
        break;
    // Pencil, Pen, the unset medium and every other number without a case end here with a null
    // reference, which is a normal result and not an error.
    default:
        break;
    }
    return p;
}

// One row of a uuid table. The type is a plain int so that the same row, map builder and lookup
// serve both media and sub-media.
struct UuidMedia {
    const wchar_t* uuid;
    int type;
};

// Several ids may share a medium, as Pen and Airbrush show, but each id may stand only once. The
// ids are compared as whole texts, so a new row needs the same form: 32 upper-case digits without
// dashes or braces. Row order has no effect on lookups while the ids are unique.
constexpr UuidMedia kInitialMedia[] = {
    {L"08D5D8E4515F417BB43ED2339CA7622E", Preset::Pencil},
    {L"12B6DEFD915342BDBEFB50DBE6AFA0B8", Preset::Airbrush},
    {L"21AEF5D4251C48A684AEFEB503D89A52", Preset::Pen},
    {L"560B015CCF054BDF811AAD3444249A8B", Preset::Marker},
    {L"F61EF60502C048338467A6DEE7BA21D2", Preset::SoftEraser},
    {L"C1BBEA1038644F4BAFE1AF0D77A5C520", Preset::Pen},
    {L"EF67235E9CFA422DB0AA0CC201A1E810", Preset::Airbrush},
    {L"F21228BA798B4CA5B6B79F602CECB684", Preset::Brush},
    {L"78B48F94B24B47FAA09E67908FCBC8E8", Preset::ChiselTip},
    {L"CE45E0687DDD4C48BF65F74A046D8C63", Preset::Eraser},
    {L"09B03D9F9885426CB0DC0AFA245C8C32", Preset::FeltPen},
    {L"DE48A7480CB44E64BB12933D7FC8127B", Preset::Smudge},
    {L"290DC41A91C3455E87AA726D1822C192", Preset::Smudge},
    {L"BA3AC21952934CC0884C4D942D2F90F0", Preset::Smudge},
    {L"D9CA2A2EB6DD4EC39961E66FEFD41008", Preset::Smudge},
    {L"21E3FA26D23546CC82063452634EE551", Preset::Synthetic},
    {L"7ED2DBB62D4C47EA815E527A814D8EDD", Preset::Synthetic},
    {L"44ECA0E07EFC40C490D05FAF827A71D0", Preset::Synthetic},
    {L"0EB1BDE81AF74ED7A79ABDC4D4A54172", Preset::Synthetic},
};

// Holds exactly the Smudge and Synthetic ids of the table above: 1 to 4 belong to Smudge and 19 to
// 22 to Synthetic. The value 0 must not be used in a row, because the lookup returns it for ids
// that are not listed. A new id of these two media needs a row in both tables.
constexpr UuidMedia kInitialSubMedia[] = {
    {L"DE48A7480CB44E64BB12933D7FC8127B", 1},  {L"290DC41A91C3455E87AA726D1822C192", 2},
    {L"BA3AC21952934CC0884C4D942D2F90F0", 3},  {L"D9CA2A2EB6DD4EC39961E66FEFD41008", 4},
    {L"21E3FA26D23546CC82063452634EE551", 19}, {L"7ED2DBB62D4C47EA815E527A814D8EDD", 20},
    {L"44ECA0E07EFC40C490D05FAF827A71D0", 21}, {L"0EB1BDE81AF74ED7A79ABDC4D4A54172", 22},
};

// Takes the array by reference so that its length N is deduced and the range loop works; as a
// plain pointer parameter the table would lose its length.
template <size_t N>
std::map<qoString::IString, int> uuidMap(const UuidMedia (&table)[N])
{
    std::map<qoString::IString, int> map;
    // emplace does not replace an existing key, so if an id were listed twice the first row would
    // win.
    for (const UuidMedia& row : table)
        map.emplace(row.uuid, row.type);
    return map;
}

// Uses find rather than operator[], which would insert a missing id and cannot be called on a
// const map. The caller chooses the value for a missing id, since "none" is kUnsetMediaType for
// media and 0 for sub-media.
int lookupUuid(const std::map<qoString::IString, int>& map, const qoString::IString& uuid, int absent)
{
    auto found = map.find(uuid);
    return found == map.end() ? absent : found->second;
}

// Index over legacyNames by old name. It stores pointers to the rows instead of copies, so the
// table must never be changed, grown or replaced after its first use; that would leave the
// pointers dangling.
const std::map<qoString::IString, const Engine::LegacyName*>& legacyNameMap()
{
    // Built once, on the first remap of any kind, and shared by all three remap functions. The
    // initializer calls legacyNames, so the table is complete before the first pointer is taken.
    static const std::map<qoString::IString, const Engine::LegacyName*> map = [] {
        std::map<qoString::IString, const Engine::LegacyName*> byName;
        // The loop variable has to be a reference: with a copy, &row would point to a temporary
        // that is gone after each pass. If an old name were listed twice, the first row would
        // count.
        for (const Engine::LegacyName& row : Engine::legacyNames())
            byName.emplace(row.oldName, &row);
        return byName;
    }();
    return map;
}

// Common part of the three remap functions: finds the row of the old name and lets column pick one
// of its texts. An empty result has two causes that callers cannot tell apart: the name is not in
// the table, or its row has no text in that column. "Airbrushes_Soft" gives "Soft Airbrush" as
// brush and "Soft_Airbrush" as icon, but an empty texture.
template <class Column>
qoString::IString remap(const qoString::IString& name, Column column)
{
    const auto& map = legacyNameMap();
    auto found = map.find(name);
    // The text is built from a bare pointer, so a row must hold L"" and never a null pointer where
    // there is no replacement.
    return found == map.end() ? qoString::IString() : qoString::IString(column(*found->second));
}

} // namespace

qo::Reference<BrushPreset> BrushPresetEngine::createDefaultBrush(BrushPreset::MediaType type, bool forUser)
{
    // Each call builds a new record, so callers may change the result without affecting later
    // defaults.
    qo::Reference<BrushPreset> preset = makeDefaultBrush(type);
    if (preset.isNull())
        return preset;
    // Decides which values the brush ends up with. For the user the raw settings from
    // makeDefaultBrush stay as they are. Otherwise the processing function runs on top of them and
    // overwrites whatever it derives from the sliders. Only Smudge and Synthetic are given a
    // texture id in makeDefaultBrush.
    if (forUser) {
        if (preset->getTextureId().isEmpty())
            preset->setUseTextureIcon(true);
    } else {
        // Has to come last: the sliders set in makeDefaultBrush must already be in place, and a
        // raw setter called afterwards would undo part of the result.
        preset->processMetaParams();
    }
    return preset;
}

BrushPreset::MediaType BrushPresetEngine::getBrushInitialMediaType(const qoString::IString& uuid)
{
    // The map is built on the first call and kept for the rest of the program; the table itself is
    // constant, so it never has to be rebuilt.
    static const std::map<qoString::IString, int> map = uuidMap(kInitialMedia);
    // The map holds plain ints, hence the cast back to the enumeration. The id starting with
    // F21228BA gives Brush, and an id that is not listed gives kUnsetMediaType.
    return BrushPreset::MediaType(lookupUuid(map, uuid, BrushPreset::kUnsetMediaType));
}

// Meant to be read together with getBrushInitialMediaType: the id starting with BA3AC219 gives
// Smudge there and 3 here. A result of 0 does not mean that the id is unknown, since listed
// pencils, pens and markers have no sub-medium and give 0 as well.
BrushPreset::SubMediaType BrushPresetEngine::getBrushInitialSubMediaType(const qoString::IString& uuid)
{
    static const std::map<qoString::IString, int> map = uuidMap(kInitialSubMedia);
    return lookupUuid(map, uuid, 0);
}

// The new id cannot be worked out from the old name, not even from its number:
// "TexShape_Splatter3" becomes "Paint Splatter 2", "TexShape_Splatter5" becomes "Paint Splatter
// 3", and "TexShape_Splatter2" becomes plain "Splatter".
qoString::IString BrushPresetEngine::remapBrushName(const qoString::IString& name)
{
    return remap(name, [](const LegacyName& row) { return row.brushId; });
}

// Icon ids are a column of their own and do not follow from the brush id: "Erasers_Hard" has the
// brush "Hard Eraser" but the icon "palette_hardEraser".
qoString::IString BrushPresetEngine::remapIconName(const qoString::IString& name)
{
    return remap(name, [](const LegacyName& row) { return row.iconId; });
}

// Texture ids can differ from the brush id even in case: "TexShape_Feather" has the brush
// "Feathery" and the texture "feathery". A brush without a texture, such as "Markers_Large", gives
// an empty text here although its brush and icon are replaced.
qoString::IString BrushPresetEngine::remapTextureName(const qoString::IString& name)
{
    return remap(name, [](const LegacyName& row) { return row.textureId; });
}

// The columns are old name, brush id, icon id and texture id, all of the same type, so a swapped
// pair would compile. A row with three empty texts gives the same remap result as no row, but it
// is still seen by code that walks the whole table.
const std::vector<BrushPresetEngine::LegacyName>& BrushPresetEngine::legacyNames()
{
    // Two keys name by role what the old factory data calls the fourth soft
    // pencil and the pencil texture shape.
    static const std::vector<LegacyName> table = {
    {L"Pencils_Hard", L"Hard Pencil", L"Pencil_Sharp", L""},
    {L"Airbrushes_Soft", L"Soft Airbrush", L"Soft_Airbrush", L""},
    {L"Brushes_Medium", L"Medium Brush", L"Medium_Brush", L""},
    {L"Markers_Large", L"Marker Large", L"Marker_Large", L""},
    {L"Erasers_Soft", L"Soft Eraser", L"Soft_Eraser", L""},
    {L"Brushes_BallPointPen", L"Ball Point Pen", L"Ball_Point_Pen", L""},
    {L"Airbrushes_Hard", L"Hard Airbrush", L"Hard_Airbrush", L""},
    {L"Brushes_PaintBrush", L"PaintBrush", L"PaintBrush", L"PaintBrush"},
    {L"Brushes_ChiselTip", L"Chisel Tip", L"Chisel_Tip", L""},
    {L"Erasers_Hard", L"Hard Eraser", L"palette_hardEraser", L""},
    {L"Brushes_FeltPen", L"Felt Pen", L"Felt_Pen", L""},
    {L"Pencils_NoTexture", L"Pencil 1", L"Pencil_1", L""},
    {L"Pencils_SoftHatchTexture", L"Pencil 2", L"Pencil_2", L"Pencil 2"},
    {L"Pencils_SoftBrushTexture", L"Pencil 3", L"Pencil_3", L"Pencil 3"},
    {L"Pencils_SoftGrainTexture", L"Pencil 4", L"Pencil_4", L"Pencil 4"},
    {L"TexShape_Splatter1", L"Paint Splatter 1", L"Paint_Splatter_1", L"Paint Splatter 1"},
    {L"TexShape_Splatter3", L"Paint Splatter 2", L"Paint_Splatter_2", L"Paint Splatter 2"},
    {L"TexShape_Splatter5", L"Paint Splatter 3", L"Paint_Splatter_3", L"Paint Splatter 3"},
    {L"TexShape_Charcoal", L"Charcoal", L"Charcoal", L"Charcoal"},
    {L"TexShape_Hatching1", L"Hatching 1", L"Hatching_1", L"Hatching 1"},
    {L"TexShape_Thorny", L"Thorny", L"Thorny", L"Thorny"},
    {L"TexShape_Stipple1", L"Dotted_1", L"Dotted_1", L"Dotted_1"},
    {L"TexShape_Stipple2", L"Dotted_2", L"Dotted_2", L"Dotted_2"},
    {L"TexShape_Brush1", L"Brush 1", L"Brush_1", L"Brush 1"},
    {L"TexShape_Brush2", L"Brush 2", L"Brush_2", L"Brush 2"},
    {L"TexShape_Brush3", L"Brush 3", L"Brush_3", L"Brush 3"},
    {L"TexShape_Brush4", L"Brush 4", L"Brush_4", L"Brush 4"},
    {L"TexShape_Brush5Dry", L"Brush 5", L"Brush_5", L"Brush 5"},
    {L"TexShape_Brush6", L"Brush 6", L"Brush_6", L"Brush 6"},
    {L"TexShape_Brush7", L"Brush 7", L"Brush_7", L"Brush 7"},
    {L"TexShape_Hatch", L"Hatch", L"Hatch", L"Hatch"},
    {L"TexShape_Hairy", L"Hr", L"Hr", L"Hr"},
    {L"TexShape_Fibre", L"Fibre", L"Fibre", L"Fibre"},
    {L"TexShape_Hatching2", L"Hatching 2", L"Hatching_2", L"Hatching 2"},
    {L"TexShape_Feather", L"Feathery", L"Feather", L"feathery"},
    {L"TexShape_Spiderweb", L"Web", L"Spider_web", L"Web"},
    {L"TexShape_Camo", L"Camo", L"Camo", L"Camo"},
    {L"TexShape_Splatter2", L"Splatter", L"Splatter", L"Splatter"},
    {L"TexShape_Sparkle", L"Sparkle", L"Sparkle", L"Sparkle"},
    {L"TexShape_Anenome2", L"Anemone_2", L"Anemone_2", L"Anemone_2"},
    {L"TexShape_Drops", L"Drops", L"Drops", L"Drops"},
    {L"TexShape_ChickenScratch", L"Scratches", L"Scrathes", L"Scrathes"},
    {L"Synthetic_SoftRound", L"Synthetic Soft Round Brush", L"palette_Soft_round_brush", L"Soft Round Brush"},
    {L"Synthetic_SoftRound2", L"Synthetic Soft Round Brush 2", L"palette_Soft_round_brush2", L"Soft Round Brush 2"},
    {L"Synthetic_RoundBristle", L"Synthetic Round Bristle Brush", L"palette_Round_bristle_brush", L"Round Bristle Brush"},
    {L"Synthetic_CoarseAngular", L"Synthetic Coarse Round Brush", L"palette_Coarse_round_brush", L"Coarse Round Brush"},
    {L"Smudge_Web", L"Smudge Web Brush", L"palette_Smudge_Web_Brush", L"Web"},
    {L"Smudge_Flat3", L"Smudge Flat Brush 3", L"palette_Smudge_Flat_brush3", L"Flat Brush 3"},
    {L"Smudge_CoarseAngular", L"Smudge Coarse Angular Brush", L"palette_Smudge_Coarse_angular_brush", L"Coarse Angular Brush"},
    {L"Smudge_RoundBristle", L"Smudge Flat Bristle Brush 3", L"palette_Smudge_Flat_bristle_brush3", L"Flat Bristle Brush 3"},
    // Names without replacement.
    {L"TexShape_Splatter4", L"", L"", L""},
    {L"TexShape_Splatter6", L"", L"", L""},
    {L"TexShape_Noise", L"", L"", L""},
    {L"TexShape_DryInk", L"", L"", L""},
    {L"TexShape_Pattern2", L"", L"", L""},
    {L"TexShape_Pattern3", L"", L"", L""},
    {L"TexShape_HalfAirbrush", L"", L"", L""},
    {L"TexShape_PatternSharp", L"", L"", L""},
    {L"TexShape_PatternSharp2", L"", L"", L""},
    {L"TexShape_PaintBrush2", L"", L"", L""},
    {L"TexShape_PaintBrush3", L"", L"", L""},
    {L"TexShape_PaintBrush4", L"", L"", L""},
    {L"Brushes_SpacedDots", L"", L"", L""},
    {L"Brushes_ThickLine2", L"", L"", L""},
    {L"Brushes_WeirdMinMax", L"", L"", L""},
    {L"TexShape_Blurry", L"", L"", L""},
    {L"TexShape_Pencil", L"", L"", L""},
    {L"Pencils_4H", L"", L"", L""},
    {L"Pencils_3H", L"", L"", L""},
    {L"Pencils_2H", L"", L"", L""},
    {L"Pencils_H", L"", L"", L""},
    {L"Pencils_F", L"", L"", L""},
    {L"Pencils_HB", L"", L"", L""},
    {L"Pencils_B", L"", L"", L""},
    {L"Pencils_2B", L"", L"", L""},
    {L"Pencils_3B", L"", L"", L""},
    {L"Pencils_4B", L"", L"", L""},
    {L"Pencils_5B", L"", L"", L""},
    {L"Pencils_6B", L"", L"", L""},
    {L"Pencils_7B", L"", L"", L""},
    {L"Pencils_8B", L"", L"", L""},
    {L"Pencils_9B", L"", L"", L""},
    {L"Halftones_Halftone1", L"", L"", L""},
    {L"Halftones_Halftone2", L"", L"", L""},
    {L"Halftones_Halftone3", L"", L"", L""},
    {L"Halftones_Halftone4", L"", L"", L""},
    {L"Halftones_Halftone5", L"", L"", L""},
    {L"Halftones_Halftone6", L"", L"", L""},
    {L"Halftones_Halftone7", L"", L"", L""},
    {L"Halftones_Halftone8", L"", L"", L""},
    {L"Halftones_Halftone9", L"", L"", L""},
    {L"Halftones_Halftone10", L"", L"", L""},
    {L"Halftones_Halftone11", L"", L"", L""},
    {L"Halftones_Halftone12", L"", L"", L""},
    {L"Halftones_Halftone13", L"", L"", L""},
    {L"Halftones_Halftone14", L"", L"", L""},
    {L"Halftones_Halftone15", L"", L"", L""},
    {L"TexColor_MapleLeaf", L"", L"", L""},
    {L"TexColor_RedLeaf", L"", L"", L""},
    {L"TexColor_Vine1", L"", L"", L""},
    {L"TexColor_Vine2", L"", L"", L""},
    {L"TexColor_Shrubby", L"", L"", L""},
    {L"TexColor_Fern", L"", L"", L""},
    {L"TexColor_DryBark", L"", L"", L""},
    {L"TexColor_Vine3", L"", L"", L""},
    {L"TexColor_Leaves1", L"", L"", L""},
    {L"TexColor_Leaves2", L"", L"", L""},
    {L"TexColor_Grassy1", L"", L"", L""},
    {L"TexColor_Grassy2", L"", L"", L""},
    {L"TexColor_Shrubby2", L"", L"", L""},
    {L"TexColor_OrangeFlowers", L"", L"", L""},
    {L"TexColor_YellowDasies", L"", L"", L""},
    {L"TexColor_Poof", L"", L"", L""},
    {L"TexColor_Bubble", L"", L"", L""},
    {L"TexColor_Google", L"", L"", L""},
    {L"TexColor_Hands", L"", L"", L""},
    {L"TexColor_Arm", L"", L"", L""},
    {L"TexColor_CopperRope", L"", L"", L""},
    {L"TexColor_Wicker", L"", L"", L""},
    {L"TexColor_Hex", L"", L"", L""},
    {L"TexColor_Stitching", L"", L"", L""},
    {L"TexColor_Rainbow", L"", L"", L""},
    {L"TexColor_Droplet", L"", L"", L""},
    {L"TexColor_CentiArmor", L"", L"", L""},
    {L"TexColor_Spine", L"", L"", L""},
    {L"TexColor_SpineSide", L"", L"", L""},
    {L"TexColor_RoboSpine", L"", L"", L""},
    {L"People_ManStanding", L"", L"", L""},
    {L"People_GirlSwing", L"", L"", L""},
    {L"People_WomanStanding", L"", L"", L""},
    {L"People_ManArmCrossed", L"", L"", L""},
    {L"People_ManHat", L"", L"", L""},
    {L"People_ManWalking", L"", L"", L""},
    {L"People_WomanWaiting", L"", L"", L""},
    {L"People_ManUmbrella", L"", L"", L""},
    {L"People_ManWaiting", L"", L"", L""},
    {L"People_MotherChild", L"", L"", L""},
    {L"People_PinUp", L"", L"", L""},
    {L"People_Runner", L"", L"", L""},
    {L"People_WomanDiscussing", L"", L"", L""},
    {L"People_WomanElderly", L"", L"", L""},
    {L"People_WomanFashion", L"", L"", L""},
    {L"Bugs_Ant", L"", L"", L""},
    {L"Bugs_Bee", L"", L"", L""},
    {L"Bugs_Beetle", L"", L"", L""},
    {L"Bugs_Beetle2", L"", L"", L""},
    {L"Bugs_Beetle3", L"", L"", L""},
    {L"Bugs_BeetleFly", L"", L"", L""},
    {L"Bugs_Butterfly1", L"", L"", L""},
    {L"Bugs_Butterfly2", L"", L"", L""},
    {L"Bugs_Butterfly3", L"", L"", L""},
    {L"Bugs_Centipede", L"", L"", L""},
    {L"Bugs_Dragonfly", L"", L"", L""},
    {L"Bugs_Ladybug", L"", L"", L""},
    {L"Bugs_Spider", L"", L"", L""},
    {L"Bugs_Fly", L"", L"", L""},
    {L"Bugs_Fly2", L"", L"", L""},
    {L"Markup_No", L"", L"", L""},
    {L"Markup_Checkmark", L"", L"", L""},
    {L"Markup_SolidStar", L"", L"", L""},
    {L"Markup_Star", L"", L"", L""},
    {L"Markup_Circle", L"", L"", L""},
    {L"Markup_SpeechRight", L"", L"", L""},
    {L"Markup_SpeechLeft", L"", L"", L""},
    {L"Markup_ThoughtBubble", L"", L"", L""},
    {L"Markup_Arrow", L"", L"", L""},
    {L"Markup_SolidArrow", L"", L"", L""},
    {L"Markup_CurvedArrow", L"", L"", L""},
    {L"Markup_X", L"", L"", L""},
    {L"Markup_NewStar", L"", L"", L""},
    {L"Markup_SolidNewStar", L"", L"", L""},
    {L"Markup_LargeDash", L"", L"", L""},
    };
    // Returned by reference because legacyNameMap keeps pointers to these very rows; a copy
    // returned by value would die once its loop had ended.
    return table;
}
