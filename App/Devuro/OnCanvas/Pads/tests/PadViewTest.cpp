// The pad views: the fixed hit geometry, hover states and the arrow cursor,
// pressing, dragging by the ring (coalesced at 10 ms and held in the view),
// the button that hides the pad, where a shown pad goes, the overlays at
// both densities, the drag threshold per density and the view group's
// routing and clicks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingCanvasView.h"
#include "StandInViewNeighbours.h"
#include "TestFactory.h"
#include "TpCocoaLayerStackView.h"
#include "TpDevuroToolManager.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPadView.h"
#include "TpPenEvent.h"
#include "TpTool.h"
#include "TpViewConfiguration.h"
#include "ViewerParms.h"
#include "qoResourceManager.h"
#include "qoUserPreferenceTypes.h"

namespace {

// Serves every picture as a blank square of 95 points at the mode's density,
// and remembers what was asked in which mode.
class PadPictures : public qoResourceManager
{
public:
    // The request is remembered before m_missing is looked at, so a picture that is then refused
    // is in m_loads too. A refused picture is a null reference.
    qo::Reference<ilVQMemoryImg> loadImage(const qoString::IString& name, bool) override
    {
        m_loads.push_back(std::string(name.asUTF8()) + (mode() == kHighResolution ? " hd" : ""));
        if (m_missing)
            return {};
        // 190 pixels are 95 points at density 2, so a pad must measure the same at both densities.
        const int side = mode() == kHighResolution ? 190 : 95;
        return qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(side, side, 1, 4), ilUChar, ilInterleaved));
    }
    qoString::IString loadText(const qoString::IString&) override { return {}; }
    // The text functions give back the key itself, so no string table is needed.
    qoString::IString localizedString(const qoString::IString& key) override { return key; }
    qoString::IString localizedStringWithDefaultValue(const qoString::IString& key, const qoString::IString&) override
    {
        return key;
    }
    qoString::IString localizedStringFromTable(const qoString::IString& key, const qoString::IString&) override
    {
        return key;
    }
    qoString::IString localizedStringFromTableWithDefaultValue(const qoString::IString& key, const qoString::IString&,
                                                               const qoString::IString&) override
    {
        return key;
    }

    // Names in the order asked for, with " hd" added in the high resolution mode. A test clears it
    // before the pad whose loads it checks.
    std::vector<std::string> m_loads;
    // Must be set before the pad is made and shown, since the pictures are loaded on the way
    // there.
    bool m_missing = false;
};

// A pad with two ring pictures that counts what its hooks are told.
class TestPad : public TpPadView
{
public:
    explicit TestPad(const TpViewPoint& at) : TpPadView(at, 7) {}
    std::vector<qoString::IString> outerRingImageName() override { return {L"ring.png", L"ringOver.png"}; }
    // Counts and does not call the base, so a press on the disc starts no real tool here.
    void _activateTool() override { ++m_activations; }
    // Passes the place on to the base after counting, so the pad still moves; a test can tell how
    // many moves a row of drags became.
    void layout(const TpViewPoint& at) override
    {
        ++m_layouts;
        TpPadView::layout(at);
    }
    void notifyStateImageChanged(ilVQMemoryImg* image) override { m_shown = image; }

    int m_activations = 0;
    int m_layouts = 0;
    // The image last told to the pad's owner, null once the pad is hidden. It is not owned here.
    ilVQMemoryImg* m_shown = nullptr;
};

// Place and density are the values the tests vary. The scale stays 1 even in the cases that set
// the view to density 2, as these send no pen events.
TpPenEvent at(float x, float y, float scale = 1)
{
    return TpPenEvent(x, y, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputMouse, scale);
}

class Pads : public ::testing::Test
{
protected:
    Pads() : m_canvas(800, 600)
    {
        // Installed before any pad is made, because pads load their pictures through the installed
        // manager.
        m_previous = qoResourceManager::install(&m_pictures);
        ViewerParms parms;
        parms.m_nativeView = static_cast<TpNativeCanvasView*>(&m_canvas);
        m_viewer = qo::Reference<TpCocoaLayerStackView>(new TpCocoaLayerStackView(0, parms));
        m_view.m_viewer = m_viewer.get();
    }
    ~Pads() override
    {
        // The pad goes first, while its view, viewer and pictures are all still in place. Left to
        // the member destructors, it would go after the lines below have taken them away.
        m_pad.reset();
        m_view.m_viewer = nullptr;
        // m_pictures ends with the fixture, so the program-wide manager must not go on pointing to
        // it.
        qoResourceManager::install(m_previous);
        *leftHanded() = false;
    }

