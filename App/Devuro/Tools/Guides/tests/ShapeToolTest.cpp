// The shape tools through the recorded brush action: the points each shape
// hands the engine, with the preset's maxima and straight interpolation, the
// presses that draw nothing, the polyline's clicks, double clicks and
// bake-down, on the real engine at any view as one undo step each.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "ShapeRig.h"
#include "StackFingerprint.h"
#include "Symmetry.h"
#include "TpActionTypes.h"
#include "TpLineTool.h"
#include "TpOvalTool.h"
#include "TpPolylineTool.h"
#include "TpRectangleTool.h"
#include "TpToolNeighbours.h"
#include "qoUndoManager.h"

namespace {

// The layer pane with two layers selected.
class TwoLayersSelected : public TpToolNeighbours
{
public:
    int multiSelectedLayerCount() override { return 2; }
};

const bool sActionTypes = (TpActionTypes::registerAll(), true);

using GuideRig::Rig;
using ShapeRig::Point;

const unsigned kShift = TpPenEvent::kShift;

std::vector<Point> ovalPoints(Point centre, float a, float b)
{
    std::vector<Point> out;
    for (int i = 0; i <= 360; i += 2)
        out.push_back(Point(float(centre.x + a * std::cos(i * 0.01745329251994)),
                            float(centre.y + b * std::sin(i * 0.01745329251994))));
    return out;
}

TEST(ShapeTool, EachShapeHandsTheEngineItsPointsAtThePresetsMaximaAsOneStraightStroke)
{
    struct Case
    {
        const char* name;
        unsigned tool;
        Point down;
        std::vector<Point> path;
        unsigned modifiers;
        std::vector<Point> expected;
    } cases[] = {
        {"line", TpLineTool::kToolId, {100, 100}, {{150, 120}, {200, 130}}, 0, {{100, 100}, {200, 130}}},
        {"line with Shift, mostly across", TpLineTool::kToolId, {100, 100}, {{200, 130}}, kShift,
         {{100, 100}, {200, 100}}},
        {"line with Shift, mostly up", TpLineTool::kToolId, {100, 100}, {{120, 190}}, kShift,
         {{100, 100}, {100, 190}}},
        {"line clicked", TpLineTool::kToolId, {100, 100}, {}, 0, {{100, 100}, {100, 100}}},
        {"rectangle", TpRectangleTool::kToolId, {100, 100}, {{150, 120}, {200, 150}}, 0,
         {{100, 100}, {100, 150}, {200, 150}, {200, 100}, {100, 100}}},
        {"rectangle with Shift", TpRectangleTool::kToolId, {100, 100}, {{200, 150}}, kShift,
         {{100, 100}, {100, 200}, {200, 200}, {200, 100}, {100, 100}}},
        {"oval", TpOvalTool::kToolId, {300, 300}, {{320, 310}, {340, 320}}, 0, ovalPoints({300, 300}, 40, 20)},
        {"oval with Shift", TpOvalTool::kToolId, {300, 300}, {{340, 320}}, kShift, ovalPoints({300, 300}, 40, 40)},
        {"oval of no height", TpOvalTool::kToolId, {300, 300}, {{340, 300}}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(1200, 800);
        const qo::Reference<BrushPreset> preset = ShapeRig::usePreset();
        ShapeRig::Sink sink;
        auto& tool = *dynamic_cast<TpShapeTool*>(TpDevuroToolManager::instance()->getTool(c.tool));
        tool.init();
        EXPECT_EQ(TpShapeTool::activeTool(), &tool);
        const size_t steps = rig.m_canvas.groups().size();
        ShapeRig::drag(tool, c.down, c.path, c.modifiers);
        EXPECT_FALSE(tool.isToolExecuting());
        const std::vector<Point> points = sink.points();
        ASSERT_EQ(points.size(), c.expected.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, c.expected[i].x, 1e-3) << i;
            EXPECT_NEAR(points[i].y, c.expected[i].y, 1e-3) << i;
        }
        EXPECT_EQ(rig.m_canvas.groups().size(), steps + (c.expected.empty() ? 0 : 1)) << "undo steps";
        if (!c.expected.empty()) {
            EXPECT_EQ(sink.m_strokes, 1);
            EXPECT_EQ(sink.m_interpolation, int(StrokeParameters::eInterpolateStraight));
            for (const npc::DrawStampParams& p : sink.m_points) {
                EXPECT_FLOAT_EQ(p.radius, 6);
                EXPECT_FLOAT_EQ(p.flow, 0.7f);
                EXPECT_FLOAT_EQ(p.strokeOpacity, 0.9f);
            }
        }
        tool.exit();
        EXPECT_EQ(TpShapeTool::activeTool(), nullptr);
        TpBrush::m_brushPreset = nullptr;
    }
}

// The preview follows the pen: Shift held during the drag squares it, but
// the rectangle drawn is square only when Shift is held at the pen up.
TEST(ShapeTool, TheRectanglesPreviewIsSquaredByShiftWhileTheDrawnOneFollowsThePenUp)
{
    Rig rig(1200, 800);
    const qo::Reference<BrushPreset> preset = ShapeRig::usePreset();
    ShapeRig::Sink sink;
    auto& tool = *dynamic_cast<TpRectangleTool*>(TpDevuroToolManager::instance()->getTool(TpRectangleTool::kToolId));
    tool.init();
    tool.OnPenDown(ShapeRig::sample({100, 100}));
    tool.onHandleDeferPenDrag(ShapeRig::sample({200, 150}, kShift));
    EXPECT_TRUE(tool.isToolExecuting());
    EXPECT_TRUE(TpDevuroToolManager::instance()->lineShapeToolIsExecuting());
    bool closed = false;
    EXPECT_EQ(tool.getShapePoints(closed), (std::vector<float>{100, 100, 100, 200, 200, 200, 200, 100}));
    EXPECT_TRUE(closed);
    TpDevuroToolManager::instance()->sigPenUp.send(ShapeRig::pen({200, 150}));
    const std::vector<Point> drawn = sink.points();
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[2].x, 200);
    EXPECT_EQ(drawn[2].y, 150);
    tool.exit();
    TpBrush::m_brushPreset = nullptr;
}

