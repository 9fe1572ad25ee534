/*
 * Drives the controller and its pane together through the framework's test factory, which supplies
 * the work frame and a clock that moves only by advance(). A test sets the work frame, shows the
 * palette at a point, then switches libraries or sends events and reads back the frame,
 * visibility, opacity or signals. Controller and pane keep state between showings, and the colour
 * presets and command table are singletons, so the tests reset what they share. Rectangles are x,
 * y, width and height with y pointing up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaneFrameworkTestSupport.h"
#include "TpButton.h"
#include "TpColorLibraryLayout.h"
#include "TpColorPaletteController.h"
#include "TpColorPaletteLayout.h"
#include "TpColorPalettePane.h"
#include "TpColorPresets.h"
#include "TpColorTransparencyButton.h"
#include "TpCommandControls.h"
#include "TpCommandID.h"
#include "TpPaneUtil.h"
#include "qoUIImage.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindowStyle.h"

namespace {

struct Case
{
    const char* name;
    qoUI::Rectangle work;
    double x, y; // the point asked for, from the main window's corner
    qoUI::Rectangle frame;
    int pickerCell;
};

// The presets are reset both before and after each test, since the singleton outlives the fixture
// and one test's colours would otherwise reach the next.
class PaletteFixture : public PaneFixture
{
protected:
    PaletteFixture()
    {
        TpColorPresets::theOne()->reset();
        controller.setView(pane.get());
        controller.closed.addCallback(new qoRTB::FunctionVoidMember<PaletteFixture>(this, &PaletteFixture::heardClosed),
                                      client);
    }
    ~PaletteFixture() override { TpColorPresets::theOne()->reset(); }

    // The point has to be set before onShow(), which places the pane by it. The half second is
    // spent here so that events sent by a test are not swallowed by the block that follows a
    // showing.
    void showAt(double x, double y)
    {
        controller.setPanePosition(x, y);
        controller.onShow();
        factory->advance(0.5); // past the input block
    }
    qoUI::Rectangle frame() const { return pane->getFrame(); }
    float opacity() const { return pane->wndStyle()->opacity(); }
    void heardClosed() { ++closes; }

    // Declared before the pane, which is built with its address; members are destroyed in reverse,
    // so the controller also outlives the fixture's reference to the pane.
    TpColorPaletteController controller;
    qo::Reference<TpColorPalettePane> pane{new TpColorPalettePane(&controller)};
    qoRTB::SignalClient client;
    int closes = 0;
};

// Comparing whole frames as one string makes a failure show all four numbers together. Fractions
// are cut off, so only whole points are compared.
std::string text(const qoUI::Rectangle& r)
{
    return std::to_string(int(r.x())) + " " + std::to_string(int(r.y())) + " " + std::to_string(int(r.width())) +
           " x " + std::to_string(int(r.height()));
}

} // namespace

// In the first case the picker alone would sit at (500 - 75, 600 - 87.5), truncated to (425, 512).
// The flat library below it lowers the frame by 175 to 337. In the last case 995 - 75 = 920 is
// pushed back to 1000 - 150 = 850, and the gradient library on the left then moves the frame to
// 700.
TEST_F(PaletteFixture, TheLibrariesGoWhereTheWorkScreenHasRoomAndThePickerStaysOnItsPoint)
{
    const Case cases[] = {
        {"room below and to the right", {0, 0, 1600, 1000}, 500, 600, {425, 337, 300, 350}, 2},
        {"no room below nor to the right", {0, 0, 560, 700}, 500, 100, {260, 12, 300, 350}, 1},
        {"room below only", {0, 0, 700, 1000}, 500, 600, {275, 337, 300, 350}, 3},
        {"pushed back from the right edge", {0, 0, 1000, 1000}, 995, 600, {700, 337, 300, 350}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new pane for each case starts with the libraries off, which the width of 150 below
        // confirms. The controller is the same one throughout, so it has to be given the new view.
        pane = new TpColorPalettePane(&controller);
        controller.setView(pane.get());
        factory->setWorkFrame(c.work);
        controller.setPaletteStyle(TpColorPaletteController::kGradientStyle);
        showAt(c.x, c.y);
        EXPECT_EQ(frame().width(), 150) << "the picker alone at first";
        controller.onButtonColorLib();
        EXPECT_EQ(text(frame()), text(c.frame));
        EXPECT_EQ(pane->pickerCell(), c.pickerCell);
        controller.onButtonColorLib();
        // The picker's corner is found from its cell: an odd cell is in the right column, 150
        // further on, and cells 2 and 3 are in the upper row, 175 higher. For the third case that
        // is 275 + 150 = 425 and 337 + 175 = 512, where the picker stood before the switch.
        EXPECT_EQ(text(frame()), text({c.frame.x() + (c.pickerCell % 2 ? 150 : 0),
                                       c.frame.y() + (c.pickerCell >= 2 ? 175 : 0), 150, 175}))
            << "switched off, back at the picker's place";
        controller.onClose();
        controller.setPaletteStyle(TpColorPaletteController::kBrushStyle);
    }
}

TEST_F(PaletteFixture, TheBrushShowsOnlyTheFlatColoursWhichComeBackAtTheNextShowing)
{
    factory->setWorkFrame({0, 0, 1600, 1000});
    showAt(500, 600);
    controller.onButtonColorLib();
    EXPECT_EQ(text(frame()), "425 337 150 x 350");
    EXPECT_TRUE(pane->flatLibrary()->isVisible());
    EXPECT_FALSE(pane->gradientLibrary()->isVisible());
    controller.onClose();
    // The library button is not pressed again: the switch survives closing, while the position is
    // worked out afresh, 300 - 75 = 225.
    showAt(300, 600);
    EXPECT_EQ(text(frame()), "225 337 150 x 350") << "placed at the new point, arranged as it was";
}

TEST_F(PaletteFixture, LeavingFadesAfterAQuarterSecondAndClosesUnlessThePointerReturns)
{
    factory->setWorkFrame({0, 0, 1600, 1000});
    showAt(500, 600);
    pane->onLeave();
    // 0.2 s is still inside the quarter second of waiting, so the opacity has not begun to fall.
    factory->advance(0.2);
    EXPECT_FLOAT_EQ(opacity(), 1);
    qoLinear::Point2 p(20, 20);
    qoUI::MouseEvent over(p, p, p, 0, 0, 0, 0);
    pane->handleHitOverOnItem(over, pane->picker());
    EXPECT_FALSE(pane->isFading()) << "back within the quarter second";
    // A full second is well past the 0.4 s a fade needs, so a timer left running by the cancelled
    // leave would have closed the pane by now.
    factory->advance(1);
    EXPECT_TRUE(controller.isVisible());
    EXPECT_EQ(closes, 0);

    pane->onLeave();
    // 0.305 s is 30 whole ticks of 10 ms, five of them fading, so about 10 / 15 is expected. The
    // extra 5 ms keeps the check off a tick boundary, and the tolerance of 0.07 allows for one
    // tick of 1 / 15. Another 0.1 s then passes tick 40, where the pane closes.
    factory->advance(0.305);
    EXPECT_NEAR(opacity(), (0.15 - 0.05) / 0.15, 0.07) << "fading";
    EXPECT_TRUE(controller.isVisible());
    factory->advance(0.1);
    EXPECT_FALSE(controller.isVisible()) << "closed 0.4 s after leaving";
    EXPECT_EQ(closes, 1);
    EXPECT_FLOAT_EQ(opacity(), 1) << "whole again for the next showing";
}

TEST_F(PaletteFixture, ATypedOpacityKeepsThePaneAndTheWheelDoesNothing)
{
    controller.setPaletteStyle(TpColorPaletteController::kGradientStyle);
    showAt(500, 600);
    // Stands in for the opacity field starting an edit; while that lasts, leaving the pane must
    // not start the fade.
    pane->picker()->opacityEditing.send(true);
    pane->onLeave();
    factory->advance(1);
    EXPECT_TRUE(controller.isVisible());
    EXPECT_FALSE(pane->isFading());
    qoLinear::Point2 p(75, 87);
    qoUI::WheelEvent wheel(3, true, p, p, p, 0, 0);
    // True means the pane takes the wheel event itself.
    EXPECT_TRUE(pane->handleMouseWheel(wheel));
}

TEST_F(PaletteFixture, AClickOnAFlatChipThroughThePaneChoosesItsColour)
{
    factory->setWorkFrame({0, 0, 1600, 1000});
    std::vector<PaintColor> chosen;
    struct Ear
    {
        std::vector<PaintColor>* to;
        void heard(const PaintColor& c) { to->push_back(c); }
    } ear{&chosen};
    controller.colorChanged.addCallback(new qoRTB::FunctionArgMember<const PaintColor&, Ear>(&ear, &Ear::heard),
                                        client);
    showAt(500, 600);
    controller.onButtonColorLib();
    // Chip 4 in the flat library below the picker, at (16, 10) in cell 0,
    // in the pane's own points (y up).
    const qoLinear::Point2 chip(16 + 7 + 17.5, 10 + 8 + 35 + 17.5);
    qoUI::MouseEvent press(chip, chip, chip, qoUI::MouseEvent::kLeftButton, qoUI::MouseEvent::kLeftButton, 1, 0);
    qoUI::MouseEvent release(chip, chip, chip, qoUI::MouseEvent::kLeftButton, 0, 1, 0);
    pane->handleMouseEvent(press);
    pane->handleMouseEvent(release);
    // Press and release together must report one colour only. The assertion also stops the test
    // before an empty vector is indexed. Chip 4 has index 3, as the colours are counted from 0.
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], TpColorPresets::theOne()->getFlatColor(3));
}

namespace {

// Chips painted after the frame image would cover its line, so the frame must be painted over them
// again, including in a partial update that touches only some chips.
TEST_F(PaletteFixture, TheLibrariesFrameIsDrawnAgainOverTheirChipsWhereThePassDrew)
{
    // A frame whose only line runs up column 42, over the second chip
    // column's first pixels.
    const Rgba line{200, 10, 20, 255};
    // The picture has to be registered before the pane is shown, so that it is there when the pane
    // loads its images.
    resources.add("color_palette_colors_bkg.png",
                  makeImage(150, 175, [&](int x, int) { return x == 42 ? line : Rgba{}; }));
    factory->setWorkFrame({0, 0, 1600, 1000});
    showAt(500, 600);
    controller.onButtonColorLib();
    ASSERT_EQ(text(frame()), "425 337 150 x 350") << "the flat colours below the picker";
    qoUI::Rectangle library;
    ASSERT_TRUE(TpPaneUtil::itemRegion(pane.get(), pane->flatLibrary(), library));
    const int lineX = int(library.x()) + 42, chipY = int(library.y()) + 25;
    struct Case {
        const char* name;
        // An empty list stands for the whole pane. The second rectangle spans lineX - 12 to lineX
        // + 18 and so holds the line; the third ends two pixels before it; the last starts at y =
        // 180, above the library's cell, which ends at 175.
        qo::vector<qoUI::Rectangle> dirty;
        bool lineDrawn;
    } cases[] = {{"the whole pane", {}, true},
                 {"the chips about the line", {qoUI::Rectangle(lineX - 12, chipY - 15, 30, 40)}, true},
                 {"away from the line", {qoUI::Rectangle(0, 0, lineX - 2, 175)}, false},
                 {"the picker alone", {qoUI::Rectangle(0, 180, 150, 170)}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case paints onto a blank image, so a line left by the case before cannot count as
        // drawn.
        qo::Reference<qoUI::Image> image(new qoUI::Image(solidImage(150, 350, Rgba{}).get(), 1.0f));
        runUpdatePass(*pane, image.get(), c.dirty);
        EXPECT_EQ(pixelAt(image.get(), lineX, chipY) == line, c.lineDrawn);
        EXPECT_NE(pixelAt(image.get(), lineX + 1, chipY), line) << "the frame's clear parts leave the chip";
    }
}

} // namespace

namespace {

TEST_F(PaletteFixture, TheButtonsTellTheirCommandsWithTheTransparencyHotkeyKeptCurrent)
{
    showAt(500, 600);
    TpColorPaletteLayout* picker = pane->picker();
    TpCommandControls& commands = TpCommandControls::theOne();
    EXPECT_TRUE(picker->pickerButton()->isVisible());
    EXPECT_TRUE(picker->pickerButton()->tip() == commands.getCommandTooltip(kCmdColorPicker));
    EXPECT_TRUE(picker->transparencyButton()->tip() == commands.getCommandTooltip(kCmdToggleTransparentColor));
    const qoString::IString before = commands.getCommandTooltip(kCmdToggleTransparentColor);
    // Without this the equality checks on the tips would also pass if both sides were empty.
    EXPECT_FALSE(before.isEmpty());

    commands.updateHotkey(kCmdToggleTransparentColor, 'X', false);
    const qoString::IString changed = commands.getCommandTooltip(kCmdToggleTransparentColor);
    EXPECT_FALSE(changed == before) << "the hotkey shows in the tip";
    // The button shows the new tip without the palette being shown again, so it must follow hotkey
    // changes while visible.
    EXPECT_TRUE(picker->transparencyButton()->tip() == changed);
    // The command table is shared with other tests, so the hotkeys are updated once more after
    // this test's change to X.
    commands.updateHotkeys(true);
}

} // namespace
