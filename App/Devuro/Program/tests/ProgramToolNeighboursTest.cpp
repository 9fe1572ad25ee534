// The gradient fills' and the eye dropper's calls of the colour palette,
// answered by the program's palette controller (without its pane).

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ColorSequence.h"
#include "TpColorPaletteController.h"
#include "TpColorPaletteView.h"
#include "TpDevuroToolManager.h"
#include "TpProgramToolNeighbours.h"

namespace {

TEST(ProgramToolNeighbours, TheGradientFillsReachTheColourPalette)
{
    // The palette has no view here, so each call below has to manage without a pane. It is
    // declared before the neighbours, which are given its address, and so outlives them.
    TpColorPaletteController palette;
    TpProgramToolNeighbours neighbours(&palette);
    EXPECT_FALSE(neighbours.isColorPaletteVisible());
    EXPECT_FALSE(neighbours.hideColorPalettePane()) << "a hidden pane";
    neighbours.closeColorPalette();

    // Of the numbers tried only 2 means the gradient style; 0, 1 and the unknown 7 all give the
    // brush style.
    for (auto [style, taken] : {std::pair{2, TpColorPaletteController::kGradientStyle},
                                {0, TpColorPaletteController::kBrushStyle},
                                {1, TpColorPaletteController::kBrushStyle},
                                {7, TpColorPaletteController::kBrushStyle}}) {
        // Starting from the gradient style each time makes a brush result a real change and not
        // one left by the round before.
        neighbours.setColorPaletteStyle(2);
        neighbours.setColorPaletteStyle(style);
        EXPECT_EQ(palette.effectiveStyle(), taken) << style;
    }

    neighbours.setColorPaletteStyle(2);
    ColorSequence stops;
    // The added stop is expected at index 1, so a new sequence already holds a stop before 0.5.
    stops.addColor(0.5f, PaintColor(0.75f, 0.75f, 0.75f, 0.5f));
    neighbours.setColorPaletteGradient(1, stops);
    EXPECT_EQ(palette.activeStop(), 1);
    EXPECT_EQ(neighbours.colorPaletteOpacity(), 0.5f) << "the active stop's alpha";

    // A gradient preset chosen in the palette reaches the handler while
    // one is set.
    std::vector<size_t> edits;
    // Set twice on purpose: if the second handler joined the first instead of replacing it, one
    // edit would add two entries.
    neighbours.setColorPaletteGradientHandler([&](const ColorSequence& edited) { edits.push_back(edited.m_keys.size()); });
    neighbours.setColorPaletteGradientHandler([&](const ColorSequence& edited) { edits.push_back(edited.m_keys.size()); });
    palette.onUpdateActiveGradientColor(1);
    ASSERT_EQ(edits.size(), 1u) << "one connection however often the handler is set";
    EXPECT_GE(edits[0], 2u);
    // An empty handler ends the connection, so the next edit must leave the count at 1.
    neighbours.setColorPaletteGradientHandler({});
    palette.onUpdateActiveGradientColor(1);
    EXPECT_EQ(edits.size(), 1u);
}

// A pane that keeps where it was placed, whether it shows, and the opacity
// it shows.
class PlacedPane : public TpColorPaletteView
{
public:
    // The flags follow realize, show and hide, so the controller gets consistent answers when it
    // asks about the pane. Calls that the tests do not look at do nothing.
    bool isRealized() const override { return m_realized; }
    void realize() override { m_realized = true; }
    bool isShown() const override { return m_shown; }
    void show() override { m_shown = true; }
    void hide() override { m_shown = false; }
    void updateColorChip(int, const qo::Reference<ilVQMemoryImg>&) override {}
    void updateGradientColorChip(int, const qo::Reference<ilVQMemoryImg>&) override {}
    void updateFlatColorCursor(const qo::Reference<ilVQMemoryImg>&) override {}
    void updateGradientColorCursor(const qo::Reference<ilVQMemoryImg>&) override {}
    void resetColorChips() override {}
    void resetGradientColorChips() override {}
    void updateColorPalette(const PaintColor&) override {}
    void updateColorTransparencyButton(const PaintColor&) override {}
    void updateColorOpacity(int percent) override { m_opacity = percent; }
    void setColorOpacityRegulatorStyle(int) override {}
    void setColorFlatChipsLayoutVisible(bool) override {}
    void setColorGradientChipsLayoutVisible(bool) override {}
    bool isColorGradientChipsLayoutVisible() const override { return false; }
    // Each placement is kept, so a test can tell a second placing from none.
    void updatePanePosition(double x, double y) override { m_places.emplace_back(x, y); }
    void updatePaneContainers(bool) override {}
    void breakFadingOut() override {}

