// The brush resize tool through the canvas view's pen routing on a headless
// view, with the brush editor's stand-in parameters: the size steps of a
// drag, the redraw a shrinking step asks for, the axis a drag chooses, the
// brush keys, the step commands with the heads-up text and its hiding, the
// eraser end, a second press during a gesture, a gesture cut short, a pen
// up while another tool interrupts the resize, the pucks of the brush paused
// under it, and a recorded gesture replayed to the same size.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ManualActionClock.h"
#include "RecordedActions.h"
#include "RecordingCanvasView.h"
#include "RecordingResourceManager.h"
#include "StandInCanvasNeighbours.h"
#include "StandInViewNeighbours.h"
#include "TestFactory.h"
#include "ToolsPort.h"
#include "TpActionTypes.h"
#include "TpBrushResizeTool.h"
#include "TpCocoaLayerStackView.h"
#include "TpDevuroToolManager.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPenEvent.h"
#include "TpRecordingBrushEditorParams.h"
#include "TpServiceRegistry.h"
#include "TpToolsAdapters.h"
#include "TpToolsCanvasNeighbours.h"
#include "TpToolNeighbours.h"
#include "TpToolsViewActionNeighbours.h"
#include "ViewerParms.h"
#include "qoAction.h"
#include "qoActionList.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"
#include "qoUserPreferenceTypes.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

constexpr int kChangeBrushProperties = 2082, kChangeBrushOpacity = 2083, kAdjustBrushSlant = 2084;

// The tools' canvas neighbours with the heads-up text and the held key kept
// here.
class ResizeNeighbours : public TpToolsCanvasNeighbours
{
public:
    void showHUDText(const qoString::IString& text) override { m_hud = text.asUTF8(); }
    void hideHUDText() override { m_hud = "(hidden)"; }
    int heldCommand() override { return m_held; }

    std::string m_hud = "(none)";
    int m_held = -1;
};

// The recorded brush actions reach the tools; the brush choices they make
// are logged instead of made.
class BrushChoices : public TpToolsViewActionNeighbours
{
public:
    void setAndEnqueueBrush(unsigned int id) override { m_log.push_back("brush " + std::to_string(id)); }
    void toggleBrush() override { m_log.push_back("previous brush"); }
    void doFlip() override {}
    void doUnflip() override {}

    std::vector<std::string> m_log;
};

// The pucks' enabling as the brush leaves them, and whether the brush puck
// says it is starting the resize tool.
class Pucks : public TpToolNeighbours
{
public:
    void enableBrushPad(bool enabled) override { m_brushPad = enabled; }
    void setColorPadEnabled(bool enabled) override { m_colourPad = enabled; }
    bool brushPadActivatingTool() override { return m_activating; }

    bool m_brushPad = false, m_colourPad = false, m_activating = false;
};

bool* resizeOpacity() { return qoUserPreferenceBool::sCreate(L"Enable Brush Resize Opacity", true, 0); }

class BrushResize : public ::testing::Test
{
protected:
    BrushResize() : m_canvas(400, 300)
    {
        ViewerParms parms;
        parms.m_nativeView = static_cast<TpNativeCanvasView*>(&m_canvas);
        m_viewer = qo::Reference<TpCocoaLayerStackView>(new TpCocoaLayerStackView(0, parms));
        m_view.m_viewer = static_cast<TpLSVBase*>(m_viewer.get());
        TpDevuroToolManager::resetForTests();
        registerToolsAdapters(TpServiceRegistry::theOne());
        TpCanvasNeighbours::install(&m_neighbours);
        TpViewActionNeighbours::install(&m_choices);
        m_view.setDocument(&m_document, false, false);
    }
    ~BrushResize() override
    {
        TpDevuroToolManager::resetForTests();
        TpCanvasNeighbours::install(nullptr);
        TpViewActionNeighbours::install(nullptr);
        TpServiceRegistry::theOne().clear();
        *resizeOpacity() = true;
        destroyRecordedActions();
    }

    TpDevuroToolManager& tools() { return *TpDevuroToolManager::instance(); }
    TpBrushResizeTool& tool() { return *dynamic_cast<TpBrushResizeTool*>(tools().getTool(9)); }

    static TpPenEvent pen(float x, float y) { return TpPenEvent(x, y, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputStylus, 1); }
    // A gesture as a brush key or the puck starts it: the tool over the
    // brush, then the press through the canvas view.
    void press(float x, float y)
    {
        tools().activateMomentaryTool(9);
        m_view.onPenDown(pen(x, y));
    }
    void dragTo(float x, float y)
    {
        m_view.onPenDrag(pen(x, y));
        m_factory.advance(0.01);
        m_clock.advance(0.01);
    }
    void release(float x, float y) { m_view.onPenUp(pen(x, y)); }
    void gesture(float fromX, float fromY, float toX, float toY)
    {
        press(fromX, fromY);
        dragTo(toX, toY);
        release(toX, toY);
    }

