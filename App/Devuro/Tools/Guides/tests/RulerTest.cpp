// The ruler guide: the ends of a guide line across the view, the projection
// of stroke points onto the ruler, its first placing and handles, and the
// guide outline drawing, which leaves the engine as it found it.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "BrushParameters.h"
#include "PaintManager.h"
#include "StrokeParameters.h"
#include "Symmetry.h"
#include "TpCanvasNeighbours.h"
#include "TpDevuroToolManager.h"
#include "TpGuideOutline.h"
#include "TpGuideTools.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpRulerLine.h"
#include "TpRulerTool.h"
#include "RecordingCanvasView.h"
#include "RecordingResourceManager.h"
#include "StandInViewNeighbours.h"
#include "TpCocoaLayerStackView.h"
#include "TpPenEvent.h"
#include "TpSnapActions.h"
#include "TpToolClock.h"
#include "UndoCanvas.h"
#include "ViewerParms.h"
#include "qoActionList.h"
#include "qoPlaybackManager.h"
#include "ilVQMemoryImg.h"
#include "qoUndoManager.h"

namespace {

using Point = TpRulerLine::Point;

TEST(RulerLine, EndsOfTheVisibleLineOnTheView)
{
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
    for (float x = 0; x <= 3840; x += 480) {
        SCOPED_TRACE(x);
        const Point q = TpRulerLine::project(Point(x, 700), a, b, slope);
        EXPECT_NEAR(q.y, 100 + q.x / 3800.0, 1e-3);
    }
}

class HudNeighbours : public TpCanvasNeighbours
{
public:
    void showHUDText(const qoString::IString& text) override { m_hud = text.asUTF8(); }
    void hideHUDText() override { m_hud = "(hidden)"; }
    std::string m_hud;
};

// The tools' clock, advanced by hand.
class HandClock : public TpToolClock
{
public:
    HandClock() { install(this); }
    ~HandClock() override { install(nullptr); }
    double seconds() override { return m_now; }
    double m_now = 100;
};

// A 20 x 20 opaque handle picture.
qo::Reference<ilVQMemoryImg> handlePicture()
{
    qo::Reference<ilVQMemoryImg> image = TpGuideOutline::newPicture(20, 20);
    std::fill_n(image->getData(), 20 * 20 * 4, 255);
    return image;
}

// A document in a 1200 x 800 view with the guide tools registered, the
// handles' pictures and a viewer that shows them.
class Rig
{
public:
    Rig()
    {
        for (const char* name : {"tool_Ellipse_Drag_Handle.png", "tool_Ellipse_Drag_Handle_over.png",
                                 "tool_Ruler_Handle.png", "tool_Ruler_Handle_over.png", "tool_CloseTool.png",
                                 "tool_CloseTool_over.png"})
            m_resources.add(name, handlePicture());
        ViewerParms parms;
        parms.m_nativeView = static_cast<TpNativeCanvasView*>(&m_canvasView);
        m_viewer = qo::Reference<TpCocoaLayerStackView>(new TpCocoaLayerStackView(0, parms));
        m_view.m_viewer = static_cast<TpLSVBase*>(m_viewer.get());
        TpDevuroToolManager::resetForTests();
        registerGuideTools(*TpDevuroToolManager::instance());
        TpCanvasNeighbours::install(&m_hud);
        m_view.setDocument(&m_canvas.document(), false, false);
    }
    ~Rig()
    {
        TpDevuroToolManager::resetForTests();
        TpCanvasNeighbours::install(nullptr);
    }
    TpRulerTool& ruler()
    {
        return *dynamic_cast<TpRulerTool*>(TpDevuroToolManager::instance()->getTool(TpRulerTool::kToolId));
    }

