// The colour pad: the palette opened at its centre with the pad transparent
// until it closes, what closes the palette, the random-colour symbol, where
// the pad is kept and shown, the resets of its preferences, the controller's
// colour changes, and the pad's pictures against stored PNGs made by this
// program and looked at once (a missing one is written to the data folder
// and the case fails until it is looked at and kept).

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QString>
#include <string>
#include <vector>

#include "ColourPadRig.h"
#include "TpColorIndicator.h"
#include "TpColorPad.h"
#include "TpColorPadController.h"
#include "qoPersistentData.h"

namespace {

// Goes by the same key and default as the rig, which writes the place through the pointer sCreate
// gives, so this reads the live entry. A place that was not stored yet has y 32767.
qoPoint storedPosition()
{
    return *qoUserPreferencePoint::sCreate(L"Color Pad Position", {192, 32767});
}

// Read from the preference and not from the pad, so that a case can check the stored value apart
// from what the pad says of itself.
bool storedVisibility()
{
    return *qoUserPreferenceBool::sCreate(L"Color Pad Visibility", true, 0);
}

// A press and a release on the pad, drags between them each on its own
// tick of the drag compressor.
void gesture(ColourPadRig& rig, TpColorPad& pad, const std::vector<std::pair<float, float>>& points)
{
    // The first point is the press and the last the release, so points must not be empty. One
    // point alone is a tap without a drag.
    pad.OnPenDown(rig.at(points.front().first, points.front().second));
    for (size_t i = 1; i < points.size(); ++i) {
        pad.OnPenDrag(rig.at(points[i].first, points[i].second));
        rig.m_factory.advance(0.01);
    }
    pad.OnPenUp(rig.at(points.back().first, points.back().second));
}

void expectPicture(ilVQMemoryImg* image, const std::string& name)
{
    // A failed ASSERT leaves this function but not the case that called it, which goes on with its
    // next step.
    ASSERT_NE(image, nullptr) << name;
    const QImage made = ColourPadRig::pictureOf(image);
    const QString stored = QString(PADS_TEST_DATA) + "/" + QString::fromStdString(name);
    if (!QFile::exists(stored)) {
        // Returning after the save keeps the new picture from being compared with itself in the
        // same run.
        made.save(stored);
        ADD_FAILURE() << "stored a new picture, to be looked at: " << stored.toStdString();
        return;
    }
    // QImage takes two pictures of different formats as unequal, so the loaded PNG is first
    // brought to the format pictureOf makes.
    EXPECT_EQ(made, QImage(stored).convertToFormat(QImage::Format_RGBA8888_Premultiplied)) << name;
}

} // namespace

TEST(ColorPad, ATapOpensThePaletteAtThePadsCentreAndThePadFadesUntilItCloses)
{
    ColourPadRig rig;
    TpColorPad& pad = rig.shownPad(TpViewPoint(100, 200));
    // Held from before the tap, so that the opacity is asked of the same image throughout.
    ilVQMemoryImg* shown = pad.stateImage(pad.drawnState());
    rig.m_windows.m_log.clear();

    // With the pad at 100, 200 and 95 points wide, the centre is 100 + 95 / 2 = 147 and 200 + 47 =
    // 247 in whole numbers.
    gesture(rig, pad, {{147, 247}});
    EXPECT_EQ(rig.m_windows.m_log, (std::vector<std::string>{"palette.setColor 0.75 0.25 0.25 1 false",
                                                              "palette.setPanePosition 147 247", "palette.onShow"}));
    // Zero and not -1: the overlay is still in the viewer and merely transparent.
    EXPECT_EQ(rig.overlayOpacity(shown), 0.0f);
    EXPECT_FALSE(pad.enabled());
    // Local 46, 90 is on the ring, where an enabled pad would take the press and start to move.
    EXPECT_FALSE(pad.OnPenDown(rig.at(146, 290))) << "the ring ignores the pen while the palette is open";
    EXPECT_FALSE(pad.OnPenUp(rig.at(146, 290)));

    rig.m_windows.m_palette.onClose();
    EXPECT_TRUE(pad.enabled());
    EXPECT_EQ(rig.overlayOpacity(shown), 1.0f);
    // Nothing has emptied the action log since the rig was made, so this also shows that giving
    // the pad its first colour performs no change.
    EXPECT_EQ(rig.takeColourChanges(), 0) << "a tap changes no colour";
}