// A press the brush could not paint records nothing; without a preset
// nothing is drawn but the pen up still ends the shape.
TEST(ShapeTool, PressesThatCannotPaintDrawNothing)
{
    struct Case
    {
        const char* name;
        void (*prepare)(Rig&);
        bool executesWithoutPaint;
    } cases[] = {
        {"locked layer",
         [](Rig& r) {
             PaintCore.SetLayerLocked(true, PaintCore.GetCurrentLayer(r.m_canvas.stack()), r.m_canvas.stack());
         },
         false},
        {"hidden layer",
         [](Rig& r) {
             PaintCore.SetLayerActive(false, PaintCore.GetCurrentLayer(r.m_canvas.stack()), r.m_canvas.stack(),
                                      LayerActiveMethod(0));
         },
         false},
        {"two layers selected",
         [](Rig&) {
             static TwoLayersSelected twoLayers;
             TpToolNeighbours::install(&twoLayers);
         },
         false},
        {"no preset", [](Rig&) { TpBrush::m_brushPreset = nullptr; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(1200, 800);
        const qo::Reference<BrushPreset> preset = ShapeRig::usePreset();
        ShapeRig::Sink sink;
        auto& tool = *dynamic_cast<TpShapeTool*>(TpDevuroToolManager::instance()->getTool(TpLineTool::kToolId));
        tool.init();
        c.prepare(rig);
        const size_t steps = rig.m_canvas.groups().size();
        tool.OnPenDown(ShapeRig::sample({100, 100}));
        EXPECT_EQ(tool.isToolExecuting(), c.executesWithoutPaint);
        tool.onHandleDeferPenDrag(ShapeRig::pen({200, 100}));
        TpDevuroToolManager::instance()->sigPenUp.send(ShapeRig::pen({200, 100}));
        EXPECT_FALSE(tool.isToolExecuting());
        EXPECT_TRUE(sink.m_points.empty());
        EXPECT_EQ(rig.m_canvas.groups().size(), steps);
        tool.exit();
        TpToolNeighbours::install(nullptr);
        TpBrush::m_brushPreset = nullptr;
    }
}

// A rectangle reaching beyond the visible canvas is drawn with the stack's
// display update off, and the stack's two display flags come back as they
// were, whichever they were.
TEST(ShapeTool, AShapeOffTheVisibleCanvasGivesTheStackItsDisplayFlagsBack)
{
    for (const bool update : {true, false}) {
        for (const bool reset : {true, false}) {
            SCOPED_TRACE(std::string(update ? "update" : "no update") + (reset ? ", reset" : ""));
            Rig rig(300, 200);
            const qo::Reference<BrushPreset> preset = ShapeRig::usePreset();
            ShapeRig::Sink sink;
            auto& tool =
                *dynamic_cast<TpRectangleTool*>(TpDevuroToolManager::instance()->getTool(TpRectangleTool::kToolId));
            tool.init();
            PaintCore.SetDisplayUpdate(-2, update, reset);
            const float outline[] = {100, 100, 100, 250, 400, 250, 400, 100, 100, 100};
            ASSERT_FALSE(TpTool::arePointsInsideVisibleCanvas(outline, 5));
            ShapeRig::drag(tool, {100, 100}, {{400, 250}});
            EXPECT_EQ(sink.m_points.size(), 5u);
            EXPECT_EQ(PaintCore.GetDisplayUpdate(-2), update);
            EXPECT_EQ(PaintCore.GetResetDamagedTile(-2), reset);
            tool.exit();
            TpBrush::m_brushPreset = nullptr;
        }
    }
}

// A pen-tablet drag less than a pixel from the last recorded one in x and y
// is not recorded: the preview stays where it was.
TEST(ShapeTool, ATabletDragWithinAPixelIsNotRecorded)
{
    Rig rig(1200, 800);
    const qo::Reference<BrushPreset> preset = ShapeRig::usePreset();
    auto& tool = *dynamic_cast<TpRectangleTool*>(TpDevuroToolManager::instance()->getTool(TpRectangleTool::kToolId));
    tool.init();
    tool.OnPenDown(ShapeRig::sample({100, 100}));
    auto tablet = [](float x, float y) { return TpPenEvent(x, y, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputStylus, 1); };
    bool closed = false;
    tool.onHandleDeferPenDrag(tablet(149.5f, 149.5f));
    tool.onHandleDeferPenDrag(tablet(150, 150.4f));
    EXPECT_EQ(tool.getShapePoints(closed)[4], 150);
    tool.onHandleDeferPenDrag(tablet(150.5f, 150.4f));
    EXPECT_EQ(tool.getShapePoints(closed)[4], 151);
    TpDevuroToolManager::instance()->sigPenUp.send(tablet(151.5f, 150.9f));
    tool.exit();
    TpBrush::m_brushPreset = nullptr;
}

// With the mirror on, an oval whose centre is in the canvas's upper half
// starts its stroke at the first 2-degree point inside that half.
TEST(ShapeTool, WithXSymmetryAnOvalStartsInsideTheHalfOfItsCentre)
{
    Rig rig(300, 200);
    const qo::Reference<BrushPreset> preset = ShapeRig::usePreset();
    ShapeRig::Sink sink;
    PaintCore.GetSymmetry()->setXSymmetry(true);
    auto& tool = *dynamic_cast<TpOvalTool*>(TpDevuroToolManager::instance()->getTool(TpOvalTool::kToolId));
    tool.init();
    // The centre in the upper half (y below 100 on the layer), the oval
    // reaching over the mirror line.
    ShapeRig::drag(tool, {150, 90}, {{190, 120}});
    PaintCore.GetSymmetry()->setXSymmetry(false);
    const std::vector<Point> points = sink.points();
    ASSERT_EQ(points.size(), 181u);
    // The first point whose layer y lies strictly inside 0..100.
    int first = -1;
    for (int i = 0; i <= 360 && first < 0; i += 2) {
        Point p(float(150 + 40 * std::cos(i * 0.01745329251994)), float(90 + 30 * std::sin(i * 0.01745329251994)));
        PaintCore.ScreenToCurrentLayerCoords(p.x, p.y, PaintCore.GetCurrentLayer(-2), -2);
        if (p.y > 0 && p.y < 100 && p.x > 0 && p.x < 300)
            first = i;
    }
    ASSERT_GE(first, 0);
    const double theta = first * 0.01745329251994;
    EXPECT_NEAR(points[0].x, 150 + 40 * std::cos(theta), 1e-3);
    EXPECT_NEAR(points[0].y, 90 + 30 * std::sin(theta), 1e-3);
    EXPECT_NEAR(points[180].x, points[0].x, 1e-3) << "once around";
    tool.exit();
    TpBrush::m_brushPreset = nullptr;
}

// Clicks at the given times (seconds) and places.
void click(Rig& rig, TpPolylineTool& tool, double at, Point p)
{
    rig.m_clock.m_now = at;
    tool.OnPenDown(ShapeRig::sample(p));
    TpDevuroToolManager::instance()->sigPenUp.send(ShapeRig::pen(p));
}

TEST(ShapeTool, APolylineIsDrawnAtADoubleClickOnItsLastVertexWithEachVertexTwice)
{
    Rig rig(1200, 800);
    const qo::Reference<BrushPreset> preset = ShapeRig::usePreset();
    ShapeRig::Sink sink;
    auto& tool = *dynamic_cast<TpPolylineTool*>(TpDevuroToolManager::instance()->getTool(TpPolylineTool::kToolId));
    tool.init();
    const size_t steps = rig.m_canvas.groups().size();
    bool closed = true;
    click(rig, tool, 101, {100, 100});
    click(rig, tool, 102, {300, 120});
    click(rig, tool, 103, {320, 300});
    // A quick second click 10 pixels off (the pen half a pixel before the
    // vertex it gives) adds a vertex.
    click(rig, tool, 103.2, {330.5f, 300});
    EXPECT_EQ(tool.getShapePoints(closed).size(), 2 * 9u) << "8 vertices and the pen";
    EXPECT_TRUE(tool.isPending());
    EXPECT_TRUE(sink.m_points.empty());
    // One within 10 pixels ends it.
    click(rig, tool, 103.4, {339, 291});
    EXPECT_FALSE(tool.isPending());
    EXPECT_FALSE(tool.isToolExecuting());
    const std::vector<Point> expected{{100, 100}, {100, 100}, {300, 120}, {300, 120}, {320, 300},
                                      {320, 300}, {330.5f, 300}, {330.5f, 300}};
    const std::vector<Point> drawn = sink.points();
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].x, expected[i].x) << i;
        EXPECT_EQ(drawn[i].y, expected[i].y) << i;
    }
    EXPECT_EQ(rig.m_canvas.groups().size(), steps + 1);
    tool.exit();
    TpBrush::m_brushPreset = nullptr;
}

