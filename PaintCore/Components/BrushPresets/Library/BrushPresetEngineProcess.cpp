// The processing functions of the media: piecewise-linear tables indexed by
// slider values, and per-variant factors of the smudge-like media.

#include "BrushPresetEngine.h"

#include <algorithm>
#include <array>

namespace {

using Engine = BrushPresetEngine;
using MediaMetaParams = BrushPreset::MediaMetaParams;
using ParamRange = BrushPreset::ParamRange;

// A size table row: the size, then the values it maps to.  Tables that need
// no squish or angle hold 1 and 0 there, which nothing reads.
using SizeRow = std::array<float, 8>;
// Column numbers of a SizeRow. kKey is 0 for a FactorRow as well, which lets interpolate find the
// key of either kind of row. The other columns must follow the order of the values in the tables.
enum SizeColumn { kKey, kRadiusMin, kRadiusMax, kFlowMin, kFlowMax, kSquish, kAngle, kSpacing };
// A row of a medium's second slider: its value, then factors (or values).
using FactorRow = std::array<float, 4>;
// Starts at 1 because column 0 holds the slider value, which kKey already names.
enum FactorColumn { kFlowMinFactor = 1, kFlowMaxFactor = 2, kSpacingFactor = 3 };

// Fills in squish 1 and angle 0 for rows that don't vary them. processNib hands that 1 on to
// setSquish, so it is a real setting for the nibs, whereas no function takes an angle out of a
// table built this way.
constexpr SizeRow row(float key, float radiusMin, float radiusMax, float flowMin, float flowMax, float spacing)
{
    return {key, radiusMin, radiusMax, flowMin, flowMax, 1.0f, 0.0f, spacing};
}

// Keys must rise from row to row, here and in the tables below, because interpolate stops at the
// first key that is not below its input. Between 2.3 and 4 the squish moves from 1 to 0.66 and the
// angle from 0 to 75: size 3.15 lies halfway and gets squish 0.83, angle 37.5 and spacing 1.4.
// pencilGradeName refers to these rows by index, so an added or removed row shifts its grades.
constexpr SizeRow kPencilSize[] = {
    {0.1f, 0.6f, 0.8f, 0.01f, 0.2f, 1.0f, 0.0f, 1.0f},
    {1.2f, 1.1f, 1.4f, 0.05f, 0.4f, 1.0f, 0.0f, 1.0f},
    {1.8f, 1.1f, 1.8f, 0.05f, 0.55f, 1.0f, 0.0f, 1.0f},
    {2.3f, 1.1f, 2.3f, 0.07f, 0.55f, 1.0f, 0.0f, 1.3f},
    {4.0f, 1.2f, 3.8f, 0.1f, 0.55f, 0.66f, 75.0f, 1.5f},
    {6.0f, 1.8f, 5.8f, 0.1f, 0.56f, 0.66f, 75.0f, 1.7f},
    {8.0f, 2.0f, 7.8f, 0.1f, 0.57f, 0.66f, 75.0f, 1.9f},
    {10.0f, 2.2f, 9.8f, 0.1f, 0.58f, 0.66f, 75.0f, 2.0f},
    {12.0f, 2.4f, 11.8f, 0.1f, 0.59f, 0.66f, 75.0f, 2.0f},
    {12.51f, 2.4f, 12.51f, 0.1f, 0.6f, 0.66f, 75.0f, 2.0f},
    {14.0f, 2.6f, 13.8f, 0.1f, 0.61f, 0.66f, 75.0f, 2.1f},
};

// Flow values are factors of the opacity table.
constexpr SizeRow kPenSize[] = {
    row(0.1f, 0.8f, 0.8f, 0.1f, 0.22f, 1.0f),
    row(1.3f, 1.3f, 1.3f, 0.2f, 0.5f, 1.0f),
    row(2.0f, 1.8f, 1.8f, 0.3f, 0.6f, 1.0f),
    row(4.0f, 2.8f, 2.8f, 0.4f, 0.7f, 1.0f),
};

// Read for the brush, blur and sharpen, and copied into kEraserSize. The brush multiplies flow and
// spacing by factors from kPaintOpacity, while blur and sharpen take radius and flow as they
// stand.
constexpr SizeRow kBrushSize[] = {
    row(2.0f, 1.4f, 1.5f, 0.75f, 0.75f, 1.0f),
    row(8.0f, 6.0f, 8.0f, 0.95f, 0.95f, 1.0f),
    row(32.0f, 24.0f, 32.0f, 1.0f, 1.0f, 0.95f),
    row(150.0f, 120.0f, 150.0f, 1.0f, 1.0f, 0.6f),
    row(255.0f, 204.0f, 255.0f, 1.0f, 1.0f, 0.6f),
};

// Copies the brush rows one by one, so a changed value carries over, but an added brush row has to
// be listed here too. The last row extends the range: size 383 is halfway from 255 to 511 and gets
// a radius of 306 to 383 and spacing 0.35.
constexpr SizeRow kEraserSize[] = {
    kBrushSize[0], kBrushSize[1], kBrushSize[2], kBrushSize[3], kBrushSize[4],
    row(511.0f, 408.0f, 511.0f, 1.0f, 1.0f, 0.1f),
};

// The upper radius runs past the slider value, to 12 at size 10 for example.
// processFeltPenMetaParams pulls it back towards the minimum as hardness grows.
constexpr SizeRow kFeltPenSize[] = {
    row(1.0f, 1.4f, 2.4f, 0.25f, 0.8f, 1.0f),
    row(6.0f, 2.5f, 6.5f, 0.25f, 0.8f, 1.0f),
    row(10.0f, 4.0f, 12.0f, 0.3f, 0.85f, 1.0f),
    row(20.0f, 8.0f, 24.0f, 0.4f, 0.85f, 1.0f),
};

// The smear's flow comes from its amount table.
constexpr SizeRow kSmearSize[] = {
    row(2.0f, 2.0f, 2.0f, 0.0f, 0.0f, 8.0f),
    row(8.0f, 8.0f, 8.0f, 0.0f, 0.0f, 3.0f),
    row(14.0f, 14.0f, 14.0f, 0.0f, 0.0f, 1.0f),
    row(32.0f, 32.0f, 32.0f, 0.0f, 0.0f, 0.9f),
    row(64.0f, 64.0f, 64.0f, 0.0f, 0.0f, 0.8f),
    row(100.0f, 100.0f, 100.0f, 0.0f, 0.0f, 0.7f),
    row(200.0f, 200.0f, 200.0f, 0.0f, 0.0f, 0.7f),
};

// The upper flow is not a final value: processAirbrushLike multiplies it by the flow slider and by
// 14. With the slider at 1, size 5 ends at 0.04 * 14 = 0.56 and size 255 at 0.14.
constexpr SizeRow kAirbrushSize[] = {
    row(5.0f, 5.0f, 5.0f, 0.0f, 0.04f, 1.0f),
    row(16.0f, 16.0f, 16.0f, 0.0f, 0.02f, 1.0f),
    row(32.0f, 32.0f, 32.0f, 0.0f, 0.015f, 1.0f),
    row(150.0f, 150.0f, 150.0f, 0.0f, 0.01f, 0.8f),
    row(255.0f, 255.0f, 255.0f, 0.0f, 0.01f, 0.8f),
};

// The airbrush rows extended to 511, where the spacing drops further: size 383 gets 0.7.
constexpr SizeRow kSoftEraserSize[] = {
    kAirbrushSize[0], kAirbrushSize[1], kAirbrushSize[2], kAirbrushSize[3], kAirbrushSize[4],
    row(511.0f, 511.0f, 511.0f, 0.0f, 0.01f, 0.6f),
};

// Minimum and maximum are equal in each row, so radius and flow get no spread. Flow and spacing
// fall or stay level as the size grows: size 23, halfway from 16 to 30, gives flow 0.605 and
// spacing 1.85. The angle column is not read, because processMarkerLike takes the angle from the
// slant slider.
constexpr SizeRow kMarkerSize[] = {
    {0.1f, 0.1f, 0.1f, 0.95f, 0.95f, 0.6f, 0.0f, 3.5f},
    {2.0f, 2.2f, 2.2f, 0.8f, 0.8f, 0.6f, 0.0f, 3.5f},
    {5.0f, 5.0f, 5.0f, 0.66f, 0.66f, 0.6f, 0.0f, 2.5f},
    {10.0f, 10.0f, 10.0f, 0.66f, 0.66f, 0.6f, 0.0f, 2.5f},
    {16.0f, 16.0f, 16.0f, 0.66f, 0.66f, 0.6f, 0.0f, 2.5f},
    {30.0f, 30.0f, 30.0f, 0.55f, 0.55f, 0.6f, 0.0f, 1.2f},
    {40.0f, 40.0f, 40.0f, 0.4f, 0.4f, 0.6f, 0.0f, 0.8f},
    {80.0f, 80.0f, 80.0f, 0.4f, 0.4f, 0.6f, 0.0f, 0.8f},
};

constexpr SizeRow kChiselTipSize[] = {
    {2.0f, 2.7f, 2.7f, 0.74f, 0.82f, 0.01f, 0.0f, 1.0f},
    {6.0f, 6.0f, 6.0f, 0.74f, 0.82f, 0.09f, 0.0f, 1.0f},
    {12.0f, 12.0f, 12.0f, 0.74f, 0.82f, 0.12f, 0.0f, 1.0f},
    {24.0f, 24.0f, 24.0f, 0.74f, 0.82f, 0.16f, 0.0f, 1.0f},
};

// The nibs of the marker media.
constexpr SizeRow kTavixOvalSize[] = {
    row(5.0f, 1.0f, 5.0f, 0.15f, 0.15f, 1.0f),
    row(25.0f, 5.0f, 25.0f, 0.36f, 0.36f, 1.0f),
};
// With two rows, a nib follows a single line between them and stands still outside: size 9 gives
// flow 0.2, and sizes above 15 keep radius 15 and flow 0.25.
constexpr SizeRow kTavixMarkerSquareFineSize[] = {
    row(3.0f, 3.0f, 3.0f, 0.15f, 0.15f, 1.0f),
    row(15.0f, 15.0f, 15.0f, 0.25f, 0.25f, 1.0f),
};
// Has the same flow as kTavixFoDrawingPenSize but a spread of radius, 0.6 to 1.1 at the small end,
// where that nib has equal ends.
constexpr SizeRow kTavixQuorvantelSize[] = {
    row(0.1f, 0.6f, 1.1f, 0.07f, 0.24f, 1.0f),
    row(4.0f, 1.4f, 2.8f, 0.07f, 0.24f, 1.0f),
};
constexpr SizeRow kTavixFoDrawingPenSize[] = {
    row(0.1f, 1.1f, 1.1f, 0.07f, 0.24f, 1.0f),
    row(4.0f, 2.8f, 2.8f, 0.07f, 0.24f, 1.0f),
};
// Flow and spacing both fall with size: size 120 gives flow 0.45 and spacing 0.3.
constexpr SizeRow kTavixMarkerWideSize[] = {
    row(40.0f, 40.0f, 40.0f, 0.58f, 0.58f, 0.4f),
    row(200.0f, 200.0f, 200.0f, 0.32f, 0.32f, 0.2f),
};
// Flow rises while spacing falls: size 30 gives flow 0.3 and spacing 0.75.
constexpr SizeRow kTavixSquareMediumNibSize[] = {
    row(10.0f, 10.0f, 10.0f, 0.27f, 0.27f, 1.0f),
    row(50.0f, 50.0f, 50.0f, 0.33f, 0.33f, 0.5f),
};

// Factors above 1 raise the flow of kPenSize. At size 4 and opacity 1 the range 0.4 to 0.7 becomes
// 0.7 to 1.162, which goes to setFlow without a clamp.
constexpr FactorRow kPenOpacity[] = {
    {0.01f, 0.05f, 0.1f, 0.5f},
    {0.5f, 0.33f, 0.5f, 0.8f},
    {0.75f, 1.0f, 0.75f, 0.8f},
    {1.0f, 1.75f, 1.66f, 1.0f},
};

// Also the eraser's flow table.
constexpr FactorRow kPaintOpacity[] = {
    {0.01f, 0.005f, 0.005f, 0.3f},
    {0.75f, 0.1f, 0.1f, 0.3f},
    {0.9f, 0.2f, 0.2f, 0.4f},
    {0.94f, 0.5f, 0.5f, 0.5f},
    {0.95f, 0.9f, 0.9f, 1.0f},
    {1.0f, 0.95f, 0.95f, 0.8f},
};

// Hardness lifts the minimum flow far more than the maximum, which narrows the range: at size 6 it
// runs from 0.05 to 0.48 with hardness 0.01, and from 0.65 to 0.928 with hardness 1.
constexpr FactorRow kFeltPenHardness[] = {
    {0.01f, 0.2f, 0.6f, 1.0f},
    {0.5f, 1.0f, 0.75f, 1.0f},
    {0.8f, 2.5f, 1.1f, 1.0f},
    {1.0f, 2.6f, 1.16f, 0.7f},
};

// The flow itself, not factors.
constexpr FactorRow kSmearAmount[] = {
    {0.01f, 0.1f, 0.1f, 1.0f},
    {0.25f, 0.4f, 0.4f, 1.0f},
    {0.5f, 0.6f, 0.6f, 1.0f},
    {0.85f, 0.8f, 0.8f, 0.34f},
    {1.0f, 1.0f, 1.0f, 0.2f},
};

// Radius and flow factors of sub-media 1 .. 33.
struct SubMediaFactors {
    // Minimum radius as a fraction of the size slider. No factor in the table exceeds 1, so the
    // minimum stays at or below the maximum for sizes from 0 up.
    float radius;
    // Minimum flow as a fraction of the blending or opacity slider. The pastel doesn't use it.
    float flow;
};
constexpr SubMediaFactors kSubMediaFactors[] = {
    {1.0f, 1.0f},             {1.0f, 1.0f},           {0.6312057f, 0.25609756f}, {0.21542555f, 0.375f},
    {1.0f, 1.0f},             {0.31914896f, 0.08f},   {1.0f, 1.0f},              {0.6427221f, 0.59375f},
    {1.0f, 1.0f},             {1.0f, 0.60784316f},    {1.0f, 1.0f},              {0.50574714f, 1.0f},
    {1.0f, 0.37837836f},      {1.0f, 1.0f},           {0.753f, 0.56f},           {1.0f, 0.16f},
    {1.0f, 1.0f},             {1.0f, 1.0f},           {1.0f, 1.0f},              {1.0f, 1.0f},
    {1.0f, 1.0f},             {1.0f, 1.0f},           {1.0f, 1.0f},              {1.0f, 1.0f},
    {1.0f, 0.25609756f},      {0.21474358f, 0.375f},  {1.0f, 1.0f},              {0.00078125f, 1.0f},
    {1.0f, 1.0f},             {0.012908482f, 0.01294469f}, {0.25f, 0.057142857f}, {0.2072072f, 0.8974359f},
    {0.7419355f, 0.38297874f},
};
// Taken from the table itself, so an added entry widens the range that subMediaFactors accepts.
constexpr int kSubMediaCount = int(sizeof kSubMediaFactors / sizeof kSubMediaFactors[0]);

// Types count from 1, so type 3 reads entry 2, with a radius factor of about 0.63. A type outside
// the table gets 1 and 1, which makes minimum and maximum equal.
SubMediaFactors subMediaFactors(BrushPreset::SubMediaType type)
{
    return type >= 1 && type <= kSubMediaCount ? kSubMediaFactors[type - 1] : SubMediaFactors{1.0f, 1.0f};
}

// The row of a sorted table at x: the end rows beyond the keys, else the
// values interpolated between the neighbouring rows, with x as key.
template <size_t N, size_t R>
std::array<float, N> interpolate(const std::array<float, N> (&rows)[R], float x)
{
    // The negation is what sends NaN here; written as x <= key, the test would let it through to
    // the search. An end row is returned with its own key, not with x.
    if (!(x > rows[0][kKey])) // NaN as well
        return rows[0];
    if (x >= rows[R - 1][kKey])
        return rows[R - 1];
    size_t i = 1;
    // Needs no bounds check because x is below the last key by now. It stops at the first key not
    // below x, so an x equal to a key gets t = 1 and the values of that row.
    while (rows[i][kKey] < x)
        ++i;
    const std::array<float, N>& lo = rows[i - 1];
    const std::array<float, N>& hi = rows[i];
    // The divisor can't be zero, since the key of lo is below x and that of hi is not. Pen size 3
    // lies between keys 2 and 4, so t = 0.5 gives radius 2.3 and flow 0.35 to 0.65.
    const float t = (x - lo[kKey]) / (hi[kKey] - lo[kKey]);
    std::array<float, N> out;
    out[kKey] = x;
    for (size_t j = 1; j < N; ++j)
        out[j] = lo[j] + (hi[j] - lo[j]) * t;
    return out;
}

// Leaves value untouched when the parameter is absent. Callers may pass uninitialised locals, so
// they must test the result before reading them. They finish their required lookups before the
// first setter, so a missing parameter leaves the preset as it was.
bool lookup(const MediaMetaParams& params, const wchar_t* name, float& value)
{
    const BrushPreset::MetaParameter* param = params.findParam(name);
    if (!param)
        return false;
    value = param->value;
    return true;
}

// For media whose table flow is final. The others scale or replace it and call setFlow themselves.
void setRadiusAndFlow(BrushPreset& preset, const SizeRow& a)
{
    preset.setRadius(ParamRange{a[kRadiusMin], a[kRadiusMax]});
    preset.setFlow(ParamRange{a[kFlowMin], a[kFlowMax]});
}

// Size and a second slider whose table scales the flow and the spacing.
template <size_t S, size_t F>
void processTwoTables(BrushPreset& preset, const MediaMetaParams& params, const wchar_t* secondName,
                      const SizeRow (&sizeTable)[S], const FactorRow (&secondTable)[F])
{
    float size, second;
    if (!lookup(params, Engine::PARAM_NAME_SIZE, size) || !lookup(params, secondName, second))
        return;
    const SizeRow a = interpolate(sizeTable, size);
    const FactorRow b = interpolate(secondTable, second);
    preset.setRadius(ParamRange{a[kRadiusMin], a[kRadiusMax]});
    // Pen size 3 with opacity 0.5 turns the flow 0.35 to 0.65 into 0.35 * 0.33 and 0.65 * 0.5,
    // about 0.116 to 0.325, and the spacing 1 into 0.8.
    preset.setFlow(ParamRange{a[kFlowMin] * b[kFlowMinFactor], a[kFlowMax] * b[kFlowMaxFactor]});
    preset.setSpacingBias(a[kSpacing] * b[kSpacingFactor]);
}

template <size_t S>
void processAirbrushLike(BrushPreset& preset, const MediaMetaParams& params, const SizeRow (&sizeTable)[S])
{
    float size, flow;
    if (!lookup(params, Engine::PARAM_NAME_SIZE, size) || !lookup(params, Engine::PARAM_NAME_FLOW, flow))
        return;
    const SizeRow a = interpolate(sizeTable, size);
    preset.setRadius(ParamRange{a[kRadiusMin], a[kRadiusMax]});
    // Size 16 with the slider at 0.5 gives 0.5 * 0.02 * 14 = 0.14. The floor keeps the maximum
    // above zero when the slider is at 0. Because std::max returns its first argument when the
    // comparison fails, a NaN flow ends at 0.005 too.
    preset.setFlow(ParamRange{a[kFlowMin], std::max(0.005f, flow * a[kFlowMax] * 14.0f)});
    preset.setSpacingBias(a[kSpacing]);
}

template <size_t S>
void processMarkerLike(BrushPreset& preset, const MediaMetaParams& params, const SizeRow (&sizeTable)[S])
{
    float size, slant;
    if (!lookup(params, Engine::PARAM_NAME_SIZE, size) || !lookup(params, Engine::PARAM_NAME_SLANT, slant))
        return;
    const SizeRow a = interpolate(sizeTable, size);
    setRadiusAndFlow(preset, a);
    preset.setSquish(a[kSquish]);
    preset.setSpacingBias(a[kSpacing]);
    // The slider value is passed on as it comes; the angle in the table row plays no part.
    preset.setAngle(slant);
}

template <size_t S>
void processNib(BrushPreset& preset, const MediaMetaParams& params, const SizeRow (&sizeTable)[S], bool slanted)
{
    // Wetness is required for each nib, slant only for the slanted ones. An unslanted nib leaves
    // the preset's angle alone rather than setting it to this 0.
    float size, wetness, slant = 0;
    if (!lookup(params, Engine::PARAM_NAME_SIZE, size) || !lookup(params, Engine::PARAM_NAME_WETNESS, wetness))
        return;
    if (slanted && !lookup(params, Engine::PARAM_NAME_SLANT, slant))
        return;
    const SizeRow a = interpolate(sizeTable, size);
    setRadiusAndFlow(preset, a);
    preset.setSquish(a[kSquish]);
    preset.setSpacingBias(a[kSpacing]);
    if (slanted)
        preset.setAngle(slant);
    preset.setWetness(wetness, false);
}

// Size, strength and blending, scaled by the sub-medium's factors.
enum class WetOrder { StrengthFirst, BlendingFirst };
// The blending slider doubles as the upper flow, while strength goes only to its own setter. For
// sub-medium 3 at size 100 and blending 0.5, the radius runs from about 63.1 to 100 and the flow
// from about 0.128 to 0.5.
void processSubMedia(BrushPreset& preset, const MediaMetaParams& params, StrokeParameters::EStampBlendStyle style,
                     WetOrder order)
{
    float size, strength, blending;
    if (!lookup(params, Engine::PARAM_NAME_SIZE, size) || !lookup(params, Engine::PARAM_NAME_STRENGTH, strength) ||
        !lookup(params, Engine::PARAM_NAME_BLENDING, blending))
        return;
    // Uses the sub-medium the preset already holds, so that has to be set before the parameters
    // are processed.
    const SubMediaFactors k = subMediaFactors(preset.getSubMediaType());
    preset.setRadius(ParamRange{k.radius * size, size});
    preset.setFlow(ParamRange{k.flow * blending, blending});
    preset.setBlendStyles(style, npc::eBlendNormal);
    // The setters run in the order the caller asks for. The colorless marker is the one that asks
    // for blending first.
    if (order == WetOrder::StrengthFirst) {
        preset.setStrength(strength, false);
        preset.setBlending(blending, false);
    } else {
        preset.setBlending(blending, false);
        preset.setStrength(strength, false);
    }
}

// Strength and sharpness act as preconditions: without them the preset stays unchanged, but their
// values have no effect on radius or flow here. The spacing column of kBrushSize is not applied
// either.
void processBrushTableOnly(BrushPreset& preset, const MediaMetaParams& params, bool sharpen)
{
    float size, strength, sharpness;
    if (!lookup(params, Engine::PARAM_NAME_SIZE, size) || !lookup(params, Engine::PARAM_NAME_STRENGTH, strength))
        return;
    if (sharpen && !lookup(params, Engine::PARAM_NAME_SHARPNESS, sharpness))
        return;
    setRadiusAndFlow(preset, interpolate(kBrushSize, size));
}

} // namespace