    // The preference outlives the fixture, which is why the destructor sets it back to false for
    // the next test.
    static bool* leftHanded() { return qoUserPreferenceBool::sCreate(L"Left Handed", false, 0); }

    // A pad shown at its own place, 100, 100 unless given.
    TestPad& shownPad(TpViewPoint where = TpViewPoint(100, 100))
    {
        // Replaces the pad of an earlier call, so a reference from that call is no longer valid.
        // The new pad is made before the old one is destroyed.
        m_pad = std::make_unique<TestPad>(where);
        // A new pad is hidden, so one toggle shows it. Showing is also what places it inside the
        // view.
        m_pad->toggle();
        return *m_pad;
    }

    // The place is in view pixels, not points. The opacity is left in m_opacity, so a test that
    // wants it calls this first. An image that is no overlay fails the test but does not stop it.
    TpViewPoint overlayAt(ilVQMemoryImg* image)
    {
        TpLSVBase::Offset offset;
        ilTile bounds;
        float opacity = 0;
        int z = 0;
        EXPECT_TRUE(m_viewer->getManipOverlayInformation(image, offset, bounds, opacity, z));
        m_opacity = opacity;
        return offset;
    }

    TestFactory m_factory;
    PadPictures m_pictures;
    qoResourceManager* m_previous = nullptr;
    StandInViewNeighbours m_neighbours;
    RecordingCanvasView m_canvas;
    // Declared after the canvas it was given a raw pointer to, so this reference is dropped before
    // the canvas goes.
    qo::Reference<TpCocoaLayerStackView> m_viewer;
    TpHeadlessRazereVivaController m_view{800, 600};
    std::unique_ptr<TestPad> m_pad;
    float m_opacity = 0;
};

TEST_F(Pads, EveryLocalPointHasOneArea)
{
    struct Case { const char* name; int x, y; TpPadView::Area area; };
    // The edges fit a disc and ring about 46, 49 and a button about 82, 84. A distance of 74 - 49
    // = 25 is still the disc, 96 - 49 = 47 still the ring and 94 - 84 = 10 still the button. At
    // 75, 80 the button wins, since 7² + 4² = 65 is within 10², though the point is on the ring as
    // well.
    const Case cases[] = {
        {"button's lower edge", 82, 94, TpPadView::kAreaButton},
        {"just below the button", 82, 95, TpPadView::kAreaOutside},
        {"corner rule beyond the ring", 91, 93, TpPadView::kAreaRing},
        {"right of the corner", 92, 93, TpPadView::kAreaOutside},
        {"inner disc's edge", 46, 74, TpPadView::kAreaInner},
        {"ring's inner edge", 46, 75, TpPadView::kAreaRing},
        {"ring's outer edge", 46, 96, TpPadView::kAreaRing},
        {"beyond the ring", 46, 97, TpPadView::kAreaOutside},
        {"button over the ring", 75, 80, TpPadView::kAreaButton},
        {"centre", 46, 49, TpPadView::kAreaInner},
    };
    TestPad pad(TpViewPoint(200, 300));
    for (const Case& c : cases) {
        // xyToArea takes points from the pad's own corner, hitTest points of the view. Neither
        // asks whether the pad is shown, as this one is hidden.
        EXPECT_EQ(pad.xyToArea(c.x, c.y), c.area) << c.name;
        EXPECT_EQ(pad.hitTest(200 + c.x, 300 + c.y), c.area != TpPadView::kAreaOutside) << c.name;
    }
}