    bool m_realized = false, m_shown = false;
    // No percentage is -1, so the start value shows that no opacity has arrived.
    int m_opacity = -1;
    std::vector<std::pair<double, double>> m_places;
};

// A double-clicked stop brings up the palette at the pen, first and again
// elsewhere, showing the stop's alpha as its opacity to the nearest percent.
TEST(ProgramToolNeighbours, AStopsPaletteComesUpAtThePenWithTheStopsOpacity)
{
    // Declared before the controller, which is given its address, so that it is destroyed after
    // it.
    PlacedPane pane;
    TpColorPaletteController palette;
    palette.setView(&pane);
    TpProgramToolNeighbours neighbours(&palette);
    neighbours.setColorPaletteStyle(2);
    ColorSequence stops;
    // As a float 0.57 is slightly less, about 0.56999999, so a percentage cut off in double
    // precision would be 56; the test wants 57.
    stops.addColor(0.5f, PaintColor(0, 0, 1, 0.57f));
    neighbours.setColorPaletteGradient(1, stops);
    // The gradient and its active stop are set first, as the opacity shown comes from them.
    neighbours.showColorPaletteAt(120.5f, 80);
    EXPECT_TRUE(neighbours.isColorPaletteVisible());
    ASSERT_EQ(pane.m_places.size(), 1u);
    EXPECT_EQ(pane.m_places[0], std::make_pair(120.5, 80.0));
    EXPECT_EQ(pane.m_opacity, 57);
    EXPECT_FLOAT_EQ(neighbours.colorPaletteOpacity(), 0.57f);

    // The pane is already up, and the second call must still move it. Stop 0 is the sequence's own
    // first one, whose alpha of 1 shows as 100.
    neighbours.setColorPaletteGradient(0, stops);
    neighbours.showColorPaletteAt(30, 40);
    ASSERT_EQ(pane.m_places.size(), 2u);
    EXPECT_EQ(pane.m_places[1], std::make_pair(30.0, 40.0));
    EXPECT_EQ(pane.m_opacity, 100) << "the first stop's alpha";
    // True because a pane was showing, where the test without a pane gets false.
    EXPECT_TRUE(neighbours.hideColorPalettePane());
}

TEST(ProgramToolNeighbours, TheEyeDroppersBackgroundPickGoesToThePalette)
{
    // The tool manager is shared by the whole process, so it is reset before and after, and the
    // active tool does not carry over into other tests.
    TpDevuroToolManager::resetForTests();
    TpDevuroToolManager::instance()->activateTool(TpDevuroToolManager::kBrushTool);
    TpColorPaletteController palette;
    TpProgramToolNeighbours neighbours(&palette);
    std::vector<PaintColor> backgrounds;
    qoRTB::SignalClient client;
    // The signal's callback takes an object and a member function, so this small type passes on to
    // the vector what it hears.
    struct Ear {
        std::vector<PaintColor>* to;
        void heard(const PaintColor& c) { to->push_back(c); }
    } ear{&backgrounds};
    palette.backgroundColorChanged.addCallback(
        new qoRTB::FunctionArgMember<const PaintColor&, Ear>(&ear, &Ear::heard), client);

    // With no style set the pick is for the brush, and it is finished before the next one begins.
    palette.onButtonColorPicker();
    EXPECT_FALSE(neighbours.isPalettePickingBackground()) << "a pick for the brush";
    palette.finishPickerBackgroundColor();

    // The style has to be set before the button is pressed, as it decides what the pick is for.
    palette.setPaletteMomentStyle(TpColorPaletteController::kBackgroundStyle);
    palette.onButtonColorPicker();
    EXPECT_TRUE(neighbours.isPalettePickingBackground());
    // The colour taken must come out of the palette's background signal exactly once; the pick
    // itself is ended by the separate call below.
    neighbours.paletteTakeColor(PaintColor(1, 0, 0, 1));
    ASSERT_EQ(backgrounds.size(), 1u);
    EXPECT_EQ(backgrounds[0], PaintColor(1, 0, 0, 1));
    neighbours.finishPaletteBackgroundPick();
    EXPECT_FALSE(neighbours.isPalettePickingBackground());
    TpDevuroToolManager::resetForTests();
}

} // namespace
