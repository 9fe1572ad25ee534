// The colour pad with the program's colour palette behind it: a colour
// chosen in the palette becomes one colour change, which comes back to
// neither the palette nor the pad as a second one.

#include <gtest/gtest.h>

#include "ColourPadRig.h"
#include "TpColorIndicator.h"
#include "TpColorPaletteController.h"
#include "TpColorPresets.h"

TEST(PadPalette, AColourChosenInThePaletteIsOneColourChangeAndReachesThePad)
{
    ColourPadRig rig;
    TpColorPresets::theOne()->reset();
    TpColorPaletteController palette;
    TpColorPalettePaneController::install(&palette);
    TpColorPad& pad = rig.shownPad(TpViewPoint(100, 200));
    rig.takeColourChanges();

    palette.onUpdateActiveColor(4);
    EXPECT_EQ(rig.takeColourChanges(), 1);
    const PaintColor grey = TpColorPresets::theOne()->getFlatColor(3);
    EXPECT_EQ(pad.indicator()->color(), grey);
    EXPECT_EQ(palette.currentColor(), grey);

    palette.onUpdateActiveColor(4);
    EXPECT_EQ(rig.takeColourChanges(), 0) << "the colour it has already";

    // Transparent and back: one change each.
    palette.onButtonColorTransparency();
    EXPECT_EQ(rig.takeColourChanges(), 1);
    EXPECT_EQ(pad.indicator()->color(), PaintColor(0, 0, 0, 0));
    palette.onButtonColorTransparency();
    EXPECT_EQ(rig.takeColourChanges(), 1);
    TpColorPalettePaneController::install(nullptr);
}