void BrushPresetEngine::processPencilMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    float size;
    if (!lookup(params, PARAM_NAME_SIZE, size))
        return;
    const SizeRow a = interpolate(kPencilSize, size);
    setRadiusAndFlow(preset, a);
    preset.setSquish(a[kSquish]);
    preset.setAngle(a[kAngle]);
    preset.setSpacingBias(a[kSpacing]);
    float opacity;
    // The one optional parameter: without it, radius, flow, squish, angle and spacing are still
    // set and no stroke opacity is.
    if (lookup(params, PARAM_NAME_OPACITY, opacity))
        preset.setStrokeOpacity(ParamRange{opacity, opacity});
}

// Opacity acts through the kPenOpacity factors on flow and spacing. Unlike the pencil, the pen
// sets no stroke opacity.
void BrushPresetEngine::processPenMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    processTwoTables(preset, params, PARAM_NAME_OPACITY, kPenSize, kPenOpacity);
}

// Size 20 with opacity 0.75 gives a radius of 15 to 20, flow 0.975 * 0.1 = 0.0975 and spacing
// 0.975 * 0.3 = 0.2925. The flow factor climbs steeply near the top, from 0.5 at opacity 0.94 to
// 0.9 at 0.95.
void BrushPresetEngine::processBrushMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    processTwoTables(preset, params, PARAM_NAME_OPACITY, kBrushSize, kPaintOpacity);
}

