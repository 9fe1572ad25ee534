// The colour pad as the program reaches it: the shell's port, the canvas
// view's and the brush's questions, the pads the paused brush keeps, and the
// recorded colour and jitter changes when they are performed.

#include <gtest/gtest.h>

#include <memory>

#include "OnCanvasPort.h"
#include "RecordingCanvasView.h"
#include "RecordingColourWindows.h"
#include "StandInCanvasNeighbours.h"
#include "StandInViewNeighbours.h"
#include "TestFactory.h"
#include "TpBrush.h"
#include "TpBrushActions.h"
#include "TpBrushResizePad.h"
#include "TpCanvasNeighbours.h"
#include "TpCocoaLayerStackView.h"
#include "TpColorIndicator.h"
#include "TpColorPad.h"
#include "TpColorPadController.h"
#include "TpDevuroToolManager.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpOnCanvasAdapters.h"
#include "TpPenEvent.h"
#include "TpServiceRegistry.h"
#include "TpToolNeighbours.h"
#include "TpViewActionNeighbours.h"
#include "ViewerParms.h"
#include "qoMacResourceManager.h"
#include "qoPlaybackManager.h"
#include "qoUserPreferenceTypes.h"

namespace {

// Builds a canvas view of 800 by 600 around a real viewer and registers the on-canvas adapters as
// the program does. Preferences, tools, neighbours and the service registry outlive a single test,
// so the constructor sets a known start and the destructor puts the defaults back. The pad starts
// at (100, 200) and is stored as visible, but no pad is shown until a test calls initColorPuck().
class ColourPadAdapters : public ::testing::Test
{
protected:
    ColourPadAdapters() : m_canvas(800, 600)
    {
        m_artwork.setResourceFolder(qoString::IString(DEVURO_ARTWORK_FOLDER, qoString::UTF8));
        // The manager replaced here is remembered, because m_artwork dies with the fixture and
        // must not stay installed.
        m_previousResources = qoResourceManager::install(&m_artwork);
        ViewerParms parms;
        parms.m_nativeView = static_cast<TpNativeCanvasView*>(&m_canvas);
        m_viewer = qo::Reference<TpCocoaLayerStackView>(new TpCocoaLayerStackView(0, parms));
        // The view is handed the pointer while m_viewer keeps the reference; the destructor clears
        // it again before the members go.
        m_view.m_viewer = m_viewer.get();
        *qoUserPreferencePoint::sCreate(L"Color Pad Position", {192, 32767}) = {100, 200};
        *qoUserPreferenceBool::sCreate(L"Color Pad Visibility", true, 0) = true;
        TpDevuroToolManager::resetForTests();
        TpBrush::resetForTests();
        registerOnCanvasAdapters(TpServiceRegistry::theOne());
    }
    ~ColourPadAdapters() override
    {
        // The on-canvas controls shut down first, while the neighbours and the registry they were
        // registered with are still in place.
        shutDownOnCanvas();
        TpBrushResizePad::resetForTests();
        TpDevuroToolManager::resetForTests();
        TpBrush::resetForTests();
        TpCanvasNeighbours::install(nullptr);
        TpToolNeighbours::install(nullptr);
        TpViewActionNeighbours::install(nullptr);
        TpServiceRegistry::theOne().clear();
        m_view.m_viewer = nullptr;
        // Runs in the destructor's body, so the earlier manager is back before the member
        // m_artwork is destroyed.
        qoResourceManager::install(m_previousResources);
        *qoUserPreferencePoint::sCreate(L"Color Pad Position", {192, 32767}) = {192, 32767};
        *qoUserPreferenceBool::sCreate(L"Color Pad Visibility", true, 0) = true;
    }

    static OnCanvasPort& port() { return TpServiceRegistry::theOne().get<OnCanvasPort>(); }
    static TpPenEvent at(float x, float y) { return TpPenEvent(x, y, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputMouse, 1); }
    // The change goes through the playback manager as a recorded action does, which brings it to
    // the installed view action neighbours.
    static void perform(qoAction* action) { qoPlaybackManager::instance()->addAction(action, true); }

    TestFactory m_factory;
    qoMacResourceManager m_artwork;
    qoResourceManager* m_previousResources = nullptr;
    StandInViewNeighbours m_viewNeighbours;
    RecordingColourWindows m_windows;
    RecordingCanvasView m_canvas;
    qo::Reference<TpCocoaLayerStackView> m_viewer;
    TpHeadlessRazereVivaController m_view{800, 600};
};

} // namespace

