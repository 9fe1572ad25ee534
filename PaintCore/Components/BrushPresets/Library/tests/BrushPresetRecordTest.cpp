/*
 * Checks a single brush preset, first on its own and then against a factory and a user database on
 * disk. The tests without a database make presets that belong to no table, so setters, derived
 * predicates, slider values, replication and copying are seen without any file involved. The
 * PresetImages fixture builds both SQLite files, opens them together and loads the icons, and its
 * tests then attach presets to one of the two tables and look images up by id. Table-driven tests
 * that change a preset make a new one for each row, so limits or flags set by one row cannot reach
 * the next.
 */
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "BrushPresetDb.h"
#include "BrushPresetEngine.h"
#include "BrushPresetTestAccess.h"
#include "PresetTestSupport.h"
#include "ilVQMemoryImg.h"

namespace {

using Range = BrushPreset::ParamRange;
using Style = StrokeParameters::EStampBlendStyle;

// The null argument is the brush table the preset would belong to. Such a preset keeps its own
// values, but lookups that go through a table find nothing.
qo::Reference<BrushPreset> freshPreset()
{
    return qo::Reference<BrushPreset>(new BrushPreset(nullptr));
}

TEST(BrushPresetRecord, NewPresetHoldsItsInitialValues)
{
    qo::Reference<BrushPreset> p = freshPreset();
    EXPECT_EQ(p->getMediaType(), BrushPreset::kUnsetMediaType);
    // Pins the marker's number as well as its name, so a changed constant fails here even though
    // the comparison with kUnsetMediaType would still pass.
    EXPECT_EQ(int(p->getMediaType()), 2147483647);
    EXPECT_EQ(p->getRadiusRange(), (Range{0.1f, 511.0f}));
    EXPECT_EQ(p->getFlowRange(), (Range{0.01f, 1.0f}));
    EXPECT_EQ(p->getRadius(), (Range{0.1f, 511.0f}));
    // Radius starts spread over its whole limits, but flow starts with both ends at the upper
    // limit, 1, although its limits begin at 0.01.
    EXPECT_EQ(p->getFlow(), (Range{1.0f, 1.0f}));
    EXPECT_EQ(p->getStrokeOpacity(), (Range{1.0f, 1.0f}));
    // Squish starts at the lower end of what its setter accepts, unlike the fixed presets further
    // down, which have 1.
    EXPECT_EQ(p->getSquish(), 0.01f);
    EXPECT_EQ(p->getSubImageOpacity(), 1.0f);
    EXPECT_EQ(p->getTiltFactor(), 1.0f);
    EXPECT_EQ(p->getHardness(), 1.0f);
    EXPECT_EQ(p->getTier(), 20);
    EXPECT_EQ(p->getStampBlendStyle(), StrokeParameters::eStampBlendNormal);
    EXPECT_TRUE(p->isCustomizable()) << "an unset medium is edited raw";
    EXPECT_EQ(p->getMetaParams(), nullptr);
}

// Each row applies one or two setters to a new preset and reads one value back. Clamping works on
// the two ends of a range separately and never sorts them: flow {0.5, 0.2} stays in that order,
// while radius {0.05, 0.02} becomes {0.1, 0.1} because both ends lie below the limit.
TEST(BrushPresetRecord, SettersClampIntoTheirLimits)
{
    struct Case {
        const char* name;
        std::function<void(BrushPreset&)> apply;
        // Reads back as a Range even for single values, so that one comparison serves all the
        // rows.
        std::function<Range(const BrushPreset&)> read;
        Range expected;
    };
    // NaN compares false with every number, so a clamp made of plain less-than tests could let it
    // through. The rows that use it expect the lower limit instead: 0.1 for the radius and 1 for
    // the tilt factor.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto radius = [](const BrushPreset& p) { return p.getRadius(); };
    auto flow = [](const BrushPreset& p) { return p.getFlow(); };
    // Turns a getter for one float into a reader of a Range. The second end is filled with 0,
    // which is why the expected values of these rows end in 0.
    auto single = [](float (BrushPreset::*get)() const) {
        return [get](const BrushPreset& p) { return Range{(p.*get)(), 0}; };
    };
    // Changing the radius limits does not touch the current radius: after limits {5, 10} it still
    // reads {0.1, 511}, and only the next setRadius({1, 20}) is cut to {5, 10}. The profile rows
    // read the hardness because setting a profile writes a hardness: type 9 gives 0.28 as type 0
    // does, type 4 gives 0.88, and eCustom gives 0.
    const Case cases[] = {
        {"radius above the limits", [](BrushPreset& p) { p.setRadius({600, 700}); }, radius, {511, 511}},
        {"radius below the limits", [](BrushPreset& p) { p.setRadius({0.05f, 0.02f}); }, radius, {0.1f, 0.1f}},
        {"radius NaN", [&](BrushPreset& p) { p.setRadius({nan, nan}); }, radius, {0.1f, 0.1f}},
        {"flow ends clamped, not ordered", [](BrushPreset& p) { p.setFlow({0.5f, 0.2f}); }, flow, {0.5f, 0.2f}},
        {"flow beyond both ends", [](BrushPreset& p) { p.setFlow({-1, 2}); }, flow, {0.01f, 1}},
        {"stroke opacity in the flow limits", [](BrushPreset& p) { p.setStrokeOpacity({0, 3}); },
         [](const BrushPreset& p) { return p.getStrokeOpacity(); }, {0.01f, 1}},
        {"radius limits in the class limits", [](BrushPreset& p) { p.setRadiusRange({0, 1000}); },
         [](const BrushPreset& p) { return p.getRadiusRange(); }, {0.1f, 511}},
        {"radius limits leave the radius", [](BrushPreset& p) { p.setRadiusRange({5, 10}); }, radius, {0.1f, 511}},
        {"radius in narrowed limits", [](BrushPreset& p) { p.setRadiusRange({5, 10}); p.setRadius({1, 20}); },
         radius, {5, 10}},
        {"angle below 0", [](BrushPreset& p) { p.setAngle(-5); }, single(&BrushPreset::getAngle), {0, 0}},
        {"angle above 360", [](BrushPreset& p) { p.setAngle(400); }, single(&BrushPreset::getAngle), {360, 0}},
        {"squish 0", [](BrushPreset& p) { p.setSquish(0); }, single(&BrushPreset::getSquish), {0.01f, 0}},
        {"squish 2", [](BrushPreset& p) { p.setSquish(2); }, single(&BrushPreset::getSquish), {1, 0}},
        {"sub-image opacity 0", [](BrushPreset& p) { p.setSubImageOpacity(0); },
         single(&BrushPreset::getSubImageOpacity), {0.01f, 0}},
        {"tilt factor raised to 1", [](BrushPreset& p) { p.setTiltFactor(0.5f); },
         single(&BrushPreset::getTiltFactor), {1, 0}},
        {"tilt factor NaN", [&](BrushPreset& p) { p.setTiltFactor(nan); }, single(&BrushPreset::getTiltFactor),
         {1, 0}},
        {"tilt factor kept", [](BrushPreset& p) { p.setTiltFactor(3); }, single(&BrushPreset::getTiltFactor), {3, 0}},
        {"hardness unclamped", [](BrushPreset& p) { p.setHardness(7); }, single(&BrushPreset::getHardness), {7, 0}},
        {"profile 9 counts as 0", [](BrushPreset& p) { p.setProfileType(BrushProfile::BrushProfileType(9)); },
         single(&BrushPreset::getHardness), {0.28f, 0}},
        {"profile 255 passes on", [](BrushPreset& p) { p.setProfileType(BrushProfile::eCustom); },
         single(&BrushPreset::getHardness), {0, 0}},
        {"profile 4", [](BrushPreset& p) { p.setProfileType(BrushProfile::eHardSolid); },
         single(&BrushPreset::getHardness), {0.88f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new preset is needed per row, since narrowed radius limits would otherwise also clamp
        // the rows that follow.
        qo::Reference<BrushPreset> p = freshPreset();
        c.apply(*p);
        EXPECT_EQ(c.read(*p), c.expected);
    }
}

// No profile is set before the first check: hardness 0.5 alone makes getProfileType() answer
// eRegularSolid. The second half goes the other way and shows that a profile survives the trip
// through the hardness it sets.
TEST(BrushPresetRecord, ProfileTypeFollowsTheHardness)
{
    qo::Reference<BrushPreset> p = freshPreset();
    p->setHardness(0.5f);
    EXPECT_EQ(p->getProfileType(), BrushProfile::eRegularSolid);
    p->setProfileType(BrushProfile::eSharp);
    EXPECT_EQ(p->getProfileType(), BrushProfile::eSharp);
}

// The stamp style has the last word over the stroke's blend mode and the texture type. Styles 0, 5
// and 7 keep both as requested, style 1 forces only the mode to normal, style 9 forces only the
// texture to shape, and 2, 3, 4, 6 and 8 force both.
TEST(BrushPresetRecord, BlendStyleRuleForcesModeAndTexture)
{
    struct Case {
        int style;
        npc::BlendMode mode;
        BrushPreset::BrushTextureType texture;
    };
    // Screen is the mode requested in every row, so a row that expects normal shows the style
    // overriding the request.
    const npc::BlendMode screen = npc::eBlendScreen;
    const Case cases[] = {
        {0, screen, BrushPreset::kTextureColorShape},           {1, npc::eBlendNormal, BrushPreset::kTextureColorShape},
        {2, npc::eBlendNormal, BrushPreset::kTextureShape},     {3, npc::eBlendNormal, BrushPreset::kTextureShape},
        {4, npc::eBlendNormal, BrushPreset::kTextureShape},     {5, screen, BrushPreset::kTextureColorShape},
        {6, npc::eBlendNormal, BrushPreset::kTextureShape},     {7, screen, BrushPreset::kTextureColorShape},
        {8, npc::eBlendNormal, BrushPreset::kTextureShape},     {9, screen, BrushPreset::kTextureShape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        qo::Reference<BrushPreset> p = freshPreset();
        // The texture type has to be set before the styles, because setBlendStyles() is the call
        // expected to rewrite it. kTextureColorShape is the value that can be forced down, so a
        // change is visible.
        p->setTextureId(L"grain", BrushPreset::kTextureColorShape);
        p->setBlendStyles(Style(c.style), screen);
        EXPECT_EQ(p->getStampBlendStyle(), Style(c.style));
        EXPECT_EQ(p->getStrokeBlendMode(), c.mode);
        EXPECT_EQ(p->getTextureType(), c.texture);
    }
}

TEST(BrushPresetRecord, PredicatesFollowStyleAndMedium)
{
    struct Case {
        int style;
        bool eraser, marker, colorTexture, strokeOpacity;
    };
    // Only style 8 is an eraser and only style 1 blends as a marker. Color texture holds for 0, 1,
    // 5 and 7, the same styles that keep kTextureColorShape in the test above, and stroke opacity
    // for those except 1.
    const Case cases[] = {
        {0, false, false, true, true},   {1, false, true, true, false},  {2, false, false, false, false},
        {5, false, false, true, true},   {6, false, false, false, false}, {7, false, false, true, true},
        {8, true, false, false, false},  {9, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        qo::Reference<BrushPreset> p = freshPreset();
        p->setBlendStyles(Style(c.style), npc::eBlendNormal);
        EXPECT_EQ(p->isEraser(), c.eraser);
        EXPECT_EQ(p->useMarkerBlend(), c.marker);
        EXPECT_EQ(p->useColorTexture(), c.colorTexture);
        EXPECT_EQ(p->useStrokeOpacity(), c.strokeOpacity);
    }

    qo::Reference<BrushPreset> p = freshPreset();
    p->setMediaType(BrushPreset::Pen);
    EXPECT_TRUE(p->isCustomizable()) << "a pen is edited raw without the flag";
    // Unlike the pen, a pencil is customizable only through its flag. Once the flag is set it has
    // no sliders, so the count drops to 0.
    p->setMediaType(BrushPreset::Pencil);
    EXPECT_FALSE(p->isCustomizable());
    p->setCustomizable(true);
    EXPECT_TRUE(p->isCustomizable());
    EXPECT_EQ(p->getMetaParamCount(), 0u);
    EXPECT_FALSE(p->isCustom()) << "no table";
    // The flag is on when the loop starts, so the first change of medium already has something to
    // lose.
    for (auto media : {BrushPreset::Smear, BrushPreset::Blur, BrushPreset::Sharpen}) {
        p->setMediaType(media);
        EXPECT_TRUE(p->isSmear() == (media == BrushPreset::Smear));
        EXPECT_TRUE(p->isBlur() == (media == BrushPreset::Blur));
        EXPECT_TRUE(p->isSharpen() == (media == BrushPreset::Sharpen));
        EXPECT_FALSE(p->isCustomizable()) << "smear, blur and sharpen lose the flag";
        // Switches the flag on again so that the next medium starts with it set. After the last
        // round it also leaves the flag on for the pencil check below the loop.
        p->setCustomizable(true);
    }
    p->setMediaType(BrushPreset::Pencil);
    EXPECT_TRUE(p->isCustomizable()) << "other media keep it";
}

TEST(BrushPresetRecord, SameMediumKeepsTheSliderValues)
{
    qo::Reference<BrushPreset> p = freshPreset();
    p->setMediaType(BrushPreset::Marker);
    ASSERT_EQ(p->getMetaParamCount(), 2u);
    p->setMetaParamValue(BrushPresetEngine::PARAM_NAME_SIZE, 33);
    // The address is kept to tell an untouched slider object from one rebuilt with equal values.
    // Setting the same medium again must leave this very object in place, with its 33.
    BrushPreset::MediaMetaParams* copy = p->getMetaParams();
    p->setMediaType(BrushPreset::Marker);
    EXPECT_EQ(p->getMetaParams(), copy);
    // The value was set by name and is read by position, so this also relies on size being the
    // marker's first slider.
    EXPECT_EQ(p->getMetaParamValueAt(0), 33.0f);
    p->setMediaType(BrushPreset::Airbrush);
    EXPECT_EQ(p->getMetaParams()->getMediaType(), BrushPreset::Airbrush);
    EXPECT_EQ(p->getMetaParamValueAt(0), 50.0f) << "rebuilt from the medium's defaults";
}

// Pins the values of the built-in presets. Floats are compared exactly, so an expected literal has
// to round to the same float as the preset's own. The small eraser differs from the small brush in
// this table only by its medium and stamp style.
TEST(BrushPresetRecord, FixedPresets)
{
    struct Case {
        const char* name;
        // Refers to the shared preset itself and copies nothing. As these objects are made once
        // and handed to every caller, the test only reads them.
        const BrushPreset& preset;
        float spacing;
        bool timer;
        float hardness;
        Range radius, flow;
        BrushPreset::MediaType media;
        Style style;
    };
    const Case cases[] = {
        {"pen small", BrushPreset::s_PEN_SMALL(), 1, false, 0.28f, {1.4f, 1.4f}, {0.35f, 0.4f}, BrushPreset::Pen,
         StrokeParameters::eStampBlendNormal},
        {"pencil HB", BrushPreset::s_PENCIL_HB(), 1, false, 0.28f, {1.1f, 1.75f}, {0.05f, 0.55f},
         BrushPreset::Pencil, StrokeParameters::eStampBlendNormal},
        {"pencil 2B", BrushPreset::s_PENCIL_2B(), 1.25f, false, 0.28f, {1.1f, 2.25f}, {0.07f, 0.55f},
         BrushPreset::Pencil, StrokeParameters::eStampBlendNormal},
        {"felt pen", BrushPreset::s_FELT_PEN(), 1, true, 0.28f, {1.4f, 7}, {0.55f, 1}, BrushPreset::FeltPen,
         StrokeParameters::eStampBlendNormal},
        {"brush small", BrushPreset::s_BRUSH_SMALL(), 1, false, 0.75f, {8, 8}, {0.9f, 0.9f}, BrushPreset::Brush,
         StrokeParameters::eStampBlendNormal},
        {"eraser small", BrushPreset::s_ERASER_SMALL(), 1, false, 0.75f, {8, 8}, {0.9f, 0.9f},
         BrushPreset::Eraser, StrokeParameters::eStampBlendEraser},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.preset.getSpacingBias(), c.spacing);
        EXPECT_EQ(c.preset.useStrokeTimer(), c.timer);
        EXPECT_EQ(c.preset.getHardness(), c.hardness);
        EXPECT_EQ(c.preset.getRadius(), c.radius);
        EXPECT_EQ(c.preset.getFlow(), c.flow);
        EXPECT_EQ(c.preset.getSquish(), 1.0f);
        EXPECT_EQ(c.preset.getMediaType(), c.media);
        EXPECT_EQ(c.preset.getStampBlendStyle(), c.style);
        EXPECT_EQ(c.preset.getSpacingNoise(), 0.0f);
        EXPECT_EQ(c.preset.getRotationJitter(), 0.0f);
        EXPECT_EQ(c.preset.getRotationType(), BrushPreset::kRotationOff);
        EXPECT_EQ(c.preset.getAngle(), 0.0f);
        EXPECT_EQ(c.preset.getSubImageOpacity(), 1.0f);
        EXPECT_EQ(c.preset.getStrokeBlendMode(), npc::eBlendNormal);
        EXPECT_FALSE(c.preset.autoCleanStrokeTip());
    }
    EXPECT_EQ(&BrushPreset::s_PEN_SMALL(), &BrushPreset::s_PEN_SMALL()) << "made once";
}

// Makes an image of 2 by 2 pixels with one 8-bit channel, filled with one shade. Tests recognise
// an image by that shade after it has been copied.
qo::Reference<ilVQMemoryImg> stampImage(unsigned char shade)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(2, 2, 1, 1), ilUChar, ilInterleaved));
    // The 4 is 2 x 2 x 1 x 1 elements of one byte. It has to follow any change to the size or type
    // above, or the fill would miss pixels or run past the buffer.
    std::fill(image->getData(), image->getData() + 4, shade);
    return image;
}

// A replica takes over names, icon and texture ids, sliders, extra parameters, ranges and stamp
// images, but neither the id nor the table. Sliders and images must be objects of its own, so
// editing the replica leaves the source alone.
TEST(BrushPresetRecord, ReplicateCopiesEveryColumnWithDistinctImages)
{
    qo::Reference<BrushPreset> p = freshPreset();
    p->setId(L"brush-id");
    p->setName(L"Ink");
    p->setPersonalizedName(L"My ink");
    p->setIconId(L"ink-icon");
    p->setTextureId(L"ink-grain", BrushPreset::kTextureShape);
    p->setMediaType(BrushPreset::Marker);
    p->setMetaParamValue(BrushPresetEngine::PARAM_NAME_SIZE, 40);
    p->setExtraParam(L"wetness", 0.4f, false);
    p->setRadius({3, 9});
    // The reference returned by stampImage() ends with this statement, so the preset itself has to
    // keep the image alive for the reads further down.
    p->setStampImage(0, stampImage(7).get());
    p->setStampImage(4, stampImage(9).get());

    qo::Reference<BrushPreset> copy = p->replicate();
    EXPECT_EQ(copy->getBrushTable(), nullptr);
    EXPECT_TRUE(copy->getId().isEmpty()) << "the id is in no column group";
    EXPECT_EQ(toStd(copy->getName()), "Ink");
    EXPECT_EQ(toStd(copy->getPersonalizedName()), "My ink");
    EXPECT_EQ(toStd(copy->getIconId()), "ink-icon");
    EXPECT_EQ(toStd(copy->getTextureId()), "ink-grain");
    EXPECT_EQ(copy->getRadius(), (Range{3, 9}));
    ASSERT_NE(copy->getMetaParams(), nullptr);
    EXPECT_NE(copy->getMetaParams(), p->getMetaParams()) << "a copy of its own";
    EXPECT_EQ(copy->getMetaParamValueAt(0), 40.0f);
    // Starts at a value other than 0.4, so the check below passes only if getExtraParam() really
    // wrote to it.
    float wetness = 0;
    EXPECT_TRUE(copy->getExtraParam(L"wetness", wetness));
    EXPECT_EQ(wetness, 0.4f);
    // Slots 0 and 4 are filled with a gap between them, which shows that images keep their slot.
    // Slot 1, empty in the source, must stay null in the replica.
    for (int i : {0, 4}) {
        SCOPED_TRACE(i);
        ASSERT_NE(copy->getStampImage(i), nullptr);
        EXPECT_NE(copy->getStampImage(i), p->getStampImage(i));
        // Byte 3 is the last of the four, so a copy that stopped early would show here.
        EXPECT_EQ(copy->getStampImage(i)->getData()[3], p->getStampImage(i)->getData()[3]);
    }
    EXPECT_EQ(copy->getStampImage(1), nullptr);

    copy->getStampImage(0)->getData()[0] = 99;
    EXPECT_EQ(p->getStampImage(0)->getData()[0], 7) << "independent pixels";
}

// The source carries one recognisable value for each column group: the icon, the personalized name
// and the parameters. The flags in a row say which of them must arrive, so a group that leaks into
// another fails as plainly as one that is not copied.
TEST(BrushPresetRecord, CopyByColumnGroup)
{
    qo::Reference<BrushPreset> src = freshPreset();
    src->setIconId(L"icon");
    src->setUseTextureIcon(true);
    src->setPersonalizedName(L"Theirs");
    src->setSpacingBias(3);
    src->setStampImage(2, stampImage(1).get());

    struct Case {
        const char* name;
        BrushPreset::BrushResetType type;
        // Holds back the personalized name even where the group includes it: kResetAll with this
        // flag still copies the icon and the parameters, but the name stays "Mine".
        bool keepName;
        bool icon, personalizedName, parameters;
    };
    const Case cases[] = {
        {"icon only", BrushPreset::kResetIcon, false, true, false, false},
        {"name, kept", BrushPreset::kResetPersonalizedName, true, false, false, false},
        {"name", BrushPreset::kResetPersonalizedName, false, false, true, false},
        {"parameters", BrushPreset::kResetParameters, false, false, false, true},
        {"all, name kept", BrushPreset::kResetAll, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<BrushPreset> dst = freshPreset();
        dst->setPersonalizedName(L"Mine");
        // The target's image sits in slot 0 and the source's in slot 2. With images left out of
        // the copy both slots must end up null: the old one is dropped and the new one is not
        // brought in.
        dst->setStampImage(0, stampImage(5).get());
        dst->copyFrom(src.get(), false, c.keepName, c.type);
        EXPECT_EQ(dst->getIconId() == src->getIconId(), c.icon);
        EXPECT_EQ(dst->useTextureIcon(), c.icon);
        EXPECT_EQ(toStd(dst->getPersonalizedName()), c.personalizedName ? "Theirs" : "Mine");
        EXPECT_EQ(dst->getSpacingBias() == 3.0f, c.parameters);
        EXPECT_EQ(dst->getStampImage(0), nullptr) << "without images every image goes";
        EXPECT_EQ(dst->getStampImage(2), nullptr);
    }

    qo::Reference<BrushPreset> dst = freshPreset();
    // A null source is accepted by both calls. No expectation follows; the test only has to get
    // past them.
    dst->resetTo(nullptr, false, BrushPreset::kResetAll);
    dst->copyFrom(nullptr, true, false, BrushPreset::kResetAll);
    // Copying without images clears the target's images, as the loop has just shown. That the
    // image in slot 2 survives therefore proves that a copy onto itself stops before it changes
    // anything.
    src->copyFrom(src.get(), false, false, BrushPreset::kResetAll);
    EXPECT_NE(src->getStampImage(2), nullptr) << "copying onto itself changes nothing";
}

TEST(BrushPresetRecord, CopyDropsSlidersOfAnotherMedium)
{
    qo::Reference<BrushPreset> src = freshPreset();
    src->setMediaType(BrushPreset::Airbrush);
    // Switching the flag on and off again leaves the source without a slider object, so the copy
    // has no sliders to take over and must not fall back on those the target already has.
    src->setCustomizable(true);
    src->setCustomizable(false); // driven, but no sliders made yet

    qo::Reference<BrushPreset> dst = freshPreset();
    dst->setMediaType(BrushPreset::Pencil);
    // The test means something only if the target has pencil sliders to lose.
    ASSERT_NE(dst->getMetaParams(), nullptr);
    dst->copyFrom(src.get(), false, false, BrushPreset::kResetAll);
    ASSERT_NE(dst->getMetaParams(), nullptr);
    EXPECT_EQ(dst->getMetaParams()->getMediaType(), BrushPreset::Airbrush);
    // 50 is the airbrush's default for its first slider, so the sliders were rebuilt for the new
    // medium and not merely relabelled.
    EXPECT_EQ(dst->getMetaParamValueAt(0), 50.0f);
}

// Both ids are set, so the null results come from the missing table and not from an empty id.
// reset() reports false because there is no row to take defaults from.
TEST(BrushPresetRecord, WithoutATableNothingIsFoundOrReset)
{
    qo::Reference<BrushPreset> p = freshPreset();
    p->setIconId(L"FactoryIcon");
    p->setTextureId(L"FactoryTexture");
    unsigned type = 7;
    EXPECT_EQ(p->getIcon(false, false), nullptr);
    EXPECT_EQ(p->getTexture(&type, false), nullptr);
    EXPECT_EQ(p->_getIcon(false, false, false), nullptr);
    EXPECT_EQ(p->_getTexture(false, &type, false), nullptr);
    EXPECT_FALSE(p->reset(false, BrushPreset::kResetAll));
}

// A factory file and a user file that overrides some of its icons and textures.
class PresetImages : public PresetTest
{
protected:
    void SetUp() override
    {
        PresetTest::SetUp();
        // An SQL blob literal spliced into the inserts below. Read back through the lookups it is
        // an image one pixel wide with one channel, which tells it from the images two pixels wide
        // that come from the scripts.
        const std::string grey =
            "X'89504E470D0A1A0A0000000D49484452000000010000000108000000003A7E9B550000000A49444154789C636800000082"
            "008177CD72B60000000049454E44AE426082'";
        // The last column is 34, which is 32 + 2. The lookup is expected to report texture type 2,
        // so the higher bit must be masked off.
        buildFromScript("library.sqlite3", "factory.sql",
                        "INSERT INTO Textures VALUES('Paper2', " + grey + ", 'Paper 2', 34);");
        // SQLite does not create missing folders, so this one has to exist before the user file is
        // built in it.
        std::filesystem::create_directory(path("user"));
        // The ids are written in another case than the tests ask for, FACTORYICON against
        // FactoryIcon, so a user row overrides a factory row only if ids are matched without
        // regard to case.
        buildFromScript("user/UserBrushes_v100.sqlite3", "user.sql",
                        "INSERT INTO Icons VALUES('FACTORYICON', " + grey + ", " + grey + ", 'Mine', 1);"
                        "INSERT INTO Textures VALUES('factorytexture', " + grey + ", 'Mine', 1);");
        ASSERT_TRUE(m_db.open(wide("library.sqlite3"), wide("user")));
        // Icons are loaded by an explicit call; the texture lookups in the tests are made without
        // one. A failed assertion in SetUp keeps the test body from running.
        ASSERT_TRUE(m_db.loadIcons());
    }

    // Presets in the tests point at this object's tables, so it has to outlive them. As a fixture
    // member it does, since they are locals of the test body.
    BrushPresetDb m_db;
};

TEST_F(PresetImages, IconsAndTexturesByIdUserFileFirst)
{
    struct Case {
        const char* name;
        // Chooses the table the preset belongs to. The lookup starts with the user file either
        // way, and a preset of the user table reaches factory icons through the host database.
        bool inUserTable;
        const wchar_t* id;
        bool hd;
        int width; // 0: none found
        int channels;
    };
    // UserIcon1 is 2 pixels wide at normal resolution and has no high resolution image. Asking for
    // that one finds nothing, as the lookup does not fall back to the smaller image.
    const Case icons[] = {
        {"the user's copy wins", false, L"FactoryIcon", false, 1, 1},
        {"the user's high resolution", false, L"FactoryIcon", true, 1, 1},
        {"factory only", false, L"GreyIcon", false, 1, 1},
        {"user only", false, L"UserIcon1", false, 2, 4},
        {"no high resolution, no fallback", false, L"UserIcon1", true, 0, 0},
        {"unknown id", false, L"Nobody", false, 0, 0},
        {"from the user table, the user's copy", true, L"FactoryIcon", false, 1, 1},
        {"from the user table, the factory through its host", true, L"GreyIcon", true, 1, 1},
    };
    for (const Case& c : icons) {
        SCOPED_TRACE(c.name);
        BrushPresetTable& table = c.inUserTable ? m_db.getDeltaDb()->getBrushTable() : m_db.getBrushTable();
        qo::Reference<BrushPreset> p(new BrushPreset(&table));
        p->setIconId(c.id);
        ilVQMemoryImg* image = p->getIcon(c.hd, false);
        if (c.width == 0) {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getWidth(), c.width);
        EXPECT_EQ(image->getNumChans(), c.channels);
    }

    struct TextureCase {
        const char* name;
        const wchar_t* id;
        int width;
        unsigned type;
    };
    const TextureCase textures[] = {
        {"the user's copy wins", L"FactoryTexture", 1, 1},
        {"factory only, flags beyond the type masked", L"Paper2", 1, 2},
        {"user only", L"UserTexture2", 2, 3},
        {"unknown id", L"Nobody", 0, 0},
    };
    for (const TextureCase& c : textures) {
        SCOPED_TRACE(c.name);
        qo::Reference<BrushPreset> p(new BrushPreset(&m_db.getBrushTable()));
        p->setTextureId(c.id);
        // Starts at a number no row expects, so the unknown id shows that the type is set to 0
        // even when no image is found.
        unsigned type = 99;
        ilVQMemoryImg* image = p->getTexture(&type, false);
        EXPECT_EQ(type, c.type);
        if (c.width == 0) {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getWidth(), c.width);
    }

    unsigned type = 0;
    // Asks the same id as the first texture row but stays in the factory's own table: it gets the
    // image of width 2 and type 2, where getTexture() gave the user's, of width 1 and type 1.
    EXPECT_EQ(m_db._getTexture(L"FactoryTexture", &type, false)->getWidth(), 2) << "this object's own table";
    EXPECT_EQ(type, 2u);
}

TEST_F(PresetImages, ImagesBelongToTheDatabaseAndCopiesFindThemAgain)
{
    qo::Reference<BrushPreset> p(new BrushPreset(&m_db.getBrushTable()));
    p->setIconId(L"GreyIcon");
    // A plain pointer to an image the icon table owns, so the caller must not release it.
    ilVQMemoryImg* icon = p->getIcon(false, false);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(p->getIcon(false, false), icon) << "one image, held by the icon table";
    EXPECT_EQ(p->_getIcon(false, false, false), nullptr) << "no inline icon and no defaults row";

    // The replica takes the icon id along but not the table, so the lookup works again only after
    // setBrushTable(), and then it returns the very same image.
    qo::Reference<BrushPreset> copy = p->replicate();
    EXPECT_EQ(copy->getIcon(false, false), nullptr) << "a replica belongs to no table";
    copy->setBrushTable(&m_db.getBrushTable());
    EXPECT_EQ(copy->getIcon(false, false), icon);
    EXPECT_FALSE(p->reset(false, BrushPreset::kResetIcon)) << "a brush of no row has no defaults";
}

} // namespace