TEST_F(Pads, AHiddenPadTakesNoPressAndAShownOneRoundsThePoint)
{
    TestPad hidden(TpViewPoint(100, 100));
    // Local 46, 49 is the middle of the disc, so nothing but the pad being hidden can refuse it.
    EXPECT_FALSE(hidden.HandleEvent(at(146, 149)));
    EXPECT_FALSE(hidden.OnPenDown(at(146, 149)));
    EXPECT_EQ(hidden.m_activations, 0);

    TestPad& pad = shownPad();
    // Rounding comes before the area is looked up: local 96 is the last point of the ring and 97
    // is beyond it.
    EXPECT_TRUE(pad.HandleEvent(at(146, 196.4f))) << "196.4 rounds to 196, on the ring";
    EXPECT_FALSE(pad.HandleEvent(at(146, 196.5f))) << "196.5 rounds to 197, outside";
}

TEST_F(Pads, TheTouchSlopGrowsWithTheDensityAndIsKeptPerHundredth)
{
    // The pointers are compared, not the values: 1.004 rounds to the same hundredth as 1 and so
    // gets the same object.
    EXPECT_EQ(TpViewConfiguration::get(1.0f), TpViewConfiguration::get(1.004f));
    EXPECT_NE(TpViewConfiguration::get(1.0f), TpViewConfiguration::get(1.5f));
    const struct { float density; int slop; } cases[] = {{1.0f, 16}, {1.5f, 24}, {2.0f, 32}};
    for (const auto& c : cases)
        EXPECT_EQ(TpViewConfiguration::get(c.density)->getScaledTouchSlop(), c.slop) << c.density;
}

TEST_F(Pads, AShownPadIsPlacedInsideTheView)
{
    // The view is 800 × 600 and the pad 95 × 95.
    struct Case { const char* name; TpViewPoint stored; bool leftHanded; TpViewPoint shown; };
    // Half the pad is 95 / 2 = 47 in whole numbers, so x may run from -47 to 800 - 47 = 753.
    // Beyond that the pad goes to 92 from the left, or for the left handed to 800 - 95 - 92 = 613.
    // A y out of range becomes 600 - 95 - 42 = 463, and the other coordinate is kept.
    const Case cases[] = {
        {"inside stays", {300, 200}, false, {300, 200}},
        {"y never stored", {300, 32767}, false, {300, 600 - 95 - 42}},
        {"less than half out stays", {-47, 10}, false, {-47, 10}},
        {"more than half out left", {-48, 10}, false, {92, 10}},
        {"half out right stays", {753, 10}, false, {753, 10}},
        {"more than half out right", {754, 10}, false, {92, 10}},
        {"left handed", {-48, 10}, true, {800 - 95 - 92, 10}},
        {"below the view", {10, -48}, false, {10, 600 - 95 - 42}},
    };
    for (const Case& c : cases) {
        *leftHanded() = c.leftHanded;
        // The handedness has to be set before this call, since the pad is placed as it is shown.
        TestPad& pad = shownPad(c.stored);
        EXPECT_EQ(pad.getPos(), c.shown) << c.name;
        EXPECT_EQ(overlayAt(pad.stateImage(TpView::kViewNormal)), c.shown) << c.name;
    }
}

TEST_F(Pads, ThePictureIsAnOverlayInViewPixelsAtBothDensities)
{
    for (float scale : {1.0f, 2.0f}) {
        m_view.setViewScale(scale);
        m_neighbours.m_viewScale = scale;
        m_pictures.m_loads.clear();
        TestPad& pad = shownPad(TpViewPoint(100, 50));
        const std::string hd = scale > 1 ? " hd" : "";
        // Each picture is loaded once and in one density; the other density's set is not asked
        // for.
        EXPECT_EQ(m_pictures.m_loads, (std::vector<std::string>{"ring.png" + hd, "ringOver.png" + hd}));
        EXPECT_EQ(pad.getWidth(), 95);
        EXPECT_EQ(pad.getHeight(), 95);
        // The pad's place is in points and the overlay's in pixels: 100, 50 is drawn at 200, 100
        // at density 2.
        EXPECT_EQ(overlayAt(pad.stateImage(TpView::kViewNormal)), TpViewPoint(int(100 * scale), int(50 * scale)));
        EXPECT_EQ(pad.m_shown, pad.stateImage(TpView::kViewNormal));
        EXPECT_EQ(m_pictures.mode(), kNormalResolution) << "the mode is put back";
        pad.toggle();
        EXPECT_EQ(m_viewer->overlayCount(), 0) << "hiding removes the overlay";
        EXPECT_EQ(pad.m_shown, nullptr);
    }
}