    TestFactory m_factory;
    ManualActionClock m_clock;
    StandInViewNeighbours m_viewNeighbours;
    RecordingResourceManager m_resources;
    ResizeNeighbours m_neighbours;
    BrushChoices m_choices;
    TpRecordingBrushEditorParams m_editor;
    RecordingCanvasView m_canvas;
    qo::Reference<TpCocoaLayerStackView> m_viewer;
    StandInDocument m_document;
    TpHeadlessRazereVivaController m_view{400, 300};
};

TEST_F(BrushResize, AStepOfFifteenPixelsGrowsTheSizeByItsRangesFactor)
{
    struct Case { const char* name; float size, maximum, grown; };
    const Case cases[] = {
        {"small sizes grow slowly", 2, 511, 2.2f},
        {"between, by the share of a fifth of the range", 50, 511, 51.4877f},
        {"a fifth of the range and more, fastest", 150, 511, 153},
        {"at 3 still slowly", 3, 511, 3.2f},
        {"a range up to 20 grows evenly", 10, 20, 10 + 2.6f * 20 / 511},
        {"held at the maximum", 510, 511, 511},
    };
    for (const Case& c : cases) {
        m_editor.m_params[0].maximum = c.maximum;
        m_editor.setSize(c.size);
        gesture(100, 100, 115, 100);
        EXPECT_NEAR(m_editor.size(), c.grown, 2e-4f) << c.name;
        EXPECT_FALSE(tools().hasMomentaryTool()) << c.name << ": the release ends the tool";
    }
    EXPECT_EQ(m_editor.m_begins, 6);
    EXPECT_EQ(m_editor.m_ends, 6);
}

TEST_F(BrushResize, ADragChoosesItsAxisOnceItHasGoneFifteenPixels)
{
    press(100, 100);
    dragTo(110, 97);
    EXPECT_EQ(m_editor.size(), 10) << "10 right and 3 down: undecided";
    EXPECT_EQ(m_neighbours.m_hud, "(none)");
    dragTo(116, 97);
    // Size 10 of 511: e = 7 / 102.2, factor 2 (1.4 e + 0.1), for 16/15 of a step.
    EXPECT_NEAR(m_editor.size(), 10.4179f, 1e-3f) << "the whole 16 pixels count";
    EXPECT_EQ(m_neighbours.m_hud, "Size: 10.4");
    dragTo(116, 140);
    EXPECT_FLOAT_EQ(m_editor.opacity(), 0.5f) << "the axis stays chosen";
    release(116, 140);
    EXPECT_EQ(m_neighbours.m_hud, "(hidden)");

    float before = m_editor.size();
    gesture(100, 100, 103, 130);
    EXPECT_FLOAT_EQ(m_editor.opacity(), 0.54f) << "upward: two steps of twice 0.01";
    EXPECT_EQ(m_editor.size(), before);

    *resizeOpacity() = false;
    before = m_editor.size();
    gesture(100, 100, 100, 115);
    EXPECT_FLOAT_EQ(m_editor.opacity(), 0.54f);
    EXPECT_GT(m_editor.size(), before) << "with opacity resizing off a vertical drag sizes";
}

TEST_F(BrushResize, AShrinkingStepRedrawsTheSquareOfTheLargestOutline)
{
    // At a view scale of 0.1 the largest outline, of radius 511, is 102
    // pixels across about the start.
    m_document.m_transform.m_scaleX = m_document.m_transform.m_scaleY = 0.1f;
    const ilTile square(48, 48, 0, 102, 102, 1);
    const auto redrawn = [&] {
        for (const RecordingCanvasView::Damage& d : m_canvas.m_damage)
            if (d.tile == square)
                return true;
        return false;
    };
    gesture(100, 100, 130, 100);
    EXPECT_FALSE(redrawn()) << "growing";
    gesture(100, 100, 70, 100);
    EXPECT_TRUE(redrawn()) << "shrinking";
}

TEST_F(BrushResize, AHeldBrushKeyChoosesWhatTheDragChanges)
{
    struct Case { const char* name; int held; bool hasAngle; float size, opacity, angle; const char* hud; };
    const Case cases[] = {
        {"properties: as without a key", kChangeBrushProperties, true, 10.3918f, 0.5f, 90, "Size: 10.4"},
        {"opacity, even sideways", kChangeBrushOpacity, true, 10, 0.52f, 90, "Opacity: 52%"},
        {"slant", kAdjustBrushSlant, true, 10, 0.5f, 92, "Rotation: 92\u00B0"},
        {"slant of a brush without an angle", kAdjustBrushSlant, false, 10, 0.5f, 90, "(hidden)"},
    };
    for (const Case& c : cases) {
        TpRecordingBrushEditorParams editor;
        editor.m_hasAngle = c.hasAngle;
        m_neighbours.m_held = c.held;
        m_neighbours.m_hud = "(none)";
        press(100, 100);
        dragTo(115, 100);
        EXPECT_NEAR(editor.size(), c.size, 1e-4f) << c.name;
        EXPECT_FLOAT_EQ(editor.opacity(), c.opacity) << c.name;
        EXPECT_FLOAT_EQ(editor.m_angle.value, c.angle) << c.name;
        EXPECT_EQ(m_neighbours.m_hud, c.hud) << c.name;
        release(115, 100);
    }
}

