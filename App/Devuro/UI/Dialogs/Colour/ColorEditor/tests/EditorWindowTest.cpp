/*
 * Drives the colour editor window and its controller against a headless canvas and checks what the
 * user would see, what reaches the canvas and how many actions are recorded. Input arrives as
 * mouse events on the wheel, as signals emitted by hand, or as the notifications the controller
 * gets from outside. Tests call shown() first, because the window's parts are made by the first
 * onShow(), and forget() before the step whose actions they count. The dialog manager, the
 * presets, the tool manager and the playback manager are shared by the whole program, so tests set
 * or reset the state they depend on. The last test also rebuilds recorded actions from their
 * properties and replays them.
 */
#include <memory>

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "TpBrushActions.h"
#include "TpColorSliders.h"
#include "TpDevuroToolManager.h"
#include "TpEyeDropperTool.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpModelessDialogManager.h"
#include "TpQColorBuffer.h"
#include "TpQColorBufferItem.h"
#include "TpQColorEditorWindow.h"
#include "TpQColorEditorWindowController.h"
#include "TpQColorSpace.h"
#include "TpQComboBox.h"
#include "TpQEditorColorPresets.h"
#include "TpQColorGroup.h"
#include "TpQEnhanceColorWheel.h"
#include "TpQParameterWidget.h"
#include "TpQScrollArea.h"
#include "TpQtColorWheel.h"
#include "LoadedRecording.h"
#include "ManualActionClock.h"
#include "StandInMessagePump.h"
#include "TpActionTypes.h"
#include "TpCanvasNeighbours.h"
#include "TpQColorItem.h"
#include "TpViewActionNeighbours.h"
#include "qoActionFactory.h"
#include "qoActionList.h"
#include "qoPlaybackStats.h"
#include "qoPersistentData.h"
#include "qoPlaybackManager.h"
#include "qoDictionary.h"
#include "qoValue.h"

namespace {

// Compared at 8 bits: the wheel and the sliders hold the colour otherwise.
QString hex(const QColor& c)
{
    return c.name(QColor::HexArgb);
}

// QColor's equality also compares the colour model, so an HSL colour differs from the same colour
// in RGB. Hence the toRgb() here and on the colours the tests compare with this one.
QColor rgb(const PaintColor& c)
{
    return QColor::fromRgbF(c.r, c.g, c.b, c.a).toRgb();
}

// A canvas, the window and its controller, with the actions they post
// counted at the playback manager.
class EditorWindow : public testing::Test
{
protected:
    // The stored settings and the canvas values are put in place before a test first shows the
    // window, since that show is what loads them. The jitter of 12.9 has a fraction on purpose:
    // the first test checks that it arrives as 12.
    EditorWindow()
    {
        TpModelessDialogManager::theOne().setColorSpaceOpen(true);
        TpModelessDialogManager::theOne().setColorSpaceMode(1);
        TpQEditorColorPresets::theOne()->reset();
        m_canvas->setLastColor(PaintColor(0.2f, 0.4f, 0.6f, 1));
        m_canvas->setInitialColorJitterH(12.9f);
        m_window.setController(&m_controller);
        qoPlaybackManager::instance()->startRecording();
    }
    ~EditorWindow() override
    {
        qoPlaybackManager::instance()->stopRecording();
        m_window.hide();
    }

    // Counts the actions recorded since the last forget(). The manager's list is shared and is not
    // emptied here, so only the difference from m_seen means anything.
    int actions() { return qoPlaybackManager::instance()->getActions().numItems() - m_seen; }
    void forget() { m_seen = qoPlaybackManager::instance()->getActions().numItems(); }
    // The first show loads the canvas into the editor; forget() then sets the count to zero, so a
    // test sees its own actions only.
    void shown()
    {
        m_controller.onShow();
        forget();
    }
    QColor canvasColour() { return rgb(m_canvas->getCurrentColor()); }
    TpQtColorWheel* wheel() { return m_window.colorWheel()->wheel(); }
    // Leaves the button down, so that a test can look at the state in mid-drag and send the
    // release itself. The move is built by hand to carry the left button as held, and sendEvent()
    // delivers it before returning.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(wheel(), Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent e(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(wheel(), &e);
    }