// Whether the view says so (a move to a screen of another density) or not
// (a pad made before the view's first layout, which sets its density
// without a signal), the next drawing shows the new density's picture.
TEST_F(Pads, ADensityChangeShowsThePictureOfTheNewDensity)
{
    for (const bool signalled : {true, false}) {
        // The round before left both scales at 2, so they go back to 1 before the pad is made.
        m_view.setViewScale(1);
        m_neighbours.m_viewScale = 1;
        TestPad& pad = shownPad(TpViewPoint(100, 50));
        m_view.setViewScale(2);
        m_neighbours.m_viewScale = 2;
        if (signalled)
            m_view.resolutionChanged.send();
        else
            pad.onDraw();
        // One overlay and not two: the old density's picture is taken out when the new one goes
        // in.
        ASSERT_EQ(m_viewer->overlayCount(), 1) << signalled;
        // Asked for again after the change, because the pad has loaded new pictures and an earlier
        // pointer would be the old density's.
        ilVQMemoryImg* image = pad.stateImage(TpView::kViewNormal);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getWidth(), 190) << signalled;
        EXPECT_EQ(overlayAt(image), TpViewPoint(200, 100)) << signalled;
        EXPECT_EQ(pad.getWidth(), 95);
        // Hidden so that the next round counts its overlays from none.
        pad.toggle();
    }
}

TEST_F(Pads, MissingPicturesShowNothingAndMeasure95)
{
    m_pictures.m_missing = true;
    TestPad& pad = shownPad(TpViewPoint(100, 50));
    EXPECT_TRUE(pad.visible());
    EXPECT_EQ(m_viewer->overlayCount(), 0);
    // With no picture to measure, the size falls back to 95 points. The pad still counts as shown
    // although nothing is drawn.
    EXPECT_EQ(pad.getWidth(), 95);
    EXPECT_EQ(pad.drawnState(), 0);
}

TEST_F(Pads, HoverShowsThePenOverTheButtonAndSetsTheArrow)
{
    TestPad& pad = shownPad(TpViewPoint(0, 0));
    struct Step { const char* name; float x, y; bool taken; int state; int cursor; };
    // The pad lies at 0, 0, so these points are local ones. The ring takes the move and sets the
    // cursor but keeps the normal picture; only the button changes the state.
    const Step steps[] = {
        {"over the button", 82, 84, true, TpView::kViewOver, 25},
        {"over the ring", 46, 90, true, TpView::kViewNormal, 25},
        {"outside", 300, 300, false, TpView::kViewNormal, 1},
        {"button again", 80, 85, true, TpView::kViewOver, 25},
        {"outside again", 300, 300, false, TpView::kViewNormal, 1},
    };
    for (const Step& s : steps) {
        // Set to another cursor before each step, so a 25 afterwards comes from this move and a 1
        // means the pad left the cursor alone.
        m_view.setCurrentCursor(1);
        EXPECT_EQ(pad.OnPenMoveInAir(at(s.x, s.y)), s.taken) << s.name;
        EXPECT_EQ(pad.viewState(), s.state) << s.name;
        EXPECT_EQ(m_view.currentCursorId(), s.cursor) << s.name;
        EXPECT_EQ(pad.drawnState(), s.state) << s.name;
        EXPECT_TRUE(m_viewer->isAManipOverlay(pad.stateImage(s.state))) << s.name << ": its picture shows";
    }
    // The pictures replaced one another through all the steps, so a single overlay is left.
    EXPECT_EQ(m_viewer->overlayCount(), 1);
}