    static TpPenEvent pen(float x, float y) { return TpPenEvent(x, y, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputStylus, 1); }
    // A press and release at a handle's centre, through the ruler's pen
    // handlers as the brush and the tool manager hand them over.
    void click(TpRulerTool::eRulerObjects which)
    {
        const TpManipulator::Point at = ruler().handle(which)->position();
        drag(Point(float(at.x), float(at.y)), {});
    }
    void drag(Point from, std::vector<Point> path)
    {
        ruler().OnPenDown(pen(from.x, from.y));
        for (const Point& p : path)
            ruler().OnPenDrag(pen(p.x, p.y));
        const Point last = path.empty() ? from : path.back();
        TpDevuroToolManager::instance()->sigPenUp.send(pen(last.x, last.y));
    }

    StandInViewNeighbours m_neighbours;
    RecordingResourceManager m_resources;
    RecordingCanvasView m_canvasView{1200, 800};
    UndoCanvas m_canvas{300, 200};
    TpHeadlessRazereVivaController m_view{1200, 800};
    qo::Reference<TpCocoaLayerStackView> m_viewer;
    HudNeighbours m_hud;
    HandClock m_clock;
};

// A double click on an end's handle makes the ruler upright through that
// end when steeper than 0.5, else level, at least m_minLength long; the
// reset is recorded like every other pen stroke over the ruler.
TEST(RulerTool, ADoubleClickOnAnEndLevelsOrStandsTheRulerAndIsRecorded)
{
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
        TpRulerTool& ruler = rig.ruler();
        ruler.performInit();
        ruler.setEnds(c.a, c.b);
        ASSERT_EQ(ruler.minLength(), 8 + 20 + 20);
        qoPlaybackManager& playback = *qoPlaybackManager::instance();
        playback.startRecording();
        const int before = playback.getActions().numItems();
        rig.click(TpRulerTool::kEndA);
        rig.m_clock.m_now += 0.1;
        rig.click(TpRulerTool::kEndA);
        playback.stopRecording();
        EXPECT_EQ(playback.getActions().numItems(), before + 2) << "both clicks are recorded";
        EXPECT_FALSE(playback.gestureInProgress());
        EXPECT_EQ(ruler.slope() == FLT_MAX, c.vertical);
        EXPECT_FLOAT_EQ(ruler.pointA().x, c.expectedA.x);
        EXPECT_FLOAT_EQ(ruler.pointA().y, c.expectedA.y);
        EXPECT_FLOAT_EQ(ruler.pointB().x, c.expectedB.x);
        EXPECT_FLOAT_EQ(ruler.pointB().y, c.expectedB.y);
        ruler.performExit();
    }
}

TEST(RulerTool, AnEndDraggedOntoTheOtherStopsAtTheShortestLength)
{
    Rig rig;
    TpRulerTool& ruler = rig.ruler();
    ruler.performInit();
    const TpManipulator::Point b = ruler.handle(TpRulerTool::kEndB)->position();
    const TpManipulator::Point a = ruler.handle(TpRulerTool::kEndA)->position();
    std::vector<Point> path;
    for (int i = 1; i <= 20; ++i)
        path.push_back(Point(b.x + (a.x - b.x) * i / 20.0f, b.y + (a.y - b.y) * i / 20.0f));
    rig.drag(Point(float(b.x), float(b.y)), path);
    const float length = std::hypot(ruler.pointB().x - ruler.pointA().x, ruler.pointB().y - ruler.pointA().y);
    EXPECT_GE(length, float(ruler.minLength()));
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
    TpRulerTool& ruler = rig.ruler();
    ruler.performInit();
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    playback.startRecording();
    const int before = playback.getActions().numItems();
    ruler.OnPenDown(Rig::pen(100, 700));
    ruler.OnPenDown(Rig::pen(120, 700));
    ruler.OnPenDrag(Rig::pen(200, 650));
    TpDevuroToolManager::instance()->sigPenUp.send(Rig::pen(300, 600));
    playback.stopRecording();
    ASSERT_EQ(playback.getActions().numItems(), before + 1);
    EXPECT_TRUE(dynamic_cast<TpSnapAction*>(playback.getActions().at(playback.getActions().numItems() - 1)));
    EXPECT_FALSE(playback.gestureInProgress());
    EXPECT_EQ(ruler.snapState(), TpSnapTool::kIdle);
    ruler.performExit();
}

