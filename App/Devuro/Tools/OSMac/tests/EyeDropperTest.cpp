// The eye dropper over a real engine canvas through the canvas view's pen
// routing and the shell's tools port: where it samples, the colour it takes,
// the key-held and the one-pick flows with their recorded colour choices,
// cancelling, the magnifier's timing and picture, and a turned canvas.

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <memory>
#include <string>
#include <vector>

#include "DocumentOnStack.h"
#include "LayerStackTransform.h"
#include "PaintColor.h"
#include "PaintManager.h"
#include "RecordedActions.h"
#include "TpActionTypes.h"
#include "TpBrushActions.h"
#include "TpDevuroToolManager.h"
#include "TpEyeDropper.h"
#include "TpEyeDropperTool.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpMacEyeDropper.h"
#include "TpPenEvent.h"
#include "TpQColorPickerWidget.h"
#include "TpServiceRegistry.h"
#include "TpToolClock.h"
#include "TpToolNeighbours.h"
#include "TpToolsAdapters.h"
#include "ToolsPort.h"
#include "ilVQMemoryImg.h"
#include "qoAction.h"
#include "qoActionFactory.h"
#include "qoActionList.h"
#include "qoDictionary.h"
#include "qoValue.h"
#include "qoPlaybackManager.h"
#include "qoTimer.h"
#include "qoUserPreferenceTypes.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

// With x below 64 and y below 48 the pattern's 4 * x and 5 * y peak at 252 and 235, so every
// component fits a byte without wrapping.
constexpr int kWidth = 64, kHeight = 48;
constexpr int kBrushTool = 0;
constexpr int kEyeDropperTool = 7;

// The displayed pixel at (x, y): red and green tell the place, blue is never
// 0 so that an unread pixel of a sample (black) shows; (1, 1) is white and
// (2, 2) has every component 0 but blue.
struct Rgb
{
    int r, g, b;
};

// The single source of truth for the tests: paintPattern() writes these values into the layer, and
// colourOf() turns the same values into the colours the tests expect.
Rgb patternAt(int x, int y)
{
    if (x == 1 && y == 1)
        return {255, 255, 255};
    if (x == 2 && y == 2)
        return {0, 0, 1};
    return {4 * x, 5 * y, 200};
}

// Divides each byte by 255, so 255 gives exactly 1 and 0 exactly 0; alpha is fixed at 1, as the
// pattern is painted opaque.
PaintColor colourOf(const Rgb& p)
{
    return PaintColor(float(p.r) / 255.0f, float(p.g) / 255.0f, float(p.b) / 255.0f, 1.0f);
}

// Time stands still until a test writes m_now, so the delay for a tablet pen can be checked at
// exact moments without waiting.
class HandClock : public TpToolClock
{
public:
    double seconds() override { return m_now; }
    double m_now = 0;
};

// The colour windows and the statistics as the dropper reaches them.
class ColourWindows : public TpToolNeighbours
{
public:
    // Pushes, pops, palette and pad calls share one log, so a test can check their order across
    // both kinds of window and not just their number.
    void pushEyeDropperButton(bool system) override { m_log.push_back(system ? "push system" : "push editor"); }
    void popEyeDropperButton(bool system) override { m_log.push_back(system ? "pop system" : "pop editor"); }
    void colorEditorPreviewColor(const PaintColor& colour) override { m_previews.push_back(colour); }
    void colorEditorRestorePreColor() override { ++m_restores; }
    bool isColorPaletteVisible() override { return m_paletteVisible; }
    void closeColorPalette() override
    {
        // Clears the flag as a real window would, so that isColorPaletteVisible() answers false
        // afterwards.
        m_paletteVisible = false;
        m_log.push_back("close palette");
    }
    bool isPalettePickingBackground() override { return m_pickingBackground; }
    void paletteTakeColor(const PaintColor& colour) override { m_paletteColours.push_back(colour); }
    void finishPaletteBackgroundPick() override { m_log.push_back("finish background"); }
    void setColorPadEnabled(bool enabled) override { m_log.push_back(enabled ? "pad on" : "pad off"); }
    void magnifierShown() override { ++m_magnifiers; }

    std::vector<std::string> m_log;
    std::vector<PaintColor> m_previews, m_paletteColours;
    int m_restores = 0, m_magnifiers = 0;
    bool m_paletteVisible = false, m_pickingBackground = false;
};