    // The declaration order matters: the canvas is built before the window and outlives it, and
    // the controller, which holds the window's address, is destroyed before the window.
    std::unique_ptr<TpHeadlessRazereVivaController> m_canvas = std::make_unique<TpHeadlessRazereVivaController>(400, 300);
    TpQColorEditorWindow m_window;
    TpQColorEditorWindowController m_controller{&m_window};
    int m_seen = 0;
};

TEST_F(EditorWindow, BeforeTheFirstShowNothingChangesAndTheFirstShowLoadsTheCanvas)
{
    // A recognisable size is stored first, so that storeFrameInfo() below would be caught if it
    // wrote the frame of a window not yet shown.
    TpModelessDialogManager::theOne().setColorEditorSize(0x7fff, 0x7fff);
    m_controller.notifyColorChanged(PaintColor(1, 0, 0, 1), nullptr);
    m_controller.notifyColorJittersChanged(5, 5, 5, nullptr);
    m_window.setColor(QColor(0, 0, 255));
    m_window.openColorSpace(false);
    m_window.ScrollEnd();
    m_controller.storeFrameInfo();
    EXPECT_EQ(m_window.colorWheel(), nullptr);
    EXPECT_EQ(actions(), 0);
    int w = 0, h = 0;
    TpModelessDialogManager::theOne().getColorEditorSize(w, h);
    EXPECT_EQ(QSize(w, h), QSize(0x7fff, 0x7fff)) << "a window never shown stores no frame";
    // The calls above included openColorSpace(false), so the open state is stored again for the
    // show that follows.
    TpModelessDialogManager::theOne().setColorSpaceOpen(true);
    m_controller.onShow();
    ASSERT_NE(m_window.colorWheel(), nullptr);
    EXPECT_EQ(m_window.colorWheel()->getColor().toRgb(), canvasColour());
    // Truncation gives 12 where rounding would give 13. The jitter that is not zero also makes the
    // Randomize page the current one.
    EXPECT_EQ(m_window.colorSpace()->currentSpace(), TpQColorSpace::kRandomizePage) << "12.9 arrives as 12";
    EXPECT_EQ(m_window.colorSpace()->jitterTriple().red(), 12);
    EXPECT_EQ(actions(), 0);
    EXPECT_TRUE(TpModelessDialogManager::theOne().getColorEditorVisible());

    // The canvas is changed directly, without telling the editor. If the second show loaded the
    // canvas again, the wheel would turn green.
    m_canvas->setLastColor(PaintColor(0, 1, 0, 1));
    m_controller.hide();
    m_controller.onShow();
    EXPECT_NE(m_window.colorWheel()->getColor().toRgb(), QColor(0, 255, 0)) << "the second show keeps what it showed";
}

TEST_F(EditorWindow, AWheelDragPostsOneActionAtTheReleaseAndTheStripFollows)
{
    shown();
    const QColor before = m_window.colorBuffer()->left()->color().toRgb();
    // The drag starts 20 pixels below the diamond's white point and ends on it. Until the release
    // the right half of the strip shows the new colour, the left half keeps the old one, and
    // nothing is recorded.
    drag(QPoint(101, 49 + 20), QPoint(101, 49));
    EXPECT_EQ(actions(), 0);
    EXPECT_EQ(m_window.colorBuffer()->right()->color().toRgb(), QColor(255, 255, 255));
    EXPECT_EQ(m_window.colorBuffer()->left()->color().toRgb(), before);
    QTest::mouseRelease(wheel(), Qt::LeftButton, Qt::NoModifier, QPoint(101, 49));
    EXPECT_EQ(actions(), 1);
    EXPECT_EQ(canvasColour(), QColor(255, 255, 255));
    EXPECT_EQ(m_window.colorBuffer()->left()->color().toRgb(), QColor(255, 255, 255));
}

TEST_F(EditorWindow, ASliderDragPostsOneActionAtTheRelease)
{
    shown();
    m_window.colorSpace()->setCurrentSpace(TpQColorSpace::kRGBPage);
    forget();
    TpQParameterWidget* red = m_window.colorSpace()->rgbSliders()->slider(0);
    // The signals are emitted by hand in the order of a real drag: pressed, three values,
    // released. The values 10 and 90 must leave no action behind; only the 200 held at the release
    // reaches the canvas.
    emit red->sliderPressed();
    for (float v : {10.f, 90.f, 200.f}) {
        red->setValue(v);
        emit red->parameterValueChanged();
    }
    EXPECT_EQ(actions(), 0);
    emit red->sliderReleased();
    EXPECT_EQ(actions(), 1);
    EXPECT_EQ(canvasColour().red(), 200);
}