TEST_F(Pads, ARingDragMovesThePadOncePerTickInsideTheView)
{
    TestPad& pad = shownPad(TpViewPoint(100, 100));
    ASSERT_TRUE(pad.OnPenDown(at(146, 190))) << "on the ring";
    EXPECT_EQ(pad.viewState(), TpView::kViewMoving);
    EXPECT_TRUE(pad.isMoving());
    // Showing the pad may lay it out too, so the count starts here.
    pad.m_layouts = 0;
    // Drags within one tick are one move, to the newest point.
    struct Tick { const char* name; std::vector<TpViewPoint> drags; TpViewPoint pad; int layouts; };
    // The counts add up over the ticks. Of the first three drags the last counts: 156 - 146 = 10
    // and 195 - 190 = 5 move the pad from 100, 100 to 110, 105. A tick without a drag does not
    // repeat the last move.
    const Tick ticks[] = {
        {"three drags, one move", {{150, 190}, {152, 191}, {156, 195}}, {110, 105}, 1},
        {"no drag, no move", {}, {110, 105}, 1},
        {"held at the left and bottom", {{-500, -500}}, {0, 0}, 2},
        {"held at the right and top", {{5000, 5000}}, {800 - 95, 600 - 95}, 3},
    };
    for (const Tick& t : ticks) {
        for (const TpViewPoint& d : t.drags)
            pad.OnPenDrag(at(float(d.x), float(d.y)));
        // The drags are only noted until the compressor's 10 ms have passed; without this step the
        // pad would not have moved yet.
        m_factory.advance(0.01);
        EXPECT_EQ(pad.getPos(), t.pad) << t.name;
        EXPECT_EQ(pad.m_layouts, t.layouts) << t.name;
    }
    // The picture is at the held place too, not at the one the pen asked for.
    EXPECT_EQ(overlayAt(pad.stateImage(TpView::kViewMoving)), TpViewPoint(800 - 95, 600 - 95));
    EXPECT_TRUE(pad.OnPenUp(at(5000, 5000)));
    EXPECT_FALSE(pad.isMoving());
    EXPECT_TRUE(pad.visible());
}

TEST_F(Pads, TheInnerDiscStartsThePadsToolAndFollowsNoDrag)
{
    TestPad& pad = shownPad(TpViewPoint(100, 100));
    EXPECT_TRUE(pad.OnPenDown(at(146, 149)));
    EXPECT_EQ(pad.m_activations, 1);
    EXPECT_EQ(pad.viewState(), TpView::kViewActive);
    // The pad takes the drag but does not move, since moving belongs to a press on the ring.
    pad.OnPenDrag(at(180, 180));
    m_factory.advance(0.01);
    EXPECT_TRUE(pad.OnPenDrag(at(181, 181))) << "the drag belongs to the pad's tool";
    EXPECT_EQ(pad.getPos(), TpViewPoint(100, 100));
    // Unlike a release after a ring or button press, this one is not taken by the pad.
    EXPECT_FALSE(pad.OnPenUp(at(181, 181)));
    EXPECT_FALSE(pad.OnPenDown(at(400, 400))) << "outside";
    // A press outside also replaces the remembered area, so the earlier press on the disc has no
    // effect any more.
    EXPECT_EQ(pad.areaAtPenDown(), TpPadView::kAreaOutside);
}

TEST_F(Pads, TheButtonHidesThePadOnlyWhenReleasedOnIt)
{
    TestPad& pad = shownPad(TpViewPoint(0, 0));
    EXPECT_TRUE(pad.OnPenDown(at(82, 84)));
    // The release is taken because the press was on the button, but 10² + 1² = 101 is beyond 10² =
    // 100, so the pad stays. It also ends the press.
    EXPECT_TRUE(pad.OnPenUp(at(92, 85))) << "distance² 101: off the button";
    EXPECT_TRUE(pad.visible());
    // This is on the button, but with no press before it there is nothing to finish.
    EXPECT_FALSE(pad.OnPenUp(at(82, 84))) << "the flag was cleared";
    EXPECT_TRUE(pad.visible());

    EXPECT_TRUE(pad.OnPenDown(at(82, 84)));
    EXPECT_TRUE(pad.OnPenUp(at(83, 84)));
    EXPECT_FALSE(pad.visible());
    EXPECT_EQ(m_viewer->overlayCount(), 0);
}

