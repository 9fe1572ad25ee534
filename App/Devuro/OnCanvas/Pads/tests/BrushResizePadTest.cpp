// The brush puck in the program's routing on a headless 800 × 600 view: where
// it is shown, the press on its disc that starts the brush resize tool once
// and fades the puck out and in on the engine timer, a held brush key that
// turns any press into a resize, the button that hides it, moving it, and
// the resets that put it back; through the shell's tools port where the
// shell reaches it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ManualActionClock.h"
#include "ManualTimerClock.h"
#include "RecordedActions.h"
#include "RecordingCanvasView.h"
#include "RecordingResourceManager.h"
#include "StandInCanvasNeighbours.h"
#include "StandInViewNeighbours.h"
#include "TestFactory.h"
#include "ToolsPort.h"
#include "TpBrushResizePad.h"
#include "TpCocoaLayerStackView.h"
#include "TpDevuroToolManager.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPenEvent.h"
#include "TpRecordingBrushEditorParams.h"
#include "TpServiceRegistry.h"
#include "TpToolsAdapters.h"
#include "TpToolsCanvasNeighbours.h"
#include "TpViewActionNeighbours.h"
#include "ViewerParms.h"
#include "qoPersistentData.h"
#include "qoPoint.h"
#include "qoUserPreference.h"
#include "qoUserPreferenceTypes.h"

namespace {

constexpr int kWidth = 800, kHeight = 600, kSide = 95;
// Where the puck is first shown: 92 from the left, its top 42 below the
// view's top (view points have y up).
const TpViewPoint kHome(92, kHeight - kSide - 42);
// One engine timer step, which makes one step of a fade.
constexpr double kFrame = 1.0 / 60;

// Lets a test say which brush key command is held; -1, the initial value, stands for none.
class KeyNeighbours : public TpToolsCanvasNeighbours
{
public:
    int heldCommand() override { return m_held; }
    int m_held = -1;
};

// These two reach the stored values under the names the puck uses, so a test can read what the
// puck wrote or set a place before the puck is made.
qoPoint& storedPosition() { return *qoUserPreferencePoint::sCreate(L"Brush Resize Pad Position", qoPoint{92, 32767}); }
bool& storedVisible() { return *qoUserPreferenceBool::sCreate(L"Brush Resize Pad Visible", true, 0); }

// Builds the whole route from a pen event on the view to the puck and the tools. The puck is made
// last, once the artwork, viewer, tools, density and preferences it depends on are in place.
class BrushPuck : public ::testing::Test
{
protected:
    explicit BrushPuck(float scale = 1) : m_canvas(kWidth, kHeight)
    {
        for (const char* name : {"resize_brush_puck", "resize_brush_puck_over"}) {
            m_resources.add(std::string(name) + ".png", picture(kSide));
            m_resources.add(std::string(name) + "@2x.png", picture(2 * kSide));
        }
        ViewerParms parms;
        parms.m_nativeView = static_cast<TpNativeCanvasView*>(&m_canvas);
        m_viewer = qo::Reference<TpCocoaLayerStackView>(new TpCocoaLayerStackView(0, parms));
        m_view.m_viewer = static_cast<TpLSVBase*>(m_viewer.get());
        TpDevuroToolManager::resetForTests();
        registerToolsAdapters(TpServiceRegistry::theOne());
        TpCanvasNeighbours::install(&m_neighbours);
        // The brush is the active tool, as at start-up.
        TpDevuroToolManager::instance();
        m_view.setDocument(&m_document, false, false);
        m_view.setViewScale(scale);
        m_viewNeighbours.m_viewScale = scale;
        // Preferences are kept by name outside the fixture, so a place or a hidden state left by
        // an earlier test would otherwise decide where and whether this puck shows.
        qoUserPreference::reset(L"Brush Resize Pad Position");
        qoUserPreference::reset(L"Brush Resize Pad Visible");
        port().initBrushPuck();
    }
    // This body runs before the members are destroyed, so the puck and the tool manager go while
    // the view, viewer and timers still exist.
    ~BrushPuck() override
    {
        TpBrushResizePad::resetForTests();
        TpDevuroToolManager::resetForTests();
        // The installed pointer is the address of a member, so it has to be withdrawn before that
        // member is destroyed.
        TpCanvasNeighbours::install(nullptr);
        TpViewActionNeighbours::install(nullptr);
        TpServiceRegistry::theOne().clear();
        destroyRecordedActions();
    }