TEST_F(EditorWindow, AColourFromOutsideIsShownAndPostsNothingAlsoInRandomize)
{
    shown();
    for (int page : {TpQColorSpace::kHSLPage, TpQColorSpace::kRandomizePage}) {
        // A jitter of 30 goes with the Randomize page and a jitter of 0 with the HSL page, so the
        // check on the page further down also shows that the incoming colour left the jitter
        // alone.
        m_controller.notifyColorJittersChanged(page == TpQColorSpace::kRandomizePage ? 30 : 0, 0, 0, nullptr);
        m_window.colorSpace()->setCurrentSpace(page);
        forget();
        // The controller is named as the originator, and the colour must still be shown. The green
        // of 0.5 is 127.5 on the scale of 255 and is expected as 128.
        m_controller.notifyColorChanged(PaintColor(1, 0.5f, 0, 1), &m_controller);
        EXPECT_EQ(actions(), 0) << page;
        EXPECT_EQ(hex(m_window.colorWheel()->getColor().toRgb()), hex(QColor(255, 128, 0))) << page;
        EXPECT_EQ(hex(m_window.colorBuffer()->getCurrentColor().toRgb()), hex(QColor(255, 128, 0))) << page;
        EXPECT_EQ(hex(m_window.colorSpace()->rgbSliders()->getColor().toRgb()), hex(QColor(255, 128, 0))) << page;
        EXPECT_EQ(m_window.colorSpace()->currentSpace(), page) << "the jitter stays";
        // Blue is shown between the passes, since the second pass would otherwise find the orange
        // already there and prove nothing.
        m_controller.notifyColorChanged(PaintColor(0, 0, 1, 1), nullptr);
    }
}

TEST_F(EditorWindow, ColoursAreSnappedAndJittersClampedOnTheWayOut)
{
    shown();
    // Starts from a known black and drops its action, so that the next count belongs to setColor()
    // alone.
    m_controller.onColorEditorChangedColor(PaintColor(0, 0, 0, 1));
    forget();
    // QColor keeps 16 bits for a channel, so 0.00005 is held as 3 of 65535 and 0.99995 as 65532.
    // Neither is an exact 0 or 1 yet; the exact values expected in the action come from the
    // snapping on the way out.
    m_window.setColor(QColor::fromRgbF(0.00005, 0.99995, 0.5));
    ASSERT_EQ(actions(), 1);
    auto* posted = dynamic_cast<TpChangeColorAction*>(qoPlaybackManager::instance()->getActions().at(
        qoPlaybackManager::instance()->getActions().numItems() - 1));
    ASSERT_NE(posted, nullptr);
    EXPECT_EQ(posted->colour().r, 0.f);
    EXPECT_EQ(posted->colour().g, 1.f);

    forget();
    // Each argument lies outside its range: the hue jitter of 200 is cut to 180, the saturation
    // jitter of -5 is raised to 0 and the lightness jitter of 150 is cut to 100.
    m_window.colorRandomChanged(200, -5, 150);
    ASSERT_EQ(actions(), 1);
    EXPECT_EQ(m_canvas->initialColorJitterH(), 180);
    EXPECT_EQ(m_canvas->initialColorJitterS(), 0);
    EXPECT_EQ(m_canvas->initialColorJitterL(), 100);
}

TEST_F(EditorWindow, TheSameColourHeldAsHslOrRgbPostsOnce)
{
    shown();
    const QColor colour(40, 80, 120);
    m_window.setColor(colour);
    forget();
    // The same colour in HSL is unequal to the RGB one by QColor's own comparison. The action of
    // the first call is already forgotten, so the count covers this call alone.
    m_window.setColor(colour.toHsl());
    EXPECT_EQ(actions(), 1) << "posted again as equal, not redistributed as new";
}

TEST_F(EditorWindow, ScrollEndSnapsToWholeRows)
{
    shown();
    QScrollBar* bar = m_window.scrollArea()->verticalScrollBar();
    // A range wide enough for the values below, which the bar would otherwise clamp before
    // ScrollEnd() sees them.
    bar->setRange(0, 1000);
    struct Case {
        int value, snapped;
    } cases[] = {{50, 34}, {51, 68}, {0, 0}, {68, 68}};
    for (const Case& c : cases) {
        bar->setValue(c.value);
        m_window.ScrollEnd();
        EXPECT_EQ(bar->value(), c.snapped) << c.value;
    }
}