TEST(ColorPad, ATooolChangeOrHidingThePadClosesThePalette)
{
    const struct { const char* name; bool viaTool; bool enabledAfter; bool visibleAfter; } cases[] = {
        {"a tool disables the pad", true, false, true},
        {"the Window menu hides the pad", false, true, false},
    };
    for (const auto& c : cases) {
        // Each case has its own rig, whose destructor destroys the pad instance, so the pad
        // disabled by the first case does not reach the second.
        ColourPadRig rig;
        TpColorPad& pad = rig.shownPad(TpViewPoint(100, 200));
        gesture(rig, pad, {{147, 247}});
        ASSERT_TRUE(rig.m_windows.m_palette.isVisible()) << c.name;
        if (c.viaTool)
            pad.enable(false);
        else
            pad.toggle();
        EXPECT_FALSE(rig.m_windows.m_palette.isVisible()) << c.name;
        EXPECT_EQ(pad.enabled(), c.enabledAfter) << c.name;
        EXPECT_EQ(pad.visible(), c.visibleAfter) << c.name;
        // Disabling leaves the stored visibility as it was; toggle writes it.
        EXPECT_EQ(storedVisibility(), c.visibleAfter) << c.name;
    }
}

TEST(ColorPad, TheButtonHidesThePadAndStoresIt)
{
    ColourPadRig rig;
    TpColorPad& pad = rig.shownPad(TpViewPoint(100, 200));
    // Local 82, 84, the middle of the button, pressed and released in place.
    gesture(rig, pad, {{182, 284}});
    EXPECT_FALSE(pad.visible());
    EXPECT_FALSE(storedVisibility());
    EXPECT_EQ(rig.m_viewer->overlayCount(), 0);
    EXPECT_EQ(rig.m_viewer->colorPadImage(), nullptr);
}

TEST(ColorPad, ARingDragStoresThePlaceAtEveryStep)
{
    ColourPadRig rig;
    TpColorPad& pad = rig.shownPad(TpViewPoint(100, 100));
    pad.OnPenDown(rig.at(146, 190));
    // The pad moves as far as the pen has since the press at 146, 190: the second step is 14 to
    // the right and 5 up, so 100, 100 becomes 114, 105.
    const struct { float x, y; qoPoint stored; } steps[] = {{150, 190, {104, 100}}, {160, 195, {114, 105}}};
    for (const auto& s : steps) {
        pad.OnPenDrag(rig.at(s.x, s.y));
        rig.m_factory.advance(0.01);
        // Checked before the release, so the place has to be stored while the pen is still down.
        EXPECT_EQ(storedPosition(), s.stored);
        EXPECT_EQ(pad.indicator()->getPos(), TpViewPoint(s.stored.x, s.stored.y)) << "the disc goes along";
    }
    pad.OnPenUp(rig.at(160, 195));
}

TEST(ColorPad, AStoredPlaceIsShownInsideTheView)
{
    // The view is 800 × 600 points and the pad 95 × 95.
    const struct { const char* name; TpViewPoint stored, shown; } cases[] = {
        {"never placed", {192, 32767}, {192, 600 - 95 - 42}},
        {"partly out on the left", {-40, 100}, {0, 100}},
        {"partly out at the top", {300, 540}, {300, 600 - 95}},
        {"mostly out on the right", {760, 100}, {92, 100}},
    };
    for (const auto& c : cases) {
        ColourPadRig rig;
        // A pad out by less than half is pulled to the edge: x -40 becomes 0, and y 540 becomes
        // 600 - 95 = 505. At x 760 it is out by 760 + 95 - 800 = 55 points, more than half of 95,
        // and goes to x 92 with its y kept.
        TpColorPad& pad = rig.shownPad(c.stored);
        EXPECT_EQ(pad.getPos(), c.shown) << c.name;
        // The corrected place is written back, so the preference no longer holds the place the pad
        // was given.
        EXPECT_EQ(storedPosition(), (qoPoint{c.shown.x, c.shown.y})) << c.name;
    }
}

TEST(ColorPad, TheColourPaletteAndWindowLayoutResetsRestoreThePad)
{
    const struct { const char* name; unsigned type; bool resets; } cases[] = {
        {"brush palette", 1, false}, {"colour palette", 2, true}, {"window layout", 16, true}};
    for (const auto& c : cases) {
        ColourPadRig rig;
        TpColorPad& pad = rig.shownPad(TpViewPoint(300, 200));
        // The pad is hidden and away from its default place first, so that a reset has both
        // preferences to restore.
        pad.toggle();
        ASSERT_FALSE(storedVisibility());
        qoPersistentData::reset(qoPersistentData::PrefResetType(c.type), true);
        EXPECT_EQ(storedVisibility(), c.resets) << c.name;
        // The pad that already exists follows the reset at once, without being made again.
        EXPECT_EQ(pad.visible(), c.resets) << c.name;
        // Where a first start shows it, below the tool bar.
        EXPECT_EQ(storedPosition(), (c.resets ? qoPoint{192, 600 - 95 - 42} : qoPoint{300, 200})) << c.name;
    }
}