// Looks up the flow slider where the brush looks up opacity, and feeds it to the same factors.
void BrushPresetEngine::processEraserMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    processTwoTables(preset, params, PARAM_NAME_FLOW, kEraserSize, kPaintOpacity);
}

// Hardness enters the radius directly as well as through its table. At size 6 and hardness 0.5 the
// radius runs from 2.5 to 4.5, and at hardness 1 both ends meet at 2.5. The radius formula takes
// hardness without a clamp, so it must lie between 0 and 1 for the maximum to stay within the
// table's range.
void BrushPresetEngine::processFeltPenMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    float size, hardness;
    if (!lookup(params, PARAM_NAME_SIZE, size) || !lookup(params, PARAM_NAME_HARDNESS, hardness))
        return;
    const SizeRow a = interpolate(kFeltPenSize, size);
    const FactorRow b = interpolate(kFeltPenHardness, hardness);
    // A harder tip narrows the range of the radius.
    preset.setRadius(ParamRange{a[kRadiusMin], a[kRadiusMin] + (a[kRadiusMax] - a[kRadiusMin]) * (1.0f - hardness)});
    preset.setFlow(ParamRange{a[kFlowMin] * b[kFlowMinFactor], a[kFlowMax] * b[kFlowMaxFactor]});
    preset.setSpacingBias(a[kSpacing] * b[kSpacingFactor]);
}

