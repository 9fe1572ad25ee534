/*
 * Pins the tables and conversions of BrushPresetEngine to exact numbers: the registry of media
 * with their sliders, the functions that turn slider values into radius, flow and spacing, the
 * default brushes, and the lookups for old names and ids. In the table of slider cases,
 * getMetaParams gives the registry's entry, a copy of it takes the slider values, the entry's
 * process function writes the result into a BrushPreset, and expectProcessed compares it. The
 * registry is shared by the whole process, so the tests change copies and not the entries.
 */
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BrushPresetEngine.h"
#include "BrushPresetTestAccess.h"
#include "PresetTestSupport.h"

namespace {

using Engine = BrushPresetEngine;
using Media = BrushPreset::MediaType;
using Range = BrushPreset::ParamRange;
using Style = StrokeParameters::EStampBlendStyle;

// Wide enough for expected values written with five decimals: 0.96667 differs from 0.9666667 by
// about 3e-6.
constexpr float kTolerance = 1e-5f;

// Puts a whole entry on one line, so that a test can compare all its fields as a single string. A
// trailing " -" after the name marks an entry without a process function, and "named" marks a
// slider that has a function to turn its value into text.
std::string describe(const BrushPreset::MediaMetaParams& entry)
{
    std::ostringstream out;
    out << entry.getMediaType() << " '" << toStd(entry.getName()) << "'" << (entry.getProcessFunction() ? "" : " -");
    for (size_t i = 0; i < entry.getParamCount(); ++i) {
        const BrushPreset::MetaParameter& p = *entry.getParamAt(i);
        out << " [" << toStd(p.name) << " '" << toStd(p.label) << "' " << p.value << " " << p.min << ".." << p.max
            << " step " << p.step << " f" << p.formatStyle << " d" << p.decimals << (p.valueName ? " named" : "")
            << "]";
    }
    return out.str();
}

std::string describeRegistry()
{
    std::string all;
    // The range runs past both ends of the types in use. A type without an entry gives null and is
    // passed over, so an entry that turned up under a wrong number would change the text.
    for (int type = -2; type <= 40; ++type) {
        if (const BrushPreset::MediaMetaParams* entry = Engine::getMetaParams(Media(type)))
            all += describe(*entry) + "\n";
    }
    return all;
}

// Keeps the order of the sliders, which matters because presets also read them by index:
// getMetaParamValueAt(0) is the size.
std::vector<std::string> paramNames(const BrushPreset::MediaMetaParams& entry)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < entry.getParamCount(); ++i)
        names.push_back(toStd(entry.getParamAt(i)->name));
    return names;
}