class EyeDropper : public ::testing::Test
{
protected:
    EyeDropper()
    {
        PaintCore.SetCurrentLayerStack(m_canvas.stack());
        paintPattern();
        TpDevuroToolManager::resetForTests();
        registerToolsAdapters(TpServiceRegistry::theOne());
        TpToolNeighbours::install(&m_windows);
        TpToolClock::install(&m_clock);
        m_view.setDocument(&m_canvas.document(), false, false);
        qoPlaybackManager::instance()->startRecording();
        tools();
    }
    // The tool manager is reset first, while the windows and the clock it may still call are
    // installed. Both are then uninstalled because they are members of this fixture and die right
    // after this body; a pointer left behind would dangle into the next test.
    ~EyeDropper() override
    {
        TpDevuroToolManager::resetForTests();
        TpToolClock::install(nullptr);
        TpToolNeighbours::install(nullptr);
        TpServiceRegistry::theOne().clear();
        qoPlaybackManager::instance()->stopRecording();
        destroyRecordedActions();
    }

    // The layer holds the pattern, and the whole canvas is shown anew.
    void paintPattern()
    {
        ilImage* layer = PaintCore.GetCurrentLayerImage(m_canvas.stack());
        ASSERT_NE(layer, nullptr);
        std::vector<unsigned char> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Rows are written from y = 0 upwards in x-first order with four bytes a pixel, so
                // pixel (x, y) starts at byte 4 * (y * 64 + x).
                const Rgb p = patternAt(x, y);
                pixels.insert(pixels.end(), {(unsigned char)p.r, (unsigned char)p.g, (unsigned char)p.b, 255});
            }
        layer->setSubTile3D(0, 0, 0, kWidth, kHeight, 1, pixels.data(), 0, 0, 0, kWidth, kHeight, 1, nullptr);
        // The layer was written directly, so the changed region has to be reported before the
        // shown image is fetched. The dropper samples that shown image, not the layer.
        PaintCore.DamageRegion(ilTile(0, 0, 0, kWidth, kHeight, 1), m_canvas.stack());
        ilVQMemoryImg* shown = PaintCore.GetUpdateImage(m_canvas.stack(), false);
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->getSize().x, kWidth);
    }

    TpDevuroToolManager& tools() { return *TpDevuroToolManager::instance(); }
    TpEyeDropperTool& tool() { return *dynamic_cast<TpEyeDropperTool*>(tools().getTool(kEyeDropperTool)); }
    // Null while no pick runs, since a dynamic_cast of a null dropper gives null. Tests may call
    // through it only after a pick has been started.
    TpMacEyeDropper* picker() { return dynamic_cast<TpMacEyeDropper*>(tool().dropper()); }
    ToolsPort& port() { return tpPort<ToolsPort>(); }
    // Gives -1 when there is no active tool, which matches neither of the tool numbers above.
    int activeTool() { return tools().activeTool() ? int(tools().activeTool()->getToolName()) : -1; }

    static TpPenEvent pen(float x, float y, TpPenEvent::InputDeviceType device = TpPenEvent::kInputMouse)
    {
        return TpPenEvent(x, y, 0.5f, 0, 90, 0, 0, device, 1);
    }
    void press(float x, float y, TpPenEvent::InputDeviceType device = TpPenEvent::kInputMouse)
    {
        m_view.onPenDown(pen(x, y, device));
    }
    void dragTo(float x, float y, TpPenEvent::InputDeviceType device = TpPenEvent::kInputMouse)
    {
        m_view.onPenDrag(pen(x, y, device));
    }
    void release(float x, float y) { m_view.onPenUp(pen(x, y)); }

    // The key-held pick, as the command manager starts it.
    void holdColorPickerKey()
    {
        // The tool is made active before its pick state is reset and the pick started. This flow
        // does not set finish-on-pen-up, so the pick goes on over several pen ups until
        // finishEyeDropper() or cancelEyeDropper().
        port().activateMomentaryTool(kEyeDropperTool);
        port().resetEyeDropperPickState();
        port().pickColor();
    }
    // A colour window's eye-dropper button: one pick, ended by the pen up.
    void pushEyeDropperButton()
    {
        // The flag is set between activating the tool and starting the pick, so that the pick
        // already knows at its first pen up that it has to end there.
        tools().activateTool(kEyeDropperTool);
        tool().setFinishOnPenUp(true);
        tool().pickColor();
    }

    // The colours of the recorded colour choices, in order.
    std::vector<PaintColor> chosenColours()
    {
        // Walks everything recorded since the fixture was built and skips actions of other types
        // through the failed cast. The list is not emptied between the cases of one test, so such
        // tests compare counts before and after.
        std::vector<PaintColor> colours;
        qoActionList& recorded = qoPlaybackManager::instance()->getActions();
        for (int i = 0; i < recorded.numItems(); ++i)
            if (auto* change = dynamic_cast<TpChangeColorAction*>(recorded.at(i)))
                colours.push_back(change->colour());
        return colours;
    }

    // Members are destroyed in reverse order, so the view goes before the canvas whose document it
    // shows. Moving m_canvas below m_view would leave the view with a dead document during
    // teardown.
    DocumentOnStack m_canvas{kWidth, kHeight};
    TpHeadlessRazereVivaController m_view{kWidth, kHeight};
    ColourWindows m_windows;
    HandClock m_clock;
};