TEST_F(EditorWindow, ClosingTheSlidersShrinksTheWindowAndOpeningGrowsIt)
{
    shown();
    const int tall = m_window.height();
    // Taken while the sliders are open, since this is the height the window must lose when they
    // close.
    const int page = m_window.colorSpace()->height();
    m_window.openColorSpace(false);
    EXPECT_TRUE(m_window.colorSpace()->isHidden());
    EXPECT_TRUE(m_window.scrollArea()->isHidden());
    // The scroll area is hidden at once and comes back only later, from the event loop, which
    // QTRY_VERIFY keeps running while it waits. The height is therefore compared after this line
    // and not before it.
    QTRY_VERIFY(!m_window.scrollArea()->isHidden());
    EXPECT_EQ(m_window.height(), tall - page);
    EXPECT_FALSE(TpModelessDialogManager::theOne().isColorSpaceOpen());
    m_window.openColorSpace(true);
    EXPECT_TRUE(m_window.scrollArea()->isHidden());
    QTRY_VERIFY(!m_window.colorSpace()->isHidden() && !m_window.scrollArea()->isHidden());
    EXPECT_TRUE(TpModelessDialogManager::theOne().isColorSpaceOpen());
}

TEST_F(EditorWindow, TheEyeDropperPreviewAndARestoredPreviousColour)
{
    shown();
    m_window.setColor(QColor(10, 20, 30));
    forget();
    // The preview reaches the strip only: the wheel keeps 10, 20, 30 and nothing is recorded. That
    // is why restorePreColor() can bring the strip back to the same colour.
    m_controller.onEyeDropperChangedColor(PaintColor(1, 0, 0, 1));
    EXPECT_EQ(m_window.colorBuffer()->getCurrentColor().toRgb(), QColor(255, 0, 0));
    EXPECT_EQ(m_window.colorWheel()->getColor().toRgb(), QColor(10, 20, 30));
    EXPECT_EQ(actions(), 0);
    m_controller.restorePreColor();
    EXPECT_EQ(m_window.colorBuffer()->getCurrentColor().toRgb(), QColor(10, 20, 30));
    m_controller.pushEyeDropperButton();
    EXPECT_TRUE(m_window.colorWheel()->pickerButton()->isChecked());
    m_controller.popEyeDropperButton();
    EXPECT_FALSE(m_window.colorWheel()->pickerButton()->isChecked());
}

} // namespace

namespace {

TEST_F(EditorWindow, ResetsOfTheColourPaletteAndTheLayoutReachTheEditorAndNoOtherDoes)
{
    shown();
    // One swatch on top of the 21 that remain after a palette reset gives 22. The window shows it
    // once its groups are rebuilt.
    TpQEditorColorPresets::theOne()->addFlatColor(PaintColor(0.5f, 0.5f, 0.5f, 1));
    m_window.resetColorGroups();
    ASSERT_EQ(int(m_window.colorGroup()->items().size()), 22);
    m_window.move(300, 200);
    // The stored position and visibility are set apart from the window's real ones, so a reset
    // that applies the stored layout both moves the window and hides it, while another reset
    // leaves it visible at 300, 200.
    TpModelessDialogManager::theOne().setColorEditorPosition(0x7fff, 0x7fff);
    TpModelessDialogManager::theOne().setColorEditorVisible(false);

    struct Case {
        const char* name;
        unsigned bits;
        int swatches;
        // The palette case must stay last, because it removes the added swatch and a case after it
        // would no longer find 22.
        bool placedAgain;
    } cases[] = {{"the brushes", 1, 22, false},
                 {"the panes", 8, 22, false},
                 {"the layout", 16, 22, true},
                 {"the colour palette", 2, 21, true}};
    for (const Case& c : cases) {
        m_window.show();
        m_window.move(300, 200);
        const auto type = qoPersistentData::PrefResetType(c.bits);
        // The data is reset before the interface is updated, as the update shows what the reset
        // left.
        m_controller.OnToResetData(type);
        m_controller.OnToUpdateUI(type);
        EXPECT_EQ(int(m_window.colorGroup()->items().size()), c.swatches) << c.name;
        EXPECT_EQ(m_window.pos() != QPoint(300, 200), c.placedAgain) << c.name;
        EXPECT_EQ(m_window.isVisible(), !c.placedAgain) << c.name << ": hidden by the stored visibility";
    }
}

} // namespace

