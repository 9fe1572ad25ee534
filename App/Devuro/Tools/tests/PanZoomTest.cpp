// The pan, zoom and rotate tool through the canvas view's pen routing on a
// headless view: the puck's zones and pictures, the three gestures, leaving
// the tool, the scroll tool's recording, and a recorded gesture replayed to
// the same view transform.

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ManualActionClock.h"
#include "PanesPort.h"
#include "RecordedActions.h"
#include "RecordingCanvasView.h"
#include "RecordingResourceManager.h"
#include "StandInCanvasNeighbours.h"
#include "StandInViewNeighbours.h"
#include "TestFactory.h"
#include "TpCocoaLayerStackView.h"
#include "TpDevuroToolManager.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPanZoomPuck.h"
#include "TpPanZoomTool.h"
#include "TpPenEvent.h"
#include "TpScrollBarMessage.h"
#include "TpScrollTool.h"
#include "TpServiceRegistry.h"
#include "TpToolsAdapters.h"
#include "TpToolsCanvasNeighbours.h"
#include "TpViewActionNeighbours.h"
#include "TpViewActions.h"
#include "ViewerParms.h"
#include "qoActionList.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"

namespace {

// The tools' canvas neighbours with the heads-up text, the zoom level and
// "Enable Rotate Canvas" kept here.
class HudNeighbours : public TpToolsCanvasNeighbours
{
public:
    bool canRotateCanvas() override { return m_canRotate; }
    void setZoomLevel(float level) override { m_zoomLevel = level; }
    void showHUDText(const qoString::IString& text) override { m_hud = text; }
    // The marker text sets a hide apart from a text that was never shown, which would leave the
    // string empty.
    void hideHUDText() override { m_hud = L"(hidden)"; }

    bool m_canRotate = true;
    float m_zoomLevel = 0;
    qoString::IString m_hud;
};

// The _2R names are the set used while the canvas may not be rotated, so there is no rotate
// picture among them.
const char* const kPictures[] = {
    "Puck_PanZoom_Outline.png",    "Puck_PanZoom_Zoom.png",    "Puck_PanZoom_Pan.png",
    "Puck_PanZoom_Close.png",      "Puck_PanZoom_Rotate.png",  "Puck_PanZoom_Outline_2R.png",
    "Puck_PanZoom_Zoom_2R.png",    "Puck_PanZoom_Pan_2R.png",  "Puck_PanZoom_Close_2R.png",
};

class PanZoom : public ::testing::Test
{
protected:
    PanZoom() : m_canvas(400, 300)
    {
        // The expected texts, such as "Zoom: 105.1%", need a decimal point whatever the locale of
        // the machine running the test.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ViewerParms parms;
        parms.m_nativeView = static_cast<TpNativeCanvasView*>(&m_canvas);
        m_viewer = qo::Reference<TpCocoaLayerStackView>(new TpCocoaLayerStackView(0, parms));
        // The controller and the fixture share this one viewer, so a test can read from m_viewer
        // what a gesture sent through m_view has done to the puck and the overlays.
        m_view.m_viewer = static_cast<TpLSVBase*>(m_viewer.get());
        for (const char* name : kPictures) {
            // The same image objects go to the resource manager and into m_pictures. Tests
            // therefore compare image pointers to tell which picture is shown. The size matters
            // too: half of 140 is the distance from the puck's centre to its corner.
            m_pictures[name] = qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(140, 140, 1, 4), ilUChar, ilInterleaved));
            m_resources.add(name, m_pictures[name]);
        }
        // The tool manager outlives a single test, so state left by an earlier one is dropped
        // before the adapters are registered.
        TpDevuroToolManager::resetForTests();
        registerToolsAdapters(TpServiceRegistry::theOne());
        TpCanvasNeighbours::install(&m_hud);
        m_view.setDocument(&m_document, false, false);
    }
    // The body runs before the members are destroyed. m_hud was installed by address, so it has to
    // be taken out here, while it still exists.
    ~PanZoom() override
    {
        TpDevuroToolManager::resetForTests();
        TpCanvasNeighbours::install(nullptr);
        TpViewActionNeighbours::install(nullptr);
        TpServiceRegistry::theOne().clear();
        destroyRecordedActions();
    }

    TpDevuroToolManager& tools() { return *TpDevuroToolManager::instance(); }
    // Tool 5 must be a TpPanZoomTool. The cast result is dereferenced unchecked, so a change to
    // the tool numbering would crash here instead of failing an expectation.
    TpPanZoomTool& tool() { return *dynamic_cast<TpPanZoomTool*>(tools().getTool(5)); }
    TpPanZoomPuck& puck() { return *tool().puck(); }
    const LayerStackTransform& transform() { return m_document.m_transform; }
    ilVQMemoryImg* picture(const char* name) { return m_pictures[name].get(); }

    // Pen positions are view pixels at view scale 1.
    static TpPenEvent pen(float x, float y) { return TpPenEvent(x, y, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputStylus, 1); }
    void hover(float x, float y) { m_view.onPenMoveInAir(pen(x, y)); }
    void press(float x, float y) { m_view.onPenDown(pen(x, y)); }
    // Both clocks move on by 0.01 after the event, so successive drags, and the release that
    // follows, come at distinct times.
    void dragTo(float x, float y)
    {
        m_view.onPenDrag(pen(x, y));
        m_factory.advance(0.01);
        m_clock.advance(0.01);
    }
    void release(float x, float y) { m_view.onPenUp(pen(x, y)); }

    TestFactory m_factory;
    ManualActionClock m_clock;
    StandInViewNeighbours m_viewNeighbours;
    RecordingResourceManager m_resources;
    std::map<std::string, qo::Reference<ilVQMemoryImg>> m_pictures;
    HudNeighbours m_hud;
    RecordingCanvasView m_canvas;
    qo::Reference<TpCocoaLayerStackView> m_viewer;
    StandInDocument m_document;
    // The view has the same 400 by 300 size as m_canvas, which puts its centre at (200, 150), the
    // point the puck and rotation expectations are worked out from. Being declared last, it is
    // destroyed first, before the document it was given.
    TpHeadlessRazereVivaController m_view{400, 300};
};

