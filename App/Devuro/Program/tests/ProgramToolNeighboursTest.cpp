// The gradient fills' and the eye dropper's calls of the colour palette,
// answered by the program's palette controller (without its pane).

#include <gtest/gtest.h>

#include <vector>

#include "ColorSequence.h"
#include "TpColorPaletteController.h"
#include "TpDevuroToolManager.h"
#include "TpProgramToolNeighbours.h"

namespace {

TEST(ProgramToolNeighbours, TheGradientFillsReachTheColourPalette)
{
    TpColorPaletteController palette;
    TpProgramToolNeighbours neighbours(&palette);
    EXPECT_FALSE(neighbours.isColorPaletteVisible());
    EXPECT_FALSE(neighbours.hideColorPalettePane()) << "a hidden pane";
    neighbours.closeColorPalette();

    for (auto [style, taken] : {std::pair{2, TpColorPaletteController::kGradientStyle},
                                {0, TpColorPaletteController::kBrushStyle},
                                {1, TpColorPaletteController::kBrushStyle},
                                {7, TpColorPaletteController::kBrushStyle}}) {
        neighbours.setColorPaletteStyle(2);
        neighbours.setColorPaletteStyle(style);
        EXPECT_EQ(palette.effectiveStyle(), taken) << style;
    }

    neighbours.setColorPaletteStyle(2);
    ColorSequence stops;
    stops.addColor(0.5f, PaintColor(0.75f, 0.75f, 0.75f, 0.5f));
    neighbours.setColorPaletteGradient(1, stops);
    EXPECT_EQ(palette.activeStop(), 1);
    EXPECT_EQ(neighbours.colorPaletteOpacity(), 0.5f) << "the active stop's alpha";

    // A gradient preset chosen in the palette reaches the handler while
    // one is set.
    std::vector<size_t> edits;
    neighbours.setColorPaletteGradientHandler([&](const ColorSequence& edited) { edits.push_back(edited.m_keys.size()); });
    neighbours.setColorPaletteGradientHandler([&](const ColorSequence& edited) { edits.push_back(edited.m_keys.size()); });
    palette.onUpdateActiveGradientColor(1);
    ASSERT_EQ(edits.size(), 1u) << "one connection however often the handler is set";
    EXPECT_GE(edits[0], 2u);
    neighbours.setColorPaletteGradientHandler({});
    palette.onUpdateActiveGradientColor(1);
    EXPECT_EQ(edits.size(), 1u);
}

TEST(ProgramToolNeighbours, TheEyeDroppersBackgroundPickGoesToThePalette)
{
    TpDevuroToolManager::resetForTests();
    TpDevuroToolManager::instance()->activateTool(TpDevuroToolManager::kBrushTool);
    TpColorPaletteController palette;
    TpProgramToolNeighbours neighbours(&palette);
    std::vector<PaintColor> backgrounds;
    qoRTB::SignalClient client;
    struct Ear {
        std::vector<PaintColor>* to;
        void heard(const PaintColor& c) { to->push_back(c); }
    } ear{&backgrounds};
    palette.backgroundColorChanged.addCallback(
        new qoRTB::FunctionArgMember<const PaintColor&, Ear>(&ear, &Ear::heard), client);

    palette.onButtonColorPicker();
    EXPECT_FALSE(neighbours.isPalettePickingBackground()) << "a pick for the brush";
    palette.finishPickerBackgroundColor();

    palette.setPaletteMomentStyle(TpColorPaletteController::kBackgroundStyle);
    palette.onButtonColorPicker();
    EXPECT_TRUE(neighbours.isPalettePickingBackground());
    neighbours.paletteTakeColor(PaintColor(1, 0, 0, 1));
    ASSERT_EQ(backgrounds.size(), 1u);
    EXPECT_EQ(backgrounds[0], PaintColor(1, 0, 0, 1));
    neighbours.finishPaletteBackgroundPick();
    EXPECT_FALSE(neighbours.isPalettePickingBackground());
    TpDevuroToolManager::resetForTests();
}

} // namespace