TEST_F(Pads, ADisabledPadIsDimmedAndTakesNothing)
{
    TestPad& pad = shownPad(TpViewPoint(0, 0));
    pad.setOpacity(0.5f);
    // enable returns the state before the call, true here and false when the pad is enabled again
    // below.
    EXPECT_TRUE(pad.enable(false));
    // Dimmed to three tenths of its own opacity: 0.5 becomes 0.15.
    EXPECT_FLOAT_EQ(pad.opacity(), 0.15f);
    // Called for the opacity it leaves in m_opacity; the place is not used.
    overlayAt(pad.stateImage(TpView::kViewNormal));
    EXPECT_FLOAT_EQ(m_opacity, 0.15f);
    EXPECT_FALSE(pad.OnPenMoveInAir(at(46, 49)));
    EXPECT_FALSE(pad.OnPenDown(at(46, 49)));
    EXPECT_EQ(pad.m_activations, 0);
    EXPECT_FALSE(pad.enable(true));
    // The pad's own opacity was kept while it was dimmed, so enabling gives back 0.5 exactly and
    // the dimming does not add up.
    EXPECT_FLOAT_EQ(pad.opacity(), 0.5f);
    overlayAt(pad.stateImage(TpView::kViewNormal));
    EXPECT_FLOAT_EQ(m_opacity, 0.5f);
}

TEST_F(Pads, ShowingAShownPadKeepsItsState)
{
    TestPad& pad = shownPad(TpViewPoint(0, 0));
    pad.OnPenMoveInAir(at(82, 84));
    ASSERT_EQ(pad.viewState(), TpView::kViewOver);
    // Showing a hidden pad would place and draw it afresh; on a shown pad the call must not put
    // the hover state back to normal.
    pad.setVisible(true);
    EXPECT_EQ(pad.viewState(), TpView::kViewOver);
}

TEST_F(Pads, ThePositionIsHeldInsideTheView)
{
    TestPad& pad = shownPad(TpViewPoint(300, 300));
    struct Case { TpViewPoint in, out; };
    // x is held between 0 and 800 - 95 = 705, y between 0 and 600 - 95 = 505, each by itself.
    const Case cases[] = {{{-5, 10}, {0, 10}}, {{10, 700}, {10, 505}}, {{900, -1}, {705, 0}}, {{300, 300}, {300, 300}}};
    for (const Case& c : cases)
        EXPECT_EQ(pad.polishPadPosition(c.in), c.out);
    EXPECT_EQ(pad.getPos(), TpViewPoint(300, 300)) << "the first form changes nothing";
    // The form without an argument does move the pad and its overlay: in a view of 200 by 150 the
    // furthest place is 200 - 95 = 105 and 150 - 95 = 55.
    m_view.setViewSize(200, 150);
    EXPECT_EQ(pad.polishPadPosition(), TpViewPoint(105, 55));
    EXPECT_EQ(overlayAt(pad.stateImage(TpView::kViewNormal)), TpViewPoint(105, 55));
}

// A tool standing in for the brush, whose id the hot key asks after.
class StandInBrush : public TpTool
{
public:
    StandInBrush() : TpTool(nullptr, false) {}
    // The id by which the test activates this tool.
    unsigned getToolName() override { return 0; }
    const char* getToolNameString() const override { return "BrushTool"; }
};

TEST_F(Pads, AHeldHotKeyClaimsEveryPressWhileTheBrushIsActiveEvenHidden)
{
    // The tool manager is shared by the whole program, so tools of other tests are cleared first
    // and the brush is cleared again at the end.
    TpDevuroToolManager::resetForTests();
    TestPad pad(TpViewPoint(0, 0));
    pad.OnHotKeyDown();
    EXPECT_FALSE(pad.hotKeyFlag()) << "no brush active";
    TpDevuroToolManager::instance()->addTool(std::make_unique<StandInBrush>());
    TpDevuroToolManager::instance()->activateTool(0);
    // The key has to go down again: the press before the brush was active set no flag, and
    // activating the brush does not make up for it.
    pad.OnHotKeyDown();
    EXPECT_TRUE(pad.hotKeyFlag());
    // The flag is looked at before visibility and area, so a point far from a hidden pad still
    // starts the pad's tool.
    EXPECT_TRUE(pad.OnPenDown(at(500, 500))) << "anywhere, with the pad hidden";
    EXPECT_EQ(pad.m_activations, 1);
    pad.OnHotKeyUp();
    EXPECT_FALSE(pad.OnPenDown(at(500, 500)));
    EXPECT_EQ(pad.m_activations, 1);
    TpDevuroToolManager::resetForTests();
}

