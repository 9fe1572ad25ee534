// Strokes along each guide, through the brush: every point the brush hands
// the engine lies on the guide, however far off it the pen goes, with the
// guide's interpolation.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "BrushPreset.h"
#include "DrawStampParams.h"
#include "GuideRig.h"
#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "StackFingerprint.h"
#include "TpActionTypes.h"
#include "StrokeParameters.h"
#include "TpBrush.h"
#include "TpCoords.h"
#include "TpEllipseTool.h"
#include "TpFrenchCurveTool.h"
#include "TpRulerTool.h"
#include "TpStrokeSink.h"
#include "qoUndoManager.h"

namespace {

// The guides record their strokes through the program's action types.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

using GuideRig::Point;
using GuideRig::Rig;

// The points and the interpolation the brush hands the engine.
class RecordingSink : public TpStrokeSink
{
public:
    RecordingSink() { install(this); }
    ~RecordingSink() override { install(nullptr); }
    void SetStrokeParameters(const StrokeParameters& p) override
    {
        m_interpolation = p.interpolationType;
        m_curve = p.guideCurve != nullptr;
    }
    void AddStrokePoint(const npc::DrawStampParams& p, bool, bool) override { m_points.push_back(Point(p.x, p.y)); }
    void BeginBrushStroke() override { m_inStroke = true; }
    void EndBrushStroke() override { m_inStroke = false; }
    bool InBrushStroke() override { return m_inStroke; }
    std::vector<Point> m_points;
    int m_interpolation = -1;
    bool m_curve = false;
    bool m_inStroke = false;
};

TEST(GuideStroke, EveryPointTheBrushPaintsLiesOnTheGuide)
{
    struct Case
    {
        const char* name;
        unsigned tool;
        int interpolation;
        // How far a screen point is off the guide, in screen pixels.
        std::function<double(TpSnapTool&, Point)> offGuide;
    } cases[] = {
        {"ruler", TpRulerTool::kToolId, 0,
         [](TpSnapTool& guide, Point p) {
             auto& ruler = static_cast<TpRulerTool&>(guide);
             const Point a = ruler.pointA(), b = ruler.pointB();
             return std::fabs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) /
                    std::hypot(b.x - a.x, b.y - a.y);
         }},
        {"ellipse", TpEllipseTool::kToolId, 2,
         [](TpSnapTool& guide, Point p) {
             const TpEllipseDefinition& e = static_cast<TpEllipseTool&>(guide).definition();
             const double a = std::fabs(e.getLeftPoint().x - e.getCenter().x);
             const double b = std::fabs(e.getBottomPoint().y - e.getCenter().y);
             const double u = (p.x - e.getCenter().x) / a, v = (p.y - e.getCenter().y) / b;
             // Radial distance from the ellipse, scaled to pixels by the
             // larger semi-axis: an upper bound of the true distance.
             return std::fabs(std::sqrt(u * u + v * v) - 1) * std::max(a, b);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        qo::Reference<BrushPreset> preset(new BrushPreset(nullptr));
        preset->setRadius({2, 4});
        TpBrush::m_brushPreset = preset;
        RecordingSink sink;
        auto& guide = *dynamic_cast<TpSnapTool*>(TpDevuroToolManager::instance()->getTool(c.tool));
        rig.use(guide);
        guide.performInit();
        // A wild path far off the guide, pressed off its handles.
        std::vector<Point> path;
        for (int i = 0; i <= 40; ++i)
            path.push_back(Point(100 + 25.0f * i, 100 + float(i % 3) * 300));
        rig.drag(Point(80, 60), path);
        EXPECT_EQ(sink.m_interpolation, c.interpolation);
        ASSERT_GT(sink.m_points.size(), 10u);
        double worst = 0;
        for (const Point& painted : sink.m_points) {
            // Back to the screen, where the guide lives.
            Point p = painted;
            TpCoords::convertToScreenCoords(p.x, p.y);
            worst = std::max(worst, c.offGuide(guide, p));
        }
        EXPECT_LT(worst, 0.5) << "screen pixels, at zoom 1";
        EXPECT_FALSE(sink.m_inStroke);
        guide.performExit();
        TpBrush::m_brushPreset = nullptr;
    }
}

// A lagging event stream delivers few samples: the brush still hands the
// engine points close together along the ellipse, not two far apart that its
// interpolation would join across the curve.
TEST(GuideStroke, SparseSamplesStillFollowTheEllipse)
{
    Rig rig;
    qo::Reference<BrushPreset> preset(new BrushPreset(nullptr));
    preset->setRadius({2, 4});
    TpBrush::m_brushPreset = preset;
    RecordingSink sink;
    auto& guide = *dynamic_cast<TpEllipseTool*>(TpDevuroToolManager::instance()->getTool(TpEllipseTool::kToolId));
    rig.use(guide);
    guide.performInit();
    const TpEllipseDefinition& e = guide.definition();
    const float a = std::fabs(e.getLeftPoint().x - e.getCenter().x);
    const float b = std::fabs(e.getBottomPoint().y - e.getCenter().y);
    std::vector<Point> path;
    for (const double degrees : {200.0, 250.0, 300.0, 340.0}) {
        const double t = degrees * M_PI / 180;
        path.push_back(Point(e.getCenter().x + a * float(std::cos(t)), e.getCenter().y - b * float(std::sin(t))));
    }
    rig.drag(path.front(), path);
    ASSERT_GT(sink.m_points.size(), 10u);
    double widest = 0;
    for (size_t i = 1; i < sink.m_points.size(); ++i) {
        Point p = sink.m_points[i - 1], q = sink.m_points[i];
        TpCoords::convertToScreenCoords(p.x, p.y);
        TpCoords::convertToScreenCoords(q.x, q.y);
        widest = std::max(widest, double(std::hypot(q.x - p.x, q.y - p.y)));
    }
    EXPECT_LT(widest, 8) << "screen pixels between points handed on";
    guide.performExit();
    TpBrush::m_brushPreset = nullptr;
}

// Records what the brush hands the engine and hands it on to the paint
// manager, so the layer is painted as in the program.
class TeeSink : public RecordingSink
{
public:
    TeeSink() : m_engine((install(nullptr), theOne())) { install(this); }
    void SetStrokeParameters(const StrokeParameters& p) override
    {
        RecordingSink::SetStrokeParameters(p);
        m_engine.SetStrokeParameters(p);
    }
    void AddStrokePoint(const npc::DrawStampParams& p, bool first, bool last) override
    {
        RecordingSink::AddStrokePoint(p, first, last);
        m_engine.AddStrokePoint(p, first, last);
    }
    void BeginBrushStroke() override
    {
        RecordingSink::BeginBrushStroke();
        m_engine.BeginBrushStroke();
    }
    void EndBrushStroke() override
    {
        RecordingSink::EndBrushStroke();
        m_engine.EndBrushStroke();
    }
    TpStrokeSink& m_engine;
};

// How far a screen point is off each guide, in screen pixels.
double offRuler(TpSnapTool& guide, Point p)
{
    auto& ruler = static_cast<TpRulerTool&>(guide);
    const Point a = ruler.pointA(), b = ruler.pointB();
    return std::fabs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / std::hypot(b.x - a.x, b.y - a.y);
}
double offEllipse(TpSnapTool& guide, Point p)
{
    const TpEllipseDefinition& e = static_cast<TpEllipseTool&>(guide).definition();
    const double a = std::fabs(e.getLeftPoint().x - e.getCenter().x);
    const double b = std::fabs(e.getBottomPoint().y - e.getCenter().y);
    const double u = (p.x - e.getCenter().x) / a, v = (p.y - e.getCenter().y) / b;
    return std::fabs(std::sqrt(u * u + v * v) - 1) * std::max(a, b);
}
// A point on the template is its own closest point.
double offTemplate(TpSnapTool& guide, Point p)
{
    Point q = p;
    guide.snapTo(q.x, q.y, nullptr);
    return std::hypot(q.x - p.x, q.y - p.y);
}

struct Guide
{
    const char* name;
    unsigned tool;
    int interpolation;
    bool curve;
    double (*offGuide)(TpSnapTool&, Point);
};
const Guide kGuides[] = {
    {"ruler", TpRulerTool::kToolId, 0, false, offRuler},
    {"ellipse", TpEllipseTool::kToolId, 2, false, offEllipse},
    {"template", TpFrenchCurveTool::kToolId, 2, true, offTemplate},
};

struct View
{
    const char* name;
    float scale, angle, offsetX, offsetY;
};
const View kViews[] = {
    {"zoom 1", 1, 0, 0, 0},
    {"zoom 2 turned 30 degrees and moved", 2, 30, 10, -5},
};

// The canvas's stack shown through the view.
void show(int stack, const View& v)
{
    LayerStackTransform t;
    t.m_scaleX = t.m_scaleY = v.scale;
    t.m_angle = v.angle;
    t.m_offsetX = v.offsetX;
    t.m_offsetY = v.offsetY;
    t.m_centreX = v.angle != 0 ? 600 : 0;
    t.m_centreY = v.angle != 0 ? 400 : 0;
    t.RegenMatrix();
    PaintCore.SetLayerStackTransform(t, stack);
}

// On the real engine, zoomed and turned: every point handed on is on the
// guide within half a layer pixel, the layer changes, and one undo brings
// back its bytes exactly. A press without a drag paints a dot: the snapped
// point twice, a tenth of a pixel apart, as one undo step.
TEST(GuideStroke, StrokesAndDotsOnEachGuideAtAnyViewUndoToTheSameBytes)
{
    for (const View& v : kViews) {
        for (const Guide& g : kGuides) {
            SCOPED_TRACE(std::string(v.name) + ", " + g.name);
            Rig rig(1200, 800);
            show(rig.m_canvas.stack(), v);
            qo::Reference<BrushPreset> preset(new BrushPreset(nullptr));
            preset->setRadius({2, 4});
            TpBrush::m_brushPreset = preset;
            TeeSink sink;
            auto& guide = *dynamic_cast<TpSnapTool*>(TpDevuroToolManager::instance()->getTool(g.tool));
            rig.use(guide);
            guide.performInit();
            // The brush hands the engine screen points; the engine turns them
            // into layer points.
            const auto onGuide = [&](Point painted) { return g.offGuide(guide, painted) / v.scale; };

            const StackFingerprint blank = rig.m_canvas.fingerprint();
            const size_t steps = rig.m_canvas.groups().size();
            std::vector<Point> path;
            for (int i = 0; i <= 40; ++i)
                path.push_back(Point(100 + 25.0f * i, 100 + float(i % 3) * 300));
            rig.drag(Point(80, 60), path);
            EXPECT_EQ(sink.m_interpolation, g.interpolation);
            EXPECT_EQ(sink.m_curve, g.curve);
            ASSERT_GT(sink.m_points.size(), 10u);
            double worst = 0;
            for (const Point& painted : sink.m_points)
                worst = std::max(worst, onGuide(painted));
            EXPECT_LT(worst, 0.5) << "layer pixels";
            const StackFingerprint stroked = rig.m_canvas.fingerprint();
            EXPECT_NE(stroked, blank);
            EXPECT_EQ(rig.m_canvas.groups().size(), steps + 1);

            sink.m_points.clear();
            rig.drag(Point(90, 70), {});
            ASSERT_EQ(sink.m_points.size(), 2u);
            EXPECT_LT(onGuide(sink.m_points[0]), 0.5) << "layer pixels";
            EXPECT_NEAR(std::hypot(sink.m_points[1].x - sink.m_points[0].x, sink.m_points[1].y - sink.m_points[0].y),
                        0.1, 1e-3);
            EXPECT_EQ(rig.m_canvas.groups().size(), steps + 2);

            ASSERT_TRUE(rig.m_canvas.manager().undoIt(nullptr));
            EXPECT_EQ(rig.m_canvas.fingerprint(), stroked) << "the dot undone";
            ASSERT_TRUE(rig.m_canvas.manager().undoIt(nullptr));
            EXPECT_EQ(rig.m_canvas.fingerprint(), blank) << "the stroke undone";
            guide.performExit();
            TpBrush::m_brushPreset = nullptr;
        }
    }
}

} // namespace