TEST_F(BrushResize, TheStepCommandsStepBySizeWithinTheRange)
{
    struct Case { float from; bool increase; float to; };
    const Case cases[] = {
        {10, true, 15}, {10, false, 9}, {0.1f, false, 0.1f}, {500, true, 511},
        {1, true, 2}, {1, false, 0.9f}, {0.5f, true, 0.6f}, {100, false, 90}, {450, false, 330},
    };
    for (const Case& c : cases) {
        m_editor.setSize(c.from);
        tool().resizeBrush(c.increase);
        EXPECT_NEAR(m_editor.size(), c.to, 1e-5f) << c.from << (c.increase ? " up" : " down");
    }
    EXPECT_EQ(m_editor.m_begins, 9);
    EXPECT_EQ(m_editor.m_ends, 9);
    EXPECT_EQ(m_neighbours.m_hud, "Size: 330.0");
}

TEST_F(BrushResize, TheHeadsUpTextHidesOneSecondAfterTheLastStepCommand)
{
    struct Step { const char* name; double wait; bool command; const char* hud; };
    const Step steps[] = {
        {"a command shows the size", 0, true, "Size: 15.0"},
        {"still up after 0.6 s", 0.6, false, "Size: 15.0"},
        {"a repeat within the second", 0, true, "Size: 20.0"},
        {"0.9 s after the repeat", 0.9, false, "Size: 20.0"},
        {"1 s after the repeat", 0.1, false, "(hidden)"},
        {"and it stays hidden", 2, false, "(hidden)"},
    };
    for (const Step& s : steps) {
        m_factory.advance(s.wait);
        if (s.command)
            tpPort<ToolsPort>().resizeBrush(true); // as the command runs it
        EXPECT_EQ(m_neighbours.m_hud, s.hud) << s.name;
    }
}

TEST_F(BrushResize, AResizeWithTheEraserEndChangesTheEraserAndReturns)
{
    qoPlaybackManager::instance()->startRecording();
    m_view.onPenFlip();
    gesture(100, 100, 130, 100);
    qoPlaybackManager::instance()->stopRecording();
    EXPECT_EQ(m_choices.m_log, (std::vector<std::string>{"brush 10", "previous brush"}));
    EXPECT_GT(m_editor.size(), 10);
    std::vector<std::string> names;
    qoActionList& recorded = qoPlaybackManager::instance()->getActions();
    for (int i = 0; i < recorded.numItems(); ++i)
        names.push_back(recorded.at(i)->stringName().asChar());
    // The brush changes come between pieces of the gesture, so that a replay
    // makes them where they were made.
    EXPECT_EQ(names, (std::vector<std::string>{"FlipBrush", "BrushResize", "ChangeBrush", "BrushResize", "LastBrush",
                                               "BrushResize"}));
}

TEST_F(BrushResize, ASecondPressDuringAGestureIsIgnored)
{
    m_view.setCullingEnabled(false);
    tools().activateMomentaryTool(9);
    // As the puck hands over its press before the canvas view emits it.
    tool().OnPenDown(pen(100, 100));
    m_view.onPenDown(pen(100, 100));
    EXPECT_EQ(m_editor.m_begins, 1);
    EXPECT_TRUE(m_view.isCullingEnabled()) << "on during the gesture";
    dragTo(130, 100);
    release(130, 100);
    EXPECT_EQ(m_editor.m_ends, 1);
    EXPECT_FALSE(m_view.isCullingEnabled()) << "the state before the press is back";
    EXPECT_FALSE(tools().hasMomentaryTool());
}

