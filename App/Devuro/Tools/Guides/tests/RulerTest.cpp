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
#include "UndoCanvas.h"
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

// A document in a 1200 x 800 view with the guide tools registered.
class Rig
{
public:
    Rig()
    {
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

    UndoCanvas m_canvas{300, 200};
    TpHeadlessRazereVivaController m_view{1200, 800};
    HudNeighbours m_hud;
};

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