// The flow columns of kSmearSize are 0, so multiplying by them as processTwoTables does would
// leave no flow. The amount table supplies the flow whole instead: size 8 with amount 0.5 gives
// flow 0.6 and spacing 3.
void BrushPresetEngine::processSmearMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    float size, amount;
    if (!lookup(params, PARAM_NAME_SIZE, size) || !lookup(params, PARAM_NAME_SMEAR_AMOUNT, amount))
        return;
    const SizeRow a = interpolate(kSmearSize, size);
    const FactorRow b = interpolate(kSmearAmount, amount);
    preset.setRadius(ParamRange{a[kRadiusMin], a[kRadiusMax]});
    preset.setFlow(ParamRange{b[kFlowMinFactor], b[kFlowMaxFactor]});
    preset.setSpacingBias(a[kSpacing] * b[kSpacingFactor]);
}

void BrushPresetEngine::processAirbrushMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    processAirbrushLike(preset, params, kAirbrushSize);
}

void BrushPresetEngine::processSoftEraserMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    processAirbrushLike(preset, params, kSoftEraserSize);
}

void BrushPresetEngine::processMarkerMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    processMarkerLike(preset, params, kMarkerSize);
}

void BrushPresetEngine::processChiselTipMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    processMarkerLike(preset, params, kChiselTipSize);
}

