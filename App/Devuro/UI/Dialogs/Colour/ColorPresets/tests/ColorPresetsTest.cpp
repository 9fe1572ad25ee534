// The built-in colours of the palette and the colour editor, and what a reset
// puts back.

#include <gtest/gtest.h>

#include "ColourPresetTestSupport.h"
#include "TpColorPresets.h"
#include "TpQEditorColorPresets.h"

namespace {

// An opaque grey, as all nine built-in palette chips are.
PaintColor grey(float v)
{
    return PaintColor(v, v, v, 1);
}

// Divides by 255.0f just as the editor's table does, so the results are the same floats and can be
// compared exactly.
PaintColor bytes(int r, int g, int b)
{
    return PaintColor(r / 255.0f, g / 255.0f, b / 255.0f, 1);
}

} // namespace

// Checks the built-in values against literals: each chip, gradient 8 in full, and one stop with
// the number of stops for each other gradient.
TEST(ColorPresets, AFreshPaletteHoldsTheGreysAndTheNineGradients)
{
    TpColorPresets presets;
    const float greys[] = {1.0f, 0.89f, 0.74f, 0.58f, 0.41f, 0.26f, 0.14f, 0.06f, 0.0f};
    ASSERT_EQ(presets.getFlatColorCount(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(presets.getFlatColor(i), grey(greys[i])) << "chip " << i + 1;

    ASSERT_EQ(presets.getGradientColorCount(), 9);
    // Index 7 is gradient 8, black fading from opaque to clear. It is checked in full here and is
    // therefore absent from the table below.
    const TpColorPresets::Stops& fade = presets.getGradientColor(7);
    ASSERT_EQ(fade.size(), 2);
    EXPECT_EQ(fade[0].color, PaintColor(0, 0, 0, 1));
    EXPECT_EQ(fade[0].position, 0);
    EXPECT_EQ(fade[1].color, PaintColor(0, 0, 0, 0));
    EXPECT_EQ(fade[1].position, 1);
    // n counts from 1 as in the file. Each row gives the number of stops and one stop to be found
    // by its position and colour.
    const struct { int n, stops; float position; PaintColor colour; } table[] = {
        {1, 2, 1, bytes(255, 255, 255)},   {2, 2, 0, bytes(153, 153, 153)}, {3, 5, 0.75f, bytes(32, 194, 240)},
        {4, 3, 0.5f, bytes(55, 170, 184)}, {5, 3, 1, bytes(255, 244, 126)}, {6, 5, 0.25f, bytes(116, 98, 110)},
        {7, 3, 0.3f, bytes(230, 217, 204)}, {9, 2, 1, PaintColor(1, 1, 1, 0)},
    };
    for (const auto& t : table) {
        const TpColorPresets::Stops& stops = presets.getGradientColor(t.n - 1);
        ASSERT_EQ(stops.size(), t.stops) << "gradient " << t.n;
        // The row does not say which stop it means, so all are searched. Exact comparison works
        // because the positions are the same float literals or exact values.
        bool found = false;
        for (const ColorSequenceIndex& stop : stops)
            found = found || (stop.position == t.position && stop.color == t.colour);
        EXPECT_TRUE(found) << "gradient " << t.n << " at " << t.position;
    }
    // Defaults are numbered 1 to 9, so 0 and 10 lie just outside on either side and give an empty
    // list.
    EXPECT_TRUE(presets.getDefaultGradientColor(0).empty());
    EXPECT_TRUE(presets.getDefaultGradientColor(10).empty());
}

// Looks at the first swatch, one in the middle and the last, which shows a table that is shifted
// or cut short.
TEST(ColorPresets, AFreshEditorHoldsItsTwentyOneSwatchesAndTheGradients)
{
    TpQEditorColorPresets presets;
    ASSERT_EQ(presets.getFlatColorCount(), 21);
    EXPECT_EQ(presets.getFlatColor(0), bytes(196, 220, 239));
    EXPECT_EQ(presets.getFlatColor(13), bytes(52, 35, 30));
    EXPECT_EQ(presets.getFlatColor(20), bytes(109, 40, 24));
    EXPECT_EQ(presets.getGradientColorCount(), 9);
    // In the text from describe the chips fill the first line. Cutting both texts at their first
    // line break leaves the gradients, which must agree although the chips differ.
    EXPECT_EQ(describe(presets).substr(describe(presets).find('\n')),
              describe(TpColorPresets()).substr(describe(TpColorPresets()).find('\n')))
        << "the same gradients as the palette";
}

// The valid indexes are 0 to 8. A refused call must also leave the old value in place, which is
// why gradient 0 is looked at after its two refusals.
TEST(ColorPresets, SettersKeepToTheirRangeAndResetRestoresTheBuiltInValues)
{
    TpColorPresets presets;
    const PaintColor red(1, 0, 0, 1);
    EXPECT_TRUE(presets.setFlatColor(3, red));
    // Index 9 is one past the last. The palette refuses it, whereas the editor's store would
    // append there.
    EXPECT_FALSE(presets.setFlatColor(9, red));
    EXPECT_FALSE(presets.setFlatColor(-1, red));
    const TpColorPresets::Stops two = {{red, 0}, {PaintColor(0, 0, 1, 1), 1}};
    EXPECT_TRUE(presets.setGradientColor(2, two));
    EXPECT_FALSE(presets.setGradientColor(9, two));
    EXPECT_FALSE(presets.setGradientColor(0, TpColorPresets::Stops())) << "an empty gradient is refused";
    EXPECT_FALSE(presets.setGradientColor(0, {{red, 0}})) << "so is one of a single stop";
    EXPECT_EQ(presets.getFlatColor(3), red);
    EXPECT_EQ(presets.getGradientColor(2), two);
    EXPECT_EQ(presets.getGradientColor(0).size(), 2);

    presets.reset();
    EXPECT_EQ(describe(presets), describe(TpColorPresets()));
}

// The count goes from 21 to 22 by index and to 23 by addFlatColor, with the refused index 30
// changing nothing in between.
TEST(ColorPresets, TheEditorGrowsByDropsUpToItsBoundAndResetLeavesTheBuiltInOnes)
{
    TpQEditorColorPresets presets;
    const PaintColor drop(0.25f, 0.5f, 0.75f, 1);
    EXPECT_TRUE(presets.setFlatColor(21, drop)) << "one past the last appends";
    EXPECT_FALSE(presets.setFlatColor(30, drop));
    EXPECT_TRUE(presets.addFlatColor(drop));
    EXPECT_EQ(presets.getFlatColorCount(), 23);
    EXPECT_EQ(presets.getFlatColor(21), drop);
    // Overwrites a built-in swatch as well, so the reset has to restore colours and not merely
    // drop the added ones.
    presets.setFlatColor(0, drop);

    // The work is done in the condition. The loop ends only because addFlatColor returns false
    // once the store is full.
    while (presets.addFlatColor(drop)) {
    }
    EXPECT_EQ(presets.getFlatColorCount(), TpQEditorColorPresets::kMaxFlatColors);
    // The index equals the count, so the call is passed on to addFlatColor and meets the same
    // bound.
    EXPECT_FALSE(presets.setFlatColor(presets.getFlatColorCount(), drop));

    presets.reset();
    EXPECT_EQ(presets.getFlatColorCount(), 21);
    EXPECT_EQ(describe(presets), describe(TpQEditorColorPresets()));
}

// The two stores must be separate objects although one class derives from the other; otherwise a
// colour dropped in the editor would change the palette.
TEST(ColorPresets, EachStoreIsOneForTheProcess)
{
    EXPECT_EQ(TpColorPresets::theOne(), TpColorPresets::theOne());
    EXPECT_EQ(TpQEditorColorPresets::theOne(), TpQEditorColorPresets::theOne());
    EXPECT_NE(static_cast<TpColorPresets*>(TpQEditorColorPresets::theOne()), TpColorPresets::theOne());
    // The tests here build stores of their own and leave the shared one alone, so it still has its
    // built-in swatches.
    EXPECT_EQ(TpQEditorColorPresets::theOne()->getFlatColorCount(), 21);
}
