// The recorded stroke events as property dictionaries: the stroke-down
// event's whole brush under "parameters", how a recording's values change
// the copy of the current brush, and that no recorded value, however
// damaged, crashes, hangs or leaves a value out of range.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BrushPreset.h"
#include "BrushPresetEngine.h"
#include "BrushPresetMetaParams.h"
#include "FakeHost.h"
#include "PaintManager.h"
#include "TpBrush.h"
#include "TpStrokeEvents.h"
#include "qoArray.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoStringValue.h"

namespace {

// Lists the keys in the order the enumerator yields them and sorts nothing, so comparing the
// result with a literal vector checks the dictionary's order as well as its contents.
std::vector<std::string> keysOf(qoDictionary* d)
{
    std::vector<std::string> keys;
    qoDictionary::Enumerator walk = d->enumerator();
    qoString::IString key;
    qoValue* value = nullptr;
    while (walk.next(key, value))
        keys.push_back(key.asUTF8());
    return keys;
}

// Lets a unique_ptr own a reference-counted value: the reference is given up through release(),
// where the default deleter would call delete on an object that others may still hold.
struct Released
{
    void operator()(qoValue* value) const { value->release(); }
};
using Dictionary = std::unique_ptr<qoDictionary, Released>;

// Each test starts from the same current brush, a marker with the texture "grain", and the same
// current colour. Both are static members of TpBrush, so they are set up afresh and reset around
// every test.
class StrokeEventDictionaries : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PaintCore.ResetForTests();
        TpBrush::resetForTests();
        m_preset = BrushPresetEngine::createDefaultBrush(BrushPreset::Marker, false);
        m_preset->setTextureId(L"grain", BrushPreset::kTextureColorShape);
        // The fixture and TpBrush now refer to the same preset, so m_preset gives the tests the
        // values that an event's copy started from.
        TpBrush::m_brushPreset = m_preset;
        // The three components differ, so a swapped channel would show, and each is exact in
        // binary, so the tests can compare them with plain equality.
        TpBrush::m_color = PaintColor(0.25f, 0.5f, 0.75f, 1);
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so m_host and m_preset still
        // exist during both resets.
        TpBrush::resetForTests();
        PaintCore.ResetForTests();
    }
    // A down event read from parameters built by fill, on a copy of the
    // current brush.
    std::unique_ptr<TpStrokeDownEvent> read(const std::function<void(qoDictionary&)>& fill)
    {
        // The outer dictionary is released when read returns, so the checks see only what the
        // event itself holds on to.
        Dictionary top(new qoDictionary);
        auto* parameters = new qoDictionary;
        fill(*parameters);
        top->setValueForKey(L"parameters", parameters);
        auto event = std::make_unique<TpStrokeDownEvent>();
        event->setProperties(top.get());
        return event;
    }

    // Declared before m_preset and therefore destroyed after it, as members go in reverse order.
    FakeHost m_host;
    qo::Reference<BrushPreset> m_preset;
};

// Stores the number as a float. The tests put flags, counts and media types in with setValueForKey
// directly, so that these keep their bool or int type.
void set(qoDictionary& d, const wchar_t* key, float value)
{
    d.setValueForKey(key, new qoNumberValue(value));
}

void set(qoDictionary& d, const wchar_t* key, const wchar_t* text)
{
    d.setValueForKey(key, new qoStringValue(text));
}