// Strength and sharpness are read by the blur and sharpen tools themselves.
void BrushPresetEngine::processBlurMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    processBrushTableOnly(preset, params, false);
}

void BrushPresetEngine::processSharpenMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    processBrushTableOnly(preset, params, true);
}

// The minimum radius of this nib is a fifth of the maximum: size 15 gives 3 to 15, with flow
// 0.255.
void BrushPresetEngine::processTavixOvalMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    processNib(preset, params, kTavixOvalSize, false);
}

void BrushPresetEngine::processTavixMarkerSquareFineMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    processNib(preset, params, kTavixMarkerSquareFineSize, false);
}

// A slanted nib, so a missing slant parameter leaves the whole preset unchanged, just as a missing
// size or wetness does.
void BrushPresetEngine::processTavixSquareMediumNibMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    processNib(preset, params, kTavixSquareMediumNibSize, true);
}

void BrushPresetEngine::processTavixMarkerWideMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    processNib(preset, params, kTavixMarkerWideSize, true);
}

void BrushPresetEngine::processTavixQuorvantelMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    processNib(preset, params, kTavixQuorvantelSize, false);
}

void BrushPresetEngine::processTavixFoDrawingPenMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    processNib(preset, params, kTavixFoDrawingPenSize, false);
}

void BrushPresetEngine::processSyntheticMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    processSubMedia(preset, params, StrokeParameters::eStampBlendAcrylic, WetOrder::StrengthFirst);
}