// A bake-down that keeps edits (a save, a layer operation) draws the clicked
// polyline instead of dropping it; one that drops edits drops it; turning
// the tool off drops it.
TEST(ShapeTool, APendingPolylineIsDrawnByABakeDownThatKeepsEdits)
{
    struct Case
    {
        const char* name;
        void (*end)(TpPolylineTool&);
        size_t drawn;
    } cases[] = {
        {"bake-down keeping edits", [](TpPolylineTool& t) { t.BakeDown(true); }, 4},
        {"bake-down dropping edits", [](TpPolylineTool& t) { t.BakeDown(false); }, 0},
        {"tool off", [](TpPolylineTool& t) { t.exit(); }, 0},
        {"commit command", [](TpPolylineTool&) { TpDevuroToolManager::instance()->commitCommand(); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(1200, 800);
        const qo::Reference<BrushPreset> preset = ShapeRig::usePreset();
        ShapeRig::Sink sink;
        auto& tool =
            *dynamic_cast<TpPolylineTool*>(TpDevuroToolManager::instance()->getTool(TpPolylineTool::kToolId));
        tool.init();
        click(rig, tool, 101, {100, 100});
        click(rig, tool, 102, {300, 120});
        c.end(tool);
        EXPECT_FALSE(tool.isPending());
        EXPECT_EQ(sink.m_points.size(), c.drawn);
        tool.exit();
        TpBrush::m_brushPreset = nullptr;
    }
}

struct View
{
    const char* name;
    float scale, angle;
};

void show(int stack, const View& v)
{
    LayerStackTransform t;
    t.m_scaleX = t.m_scaleY = v.scale;
    t.m_angle = v.angle;
    t.m_centreX = v.angle != 0 ? 600 : 0;
    t.m_centreY = v.angle != 0 ? 400 : 0;
    t.RegenMatrix();
    PaintCore.SetLayerStackTransform(t, stack);
}

// On the real engine at zoom 1 and zoomed and turned, each shape leaves the
// layer bytes of its points sent straight to the engine, and its undo
// brings back the blank layer exactly.
TEST(ShapeTool, OnTheRealEngineAShapePaintsAsItsPointsDoAndUndoesToTheSameBytes)
{
    struct Shape
    {
        const char* name;
        unsigned tool;
        std::vector<Point> path;
    } shapes[] = {
        {"line", TpLineTool::kToolId, {{300, 200}, {500, 260}}},
        {"rectangle", TpRectangleTool::kToolId, {{400, 300}, {520, 380}}},
        {"oval", TpOvalTool::kToolId, {{400, 330}}},
    };
    for (const View& v : {View{"zoom 1", 1, 0}, View{"zoom 2 turned 30 degrees", 2, 30}}) {
        for (const Shape& s : shapes) {
            SCOPED_TRACE(std::string(v.name) + ", " + s.name);
            Rig rig(1200, 800);
            show(rig.m_canvas.stack(), v);
            const qo::Reference<BrushPreset> preset = ShapeRig::usePreset();
            ShapeRig::Sink sink;
            auto& tool = *dynamic_cast<TpShapeTool*>(TpDevuroToolManager::instance()->getTool(s.tool));
            tool.init();
            const StackFingerprint blank = rig.m_canvas.fingerprint();
            ShapeRig::drag(tool, {350, 250}, s.path);
            const StackFingerprint drawn = rig.m_canvas.fingerprint();
            EXPECT_NE(drawn, blank);
            ASSERT_TRUE(rig.m_canvas.manager().undoIt(nullptr));
            EXPECT_EQ(rig.m_canvas.fingerprint(), blank) << "undone";

            TpStrokeSink& engine = sink.m_engine;
            StrokeParameters stroke = PaintCore.GetStrokeParameters();
            stroke.interpolationType = StrokeParameters::eInterpolateStraight;
            engine.SetPaintApplication(0);
            engine.SetStrokeParameters(stroke);
            engine.BeginOperation();
            engine.BeginBrushStroke();
            for (const npc::DrawStampParams& p : sink.m_points)
                engine.AddStrokePoint(p, true, false);
            engine.EndBrushStroke();
            engine.EndOperation(true);
            EXPECT_EQ(rig.m_canvas.fingerprint(), drawn) << "the same points sent straight";
            tool.exit();
            TpBrush::m_brushPreset = nullptr;
        }
    }
}

} // namespace