TEST_F(BrushResize, AGestureCutShortEndsAsItsReleaseWouldAlsoInAReplay)
{
    qoPlaybackManager* playback = qoPlaybackManager::instance();
    playback->startRecording();
    m_view.setCullingEnabled(false);
    m_view.onPenFlip();
    press(100, 100);
    dragTo(130, 100);
    ASSERT_TRUE(m_view.isCullingEnabled());
    tools().deactivateMomentaryTool();
    playback->stopRecording();
    EXPECT_FALSE(m_view.isCullingEnabled());
    EXPECT_EQ(m_editor.m_begins, 1);
    EXPECT_EQ(m_editor.m_ends, 1);
    EXPECT_EQ(m_neighbours.m_hud, "(hidden)");
    EXPECT_EQ(m_choices.m_log, (std::vector<std::string>{"brush 10", "previous brush"}));
    EXPECT_EQ(tool().action(), nullptr) << "handed to the playback manager";

    // Replayed with the pen still on its eraser end: the recorded brush
    // changes are made once, so the previous brush is the one in use after.
    m_choices.m_log.clear();
    qoPlaybackStats stats;
    EXPECT_TRUE(playback->playback(stats));
    EXPECT_EQ(m_editor.m_ends, 2) << "the replay closes the editor's bracket";
    EXPECT_EQ(m_choices.m_log, (std::vector<std::string>{"brush 10", "previous brush"}));
}

TEST_F(BrushResize, APenUpWhileAnotherToolInterruptsTheResizeEndsThatTool)
{
    tools().activateTool(9);
    m_view.onPenDown(pen(100, 100));
    ASSERT_EQ(m_editor.m_begins, 1);
    tools().activateMomentaryTool(5);
    ASSERT_TRUE(tools().isMomentaryToolActive(5));
    EXPECT_EQ(m_editor.m_ends, 1) << "the pause ends the gesture";

    release(100, 100);
    EXPECT_FALSE(tools().hasMomentaryTool());
    EXPECT_TRUE(tools().isToolActive(9)) << "resumed";
    // The resumed tool takes the next gesture whole, and the handler of the
    // pause is gone: the next release ends nothing more.
    gesture(100, 100, 140, 100);
    EXPECT_EQ(m_editor.m_begins, 2);
    EXPECT_EQ(m_editor.m_ends, 2);
    EXPECT_TRUE(tools().isToolActive(9));
    tools().activateBrushTool();
}

TEST_F(BrushResize, ThePausedBrushKeepsItsPucksOnlyForTheBrushPucksResize)
{
    struct Case { const char* name; unsigned tool; bool fromPuck; bool kept; };
    const Case cases[] = {
        {"the brush puck starts the resize tool", 9, true, true},
        {"the pan and zoom key", 5, false, false},
        {"the resize tool started otherwise", 9, false, false},
    };
    Pucks pucks;
    TpToolNeighbours::install(&pucks);
    tools().activateBrushTool();
    // The pads as the active brush leaves them, whichever tool was first.
    pucks.m_brushPad = pucks.m_colourPad = true;
    for (const Case& c : cases) {
        pucks.m_activating = c.fromPuck;
        tools().activateMomentaryTool(c.tool);
        ASSERT_TRUE(tools().isMomentaryToolActive(c.tool)) << c.name;
        EXPECT_EQ(pucks.m_brushPad, c.kept) << c.name;
        EXPECT_EQ(pucks.m_colourPad, c.kept) << c.name;
        pucks.m_activating = false;
        tools().deactivateMomentaryTool();
        EXPECT_TRUE(pucks.m_brushPad && pucks.m_colourPad) << c.name << ": the resumed brush enables both";
    }
    tools().activateTool(5);
    EXPECT_FALSE(pucks.m_brushPad || pucks.m_colourPad) << "another tool in the brush's place";
    tools().activateBrushTool();
    EXPECT_TRUE(pucks.m_brushPad && pucks.m_colourPad);
    TpToolNeighbours::install(nullptr);
}

TEST_F(BrushResize, WithoutABrushEditorNothingChanges)
{
    TpBrushEditorParams::install(nullptr);
    gesture(100, 100, 140, 100);
    tool().resizeBrush(true);
    EXPECT_EQ(m_editor.size(), 10);
    EXPECT_EQ(m_editor.m_prepared, 0);
    EXPECT_EQ(m_neighbours.m_hud, "(hidden)") << "the release hides the text";
    EXPECT_FALSE(tools().hasMomentaryTool());
}

TEST_F(BrushResize, ARecordedGestureReplaysToTheSameSize)
{
    qoPlaybackManager* playback = qoPlaybackManager::instance();
    playback->startRecording();
    press(100, 100);
    dragTo(110, 100);
    dragTo(130, 102);
    dragTo(125, 102);
    dragTo(160, 90);
    release(160, 90);
    gesture(50, 50, 52, 80);
    playback->stopRecording();
    const float size = m_editor.size(), opacity = m_editor.opacity();
    ASSERT_NE(size, 10);
    ASSERT_NE(opacity, 0.5f);

    m_editor.setSize(10);
    m_editor.m_params[1].value = 0.5f;
    qoPlaybackStats stats;
    EXPECT_TRUE(playback->playback(stats));
    EXPECT_EQ(m_editor.size(), size);
    EXPECT_EQ(m_editor.opacity(), opacity);
}

} // namespace