TEST_F(StrokeEventDictionaries, TheDownEventRecordsTheWholeBrushInCodePointOrder)
{
    TpStrokeDownEvent down;
    Dictionary properties(down.properties());
    // Code point order puts "tiltY" before "timeStamp", since l comes before m.
    EXPECT_EQ(keysOf(properties.get()), (std::vector<std::string>{"flags", "parameters", "pressure", "rotation",
                                                                   "tiltX", "tiltY", "timeStamp", "x", "y"}));
    // The pointer is borrowed from properties, which must outlive it; nothing here releases it.
    // Capitals come before lower case in code point order, so "Count" and "SubParameters" precede
    // the sm_ keys.
    qoDictionary* parameters = properties->dictionaryForKey(L"parameters");
    ASSERT_TRUE(parameters);
    // A marker writes its wetness and no other wet-media setting.
    EXPECT_EQ(keysOf(parameters),
              (std::vector<std::string>{
                  "Count", "SubParameters", "sm_a", "sm_angleTag", "sm_b", "sm_colorJitterH", "sm_colorJitterL",
                  "sm_colorJitterS", "sm_g", "sm_iconTag", "sm_maxFlowTag", "sm_maxRadiusTag",
                  "sm_maxStrokeOpacityTag", "sm_mediavalueTag", "sm_minFlowTag", "sm_minRadiusTag",
                  "sm_minStrokeOpacityTag", "sm_personalizednameTag", "sm_profileTag", "sm_r",
                  "sm_rotateToStrokeTag", "sm_rotationJitterTag", "sm_scaleSaturationTag", "sm_smearTag",
                  "sm_spacingBiasTag", "sm_spacingNoiseTag", "sm_squishTag", "sm_stampBlendStyleTag",
                  "sm_strokeBlendMode", "sm_subImageOpacity", "sm_textureName", "sm_textureType", "sm_tiltFactorTag",
                  "sm_useMarkerBlendTag", "sm_useStrokeTimerTag", "sm_useTextureIconTag", "sm_wetnessTag"}));
    // The preset was given the texture id "grain"; the recording adds the extension, and reading
    // takes it off again, as the end of this test checks.
    EXPECT_EQ(parameters->stringValueForKey(L"sm_textureName"), qoString::IString(L"grain.tif"));
    EXPECT_EQ(parameters->stringValueForKey(L"sm_textureType"), qoString::IString(L"texture"));
    EXPECT_EQ(parameters->numberValueForKey(L"sm_mediavalueTag")->intValue(), int(BrushPreset::Marker));
    // Count is the number of meta parameters; their entries sit one level down in SubParameters,
    // under "Parameter" and the index.
    EXPECT_EQ(parameters->numberValueForKey(L"Count")->intValue(), int(m_preset->getMetaParamCount()));
    qoDictionary* sub = parameters->dictionaryForKey(L"SubParameters");
    ASSERT_TRUE(sub);
    ASSERT_TRUE(sub->dictionaryForKey(L"Parameter0"));
    EXPECT_EQ(keysOf(sub->dictionaryForKey(L"Parameter0")),
              (std::vector<std::string>{"sm_maxValueTag", "sm_minValueTag", "sm_nameTag", "sm_stepValueTag",
                                        "sm_valueTag"}));
    EXPECT_EQ(parameters->numberValueForKey(L"sm_r")->floatValue(), 0.25f);

    // Read back into another brush, the recording gives the recorded one.
    TpBrush::m_brushPreset = BrushPresetEngine::createDefaultBrush(BrushPreset::Brush, false);
    // The current brush is no longer a marker, so the marker values checked below can come only
    // from the recording and not from the copy the event starts with.
    TpStrokeDownEvent back;
    back.setProperties(properties.get());
    ASSERT_TRUE(back.preset());
    EXPECT_EQ(back.preset()->getMediaType(), BrushPreset::Marker);
    EXPECT_EQ(back.preset()->getRadius().maximum, m_preset->getRadius().maximum);
    EXPECT_EQ(back.preset()->getAngle(), m_preset->getAngle());
    EXPECT_EQ(back.preset()->getTextureId(), qoString::IString(L"grain"));
    EXPECT_EQ(back.preset()->getTextureType(), BrushPreset::kTextureColorShape);
    EXPECT_EQ(back.preset()->getStampBlendStyle(), m_preset->getStampBlendStyle());
}