    static qo::Reference<ilVQMemoryImg> picture(int side)
    {
        return qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(side, side, 1, 4), ilUChar, ilInterleaved));
    }
    static TpPenEvent pen(float x, float y) { return TpPenEvent(x, y, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputStylus, 1); }
    // At a point of the puck, from its corner.
    TpPenEvent onPuck(int x, int y) { return pen(float(pad().getPos().x + x), float(pad().getPos().y + y)); }

    ToolsPort& port() { return tpPort<ToolsPort>(); }
    TpBrushResizePad& pad() { return *TpBrushResizePad::existing(); }
    TpDevuroToolManager& tools() { return *TpDevuroToolManager::instance(); }
    void dragTo(const TpPenEvent& e)
    {
        m_view.onPenDrag(e);
        m_factory.advance(0.01);
    }
    // One canvas frame of the engine timers.
    float frame()
    {
        m_timers.advance(kFrame);
        return pad().getOpacity();
    }
    // The offset is in backing pixels: it equals getPos() at density 1 and is twice that at
    // density 2. A missing overlay is recorded with EXPECT because the ASSERT forms cannot be used
    // in a function that returns a value.
    TpViewPoint overlayAt(ilVQMemoryImg* image)
    {
        TpLSVBase::Offset offset;
        ilTile bounds;
        float opacity = 0;
        int z = 0;
        EXPECT_TRUE(m_viewer->getManipOverlayInformation(image, offset, bounds, opacity, z));
        return offset;
    }

    // Members are made in this order and destroyed in reverse, so the factory, clocks and
    // neighbours outlive the viewer and the view.
    TestFactory m_factory;
    ManualActionClock m_clock;
    ManualTimerClock m_timers;
    StandInViewNeighbours m_viewNeighbours;
    RecordingResourceManager m_resources;
    KeyNeighbours m_neighbours;
    TpRecordingBrushEditorParams m_editor;
    RecordingCanvasView m_canvas;
    qo::Reference<TpCocoaLayerStackView> m_viewer;
    StandInDocument m_document;
    TpHeadlessRazereVivaController m_view{kWidth, kHeight};
};

class BrushPuckAtDoubleDensity : public BrushPuck
{
protected:
    BrushPuckAtDoubleDensity() : BrushPuck(2) {}
};

// The stored y starts at 32767, far above the view. Init turns it into 600 - 95 - 42 = 463 and
// writes that back, so the preference then holds (92, 463).
TEST_F(BrushPuck, ItIsFirstShownBelowTheUpperLeftCornerAndStoresThePlace)
{
    EXPECT_TRUE(port().isBrushPuckVisible());
    EXPECT_EQ(pad().getPos(), kHome);
    EXPECT_EQ(overlayAt(pad().stateImage(TpView::kViewNormal)), kHome);
    EXPECT_EQ(storedPosition(), (qoPoint{kHome.x, kHome.y}));
}

// Position stays in view points while picture and overlay are in pixels: a picture 190 wide at
// (184, 926) for a puck at (92, 463).
TEST_F(BrushPuckAtDoubleDensity, ItIsShownAtTheSamePointsInTwiceThePixels)
{
    EXPECT_EQ(pad().getPos(), kHome);
    ilVQMemoryImg* image = pad().stateImage(TpView::kViewNormal);
    EXPECT_EQ(image->getWidth(), 2 * kSide);
    EXPECT_EQ(overlayAt(image), TpViewPoint(2 * kHome.x, 2 * kHome.y));
}