TEST_F(ColourPadAdapters, TheShellShowsAndHidesThePadThroughItsPort)
{
    // The stored visibility is already true here, so this shows that the pad waits for
    // initColorPuck().
    EXPECT_FALSE(port().isColorPuckVisible()) << "not set up yet";
    port().initColorPuck();
    EXPECT_TRUE(port().isColorPuckVisible());
    EXPECT_EQ(TpColorPad::instance()->getPos(), TpViewPoint(100, 200));
    port().toggleColorPuck();
    EXPECT_FALSE(port().isColorPuckVisible());
    // The toggle also reaches the stored preference, not just the pad on screen.
    EXPECT_FALSE(*qoUserPreferenceBool::sCreate(L"Color Pad Visibility", true, 0));
}

TEST_F(ColourPadAdapters, TheCanvasViewAndTheBrushAskThePad)
{
    port().initColorPuck();
    TpCanvasNeighbours& canvas = TpCanvasNeighbours::theOne();
    TpToolNeighbours& tools = TpToolNeighbours::theOne();
    // With the pad's corner at (100, 200), this point lies 46 right and 90 down from it, on the
    // ring by which the pad is dragged. The point (400, 400) is well outside.
    EXPECT_TRUE(tools.colorPadHandleEvent(at(146, 290))) << "the ring";
    EXPECT_FALSE(tools.colorPadHandleEvent(at(400, 400)));
    EXPECT_TRUE(tools.colorPadPenMoveInAir(at(182, 284))) << "over the button";
    EXPECT_FALSE(tools.colorPadPenMoveInAir(at(400, 400)));

    EXPECT_TRUE(canvas.colorPadPenDown(at(146, 290)));
    // The pen moves from x 146 to x 156, so the pad's corner should go from 100 to 110, with y
    // unchanged at 200.
    EXPECT_TRUE(canvas.colorPadPenDrag(at(156, 290)));
    m_factory.advance(0.01);
    EXPECT_TRUE(canvas.colorPadPenUp(at(156, 290)));
    EXPECT_EQ(TpColorPad::instance()->getPos(), TpViewPoint(110, 200)) << "moved by its ring";
    EXPECT_FALSE(canvas.colorPadPenDown(at(400, 400)));
    // Ends the press the pad refused, so that the next press starts from a released pen; the
    // answer is not checked.
    canvas.colorPadPenUp(at(400, 400));

    // The eye dropper's preview and the tools' switching.
    int dropper = 0;
    // The address of a local serves as a sender that is not the pad's controller, so the disc
    // takes the blue.
    tools.colorPadPreviewColor(PaintColor(0, 0, 1, 1), &dropper);
    EXPECT_EQ(TpColorPad::instance()->indicator()->color(), PaintColor(0, 0, 1, 1));
    tools.setColorPadEnabled(false);
    EXPECT_FALSE(canvas.colorPadPenDown(at(146, 290))) << "disabled";
    tools.setColorPadEnabled(true);

    // In a view 250 high the lowest corner is 250 - 95 = 155, so the pad moves up from 200. Its x
    // of 110 still fits into the width of 300 and stays.
    m_view.setViewSize(300, 250);
    canvas.polishPadPositions();
    EXPECT_EQ(TpColorPad::instance()->getPos(), TpViewPoint(110, 250 - 95)) << "held inside a smaller view";
}

TEST_F(ColourPadAdapters, AResizeLeavesAHiddenPadsPlaceAsStored)
{
    // Before start-up shows the pad: never placed yet.
    *qoUserPreferencePoint::sCreate(L"Color Pad Position", {192, 32767}) = {192, 32767};
    // Creates the pad without init(), so it exists but is hidden when the resize comes.
    TpColorPad::instance();
    TpCanvasNeighbours::theOne().polishPadPositions();
    // Had the resize held the hidden pad inside the view, the stored 32767 would be gone, and with
    // it the sign that the pad was never placed.
    EXPECT_EQ(*qoUserPreferencePoint::sCreate(L"Color Pad Position", {192, 32767}), (qoPoint{192, 32767}));
    port().initColorPuck();
    // In the view of height 600 this is y = 463, which is 42 above the lowest corner of 505.
    EXPECT_EQ(TpColorPad::instance()->getPos(), TpViewPoint(192, 600 - 95 - 42)) << "the place of a new pad";
}

TEST_F(ColourPadAdapters, APerformedColourChangeReachesThePadUnlessThePadSentIt)
{
    port().initColorPuck();
    TpColorIndicator* disc = TpColorPad::instance()->indicator();
    perform(new TpChangeColorAction(PaintColor(0, 1, 0, 1), nullptr));
    EXPECT_EQ(disc->color(), PaintColor(0, 1, 0, 1)) << "a replayed change has no sender";
    // The action carries red with the pad's controller as its sender. The disc staying green
    // proves that the pad skips its own change.
    perform(new TpChangeColorAction(PaintColor(1, 0, 0, 1), TpColorPadController::theOne()));
    EXPECT_EQ(disc->color(), PaintColor(0, 1, 0, 1)) << "the pad's own change";
}