namespace {

// The fill tool's place in the tool table, held by a tool that does nothing.
class StandInFillTool : public TpTool
{
public:
    explicit StandInFillTool(TpDevuroToolManager* manager) : TpTool(manager, false) {}
    unsigned getToolName() override { return TpDevuroToolManager::kFloodFillTool; }
    const char* getToolNameString() const override { return "StandInFillTool"; }
};

unsigned activeTool()
{
    // With no active tool the result is 999, so a comparison fails as an ordinary expectation and
    // not on a null pointer.
    qoTool* tool = TpDevuroToolManager::instance()->activeTool();
    return tool ? tool->getToolName() : 999;
}

TEST_F(EditorWindow, ThePickerButtonStartsAndLeavesTheEyeDropper)
{
    TpDevuroToolManager::resetForTests();
    TpDevuroToolManager* tools = TpDevuroToolManager::instance();
    tools->addTool(std::make_unique<StandInFillTool>(tools));
    tools->activateTool(TpDevuroToolManager::kBrushTool);
    shown();

    m_controller.onEyeDropper();
    EXPECT_EQ(activeTool(), TpEyeDropperTool::kToolId);
    m_controller.onEyeDropper();
    EXPECT_EQ(activeTool(), unsigned(TpDevuroToolManager::kBrushTool)) << "a second press leaves it";

    // Over the fill tool the eye dropper is momentary, unlike over the brush. A second press
    // therefore does not end it; only deactivateMomentaryTool() does, and the fill tool is active
    // again.
    tools->activateTool(TpDevuroToolManager::kFloodFillTool);
    m_controller.onEyeDropper();
    EXPECT_TRUE(tools->isMomentaryToolActive(TpEyeDropperTool::kToolId)) << "over the fill tool, which comes back";
    m_controller.onEyeDropper();
    EXPECT_TRUE(tools->isMomentaryToolActive(TpEyeDropperTool::kToolId)) << "held as a momentary tool, it stays";
    tools->deactivateMomentaryTool();
    EXPECT_EQ(activeTool(), unsigned(TpDevuroToolManager::kFloodFillTool));
    TpDevuroToolManager::resetForTests();
}

} // namespace