TEST(ColorPad, TheControllerPassesOnColoursOfOthersAndPostsThePadsOwn)
{
    ColourPadRig rig;
    TpColorPad& pad = rig.shownPad(TpViewPoint(100, 200));
    TpColorPadController* controller = TpColorPadController::theOne();
    const PaintColor green(0, 1, 0, 1);
    rig.m_windows.m_log.clear();
    // The second argument tells who made the change. The controller skips a change that carries
    // its own address, so the pad's colours do not come round to it again.
    controller->notifyColorChanged(green, controller);
    EXPECT_EQ(pad.indicator()->color(), PaintColor(0.75f, 0.25f, 0.25f, 1)) << "its own change comes back";
    EXPECT_TRUE(rig.m_windows.m_log.empty());
    int other = 0;
    // The variable serves by its address alone, as a sender that is not the controller.
    controller->notifyColorChanged(green, &other);
    EXPECT_EQ(pad.indicator()->color(), green);
    EXPECT_EQ(rig.m_windows.m_log, (std::vector<std::string>{"palette.setColor 0 1 0 1 false"}));

    // A luminance drag on the disc: one colour change, at release.
    rig.takeColourChanges();
    pad.OnPenDown(rig.at(147, 247));
    // The first drag is 270 - 247 = 23 points from the press, beyond the slop of 16 at this
    // density, so the press counts as a drag and not as a tap.
    for (float y : {270.0f, 290.0f}) {
        pad.OnPenDrag(rig.at(147, y));
        rig.m_factory.advance(0.01);
    }
    EXPECT_EQ(rig.takeColourChanges(), 0) << "none while dragging";
    pad.OnPenUp(rig.at(147, 290));
    EXPECT_EQ(rig.takeColourChanges(), 1);

    // A pick in the palette.
    rig.m_windows.m_palette.colorChanged.send(PaintColor(0, 0, 1, 1));
    // The pick arrives through the palette's signal and is performed at once, with no release to
    // wait for.
    EXPECT_EQ(rig.takeColourChanges(), 1);
    EXPECT_EQ(pad.indicator()->color(), PaintColor(0, 0, 1, 1));
}

TEST(ColorPad, PicturesOfThePadAtBothDensities)
{
    for (int scale : {1, 2}) {
        const std::string density = "@" + std::to_string(scale) + "x.png";
        {
            // The braces matter: with round brackets this line would declare a function taking a
            // float named scale. The block ends the rig, and with it the pad, before the next one
            // is made.
            ColourPadRig rig{float(scale)};
            TpColorPad& pad = rig.shownPad(TpViewPoint(100, 200), PaintColor(0.2f, 0.4f, 0.8f, 1));
            expectPicture(pad.stateImage(TpView::kViewNormal), "colour-pad" + density);
            EXPECT_EQ(rig.m_viewer->colorPadImage(), pad.stateImage(TpView::kViewNormal));

            // A luminance drag beyond the slop (16 points a density) and 100
            // points on: the old colour below, the new above.
            pad.OnPenDown(rig.at(147, 247));
            // At density 1 this is 264 - 247 = 17 points against a slop of 16, at density 2 it is
            // 280 - 247 = 33 against 32, so both just start the drag.
            pad.OnPenDrag(rig.at(147, 264.0f + 16 * float(scale - 1)));
            rig.m_factory.advance(0.01);
            pad.OnPenDrag(rig.at(147, 364.0f + 16 * float(scale - 1)));
            rig.m_factory.advance(0.01);
            // Taken before the release, while both colours are still on the disc.
            expectPicture(pad.stateImage(TpView::kViewNormal), "colour-pad-luminance-drag" + density);
            pad.OnPenUp(rig.at(147, 364));
        }
        {
            ColourPadRig rig{float(scale)};
            TpColorPad& pad = rig.shownPad(TpViewPoint(100, 200), PaintColor(0.2f, 0.4f, 0.8f, 1));
            pad.setShowRandomSymbol(true);
            expectPicture(pad.stateImage(TpView::kViewNormal), "colour-pad-random" + density);
        }
    }
}