TEST_F(ColourPadAdapters, AnyColourJitterShowsTheRandomSymbol)
{
    port().initColorPuck();
    // Each of the three jitters is tried alone, since one above zero is enough to show the symbol.
    // The closing row of zeros follows a shown symbol and so checks that it goes away again, which
    // the first row cannot.
    const struct { float h, s, l; bool shown; } cases[] = {
        {0, 0, 0, false}, {0.1f, 0, 0, true}, {0, 0.2f, 0, true}, {0, 0, 0.3f, true}, {0, 0, 0, false}};
    for (const auto& c : cases) {
        perform(new TpChangeColorJitterAction(c.h, c.s, c.l, nullptr));
        EXPECT_EQ(TpColorPad::instance()->showsRandomSymbol(), c.shown) << c.h << " " << c.s << " " << c.l;
    }
}

TEST_F(ColourPadAdapters, ThePadTakesThePenWhileTheBrushOrTheEyeDropperIsActive)
{
    port().initColorPuck();
    TpColorPad* pad = TpColorPad::instance();
    TpDevuroToolManager* tools = TpDevuroToolManager::instance();
    // The steps run in this order on one pad, so each row also tests the change from the row
    // before: pan and zoom takes the pad away from the brush, and the eye dropper has to give it
    // back.
    const struct { const char* name; unsigned tool; bool enabled; } steps[] = {
        {"brush", 0, true}, {"pan and zoom", 5, false}, {"eye dropper", 7, true}, {"brush again", 0, true}};
    for (const auto& s : steps) {
        tools->activateTool(s.tool);
        EXPECT_EQ(pad->enabled(), s.enabled) << s.name;
    }
}

TEST_F(ColourPadAdapters, BothPadsStayEnabledWhileTheBrushPuckResizesOverThePausedBrush)
{
    port().initColorPuck();
    TpBrushResizePad::instance()->init();
    TpBrushResizePad* puck = TpBrushResizePad::existing();
    TpColorPad* pad = TpColorPad::instance();
    TpDevuroToolManager* tools = TpDevuroToolManager::instance();
    // The point 46 right and 49 down from the puck's corner is on its disc, where a press starts
    // the resize.
    const TpViewPoint disc(puck->getPos().x + 46, puck->getPos().y + 49);
    // The canvas view offers a press to the pads only over a document.
    StandInDocument document;
    m_view.setDocument(&document, false, false);
    m_view.onPenDown(at(disc.x, disc.y));
    // Tool 9 runs as a momentary tool over the brush. The brush is paused rather than left, which
    // is why both pads are expected to stay enabled.
    ASSERT_TRUE(tools->isMomentaryToolActive(9));
    EXPECT_TRUE(puck->enabled());
    EXPECT_TRUE(pad->enabled());
    m_view.onPenUp(at(disc.x, disc.y));
    EXPECT_FALSE(tools->hasMomentaryTool());

    // The contrast to the resize: tool 5 is momentary too and pauses the same brush, yet it
    // disables both pads until it ends.
    tools->activateMomentaryTool(5);
    EXPECT_FALSE(puck->enabled()) << "the pan and zoom key";
    EXPECT_FALSE(pad->enabled());
    tools->deactivateMomentaryTool();
    EXPECT_TRUE(puck->enabled()) << "the brush resumed";
    EXPECT_TRUE(pad->enabled());
    // The document is a local of this test, so the view has to let go of it before it is
    // destroyed.
    m_view.setDocument(nullptr, false, false);
}

TEST_F(ColourPadAdapters, TheControllersClickClosesThePaletteAndPicksWithTheEyeDropper)
{
    port().initColorPuck();
    TpColorPad* pad = TpColorPad::instance();
    pad->setColor(PaintColor(1, 0, 0, 1));
    // A click on the disc opens the palette and disables the pad while the palette is up, the
    // state the controller's click has to undo.
    pad->onClick(pad->indicator());
    ASSERT_TRUE(m_windows.m_palette.isVisible());
    ASSERT_FALSE(pad->enabled());
    // Activates the eye dropper, tool 7, in place of the brush. The brush's leaving closes the
    // palette, and the eye dropper then enables the pad, so both checks below follow from this one
    // call.
    TpColorPadController::theOne()->onClick(pad);
    EXPECT_TRUE(TpDevuroToolManager::instance()->isToolActive(7));
    EXPECT_FALSE(m_windows.m_palette.isVisible()) << "closed as the brush gives the pad up";
    EXPECT_TRUE(pad->enabled()) << "the eye dropper takes the pad";
}