// Differs from the synthetic medium in the stamp blend style alone.
void BrushPresetEngine::processSmudgeMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    processSubMedia(preset, params, StrokeParameters::eStampBlendSmudge, WetOrder::StrengthFirst);
}

void BrushPresetEngine::processMarkerColorlessMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    processSubMedia(preset, params, StrokeParameters::eStampBlendMarkerColorless, WetOrder::BlendingFirst);
}

// Opacity takes the place that blending has in processSubMedia, down to the setBlending call, and
// no strength is read. Sub-medium 10 at opacity 0.5 gets a flow from about 0.304 to 0.5.
void BrushPresetEngine::processGlowMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    float size, opacity;
    if (!lookup(params, PARAM_NAME_SIZE, size) || !lookup(params, PARAM_NAME_OPACITY, opacity))
        return;
    const SubMediaFactors k = subMediaFactors(preset.getSubMediaType());
    preset.setRadius(ParamRange{k.radius * size, size});
    preset.setFlow(ParamRange{k.flow * opacity, opacity});
    preset.setBlendStyles(StrokeParameters::eStampBlendGlowBrush, npc::eBlendNormal);
    preset.setBlending(opacity, false);
}

// All four parameters must be present. The sub-medium scales only the radius; flow and blend
// styles are not set here.
void BrushPresetEngine::processPastelMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    float size, blending, persistence, dilution;
    if (!lookup(params, PARAM_NAME_SIZE, size) || !lookup(params, PARAM_NAME_BLENDING, blending) ||
        !lookup(params, PARAM_NAME_PERSISTENCE, persistence) || !lookup(params, PARAM_NAME_DILUTION, dilution))
        return;
    const SubMediaFactors k = subMediaFactors(preset.getSubMediaType());
    preset.setRadius(ParamRange{k.radius * size, size});
    preset.setBlending(blending, false);
    preset.setPersistence(persistence, false);
    preset.setDilution(dilution, false);
}