TEST(RulerTool, FirstUseCentresItInTheViewAndOffLeavesNoGuide)
{
    Rig rig;
    TpRulerTool& ruler = rig.ruler();
    EXPECT_STREQ(ruler.getToolNameString(), "RulerTool");
    ruler.performInit();
    EXPECT_EQ(TpSnapTool::activeTool(), &ruler);
    EXPECT_EQ(ruler.getInterpType(), 0);
    EXPECT_FLOAT_EQ(ruler.pointA().x, 450);
    EXPECT_FLOAT_EQ(ruler.pointA().y, 250);
    EXPECT_FLOAT_EQ(ruler.pointB().x, 750);
    EXPECT_FLOAT_EQ(ruler.pointB().y, 550);
    EXPECT_FLOAT_EQ(ruler.slope(), 1);
    EXPECT_EQ(ruler.hudText(), "x, y: ( 600, 400 )    Angle: 45\xC2\xB0");
    ASSERT_TRUE(ruler.handle(TpRulerTool::kEndA));
    // The handles sit 40 pixels off the line on one side.
    const TpManipulator::Point a = ruler.handle(TpRulerTool::kEndA)->position();
    EXPECT_EQ(a.x, 478);
    EXPECT_EQ(a.y, 221);
    float x = 37, y = 900;
    ruler.snapTo(x, y, nullptr);
    EXPECT_NEAR(y - x, 250 - 450, 1e-3) << "on the line through A with slope 1";

    ruler.performExit();
    EXPECT_EQ(TpSnapTool::activeTool(), nullptr);
    EXPECT_FALSE(ruler.handle(TpRulerTool::kEndA));
    ruler.performInit();
    EXPECT_FLOAT_EQ(ruler.pointA().x, 450) << "the same view keeps the ruler in place";
    ruler.performExit();
}

TEST(RulerTool, PictureIsOpaqueOnlyAlongTheLine)
{
    Rig rig;
    TpRulerTool& ruler = rig.ruler();
    ruler.performInit();
    ruler.setEnds(Point(100, 400), Point(1100, 400));
    ilVQMemoryImg* picture = ruler.overlayImage();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->getWidth(), 1200);
    ASSERT_EQ(picture->getHeight(), 800);
    const unsigned char* bytes = picture->getData();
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
    ruler.performExit();
}

TEST(GuideOutline, DrawingPutsBackEveryEngineSettingAndLeavesNoUndo)
{
    UndoCanvas canvas(200, 100);
    StrokeParameters stroke = PaintCore.GetStrokeParameters();
    stroke.interpolationType = StrokeParameters::eInterpolateSmooth;
    stroke.spacingBias = 1.25f;
    PaintCore.SetStrokeParameters(stroke);
    Symmetry* symmetry = PaintCore.GetSymmetry();
    ASSERT_TRUE(symmetry);
    symmetry->setXSymmetry(true);
    const int stack = PaintCore.GetCurrentLayerStack();
    const bool display = PaintCore.GetDisplayUpdate(stack);
    const PaintColor colour = PaintCore.GetBrushParameters().color;
    const int undoSteps = canvas.manager().getNumGroups(false);

    qo::Reference<ilVQMemoryImg> picture = TpGuideOutline::newPicture(300, 200);
    TpGuideOutline::Points points{Point(10, 100), Point(290, 100)};
    EXPECT_TRUE(TpGuideOutline::drawPoints(picture.get(), points, points, false));

    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), stack);
    EXPECT_EQ(PaintCore.GetDisplayUpdate(stack), display);
    EXPECT_EQ(PaintCore.GetStrokeParameters().interpolationType, int(StrokeParameters::eInterpolateSmooth));
    EXPECT_FLOAT_EQ(PaintCore.GetStrokeParameters().spacingBias, 1.25f);
    EXPECT_TRUE(PaintCore.GetBrushParameters().color == colour);
    EXPECT_TRUE(symmetry->getXSymmetry());
    EXPECT_FALSE(symmetry->getYSymmetry());
    EXPECT_EQ(canvas.manager().getNumGroups(false), undoSteps);
    symmetry->setXSymmetry(false);
}

} // namespace