TEST(MediaRegistry, HoldsTwentyFiveMedia)
{
    using Names = std::vector<std::string>;
    struct Case {
        Media type;
        // Names do not identify a medium: many entries have an empty one, and ChiselTip and
        // FeltPen share "Chisel Tip Pen". Only the media type does.
        const char* name;
        Names params;
        float sizeDefault, sizeMin, sizeMax;
    };
    // In the order the registry is filled.
    const Case cases[] = {
        {BrushPreset::Pencil, "Pencil", {"size", "opacity"}, 2.1f, 0.1f, 14},
        {BrushPreset::Pen, "Ballpoint Pen", {"size", "opacity"}, 1.3f, 0.1f, 4},
        {BrushPreset::Brush, "Paintbrush", {"size", "opacity"}, 24, 2, 255},
        {BrushPreset::Airbrush, "Airbrush", {"size", "flow"}, 50, 5, 255},
        {BrushPreset::Marker, "Marker", {"size", "slant"}, 16, 0.1f, 80},
        {BrushPreset::Smear, "Smear", {"size", "smear_amount"}, 14, 2, 200},
        {BrushPreset::Synthetic, "", {"size", "blending", "strength"}, 36, 2, 255},
        {BrushPreset::Smudge, "", {"size", "blending", "strength"}, 24, 2, 255},
        {BrushPreset::MarkerColorless, "", {"size", "blending", "strength"}, 24, 2, 255},
        {BrushPreset::Eraser, "Hard Eraser", {"size", "flow"}, 8, 2, 511},
        {BrushPreset::SoftEraser, "Soft Eraser", {"size", "flow"}, 25, 5, 511},
        {BrushPreset::ChiselTip, "Chisel Tip Pen", {"size", "slant"}, 6, 2, 24},
        {BrushPreset::FeltPen, "Chisel Tip Pen", {"size", "hardness"}, 3.5f, 1, 20},
        {BrushPreset::Blur, "Blur", {"size", "strength"}, 24, 2, 255},
        {BrushPreset::Sharpen, "Sharpen", {"size", "strength", "sharpness"}, 24, 2, 255},
        {BrushPreset::TavixOval, "", {"size", "wetness"}, 5, 5, 25},
        {BrushPreset::TavixMarkerSquareFine, "", {"size", "wetness"}, 3, 3, 15},
        {BrushPreset::TavixQuorvantel, "", {"size", "wetness"}, 0.1f, 0.1f, 4},
        {BrushPreset::TavixFoDrawingPen, "", {"size", "wetness"}, 0.1f, 0.1f, 4},
        {BrushPreset::TavixSquareMediumNib, "", {"size", "wetness", "slant"}, 10, 10, 50},
        {BrushPreset::TavixMarkerWide, "", {"size", "wetness", "slant"}, 40, 40, 200},
        {BrushPreset::Glow, "", {"size", "opacity"}, 36, 2, 255},
        {BrushPreset::Pastel, "", {"size", "blending", "persistence", "dilution"}, 36, 0.1f, 511},
        {BrushPreset::Shading, "", {"size", "stroke_blend_opacity"}, 24, 2, 255},
        {BrushPreset::Inking, "", {"size", "stroke_blend_opacity"}, 12, 2, 60},
    };
    std::set<int> listed;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        listed.insert(c.type);
        const BrushPreset::MediaMetaParams* entry = Engine::getMetaParams(c.type);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->getMediaType(), c.type);
        EXPECT_EQ(toStd(entry->getName()), c.name);
        EXPECT_NE(entry->getProcessFunction(), nullptr);
        EXPECT_EQ(paramNames(*entry), c.params);
        const BrushPreset::MetaParameter* size = entry->findParam(L"size");
        // Compared exactly, unlike the processed values further down, so a default or limit that
        // is off by a rounding error fails.
        EXPECT_EQ(size->value, c.sizeDefault);
        EXPECT_EQ(size->min, c.sizeMin);
        EXPECT_EQ(size->max, c.sizeMax);
        EXPECT_EQ(size->formatStyle, BrushPreset::kFormatNumber);
        // Only the pencil's size has a text form, its grade; for the other media the pointer is
        // null and must be checked before a call.
        EXPECT_EQ(size->valueName != nullptr, c.type == BrushPreset::Pencil);
    }
    // A set, so a medium entered twice in the table above would bring this below 25.
    EXPECT_EQ(listed.size(), 25u);
    // Both the gaps in the numbering, 10 and 11, and numbers beyond it give null, so a type read
    // from elsewhere needs a null check after the lookup.
    for (int type : {10, 11, -1, 27, 100, int(BrushPreset::kUnsetMediaType)})
        EXPECT_EQ(Engine::getMetaParams(Media(type)), nullptr) << type;
}

TEST(MediaRegistry, SharpenAndPastelSliders)
{
    // Each bracket reads name, label, default, limits, step, format style and decimals: strength
    // starts at 2.5 within 0.1..4 and moves in steps of 0.1.
    EXPECT_EQ(describe(*Engine::getMetaParams(BrushPreset::Sharpen)),
              "13 'Sharpen' [size 'Size' 24 2..255 step 0.1 f2 d1] [strength 'Strength' 2.5 0.1..4 step 0.1 f2 d1]"
              " [sharpness 'Sharpness' 5 1..10 step 0.1 f2 d1]");
    EXPECT_EQ(describe(*Engine::getMetaParams(BrushPreset::Pastel)),
              "24 '' [size 'Size' 36 0.1..511 step 0.1 f2 d1] [blending 'Blending' 0.75 0..1 step 0.01 f0 d0]"
              " [persistence 'Persistence' 0.6 0..1 step 0.01 f0 d0] [dilution 'Dilution' 0.85 0..1 step 0.01 f0 d0]");
    // The slider named "wetness" carries the label "Density". findParam and getExtraParam go by
    // the name, so a change of label does not touch them, while a change of name would.
    EXPECT_EQ(describe(*Engine::getMetaParams(BrushPreset::TavixSquareMediumNib)),
              "16 '' [size 'Size' 10 10..50 step 0.1 f2 d1] [wetness 'Density' 1 0.01..1 step 0.01 f0 d2]"
              " [slant 'Slant' 0 0..180 step 1 f1 d0]");
}

