// The ruler guide: the ends of a guide line across the view, the projection
// of stroke points onto the ruler, its first placing and handles, and the
// guide outline drawing, which leaves the engine as it found it.

#include <gtest/gtest.h>

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "BrushParameters.h"
#include "GuideRig.h"
#include "TpActionTypes.h"
#include "ManualActionClock.h"
#include "StandInMessagePump.h"
#include "PaintManager.h"
#include "StrokeParameters.h"
#include "Symmetry.h"
#include "TpRulerLine.h"
#include "TpRulerTool.h"
#include "TpRecordingOverlays.h"
#include "TpSnapActions.h"
#include "qoActionList.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"
#include "qoUndoManager.h"

namespace {

// The guides record their strokes through the program's action types.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

using GuideRig::Point;
using GuideRig::Rig;

TEST(RulerLine, EndsOfTheVisibleLineOnTheView)
{
    // The view is 1000 by 700 and FLT_MAX as a slope means upright. Through (-100, 0) with slope 1
    // the line enters at x 0, y 100 and leaves at y 700, x 600. Through (500, 0) with slope -2 it
    // reaches y 700 at x 500 - 350 = 150. For level and upright lines the second end is expected
    // one pixel off the axis, at 301 and 401.
    struct Case
    {
        const char* name;
        Point point;
        float slope;
        Point first, second;
    } cases[] = {
        {"horizontal", {0, 300}, 0, {0, 300}, {1000, 301}},
        {"vertical", {400, 0}, FLT_MAX, {400, 0}, {401, 700}},
        {"slope 1 below the view's corner", {-100, 0}, 1, {0, 100}, {600, 700}},
        {"falling, in from the bottom edge", {500, 0}, -2, {150, 700}, {500, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TpGuideOutline::Points ends;
        TpRulerLine::ends(c.point, c.slope, 1000, 700, ends);
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_FLOAT_EQ(ends[0].x, c.first.x);
        EXPECT_FLOAT_EQ(ends[0].y, c.first.y);
        EXPECT_FLOAT_EQ(ends[1].x, c.second.x);
        EXPECT_FLOAT_EQ(ends[1].y, c.second.y);
    }
}

TEST(RulerLine, ProjectsEveryPointOntoTheLineHoweverFar)
{
    // An upright line keeps the point's y and a level one keeps its x, even beyond the ends a and
    // b. On the slope 1 line through the origin both results are half of x + y: (2, 0) gives (1,
    // 1), and (1e5, -1e5) gives (0, 0), where large terms have to cancel.
    struct Case
    {
        const char* name;
        Point a, b, p, expected;
    } cases[] = {
        {"vertical", {400, 10}, {400, 500}, {37, 900}, {400, 900}},
        {"horizontal", {10, 300}, {500, 300}, {-4000, 7}, {-4000, 300}},
        {"slope 1", {0, 0}, {10, 10}, {2, 0}, {1, 1}},
        {"far off the line", {0, 0}, {10, 10}, {1e5f, -1e5f}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Point q = TpRulerLine::project(c.p, c.a, c.b, TpRulerLine::slopeOf(c.a, c.b));
        EXPECT_NEAR(q.x, c.expected.x, 1e-4);
        EXPECT_NEAR(q.y, c.expected.y, 1e-4);
    }
    // A nearly level line across a wide view: every projected point stays
    // on the line.
    const Point a(0, 100), b(3800, 101);
    const float slope = TpRulerLine::slopeOf(a, b);
    // The points lie about 600 pixels below the line, and the foot of the perpendicular shifts
    // sideways by about 600 / 3800 = 0.16. The check therefore works out the line's height at the
    // projected x, not at the x that went in. The last point, 3840, is past the end b.
    for (float x = 0; x <= 3840; x += 480) {
        SCOPED_TRACE(x);
        const Point q = TpRulerLine::project(Point(x, 700), a, b, slope);
        EXPECT_NEAR(q.y, 100 + q.x / 3800.0, 1e-3);
    }
}

// A double click on an end's handle makes the ruler upright through that
// end when steeper than 0.5, else level, at least m_minLength long; the
// reset is recorded like every other pen stroke over the ruler.
TEST(RulerTool, ADoubleClickOnAnEndLevelsOrStandsTheRulerAndIsRecorded)
{
    // 60 over 100 is slope 0.6, steeper than 0.5, so B moves under A and keeps its y of 360. 50
    // over 100 is exactly 0.5, which still levels. In the last case 36 over 60 stands up only 36
    // long; the 12 pixels missing from the minimum of 48 are shared between the ends, 6 each,
    // which gives 294 and 342.
    struct Case
    {
        const char* name;
        Point a, b;
        bool vertical;
        Point expectedA, expectedB;
    } cases[] = {
        {"slope 0.6 stands", {500, 300}, {600, 360}, true, {500, 300}, {500, 360}},
        {"slope 0.5 levels", {500, 300}, {600, 350}, false, {500, 300}, {600, 300}},
        {"stood up short, stretched", {500, 300}, {560, 336}, true, {500, 294}, {500, 342}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        TpRulerTool& ruler = rig.tool<TpRulerTool>();
        rig.use(ruler);
        ruler.performInit();
        ruler.setEnds(c.a, c.b);
        // The stretched case above is worked out from this length of 48, so a different minimum
        // stops the test here.
        ASSERT_EQ(ruler.minLength(), 8 + 20 + 20);
        qoPlaybackManager& playback = *qoPlaybackManager::instance();
        playback.startRecording();
        // Counted after recording has started, so the difference at the end comes from the clicks
        // alone.
        const int before = playback.getActions().numItems();
        rig.click(*ruler.handle(TpRulerTool::kEndA));
        // A tenth of a second on the rig's clock is close enough for the two clicks to make a
        // double click.
        rig.m_clock.m_now += 0.1;
        rig.click(*ruler.handle(TpRulerTool::kEndA));
        playback.stopRecording();
        EXPECT_EQ(playback.getActions().numItems(), before + 2) << "both clicks are recorded";
        EXPECT_FALSE(playback.gestureInProgress());
        // An upright ruler reports its slope as exactly FLT_MAX, so plain equality is enough.
        EXPECT_EQ(ruler.slope() == FLT_MAX, c.vertical);
        EXPECT_FLOAT_EQ(ruler.pointA().x, c.expectedA.x);
        EXPECT_FLOAT_EQ(ruler.pointA().y, c.expectedA.y);
        EXPECT_FLOAT_EQ(ruler.pointB().x, c.expectedB.x);
        EXPECT_FLOAT_EQ(ruler.pointB().y, c.expectedB.y);
        ruler.performExit();
    }
}

// Clicks half a second apart and a double click on the move handle, which
// centres the ruler: a replay at any speed does what the live clicks did.
TEST(RulerTool, AReplayAtAnySpeedFindsTheDoubleClicksOfTheRecording)
{
    for (float speed : {1.0f, 10.0f}) {
        SCOPED_TRACE(speed);
        Rig rig;
        ManualActionClock clock;
        StandInMessagePump pump;
        TpRulerTool& ruler = rig.tool<TpRulerTool>();
        rig.use(ruler);
        ruler.performInit();
        const Point a(500, 300), b(600, 360);
        ruler.setEnds(a, b);
        // Both clocks move together, so the time between two clicks is the same on the action
        // clock that a replay works with and on the rig's clock.
        const auto wait = [&](double seconds) {
            clock.advance(seconds);
            rig.m_clock.m_now += seconds;
        };
        qoPlaybackManager& playback = *qoPlaybackManager::instance();
        playback.startRecording();
        wait(1);
        rig.click(*ruler.handle(TpRulerTool::kEndA));
        // Half a second is too long for a double click, so these two clicks on the end must leave
        // the ruler as it is. The later pair on the centre handle is 0.1 seconds apart and does
        // count.
        wait(0.5);
        rig.click(*ruler.handle(TpRulerTool::kEndA));
        wait(0.5);
        rig.click(*ruler.handle(TpRulerTool::kCenter));
        wait(0.1);
        rig.click(*ruler.handle(TpRulerTool::kCenter));
        playback.stopRecording();
        const Point liveA = ruler.pointA(), liveB = ruler.pointB();
        // The ruler's middle (550, 330) moves to the view's middle (600, 400), which takes A from
        // (500, 300) to (550, 370). Had the clicks on the end counted as a double click, the ruler
        // would have been upright before centring and A's x would be 600.
        EXPECT_FLOAT_EQ(liveA.x, 550) << "centred, not stood up";
        EXPECT_FLOAT_EQ(liveA.y, 370);

        // The ruler goes back to its starting ends, so that only the replay can bring it to the
        // live result.
        ruler.setEnds(a, b);
        playback.setPlaybackSpeed(speed);
        qoPlaybackStats stats;
        EXPECT_TRUE(playback.playback(stats));
        // The playback manager is shared, so the speed is put back to 1 for whatever plays next.
        playback.setPlaybackSpeed(1);
        EXPECT_FLOAT_EQ(ruler.pointA().x, liveA.x);
        EXPECT_FLOAT_EQ(ruler.pointA().y, liveA.y);
        EXPECT_FLOAT_EQ(ruler.pointB().x, liveB.x);
        EXPECT_FLOAT_EQ(ruler.pointB().y, liveB.y);
        ruler.performExit();
    }
}

TEST(RulerTool, AnEndDraggedOntoTheOtherStopsAtTheShortestLength)
{
    Rig rig;
    TpRulerTool& ruler = rig.tool<TpRulerTool>();
    rig.use(ruler);
    ruler.performInit();
    const TpManipulator::Point b = ruler.handle(TpRulerTool::kEndB)->position();
    const TpManipulator::Point a = ruler.handle(TpRulerTool::kEndA)->position();
    std::vector<Point> path;
    // Walks from B's handle to A's in 20 equal steps. The last point is A's handle itself, where
    // the ruler would have no length left if it followed the pen all the way.
    for (int i = 1; i <= 20; ++i)
        path.push_back(Point(b.x + (a.x - b.x) * i / 20.0f, b.y + (a.y - b.y) * i / 20.0f));
    rig.drag(Point(float(b.x), float(b.y)), path);
    const float length = std::hypot(ruler.pointB().x - ruler.pointA().x, ruler.pointB().y - ruler.pointA().y);
    EXPECT_GE(length, float(ruler.minLength()));
    // The margin of 30 leaves room for one step of the pen. The ruler starts about 424 pixels
    // long, so a twentieth of the way is about 21, and it may stop up to one step before the
    // minimum.
    EXPECT_LT(length, float(ruler.minLength()) + 30) << "it followed the pen until then";
    EXPECT_FLOAT_EQ(ruler.pointA().x, 450) << "the other end stays";
    EXPECT_EQ(rig.m_hud.m_hud, "(hidden)") << "the heads-up text goes with the drag";
    ruler.performExit();
}

// A pen stroke off the handles is one recorded snapped action, handed over
// at pen up; a second press before a release drops the first.
TEST(RulerTool, APenStrokeOffTheHandlesIsOneRecordedAction)
{
    Rig rig;
    TpRulerTool& ruler = rig.tool<TpRulerTool>();
    rig.use(ruler);
    ruler.performInit();
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    playback.startRecording();
    const int before = playback.getActions().numItems();
    ruler.OnPenDown(Rig::pen(100, 700));
    // This second press comes with no pen up in between. The stroke begun at x 100 must vanish
    // without leaving an action, which the count of one below confirms.
    ruler.OnPenDown(Rig::pen(120, 700));
    ruler.OnPenDrag(Rig::pen(200, 650));
    // The release reaches the tool through the tool manager's signal, and only then is the action
    // handed to the recording.
    TpDevuroToolManager::instance()->sigPenUp.send(Rig::pen(300, 600));
    playback.stopRecording();
    ASSERT_EQ(playback.getActions().numItems(), before + 1);
    EXPECT_TRUE(dynamic_cast<TpSnapAction*>(playback.getActions().at(playback.getActions().numItems() - 1)));
    // Neither the playback manager nor the ruler may still be holding a gesture open, as the
    // dropped first press could have left one.
    EXPECT_FALSE(playback.gestureInProgress());
    EXPECT_EQ(ruler.snapState(), TpSnapTool::kIdle);
    ruler.performExit();
}

TEST(RulerTool, FirstUseCentresItInTheViewAndOffLeavesNoGuide)
{
    Rig rig;
    TpRulerTool& ruler = rig.tool<TpRulerTool>();
    rig.use(ruler);
    EXPECT_STREQ(ruler.getToolNameString(), "RulerTool");
    ruler.performInit();
    EXPECT_EQ(TpSnapTool::activeTool(), &ruler);
    EXPECT_EQ(ruler.getInterpType(), 0);
    // The view is 1200 by 800, so its middle is (600, 400). The ends lie 150 to either side of it
    // in both directions, which gives slope 1 and the 45 degrees in the heads-up text.
    EXPECT_FLOAT_EQ(ruler.pointA().x, 450);
    EXPECT_FLOAT_EQ(ruler.pointA().y, 250);
    EXPECT_FLOAT_EQ(ruler.pointB().x, 750);
    EXPECT_FLOAT_EQ(ruler.pointB().y, 550);
    EXPECT_FLOAT_EQ(ruler.slope(), 1);
    EXPECT_EQ(ruler.hudText(), "x, y: ( 600, 400 )    Angle: 45\xC2\xB0");
    ASSERT_TRUE(ruler.handle(TpRulerTool::kEndA));
    // The handles sit 40 pixels off the line on one side.
    const TpManipulator::Point a = ruler.handle(TpRulerTool::kEndA)->position();
    // Forty pixels at right angles to a 45 degree line are 28.28 along each axis. From A at (450,
    // 250) that leads to (478.28, 221.72), and the expected whole numbers drop the fraction.
    EXPECT_EQ(a.x, 478);
    EXPECT_EQ(a.y, 221);
    // snapTo() changes x and y in place. On a line of slope 1 through (450, 250) the difference y
    // - x is -200 everywhere, so the check need not know where along the line the point ended up.
    float x = 37, y = 900;
    ruler.snapTo(x, y, nullptr);
    EXPECT_NEAR(y - x, 250 - 450, 1e-3) << "on the line through A with slope 1";

    ruler.performExit();
    // Leaving the tool clears the active snap tool and removes the handles, so a handle has to be
    // asked for again after the next performInit().
    EXPECT_EQ(TpSnapTool::activeTool(), nullptr);
    EXPECT_FALSE(ruler.handle(TpRulerTool::kEndA));
    ruler.performInit();
    EXPECT_FLOAT_EQ(ruler.pointA().x, 450) << "the same view keeps the ruler in place";
    ruler.performExit();
}

TEST(RulerTool, PictureIsOpaqueOnlyAlongTheLine)
{
    Rig rig;
    TpRulerTool& ruler = rig.tool<TpRulerTool>();
    rig.use(ruler);
    ruler.performInit();
    ruler.setEnds(Point(100, 400), Point(1100, 400));
    ilVQMemoryImg* picture = ruler.overlayImage();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->getWidth(), 1200);
    ASSERT_EQ(picture->getHeight(), 800);
    const unsigned char* bytes = picture->getData();
    // Looks at every third column, at most 400 samples in a row. The fourth byte of a pixel is its
    // alpha, and a pixel counts as far off when it is more than 8 rows from the line at row 400.
    int opaque = 0, farOff = 0;
    for (int row = 0; row < 800; ++row)
        for (int col = 0; col < 1200; col += 3)
            if (bytes[(size_t(row) * 1200 + col) * 4 + 3] > 0) {
                ++opaque;
                if (std::abs(row - 400) > 8)
                    ++farOff;
            }
    EXPECT_GT(opaque, 300) << "the line is drawn across the view";
    EXPECT_EQ(farOff, 0);
    // Round dots mark the ends, wider than the line.
    const auto alpha = [bytes](int col, int row) { return bytes[(size_t(row) * 1200 + col) * 4 + 3]; };
    // Three rows above and below each end must be covered by the dot, while halfway along the line
    // four rows away must already be clear.
    for (int end : {100, 1100}) {
        SCOPED_TRACE(end);
        EXPECT_GT(alpha(end, 403), 0);
        EXPECT_GT(alpha(end, 397), 0);
    }
    EXPECT_EQ(alpha(600, 404), 0) << "the line between them is thinner";
    EXPECT_EQ(alpha(600, 396), 0);
    ruler.performExit();
}

TEST(GuideOutline, DrawingPutsBackEveryEngineSettingAndLeavesNoUndo)
{
    UndoCanvas canvas(200, 100);
    struct Case
    {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"a drawing",
         [] {
             qo::Reference<ilVQMemoryImg> picture = TpGuideOutline::newPicture(300, 200);
             TpGuideOutline::Points points{Point(10, 100), Point(290, 100)};
             EXPECT_TRUE(TpGuideOutline::drawPoints(picture.get(), points, points, false, false));
         }},
        // Larger than any outline the other tests draw, so that it makes the
        // kept stack.
        {"a stack made ready for turns", [] { TpGuideOutline::reserveForTurns(2000, 1700); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Smooth interpolation, a spacing bias of 1.25 and symmetry in X alone are set here, so
        // the checks after the run compare with known values and not with whatever the engine held
        // before.
        StrokeParameters stroke = PaintCore.GetStrokeParameters();
        stroke.interpolationType = StrokeParameters::eInterpolateSmooth;
        stroke.spacingBias = 1.25f;
        PaintCore.SetStrokeParameters(stroke);
        Symmetry* symmetry = PaintCore.GetSymmetry();
        ASSERT_TRUE(symmetry);
        symmetry->setXSymmetry(true);
        // The remaining settings are only noted, not changed. They are read after the stroke and
        // symmetry settings are in place and right before the run.
        const int stack = PaintCore.GetCurrentLayerStack();
        const bool display = PaintCore.GetDisplayUpdate(stack);
        const PaintColor colour = PaintCore.GetBrushParameters().color;
        const int undoSteps = canvas.manager().getNumGroups(false);

        c.run();

        EXPECT_EQ(PaintCore.GetCurrentLayerStack(), stack);
        EXPECT_EQ(PaintCore.GetDisplayUpdate(stack), display);
        EXPECT_EQ(PaintCore.GetStrokeParameters().interpolationType, int(StrokeParameters::eInterpolateSmooth));
        EXPECT_FLOAT_EQ(PaintCore.GetStrokeParameters().spacingBias, 1.25f);
        EXPECT_TRUE(PaintCore.GetBrushParameters().color == colour);
        EXPECT_TRUE(symmetry->getXSymmetry());
        EXPECT_FALSE(symmetry->getYSymmetry());
        // The undo manager must hold as many groups as before: drawing an outline is no step that
        // a user could undo.
        EXPECT_EQ(canvas.manager().getNumGroups(false), undoSteps);
        // The engine is shared between the cases and the tests after them, so the symmetry
        // switched on above is switched off again.
        symmetry->setXSymmetry(false);
    }
}

TEST(RulerTool, TheScaleStripLiesBesideTheLineAndIsBuiltOnlyForANewViewRectangle)
{
    Rig rig;
    qo::Reference<ilVQMemoryImg> slice = TpGuideOutline::newPicture(50, 24);
    // Makes all four bytes of each pixel 255, so wherever the strip is drawn it leaves opaque
    // pixels that can be counted.
    std::fill_n(slice->getData(), 50 * 24 * 4, 255);
    rig.m_resources.add("tool_ruler_slice.png", slice);
    TpRecordingOverlays overlays;
    // Installed before the ruler is set up, so that the recorder sees its first overlay too.
    TpToolOverlays::install(&overlays);
    TpRulerTool& ruler = rig.tool<TpRulerTool>();
    rig.use(ruler);
    ruler.performInit();
    // Opaque pixels of the picture by their distance from the ruler's line.
    const auto counted = [&ruler](ilVQMemoryImg* picture, double from, double to) {
        const Point a = ruler.pointA(), b = ruler.pointB();
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        int n = 0;
        const int w = picture->getWidth(), h = picture->getHeight();
        for (int row = 0; row < h; row += 2)
            for (int col = 0; col < w; col += 2)
                if (picture->getData()[(size_t(row) * size_t(w) + size_t(col)) * 4 + 3] > 0) {
                    const double d =
                        std::fabs((b.x - a.x) * (row + 0.5 - a.y) - (b.y - a.y) * (col + 0.5 - a.x)) / len;
                    // The band includes its lower bound and leaves out the upper one; the
                    // comparison adds 1 or 0.
                    n += d >= from && d < to;
                }
        return n;
    };
    ilVQMemoryImg* picture = ruler.overlayImage();
    ASSERT_TRUE(picture);
    EXPECT_GT(counted(picture, 90, 110), 1000) << "the strip, 100 pixels off the line";
    // The 1e9 stands for no upper limit: nothing at all may be drawn beyond the strip.
    EXPECT_EQ(counted(picture, 120, 1e9), 0);
    EXPECT_EQ(rig.m_resources.loads("tool_ruler_slice.png"), 1);

    // A handle drag draws the line alone at each step; the strip returns at its end.
    const TpManipulator::Point centre = ruler.handle(TpRulerTool::kCenter)->position();
    ruler.OnPenDown(Rig::pen(float(centre.x), float(centre.y)));
    // If the press missed the handle, the moves below would make a snapped stroke and the checks
    // would speak of something else, so the test stops here.
    ASSERT_TRUE(ruler.isDraggingManip()) << centre.x << ", " << centre.y;
    ruler.OnPenDrag(Rig::pen(float(centre.x + 20), float(centre.y)));
    // From 20 pixels outward only the strip could show, because the line itself is much thinner
    // than that.
    EXPECT_EQ(counted(ruler.overlayImage(), 20, 1e9), 0) << "no strip while a handle is dragged";
    TpDevuroToolManager::instance()->sigPenUp.send(Rig::pen(float(centre.x + 40), float(centre.y)));
    EXPECT_GT(counted(ruler.overlayImage(), 90, 110), 1000);
    // The drag moved the ruler, and the strip was drawn again from what was kept: the slice
    // picture is still loaded only once.
    EXPECT_EQ(rig.m_resources.loads("tool_ruler_slice.png"), 1) << "the same view rectangle: the same strip";

    // During a stroke the view shows the line alone.
    ruler.OnPenDown(Rig::pen(100, 700));
    // While the pen is down the shown picture is another one than overlayImage(), and after pen up
    // it is the same again. Both have to be overlays the recorder knows.
    EXPECT_NE(ruler.shownImage(), ruler.overlayImage());
    EXPECT_TRUE(overlays.isOverlay(ruler.shownImage()));
    EXPECT_EQ(counted(ruler.shownImage(), 20, 1e9), 0);
    TpDevuroToolManager::instance()->sigPenUp.send(Rig::pen(120, 700));
    EXPECT_EQ(ruler.shownImage(), ruler.overlayImage());
    EXPECT_TRUE(overlays.isOverlay(ruler.overlayImage()));

    rig.m_view.setViewSize(1000, 700);
    // The tool learns of the new size through this signal, which the test sends itself after
    // changing the view.
    TpDevuroToolManager::instance()->sigViewResized.send();
    EXPECT_EQ(rig.m_resources.loads("tool_ruler_slice.png"), 2) << "a new view rectangle: a new strip";
    ruler.performExit();
    // The ruler has to leave while the recorder is still installed, so that the removal of its
    // overlays is seen. The recorder is a local object and is taken out afterwards, before it goes
    // away.
    EXPECT_TRUE(overlays.m_shown.empty());
    TpToolOverlays::install(nullptr);
}

} // namespace