// Follows one resize from press to release. The press on the puck starts momentary tool 9, which
// takes the drags, while the puck only fades.
TEST_F(BrushPuck, APressOnTheDiscResizesOnceAndFadesOutAndBackIn)
{
    m_view.onPenDown(onPuck(46, 49));
    EXPECT_TRUE(tools().isMomentaryToolActive(9));
    EXPECT_TRUE(pad().m_activatingTool);
    EXPECT_EQ(m_editor.m_begins, 1) << "the press handed over and the one emitted are one";
    EXPECT_TRUE(pad().enabled()) << "the paused brush keeps the puck";
    // Each frame takes off 0.45: 1, 0.55, 0.1, then 0 instead of -0.35. The fourth frame shows
    // that the fade has ended there.
    for (float expected : {0.55f, 0.1f, 0.0f, 0.0f})
        EXPECT_FLOAT_EQ(frame(), expected);
    EXPECT_FALSE(pad().isFading());

    dragTo(onPuck(46 + 30, 49));
    // The drag reaches the tool and changes the brush size; had the puck taken it, the position
    // checked next would have moved.
    EXPECT_GT(m_editor.size(), 10);
    EXPECT_EQ(pad().getPos(), kHome) << "the puck stays";

    m_view.onPenUp(onPuck(46 + 30, 49));
    EXPECT_FALSE(tools().hasMomentaryTool());
    EXPECT_FALSE(pad().m_activatingTool);
    EXPECT_EQ(m_editor.m_ends, 1);
    EXPECT_EQ(pad().viewState(), TpView::kViewNormal);
    // The tool puts the puck back at 1 at its release; the fade-in then stops.
    EXPECT_FLOAT_EQ(frame(), 1);
    EXPECT_FALSE(pad().isFading());
}

// A fade continues from the current opacity: out by 0.45 a frame, in by 0.5, held between 0 and 1.
// A press at 0.5 therefore gives 0.05 on the next frame, not 0.55.
TEST_F(BrushPuck, AFadeStepsOncePerFrameAndAPressRestartsTheFadeOut)
{
    // Each release fades in from 0 here, as without the tool's reset to 1.
    struct Step { const char* name; const char* pen; float opacity; bool fading; };
    // An empty pen entry means that only a frame passes. The fading flag drops in the same frame
    // that reaches 0 or 1.
    const Step steps[] = {
        {"pressed", "down", 0.55f, true},
        {"fading out", "", 0.1f, true},
        {"released", "up", 0.5f, true},
        {"pressed again while fading in", "down", 0.05f, true},
        {"out", "", 0.0f, false},
        {"released again", "up", 0.5f, true},
        {"in", "", 1.0f, false},
        {"and stopped", "", 1.0f, false},
    };
    for (const Step& s : steps) {
        if (std::string(s.pen) == "down")
            m_view.onPenDown(onPuck(46, 49));
        if (std::string(s.pen) == "up") {
            m_view.onPenUp(onPuck(46, 49));
            // Has to follow the release, which has just set the opacity to 1; from there the
            // fade-in would have nothing left to do.
            pad().setOpacity(0);
        }
        EXPECT_FLOAT_EQ(frame(), s.opacity) << s.name;
        EXPECT_EQ(pad().isFading(), s.fading) << s.name;
    }
}

// The press at (600, 300) is far from the puck, whose square starts at (92, 463) and is 95 wide,
// and the puck is hidden as well. What starts the tool is therefore the held key alone.
TEST_F(BrushPuck, WithABrushKeyHeldAnyPressResizesEvenWithThePuckHidden)
{
    port().toggleBrushPuck();
    ASSERT_FALSE(port().isBrushPuckVisible());
    m_neighbours.m_held = 2083;
    port().onBrushPadHotKeyDown();
    m_view.onPenDown(pen(600, 300));
    EXPECT_TRUE(tools().isMomentaryToolActive(9));
    EXPECT_EQ(m_editor.m_begins, 1);
    dragTo(pen(630, 300));
    EXPECT_FLOAT_EQ(m_editor.opacity(), 0.54f) << "the opacity key: two steps sideways";
    m_view.onPenUp(pen(630, 300));
    EXPECT_FALSE(tools().hasMomentaryTool());
    EXPECT_EQ(m_editor.m_ends, 1);
    EXPECT_FALSE(pad().isFading()) << "a hidden puck does not fade";
    port().onBrushPadHotKeyUp();
    // m_held still names the key here, so it is the hot key up call that gives presses back to the
    // brush.
    m_view.onPenDown(pen(600, 300));
    EXPECT_FALSE(tools().hasMomentaryTool()) << "without the key the press is the brush's";
    m_view.onPenUp(pen(600, 300));
}