// Traces the rounding: 10.4 and 10.45 both round to 10, so the drag between them previews nothing,
// while 10.6 rounds to 11 and gives the second preview. The pen up then records just the last
// sampled colour.
TEST_F(EyeDropper, SamplesAtTheRoundedViewPointAndOnlyWhenItMoves)
{
    holdColorPickerKey();
    press(10.4f, 10.4f);
    ASSERT_EQ(m_windows.m_previews.size(), 1u);
    EXPECT_EQ(m_windows.m_previews.back(), colourOf(patternAt(10, 10)));
    dragTo(10.45f, 10.45f);
    EXPECT_EQ(m_windows.m_previews.size(), 1u) << "the same rounded point samples nothing new";
    dragTo(10.6f, 10.6f);
    ASSERT_EQ(m_windows.m_previews.size(), 2u);
    EXPECT_EQ(m_windows.m_previews.back(), colourOf(patternAt(11, 11)));
    release(10.6f, 10.6f);
    EXPECT_EQ(chosenColours(), std::vector<PaintColor>{colourOf(patternAt(11, 11))});
}

// The two special pixels cover the ends of the range: 255 must come out as exactly 1 and 0 as
// exactly 0, with no rounding error allowed.
TEST_F(EyeDropper, ComponentsAreExactAndAlphaIsAlwaysOne)
{
    holdColorPickerKey();
    press(1, 1);
    release(1, 1);
    press(2, 2);
    release(2, 2);
    const std::vector<PaintColor> colours = chosenColours();
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0], PaintColor(1, 1, 1, 1));
    EXPECT_EQ(colours[1].r, 0.0f);
    EXPECT_EQ(colours[1].g, 0.0f);
    EXPECT_EQ(colours[1].a, 1.0f);
}

// Takes the recorded action apart into its property dictionary and builds a new one from it
// through the factory, which finds the type by the name "ChangeColor". This relies on the action
// types having been registered when the program's statics were set up.
TEST_F(EyeDropper, ARecordedPickReplaysToTheSameColour)
{
    holdColorPickerKey();
    press(13, 17);
    release(13, 17);
    qoActionList& recorded = qoPlaybackManager::instance()->getActions();
    auto* change = dynamic_cast<TpChangeColorAction*>(recorded.at(recorded.numItems() - 1));
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->stringName(), "ChangeColor");
    // The owner holds the dictionary until the test ends, so it outlives the createAction() call
    // that reads it through a plain pointer.
    qoValueOwner<qoDictionary> properties(change->properties());
    qoAction* replayed = qoActionFactory::instance()->createAction("ChangeColor", properties.get(), {});
    ASSERT_NE(replayed, nullptr);
    EXPECT_EQ(dynamic_cast<TpChangeColorAction*>(replayed)->colour(), colourOf(patternAt(13, 17)));
    // The replayed action was never handed to the recorder, so nothing else releases it.
    qoAction::destroy(replayed);
}

// The press at (20, 20) does sample a valid colour. The drag to x = 69, five past the 64-pixel
// canvas, must drop it again, or the pen up would record a colour the pen had already left.
TEST_F(EyeDropper, ThePenOverTheMarginTakesNoColour)
{
    holdColorPickerKey();
    press(20, 20);
    dragTo(float(kWidth) + 5, 20);
    release(float(kWidth) + 5, 20);
    EXPECT_TRUE(chosenColours().empty()) << "the last sample was off the image";
    EXPECT_FALSE(picker()->hasColor());
}

