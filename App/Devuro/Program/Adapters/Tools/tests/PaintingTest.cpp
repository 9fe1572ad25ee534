// The program's road of a stroke through the production adapters: the
// canvas view's start-up choices make the pencil current in the starting
// colour, a pen stroke routed by the controller paints the current layer,
// and it is one undo step that Undo takes back and Redo puts again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BrushPreset.h"
#include "ManualActionClock.h"
#include "PaintManager.h"
#include "StandInMessagePump.h"
#include "TpActionTypes.h"
#include "TpBrush.h"
#include "TpBrushManager.h"
#include "TpCanvasNeighbours.h"
#include "TpDevuroToolManager.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPenEvent.h"
#include "TpRefusedLayers.h"
#include "TpToolNeighbours.h"
#include "TpServiceRegistry.h"
#include "TpToolsAdapters.h"
#include "TpUndoRedoActions.h"
#include "TpViewActionNeighbours.h"
#include "UndoCanvas.h"
#include "qoPlaybackManager.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

// Sets up the production adapters over freshly reset tools for each test. The brush, the tool
// manager and the registry are shared by the whole process, so what one test leaves in them would
// reach the next.
class PaintingInTheProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TpDevuroToolManager::resetForTests();
        TpBrush::resetForTests();
        TpBrushManager::theOne().resetForTests();
        // Comes after the resets, so that the adapters are registered over the fresh state and not
        // over an earlier test's.
        registerToolsAdapters(TpServiceRegistry::theOne());
    }
    void TearDown() override
    {
        // The tools shut down first, while the manager and the registered services are still
        // there; the registry is emptied last.
        shutDownTools();
        TpDevuroToolManager::resetForTests();
        TpBrush::resetForTests();
        TpCanvasNeighbours::install(nullptr);
        TpViewActionNeighbours::install(nullptr);
        TpServiceRegistry::theOne().clear();
    }

    // Only position and pressure vary between samples; the other values stay the same, so strokes
    // differ by nothing else.
    static TpPenEvent pen(float x, float y, float pressure)
    {
        return TpPenEvent(x, y, pressure, 0, 90, 0, 0, TpPenEvent::kInputStylus, 1);
    }

    // A level stroke: down at x 40, sixteen drags from 50 to 200 in steps of 10, then up at 200.
    // The clock moves 0.008 before each drag, 0.128 in all, so no two drags share a time. Two
    // calls with the same y run over the same path.
    void stroke(TpHeadlessRazereVivaController& view, float y)
    {
        view.onPenDown(pen(40, y, 0.5f));
        for (float x = 50; x <= 200; x += 10) {
            m_clock.advance(0.008);
            view.onPenDrag(pen(x, y, 0.8f));
        }
        view.onPenUp(pen(200, y, 0.8f));
    }

    ManualActionClock m_clock;
    StandInMessagePump m_pump;
};

TEST_F(PaintingInTheProgram, TheStartUpChoicesMakeThePencilCurrentInTheStartingColour)
{
    UndoCanvas canvas(256, 256);
    TpHeadlessRazereVivaController view(256, 256);
    // Has to come before init(), which makes the start-up choices; the last expectation checks
    // that this colour got through.
    view.setInitialColor(PaintColor(0.8f, 0.1f, 0.1f, 1));
    view.init(nullptr);
    ASSERT_TRUE(TpBrush::m_brushPreset);
    EXPECT_EQ(TpBrush::m_brushPreset->getName(), qoString::IString(L"Pencil"));
    EXPECT_EQ(TpBrush::m_QueueHead, 0u);
    EXPECT_EQ(TpBrush::m_color, PaintColor(0.8f, 0.1f, 0.1f, 1));
}