TEST_F(BrushPuck, TheButtonHidesThePuckAndARestartKeepsItHidden)
{
    // Offsets count from the puck's lower left corner with y up, so (82, 84) of 95 lies near the
    // upper right, where the button is.
    m_view.onPenMoveInAir(onPuck(82, 84));
    EXPECT_EQ(pad().viewState(), TpView::kViewOver) << "the hovering brush asks the puck";
    m_view.onPenDown(onPuck(82, 84));
    m_view.onPenUp(onPuck(82, 84));
    EXPECT_FALSE(port().isBrushPuckVisible());
    EXPECT_FALSE(storedVisible());
    // Hiding takes the overlay out of the viewer; it is not merely drawn with opacity 0.
    EXPECT_EQ(m_viewer->overlayCount(), 0);

    // Drops the puck object but not the preferences, which is what a restart amounts to: the new
    // puck must read the stored false.
    TpBrushResizePad::resetForTests();
    port().initBrushPuck();
    EXPECT_FALSE(port().isBrushPuckVisible());
    port().toggleBrushPuck();
    EXPECT_TRUE(storedVisible());
}

// Each step moves on from the last pen point, not from the puck, so the pen may leave the view
// while the puck is held at its edge. From (92, 463) the puck goes to (102, 468), then x = -398 is
// held at 0, then y = 1368 is held at 600 - 95 = 505.
TEST_F(BrushPuck, MovingByTheRingStoresEveryPositionHeldInTheView)
{
    m_view.onPenDown(onPuck(46, 90));
    EXPECT_FALSE(tools().hasMomentaryTool());
    struct Step { int dx, dy; TpViewPoint at; };
    const Step steps[] = {{10, 5, {kHome.x + 10, kHome.y + 5}}, {-500, 0, {0, kHome.y + 5}}, {0, 900, {0, kHeight - kSide}}};
    TpPenEvent e = onPuck(46, 90);
    for (const Step& s : steps) {
        e = pen(e.m_x + float(s.dx), e.m_y + float(s.dy));
        dragTo(e);
        EXPECT_EQ(pad().getPos(), s.at);
        EXPECT_EQ(storedPosition(), (qoPoint{s.at.x, s.at.y}));
    }
    // Emptied so that the count below covers the release only, not the redraws of the drags.
    m_view.m_log.clear();
    m_view.onPenUp(e);
    EXPECT_EQ(m_view.count("redrawAllNoDamage"), 1);
    EXPECT_EQ(pad().viewState(), TpView::kViewNormal);
    EXPECT_FALSE(pad().isMoving());
}

TEST_F(BrushPuck, BrushAndLayoutResetsPutThePuckBackAndAColourResetDoesNot)
{
    struct Case { unsigned type; bool back; };
    const Case cases[] = {{1, true}, {2, false}, {16, true}};
    for (const Case& c : cases) {
        // The puck is moved and hidden before each reset, so a reset that works has to restore
        // both the place and the visibility.
        pad().layout(pad().polishPadPosition(TpViewPoint(300, 200)));
        pad().onDraw();
        // The case that does not put the puck back leaves it hidden, and an unconditional toggle
        // would then show it for the next case.
        if (pad().visible())
            pad().toggle();
        qoPersistentData::reset(qoPersistentData::PrefResetType(c.type), true);
        // The stored 32767 puts it where a first start does, below the
        // tool bar docked at the view's top.
        EXPECT_EQ(pad().getPos(), c.back ? TpViewPoint(92, kHeight - kSide - 42) : TpViewPoint(300, 200)) << c.type;
        EXPECT_EQ(pad().visible(), c.back) << c.type;
        EXPECT_EQ(storedVisible(), c.back) << c.type;
    }
}

// Each coordinate is held between 0 and the view's side less 95: (-40, 10) becomes (0, 10) and
// (750, 540) becomes (705, 505). The corrected place is also written back to the preference.
TEST_F(BrushPuck, AStoredPositionPartlyOutOfTheViewIsShownInsideIt)
{
    struct Case { qoPoint stored; TpViewPoint shown; };
    const Case cases[] = {{{-40, 10}, {0, 10}}, {{750, 540}, {kWidth - kSide, kHeight - kSide}}, {{300, 200}, {300, 200}}};
    for (const Case& c : cases) {
        // The old puck goes first, so that init makes a new one from the place stored on the next
        // line.
        TpBrushResizePad::resetForTests();
        storedPosition() = c.stored;
        port().initBrushPuck();
        EXPECT_EQ(pad().getPos(), c.shown) << c.stored.x << ", " << c.stored.y;
        EXPECT_EQ(storedPosition(), (qoPoint{c.shown.x, c.shown.y}));
    }
}

} // namespace
