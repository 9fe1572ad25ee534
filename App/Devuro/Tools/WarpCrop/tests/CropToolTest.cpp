// The crop tool on a real engine canvas with the undo bridge, through its
// action with synthetic pen events and keys and through its options bar: the
// frame drawn, moved, nudged and sized by numbers, Ok leaving one
// "CropCommand" step that undo and redo take back and forth, Cancel leaving
// nothing, and the limits of the crops it will make.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LayerStack.h"
#include "MaskImage.h"
#include "MaskImageManager.h"
#include "PaintManager.h"
#include "RecordedActions.h"
#include "StackFingerprint.h"
#include "FrameToolTestSupport.h"
#include "TpActionTypes.h"
#include "TpCoords.h"
#include "TpCropCommand.h"
#include "TpCropController.h"
#include "TpDevuroToolManager.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPenEvent.h"
#include "TpRectCropNew.h"
#include "TpSelectNew.h"
#include "TpServiceRegistry.h"
#include "TpToolOptionsPanelController.h"
#include "TpToolsAdapters.h"
#include "UndoCanvas.h"
#include "qoAlertMessage.h"
#include "qoTimer.h"
#include "ilSmartImage.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

// Each test builds a Rig, which opens a 400 x 300 document with one stroke and registers the
// tools, then drives the crop tool by calling its pen, key and options bar handlers directly. The
// outcome is read from the recorded bar, the frame's box, the canvas tile, the stack's fingerprint
// and the history's group names. Ok and Cancel leave the end of the tool to a timer, and no event
// loop runs here, so a test fires it with runTimer before it checks the result. The tool manager,
// service registry and selection mask outlive a test, so Rig resets them.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

struct P
{
    float x, y;
};

// Alerts recorded as "title | text", answered OK.
class RecordingAlerts : public qoAlertMessage::Presenter
{
public:
    // setPresenter hands back the presenter it replaces, which the destructor reinstates, so
    // alerts are recorded only while this object lives.
    RecordingAlerts() : m_before(qoAlertMessage::setPresenter(this)) {}
    ~RecordingAlerts() override { qoAlertMessage::setPresenter(m_before); }
    int present(const qoAlertMessage::Alert& alert) override
    {
        shown.push_back(std::string(alert.messageText.asUTF8()) + " | " + alert.informativeText.asUTF8());
        return 0;
    }
    std::vector<std::string> shown;

private:
    qoAlertMessage::Presenter* m_before;
};

// A 400 x 300 document with a stroke, the tools registered and the crop
// tool active, its view showing the canvas at zoom 1.
class Rig
{
public:
    Rig()
    {
        frameToolTestApplication();
        TpDevuroToolManager::resetForTests();
        registerToolsAdapters(TpServiceRegistry::theOne());
        m_view.setDocument(&m_canvas.document(), false, false);
        PaintCore.GetLayerStack(m_canvas.stack())->SetVirtualFrameBuffer(m_frame.data(), 400, 300);
        // The selection mask belongs to a singleton, so one left by an earlier test would give the
        // crop tool a starting frame.
        MaskImageManager::instance()->paintCoreSelectionMaskImage()->clear();
        // The stroke gives the history one group, "GenericPaintCore", that is not the crop tool's
        // own.
        m_canvas.stroke(100);
    }
    ~Rig()
    {
        // A destructor's body runs before the members go, so the tools are reset while the canvas,
        // the view and the bar still exist.
        TpDevuroToolManager::resetForTests();
        TpServiceRegistry::theOne().clear();
        MaskImageManager::instance()->paintCoreSelectionMaskImage()->clear();
        destroyRecordedActions();
    }

    TpDevuroToolManager& tools() { return *TpDevuroToolManager::instance(); }
    TpRectCropNew& tool() { return *TpRectCropNew::find(); }
    void activate() { tools().activateTool(TpRectCropNew::kToolId); }
    qoUndo::Manager& undo() { return m_canvas.manager(); }