// Each case records only a few keys, and what it leaves out shows which values stay with the copy.
// Colour needs all four components: with alpha present, 0.99995 becomes 1, 0.00005 becomes 0 and
// 0.5 stays, while red, green and blue alone leave the current colour as it was.
TEST_F(StrokeEventDictionaries, ARecordingsParametersChangeTheCopyOfTheCurrentBrush)
{
    // fill writes the recorded keys and check looks at the event read from them. A refused texture
    // name must give an empty id, not the "grain" that the copy began with.
    const struct
    {
        const char* name;
        std::function<void(qoDictionary&)> fill;
        std::function<void(const TpStrokeDownEvent&)> check;
    } cases[] = {
        {"a texture name loses its extension", [](qoDictionary& d) { set(d, L"sm_textureName", L"a.b.tif"); },
         [](const TpStrokeDownEvent& e) {
             // Only the last extension goes, so "a.b.tif" gives "a.b" and not "a".
             EXPECT_EQ(e.preset()->getTextureId(), qoString::IString(L"a.b"));
             // No texture type is recorded here, and the result is kTextureShape although the
             // current brush has kTextureColorShape: a name without a type does not keep the
             // copy's type.
             EXPECT_EQ(e.preset()->getTextureType(), BrushPreset::kTextureShape);
         }},
        {"a name without extension is used whole", [](qoDictionary& d) { set(d, L"sm_textureName", L"grain"); },
         [](const TpStrokeDownEvent& e) { EXPECT_EQ(e.preset()->getTextureId(), qoString::IString(L"grain")); }},
        {"a name with a folder is refused", [](qoDictionary& d) { set(d, L"sm_textureName", L"../../etc/x.tif"); },
         [](const TpStrokeDownEvent& e) { EXPECT_TRUE(e.preset()->getTextureId().isEmpty()); }},
        {"a name with a backslash is refused", [](qoDictionary& d) { set(d, L"sm_textureName", L"a\\b.tif"); },
         [](const TpStrokeDownEvent& e) { EXPECT_TRUE(e.preset()->getTextureId().isEmpty()); }},
        {"colour components snap to 0 and 1",
         [](qoDictionary& d) {
             set(d, L"sm_r", 0.99995f), set(d, L"sm_g", 0.00005f), set(d, L"sm_b", 0.5f), set(d, L"sm_a", 1.0f);
         },
         [](const TpStrokeDownEvent& e) { EXPECT_EQ(e.m_colour, PaintColor(1, 0, 0.5f, 1)); }},
        {"a colour without alpha keeps the current colour",
         [](qoDictionary& d) { set(d, L"sm_r", 1.0f), set(d, L"sm_g", 1.0f), set(d, L"sm_b", 1.0f); },
         [](const TpStrokeDownEvent& e) { EXPECT_EQ(e.m_colour, PaintColor(0.25f, 0.5f, 0.75f, 1)); }},
        {"no flow keys keep the copy's flow", [](qoDictionary& d) { set(d, L"sm_maxRadiusTag", 40.0f); },
         [this](const TpStrokeDownEvent& e) {
             // Only the maximum radius was recorded, so it changes to 40 while the flow must still
             // equal the current brush's.
             EXPECT_EQ(e.preset()->getFlow().minimum, m_preset->getFlow().minimum);
             EXPECT_EQ(e.preset()->getRadius().maximum, 40);
         }},
        {"the older opacity keys give the flow",
         [](qoDictionary& d) { set(d, L"sm_minOpacityTag", 0.2f), set(d, L"sm_maxOpacityTag", 0.6f); },
         [](const TpStrokeDownEvent& e) {
             // The flow is compared with a small tolerance, whereas values that are copied
             // unchanged are compared exactly.
             EXPECT_FLOAT_EQ(e.preset()->getFlow().minimum, 0.2f);
             EXPECT_FLOAT_EQ(e.preset()->getFlow().maximum, 0.6f);
         }},
        {"an absent tilt factor keeps the copy's", [](qoDictionary& d) { set(d, L"sm_angleTag", 10.0f); },
         [this](const TpStrokeDownEvent& e) {
             // Only the angle was recorded. An absent key must not be read as zero, which would
             // reset the tilt factor and both blend settings.
             EXPECT_EQ(e.preset()->getTiltFactor(), m_preset->getTiltFactor());
             EXPECT_EQ(e.preset()->getStampBlendStyle(), m_preset->getStampBlendStyle());
             EXPECT_EQ(e.preset()->getStrokeBlendMode(), m_preset->getStrokeBlendMode());
         }},
        {"the smear key makes a smear, the medium key wins",
         [](qoDictionary& d) {
             // The two keys disagree on purpose: the smear flag alone would make a smear, and the
             // recorded medium must override it with Pen.
             d.setValueForKey(L"sm_smearTag", new qoNumberValue(true));
             d.setValueForKey(L"sm_mediavalueTag", new qoNumberValue(int(BrushPreset::Pen)));
         },
         [](const TpStrokeDownEvent& e) { EXPECT_EQ(e.preset()->getMediaType(), BrushPreset::Pen); }},
        {"an unknown medium is ignored",
         [](qoDictionary& d) { d.setValueForKey(L"sm_mediavalueTag", new qoNumberValue(4000)); },
         [](const TpStrokeDownEvent& e) { EXPECT_EQ(e.preset()->getMediaType(), BrushPreset::Marker); }},
    };
    // The fixture is not reset between cases, so reading an event must leave the current brush and
    // colour alone, or later cases would start from changed values.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TpStrokeDownEvent> event = read(c.fill);
        // A failure here ends the whole test, not just this case, because the checks dereference
        // the preset.
        ASSERT_TRUE(event->preset());
        c.check(*event);
    }
}