// The rows cover three rules. 2.34567 loses its fifth decimal without rounding up; 1.0005 is
// pulled to exactly 1 although it has just four decimals, while 1.002 and 0.9985 are far enough
// away to stay; 45 and 0.01 end at the limits 30 and 0.05.
TEST(PanZoomScale, ClampScaleTruncatesToFourDecimalsInSinglePrecision)
{
    const struct
    {
        float in, out;
    } cases[] = {
        {2.34567f, 2.3456f}, {1.23456f, 1.2345f}, {1.0005f, 1.0f}, {1.002f, 1.002f},
        {0.9985f, 0.9985f},  {45.0f, 30.0f},      {0.01f, 0.05f},
    };
    for (const auto& c : cases) {
        float scale = c.in;
        // clampScale changes its argument in place, hence the copy of the table value.
        TpPanZoomTool::clampScale(scale);
        EXPECT_FLOAT_EQ(scale, c.out) << c.in;
    }
}

TEST(PanZoomScale, ZoomingKeepsTheCanvasPointUnderThePivot)
{
    const struct
    {
        const char* name;
        float angle, scale, newScale;
        int x, y;
    } cases[] = {
        {"upright, zooming in", 0, 1, 2, 130, 70},
        {"upright, zooming out", 0, 1.5f, 0.5f, 300, 20},
        {"turned 30 degrees", 30, 1, 1.7f, 130, 70},
        {"turned 30 degrees, zooming out", 30, 2, 0.8f, 40, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayerStackTransform t;
        t.m_scaleX = t.m_scaleY = c.scale;
        t.m_offsetX = 17;
        t.m_offsetY = -9;
        t.m_angle = c.angle;
        // An unturned transform has its rotation centre at zero, the same state the tool leaves
        // after turning back to zero degrees.
        t.m_centreX = c.angle != 0 ? 200 : 0;
        t.m_centreY = c.angle != 0 ? 150 : 0;
        t.RegenMatrix();
        float px = float(c.x), py = float(c.y);
        // Takes the pivot from the view back to the canvas point beneath it, using the transform
        // before the zoom. Sending that point forward through the zoomed transform must land near
        // the pivot again.
        t.InvXformCoords(px, py, LayerStackTransform::kDefaultScale, false);

        float scale = c.newScale;
        const LayerStackTransform zoomed = TpPanZoomTool::zoomTransform(t, scale, c.x, c.y);
        EXPECT_FLOAT_EQ(zoomed.m_scaleX, c.newScale);
        EXPECT_EQ(zoomed.m_offsetX, std::trunc(zoomed.m_offsetX)) << "whole pixels";
        zoomed.XformCoords(px, py, LayerStackTransform::kDefaultScale, false);
        // The pivot and the offset are whole pixels: within a pixel and a half.
        EXPECT_NEAR(px, c.x, 1.5f);
        EXPECT_NEAR(py, c.y, 1.5f);
    }
}

// Near an axis the angle goes to a multiple of five, as 86.2 to 85 and 3.0 to 5, whereas 30.4 is
// kept. Whole turns are taken off with the sign preserved: 361.7 ends at 0 and -400.3 at -40.
TEST(PanZoomScale, RotationSnapsNearTheAxesAndWrapsPastAFullTurn)
{
    const struct
    {
        float angle, snapped;
    } cases[] = {
        {87.6f, 90}, {86.2f, 85}, {30.4f, 30.4f}, {400.3f, 40}, {-400.3f, -40}, {361.7f, 0}, {3.0f, 5}, {-2.4f, 0},
    };
    for (const auto& c : cases)
        // No turn between start and end: the start angle alone.
        EXPECT_FLOAT_EQ(TpPanZoomTool::rotationAngle(c.angle, 200, 250, 200, 250, 200, 150), c.snapped) << c.angle;
    // From straight up to straight right about the pivot is a quarter turn
    // back; a point within 5 pixels of the pivot has no direction.
    EXPECT_FLOAT_EQ(TpPanZoomTool::rotationAngle(0, 200, 250, 300, 150, 200, 150), -90);
    // The end point is 3 right and 2 above the pivot, about 3.6 pixels away, so it gives no turn
    // against a start straight above.
    EXPECT_FLOAT_EQ(TpPanZoomTool::rotationAngle(0, 200, 250, 203, 152, 200, 150), 0);
    // Here the start is the point too close to the pivot, about 3.6 pixels off. The result is 30.4
    // - 90, the same quarter turn as from straight above, so a point without direction counts as
    // straight up.
    EXPECT_FLOAT_EQ(TpPanZoomTool::rotationAngle(30.4f, 202, 153, 300, 150, 200, 150), -59.6f);
}

TEST_F(PanZoom, ThePuckStartsAtTheViewCentreAndShowsTheZoneUnderTheCursor)
{
    tools().activateTool(5);
    ASSERT_TRUE(puck().isActive());
    EXPECT_EQ(puck().centerX(), 200);
    EXPECT_EQ(puck().centerY(), 150);
    // The viewer is given the picture's corner, not its centre: 200 - 70 and 150 - 70 for a
    // picture of 140 pixels.
    EXPECT_EQ(m_viewer->puckPosition(), TpLSVBase::Offset(130, 80));

    const struct
    {
        const char* name;
        bool canRotate;
        float x, y;
        int area;
        const char* picture;
    } cases[] = {
        {"the inner disc zooms", true, 200, 160, 1, "Puck_PanZoom_Zoom.png"},
        {"the ring pans", true, 250, 150, 2, "Puck_PanZoom_Pan.png"},
        {"low in the disc rotates", true, 200, 132, 3, "Puck_PanZoom_Rotate.png"},
        {"just 17 below still zooms", true, 200, 133, 1, "Puck_PanZoom_Zoom.png"},
        {"the close tab", true, 245, 195, -1, "Puck_PanZoom_Close.png"},
        {"without rotation the disc zooms", false, 200, 132, 1, "Puck_PanZoom_Zoom_2R.png"},
        {"without rotation the ring pans", false, 250, 150, 2, "Puck_PanZoom_Pan_2R.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rotation is switched before the tool is left and entered again, so each row starts from
        // a new activation with its own setting and the puck at the view centre. The zones follow
        // from the distance to (200, 150): y 132 is 18 below and rotates, y 133 is 17 below and
        // zooms.
        m_hud.m_canRotate = c.canRotate;
        tools().activateTool(0);
        tools().activateTool(5);
        hover(c.x, c.y);
        EXPECT_EQ(puck().highlightArea(), c.area);
        EXPECT_EQ(m_viewer->puckImage(), picture(c.picture));
        EXPECT_EQ(m_viewer->puckOutlineImage(), nullptr);
    }

    // Over the tool ring only the outline shows.
    tools().sigPenOverZavedu.send(pen(200, 160));
    // The pen position is the one that zoomed in the first row, so it is the signal that clears
    // the zone. The _2R outline is expected because the last row left rotation switched off.
    EXPECT_EQ(puck().highlightArea(), 0);
    EXPECT_EQ(m_viewer->puckImage(), nullptr);
    EXPECT_EQ(m_viewer->puckOutlineImage(), picture("Puck_PanZoom_Outline_2R.png"));
}

TEST_F(PanZoom, AZoomDragLocksItsAxisBeyondTenPixelsAndShowsTheZoom)
{
    tools().activateTool(5);
    // Ten pixels above the puck's centre, inside the zoom disc.
    hover(200, 160);
    press(200, 160);
    EXPECT_FALSE(puck().isActive()) << "hidden during the gesture";
    EXPECT_EQ(m_view.count("setCursor 19"), 1);
    dragTo(206, 164); // 6 + 4: not above 10, both count
    // The scale fits a factor of 1.005 per pixel, cut to four decimals: 1.005 to the power 10 is
    // 1.05114, giving 1.0511.
    EXPECT_FLOAT_EQ(transform().m_scaleX, 1.0511f);
    EXPECT_EQ(m_hud.m_hud, qoString::IString(L"Zoom: 105.1%"));
    EXPECT_FLOAT_EQ(m_hud.m_zoomLevel, 1.0511f);
    dragTo(207, 164); // 7 + 4: locked horizontally
    // Once locked, the 4 vertical pixels drop out of the whole gesture, including those counted
    // before. The zoom therefore falls back to 1.005 to the power 7, or 1.0355, although the pen
    // moved further right.
    EXPECT_FLOAT_EQ(transform().m_scaleX, 1.0355f);
    dragTo(207, 200); // vertical motion no longer counts
    EXPECT_FLOAT_EQ(transform().m_scaleX, 1.0355f);
    release(207, 200);
    EXPECT_EQ(m_hud.m_hud, qoString::IString(L"(hidden)"));
    EXPECT_TRUE(puck().isActive());
    EXPECT_EQ(m_document.m_log.back(), "InteractivePanZoom 0");

    // Equal motion on both axes beyond the threshold locks horizontally.
    // The puck came back at the release, with the zoom disc under the pen.
    press(207, 200);
    // 6 left and 6 down make 12, above the threshold of 10, with neither axis ahead. The next drag
    // adds 54 pixels of vertical motion, which would show in the scale if the lock had gone the
    // other way.
    dragTo(201, 194);
    dragTo(201, 140);
    EXPECT_FLOAT_EQ(transform().m_scaleX, 1.0049f) << "6 left of 1.0355, the vertical motion ignored";
    release(201, 140);

    EXPECT_EQ(TpPanZoomTool::zoomText(1.5f), qoString::IString(L"Zoom: 150.0%"));
}

TEST_F(PanZoom, APanMovesTheOffsetByThePenInWholePixels)
{
    tools().activateTool(5);
    hover(250, 150);
    press(250, 150);
    // The offset moves against the pen: 30.4 to the right gives -30, with the fraction dropped,
    // and 20 down gives 20. In the next drag the pen is 50 left of the press and 20 above it,
    // hence 50 and -20.
    dragTo(280.4f, 130);
    EXPECT_EQ(transform().m_offsetX, -30);
    EXPECT_EQ(transform().m_offsetY, 20);
    dragTo(200, 170);
    EXPECT_EQ(transform().m_offsetX, 50);
    EXPECT_EQ(transform().m_offsetY, -20);
    release(200, 170);
    EXPECT_FLOAT_EQ(transform().m_scaleX, 1);
}

TEST_F(PanZoom, ARotationTurnsAboutTheViewCentreAndBackToZeroResetsTheCentre)
{
    tools().activateTool(5);
    // 25 below the centre, past the 18 where the rotate zone starts.
    hover(200, 125);
    ASSERT_EQ(puck().highlightArea(), 3);
    press(200, 125); // straight below the view centre
    EXPECT_EQ(m_viewer->overlayCount(), 1) << "the pivot marker";
    dragTo(300, 150); // a quarter turn towards the right
    EXPECT_FLOAT_EQ(transform().m_angle, 90);
    EXPECT_EQ(transform().m_centreX, 200);
    EXPECT_EQ(transform().m_centreY, 150);
    // One pixel off the vertical makes the turn about 179.4 degrees, so this also checks the snap
    // to 180.
    dragTo(201, 250); // above: half a turn, snapped
    EXPECT_FLOAT_EQ(transform().m_angle, 180);
    dragTo(200, 120);
    EXPECT_FLOAT_EQ(transform().m_angle, 0);
    // At zero degrees the centre must return to zero as well, or the transform would differ from
    // one that was never turned.
    EXPECT_EQ(transform().m_centreX, 0);
    EXPECT_EQ(transform().m_centreY, 0);
    release(200, 120);
    EXPECT_EQ(m_viewer->overlayCount(), 0);
}

TEST_F(PanZoom, TheCloseTabLeavesTheToolAndAMomentaryToolHasNone)
{
    tools().activateTool(5);
    hover(245, 195);
    ASSERT_EQ(puck().highlightArea(), -1);
    // The press alone leaves the tool; no release is sent.
    press(245, 195);
    EXPECT_TRUE(tools().isToolActive(0)) << "back to the brush";
    EXPECT_FALSE(puck().isActive());

    tools().activateMomentaryTool(5);
    hover(245, 195);
    // The same spot that was the close tab now belongs to the pan ring, since a momentary tool
    // ends through its own deactivation.
    EXPECT_EQ(puck().highlightArea(), 2);
    tools().deactivateMomentaryTool();
}

TEST_F(PanZoom, LeavingDuringADragEndsTheGestureBeforeTheActionIsHandedOver)
{
    qoPlaybackManager::instance()->startRecording();
    tools().activateTool(5);
    hover(250, 150);
    press(250, 150);
    dragTo(270, 150);
    // With the log emptied in mid-drag, the comparison below sees just what leaving the tool
    // causes: exactly one end of the gesture.
    m_document.m_log.clear();
    tools().activateTool(0);
    qoPlaybackManager::instance()->stopRecording();
    EXPECT_EQ(m_document.m_log, std::vector<std::string>{"InteractivePanZoom 0"});
    EXPECT_FALSE(tool().isGestureActive());
    // The tool has given up its action by now, and the recorded list holds it as its last item.
    EXPECT_EQ(tool().action(), nullptr);
    qoActionList& recorded = qoPlaybackManager::instance()->getActions();
    ASSERT_GE(recorded.numItems(), 1);
    EXPECT_TRUE(recorded.at(recorded.numItems() - 1)->stringName() == qoString::CString("PanZoom"));
}

TEST_F(PanZoom, ARecordedGestureReplaysToTheSameViewTransform)
{
    qoPlaybackManager* playback = qoPlaybackManager::instance();
    playback->startRecording();
    tools().activateTool(5);
    // With the puck centred at (200, 150), the pen is 10 above it and zooms. The first drag, 30
    // across and 10 up, locks the gesture horizontally.
    hover(200, 160);
    press(200, 160);
    dragTo(230, 170);
    dragTo(260, 171);
    release(260, 171);
    // The puck comes back at each release keeping its offset from the pen.
    hover(260, 136);
    // The release at (260, 171) put the puck's centre at (260, 161), again 10 below the pen. This
    // press is 25 below that centre and so rotates.
    press(260, 136);
    dragTo(200, 300); // about the view centre, from the lower right to straight up
    release(200, 300);
    hover(250, 325);
    // After the release at (200, 300) the centre is 25 above the pen, at (200, 325). The press is
    // 50 to its right, on the pan ring.
    press(250, 325);
    dragTo(230, 290);
    dragTo(217.5f, 280.25f);
    release(217.5f, 280.25f);
    tools().activateTool(0);
    playback->stopRecording();
    const LayerStackTransform live = transform();
    // Without these two checks, a press that missed its zone would let the replay match on a
    // gesture that did nothing.
    ASSERT_NE(live.m_angle, 0);
    ASSERT_NE(live.m_scaleX, 1);

    // The replay has to start from the transform the recording started from, not from its result.
    m_document.m_transform = LayerStackTransform();
    qoPlaybackStats stats;
    EXPECT_TRUE(playback->playback(stats));
    // These comparisons are exact, with no tolerance: the replay must reach the same float values
    // as the live pen.
    EXPECT_EQ(transform().m_scaleX, live.m_scaleX);
    EXPECT_EQ(transform().m_angle, live.m_angle);
    EXPECT_EQ(transform().m_offsetX, live.m_offsetX);
    EXPECT_EQ(transform().m_offsetY, live.m_offsetY);
    EXPECT_EQ(transform().m_centreX, live.m_centreX);
    EXPECT_EQ(transform().m_centreY, live.m_centreY);
    EXPECT_FALSE(puck().isCloseTabEnabled()) << "off while the recording played";
}

TEST_F(PanZoom, AReplayStartsThePuckAtTheRecordedOffset)
{
    qoPlaybackManager* playback = qoPlaybackManager::instance();
    playback->startRecording();
    tools().activateTool(5);
    tools().activateTool(0);
    playback->stopRecording();
    EXPECT_EQ(puck().centerX(), 200) << "live, the puck starts at the view centre";
    EXPECT_EQ(puck().centerY(), 150);

    qoActionList& recorded = playback->getActions();
    // Keeps the last pan and zoom action in the list. Entering and leaving the tool is enough to
    // record one, even without a gesture.
    TpPanZoomAction* gesture = nullptr;
    for (int i = 0; i < recorded.numItems(); ++i)
        if (auto* a = dynamic_cast<TpPanZoomAction*>(recorded.at(i)))
            gesture = a;
    ASSERT_NE(gesture, nullptr);
    qoDictionary offset;
    offset.setValueForKey(L"puckOffsetX", new qoNumberValue(30));
    offset.setValueForKey(L"puckOffsetY", new qoNumberValue(-20));
    // Changes the offset inside the recorded action, so the playback below can tell the recorded
    // position from the live default: 200 + 30 and 150 - 20.
    gesture->setProperties(&offset);
    qoPlaybackStats stats;
    EXPECT_TRUE(playback->playback(stats));
    EXPECT_EQ(puck().centerX(), 230);
    EXPECT_EQ(puck().centerY(), 130);
}

TEST_F(PanZoom, OnlyTheScrollBarsPartsAreRecorded)
{
    tools();
    auto* scroll = dynamic_cast<TpScrollTool*>(tools().getTool(3));
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->action(), nullptr) << "listening from the start";
    for (int part = 0; part <= 7; ++part)
        tools().sigScrollBar.send(
            TpScrollBarMessage(TpScrollBar::kVertical, TpScrollBar::HitPart(part), 0.25f));
    // Eight parts are sent and six events are kept, so two of the part values leave no event. The
    // scroll tool is not activated at any point here.
    EXPECT_EQ(scroll->action()->events().size(), 6u);
}

} // namespace

namespace {

// The tool bar's side of the panes port: the tools' reports, in order.
class ToolBarReports : public PanesPort
{
public:
    // The order of the reports is kept as well as their content, so a swapped or doubled report
    // fails the comparison.
    void onToolChanged(int tool, bool active) override { reports.push_back({tool, active}); }
    std::vector<std::pair<int, bool>> reports;
};

} // namespace

TEST_F(PanZoom, TheToolBarHearsThePanZoomToolComeAndGo)
{
    // The registry takes over the object, and the reference stays usable until the fixture clears
    // the registry. It is installed before the first activation so that no report is missed.
    ToolBarReports& bar = TpServiceRegistry::theOne().install<PanesPort>(std::make_unique<ToolBarReports>());
    tools().activateTool(5);
    tools().activateTool(0);
    // Two reports are expected although the second call activates tool 0: that activation itself
    // is not reported.
    const std::vector<std::pair<int, bool>> expected = {{5, true}, {5, false}};
    EXPECT_EQ(bar.reports, expected);
}