// Two pen ups record one colour each, and finishing applies the last one again, hence three
// choices from two picks. Nothing is restored, because a colour was taken.
TEST_F(EyeDropper, TheKeyHeldOverTwoPicksAndReleased)
{
    holdColorPickerKey();
    EXPECT_TRUE(port().isEyeDropperExecuting());
    press(5, 5);
    release(5, 5);
    press(30, 20);
    release(30, 20);
    ASSERT_TRUE(port().isEyeDropperExecuting()) << "the pick survives the pen ups";
    port().finishEyeDropper();
    const std::vector<PaintColor> expected = {colourOf(patternAt(5, 5)), colourOf(patternAt(30, 20)),
                                              colourOf(patternAt(30, 20))};
    EXPECT_EQ(chosenColours(), expected);
    EXPECT_EQ(activeTool(), kBrushTool);
    EXPECT_FALSE(tools().hasMomentaryTool());
    EXPECT_EQ(tool().dropper(), nullptr);
    EXPECT_EQ(m_windows.m_restores, 0);
}

// The colour is recorded twice since two steps apply it: the pen up takes it, and the finish that
// the pen up sets off applies it once more.
TEST_F(EyeDropper, AButtonPickEndsAtThePenUpAndAppliesTheColourTwice)
{
    m_windows.m_paletteVisible = true;
    // Building the fixture may already have logged pad calls, so the log is emptied to compare it
    // as a whole.
    m_windows.m_log.clear();
    pushEyeDropperButton();
    EXPECT_EQ(m_windows.m_log, (std::vector<std::string>{"pad off", "push editor", "close palette", "pad on"}))
        << "the brush gives the colour pad up, the eye dropper takes it";
    press(8, 9);
    release(8, 9);
    EXPECT_EQ(chosenColours(), std::vector<PaintColor>(2, colourOf(patternAt(8, 9))));
    EXPECT_EQ(activeTool(), kBrushTool);
    // The brush takes the colour pad back last.
    EXPECT_EQ(std::vector<std::string>(m_windows.m_log.end() - 3, m_windows.m_log.end()),
              (std::vector<std::string>{"pad off", "pop editor", "pad on"}));
}