TEST_F(StrokeEventDictionaries, OnlyTheMetaParameterEntriesPresentAreApplied)
{
    // A sharpen brush has three sliders: size, strength and sharpness.
    m_preset = new BrushPreset(nullptr);
    m_preset->setCustomizable(false);
    m_preset->setMediaType(BrushPreset::Sharpen);
    TpBrush::m_brushPreset = m_preset;
    // The loops below read the sliders 0 to 2 without asking again, so fewer than three must stop
    // the test.
    ASSERT_GE(m_preset->getMetaParamCount(), 3u);
    // Slider 1 gets no entry in the recording and is compared with the value kept here.
    std::vector<float> before;
    for (size_t i = 0; i < 3; ++i)
        before.push_back(m_preset->getMetaParamValueAt(i));
    const std::unique_ptr<TpStrokeDownEvent> event = read([this](qoDictionary& d) {
        d.setValueForKey(L"Count", new qoNumberValue(3));
        auto* sub = new qoDictionary;
        // Count says 3 but Parameter1 is left out. A reader that stopped at the first gap would
        // never reach Parameter2, and one that numbered the entries by position would give slider
        // 1 the value meant for slider 2.
        for (int i : {0, 2}) {
            auto* e = new qoDictionary;
            e->setValueForKey(L"sm_nameTag", new qoStringValue(m_preset->getMetaParamAt(size_t(i))->name));
            // The maximum lies within the slider's own range, so limiting the value to that range
            // leaves it unchanged.
            e->setValueForKey(L"sm_valueTag", new qoNumberValue(m_preset->getMetaParamRange(size_t(i)).maximum));
            sub->setValueForKey(i == 0 ? L"Parameter0" : L"Parameter2", e);
        }
        d.setValueForKey(L"SubParameters", sub);
    });
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Sliders 0 and 2 must reach their maximum, and slider 1 keeps the copy's value.
        const float expected = i == 1 ? before[1] : m_preset->getMetaParamRange(i).maximum;
        EXPECT_EQ(event->preset()->getMetaParamValueAt(i), expected);
    }
}

TEST_F(StrokeEventDictionaries, ABlurBrushIgnoresTheRecordedStrength)
{
    // The same strength is recorded for both brushes, so the difference in outcome comes from the
    // brush's medium and stamp style.
    const struct
    {
        const char* name;
        BrushPreset::MediaType media;
        StrokeParameters::EStampBlendStyle style;
        bool applied;
    } cases[] = {{"blur", BrushPreset::Blur, StrokeParameters::eStampBlendNormal, false},
                 {"smudge", BrushPreset::Smudge, StrokeParameters::eStampBlendSmudge, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<BrushPreset> brush(new BrushPreset(nullptr));
        brush->setMediaType(c.media);
        brush->setBlendStyles(c.style, npc::eBlendNormal);
        TpBrush::m_brushPreset = brush;
        const std::unique_ptr<TpStrokeDownEvent> event =
            read([](qoDictionary& d) { set(d, L"sm_strengthTag", 0.77f); });
        // Starts at a value other than 0.77, so a strength that is never filled in counts as not
        // applied.
        float strength = 0;
        event->preset()->getStrength(strength);
        // One comparison serves both cases: smudge must give exactly 0.77, and blur anything else.
        EXPECT_EQ(strength == 0.77f, c.applied);
    }
}

TEST_F(StrokeEventDictionaries, PressureIsKeptIn65535ths)
{
    TpStrokePointEvent point;
    // Half of 65535 is 32767.5, and the expected 32767 shows that the fraction is dropped, not
    // rounded up.
    point.initFixed(256, 512, tpPressureToFixed(0.5f), 0, 90, 0, 0);
    Dictionary properties(point.properties());
    EXPECT_EQ(properties->numberValueForKey(L"pressure")->intValue(), 32767);
    TpStrokePointEvent back;
    back.setProperties(properties.get());
    // The stored integer must come back unchanged, with no second conversion that could shift it
    // by one.
    EXPECT_EQ(back.m_pressure, 32767);
    EXPECT_EQ(back.m_x, 256);
}

} // namespace

namespace {

// Needs no fixture: default-constructed events already write their full set of keys, and only the
// keys are compared.
TEST(StrokeEventKeys, EverySampleKeepsItsPenAngles)
{
    TpStrokePointEvent point;
    TpStrokeDeltaEvent delta;
    TpStrokeUpEvent up;
    TpPreviewPointEvent previewPoint;
    TpPreviewDeltaEvent previewDelta;
    using Keys = std::vector<std::string>;
    // Points carry x, y and timeStamp, while deltas carry dx, dy and dt instead. The preview delta
    // is the one sample without pressure; its pen angles are still there.
    const struct
    {
        const char* name;
        TpActionEvent* event;
        Keys keys;
    } cases[] = {
        {"point", &point, {"pressure", "rotation", "tiltX", "tiltY", "timeStamp", "x", "y"}},
        {"delta", &delta, {"dt", "dx", "dy", "pressure", "rotation", "tiltX", "tiltY"}},
        {"up", &up, {"pressure", "rotation", "tiltX", "tiltY", "timeStamp", "x", "y"}},
        {"preview point", &previewPoint, {"pressure", "rotation", "tiltX", "tiltY", "timeStamp", "x", "y"}},
        {"preview delta", &previewDelta, {"dt", "dx", "dy", "rotation", "tiltX", "tiltY"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // properties() returns a reference the caller must give up, which the Dictionary does at
        // the end of each pass.
        Dictionary properties(c.event->properties());
        EXPECT_EQ(keysOf(properties.get()), c.keys);
    }
}

} // namespace
