/*
 * Checks the brush settings in memory, on presets that belong to no table. The first group covers
 * setBrushType(), which turns one type number into a stamp style and a blend mode and then adjusts
 * the texture type and the wet values kept among the extra parameters. The second group covers the
 * way to the engine and back: getBrushStrokeParams() fills a BrushParameters and a
 * StrokeParameters, and setBrushStrokeParams() reads such a pair into a preset, clamping as it
 * goes. The tests compare whole maps of extra parameters, so a value left over fails as surely as
 * one missing.
 */
#include <climits>
#include <map>
#include <string>

#include "BrushParameters.h"
#include "BrushPresetEngine.h"
#include "BrushPresetTestAccess.h"
#include "PresetTestSupport.h"

namespace {

using Style = StrokeParameters::EStampBlendStyle;
using Extras = std::map<std::string, float>;

// The medium is set before anything else, because the result of a type change can depend on it, as
// the blur case below shows.
qo::Reference<BrushPreset> presetOf(BrushPreset::MediaType media)
{
    qo::Reference<BrushPreset> p(new BrushPreset(nullptr));
    p->setMediaType(media);
    return p;
}

// Copies the parameters into an ordered map with plain string keys, so that one comparison covers
// both names and values.
Extras extrasOf(const BrushPreset& p)
{
    Extras extras;
    for (const auto& entry : p.getExtraParams())
        extras[toStd(entry.first)] = entry.second;
    return extras;
}

TEST(BrushTypes, EveryTypeRoundTrips)
{
    struct Case {
        int style;
        npc::BlendMode mode;
        bool colorTextureKept;
    };
    // The index is the brush type. Types 0 to 7 differ in style and keep the normal mode; types 8
    // to 22 keep style 0 and differ in mode. Type 4, for example, is style 8 with the normal mode,
    // and type 9 is style 0 with multiply. A colour texture survives only with styles 0 and 1.
    const Case types[BrushPreset::kBrushTypeCount] = {
        {0, npc::eBlendNormal, true},      {1, npc::eBlendNormal, true},      {2, npc::eBlendNormal, false},
        {9, npc::eBlendNormal, false},     {8, npc::eBlendNormal, false},     {3, npc::eBlendNormal, false},
        {4, npc::eBlendNormal, false},     {6, npc::eBlendNormal, false},     {0, npc::eBlendDarken, true},
        {0, npc::eBlendMultiply, true},    {0, npc::eBlendColorBurn, true},   {0, npc::eBlendLinearBurn, true},
        {0, npc::eBlendLighten, true},     {0, npc::eBlendScreen, true},      {0, npc::eBlendColorDodge, true},
        {0, npc::eBlendAdd, true},         {0, npc::eBlendOverlay, true},     {0, npc::eBlendSoftLight, true},
        {0, npc::eBlendHardLight, true},   {0, npc::eBlendHue, true},         {0, npc::eBlendSaturation, true},
        {0, npc::eBlendColor, true},       {0, npc::eBlendLuminosity, true},
    };
    for (int t = 0; t < BrushPreset::kBrushTypeCount; ++t) {
        SCOPED_TRACE(t);
        qo::Reference<BrushPreset> p = presetOf(BrushPreset::Pen);
        // Set before the type, since it is the change of type that may turn the colour texture
        // into a shape.
        p->setTextureId(L"grain", BrushPreset::kTextureColorShape);
        p->setBrushType(t);
        EXPECT_EQ(p->getBrushType(), t);
        EXPECT_EQ(p->getStampBlendStyle(), Style(types[t].style));
        EXPECT_EQ(p->getStrokeBlendMode(), types[t].mode);
        EXPECT_EQ(p->getTextureType(),
                  types[t].colorTextureKept ? BrushPreset::kTextureColorShape : BrushPreset::kTextureShape);
    }
}

TEST(BrushTypes, TypesOutsideTheTableGiveStandardAndTouchNoValue)
{
    // 23 is the first number past the table, and the two limits would show an index computed
    // without a range check.
    for (int t : {23, 24, -1, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(t);
        qo::Reference<BrushPreset> p = presetOf(BrushPreset::Pen);
        // Starts from a style other than normal, so the reset to normal can be seen.
        p->setBlendStyles(StrokeParameters::eStampBlendPastel, npc::eBlendNormal);
        p->setBlending(0.7f, false);
        p->setExtraParam(L"strength", 0.4f, false);
        p->setBrushType(t);
        EXPECT_EQ(p->getStampBlendStyle(), StrokeParameters::eStampBlendNormal);
        EXPECT_EQ(p->getStrokeBlendMode(), npc::eBlendNormal);
        // Both values stay, though type 0 itself would erase them, as the next table shows. An
        // unknown type resets the style and the mode but does no clean-up.
        EXPECT_EQ(extrasOf(*p), (Extras{{"blending", 0.7f}, {"strength", 0.4f}}));
    }
}

TEST(BrushTypes, PairsWithoutATypeReadAsStandard)
{
    // These styles have no entry in the type table. Reading them gives 0, the same as a real
    // standard brush, so setting the type that was just read would lose the style.
    for (Style style : {StrokeParameters::eStampBlendOilPainting, StrokeParameters::eStampBlendReplace}) {
        qo::Reference<BrushPreset> p = presetOf(BrushPreset::Pen);
        p->setBlendStyles(style, npc::eBlendNormal);
        EXPECT_EQ(p->getBrushType(), 0) << style;
    }
    qo::Reference<BrushPreset> p = presetOf(BrushPreset::Pen);
    p->setBlendStyles(StrokeParameters::eStampBlendNormal, npc::eBlendExclusion);
    EXPECT_EQ(p->getBrushType(), 0);
}

TEST(BrushTypes, WetValuesFollowTheNewStyle)
{
    struct Case {
        const char* name;
        BrushPreset::MediaType media;
        int type;
        Extras before;
        Extras after;
    };
    // A new style drops the wet values it doesn't use, adds defaults for those it lacks and keeps
    // those it has. In the first case type 7 removes strength and wetness and adds blending 0.32,
    // dilution 0.1 and persistence 0.54; in the second the stored blending of 0.7 stays. The
    // parameter named other isn't a wet value and is never touched.
    const Case cases[] = {
        {"natural blend on a bare brush", BrushPreset::Pen, 7, {{"strength", 0.5f}, {"wetness", 0.5f}},
         {{"blending", 0.32f}, {"dilution", 0.1f}, {"persistence", 0.54f}}},
        {"natural blend keeps stored values", BrushPreset::Pen, 7, {{"blending", 0.7f}, {"other", 2}},
         {{"blending", 0.7f}, {"dilution", 0.1f}, {"other", 2}, {"persistence", 0.54f}}},
        {"marker", BrushPreset::Pen, 1, {{"blending", 0.7f}}, {{"wetness", 1}}},
        {"smudge", BrushPreset::Pen, 2, {{"dilution", 0.3f}}, {{"strength", 0.29f}}},
        {"synthetic paint", BrushPreset::Pen, 5, {}, {{"strength", 0.9f}}},
        {"colorless", BrushPreset::Pen, 6, {}, {{"strength", 0.8f}}},
        {"standard erases them all", BrushPreset::Pen, 0,
         {{"blending", 1}, {"dilution", 1}, {"persistence", 1}, {"strength", 1}, {"wetness", 1}, {"other", 2}},
         {{"other", 2}}},
        {"multiply on a blur keeps its slider strength", BrushPreset::Blur, 9, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<BrushPreset> p = presetOf(c.media);
        // The old values go in before the type changes, as the change is what sorts them out.
        for (const auto& entry : c.before)
            p->setExtraParam(toIString(entry.first), entry.second, false);
        p->setBrushType(c.type);
        EXPECT_EQ(extrasOf(*p), c.after);
    }
}

// Sets the style directly and not through setBrushType(), so no wet defaults are stored in the
// preset. The engine values below then show what the mapping itself fills in.
qo::Reference<BrushPreset> strokeReady(BrushPreset::MediaType media, Style style)
{
    qo::Reference<BrushPreset> p = presetOf(media);
    p->setBlendStyles(style, npc::eBlendNormal);
    return p;
}

TEST(EngineMapping, PresetToEngine)
{
    struct Case {
        const char* name;
        BrushPreset::MediaType media;
        Style style;
        bool timer;
        Extras extras;
        int interval;
        float wetness, strength, blending, dilution;
        bool marker, smear;
    };
    // The timer gives an interval of 10 and a wetness of 0.6 for a normal brush; without it they
    // are 0 and 1. A marker uses its stored wetness of 0.3, or 1 if it has none, whatever the
    // timer says. In the pastel case the stored strength of 0.9 is ignored: the engine's strength
    // is the persistence, here its default of 0.54.
    const Case cases[] = {
        {"normal, timer on", BrushPreset::Pen, StrokeParameters::eStampBlendNormal, true, {}, 10, 0.6f, 0.01f, 0, 0,
         false, false},
        {"normal, timer off", BrushPreset::Pen, StrokeParameters::eStampBlendNormal, false, {}, 0, 1.0f, 0.01f, 0,
         0, false, false},
        {"marker keeps its stored wetness", BrushPreset::Pen, StrokeParameters::eStampBlendMarker, true,
         {{"wetness", 0.3f}}, 10, 0.3f, 0.01f, 0, 0, true, false},
        {"marker without one", BrushPreset::Pen, StrokeParameters::eStampBlendMarker, true, {}, 10, 1.0f, 0.01f, 0,
         0, true, false},
        {"smudge defaults", BrushPreset::Pen, StrokeParameters::eStampBlendSmudge, false, {}, 0, 1.0f, 0.29f, 0.8f,
         0, false, false},
        {"pastel: persistence as strength", BrushPreset::Pen, StrokeParameters::eStampBlendPastel, false,
         {{"strength", 0.9f}}, 0, 1.0f, 0.54f, 0.32f, 0.1f, false, false},
        {"smear", BrushPreset::Smear, StrokeParameters::eStampBlendNormal, false, {}, 0, 1.0f, 0.01f, 0, 0, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<BrushPreset> p = strokeReady(c.media, c.style);
        p->setUseStrokeTimer(c.timer);
        for (const auto& entry : c.extras)
            p->setExtraParam(toIString(entry.first), entry.second, false);
        BrushParameters brush;
        StrokeParameters stroke;
        // Starts at 0 so that the 1 expected below proves the mapping wrote it.
        stroke.interpolationType = 0;
        p->getBrushStrokeParams(brush, stroke);
        EXPECT_EQ(stroke.strokeTimerInterval, c.interval);
        EXPECT_EQ(stroke.useStrokeTimer, c.timer);
        // Compared exactly: these values are handed over or taken from constants, not computed.
        EXPECT_EQ(brush.wetness, c.wetness);
        EXPECT_EQ(brush.strength, c.strength);
        EXPECT_EQ(brush.blending, c.blending);
        EXPECT_EQ(brush.dilution, c.dilution);
        EXPECT_EQ(stroke.useMarkerBlend, c.marker);
        EXPECT_EQ(brush.smear, c.smear);
        EXPECT_EQ(stroke.interpolationType, 1);
        EXPECT_EQ(stroke.stampBlendStyle, c.style);
    }
}

TEST(EngineMapping, RoundTripKeepsTheSettingsTheStrokeCarries)
{
    qo::Reference<BrushPreset> p = strokeReady(BrushPreset::Pen, StrokeParameters::eStampBlendNormal);
    // Replaces the normal mode set by strokeReady(), as a default value would not show whether the
    // mode is carried.
    p->setBlendStyles(StrokeParameters::eStampBlendNormal, npc::eBlendScreen);
    p->setRadius({3, 9});
    p->setFlow({0.2f, 0.7f});
    p->setStrokeOpacity({0.3f, 0.8f});
    p->setHardness(0.4f);
    p->setSpacingBias(1.5f);
    p->setSpacingNoise(0.2f);
    p->setRotationJitter(10);
    p->setFlowJitter(0.1f);
    p->setStrokeOpacityJitter(0.3f);
    p->setRadiusJitter(0.4f);
    p->setRotationType(BrushPreset::kRotateByTilt);
    p->setScaleSaturation(true);
    p->setAutoCleanStrokeTip(true);
    p->setSubImageOpacity(0.6f);
    p->setTiltFactor(2);

    BrushParameters brush;
    StrokeParameters stroke;
    p->getBrushStrokeParams(brush, stroke);
    EXPECT_EQ(brush.minRadius, 3.0f);
    // The preset's flow is the opacity of the engine's brush, while its stroke opacity goes to the
    // stroke under its own name.
    EXPECT_EQ(brush.maxOpacity, 0.7f);
    EXPECT_EQ(stroke.maxRadius, 9.0f);
    EXPECT_EQ(stroke.minStrokeOpacity, 0.3f);
    EXPECT_FALSE(stroke.rotateToStroke) << "tilt rotation is not rotation to the stroke";
    EXPECT_EQ(stroke.strokeBlendOpacity, 0.6f);
    EXPECT_EQ(stroke.strokeBlendMode, npc::eBlendScreen);

    // A new preset, so the values set above can only have come through the two structures.
    qo::Reference<BrushPreset> back = presetOf(BrushPreset::Pen);
    back->setBrushStrokeParams(brush, stroke);
    EXPECT_EQ(back->getRadius(), p->getRadius());
    EXPECT_EQ(back->getFlow(), p->getFlow());
    EXPECT_EQ(back->getStrokeOpacity(), p->getStrokeOpacity());
    EXPECT_EQ(back->getHardness(), 0.4f);
    EXPECT_EQ(back->getSpacingBias(), 1.5f);
    EXPECT_EQ(back->getSpacingNoise(), 0.2f);
    EXPECT_EQ(back->getRotationJitter(), 10.0f);
    EXPECT_EQ(back->getFlowJitter(), 0.1f);
    EXPECT_EQ(back->getStrokeOpacityJitter(), 0.3f);
    EXPECT_EQ(back->getRadiusJitter(), 0.4f);
    // The stroke carries rotation as a yes or no. Tilt rotation goes out as false and comes back
    // as off, so this setting doesn't survive the trip.
    EXPECT_EQ(back->getRotationType(), BrushPreset::kRotationOff) << "rotation type 2 becomes 0";
    EXPECT_TRUE(back->scaleSaturation());
    EXPECT_TRUE(back->autoCleanStrokeTip());
    EXPECT_EQ(back->getSubImageOpacity(), 0.6f);
    EXPECT_EQ(back->getTiltFactor(), 2.0f);
    EXPECT_EQ(back->getStrokeBlendMode(), npc::eBlendScreen);
}

TEST(EngineMapping, EngineToPreset)
{
    struct Case {
        const char* name;
        BrushPreset::MediaType media;
        Style strokeStyle;
        bool markerFlag;
        float strength, hardness, tilt, subImage;
        Style style;
        Extras extras;
        float expectedHardness, expectedTilt, expectedSubImage;
    };
    // The marker flag beats the eraser medium, and the eraser medium beats the stroke's style. A
    // strength of 5 is cut to 1 for smudge, and for pastel 0.25 is stored as persistence, the
    // reverse of the mapping above. The last case clamps hardness 3 to 1, tilt 0.5 to 1 and
    // sub-image opacity 0 to 0.01.
    const Case cases[] = {
        {"hard eraser ignores the stroke's style", BrushPreset::Eraser, StrokeParameters::eStampBlendSmudge, false,
         0.5f, 0.5f, 1, 1, StrokeParameters::eStampBlendEraser, {}, 0.5f, 1, 1},
        {"soft eraser likewise", BrushPreset::SoftEraser, StrokeParameters::eStampBlendNormal, false, 0.5f, 0.5f, 1,
         1, StrokeParameters::eStampBlendEraser, {}, 0.5f, 1, 1},
        {"marker flag wins", BrushPreset::Eraser, StrokeParameters::eStampBlendNormal, true, 0.5f, 0.5f, 1, 1,
         StrokeParameters::eStampBlendMarker, {{"wetness", 1}}, 0.5f, 1, 1},
        {"strength 5 on smudge", BrushPreset::Pen, StrokeParameters::eStampBlendSmudge, false, 5, 0.5f, 1, 1,
         StrokeParameters::eStampBlendSmudge, {{"strength", 1}}, 0.5f, 1, 1},
        {"pastel takes persistence and dilution", BrushPreset::Pen, StrokeParameters::eStampBlendPastel, false,
         0.25f, 0.5f, 1, 1, StrokeParameters::eStampBlendPastel,
         {{"blending", 0.6f}, {"dilution", 0.7f}, {"persistence", 0.25f}}, 0.5f, 1, 1},
        {"clamps", BrushPreset::Pen, StrokeParameters::eStampBlendNormal, false, 0, 3, 0.5f, 0,
         StrokeParameters::eStampBlendNormal, {}, 1, 1, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrushParameters brush;
        // These limits are the same for each case and lie partly out of range, with the minimum
        // above the maximum for the radius and the stroke opacity.
        brush.minRadius = 600;
        brush.maxRadius = 2;
        brush.minOpacity = 0;
        brush.maxOpacity = 0.5f;
        brush.hardness = c.hardness;
        brush.strength = c.strength;
        // Wetness, blending and dilution are always given, so an empty expected map shows that a
        // style without use for them stores none.
        brush.wetness = 1;
        brush.blending = 0.6f;
        brush.dilution = 0.7f;
        StrokeParameters stroke;
        stroke.stampBlendStyle = c.strokeStyle;
        stroke.useMarkerBlend = c.markerFlag;
        stroke.tiltFactor = c.tilt;
        stroke.strokeBlendOpacity = c.subImage;
        stroke.minStrokeOpacity = 2;
        stroke.maxStrokeOpacity = 0.5f;

        qo::Reference<BrushPreset> p = presetOf(c.media);
        p->setTextureId(L"grain", BrushPreset::kTextureColorShape);
        p->setBrushStrokeParams(brush, stroke);
        EXPECT_EQ(p->getStampBlendStyle(), c.style);
        EXPECT_EQ(extrasOf(*p), c.extras);
        EXPECT_EQ(p->getHardness(), c.expectedHardness);
        EXPECT_EQ(p->getTiltFactor(), c.expectedTilt);
        EXPECT_EQ(p->getSubImageOpacity(), c.expectedSubImage);
        // Each end is clamped by itself and the pair is not sorted: 600 becomes 511 and stays
        // above the maximum of 2. In the same way flow 0 becomes 0.01 and stroke opacity 2 becomes
        // 1.
        EXPECT_EQ(p->getRadius(), (BrushPreset::ParamRange{511, 2}));
        EXPECT_EQ(p->getFlow(), (BrushPreset::ParamRange{0.01f, 0.5f}));
        EXPECT_EQ(p->getStrokeOpacity(), (BrushPreset::ParamRange{1, 0.5f}));
        // The eraser style must turn the colour texture set above into a shape here too, as it
        // does in setBrushType().
        if (c.style == StrokeParameters::eStampBlendEraser) {
            EXPECT_EQ(p->getTextureType(), BrushPreset::kTextureShape);
        }
    }
}

} // namespace