namespace {

// Registers the action types while the program's statics are initialised, before a test runs. The
// comma expression yields true, which the replay test asserts. Without the registration the
// factory could not make actions from their names.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

// A canvas with a tool ring, whose performed colour changes reach the
// editor as the program's neighbours pass them on.
class RingCanvas : public TpCanvasNeighbours
{
public:
    bool hasZavedu() override { return true; }
};
// Passes the originator on unchanged, so that the controller can tell whose change it is shown. It
// keeps a reference, so the controller must outlive it.
class EditorNeighbours : public TpViewActionNeighbours
{
public:
    explicit EditorNeighbours(TpQColorEditorWindowController& editor) : m_editor(editor) {}
    void notifyColorEditors(const PaintColor& colour, void* originator) override
    {
        m_editor.notifyColorChanged(colour, originator);
    }
    void notifyColorJittersChanged(float h, float s, float l, void* originator) override
    {
        m_editor.notifyColorJittersChanged(h, s, l, originator);
    }

private:
    TpQColorEditorWindowController& m_editor;
};

TEST_F(EditorWindow, RecordedGesturesReplayToTheSameColoursWithoutMoreActionsInRandomize)
{
    ASSERT_TRUE(sActionTypes);
    RingCanvas ring;
    EditorNeighbours neighbours(m_controller);
    // Both objects are locals of this test, so they are uninstalled at its end, before they go out
    // of scope.
    TpCanvasNeighbours::install(&ring);
    TpViewActionNeighbours::install(&neighbours);
    shown();
    m_window.colorSpace()->setCurrentSpace(TpQColorSpace::kRGBPage);
    forget();

    // A snap on the wheel, a drag of the red slider, a click on a swatch.
    std::vector<QString> colours;
    QTest::mouseClick(wheel(), Qt::LeftButton, Qt::NoModifier, QPoint(192, 101));
    colours.push_back(hex(canvasColour()));
    // Slider 1 is the green channel. The snap before it leaves red at 255 and blue at 0, and the
    // drag ends at 120, which gives the 255, 120, 0 expected below.
    TpQParameterWidget* green = m_window.colorSpace()->rgbSliders()->slider(1);
    emit green->sliderPressed();
    for (float v : {40.f, 120.f}) {
        green->setValue(v);
        emit green->parameterValueChanged();
    }
    emit green->sliderReleased();
    colours.push_back(hex(canvasColour()));
    emit m_window.colorGroup()->items()[3]->colorSelected(m_window.colorGroup()->items()[3]->color());
    colours.push_back(hex(canvasColour()));
    ASSERT_EQ(actions(), 3) << "one action per gesture";
    EXPECT_EQ(colours[1], hex(QColor(255, 120, 0)));

    // The recording as a file would give it back: each action anew from its
    // name and properties.
    qoActionList list;
    qoActionList& recorded = qoPlaybackManager::instance()->getActions();
    // Takes the last three recorded actions, one for each gesture. The owner frees each dictionary
    // of properties at the end of its pass, after the factory has used it.
    for (int i = recorded.numItems() - 3; i < recorded.numItems(); ++i) {
        const qoValueOwner<qoDictionary> properties(recorded.at(i)->properties());
        list.addAction(qoActionFactory::instance()->createAction(recorded.at(i)->stringName(), properties.get(), {}));
    }
    qoPlaybackManager::instance()->stopRecording();

    // Replayed while the editor shows Randomize with a jitter of its own.
    m_controller.notifyColorJittersChanged(30, 0, 0, nullptr);
    ASSERT_EQ(m_window.colorSpace()->currentSpace(), TpQColorSpace::kRandomizePage);
    m_canvas->setInitialColorJitterH(30);
    // The canvas still holds the last swatch's colour, so it is set to black; the colours seen
    // later must then come from the replay.
    m_canvas->setLastColor(PaintColor(0, 0, 0, 1));
    std::vector<QString> replayed;
    // Stands in front of the first neighbours during the replay. It notes the canvas colour after
    // the editor has been told, and reads it from the canvas rather than from the argument, so a
    // change made by the editor in answer would show up in the list.
    struct Watch : TpViewActionNeighbours {
        EditorNeighbours& inner;
        std::vector<QString>& seen;
        TpRazereVivaController& canvas;
        Watch(EditorNeighbours& n, std::vector<QString>& s, TpRazereVivaController& c) : inner(n), seen(s), canvas(c) {}
        void notifyColorEditors(const PaintColor& colour, void* originator) override
        {
            inner.notifyColorEditors(colour, originator);
            seen.push_back(hex(rgb(canvas.getCurrentColor())));
        }
        void notifyColorJittersChanged(float h, float s, float l, void* o) override
        {
            inner.notifyColorJittersChanged(h, s, l, o);
        }
    } watch(neighbours, replayed, *m_canvas);
    TpViewActionNeighbours::install(&watch);
    ManualActionClock clock;
    StandInMessagePump pump;
    loadAsRecording(list);
    qoPlaybackStats stats;
    EXPECT_TRUE(qoPlaybackManager::instance()->playback(stats));
    // Equal lists mean the same colours in the same order, and also exactly one notification for
    // each of the three actions.
    EXPECT_EQ(replayed, colours);
    // The loaded recording holds three actions, so a colour posted by the editor while it follows
    // the replay would make the number larger.
    EXPECT_EQ(qoPlaybackManager::instance()->getActions().numItems(), 3) << "the replay posted nothing";
    EXPECT_EQ(m_canvas->initialColorJitterH(), 30) << "the jitter stays";
    EXPECT_EQ(m_window.colorSpace()->currentSpace(), TpQColorSpace::kRandomizePage);
    EXPECT_EQ(hex(m_window.colorWheel()->getColor()), colours.back()) << "the editor follows the replay";

    TpViewActionNeighbours::install(nullptr);
    TpCanvasNeighbours::install(nullptr);
    // Recording was stopped for the replay; it is started again so that the fixture's destructor
    // has a recording to stop.
    qoPlaybackManager::instance()->startRecording();
}

} // namespace