TEST(MediaRegistry, RefillsIdenticallyAndCopiesStandAlone)
{
    const std::string before = describeRegistry();
    // The copy must own its parameters. If it shared them with the registry, the 70 set below
    // would show up there and become the starting size of later Marker presets.
    BrushPreset::MediaMetaParams copy = *Engine::getMetaParams(BrushPreset::Marker);
    copy.findParam(L"size")->value = 70;
    EXPECT_EQ(Engine::getMetaParams(BrushPreset::Marker)->findParam(L"size")->value, 16.0f);

    qo::Reference<BrushPreset> preset(new BrushPreset(nullptr));
    preset->setMediaType(BrushPreset::Marker);
    preset->setMetaParamValue(L"size", 30);
    // Empties the registry. The preset and the copy have to survive this, and describeRegistry
    // below makes the registry fill again on demand, with the same content.
    Engine::uninit();
    EXPECT_EQ(preset->getMetaParamValueAt(0), 30.0f) << "presets keep their copies";
    EXPECT_EQ(copy.findParam(L"size")->value, 70.0f);
    EXPECT_EQ(describeRegistry(), before);
}

TEST(MediaRegistry, PencilGradesCutAtSinglePrecisionMidpoints)
{
    struct Case {
        float size;
        const char* grade;
    };
    // The cuts lie halfway between the sizes of neighbouring grades. 4H stands at 0.1 and 2H at
    // 1.2, which puts the first cut at about 0.65, so 0.64 is still 4H and 0.66 is 2H. A size
    // below the first grade, such as -3, keeps that grade.
    const Case cases[] = {
        {0.1f, "4H"},  {0.64f, "4H"}, {0.66f, "2H"},  {1.49f, "2H"},  {1.5f, "HB"},   {2.1f, "2B"},
        {3.15f, "4B"}, {4.99f, "4B"}, {5.0f, "6B"},   {7.0f, "8B"},   {9.0f, "10B"},  {11.0f, "12B"},
        {13.25f, "12B"}, {13.26f, "14B"}, {14.0f, "14B"}, {-3.0f, "4H"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toStd(Engine::pencilGradeName(c.size)), c.grade) << c.size;
    // Worked out in float because the next checks need the exact value: the cut itself must give
    // 2H and the next smaller float 4H. The same sum in double could round to a neighbouring value
    // and move the boundary.
    const float cut = 0.1f + (1.2f - 0.1f) * 0.5f;
    EXPECT_EQ(toStd(Engine::pencilGradeName(cut)), "2H") << "a value at a cut takes the softer grade";
    EXPECT_EQ(toStd(Engine::pencilGradeName(std::nextafter(cut, 0.0f))), "4H");
    // The registry's function for the pencil's size must agree with pencilGradeName; 2.1 is the
    // default size.
    EXPECT_EQ(toStd(Engine::getMetaParams(BrushPreset::Pencil)->getParamAt(0)->valueName(2.1f)), "2B");
}

// Checks only the values given; NaN leaves a value unchecked.
constexpr float kAny = NAN;

// Filled by position, so the order of the fields is fixed by the tables that use it. {18, 24,
// 0.885f, 0.885f, 0.96667f} sets both radii, both flows and the spacing, and leaves squish and
// angle unchecked.
struct Expected {
    float radiusMin = kAny, radiusMax = kAny, flowMin = kAny, flowMax = kAny, spacing = kAny, squish = kAny,
          angle = kAny;
};

void expectNear(const char* what, float actual, float expected)
{
    // NaN has to be tested with isnan because it equals nothing, itself included; EXPECT_NEAR
    // would fail on it whatever the actual value was.
    if (!std::isnan(expected)) {
        EXPECT_NEAR(actual, expected, kTolerance) << what;
    }
}

void expectProcessed(const BrushPreset& p, const Expected& e)
{
    expectNear("radius min", p.getRadius().minimum, e.radiusMin);
    expectNear("radius max", p.getRadius().maximum, e.radiusMax);
    expectNear("flow min", p.getFlow().minimum, e.flowMin);
    expectNear("flow max", p.getFlow().maximum, e.flowMax);
    expectNear("spacing", p.getSpacingBias(), e.spacing);
    expectNear("squish", p.getSquish(), e.squish);
    expectNear("angle", p.getAngle(), e.angle);
}

TEST(MediaProcessing, SlidersMapThroughTheTables)
{
    struct Case {
        const char* name;
        Media type;
        BrushPreset::SubMediaType subMedia;
        std::vector<std::pair<const wchar_t*, float>> values;
        Expected expected;
    };
    // The paintbrush's smaller radius is three quarters of its size: 24 gives 18, 8 gives 6. The
    // felt pen's larger radius shrinks with hardness until both are 1.95 at hardness 1. An
    // airbrush size of 2 is held at 5. For Synthetic and Glow the sub-media scales the minimum:
    // sub-media 3 turns size 36 into a smallest radius of about 22.7, and sub-media 6 turns a flow
    // of 0.5 into a minimum of 0.04, a factor of 0.08. A sub-media beyond the table, such as 34,
    // acts like 0 and leaves minimum and maximum equal.
    const Case cases[] = {
        {"paintbrush", BrushPreset::Brush, 0, {{L"size", 24}, {L"opacity", 0.95f}},
         {18, 24, 0.885f, 0.885f, 0.96667f}},
        {"paintbrush at a key", BrushPreset::Brush, 0, {{L"size", 8}, {L"opacity", 1}}, {6, 8, 0.9025f, 0.9025f, 0.8f}},
        {"ballpoint pen", BrushPreset::Pen, 0, {{L"size", 1.3f}, {L"opacity", 0.8f}}, {1.3f, 1.3f, 0.23f, 0.466f, 0.84f}},
        {"pencil", BrushPreset::Pencil, 0, {{L"size", 2.1f}}, {1.1f, 2.1f, 0.062f, 0.55f, 1.18f, 1, 0}},
        {"pencil soft", BrushPreset::Pencil, 0, {{L"size", 14}}, {2.6f, 13.8f, 0.1f, 0.61f, 2.1f, 0.66f, 75}},
        {"airbrush", BrushPreset::Airbrush, 0, {{L"size", 50}, {L"flow", 0.1f}}, {50, 50, 0, 0.01993f}},
        {"airbrush at its floor", BrushPreset::Airbrush, 0, {{L"size", 50}, {L"flow", 0.01f}}, {50, 50, 0, 0.005f}},
        {"airbrush below the first key", BrushPreset::Airbrush, 0, {{L"size", 2}, {L"flow", 0.1f}},
         {5, 5, 0, 0.056f, 1}},
        {"soft eraser", BrushPreset::SoftEraser, 0, {{L"size", 8}, {L"flow", 0.95f}}, {8, 8, 0, 0.45945f}},
        {"felt pen", BrushPreset::FeltPen, 0, {{L"size", 3.5f}, {L"hardness", 0.5f}}, {1.95f, 3.2f, 0.25f, 0.6f, 1}},
        {"felt pen, hardest tip", BrushPreset::FeltPen, 0, {{L"size", 3.5f}, {L"hardness", 1}}, {1.95f, 1.95f}},
        {"smear", BrushPreset::Smear, 0, {{L"size", 14}, {L"smear_amount", 0.8f}},
         {14, 14, 0.77143f, 0.77143f, 0.43429f}},
        {"marker", BrushPreset::Marker, 0, {{L"size", 16}, {L"slant", 120}}, {16, 16, 0.66f, 0.66f, 2.5f, 0.6f, 120}},
        {"chisel tip", BrushPreset::ChiselTip, 0, {{L"size", 6}, {L"slant", 41}}, {6, 6, 0.74f, 0.82f, 1, 0.09f, 41}},
        {"blur", BrushPreset::Blur, 0, {{L"size", 32}}, {24, 32, 1, 1}},
        {"wide nib", BrushPreset::TavixMarkerWide, 0, {{L"size", 120}, {L"slant", 30}}, {120, 120, 0.45f, 0.45f, 0.3f, 1, 30}},
        {"synthetic", BrushPreset::Synthetic, 0, {{L"size", 36}, {L"blending", 0.6f}}, {36, 36, 0.6f, 0.6f}},
        {"synthetic, sub-media 3", BrushPreset::Synthetic, 3, {{L"size", 36}, {L"blending", 0.6f}},
         {0.6312057f * 36, 36, 0.15366f, 0.6f}},
        {"synthetic, sub-media beyond the table", BrushPreset::Synthetic, 34, {{L"size", 36}, {L"blending", 0.6f}},
         {36, 36, 0.6f, 0.6f}},
        {"glow, sub-media 6", BrushPreset::Glow, 6, {{L"size", 10}, {L"opacity", 0.5f}},
         {0.31914896f * 10, 10, 0.04f, 0.5f}},
        {"inking", BrushPreset::Inking, 0, {{L"size", 48}}, {1, 48}},
        {"shading", BrushPreset::Shading, 0, {{L"size", 24}}, {24, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sliders that a case does not list keep the registry's defaults, as the strength of the
        // blur does.
        BrushPreset::MediaMetaParams params = *Engine::getMetaParams(c.type);
        for (const auto& value : c.values)
            params.findParam(value.first)->value = value.second;
        qo::Reference<BrushPreset> p(new BrushPreset(nullptr));
        p->setMediaType(c.type);
        // Has to be set before the process function runs, since Synthetic and Glow choose their
        // scaling from it.
        p->setSubMediaType(c.subMedia);
        // A new preset raises a flow minimum of 0 to 0.01, which would hide the 0 that the
        // airbrush and soft eraser cases expect. The limits must be widened first, because they
        // apply when the flow is set.
        BrushPresetTestAccess::setFlowRange(*p, Range{0, 1}); // as factory rows allow
        // The function reads the sliders handed to it and not those the preset holds, so the
        // preset's own slider values play no part here.
        params.getProcessFunction()(*p, params);
        expectProcessed(*p, c.expected);
    }
}

TEST(MediaProcessing, SideEffectsOfTheWetMedia)
{
    qo::Reference<BrushPreset> synthetic(new BrushPreset(nullptr));
    synthetic->setMediaType(BrushPreset::Synthetic);
    BrushPreset::MediaMetaParams params = *Engine::getMetaParams(BrushPreset::Synthetic);
    Engine::processSyntheticMetaParams(*synthetic, params);
    EXPECT_EQ(synthetic->getStampBlendStyle(), StrokeParameters::eStampBlendAcrylic);
    float value = 0;
    // Strength is kept as an extra parameter for the wet style, with the slider's default of 0.8.
    // Blending is not kept: it has already become the flow, as the synthetic case with 0.6 in the
    // table above shows.
    EXPECT_TRUE(synthetic->getExtraParam(L"strength", value));
    EXPECT_EQ(value, 0.8f);
    EXPECT_FALSE(synthetic->getExtraParam(L"blending", value)) << "blending belongs to the pastel style";

    qo::Reference<BrushPreset> shading(new BrushPreset(nullptr));
    // Shading and Inking both have a slider named stroke_blend_opacity but send it to different
    // places: shading to the opacity of the sub-image, inking to both ends of the stroke opacity
    // range.
    Engine::processShadingMetaParams(*shading, *Engine::getMetaParams(BrushPreset::Shading));
    EXPECT_EQ(shading->getSubImageOpacity(), 0.95f);
    qo::Reference<BrushPreset> inking(new BrushPreset(nullptr));
    Engine::processInkingMetaParams(*inking, *Engine::getMetaParams(BrushPreset::Inking));
    EXPECT_EQ(inking->getStrokeOpacity(), (Range{0.9f, 0.9f}));
    // The factor is about 1/48, so the default size of 12 gives a smallest radius of 0.25, and the
    // size of 48 in the table above gives 1.
    EXPECT_EQ(inking->getRadius().minimum, 12 * 0.020833334f);

    qo::Reference<BrushPreset> nib(new BrushPreset(nullptr));
    nib->setMediaType(BrushPreset::TavixOval);
    nib->setBlendStyles(StrokeParameters::eStampBlendMarker, npc::eBlendNormal);
    // Here the value goes into the preset's own slider, and processMetaParams hands the preset's
    // sliders to the process function. This is the path a change of slider takes, in contrast to
    // the direct calls above.
    nib->setMetaParamValue(L"wetness", 0.5f);
    nib->processMetaParams();
    EXPECT_TRUE(nib->getExtraParam(L"wetness", value));
    EXPECT_EQ(value, 0.5f);

    // New presets allow flow down to 0.01 only.
    qo::Reference<BrushPreset> airbrush(new BrushPreset(nullptr));
    airbrush->setMediaType(BrushPreset::Airbrush);
    airbrush->processMetaParams();
    EXPECT_EQ(airbrush->getFlow().minimum, 0.01f);
}

TEST(MediaProcessing, AMissingSliderEndsTheFunction)
{
    BrushPreset::MetaParameter size{L"size", L"Size", 2.1f, 0.1f, 14, 0.1f, BrushPreset::kFormatNumber, 1, nullptr};
    BrushPreset::MediaMetaParams pen(L"Ballpoint Pen", BrushPreset::Pen, &Engine::processPenMetaParams);
    pen.addParam(size);
    qo::Reference<BrushPreset> p(new BrushPreset(nullptr));
    // An unusual value that no process function here would write, so finding it again proves that
    // the spacing was left alone.
    p->setSpacingBias(7);
    Engine::processPenMetaParams(*p, pen);
    // 0.1..511 is the radius range of a new preset. The pen writes nothing at all unless both size
    // and opacity are present.
    EXPECT_EQ(p->getRadius(), (Range{0.1f, 511})) << "the pen looks both sliders up first";
    EXPECT_EQ(p->getSpacingBias(), 7.0f);

    BrushPreset::MediaMetaParams pencil(L"Pencil", BrushPreset::Pencil, &Engine::processPencilMetaParams);
    pencil.addParam(size);
    // The pencil works the other way round: it applies what follows from the size and only then
    // looks for the opacity. The numbers are those of the "pencil" case above, and only the stroke
    // opacity stays at its start value.
    Engine::processPencilMetaParams(*p, pencil);
    expectProcessed(*p, {1.1f, 2.1f, 0.062f, 0.55f, 1.18f, 1, 0});
    EXPECT_EQ(p->getStrokeOpacity(), (Range{1, 1})) << "no opacity slider, no stroke opacity";

    // The entry needs no process function of its own, since the glow function is called directly.
    // It has no sliders, so that function must return before it touches the preset.
    BrushPreset::MediaMetaParams empty(L"", BrushPreset::Glow, nullptr);
    qo::Reference<BrushPreset> none(new BrushPreset(nullptr));
    Engine::processGlowMetaParams(*none, empty);
    EXPECT_EQ(none->getRadius(), (Range{0.1f, 511}));
}

TEST(DefaultBrushes, NineMediaHaveOne)
{
    struct Case {
        Media type;
        float spacing;
        bool timer;
        BrushPreset::RotationType rotation;
        float squish, angle;
        Style style;
        float hardness;
        Range flow, radius;
        const char* texture;
        const char* icon;
        std::map<std::string, float> extras;
    };
    // These are stored values and not the result of the sliders: Smudge has a radius of 57.2,
    // while its size slider starts at 24. Some entries would not survive processing unchanged, as
    // the soft eraser test below shows.
    const Case cases[] = {
        {BrushPreset::Brush, 1, false, BrushPreset::kRotationOff, 1, 0, StrokeParameters::eStampBlendNormal, 0.75f,
         {0.88f, 0.88f}, {18, 24}, "", "", {}},
        {BrushPreset::Marker, 2.5f, true, BrushPreset::kRotationOff, 0.6f, 120, StrokeParameters::eStampBlendMarker,
         0.75f, {0.66f, 0.66f}, {16, 16}, "", "", {{"wetness", 1}}},
        {BrushPreset::Smear, 0.43f, false, BrushPreset::kRotationOff, 1, 0, StrokeParameters::eStampBlendNormal,
         0.75f, {0.77f, 0.77f}, {14, 14}, "", "", {}},
        {BrushPreset::SoftEraser, 1, false, BrushPreset::kRotationOff, 1, 0, StrokeParameters::eStampBlendEraser,
         0.28f, {0.01f, 0.08f}, {25, 25}, "", "", {}},
        {BrushPreset::Smudge, 0.1f, false, BrushPreset::kRotationOff, 1, 0, StrokeParameters::eStampBlendSmudge,
         0.75f, {0.8f, 0.8f}, {57.2f, 57.2f}, "Web", "palette_Smudge_Web_Brush", {{"strength", 0.29f}}},
        {BrushPreset::Synthetic, 0.1f, false, BrushPreset::kRotateToStroke, 1, 0,
         StrokeParameters::eStampBlendAcrylic, 0.75f, {0.83f, 0.83f}, {40.1f, 40.1f}, "Soft Flat Brush",
         "palette_Soft_flat_brush", {{"strength", 0.9f}}},
        {BrushPreset::MarkerColorless, 0.1f, false, BrushPreset::kRotationOff, 1, 0,
         StrokeParameters::eStampBlendMarkerColorless, 0.75f, {0.12f, 0.2f}, {32, 77}, "", "", {{"strength", 0.8f}}},
        {BrushPreset::Glow, 0.966667f, false, BrushPreset::kRotationOff, 1, 0, StrokeParameters::eStampBlendGlowBrush,
         0.75f, {0.4f, 0.4f}, {18, 24}, "", "", {}},
        {BrushPreset::Pastel, 0.4f, false, BrushPreset::kRotationOff, 1, 0, StrokeParameters::eStampBlendPastel, 1,
         {0.15f, 0.6f}, {35, 35}, "", "", {{"blending", 0.32f}, {"dilution", 0.1f}, {"persistence", 0.54f}}},
    };
    std::set<int> withDefault;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        withDefault.insert(c.type);
        // With true the stored values stay as they are; with false the sliders are processed
        // before the brush is returned.
        qo::Reference<BrushPreset> p = Engine::createDefaultBrush(c.type, true);
        ASSERT_FALSE(p.isNull());
        EXPECT_EQ(p->getMediaType(), c.type);
        EXPECT_EQ(p->getSpacingBias(), c.spacing);
        EXPECT_EQ(p->useStrokeTimer(), c.timer);
        EXPECT_EQ(p->getRotationType(), c.rotation);
        EXPECT_EQ(p->getSquish(), c.squish);
        EXPECT_EQ(p->getAngle(), c.angle);
        EXPECT_EQ(p->getStampBlendStyle(), c.style);
        EXPECT_EQ(p->getHardness(), c.hardness);
        EXPECT_EQ(p->getFlow(), c.flow);
        EXPECT_EQ(p->getRadius(), c.radius);
        EXPECT_EQ(p->getStrokeOpacity(), (Range{1, 1}));
        EXPECT_EQ(p->getSubImageOpacity(), 1.0f);
        EXPECT_EQ(p->getStrokeBlendMode(), npc::eBlendNormal);
        EXPECT_FALSE(p->autoCleanStrokeTip());
        EXPECT_EQ(p->scaleSaturation(), c.type == BrushPreset::Marker);
        EXPECT_EQ(toStd(p->getTextureId()), c.texture);
        EXPECT_EQ(toStd(p->getIconId()), c.icon);
        EXPECT_EQ(p->useTextureIcon(), std::string(c.texture).empty()) << "for the user a brush without texture";
        // Copied into an ordered map with narrow keys so that the extras are compared as a whole:
        // one too many fails just like one missing.
        std::map<std::string, float> extras;
        for (const auto& entry : p->getExtraParams())
            extras[toStd(entry.first)] = entry.second;
        EXPECT_EQ(extras, c.extras);
        // With false the flag stays off even for a brush without a texture, such as the marker.
        EXPECT_FALSE(Engine::createDefaultBrush(c.type, false)->useTextureIcon());
    }
    // A medium without a default gives a null reference and not an empty brush, so a caller has to
    // check before using the result.
    for (int type = -1; type <= 30; ++type) {
        if (!withDefault.count(type)) {
            EXPECT_TRUE(Engine::createDefaultBrush(Media(type), true).isNull()) << type;
        }
    }
}

TEST(DefaultBrushes, SoftEraserCarriesTheHardErasersSliders)
{
    // The sliders read 8 and 0.95, where 8 is the default size of the hard eraser; the registry's
    // own soft eraser starts at 25. The stored radius is 25 all the same, so sliders and radius
    // disagree until the brush is processed.
    qo::Reference<BrushPreset> stored = Engine::createDefaultBrush(BrushPreset::SoftEraser, true);
    ASSERT_EQ(stored->getMetaParamCount(), 2u);
    EXPECT_EQ(stored->getMetaParamValueAt(0), 8.0f);
    EXPECT_EQ(stored->getMetaParamValueAt(1), 0.95f);
    EXPECT_EQ(stored->getRadius(), (Range{25, 25}));

    qo::Reference<BrushPreset> processed = Engine::createDefaultBrush(BrushPreset::SoftEraser, false);
    expectProcessed(*processed, {8, 8, 0.01f, 0.45945f, 1}); // flow held at the new preset's limit
    // Processing replaces the stored radius of 25 with the 8 from the slider, so this brush
    // changes size the first time its sliders are applied.
    stored->processMetaParams();
    EXPECT_EQ(stored->getRadius(), processed->getRadius()) << "a later load processes the same";

    // The smear brush differs in this: its size slider has the registry's default of 14, which is
    // also its stored radius.
    qo::Reference<BrushPreset> smear = Engine::createDefaultBrush(BrushPreset::Smear, true);
    EXPECT_EQ(smear->getMetaParamValueAt(0), 14.0f);
    EXPECT_EQ(smear->getMetaParamValueAt(1), 0.8f);
}

TEST(LegacyNames, TableAndLookups)
{
    const std::vector<Engine::LegacyName>& table = Engine::legacyNames();
    EXPECT_EQ(table.size(), 172u);
    size_t withReplacement = 0;
    std::set<std::string> keys;
    for (const Engine::LegacyName& row : table) {
        const std::string key = toStd(row.oldName);
        // The lookups find a row by its old name alone, so with a duplicate key one of the two
        // rows could not be reached.
        EXPECT_TRUE(keys.insert(key).second) << "duplicate key " << key;
        // Each test looks at the first character, so an empty string means no replacement and the
        // pointers themselves must not be null.
        const bool replaced = *row.brushId || *row.iconId || *row.textureId;
        withReplacement += replaced;
        EXPECT_EQ(toStd(Engine::remapBrushName(row.oldName)), toStd(row.brushId)) << key;
        EXPECT_EQ(toStd(Engine::remapIconName(row.oldName)), toStd(row.iconId)) << key;
        EXPECT_EQ(toStd(Engine::remapTextureName(row.oldName)), toStd(row.textureId)) << key;
    }
    // The other 122 rows are known names without a replacement. Their lookups give an empty
    // string, just as an unknown name does, so a caller cannot tell the two apart by the result.
    EXPECT_EQ(withReplacement, 50u);

    struct Case {
        const wchar_t* name;
        const char* brush;
        const char* icon;
        const char* texture;
    };
    // The three replacements are independent: TexShape_Feather becomes "Feathery", "Feather" or
    // "feathery", depending on the lookup. Matching is exact, so a change of case or a trailing
    // space finds nothing.
    const Case cases[] = {
        {L"Erasers_Hard", "Hard Eraser", "palette_hardEraser", ""},
        {L"TexShape_ChickenScratch", "Scratches", "Scrathes", "Scrathes"},
        {L"TexShape_Feather", "Feathery", "Feather", "feathery"},
        {L"Pencils_HB", "", "", ""},
        {L"pencils_hard", "", "", ""},
        {L"Pencils_Hard ", "", "", ""},
        {L"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toStd(c.name));
        EXPECT_EQ(toStd(Engine::remapBrushName(c.name)), c.brush);
        EXPECT_EQ(toStd(Engine::remapIconName(c.name)), c.icon);
        EXPECT_EQ(toStd(Engine::remapTextureName(c.name)), c.texture);
    }
}

TEST(LegacyNames, InitialMediaByUuid)
{
    struct Case {
        const wchar_t* uuid;
        int media;
        int subMedia;
    };
    // Ids match only in upper case: the pencil's id in lower case counts as unknown. An unknown id
    // gives sub-media 0, which many known brushes have too, so only kUnsetMediaType tells that
    // nothing was found.
    const Case cases[] = {
        {L"08D5D8E4515F417BB43ED2339CA7622E", BrushPreset::Pencil, 0},
        {L"F61EF60502C048338467A6DEE7BA21D2", BrushPreset::SoftEraser, 0},
        {L"09B03D9F9885426CB0DC0AFA245C8C32", BrushPreset::FeltPen, 0},
        {L"BA3AC21952934CC0884C4D942D2F90F0", BrushPreset::Smudge, 3},
        {L"0EB1BDE81AF74ED7A79ABDC4D4A54172", BrushPreset::Synthetic, 22},
        {L"08d5d8e4515f417bb43ed2339ca7622e", BrushPreset::kUnsetMediaType, 0},
        {L"Pencil 1", BrushPreset::kUnsetMediaType, 0},
        {L"", BrushPreset::kUnsetMediaType, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toStd(c.uuid));
        EXPECT_EQ(int(Engine::getBrushInitialMediaType(c.uuid)), c.media);
        EXPECT_EQ(Engine::getBrushInitialSubMediaType(c.uuid), c.subMedia);
    }
}

} // namespace