    // The point is passed by value and converted in place, so tests are written in canvas pixels
    // while the tool gets screen points.
    static TpPenEvent pen(P canvas)
    {
        TpCoords::convertToScreenCoords(canvas.x, canvas.y);
        return TpPenEvent(canvas.x, canvas.y, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputStylus, 1);
    }
    // A drag through canvas points: down at the first, up at the last.
    void drag(std::vector<P> points)
    {
        // Needs at least one point. The last point is sent as a drag and again as the release, so
        // the frame has already reached it when the pen goes up.
        tool().onHandleDeferPenDown(pen(points.front()));
        for (size_t i = 1; i < points.size(); ++i)
            tool().onHandleDeferPenDrag(pen(points[i]));
        tool().onHandleDeferPenUp(pen(points.back()));
    }
    // The halfway point makes it a real drag: {50, 40} to {250, 190} passes through {150, 115}.
    void frame(P from, P to) { drag({from, {(from.x + to.x) / 2, (from.y + to.y) / 2}, to}); }
    // The key up closes the history step. Downs repeated before it, as from a held key, are
    // gathered into one step.
    void key(int command)
    {
        tool().onStateKeyDown(command);
        tool().onStateKeyUp(command);
    }
    // Fails when no end of the tool is pending. ASSERT_TRUE returns from this helper only, so the
    // calling test carries on.
    void runTimer() { ASSERT_TRUE(runTermination(tool())); }
    bool ok() { return m_bar.enabledBoth(TpCropController::kCancel, TpCropController::kOk); }
    // The boxes' width and height.
    std::string size() const
    {
        // Box 0 is the width and box 2 the height. A const map has no operator[], and at() throws
        // if the tool has not filled the bar yet.
        return std::to_string(m_bar.boxes.at(0)->value) + "x" + std::to_string(m_bar.boxes.at(2)->value);
    }
    std::string canvas() const
    {
        const ilTile t = TpCropCommand::canvasTile();
        return std::to_string(t.x) + "," + std::to_string(t.y) + " " + std::to_string(t.nx) + "x" +
               std::to_string(t.ny);
    }
    // The frame's tile in canvas coordinates, as "x,y wxh".
    std::string frameBox()
    {
        int w = 0, h = 0;
        // The size comes from the tool itself, the position from the first of its screen points,
        // turned back into canvas coordinates. Rounding takes away what the trip through floats
        // adds.
        tool().getSize(w, h);
        std::vector<float> pts = tool().getScreenSelectPts(false);
        float x = pts[0], y = pts[1];
        TpCoords::convertToLayerStackCoords(x, y);
        return std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y)) + " " + std::to_string(w) + "x" +
               std::to_string(h);
    }
    std::vector<std::string> names() const { return groupNames(m_canvas); }

    // The bar is declared first so that it is installed before the other members are built and
    // removed after they are gone.
    RecordingBar m_bar;
    UndoCanvas m_canvas{400, 300};
    std::vector<unsigned int> m_frame = std::vector<unsigned int>(400 * 300, 0);
    TpHeadlessRazereVivaController m_view{400, 300};
};

using Names = std::vector<std::string>;

// The engine's selection layer at a canvas pixel: 255 where it protects.
int protectedAt(int x, int y)
{
    // Stays 0 when the engine has no selection mask, so "no selection" reads as "nothing
    // protected".
    std::uint8_t value = 0;
    if (ilImage* mask = PaintCore.GetSelMaskImage(-2))
        mask->getSubTile3D(x, y, 0, 1, 1, 1, &value, x, y, 0, 1, 1, 1, nullptr);
    return value;
}

