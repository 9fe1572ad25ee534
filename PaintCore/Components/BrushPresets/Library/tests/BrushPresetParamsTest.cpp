/*
 * Checks how a BrushPreset turns its extra and meta parameters into JSON text and back, and how
 * its typed getters and setters choose between sliders, stored values and defaults. Presets are
 * built in memory with no database, from a medium and a stamp style, since these two decide which
 * parameters apply. Text goes in through a string setter followed by a parse call and comes out
 * through a generate call followed by the string getter. PresetJson is also tested directly for
 * its size limit and for independence from the locale.
 */
#include <clocale>
#include <map>
#include <string>

#include "BrushPresetEngine.h"
#include "BrushPresetTestAccess.h"
#include "PresetJson.h"
#include "PresetTestSupport.h"
#include "TestLocales.h"

namespace {

using Style = StrokeParameters::EStampBlendStyle;
using Extras = std::map<std::string, float>;

// Builds a preset that belongs to no table. Setting the medium is enough to give it that medium's
// sliders with their default values, which the meta parameter tests count on.
qo::Reference<BrushPreset> presetOf(BrushPreset::MediaType media, Style style)
{
    qo::Reference<BrushPreset> p(new BrushPreset(nullptr));
    p->setMediaType(media);
    p->setBlendStyles(style, npc::eBlendNormal);
    return p;
}

// Copies the parameters into a sorted map with plain string keys, so two sets compare equal
// whatever order the preset holds them in.
Extras extrasOf(const BrushPreset& p)
{
    Extras extras;
    for (const auto& entry : p.getExtraParams())
        extras[toStd(entry.first)] = entry.second;
    return extras;
}

TEST(PresetParams, GeneratedTextsAreExact)
{
    qo::Reference<BrushPreset> p = presetOf(BrushPreset::Pen, StrokeParameters::eStampBlendNormal);
    p->generateExtraParamsJString();
    EXPECT_EQ(toStd(p->getExtraParamsJString()), "") << "an empty set is the empty text";

    p->setExtraParam(L"wetness", 0.5f, false);
    p->generateExtraParamsJString();
    EXPECT_EQ(toStd(p->getExtraParamsJString()), "{\"wetness\":0.5}");

    // Values are set in the reverse of name order to show that the text is sorted. Each check
    // generates the text again before reading it.
    p->setExtraParam(L"wetness", 1.0f, false);
    p->setExtraParam(L"amount", 100.0f, false);
    p->generateExtraParamsJString();
    EXPECT_EQ(toStd(p->getExtraParamsJString()), "{\"amount\":100.0,\"wetness\":1.0}") << "name order, integral with .0";

    // Natural Blend on a bare brush.
    qo::Reference<BrushPreset> bare = presetOf(BrushPreset::Pen, StrokeParameters::eStampBlendNormal);
    // None of the three values in the text was set by hand: choosing this brush type is what
    // brings them in.
    bare->setBrushType(7);
    bare->generateExtraParamsJString();
    // Floats are written with 20 significant digits, so the text shows the exact neighbourhood of
    // the stored float and not the short decimal from the source: 0.32f appears as
    // 0.31999999284744262695. A change in number formatting breaks this comparison.
    EXPECT_EQ(toStd(bare->getExtraParamsJString()),
              "{\"blending\":0.31999999284744262695,\"dilution\":0.10000000149011611938,"
              "\"persistence\":0.54000002145767211914}");

    qo::Reference<BrushPreset> pencil = presetOf(BrushPreset::Pencil, StrokeParameters::eStampBlendNormal);
    pencil->generateMetaParamsJString();
    // Meta parameters keep the order of the sliders, size before opacity, where extra parameters
    // are sorted by name.
    EXPECT_EQ(toStd(pencil->getMetaParamsJString()), "{\"size\":2.0999999046325683594,\"opacity\":1.0}")
        << "a medium's defaults";
    pencil->setMetaParamValue(BrushPresetEngine::PARAM_NAME_OPACITY, 0.25f);
    pencil->generateMetaParamsJString();
    EXPECT_EQ(toStd(pencil->getMetaParamsJString()), "{\"size\":2.0999999046325683594,\"opacity\":0.25}")
        << "slider order";
}

// Parsing replaces the whole map or leaves it alone. An object with at least one member replaces
// it, even if no member is a usable number, so {"a":"x"} ends with an empty map. An empty object,
// an empty or broken text, and a top-level array or number keep the old map.
TEST(PresetParams, ExtraParamsParsing)
{
    struct Case {
        const char* name;
        const char* text;
        Extras expected; // the map held before is {"old": 3}
    };
    const Extras old{{"old", 3}};
    // Range checks drop a single member and not the text. A float ends near 3.4e38, so 1e39 and
    // -3.5e38 are skipped while 3e38 stays. 1e-400 is too small even for a double and is skipped
    // instead of being stored as 0, but 1e-30 still fits a float.
    const Case cases[] = {
        {"integer reads as float", "{\"wetness\":1}", {{"wetness", 1.0f}}},
        {"other kinds skipped", "{\"a\":\"x\",\"b\":true,\"c\":null,\"d\":[1],\"e\":{\"f\":1},\"g\":0.25}",
         {{"g", 0.25f}}},
        {"only non-numbers clear the map", "{\"a\":\"x\"}", {}},
        {"empty object keeps the map", "{}", old},
        {"empty text keeps the map", "", old},
        {"broken text keeps the map", "{\"wetness\":0.5", old},
        {"array keeps the map", "[1,2]", old},
        {"number keeps the map", "5", old},
        {"beyond a double skipped", "{\"a\":1e400,\"b\":-1e400,\"c\":2}", {{"c", 2}}},
        {"beyond a float skipped", "{\"a\":1e39,\"b\":-3.5e38,\"c\":3e38}", {{"c", 3e38f}}},
        {"underflow skipped", "{\"a\":1e-400,\"b\":1e-30}", {{"b", 1e-30f}}},
        {"integer beyond 64 bits read as double", "{\"a\":123456789012345678901234567890}",
         {{"a", float(123456789012345678901234567890.0)}}},
        {"negative integer", "{\"a\":-7}", {{"a", -7}}},
        {"later duplicate wins", "{\"a\":1,\"a\":2}", {{"a", 2}}},
        {"escaped and non-ASCII names", "{\"\\u00e9t\\\"e\":1.5}", {{"\xc3\xa9t\"e", 1.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<BrushPreset> p = presetOf(BrushPreset::Pen, StrokeParameters::eStampBlendNormal);
        // A leftover entry in the map tells a kept map apart from a replaced one.
        p->setExtraParam(L"old", 3, false);
        p->setExtraParamsJString(toIString(c.text));
        p->parseExtraParams();
        EXPECT_EQ(extrasOf(*p), c.expected);
    }
}

TEST(PresetParams, TextBeyondTheCapIsRefused)
{
    // The padding alone is as long as the limit, so the quotes and names around it push the text
    // over. The refusal covers the whole text: the valid member a isn't returned either.
    std::string text = "{\"a\":1,\"pad\":\"";
    text.append(PresetJson::kMaxTextBytes, 'x');
    text += "\"}";
    std::vector<PresetJson::Member> members;
    EXPECT_FALSE(PresetJson::parse(text.c_str(), members));
    EXPECT_TRUE(members.empty());

    std::string fits = "{\"a\":1,\"pad\":\"";
    // The opening part has 14 characters and the closing quote and brace take 2, so the padding is
    // the limit minus 16 and the total lands exactly on the limit, which is still accepted.
    fits.append(PresetJson::kMaxTextBytes - fits.size() - 2, 'x');
    fits += "\"}";
    ASSERT_EQ(fits.size(), PresetJson::kMaxTextBytes);
    EXPECT_TRUE(PresetJson::parse(fits.c_str(), members));
    // Two members are in the text, but pad is a string and just the number is returned.
    EXPECT_EQ(members.size(), 1u);
}

TEST(PresetParams, NumbersKeepTheirPointInACommaLocale)
{
    // The pointer from setlocale may be overwritten by a later call, so the name is copied into a
    // string before the locale changes.
    const std::string previous = setlocale(LC_ALL, nullptr);
    const std::string comma = testLocales::decimalComma();
    // A setlocale call that fails returns null and leaves the locale as it was, so skipping here
    // needs no restore.
    if (comma.empty() || !setlocale(LC_ALL, comma.c_str()))
        GTEST_SKIP() << "no locale with a decimal comma";
    // Results are collected first and checked after the locale is put back. A failing ASSERT
    // leaves the test at once, and doing that earlier would leave later tests running with the
    // comma locale.
    std::vector<PresetJson::Member> members;
    const qoString::IString text = PresetJson::generate({{L"wetness", 0.5f}});
    const bool read = PresetJson::parse("{\"strength\":0.25}", members);
    setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(toStd(text), "{\"wetness\":0.5}");
    ASSERT_TRUE(read);
    ASSERT_EQ(members.size(), 1u);
    // C functions that follow the locale would stop at the point and read 0, or write 0,5 in the
    // text above.
    EXPECT_EQ(members[0].second, 0.25f);
}

TEST(PresetParams, MetaParamsParsing)
{
    qo::Reference<BrushPreset> p = presetOf(BrushPreset::Pencil, StrokeParameters::eStampBlendNormal);
    // The text names opacity first, but values are found by name and land in slider order: index 0
    // is size and index 1 is opacity. The unknown name adds no slider.
    p->setMetaParamsJString(L"{\"opacity\":0.5,\"unknown\":9,\"size\":1000}");
    p->parseMetaParams();
    ASSERT_EQ(p->getMetaParamCount(), 2u);
    EXPECT_EQ(p->getMetaParamValueAt(0), 1000.0f) << "stored unclamped";
    EXPECT_EQ(p->getMetaParamValueAt(1), 0.5f);

    // An object with members starts again from the medium's defaults, so the size of 1000 stored
    // above goes back to 2.1. The empty object further down does not do this and leaves the 4 in
    // place.
    p->setMetaParamsJString(L"{\"unknown\":9}");
    p->parseMetaParams();
    EXPECT_EQ(p->getMetaParamValueAt(0), 2.1f) << "names the medium lacks keep its defaults";
    EXPECT_EQ(p->getMetaParamValueAt(1), 1.0f);

    p->setMetaParamValue(BrushPresetEngine::PARAM_NAME_SIZE, 4);
    p->setMetaParamsJString(L"{}");
    p->parseMetaParams();
    EXPECT_EQ(p->getMetaParamValueAt(0), 4.0f) << "an empty object keeps the sliders";

    // A medium edited raw keeps the values for saving but offers none.
    qo::Reference<BrushPreset> pen = presetOf(BrushPreset::Pen, StrokeParameters::eStampBlendNormal);
    pen->setMetaParamsJString(L"{\"size\":2}");
    pen->parseMetaParams();
    EXPECT_EQ(pen->getMetaParamCount(), 0u);
    // The count is 0, yet the text holds the parsed size along with the medium's default opacity
    // of 0.8, so saving such a brush doesn't lose its values.
    pen->generateMetaParamsJString();
    EXPECT_EQ(toStd(pen->getMetaParamsJString()), "{\"size\":2.0,\"opacity\":0.80000001192092895508}");

    qo::Reference<BrushPreset> custom = presetOf(BrushPreset::Marker, StrokeParameters::eStampBlendNormal);
    custom->setCustomizable(true);
    custom->setMetaParamsJString(L"{\"size\":2}");
    custom->parseMetaParams();
    EXPECT_EQ(custom->getMetaParamCount(), 0u) << "customizable: no sliders even with stored values";

    // Ten is cast to a media type that has no slider set. The values parsed from the text have
    // nowhere to go, and the generated text is empty instead of repeating the input.
    qo::Reference<BrushPreset> unknown = presetOf(BrushPreset::MediaType(10), StrokeParameters::eStampBlendNormal);
    unknown->setMetaParamsJString(L"{\"size\":2}");
    unknown->parseMetaParams();
    unknown->generateMetaParamsJString();
    EXPECT_EQ(toStd(unknown->getMetaParamsJString()), "") << "no medium, no copy";
}

// Setting by index clamps to the slider's range, while setting by name stores the value as given.
// Code that takes a value from outside and sets it by name has to do its own limiting.
TEST(PresetParams, SliderAccess)
{
    qo::Reference<BrushPreset> p = presetOf(BrushPreset::Airbrush, StrokeParameters::eStampBlendNormal);
    ASSERT_EQ(p->getMetaParamCount(), 2u);
    p->setMetaParamValueAt(1, 1000);
    EXPECT_EQ(p->getMetaParamValueAt(1), 1.0f) << "clamped into 0.01 .. 1";
    p->setMetaParamValueAt(1, -5);
    EXPECT_EQ(p->getMetaParamValueAt(1), 0.01f);
    p->setMetaParamValue(BrushPresetEngine::PARAM_NAME_FLOW, 1000);
    EXPECT_EQ(p->getMetaParamValueAt(1), 1000.0f) << "by name unclamped";
    EXPECT_EQ(p->getMetaParamRange(0), (BrushPreset::ParamRange{5, 255}));
    // The airbrush has two sliders, so index 2 is one past the end. Reads there give a null
    // pointer, 0 and an empty range.
    EXPECT_EQ(p->getMetaParamAt(2), nullptr);
    EXPECT_EQ(p->getMetaParamValueAt(2), 0.0f);
    EXPECT_EQ(p->getMetaParamRange(2), (BrushPreset::ParamRange{0, 0}));
    // The value starts at -1 to show that a name without a slider leaves the caller's variable
    // alone.
    float value = -1;
    EXPECT_FALSE(p->getMetaParamValue(L"slant", value));
    EXPECT_EQ(value, -1.0f);
}

TEST(PresetParams, WetMediaGetters)
{
    enum Getter { Wetness, Strength, Blending, Dilution, Persistence };
    struct Case {
        const char* name;
        int style;
        Getter getter;
        bool result;
        float value;
    };
    // A style that doesn't use a parameter makes the getter return false but still write a value:
    // 0.01 for wetness and strength, 0 for the other three. Callers therefore have to check the
    // result and not the number.
    const Case cases[] = {
        {"marker wetness", 1, Wetness, true, 1.0f},      {"normal wetness", 0, Wetness, false, 0.01f},
        {"smudge strength", 2, Strength, true, 0.29f},   {"acrylic strength", 3, Strength, true, 0.9f},
        {"blender strength", 4, Strength, true, 0.8f},   {"normal strength", 0, Strength, false, 0.01f},
        {"smudge blending", 2, Blending, true, 0.8f},    {"acrylic blending", 3, Blending, true, 0.83f},
        {"pastel blending", 6, Blending, true, 0.32f},   {"normal blending", 0, Blending, false, 0},
        {"pastel dilution", 6, Dilution, true, 0.1f},    {"marker dilution", 1, Dilution, false, 0},
        {"pastel persistence", 6, Persistence, true, 0.54f}, {"glow persistence", 9, Persistence, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<BrushPreset> p = presetOf(BrushPreset::Pen, Style(c.style));
        float value = -1;
        // Starts as the opposite of what is expected, so the check below fails if the getter
        // doesn't write the flag.
        bool isDefault = !c.result;
        bool result = false;
        switch (c.getter) {
        case Wetness: result = p->getWetness(value, &isDefault); break;
        case Strength: result = p->getStrength(value, &isDefault); break;
        case Blending: result = p->getBlending(value, &isDefault); break;
        case Dilution: result = p->getDilution(value, &isDefault); break;
        case Persistence: result = p->getPersistence(value, &isDefault); break;
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(isDefault, c.result) << "the default flag follows the result";
        EXPECT_EQ(value, c.value);
    }

    // A stored value wins over the default, a slider over both.
    qo::Reference<BrushPreset> marker = presetOf(BrushPreset::TavixOval, StrokeParameters::eStampBlendMarker);
    marker->setExtraParam(L"wetness", 0.3f, false);
    float value = 0;
    bool isDefault = true;
    EXPECT_TRUE(marker->getWetness(value, &isDefault));
    EXPECT_FALSE(isDefault);
    EXPECT_EQ(value, 1.0f) << "the Density slider";
    marker->setCustomizable(true);
    EXPECT_TRUE(marker->getWetness(value));
    EXPECT_EQ(value, 0.3f);

    qo::Reference<BrushPreset> sharpen = presetOf(BrushPreset::Sharpen, StrokeParameters::eStampBlendNormal);
    EXPECT_TRUE(sharpen->getSharpenRadius(value));
    EXPECT_EQ(value, 2.5f);
    EXPECT_TRUE(sharpen->getSharpness(value));
    EXPECT_EQ(value, 5.0f);
    qo::Reference<BrushPreset> blur = presetOf(BrushPreset::Blur, StrokeParameters::eStampBlendNormal);
    EXPECT_TRUE(blur->getBlurRadius(value));
    EXPECT_EQ(value, 20.0f);
    // Unlike the wetness getter, this one leaves the variable as it was when the medium has no
    // such value.
    value = -1;
    EXPECT_FALSE(blur->getSharpness(value));
    EXPECT_EQ(value, -1.0f);
}

TEST(PresetParams, WetMediaSetters)
{
    struct Case {
        const char* name;
        BrushPreset::MediaType media;
        int style;
        // A pointer to the setter lets one loop drive all five setters; the bool is the removal
        // flag and is false for every case.
        void (BrushPreset::*set)(float, bool);
        float value;
        Extras extras;
        float slider; // the slider of that name afterwards, -1 when none
        const wchar_t* sliderName;
    };
    // The style or the medium can make a setter apply: strength is stored for a blur medium even
    // with the normal style, but ignored on a normal pencil. Limits differ as well. Strength 5 and
    // persistence 2 become 1, and wetness 0 becomes 0.01, while blending 3 and dilution 7 are
    // stored as given. Where the medium has a matching slider, an accepted value goes there too;
    // an ignored one leaves it at its default, as the nib's 1 shows.
    const Case cases[] = {
        {"strength on smudge clamped", BrushPreset::Smudge, 2, &BrushPreset::setStrength, 5, {{"strength", 1}}, -1,
         L"strength"},
        {"strength on blur, both places", BrushPreset::Blur, 2, &BrushPreset::setStrength, 5, {{"strength", 1}}, 1,
         L"strength"},
        {"strength on a blur medium of normal style", BrushPreset::Blur, 0, &BrushPreset::setStrength, 0.5f,
         {{"strength", 0.5f}}, 0.5f, L"strength"},
        {"strength on a normal pencil", BrushPreset::Pencil, 0, &BrushPreset::setStrength, 5, {}, -1, L"strength"},
        {"wetness on a marker clamped", BrushPreset::TavixOval, 1, &BrushPreset::setWetness, 0, {{"wetness", 0.01f}},
         0.01f, L"wetness"},
        {"wetness on a normal nib", BrushPreset::TavixOval, 0, &BrushPreset::setWetness, 0.5f, {}, 1, L"wetness"},
        {"blending on pastel unclamped", BrushPreset::Pen, 6, &BrushPreset::setBlending, 3, {{"blending", 3}}, -1,
         L"blending"},
        {"blending on smudge ignored", BrushPreset::Pen, 2, &BrushPreset::setBlending, 0.5f, {}, -1, L"blending"},
        {"dilution on pastel", BrushPreset::Pen, 6, &BrushPreset::setDilution, 7, {{"dilution", 7}}, -1,
         L"dilution"},
        {"persistence on pastel clamped", BrushPreset::Pen, 6, &BrushPreset::setPersistence, 2,
         {{"persistence", 1}}, -1, L"persistence"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<BrushPreset> p = presetOf(c.media, Style(c.style));
        (p.get()->*c.set)(c.value, false);
        EXPECT_EQ(extrasOf(*p), c.extras);
        // The lookup doesn't touch the variable when there is no such slider, so -1 stands for
        // none.
        float slider = -1;
        p->getMetaParamValue(c.sliderName, slider);
        EXPECT_EQ(slider, c.slider);
    }

    qo::Reference<BrushPreset> p = presetOf(BrushPreset::Blur, StrokeParameters::eStampBlendSmudge);
    p->setStrength(0.5f, false);
    p->setExtraParam(L"wetness", 0.2f, false);
    // With the flag set, the 0 is not stored anywhere: the slider stays at 0.5 and doesn't drop to
    // a minimum. The separate wetness entry proves that just the named parameter is erased.
    p->setStrength(0, true);
    EXPECT_EQ(extrasOf(*p), (Extras{{"wetness", 0.2f}})) << "removal erases the extra parameter only";
    float slider = 0;
    EXPECT_TRUE(p->getMetaParamValue(L"strength", slider));
    EXPECT_EQ(slider, 0.5f);
}

} // namespace
