// The names of brush parameters in files.

#include <gtest/gtest.h>

#include <string>

#include "qoBrushPreset.h"
#include "qoStrokeParms.h"

namespace {

using qoString::IString;

// Turns the wide names into std::string so that EXPECT_EQ compares their characters. Two wchar_t
// pointers compared directly would only compare addresses.
std::string text(const wchar_t* name)
{
    return IString(name).asUTF8();
}

// Each value is turned into its name and the name is looked up again. If two values shared a name,
// the lookup could return only one of them and the other would fail here. Every round resets
// found, so a lookup that reports success without writing is caught for each value but the
// starting one.
TEST(StrokeParms, EveryValueRoundTripsThroughItsName)
{
    // The profile values have a gap, 0 to 8 and then 255, so they are listed instead of counted.
    // The next test expects 9 to give the fallback text.
    const int profiles[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 255};
    for (int value : profiles) {
        BrushProfile::BrushProfileType found = BrushProfile::eSharp;
        EXPECT_TRUE(qoStrokeParms::sFindProfileType(
            qoStrokeParms::sGetProfileTypeName(BrushProfile::BrushProfileType(value)), found));
        EXPECT_EQ(found, value);
    }
    // Both ends are included; 10 is the first value that the next test expects to have no name.
    for (int value = 0; value <= 9; ++value) {
        StrokeParameters::EStampBlendStyle found = StrokeParameters::eStampBlendNormal;
        EXPECT_TRUE(qoStrokeParms::sFindStampBlendStyle(
            qoStrokeParms::sGetStampBlendStyleName(StrokeParameters::EStampBlendStyle(value)), found));
        EXPECT_EQ(found, value);
    }
    for (int value = 0; value <= 24; ++value) {
        npc::BlendMode found = npc::eBlendNormal;
        EXPECT_TRUE(qoStrokeParms::sFindStrokeBlendMode(qoStrokeParms::sGetStrokeBlendModeName(npc::BlendMode(value)),
                                                        found));
        EXPECT_EQ(found, value);
    }
    // Media types start at -1, not 0. The value after the last, 28, is expected below to give an
    // empty name, not an "Unrecognized" text.
    for (int value = -1; value <= 27; ++value) {
        qoBrushPreset::eMediaType found = qoBrushPreset::kPencil;
        EXPECT_TRUE(qoBrushPreset::sFindMediaType(
            qoBrushPreset::sGetMediaTypeName(qoBrushPreset::eMediaType(value)), found));
        EXPECT_EQ(found, value);
    }
}

TEST(StrokeParms, NamesAndTheirFallbacks)
{
    // The table keeps the returned pointers until the loop below runs, so the names must outlive
    // the calls that return them.
    const struct
    {
        const wchar_t* name;
        const char* expected;
    } cases[] = {
        {qoStrokeParms::sGetProfileTypeName(BrushProfile::eCustom), "custom"},
        {qoStrokeParms::sGetProfileTypeName(BrushProfile::BrushProfileType(9)), "Unrecognized Profile"},
        {qoStrokeParms::sGetStampBlendStyleName(StrokeParameters::eStampBlendMarkerColorless), "makerColorless"},
        {qoStrokeParms::sGetStampBlendStyleName(StrokeParameters::EStampBlendStyle(10)),
         "Unrecognized Stamp Blend Style"},
        {qoStrokeParms::sGetStrokeBlendModeName(npc::eBlendReplace), "StrokeBlendReplace"},
        {qoStrokeParms::sGetStrokeBlendModeName(npc::eBlendLinearLight), "StrokeBlendLinearLight"},
        {qoStrokeParms::sGetStrokeBlendModeName(npc::eBlendMarker), "Unrecognized Stroke Blend Style"},
        {qoBrushPreset::sGetMediaTypeName(qoBrushPreset::kSynthetic), "Synthetic Paint"},
        {qoBrushPreset::sGetMediaTypeName(qoBrushPreset::eMediaType(28)), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(c.name), c.expected);
}

// The steps share their output variables, so their order matters: each check of a value relies on
// the last successful lookup before it.
TEST(StrokeParms, NamesAreReadWithoutRegardToCaseEachInItsOwnTable)
{
    // Starts at a style other than the expected one, so the first comparison proves that the
    // lookup wrote its result.
    StrokeParameters::EStampBlendStyle style = StrokeParameters::eStampBlendGlowBrush;
    EXPECT_TRUE(qoStrokeParms::sFindStampBlendStyle(L"NORMAL", style));
    EXPECT_EQ(style, StrokeParameters::eStampBlendNormal);
    // The stored name is spelled makerColorless, and only that spelling is found.
    EXPECT_TRUE(qoStrokeParms::sFindStampBlendStyle(L"makerColorless", style));
    EXPECT_EQ(style, StrokeParameters::eStampBlendMarkerColorless);
    EXPECT_FALSE(qoStrokeParms::sFindStampBlendStyle(L"markerColorless", style));
    // The trailing space alone makes this fail, since names are not trimmed. Two failed lookups in
    // a row must leave the style from the last success.
    EXPECT_FALSE(qoStrokeParms::sFindStampBlendStyle(L"normal ", style)) << "the whole text";
    EXPECT_EQ(style, StrokeParameters::eStampBlendMarkerColorless) << "untouched";
    EXPECT_TRUE(qoStrokeParms::sFindStampBlendStyle(L"marker", style));
    EXPECT_EQ(style, StrokeParameters::eStampBlendMarker);

    qoBrushPreset::eMediaType media = qoBrushPreset::kPencil;
    EXPECT_TRUE(qoBrushPreset::sFindMediaType(L"synthetic paint", media));
    EXPECT_EQ(media, qoBrushPreset::kSynthetic);
    EXPECT_TRUE(qoBrushPreset::sFindMediaType(L"marker", media));
    EXPECT_EQ(media, qoBrushPreset::kMarker) << "the media's own marker, not the stamp style's";
    // The same word that names a stamp style and a media type is no profile name, so this lookup
    // must fail.
    BrushProfile::BrushProfileType profile = BrushProfile::eSharp;
    EXPECT_FALSE(qoStrokeParms::sFindProfileType(L"marker", profile));
    npc::BlendMode mode = npc::eBlendNormal;
    EXPECT_TRUE(qoStrokeParms::sFindStrokeBlendMode(L"strokeblendhardmix", mode));
    EXPECT_EQ(mode, npc::eBlendHardMix);
}

} // namespace