// Both cases run on one fixture. A cancel while the pen is down has only previewed a colour, so
// the earlier one is restored once; after a pen up the taken colour stays and nothing is restored.
TEST_F(EyeDropper, CancellingRestoresThePreviousColourOnlyWhenNoneWasTaken)
{
    const struct
    {
        const char* name;
        bool penUpFirst;
        int restores;
        size_t chosen;
    } cases[] = {
        {"cancelled while pressed", false, 1, 0},
        {"cancelled after a pen up took a colour", true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_windows.m_restores = 0;
        holdColorPickerKey();
        press(12, 12);
        if (c.penUpFirst)
            release(12, 12);
        // Counted right before the cancel, so that a colour taken by the pen up is not mistaken
        // for one taken by the cancel.
        const size_t before = chosenColours().size();
        port().cancelEyeDropper();
        EXPECT_EQ(m_windows.m_restores, c.restores);
        EXPECT_EQ(chosenColours().size() - before, 0u) << "a cancel takes no colour";
        EXPECT_EQ(activeTool(), kBrushTool);
        EXPECT_FALSE(port().isEyeDropperExecuting());
        // The pen still comes up after the cancel in the first case. That late pen up must record
        // nothing, which the total of one after the loop proves: none from the first case and one
        // from the second.
        if (!c.penUpFirst)
            release(12, 12);
    }
    EXPECT_EQ(chosenColours().size(), 1u);
}

// While the palette picks a background, both applications of the colour, at the pen up and at the
// finish, go to the palette. No colour choice is recorded, so the brush colour stays as it was.
TEST_F(EyeDropper, ThePaletteChoosingABackgroundTakesThePickedColour)
{
    m_windows.m_pickingBackground = true;
    pushEyeDropperButton();
    press(3, 4);
    release(3, 4);
    EXPECT_TRUE(chosenColours().empty());
    EXPECT_EQ(m_windows.m_paletteColours, std::vector<PaintColor>(2, colourOf(patternAt(3, 4))));
    // The last entry is the brush's "pad on", so the finish call is looked for one place before
    // it.
    EXPECT_EQ(m_windows.m_log[m_windows.m_log.size() - 2], "finish background") << "then the brush takes the pad";
}

TEST_F(EyeDropper, TheMagnifierShowsAfterTheMouseIsHeldAndHidesTheCursor)
{
    holdColorPickerKey();
    press(20, 20);
    ASSERT_NE(picker()->showTimer(), nullptr);
    EXPECT_TRUE(picker()->showTimer()->isRunning());
    EXPECT_EQ(picker()->showTimer()->interval(), 200u);
    EXPECT_FALSE(picker()->isMagnifierShown());
    // Fires the timer by hand through its id, so the test does not wait the 200 ms or need a
    // running event loop.
    qoTimer::handleTimerCallback(picker()->showTimer()->id());
    ASSERT_TRUE(picker()->isMagnifierShown());
    EXPECT_EQ(m_windows.m_magnifiers, 1);
    ASSERT_NE(picker()->pickerWidget(), nullptr);
    EXPECT_TRUE(picker()->pickerWidget()->isVisible());
    // 136 is 17 sampled pixels times the 8 points each is enlarged to.
    EXPECT_EQ(picker()->pickerWidget()->size(), QSize(136, 136));
    EXPECT_FALSE(picker()->pickerWidget()->picture().isNull()) << "showing samples into the magnifier";
    // Qt keeps override cursors on a stack and returns null only when it is empty. The null checks
    // below therefore also show that each cursor set was taken off again, and that finishing after
    // the magnifier has hidden leaves the stack empty.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    release(20, 20);
    EXPECT_FALSE(picker()->isMagnifierShown());
    EXPECT_FALSE(picker()->pickerWidget()->isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the cursor is back after the pen up";
    port().finishEyeDropper();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// With the press at 10 s, the drag at 10.15 s is 0.15 s in and too early, and the one at 10.25 s
// is past the 0.2 s limit. That second drag repeats the point (21, 20), so the time has to be
// checked even when the pen has not moved to a new pixel.
TEST_F(EyeDropper, ATabletPenShowsTheMagnifierAtTheFirstDragAfterAFifthOfASecond)
{
    const TpPenEvent::InputDeviceType stylus = TpPenEvent::kInputStylus;
    holdColorPickerKey();
    m_clock.m_now = 10;
    press(20, 20, stylus);
    EXPECT_EQ(picker()->showTimer(), nullptr) << "no timer for a tablet pen";
    m_clock.m_now = 10.15;
    dragTo(21, 20, stylus);
    EXPECT_FALSE(picker()->isMagnifierShown());
    m_clock.m_now = 10.25;
    EXPECT_FALSE(picker()->isMagnifierShown()) << "only a drag shows it";
    dragTo(21, 20, stylus);
    EXPECT_TRUE(picker()->isMagnifierShown());
    release(21, 20);
    port().cancelEyeDropper();
}

// Switching to the brush in the middle of a press has to end the running pick and clear the active
// flag, or the next pick could not start. The colour under the abandoned press at (6, 6) must not
// appear among the choices.
TEST_F(EyeDropper, APickLeftRunningByAnotherToolEndsSoTheNextPickStarts)
{
    pushEyeDropperButton();
    press(6, 6);
    ASSERT_NE(picker(), nullptr);
    tools().activateTool(kBrushTool);
    EXPECT_EQ(tool().dropper(), nullptr);
    EXPECT_FALSE(tool().isActiveFlagSet());
    pushEyeDropperButton();
    EXPECT_NE(tool().dropper(), nullptr) << "a new pick starts";
    press(7, 7);
    release(7, 7);
    EXPECT_EQ(chosenColours(), std::vector<PaintColor>(2, colourOf(patternAt(7, 7))));
}

// Row 0 of the sample is its top while canvas y grows upwards, so y is flipped. For 17 x 17 about
// (32, 24) the reach is 8 each way: sample pixel (0, 0) is canvas (24, 32), and (16, 16) is canvas
// (40, 16).
TEST_F(EyeDropper, TheMagnifierSampleIsTheAreaUprightAsTheUserSeesIt)
{
    ilVQMemoryImg* image = PaintCore.GetUpdateImage(m_canvas.stack(), false);
    // Alpha is masked off in the comparisons below, which leaves only the three colour components
    // to match.
    const auto argbOf = [](const Rgb& p) { return qRgb(p.r, p.g, p.b); };

    const QImage upright = TpMacEyeDropper::getImageSubTile(image, 32, 24, 17, 17).toImage();
    ASSERT_EQ(upright.size(), QSize(17, 17));
    // Row 0 is the top as shown: image rows run upwards.
    EXPECT_EQ(upright.pixel(8, 8) & 0xffffff, argbOf(patternAt(32, 24)) & 0xffffff);
    EXPECT_EQ(upright.pixel(0, 0) & 0xffffff, argbOf(patternAt(24, 32)) & 0xffffff);
    EXPECT_EQ(upright.pixel(16, 16) & 0xffffff, argbOf(patternAt(40, 16)) & 0xffffff);

    // Works on a copy: the angle is changed, the matrix rebuilt from it, and only then is the
    // transform handed back to the stack.
    LayerStackTransform turned = *PaintCore.GetLayerStackTransform(m_canvas.stack());
    turned.m_angle = 30;
    turned.RegenMatrix();
    PaintCore.SetLayerStackTransform(turned, m_canvas.stack());
    // A 17 x 17 square turned by 30 degrees spans 17 * (cos 30 + sin 30), about 23.2 pixels, so
    // reading just 17 x 17 would leave the corners empty. The centre pixel is the pivot and keeps
    // its colour.
    const QImage rotated = TpMacEyeDropper::getImageSubTile(image, 32, 24, 17, 17).toImage();
    ASSERT_EQ(rotated.size(), QSize(17, 17));
    EXPECT_EQ(rotated.pixel(8, 8) & 0xffffff, argbOf(patternAt(32, 24)) & 0xffffff);
    // The area read is wide enough (23 x 23) that the turned corners are
    // canvas, not the black of an unread pixel.
    for (int y : {0, 16})
        for (int x : {0, 16})
            EXPECT_NE(rotated.pixel(x, y) & 0xffffff, 0u) << x << ", " << y;
}

TEST_F(EyeDropper, TheMagnifierEnlargesEachSampledPixelToAnEightPixelBlock)
{
    holdColorPickerKey();
    ilVQMemoryImg* image = PaintCore.GetUpdateImage(m_canvas.stack(), false);
    const QPixmap sample = TpMacEyeDropper::getImageSubTile(image, 32, 24, 17, 17);
    const QImage pixels = sample.toImage();
    // At view scale 2 the magnifier has twice the pixels: a block is 8
    // points, 16 pixels.
    for (int viewScale : {1, 2}) {
        SCOPED_TRACE(viewScale);
        const QPixmap magnifier = picker()->generateMagnifierPixmap(sample, 1.0, viewScale);
        EXPECT_EQ(magnifier.size(), QSize(136 * viewScale, 136 * viewScale));
        EXPECT_EQ(magnifier.devicePixelRatio(), viewScale);
        const QImage blocks = magnifier.toImage();
        // The scanned square runs from 40 to 96 points about the centre at 68. Its corners lie
        // about 28 * 1.41 = 39.6 points out, well inside the circle. At view scale 1, x = 40 falls
        // in sampled pixel 40 / 8 = 5.
        const int block = 8 * viewScale;
        // Inside the circle of radius 60 every point shows its sampled pixel.
        for (int y = 40 * viewScale; y < 96 * viewScale; y += 3)
            for (int x = 40 * viewScale; x < 96 * viewScale; x += 3)
                ASSERT_EQ(blocks.pixel(x, y), pixels.pixel(x / block, y / block)) << x << ", " << y;
        EXPECT_EQ(qAlpha(blocks.pixel(0, 0)), 0) << "outside the circle";

        const QString stored = QString(TOOLS_MAC_TEST_DATA) + QString("/magnifier@%1x.png").arg(viewScale);
        // A missing reference picture is written from the current result, and the test still
        // fails, so a fresh picture cannot pass unseen. Deleting the stored file is thus the way
        // to renew it after a wanted change.
        if (!QFile::exists(stored)) {
            blocks.save(stored);
            ADD_FAILURE() << "written " << stored.toStdString() << ": look at it and keep it";
            continue;
        }
        // Both are brought to one pixel format, since QImage treats images of different formats as
        // unequal even when they look the same.
        EXPECT_EQ(blocks.convertToFormat(QImage::Format_ARGB32), QImage(stored).convertToFormat(QImage::Format_ARGB32));
    }
    port().cancelEyeDropper();
}

} // namespace
