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
#include "GuideStrokeSink.h"
#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "PntCallBackTable.h"
#include "StackFingerprint.h"
#include "StrokeInterpolator.h"
#include "TpActionTypes.h"
#include "StrokeParameters.h"
#include "TpBrush.h"
#include "TpCoords.h"
#include "TpEllipseTool.h"
#include "TpFrenchCurveTool.h"
#include "TpHostCallBacks.h"
#include "TpRulerTool.h"
#include "TpStrokeSink.h"
#include "agEvalEntries.h"
#include "qoUndoManager.h"

namespace {

// The guides record their strokes through the program's action types.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

using GuideRig::Point;
using GuideRig::RecordingSink;
using GuideRig::Rig;

// A pencil of radius 2 to 4.
qo::Reference<BrushPreset> smallBrush()
{
    qo::Reference<BrushPreset> preset(new BrushPreset(nullptr));
    preset->setRadius({2, 4});
    return preset;
}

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
        TpBrush::m_brushPreset = smallBrush();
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
    TpBrush::m_brushPreset = smallBrush();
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
// A drag across the ellipse's inside: where the pen passes the centre the
// snapped points jump to the far side, and the stroke goes round the
// shorter arc between them, each point on the ellipse and close to the one
// before, never along the chord.
TEST(GuideStroke, ADragAcrossTheCentreFollowsTheArc)
{
    const struct
    {
        const char* name;
        float offCentre;
    } cases[] = {{"through the centre", 0}, {"30 pixels from the centre", 30}, {"30 pixels the other side", -30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        TpBrush::m_brushPreset = smallBrush();
        RecordingSink sink;
        auto& guide =
            *dynamic_cast<TpEllipseTool*>(TpDevuroToolManager::instance()->getTool(TpEllipseTool::kToolId));
        rig.use(guide);
        guide.performInit();
        const TpEllipseDefinition& e = guide.definition();
        const Point centre = e.getCenter();
        std::vector<Point> path;
        for (int x = -270; x <= 270; x += 10)
            path.push_back(Point(centre.x + float(x), centre.y + c.offCentre));
        rig.drag(path.front(), path);
        ASSERT_GT(sink.m_points.size(), 10u);
        double widest = 0, farthest = 0;
        for (size_t i = 0; i < sink.m_points.size(); ++i) {
            Point q = sink.m_points[i];
            TpCoords::convertToScreenCoords(q.x, q.y);
            farthest = std::max(farthest, offEllipse(guide, q));
            if (i > 0) {
                Point p = sink.m_points[i - 1];
                TpCoords::convertToScreenCoords(p.x, p.y);
                widest = std::max(widest, double(std::hypot(q.x - p.x, q.y - p.y)));
            }
        }
        EXPECT_LT(farthest, 0.5) << "screen pixels off the ellipse";
        EXPECT_LT(widest, 8) << "screen pixels between points handed on";
        guide.performExit();
        TpBrush::m_brushPreset = nullptr;
    }
}

// Table of the arc between two points on the ellipse: the shorter way, in
// steps no longer than asked, each point on the ellipse.
TEST(EllipseDefinition, TheArcBetweenTwoPointsGoesTheShorterWay)
{
    TpEllipseDefinition e;
    e.init();
    int w = 0, h = 0;
    e.getEllipseSize(w, h);
    e.calculateEllipseOffset();
    const Point c = e.getCenter();
    const double a = 300, b = 100;
    const auto at = [&](double degrees) {
        const double t = degrees * M_PI / 180;
        return Point(c.x + float(a * std::cos(t)), c.y + float(b * std::sin(t)));
    };
    const struct
    {
        const char* name;
        double from, to, lowest, highest; // degrees the arc stays within
    } cases[] = {
        {"across the centre from the right, below", 350, 190, 190, 350},
        {"over 0 degrees", 340, 20, -20, 20},
        {"a quarter back", 90, 0, 0, 90},
        {"neighbours", 10, 11, 10, 11},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TpGuideOutline::Points between;
        e.arcBetween(at(k.from), at(k.to), 4, between);
        Point last = at(k.from);
        for (const Point& p : between) {
            const double u = (p.x - c.x) / a, v = (p.y - c.y) / b;
            EXPECT_NEAR(u * u + v * v, 1, 1e-3);
            double degrees = std::atan2(v, u) * 180 / M_PI;
            if (k.lowest < 0 && degrees > 180)
                degrees -= 360;
            if (k.lowest >= 0 && degrees < 0)
                degrees += 360;
            EXPECT_GE(degrees, k.lowest - 1e-3);
            EXPECT_LE(degrees, k.highest + 1e-3);
            EXPECT_LE(std::hypot(p.x - last.x, p.y - last.y), 4.01);
            last = p;
        }
        EXPECT_LE(std::hypot(at(k.to).x - last.x, at(k.to).y - last.y), 4.01);
    }
}

// A point on the template is its own closest point.
double offTemplate(TpSnapTool& guide, Point p)
{
    Point q = p;
    guide.snapTo(q.x, q.y, nullptr);
    return std::hypot(q.x - p.x, q.y - p.y);
}

// The table installed with the program's geometry slots put in: the engine
// follows a guide curve through them.
PntCallBackTable withGeometrySlots()
{
    PntCallBackTable table = PaintCore.HostCallBacks();
    {
        // Filling the program's table installs it too: the one before comes
        // back when this scope ends.
        const PntScopedCallBacks restore(table);
        PntCallBackInitialize();
    }
    const PntCallBackTable& program = PntHostCallBackTable();
    table.m_agDelete = program.m_agDelete;
    table.m_agCurveClosed = program.m_agCurveClosed;
    table.m_agCurveFromBSpline = program.m_agCurveFromBSpline;
    table.m_agCurveLength = program.m_agCurveLength;
    table.m_agEvaluateCurveTangent = program.m_agEvaluateCurveTangent;
    table.m_agCurveLengthToPoint = program.m_agCurveLengthToPoint;
    table.m_agCurvePointAtDistance = program.m_agCurvePointAtDistance;
    table.m_agBSplineAllocate = program.m_agBSplineAllocate;
    table.m_agBox = program.m_agBox;
    table.m_agCurveCopy = program.m_agCurveCopy;
    table.m_agBSplineCopy = program.m_agBSplineCopy;
    table.m_agBSplineLength = program.m_agBSplineLength;
    table.m_agBSplinePointAtDistance = program.m_agBSplinePointAtDistance;
    return table;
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
            const PntScopedCallBacks geometry(withGeometrySlots());
            show(rig.m_canvas.stack(), v);
            TpBrush::m_brushPreset = smallBrush();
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

// A dense polyline of a spline with the arc length at each of its points.
struct Walk
{
    explicit Walk(ag_spline* bs)
    {
        ag_domain(bs, m_domain);
        constexpr int kSteps = 4000;
        for (int i = 0; i <= kSteps; ++i) {
            const Point p = at(bs, double(i) / kSteps);
            m_length.push_back(m_points.empty() ? 0
                                                : m_length.back() + std::hypot(p.x - m_points.back().x,
                                                                              p.y - m_points.back().y));
            m_points.push_back(p);
        }
    }
    // The point at a fraction of the domain.
    Point at(ag_spline* bs, double fraction) const
    {
        double q[3] = {0, 0, 0}, d[3] = {0, 0, 0};
        ag_eval1_1(bs, q, d, m_domain[0] + fraction * (m_domain[1] - m_domain[0]));
        return Point(float(q[0]), float(q[1]));
    }
    // The shorter way along the closed outline between two fractions.
    double shorter(double from, double to) const
    {
        const size_t n = m_points.size() - 1;
        const double along = std::fabs(m_length[size_t(to * n)] - m_length[size_t(from * n)]);
        return std::min(along, m_length.back() - along);
    }
    double m_domain[2] = {0, 1};
    std::vector<Point> m_points;
    std::vector<double> m_length;
};

// The engine's interpolator fed the template the brush hands it and two snapped
// points far apart: the stamps run along the template by arc length, the
// shorter way round, across the closed outline's seam too.
TEST(GuideStroke, TheEngineFollowsTheTemplateTheShorterWayWhenThePenJumps)
{
    Rig rig;
    auto& guide = rig.tool<TpFrenchCurveTool>();
    rig.use(guide);
    guide.performInit();
    const qo::Reference<AgSplineRef> curve = guide.getInterpCurve();
    ASSERT_TRUE(curve && curve->object());
    ag_spline* bs = curve->object();
    const Walk walk(bs);
    const PntScopedCallBacks geometry(withGeometrySlots());
    struct Case
    {
        const char* name;
        double from, to;  // fractions of the template's domain
    } cases[] = {
        {"a jump along the outline", 0.2, 0.45},
        {"a jump the other way", 0.7, 0.4},
        {"across the seam", 0.96, 0.03},
        {"across the seam the other way", 0.04, 0.95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        npc::StrokeInterpolator interp;
        interp.setGuideConverter([](float&, float&) {});
        StrokeParameters params;
        params.interpolationType = StrokeParameters::eInterpolateGuide;
        params.guideCurve = guide.getInterpCurve();
        interp.init(&params);
        std::vector<Point> stamps;
        for (const double fraction : {c.from, c.to}) {
            npc::DrawStampParams sample;
            const Point p = walk.at(bs, fraction);
            sample.x = p.x;
            sample.y = p.y;
            sample.radius = 2;
            sample.flow = sample.strokeOpacity = 1;
            interp.addGuidePointParams(sample);
            npc::DrawStampParams out;
            while (interp.getInterpolatedPointParams(out) && stamps.size() < 100000)
                stamps.push_back(Point(out.x, out.y));
        }
        ASSERT_GT(stamps.size(), 10u);
        double travelled = 0, worst = 0;
        for (size_t i = 0; i < stamps.size(); ++i) {
            worst = std::max(worst, offTemplate(guide, stamps[i]));
            if (i > 0)
                travelled += std::hypot(stamps[i].x - stamps[i - 1].x, stamps[i].y - stamps[i - 1].y);
        }
        EXPECT_LT(worst, 0.5) << "screen pixels off the template";
        const double shorter = walk.shorter(c.from, c.to);
        EXPECT_NEAR(travelled, shorter, 0.02 * shorter + 2) << "of an outline " << walk.m_length.back() << " long";
    }
    guide.performExit();
}

} // namespace