TEST_F(PaintingInTheProgram, AStrokeIsOneUndoStepThatUndoAndRedoTakeBackAndPutAgain)
{
    UndoCanvas canvas(256, 256);
    TpHeadlessRazereVivaController view(256, 256);
    view.init(nullptr);
    ASSERT_TRUE(view.setDocument(&canvas.document(), false, false));
    // The result is not used; the call makes sure there is a manager before the first pen event.
    TpDevuroToolManager::instance();
    // Taken once the document is set, so a later difference comes from the stroke and not from the
    // set-up.
    const StackFingerprint blank = canvas.fingerprint();

    stroke(view, 60);
    EXPECT_FALSE(PaintCore.InBrushStroke());
    const StackFingerprint painted = canvas.fingerprint();
    EXPECT_NE(painted, blank) << "the pen painted the current layer";
    // Compares the whole list, so a stroke split over two steps would fail as surely as one that
    // left none.
    EXPECT_EQ(canvas.groups(), (std::vector<std::string>{"GenericPaintCore:1"}));

    TpUndoAction::OnUndo();
    EXPECT_EQ(canvas.fingerprint(), blank);
    TpRedoAction::OnRedo();
    EXPECT_EQ(canvas.fingerprint(), painted);
    // Redo puts the step back and does not add another: there is still one group.
    EXPECT_EQ(canvas.groups().size(), 1u);
}

TEST_F(PaintingInTheProgram, TheEraserEndErasesWhatThePencilPainted)
{
    UndoCanvas canvas(256, 256);
    TpHeadlessRazereVivaController view(256, 256);
    view.init(nullptr);
    ASSERT_TRUE(view.setDocument(&canvas.document(), false, false));
    TpDevuroToolManager::instance();
    stroke(view, 60);
    const StackFingerprint painted = canvas.fingerprint();

    // Sends the manager's signal directly in place of a pen event; the next line shows that the
    // effective brush changes at once, before any stroke.
    TpDevuroToolManager::instance()->sigPenFlip.send();
    EXPECT_EQ(TpBrush::m_EffectiveBrushId, TpBrushManager::kHardEraser);
    // Uses the same y as the first stroke, so the eraser passes over painted pixels. On a blank
    // stretch it might change nothing, and the next check would fail.
    stroke(view, 60);
    EXPECT_NE(canvas.fingerprint(), painted);
    EXPECT_TRUE(TpBrush::m_brushPreset->isEraser());
    TpDevuroToolManager::instance()->sigPenUnflip.send();
    EXPECT_FALSE(TpBrush::m_brushPreset->isEraser());
    EXPECT_EQ(TpBrush::m_EffectiveBrushId, 0u);
    // One group for each of the two strokes; flipping and unflipping the pen add none.
    EXPECT_EQ(canvas.groups().size(), 2u);
}

TEST_F(PaintingInTheProgram, ARefusedStrokeLeavesNoUndoStep)
{
    // Declared outside the loop so that it outlives each pass in which it is installed.
    TpTwoSelectedLayers two;
    for (const TpRefusedLayerCase& c : tpRefusedLayerCases()) {
        SCOPED_TRACE(c.name);
        UndoCanvas canvas(256, 256);
        TpHeadlessRazereVivaController view(256, 256);
        view.init(nullptr);
        ASSERT_TRUE(view.setDocument(&canvas.document(), false, false));
        TpDevuroToolManager::instance();
        // The layer is put into its refusing state before the fingerprint and the groups are
        // taken, so changes made here are not counted against the stroke.
        c.make(canvas.stack());
        TpToolNeighbours::install(c.twoSelected ? &two : nullptr);
        const StackFingerprint before = canvas.fingerprint();
        const std::vector<std::string> groups = canvas.groups();
        // Emptied so that the cursor count below covers this stroke alone and not the set-up.
        view.m_log.clear();
        stroke(view, 60);
        // Removed before the checks, so the next case does not start with two selected layers.
        TpToolNeighbours::install(nullptr);
        EXPECT_GE(view.count("setCursor 33"), 1);
        EXPECT_FALSE(PaintCore.InBrushStroke());
        EXPECT_EQ(canvas.fingerprint(), before);
        EXPECT_EQ(canvas.groups(), groups) << "no undo step";
        // The canvas and the view are new in each pass, but the manager is shared, so it is reset
        // here as well as in TearDown().
        TpDevuroToolManager::resetForTests();
    }
}

} // namespace