TEST(CropTool, OkCropsToTheDrawnFrameAsOneStepThatUndoAndRedoTakeBackAndForth)
{
    Rig rig;
    // Taken after Rig's stroke, so the undo below must bring back the stroke as well as the canvas
    // size.
    const StackFingerprint before = rig.m_canvas.fingerprint();
    rig.activate();
    // The ids in the order the tool added them, with a dash for the separator.
    EXPECT_EQ(rig.m_bar.items, "0 1 2 - 3 4 ");
    EXPECT_EQ(rig.size(), "400x300") << "no frame: the canvas's size";
    EXPECT_EQ(rig.m_bar.boxes[0]->range, "1..30000");
    EXPECT_EQ(rig.m_bar.boxes[0]->suffix, " px ");
    EXPECT_FALSE(rig.ok());
    EXPECT_FALSE(rig.tool().isPending());

    rig.frame({50, 40}, {250, 190});
    EXPECT_TRUE(rig.ok());
    EXPECT_EQ(rig.size(), "200x150");
    EXPECT_EQ(rig.frameBox(), "50,40 200x150");
    EXPECT_TRUE(rig.tool().isCropRegionSelected());
    // The drawn frame adds a preview group above the stroke's. The commit must remove it and put
    // "CropCommand" in its place.
    EXPECT_EQ(rig.names(), (Names{"GenericPaintCore", "Crop"}));

    // Return commits the pending tools; the tool ends from the event loop.
    EXPECT_TRUE(rig.tools().commitCommand());
    rig.runTimer();
    EXPECT_TRUE(rig.tools().isToolActive(0));
    EXPECT_EQ(rig.canvas(), "50,40 200x150");
    EXPECT_EQ(rig.names(), (Names{"GenericPaintCore", "CropCommand"})) << "the preview steps are gone";
    const StackFingerprint cropped = rig.m_canvas.fingerprint();

    bool refresh = false;
    ASSERT_TRUE(rig.undo().undoIt(&refresh));
    EXPECT_EQ(rig.canvas(), "0,0 400x300");
    EXPECT_EQ(rig.m_canvas.fingerprint(), before);
    ASSERT_TRUE(rig.undo().doIt(&refresh));
    EXPECT_EQ(rig.canvas(), "50,40 200x150");
    EXPECT_EQ(rig.m_canvas.fingerprint(), cropped);
}

TEST(CropTool, CancelAfterSeveralChangesLeavesTheCanvasAndTheHistory)
{
    Rig rig;
    const StackFingerprint before = rig.m_canvas.fingerprint();
    rig.activate();
    rig.frame({50, 40}, {250, 190});
    rig.drag({{150, 100}, {170, 120}});  // moved
    rig.key(9006);
    rig.tool().optionsController().onNumberEditboxValueChanged(TpCropController::kWidth, 120);
    // The move by 20, 20 takes the frame from 50,40 to 70,60 and the key takes it to 71,60. Its
    // centre is then x = 171, and a width of 120 about it starts at 171 - 60 = 111.
    EXPECT_EQ(rig.frameBox(), "111,60 120x150");
    EXPECT_EQ(rig.names(), (Names{"GenericPaintCore", "Crop"}));
    rig.m_bar.delegate->onButtonClicked(TpCropController::kCancel);
    rig.runTimer();
    EXPECT_TRUE(rig.tools().isToolActive(0));
    EXPECT_EQ(rig.canvas(), "0,0 400x300");
    EXPECT_EQ(rig.names(), (Names{"GenericPaintCore"}));
    EXPECT_EQ(rig.m_canvas.fingerprint(), before);
}

TEST(CropTool, FramesAreClippedEmptyFramesNeverCropAndUndoStepsTheFrameBack)
{
    Rig rig;
    rig.activate();
    // A frame drawn beyond the canvas's edge ends on it.
    rig.frame({300, 200}, {480, 360});
    // The right edge stops at 400 and the bottom at 300, which leaves 400 - 300 = 100 by 300 - 200
    // = 100.
    EXPECT_EQ(rig.frameBox(), "300,200 100x100");

    // A release within 3 units of the press: an empty frame, Ok off.
    rig.frame({20, 20}, {22, 23});
    // The release is 2 and 3 units away from the press. With no region selected the boxes fall
    // back to the canvas's size.
    EXPECT_FALSE(rig.tool().isCropRegionSelected());
    EXPECT_FALSE(rig.ok());
    EXPECT_EQ(rig.size(), "400x300");

    // Undo steps the frame back through the preview steps, redo forward;
    // the empty frame keeps Ok off either way.
    bool refresh = false;
    // The manager takes the step back, and onUndo then tells the tools about it; the test has to
    // make both calls.
    ASSERT_TRUE(rig.undo().undoIt(&refresh));
    rig.tools().onUndo();
    EXPECT_EQ(rig.frameBox(), "300,200 100x100");
    EXPECT_TRUE(rig.ok());
    ASSERT_TRUE(rig.undo().doIt(&refresh));
    EXPECT_FALSE(rig.ok());
    EXPECT_EQ(rig.tool().terminationTimer(), nullptr) << "an undo of its own steps keeps the tool";
}