// Equal ends give the radius no spread. The blend opacity goes to the sub-image, whereas
// processInkingMetaParams sends the same parameter to the stroke opacity.
void BrushPresetEngine::processShadingMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    float size, opacity;
    if (!lookup(params, PARAM_NAME_SIZE, size) || !lookup(params, PARAM_NAME_STROKE_BLEND_OPACITY, opacity))
        return;
    preset.setRadius(ParamRange{size, size});
    preset.setSubImageOpacity(opacity);
}

// The minimum radius is a fixed share of the size, with no sub-medium factor: size 48 runs from
// about 1 to 48.
void BrushPresetEngine::processInkingMetaParams(BrushPreset& preset, const MediaMetaParams& params)
{
    float size, opacity;
    if (!lookup(params, PARAM_NAME_SIZE, size) || !lookup(params, PARAM_NAME_STROKE_BLEND_OPACITY, opacity))
        return;
    preset.setRadius(ParamRange{size * 0.020833334f, size}); // a 48th
    preset.setStrokeOpacity(ParamRange{opacity, opacity});
}

// Returns the first grade whose upper limit lies above size, so kGrades must stay in rising order
// of its limits.
qoString::IString BrushPresetEngine::pencilGradeName(float size)
{
    // Each grade reaches to the midpoint between its key and the next grade's,
    // computed in single precision; 12.51 adds a key but no grade.
    struct Grade {
        const wchar_t* name;
        // Both numbers are row indexes into kPencilSize and must be adjusted when rows are added
        // or removed there.
        int lowerRow;
        int upperRow;
    };
    static constexpr Grade kGrades[] = {
        {L"4H", 0, 1}, {L"2H", 1, 2}, {L"HB", 2, 3}, {L"2B", 3, 4},   {L"4B", 4, 5},
        {L"6B", 5, 6}, {L"8B", 6, 7}, {L"10B", 7, 8}, {L"12B", 9, 10},
    };
    for (const Grade& grade : kGrades) {
        const float lower = kPencilSize[grade.lowerRow][kKey];
        const float upper = kPencilSize[grade.upperRow][kKey];
        // A size exactly on a limit belongs to the next grade: 4B ends at 4 + (6 - 4) * 0.5 = 5,
        // so size 5 is 6B. Sizes below the first key give 4H.
        if (size < lower + (upper - lower) * 0.5f)
            return grade.name;
    }
    // Reached from about 13.255 upwards, and for NaN, which fails each comparison above.
    return L"14B";
}