TEST(PadWithoutAView, APadMadeBeforeTheCanvasViewWorksWithoutIt)
{
    TestFactory factory;
    // A plain TEST, because the fixture would make a view. If one were still current, the steps
    // below would prove nothing, so the test stops here.
    ASSERT_EQ(TpRazereVivaController::currentRazereVivaController(), nullptr);
    PadPictures pictures;
    qoResourceManager* previous = qoResourceManager::install(&pictures);
    {
        // The block ends the pad while the pictures are still installed.
        TestPad pad(TpViewPoint(10, 10));
        pad.toggle();
        EXPECT_TRUE(pad.visible());
        EXPECT_EQ(pad.getPos(), TpViewPoint(10, 10));
        EXPECT_TRUE(pad.OnPenMoveInAir(at(56, 59)));
        EXPECT_TRUE(pad.OnPenDown(at(56, 100)));
        // The pen moves by -10, -10 from the press at 56, 100, which takes the pad from 10, 10 to
        // 0, 0. The tick comes from the factory, so it needs no view.
        pad.OnPenDrag(at(46, 90));
        factory.advance(0.01);
        EXPECT_EQ(pad.getPos(), TpViewPoint(0, 0));
        // Without a view there are no bounds to hold the place in, so it comes back unchanged.
        EXPECT_EQ(pad.polishPadPosition(TpViewPoint(-5, -5)), TpViewPoint(-5, -5));
        EXPECT_TRUE(pad.OnPenUp(at(46, 90)));
    }
    qoResourceManager::install(previous);
}

// A group that records its clicks, with one child square of 10 points.
class Square : public TpView
{
public:
    Square(TpViewPoint where, std::vector<std::string>& log, const char* name)
        : TpView(where, 0), m_log(log), m_name(name)
    {
    }
    bool onHitTest(const TpPenEvent& e) override
    {
        // The far edges are left out: a square at 5, 5 takes 14.9 but not 15.
        return e.m_x >= getPos().x && e.m_x < getPos().x + 10 && e.m_y >= getPos().y && e.m_y < getPos().y + 10;
    }
    void performClick(const TpPenEvent&) override { m_log.push_back(std::string("click ") + m_name); }
    // A reference, so the log must be declared before the group that owns the square and outlive
    // it.
    std::vector<std::string>& m_log;
    const char* m_name;
};

class Group : public TpViewGroup
{
public:
    explicit Group(std::vector<std::string>& log) : TpViewGroup(TpViewPoint(0, 0), 1), m_log(log) {}
    // Hit everywhere, so a press that misses the children still belongs to the group.
    bool onHitTest(const TpPenEvent&) override { return true; }
    void performClick(const TpPenEvent&) override { m_log.push_back("click group"); }
    std::vector<std::string>& m_log;
};

TEST_F(Pads, AGroupRoutesAPressToItsLastHitChildAndClicksItself)
{
    std::vector<std::string> log;
    Group group(log);
    // The group takes ownership and makes itself the parent. The order of adding matters, since
    // the child added last is asked first.
    group.addChildView(std::make_unique<Square>(TpViewPoint(0, 0), log, "first"));
    group.addChildView(std::make_unique<Square>(TpViewPoint(5, 5), log, "second"));
    EXPECT_EQ(group.children()[0]->parent(), &group);
    // 7, 7 is inside both squares, 0 to 10 and 5 to 15, and the second wins.
    group.OnPenDown(at(7, 7));
    // The release goes to the child that took the press, so it clicks although 50, 50 is outside
    // it.
    group.OnPenUp(at(50, 50));
    group.OnPenDown(at(2, 2));
    group.OnPenUp(at(2, 2));
    group.OnPenDown(at(50, 50));
    group.OnPenUp(at(50, 50));
    EXPECT_EQ(log, (std::vector<std::string>{"click second", "click first", "click group"}));

    // The children move by the group's own shift of 100, 20, which takes the second from 5, 5 to
    // 105, 25.
    group.layout(TpViewPoint(100, 20));
    EXPECT_EQ(group.children()[1]->getPos(), TpViewPoint(105, 25)) << "children move with the group";
    group.setVisible(true);
    EXPECT_TRUE(group.children()[0]->visible());
}

} // namespace