TEST(CropTool, AnUndoBeforeTheFirstFrameEndsTheTool)
{
    Rig rig;
    rig.activate();
    bool refresh = false;
    // No frame has been drawn, so the newest group is the stroke and the undo reaches past the
    // tool's own steps.
    ASSERT_TRUE(rig.undo().undoIt(&refresh));  // the stroke
    rig.tools().onUndo();
    rig.runTimer();
    EXPECT_TRUE(rig.tools().isToolActive(0));
}

TEST(CropTool, ArrowsNudgeTheFrameOnePixelAsOneStepPerHeldKey)
{
    Rig rig;
    rig.activate();
    rig.frame({50, 40}, {250, 190});
    const size_t steps = rig.m_canvas.groups().size();
    struct Case
    {
        int key;
        int repeats;
        const char* box;
    } cases[] = {{9005, 1, "49,40 200x150"}, {9006, 3, "52,40 200x150"}, {9007, 2, "52,42 200x150"},
                 {9008, 1, "52,41 200x150"}};
    // The cases build on each other: x goes 50, 49, 52 and y goes 40, 42, 41, so their order
    // matters.
    for (const Case& c : cases) {
        for (int i = 0; i < c.repeats; ++i)
            rig.tool().onStateKeyDown(c.key);
        rig.tool().onStateKeyUp(c.key);
        EXPECT_EQ(rig.frameBox(), c.box) << c.key;
    }
    qoUndo::Group* crop = rig.undo().getGroup(-1);
    ASSERT_NE(crop, nullptr);
    // Seven key downs, 1 + 3 + 2 + 1, make only four commands, because each run of downs ends in a
    // single key up.
    EXPECT_EQ(crop->getNumCommands(), 1 + 4) << "the drawn frame and one step per key";
    EXPECT_EQ(rig.m_canvas.groups().size(), steps);
}

TEST(CropTool, NumbersResizeTheFrameAboutItsCentreAndKeepWithinTheLimits)
{
    Rig rig;
    RecordingAlerts alerts;
    rig.activate();
    rig.frame({0, 0}, {400, 300});
    TpCropController& options = rig.tool().optionsController();
    rig.m_bar.delegate->onButtonClicked(TpCropController::kProportional);
    EXPECT_TRUE(rig.tool().isProportionalScale());
    options.onNumberEditboxValueChanged(TpCropController::kWidth, 200);
    // The height follows in proportion, 300 * 200 / 400 = 150. The centre stays at 200,150, which
    // puts the corner at 100,75.
    EXPECT_EQ(rig.size(), "200x150");
    EXPECT_EQ(rig.frameBox(), "100,75 200x150");
    // Switched off again so that the width below changes without the height.
    rig.m_bar.delegate->onButtonClicked(TpCropController::kProportional);

    options.onNumberEditboxValueChanged(TpCropController::kWidth, 30000);
    EXPECT_TRUE(alerts.shown.empty());
    options.onNumberEditboxValueChanged(TpCropController::kHeight, 30000);
    ASSERT_EQ(alerts.shown.size(), 1u);
    // A width of 30000 was accepted at a height of 150, but at that width the height may be 2236
    // at most, so the typed 30000 is replaced.
    EXPECT_EQ(alerts.shown[0], "Invalid Height | A value between 1 and 2236 is required. The nearest value was "
                               "substituted.");
    EXPECT_EQ(rig.size(), "30000x2236");
}

