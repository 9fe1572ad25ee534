/*
 * Drives the chip library, a single chip and the transparency button with made-up pointer events
 * and tiny pictures. A script of steps becomes mouse events aimed at chip centres; the library
 * answers each, and its signals land in a log of strings that the tests compare whole. The picture
 * tests first put images of known pixels into the fixture's resources, since the items are built
 * from them, and then read single pixels back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaneFrameworkTestSupport.h"
#include "TpColorChipItem.h"
#include "TpColorChipItemRep.h"
#include "TpColorLibraryLayout.h"
#include "TpColorTransparencyButton.h"
#include "StandInViewNeighbours.h"
#include "TpImageUtil.h"
#include "TpPane.h"
#include "qoUIImage.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindowRootLayout.h"

namespace {

using qoUI::MouseEvent;

// Where chip n's centre lies in the library: 1 to 3 along the top row,
// 7 to 9 along the bottom, the current chip above them all.
qoLinear::Point2 centreOf(int chip)
{
    // The current chip is 105 by 28 with its corner at 7, 116, three units above the presets,
    // whose top edge lies at 8 + 3 * 35 = 113.
    if (chip == 0)
        return {7 + 52.5, 116 + 14};
    const int row = (chip - 1) / 3, column = (chip - 1) % 3;
    // Heights grow upwards, so the row is turned round: chip 1 lies at 24.5, 95.5, and chip 5, of
    // row 1 and column 1, at 59.5, 60.5.
    return {7 + column * 35 + 17.5, 8 + (2 - row) * 35 + 17.5};
}

struct Step
{
    enum Kind { kHover, kPress, kDrag, kRelease } kind;
    int chip; // -1: a point outside every chip
};

MouseEvent eventOf(const Step& s)
{
    // The point 2, 2 misses every chip, as they begin at 7 across and 8 up.
    const qoLinear::Point2 p = s.chip >= 0 ? centreOf(s.chip) : qoLinear::Point2(2, 2);
    const int left = MouseEvent::kLeftButton;
    // The button that changed is kept apart from the buttons held: a press has left in both, a
    // drag only among the held, a release only as the changed one, a hover in neither.
    const int newButton = s.kind == Step::kPress || s.kind == Step::kRelease ? left : 0;
    const int buttons = s.kind == Step::kPress || s.kind == Step::kDrag ? left : 0;
    // One point serves for all three positions because the library sits at 0, 0.
    MouseEvent e(p, p, p, newButton, buttons, 1, 0);
    e.setLocalPosEventValid();
    return e;
}

struct Heard
{
    void save(int c) { log.push_back("save " + std::to_string(c)); }
    void click(int c) { log.push_back("clicked " + std::to_string(c)); }
    void press(int c) { log.push_back("pressed " + std::to_string(c)); }
    std::vector<std::string> log;
    qoRTB::SignalClient client;
};

class LibraryTest : public PaneFixture
{
protected:
    LibraryTest()
    {
        library = new TpColorLibraryLayout(L"ColorPalette.ColorFlatLib.Layout", pane.get(), true);
        library->setSize(150, 175)->setPos(0, 0);
        pane->rootLayout()->setSize(150, 175);
        pane->rootLayout()->addItem(library.get());
        using F = qoRTB::FunctionArgMember<int, Heard>;
        library->saveChip.addCallback(new F(&heard, &Heard::save), heard.client);
        library->chipClicked.addCallback(new F(&heard, &Heard::click), heard.client);
        library->chipPressed.addCallback(new F(&heard, &Heard::press), heard.client);
    }

    bool run(const std::vector<Step>& script, std::vector<int>* highlights = nullptr)
    {
        // Only the answer to the last event comes back, false for an empty script, while the
        // highlights get one entry for each event.
        bool lastTaken = false;
        for (const Step& s : script) {
            MouseEvent e = eventOf(s);
            lastTaken = library->onMouseEvent(e);
            if (highlights)
                highlights->push_back(library->highlightedChip());
        }
        return lastTaken;
    }

    // Declared before the library, which is built with a plain pointer to the pane; members are
    // destroyed in reverse order, so this reference outlasts the library's.
    qo::Reference<TpPane> pane{new TpPane()};
    qo::Reference<TpColorLibraryLayout> library;
    Heard heard;
};

} // namespace

TEST_F(LibraryTest, ChipsLieInThreeRowsUnderTheCurrentChipOneToThreeOnTop)
{
    for (int chip = 0; chip <= 9; ++chip) {
        MouseEvent e = eventOf({Step::kHover, chip});
        auto* hit = dynamic_cast<TpColorChipItem*>(library->hitMe(e));
        ASSERT_NE(hit, nullptr) << chip;
        EXPECT_EQ(hit->chip(), chip);
    }
    MouseEvent between = eventOf({Step::kHover, -1});
    // The cast gives null both when nothing is hit and when the hit is some item other than a
    // chip.
    EXPECT_EQ(dynamic_cast<TpColorChipItem*>(library->hitMe(between)), nullptr);
}

TEST_F(LibraryTest, AClickChoosesAPresetAndADragFromTheCurrentChipSavesIt)
{
    struct Case
    {
        const char* name;
        std::vector<Step> script;
        std::vector<std::string> heard;
        // The highlighted chip after each step, -1 for none, so the list is as long as the script.
        std::vector<int> highlights;
    } const cases[] = {
        {"press and release on chip 5", {{Step::kPress, 5}, {Step::kRelease, 5}}, {"clicked 5"}, {-1, -1}},
        {"press on 5, release on 6", {{Step::kPress, 5}, {Step::kRelease, 6}}, {}, {-1, -1}},
        {"a drag from a preset highlights nothing",
         {{Step::kPress, 5}, {Step::kDrag, 6}, {Step::kRelease, 6}},
         {},
         {-1, -1, -1}},
        {"current chip over 2 then 8, dropped on 8",
         {{Step::kPress, 0}, {Step::kDrag, 2}, {Step::kDrag, 8}, {Step::kRelease, 8}},
         {"pressed 0", "save 8"},
         {-1, 2, 8, -1}},
        {"current chip dragged off the chips loses its highlight",
         {{Step::kPress, 0}, {Step::kDrag, 4}, {Step::kDrag, -1}},
         {"pressed 0"},
         {-1, 4, -1}},
        {"current chip pressed and released on itself",
         {{Step::kPress, 0}, {Step::kDrag, 0}, {Step::kRelease, 0}},
         {"pressed 0"},
         {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new library for each case keeps a press or highlight of the case before out of this
        // one. The signals are the library's own and must be connected again; it needs no place in
        // the root layout, as the events go straight to it.
        library = new TpColorLibraryLayout(L"ColorPalette.ColorFlatLib.Layout", pane.get(), true);
        library->setSize(150, 175)->setPos(0, 0);
        using F = qoRTB::FunctionArgMember<int, Heard>;
        heard.log.clear();
        library->saveChip.addCallback(new F(&heard, &Heard::save), heard.client);
        library->chipClicked.addCallback(new F(&heard, &Heard::click), heard.client);
        library->chipPressed.addCallback(new F(&heard, &Heard::press), heard.client);
        std::vector<int> highlights;
        run(c.script, &highlights);
        EXPECT_EQ(heard.log, c.heard);
        EXPECT_EQ(highlights, c.highlights);
    }
}

TEST_F(LibraryTest, AReleaseWithoutAPressIsNotTakenAndAHiddenLibraryTakesNothing)
{
    EXPECT_FALSE(run({{Step::kRelease, 3}}));
    library->setVisible(false);
    // The answer is the release's; the empty log below shows that no click came of the pair.
    EXPECT_FALSE(run({{Step::kPress, 3}, {Step::kRelease, 3}}));
    EXPECT_TRUE(heard.log.empty());
}

TEST_F(LibraryTest, TheCurrentChipCarriesItsPictureOnTheDragAndShowsAHandOnHover)
{
    library->updateCursor(solidImage(35, 35, {255, 0, 0, 255}));
    // The runs share one library, so this press is still pending when the release below comes in a
    // run of its own.
    run({{Step::kPress, 0}});
    ASSERT_NE(pane->cursor(), nullptr);
    EXPECT_EQ(pane->cursor()->getCursorName(), qoString::IString(L"ColorPalettePane.Preview"));
    run({{Step::kRelease, 3}});
    EXPECT_EQ(pane->cursor(), nullptr) << "the drag picture goes with the drag";

    run({{Step::kHover, 4}});
    EXPECT_EQ(pane->cursor(), nullptr);
    run({{Step::kHover, 0}});
    ASSERT_NE(pane->cursor(), nullptr);
    EXPECT_EQ(pane->cursor()->kind(), qoUI::Cursor::kPointHand);
}

TEST_F(LibraryTest, AChipIsItsColourOverItsBackgroundUnderItsShadowCutByItsMask)
{
    // The mask keeps the left half; the shadow darkens the top row only, so
    // that a flipped picture shows.
    resources.add("colorChip_bkg_transparent.png", solidImage(4, 2, {255, 255, 255, 255}));
    resources.add("colorChip_normal_mask.png", makeImage(4, 2, [](int x, int) {
                      return x < 2 ? Rgba{255, 255, 255, 255} : Rgba{};
                  }));
    resources.add("colorChip_normal_shadow.png", makeImage(4, 2, [](int, int y) {
                      return y == 1 ? Rgba{0, 0, 0, 255} : Rgba{};
                  }));
    resources.add("colorChip_normal_highlight.png", solidImage(4, 2, {0, 0, 255, 255}));
    TpColorChipItem chip("ColorLib.ColorChip1.Layout", 1);
    // The pictures must be in the resources by now, and the chip's colour comes after them.
    chip.setImages(L"colorChip_bkg_transparent.png", L"colorChip_normal_highlight.png", L"colorChip_normal_mask.png",
                   L"colorChip_normal_shadow.png");
    chip.setChipImage(TpImageUtil::createFlatColorImage({4, 2}, PaintColor(1, 0, 0, 0.5f)));

    qoUI::Image* normal = chip.rep()->stateImage();
    ASSERT_NE(normal, nullptr);
    // This pixel is inside the mask and off the shadow's row. Half of 255 is 127.5, hence the
    // tolerance of 1 for green and blue.
    const Rgba halfRed = pixelAt(normal, 0, 0);
    EXPECT_EQ(halfRed.r, 255) << "half red over white";
    EXPECT_NEAR(halfRed.g, 128, 1);
    EXPECT_NEAR(halfRed.b, 128, 1);
    EXPECT_EQ(halfRed.a, 255);
    EXPECT_EQ(pixelAt(normal, 1, 1), (Rgba{0, 0, 0, 255})) << "the shadow's row";
    EXPECT_EQ(pixelAt(normal, 3, 0), (Rgba{})) << "outside the mask";

    EXPECT_TRUE(chip.setHightLight(true));
    EXPECT_FALSE(chip.setHightLight(true)) << "already pressed";
    qoUI::Image* pressed = chip.rep()->stateImage();
    // The same pixel was black in the normal picture, so blue proves that the shadow is gone and
    // not merely covered in part.
    EXPECT_EQ(pixelAt(pressed, 1, 1), (Rgba{0, 0, 255, 255})) << "the highlight instead of the shadow";

    chip.setChipImage(TpImageUtil::createFlatColorImage({4, 2}, PaintColor(0, 1, 0, 1)));
    // The colour changed while the chip was highlighted; a normal picture kept from before would
    // still show half red here.
    chip.setHightLight(false);
    EXPECT_EQ(pixelAt(chip.rep()->stateImage(), 0, 0), (Rgba{0, 255, 0, 255})) << "made afresh for a new colour";
}

TEST_F(LibraryTest, TheTransparencyButtonShowsItsColourThroughItsToggleAndRedrawsOnlyWhenForced)
{
    resources.add("Regulator_transparency_bkg.png", solidImage(3, 1, {255, 255, 255, 255}));
    resources.add("Regulator_transparency_colorToggle_mask.png", makeImage(3, 1, [](int x, int) {
                      return x == 0 ? Rgba{255, 255, 255, 255} : Rgba{};
                  }));
    // The constructor loads the pictures, so both have to be in the resources before this line.
    TpColorTransparencyButton button(2, "ColorPalette.Layout.ColorTransparent");
    button.setSize(24, 24)->setPos(0, 0);
    EXPECT_TRUE(button.setColor(PaintColor(0, 0, 1, 1), false));
    auto* rep = dynamic_cast<qoUI::GenericLayoutItemRep*>(button.itemRep());
    ASSERT_NE(rep, nullptr);
    // Only pixel 0 is inside the toggle mask and takes the blue; pixel 2 keeps the white
    // background.
    EXPECT_EQ(pixelAt(rep->stateImage(), 0, 0), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(rep->stateImage(), 2, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_FALSE(button.setColor(PaintColor(0, 0, 1, 1), false));
    EXPECT_TRUE(button.setColor(PaintColor(0, 0, 1, 1), true));

    std::vector<unsigned int> clicks, doubles;
    struct Ear
    {
        std::vector<unsigned int>* to;
        void heard(unsigned int id) { to->push_back(id); }
    } click{&clicks}, twice{&doubles};
    qoRTB::SignalClient client;
    button.clicked.addCallback(new qoRTB::FunctionArgMember<unsigned int, Ear>(&click, &Ear::heard), client);
    button.doubleClicked.addCallback(new qoRTB::FunctionArgMember<unsigned int, Ear>(&twice, &Ear::heard), client);
    const qoLinear::Point2 on(12, 12), off(30, 30);
    MouseEvent release(on, on, on, MouseEvent::kLeftButton, 0, 1, 0);
    // The same release with a click count of 2, which makes it a double click.
    MouseEvent secondRelease(on, on, on, MouseEvent::kLeftButton, 0, 2, 0);
    // The point 30, 30 lies outside the 24 by 24 button, so the event is left for others.
    MouseEvent elsewhere(off, off, off, MouseEvent::kLeftButton, 0, 1, 0);
    EXPECT_TRUE(button.onMouseEvent(release));
    EXPECT_TRUE(button.onMouseEvent(secondRelease));
    EXPECT_FALSE(button.onMouseEvent(elsewhere));
    // Each list holds the button's id once: the double click is told through its own signal and
    // not as a second click.
    EXPECT_EQ(clicks, (std::vector<unsigned int>{2}));
    EXPECT_EQ(doubles, (std::vector<unsigned int>{2}));
}

TEST_F(LibraryTest, ChipPicturesDoubleOnAHighResolutionCanvas)
{
    StandInViewNeighbours view;
    view.m_viewScale = 2;
    {
        // A preset chip doubles from 35 to 70, the current one from 105 by 28 to 210 by 56.
        EXPECT_EQ(TpColorLibraryLayout::colorChipSize().width, 70);
        EXPECT_EQ(TpColorLibraryLayout::colorChipSize().height, 70);
        EXPECT_EQ(TpColorLibraryLayout::activeColorChipSize().width, 210);
        EXPECT_EQ(TpColorLibraryLayout::activeColorChipSize().height, 56);
    }
    // Back at scale 1 the sizes must shrink again, so they cannot be worked out once and kept.
    view.m_viewScale = 1;
    EXPECT_EQ(TpColorLibraryLayout::colorChipSize().width, 35);
    EXPECT_EQ(TpColorLibraryLayout::activeColorChipSize().height, 28);
}