TEST(CropTool, OkStaysOffForAFrameOffTheCanvasOrTooSmall)
{
    Rig rig;
    rig.activate();
    rig.frame({0, 0}, {20, 20});
    EXPECT_TRUE(rig.ok());
    for (int i = 0; i < 25; ++i)
        rig.tool().onStateKeyDown(9005);
    rig.tool().onStateKeyUp(9005);
    // 25 steps to the left put the right edge at -25 + 20 = -5, outside the canvas.
    EXPECT_EQ(rig.frameBox(), "-25,0 20x20");
    EXPECT_FALSE(rig.ok()) << "nothing of the canvas is left in it";
    EXPECT_TRUE(rig.tools().commitCommand());
    rig.runTimer();
    EXPECT_EQ(rig.canvas(), "0,0 400x300") << "and Return crops nothing";

    // The commit ended the tool, so it is activated afresh for the second frame.
    rig.activate();
    rig.frame({0, 0}, {10, 300});
    EXPECT_FALSE(rig.ok()) << "narrower than a canvas may be";
}

TEST(CropTool, WithASelectionTheFrameStartsOnItAndTheSelectionGoesInOneStep)
{
    Rig rig;
    rig.tools().activateTool(TpSelectNew::kToolId);
    TpSelectNew& select = *TpSelectNew::find();
    select.onHandleDeferPenDown(Rig::pen({30, 20}));
    select.onHandleDeferPenDrag(Rig::pen({100, 80}));
    select.onHandleDeferPenUp(Rig::pen({130, 120}));
    ASSERT_TRUE(MaskImageManager::instance()->hasSelection());
    rig.activate();
    EXPECT_TRUE(rig.ok());
    // The selection ends at the last drag point, not at the release, and counts both end pixels:
    // 100 - 30 + 1 = 71 and 80 - 20 + 1 = 61.
    EXPECT_EQ(rig.frameBox(), "30,20 71x61");
    EXPECT_FALSE(MaskImageManager::instance()->hasSelection());
    // Clearing the selection is a step of its own, while the starting frame adds no "Crop" group.
    // Cancel leaves that step in place, so the selection returns only by the undo below.
    EXPECT_EQ(rig.names(), (Names{"GenericPaintCore", "Drag", "ClearMask"}));
    // Cancel, then undo: the selection is back.
    rig.tool().cancel();
    rig.runTimer();
    EXPECT_EQ(rig.canvas(), "0,0 400x300");
    EXPECT_EQ(protectedAt(200, 200), 0) << "no selection holds nothing back";
    bool refresh = false;
    ASSERT_TRUE(rig.undo().undoIt(&refresh));
    EXPECT_EQ(protectedAt(200, 200), 255) << "the engine's selection is back";
    // 50,50 lies inside the selected box and is open to painting; 200,200 lies outside it and is
    // protected.
    EXPECT_EQ(protectedAt(50, 50), 0);
    EXPECT_TRUE(MaskImageManager::instance()->needSyncMaskImageFromPaintCore()) << "and the tool's mask follows it";
}

TEST(CropTool, ASwitchOfToolMidDragEndsTheDragWhereThePenWas)
{
    Rig rig;
    rig.activate();
    rig.tool().onHandleDeferPenDown(Rig::pen({50, 40}));
    rig.tool().onHandleDeferPenDrag(Rig::pen({120, 100}));
    rig.tool().onHandleDeferPenDrag(Rig::pen({150, 100}));
    // A tool's hot key while the pen is down: the frame ends at the pen and,
    // as on every switch of tool, is cropped to.
    rig.tools().activateTool(0);
    // From 50,40 to the last drag point 150,100 is 100x60. No pen up was sent and no timer run, so
    // the switch itself ends the drag and crops.
    EXPECT_EQ(rig.canvas(), "50,40 100x60");
}

} // namespace
