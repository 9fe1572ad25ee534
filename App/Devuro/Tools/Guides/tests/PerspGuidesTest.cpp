// The perspective guides tool through pen events on a real engine canvas:
// the held-back start of a snapped stroke, the keys that change snapping,
// the fixed direction, the handles' drags with their undo steps, and the
// overlay the view draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BrushPreset.h"
#include "GuideRig.h"
#include "GuideStrokeSink.h"
#include "LayerStackTransform.h"
#include "NetworkPort.h"
#include "PaintManager.h"
#include "RecordingOptionsBar.h"
#include "ShellFakes.h"
#include "TpCallLog.h"
#include "TpActionTypes.h"
#include "TpBrush.h"
#include "TpPGModeImpl.h"
#include "TpPerspGuides.h"
#include "TpPerspGuidesMode.h"
#include "TpServiceRegistry.h"
#include "UndoCanvas.h"
#include "qoUndoManager.h"

namespace {

// Dynamic initialisation of this file registers the action types before main runs a test. The
// comma operator turns the result of the call into true, so that it can initialise a constant.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

using GuideRig::Point;
using GuideRig::RecordingSink;
using Data = TpPerspectiveGuidesData;

constexpr unsigned int kShift = 1;

// A 600 x 400 canvas in the 1200 x 800 view, the perspective guides on in
// their default two-point mode, a small round brush.
struct PerspectiveRig : GuideRig::Rig
{
    // The base rig sets up the canvas first. The pictures and the brush preset are then in place
    // before the tool is made current and performInit runs, so the tool starts with both
    // available.
    PerspectiveRig() : Rig(600, 400)
    {
        for (const char* name : {"tool_handle.png", "tool_handle_over.png", "persp_vp_lock.png"})
            m_resources.add(name, GuideRig::handlePicture());
        qo::Reference<BrushPreset> preset(new BrushPreset(nullptr));
        preset->setRadius({2, 4});
        TpBrush::m_brushPreset = preset;
        use(tool());
        tool().performInit();
    }
    ~PerspectiveRig()
    {
        // The tool is switched off while the preset is still set. The two static brush members are
        // reset afterwards, because they would otherwise carry over into the next test. The
        // destructor also runs when a failed ASSERT leaves a test early.
        tool().performExit();
        TpBrush::m_brushPreset = nullptr;
        TpBrush::m_DiagonalConstraint = false;
    }
    static TpPerspectiveGuides& tool()
    {
        // The tool manager must already hold a TpPerspectiveGuides under this id, since the result
        // of the cast is dereferenced directly.
        return *dynamic_cast<TpPerspectiveGuides*>(
            TpDevuroToolManager::instance()->getTool(TpPerspectiveGuides::kToolId));
    }
    // Looks the data up again on each call, so it follows the current document. A reference kept
    // from it belongs to the document that was current at that moment.
    static Data& data() { return *Data::fromCurrentDocument(); }
    // A point of the current mode on screen.
    static Point vanishPoint(unsigned int index)
    {
        // The data holds canvas coordinates while pen events are in screen pixels. Converting here
        // lets a test press exactly on a handle. The index counts within the current mode, so a
        // point read before a mode change may not match the same index after it.
        return TpPerspectiveGuidesMode::canvasToScreenCoord(data().getVanishPointPosition(data().getCurrentMode(), index));
    }
    static TpPenEvent pen(Point p, unsigned int modifiers = 0)
    {
        return TpPenEvent(p.x, p.y, 0.5f, 0, 90, 0, modifiers, TpPenEvent::kInputStylus, 1);
    }
    // A pen stroke with the modifiers held throughout.
    void stroke(Point from, const std::vector<Point>& path, unsigned int modifiers = 0)
    {
        // Press and drags go straight to the tool, but the release goes through the manager's
        // signal. With an empty path the pen goes up where it went down, which makes a dot.
        // Otherwise the release repeats the last drag position and adds no movement.
        tool().OnPenDown(pen(from, modifiers));
        for (const Point& p : path)
            tool().OnPenDrag(pen(p, modifiers));
        TpDevuroToolManager::instance()->sigPenUp.send(pen(path.empty() ? from : path.back(), modifiers));
    }
    // Steps of a pen along a direction (degrees on screen) from a point.
    static std::vector<Point> along(Point from, double degrees, float length, float step = 2)
    {
        std::vector<Point> path;
        const double a = degrees * M_PI / 180;
        // The start point itself is not in the path: the first sample lies one step away. The
        // small tolerance keeps the last step despite float rounding. A length of 10 with a step
        // of 2 gives five samples, at 2, 4, 6, 8 and 10.
        for (float d = step; d <= length + 1e-3f; d += step)
            path.push_back(Point(from.x + d * float(std::cos(a)), from.y + d * float(std::sin(a))));
        return path;
    }
};

// How far a point the brush handed on (on the screen, which the engine
// converts) lies off the line through a along d.
double offLine(Point painted, Point a, Point d)
{
    // The cross product divided by the length of d is the perpendicular distance, so d may have
    // any length but zero. With a = (0, 0), d = (3, 4) and a painted point (5, 0) it is |5 * 4 - 0
    // * 3| / 5 = 4.
    return std::fabs((painted.x - a.x) * d.y - (painted.y - a.y) * d.x) / std::hypot(d.x, d.y);
}

TEST(PerspectiveGuides, ASnappedStrokeStartsOnceItsDirectionIsKnown)
{
    PerspectiveRig rig;
    RecordingSink sink;
    ASSERT_EQ(rig.tool().getCurrentMode(), Data::kTwoPoints);
    const Point vp0 = PerspectiveRig::vanishPoint(0), vp1 = PerspectiveRig::vanishPoint(1);
    // Halfway between the two horizon points and at the height of the first one.
    const Point start((vp0.x + vp1.x) / 2, vp0.y);

    // The sink collects across strokes, so the single check after the next stroke covers both the
    // dot and the short stroke.
    rig.stroke(start, {});
    rig.stroke(start, PerspectiveRig::along(start, 10, 10));
    EXPECT_TRUE(sink.m_points.empty()) << "a dot and 10 pixels draw nothing";

    // About 10 degrees off the horizon: the stroke runs along it.
    rig.stroke(start, PerspectiveRig::along(start, 10, 60));
    ASSERT_GT(sink.m_points.size(), 5u);
    EXPECT_EQ(sink.m_interpolation, 0) << "straight segments";
    const Point first = sink.m_points.front();
    // The first sample is 2 pixels away at 10 degrees, about (1.97, 0.35) from the start. The
    // tolerances of 2.5 and 0.5 therefore admit that sample but not a stroke that begins only
    // where the direction became known.
    EXPECT_NEAR(first.x, start.x, 2.5) << "from the start point, with the first held-back sample";
    EXPECT_NEAR(first.y, start.y, 0.5);
    const Point horizon(vp1.x - vp0.x, vp1.y - vp0.y);
    // The pen itself drifts 60 * sin(10°), about 10.4 pixels, off the line, so a limit of 0.01 can
    // only be met by snapped points.
    for (const Point& p : sink.m_points)
        EXPECT_LT(offLine(p, start, horizon), 0.01);
    EXPECT_GT(sink.m_points.back().x, start.x + 20) << "the held-back samples are drawn too";
}

TEST(PerspectiveGuides, TheDiagonalKeyInvertsSnappingAndShiftSnapsToTheHorizon)
{
    PerspectiveRig rig;
    const Point vp0 = PerspectiveRig::vanishPoint(0), vp1 = PerspectiveRig::vanishPoint(1);
    // Fifty pixels off the horizon, so a line parallel to the horizon through this point is not
    // the horizon itself.
    const Point start((vp0.x + vp1.x) / 2, vp0.y - 50);
    const Point horizon(vp1.x - vp0.x, vp1.y - vp0.y);
    {
        // Each block has a sink of its own, so its checks see only the points of its own stroke.
        RecordingSink sink;
        TpBrush::m_DiagonalConstraint = true;
        rig.stroke(start, PerspectiveRig::along(start, 10, 60));
        TpBrush::m_DiagonalConstraint = false;
        ASSERT_GT(sink.m_points.size(), 5u);
        // Snapping is on here, and the key turns it off for this stroke. The raw path ends about
        // 10.4 pixels off the parallel to the horizon, so more than 5 shows that the points were
        // not pulled onto it.
        EXPECT_GT(offLine(sink.m_points.back(), start, horizon), 5) << "free";
    }
    {
        RecordingSink sink;
        // The switch stays off for the next block as well. Both Shift strokes therefore show that
        // Shift snaps even without automatic snapping.
        rig.tool().OnTurnOnSnapAction(false);
        EXPECT_FALSE(rig.tool().isSnapping());
        rig.stroke(start, PerspectiveRig::along(start, 10, 60), kShift);
        ASSERT_GT(sink.m_points.size(), 5u);
        for (const Point& p : sink.m_points)
            EXPECT_LT(offLine(p, start, horizon), 0.01) << "along the horizon";
    }
    {
        RecordingSink sink;
        // At 85 degrees the pen is 5 degrees from the perpendicular and far from the horizon's
        // direction, so Shift chooses the line across.
        rig.stroke(start, PerspectiveRig::along(start, 85, 60), kShift);
        ASSERT_GT(sink.m_points.size(), 5u);
        // (-y, x) is the horizon's direction turned by 90 degrees.
        for (const Point& p : sink.m_points)
            EXPECT_LT(offLine(p, start, Point(-horizon.y, horizon.x)), 0.01) << "across the horizon";
    }
}

TEST(PerspectiveGuides, TheStateKeysStepTheFixedDirection)
{
    PerspectiveRig rig;
    TpPerspectiveGuides& tool = rig.tool();
    // Asks the current mode again at each call, so every check sees the value after the latest
    // key.
    const auto fixed = [&tool] { return tool.currentMode()->activeSnapDirection(); };
    // The directions form a ring of four values: -1 for automatic, then 0, 1 and 2. One step back
    // from -1 therefore lands on 2, and one step on from 2 returns to -1.
    EXPECT_TRUE(tool.onStateKeyDown(TpPerspectiveGuides::kPreviousSnapDirection));
    EXPECT_EQ(fixed(), 2);
    EXPECT_TRUE(tool.onStateKeyDown(TpPerspectiveGuides::kNextSnapDirection));
    EXPECT_EQ(fixed(), -1) << "back to automatic";
    tool.onStateKeyDown(TpPerspectiveGuides::kPreviousSnapDirection);
    tool.onStateKeyDown(TpPerspectiveGuides::kPreviousSnapDirection);
    EXPECT_EQ(fixed(), 1);
    tool.onStateKeyDown(TpPerspectiveGuides::kNextSnapDirection);
    // Starting from 2, the four steps give -1, 0, 1 and 2 again.
    for (int i = 0; i < 4; ++i)
        tool.onStateKeyDown(TpPerspectiveGuides::kNextSnapDirection);
    EXPECT_EQ(fixed(), 2) << "four steps go round";
    tool.onStateKeyDown(TpPerspectiveGuides::kNextSnapDirection);
    EXPECT_TRUE(tool.onStateKeyUp(TpPerspectiveGuides::kNextSnapDirection));
    // A key number the tool does not know is reported as not handled, both on press and on
    // release.
    EXPECT_FALSE(tool.onStateKeyDown(9004));
    EXPECT_FALSE(tool.onStateKeyUp(9004));

    // A fixed direction decides at once: a short stroke across the horizon.
    RecordingSink sink;
    // The last step forward above left the direction automatic, so one step back fixes it at 2.
    tool.onStateKeyDown(TpPerspectiveGuides::kPreviousSnapDirection);
    ASSERT_EQ(fixed(), 2);
    const Point vp0 = PerspectiveRig::vanishPoint(0), vp1 = PerspectiveRig::vanishPoint(1);
    const Point start((vp0.x + vp1.x) / 2, vp0.y - 40);
    // Eight pixels are fewer than the ten that draw nothing with automatic snapping. The pen also
    // moves along x while the points must stay on the line across the horizon, so the fixed
    // direction wins over the pen's own.
    rig.stroke(start, PerspectiveRig::along(start, 0, 8));
    ASSERT_FALSE(sink.m_points.empty());
    for (const Point& p : sink.m_points)
        EXPECT_LT(offLine(p, start, Point(-(vp1.y - vp0.y), vp1.x - vp0.x)), 0.01);
}

TEST(PerspectiveGuides, AHandleDragMovesItsPointAndLevelsItWithTheOther)
{
    // The two cases sit on either side of the levelling limit: an offset of 19 pixels still snaps,
    // one of 20 does not.
    const struct
    {
        const char* name;
        float dy;
        bool levelled;
    } cases[] = {{"19 pixels off", 19, true}, {"20 pixels off", 20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case, so that the second drag starts from the default points and
        // not from where the first one left them.
        PerspectiveRig rig;
        const Point vp0 = PerspectiveRig::vanishPoint(0), vp1 = PerspectiveRig::vanishPoint(1);
        // The height is measured from the other point, since that is what the handle levels with.
        // The 15 pixels in x show that levelling changes only y.
        const Point to(vp0.x + 15, vp1.y + c.dy);
        rig.stroke(vp0, {Point(vp0.x + 5, vp0.y + 5), to});
        const Point now = PerspectiveRig::vanishPoint(0);
        EXPECT_NEAR(now.x, to.x, 1e-3);
        EXPECT_NEAR(now.y, c.levelled ? vp1.y : to.y, 1e-3);
    }
    // The third point onto the vertical through the horizon points' middle.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("three points, ") + c.name);
        PerspectiveRig rig;
        rig.tool().performChangeMode(Data::kThreePoints);
        const Point vp0 = PerspectiveRig::vanishPoint(0), vp1 = PerspectiveRig::vanishPoint(1);
        const Point vp2 = PerspectiveRig::vanishPoint(2);
        const float middle = (vp0.x + vp1.x) / 2;
        // Here the same offset is used sideways: the third point snaps in x to the middle and
        // keeps the y of the drag.
        const Point to(middle + c.dy, vp2.y + 30);
        rig.stroke(vp2, {Point(vp2.x + 5, vp2.y + 5), to});
        const Point now = PerspectiveRig::vanishPoint(2);
        EXPECT_NEAR(now.x, c.levelled ? middle : to.x, 1e-3);
        EXPECT_NEAR(now.y, to.y, 1e-3);
    }
    // In screen pixels, converted to the canvas: a drag of (15, -7) of the
    // one point, which nothing levels.
    PerspectiveRig rig;
    rig.tool().performChangeMode(Data::kOnePoint);
    const Point vp = PerspectiveRig::vanishPoint(0);
    const Data::Point before = PerspectiveRig::data().getVanishPointPosition(Data::kOnePoint, 0);
    rig.stroke(vp, {Point(vp.x + 15, vp.y - 7)});
    const Point moved = PerspectiveRig::vanishPoint(0);
    EXPECT_NEAR(moved.x - vp.x, 15, 1e-3);
    EXPECT_NEAR(moved.y - vp.y, -7, 1e-3);
    // The checks above compare screen positions. This one shows that the stored canvas position
    // changed too.
    EXPECT_NE(PerspectiveRig::data().getVanishPointPosition(Data::kOnePoint, 0), before);
}

TEST(PerspectiveGuides, PointMovesAndModeChangesAreUndoneUntilTheNextStroke)
{
    PerspectiveRig rig;
    qoUndo::Manager& undo = rig.m_canvas.manager();
    const Data::Point original = PerspectiveRig::data().getVanishPointPosition(Data::kTwoPoints, 0);
    const Point vp0 = PerspectiveRig::vanishPoint(0);
    // Forty pixels down is beyond the levelling range if both points start at one height, so the
    // point stays where the pen leaves it.
    rig.stroke(vp0, {Point(vp0.x + 30, vp0.y + 40)});
    const Data::Point firstEnd = PerspectiveRig::data().getVanishPointPosition(Data::kTwoPoints, 0);
    const Point moved = PerspectiveRig::vanishPoint(0);
    // The second drag has to start at the handle's new place, or the press would miss the handle
    // and begin a brush stroke.
    rig.stroke(moved, {Point(moved.x + 30, moved.y + 40)});
    ASSERT_NE(PerspectiveRig::data().getVanishPointPosition(Data::kTwoPoints, 0), firstEnd);
    // One undo takes back only the second drag, so each drag is a step of its own.
    undo.undoIt(nullptr);
    EXPECT_EQ(PerspectiveRig::data().getVanishPointPosition(Data::kTwoPoints, 0), firstEnd);
    EXPECT_EQ(rig.tool().currentMode()->isOnManip(PerspectiveRig::pen(moved)), true) << "the handle went back too";

    // A mode change is one more step.
    rig.tool().performChangeMode(Data::kOnePoint);
    EXPECT_EQ(PerspectiveRig::data().getCurrentMode(), Data::kOnePoint);
    undo.undoIt(nullptr);
    EXPECT_EQ(PerspectiveRig::data().getCurrentMode(), Data::kTwoPoints);
    // doIt applies the undone mode change again. The undo after it returns to two points for the
    // checks that follow.
    undo.doIt(nullptr);
    EXPECT_EQ(PerspectiveRig::data().getCurrentMode(), Data::kOnePoint);
    undo.undoIt(nullptr);
    // No mode of that number: nothing happens.
    rig.tool().performChangeMode(7);
    // The second invalid number goes in through the command handler, so both ways of changing the
    // mode are covered.
    rig.tool().onCommandChangeMode(-1);
    EXPECT_EQ(PerspectiveRig::data().getCurrentMode(), Data::kTwoPoints);

    // A stroke ends the edits' steps: undo takes the stroke away, then
    // nothing of the edits.
    const StackFingerprint blank = rig.m_canvas.fingerprint();
    const Point start(PerspectiveRig::vanishPoint(1).x - 100, PerspectiveRig::vanishPoint(1).y - 60);
    rig.stroke(start, PerspectiveRig::along(start, 180, 80));
    ASSERT_NE(rig.m_canvas.fingerprint(), blank);
    // No group with the guides' name may remain in the history once the stroke has begun.
    for (const std::string& group : rig.m_canvas.groups())
        EXPECT_EQ(group.find("PerspectiveGuides"), std::string::npos) << group;
    undo.undoIt(nullptr);
    EXPECT_EQ(rig.m_canvas.fingerprint(), blank);
    // Dropping the undo steps does not revert the edit: the point stays where the first drag put
    // it. The next check makes sure that this place differs from the original one, as this
    // comparison would otherwise prove little.
    EXPECT_EQ(PerspectiveRig::data().getVanishPointPosition(Data::kTwoPoints, 0), firstEnd);
    EXPECT_NE(firstEnd, original);
}

TEST(PerspectiveGuides, AGroupTheHistoryDroppedIsNeverDeletedAgain)
{
    PerspectiveRig rig;
    qoUndo::Manager& undo = rig.m_canvas.manager();
    const Point vp0 = PerspectiveRig::vanishPoint(0);
    rig.stroke(vp0, {Point(vp0.x + 30, vp0.y + 40)});
    ASSERT_NE(rig.tool().openUndoGroup(), nullptr);
    // Undone, then pruned by the next undoable change.
    undo.undoIt(nullptr);
    // This stroke is made on the canvas and not through the tool, so the tool has to notice by
    // itself that its group has left the history.
    rig.m_canvas.stroke(20);
    EXPECT_EQ(rig.tool().openUndoGroup(), nullptr);
    // A free stroke would delete the open group: there is none to delete.
    TpBrush::m_DiagonalConstraint = true;
    const Point start(vp0.x + 100, vp0.y - 80);
    rig.stroke(start, PerspectiveRig::along(start, 0, 40));
    TpBrush::m_DiagonalConstraint = false;
    // One group from the canvas stroke and one from the free stroke. The pruned group of the
    // handle drag is not among them.
    EXPECT_EQ(rig.m_canvas.groups().size(), 2u);

    // A group of a document no longer current is left to its history.
    const Point moved = PerspectiveRig::vanishPoint(0);
    rig.stroke(moved, {Point(moved.x + 30, moved.y + 40)});
    ASSERT_NE(rig.tool().openUndoGroup(), nullptr);
    // The new canvas becomes the current document. The tool then reports no open group, although
    // the first document's history still holds it.
    UndoCanvas other(100, 80);
    EXPECT_EQ(rig.tool().openUndoGroup(), nullptr);
    // A press and release in the new document must pass without touching the group of the first
    // one.
    rig.tool().OnPenDown(PerspectiveRig::pen(Point(10, 10)));
    TpDevuroToolManager::instance()->sigPenUp.send(PerspectiveRig::pen(Point(10, 10)));
}

TEST(PerspectiveGuides, TheOverlayShowsTheHorizonAndCursorGuidesButNotDuringAStroke)
{
    PerspectiveRig rig;
    TpPerspectiveGuides& tool = rig.tool();
    const Point vp0 = PerspectiveRig::vanishPoint(0), vp1 = PerspectiveRig::vanishPoint(1);
    EXPECT_EQ(tool.getVisualCurvesCount(), 1u) << "the horizon";
    const Point hover((vp0.x + vp1.x) / 2, vp0.y - 100);
    TpDevuroToolManager::instance()->sigPenMoveInAir.send(PerspectiveRig::pen(hover));
    ASSERT_EQ(tool.getVisualCurvesCount(), 4u) << "the horizon and three cursor guides";
    float* points = nullptr;
    int count = 0;
    unsigned char colour[4] = {};
    bool dashed = false, closed = false;
    tool.getVisualCurve(0, &points, count, colour, dashed, closed);
    // The count is in points, not floats: two points fill points[0] to points[3] as x, y, x, y.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(int(colour[0]), 65);
    EXPECT_FALSE(dashed);
    tool.getVisualCurve(1, &points, count, colour, dashed, closed);
    ASSERT_EQ(count, 2);
    EXPECT_TRUE(dashed);
    // A cursor guide is 100 screen pixels long from end to end.
    EXPECT_NEAR(std::hypot(points[2] - points[0], points[3] - points[1]), 100, 1e-3);
    // Starts at a value other than the expected 0, so the check shows that doCursor wrote to it.
    int cursor = -1;
    EXPECT_TRUE(tool.doCursor(hover.x, hover.y, cursor));
    EXPECT_EQ(cursor, 0) << "no pointer over the guides";

    // A hover of 0.4 pixels recomputes nothing, 0.6 pixels does; the view
    // takes the area to redraw, so none is left over.
    TpPerspectiveGuidesMode& mode = *tool.currentMode();
    tool.onToggleHorizonLinesVisibility();
    const auto redraws = [&rig] {
        const std::vector<std::string> log = rig.m_view.takeLog();
        return std::count(log.begin(), log.end(), "redrawTile");
    };
    // The result is dropped on purpose: it takes the redraws logged so far out of the counts
    // below.
    redraws();
    TpDevuroToolManager::instance()->sigPenMoveInAir.send(PerspectiveRig::pen(Point(hover.x + 0.4f, hover.y)));
    EXPECT_EQ(redraws(), 0);
    // The distance counts from the last hover that was computed, not from the last event. This
    // position is only 0.2 pixels from the previous event but 0.6 from the original hover, so it
    // redraws once.
    TpDevuroToolManager::instance()->sigPenMoveInAir.send(PerspectiveRig::pen(Point(hover.x + 0.6f, hover.y)));
    EXPECT_EQ(redraws(), 1);
    EXPECT_EQ(mode.takeDirtyTile().nx, 0);
    EXPECT_EQ(tool.getVisualCurvesCount(), 3u) << "the horizon hidden";

    // Over a handle: the horizon shows though hidden, and no cursor guides.
    TpDevuroToolManager::instance()->sigPenMoveInAir.send(PerspectiveRig::pen(vp0));
    // The single curve is the horizon. The three cursor guides are gone while the pen is over the
    // handle.
    EXPECT_EQ(tool.getVisualCurvesCount(), 1u);
    tool.onToggleHorizonLinesVisibility();

    // During a brush stroke nothing shows.
    const Point start = hover;
    tool.OnPenDown(PerspectiveRig::pen(start));
    // Sixty pixels take the stroke past its held-back start, so the engine is really painting when
    // the overlay is checked.
    for (const Point& p : PerspectiveRig::along(start, 0, 60))
        tool.OnPenDrag(PerspectiveRig::pen(p));
    EXPECT_TRUE(PaintCore.InBrushStroke());
    EXPECT_EQ(tool.getVisualCurvesCount(), 0u);
    TpDevuroToolManager::instance()->sigPenUp.send(PerspectiveRig::pen(Point(start.x + 60, start.y)));
    EXPECT_GT(tool.getVisualCurvesCount(), 0u);
}

TEST(PerspectiveGuides, TheSwitchesOutliveTheToolAndANewDocumentGetsItsDefaults)
{
    PerspectiveRig rig;
    TpPerspectiveGuides& tool = rig.tool();
    // Each of the three switches is moved away from its default, so values restored to the
    // defaults by performInit would be noticed.
    tool.OnTurnOnSnapAction(false);
    tool.onToggleVanishPointsLock();
    tool.onToggleHorizonLinesVisibility();
    tool.performExit();
    EXPECT_EQ(tool.getVisualCurvesCount(), 0u) << "off";
    tool.performInit();
    EXPECT_FALSE(tool.isSnapping());
    EXPECT_TRUE(tool.isVanishPointsLocked());
    EXPECT_FALSE(tool.isHorizonLinesVisible());
    // Locked: a press on a handle is a stroke, not a drag.
    const Point vp0 = PerspectiveRig::vanishPoint(0);
    EXPECT_FALSE(tool.IsOnManip(PerspectiveRig::pen(vp0)));
    ASSERT_TRUE(PerspectiveRig::data().isInitialized());
}

// The options bar while the guides are on: the document's mode pressed, and
// every click one call on the tool and one usage event.
TEST(PerspectiveGuides, TheOptionsBarShowsTheModeAndEachClickReachesTheTool)
{
    // The bar and the log are declared outside the inner block so that they outlive the rig. The
    // bar can then be checked after the rig's destructor has switched the tool off.
    RecordingOptionsBar bar;
    TpCallLog log;
    // The port writes into the local log, so it is installed before the first click and the
    // registry is cleared at the end, before the log is destroyed.
    TpServiceRegistry::theOne().install<NetworkPort>(std::make_unique<FakeNetworkPort>(log));
    {
        PerspectiveRig rig;
        TpPerspectiveGuides& tool = rig.tool();
        // The ids 0 to 3 are the modes. After the separator, 4 is snapping, 5 the lock and 6 the
        // horizon.
        EXPECT_EQ(bar.ids(), "0 1 2 3 - 4 5 6");
        EXPECT_TRUE(bar.m_shown);
        EXPECT_TRUE(bar.m_pressed[1]) << "two points";
        EXPECT_FALSE(bar.m_pressed[0]);
        EXPECT_TRUE(bar.m_pressed[4]) << "snapping";
        EXPECT_FALSE(bar.m_pressed[5]) << "not locked";
        EXPECT_TRUE(bar.m_pressed[6]) << "the horizon shown";
        ASSERT_EQ(bar.m_delegate != nullptr, true);

        bar.m_delegate->onButtonClicked(3);
        EXPECT_EQ(PerspectiveRig::data().getCurrentMode(), Data::kFishEye);
        bar.m_delegate->onButtonClicked(5);
        EXPECT_TRUE(tool.isVanishPointsLocked());
        bar.m_delegate->onButtonClicked(6);
        EXPECT_FALSE(tool.isHorizonLinesVisible());
        bar.m_delegate->onButtonClicked(4);
        EXPECT_FALSE(tool.isSnapping()) << "through the recorded switch";
        // Comparing the whole list checks the order of the events and also that no click sent a
        // second one.
        EXPECT_EQ(log.calls(), (std::vector<std::string>{"TpMixpanel::perspectiveEvent(3)",
                                                        "TpMixpanel::perspectiveEvent(5)",
                                                        "TpMixpanel::perspectiveEvent(6)",
                                                        "TpMixpanel::perspectiveEvent(4)"}));

        // Undoing the mode change presses the restored mode's button.
        bar.m_pressed.clear();
        // The recorded states were cleared just before, so button 1 can only be pressed because
        // the undo updated the bar.
        rig.m_canvas.manager().undoIt(nullptr);
        EXPECT_EQ(PerspectiveRig::data().getCurrentMode(), Data::kTwoPoints);
        EXPECT_TRUE(bar.m_pressed[1]);
    }
    EXPECT_EQ(bar.m_delegate, nullptr) << "off, the bar is no longer the tool's";
    EXPECT_FALSE(bar.m_shown);
    TpServiceRegistry::theOne().clear();
}

double distance(Point a, Point b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }

TEST(PerspectiveGuides, TheFishEyeHandlesMoveTheCircleAndSetItsRadius)
{
    PerspectiveRig rig;
    rig.tool().performChangeMode(Data::kFishEye);
    Data& data = PerspectiveRig::data();
    const Data::Point centre = data.getVanishPointPosition(Data::kFishEye, 0);
    const float radius = data.getRadius();
    // The start radius has to be larger than the lower limit, or the drag inwards could not show
    // the radius stopping there.
    ASSERT_GT(radius, 45);

    // The right-hand handle to 30 units from the centre: the radius stops at 45.
    const Point right = PerspectiveRig::vanishPoint(1);
    const Point to = TpPerspectiveGuidesMode::canvasToScreenCoord(Data::Point(centre.x + 30, centre.y));
    rig.stroke(right, {Point(right.x - 5, right.y), to});
    EXPECT_EQ(data.getRadius(), 45.0f);
    // Points 1 to 4 are the handles on the circle, and all of them must follow the new radius, not
    // just the dragged one.
    for (unsigned int i = 1; i <= 4; ++i) {
        const Data::Point p = data.getVanishPointPosition(Data::kFishEye, i);
        EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), 45, 1e-3) << "point " << i;
    }
    rig.m_canvas.manager().undoIt(nullptr);
    EXPECT_EQ(data.getRadius(), radius) << "undone as a radius change";
    EXPECT_NEAR(data.getVanishPointPosition(Data::kFishEye, 1).x, centre.x + radius, 1e-3);

    // The handle at 90 degrees dragged sideways leaves the radius.
    const Point top = PerspectiveRig::vanishPoint(2);
    // The radius is not simply the pen's distance from the centre. With a radius of 100, a pen 40
    // pixels to the side of the handle would be about 107.7 away, yet the radius must stay the
    // same.
    rig.stroke(top, {Point(top.x + 20, top.y), Point(top.x + 40, top.y)});
    EXPECT_NEAR(data.getRadius(), radius, 1e-3);

    // The centre carries the circle along.
    const Point middle = PerspectiveRig::vanishPoint(0);
    rig.stroke(middle, {Point(middle.x + 10, middle.y), Point(middle.x + 25, middle.y)});
    const Data::Point moved = data.getVanishPointPosition(Data::kFishEye, 0);
    EXPECT_NE(moved, centre);
    // Point 3 lies opposite point 1, one radius to the left of the centre.
    EXPECT_NEAR(data.getVanishPointPosition(Data::kFishEye, 3).x, moved.x - data.getRadius(), 1e-3);
}

TEST(PerspectiveGuides, AFishEyeStrokeFollowsTheRadialLineOrTheArcOfAnAxis)
{
    PerspectiveRig rig;
    rig.tool().performChangeMode(Data::kFishEye);
    const Point c = PerspectiveRig::vanishPoint(0);
    // The radius in screen pixels, because the recorded points are compared on the screen.
    const double R = distance(c, PerspectiveRig::vanishPoint(1));
    {
        SCOPED_TRACE("radial");
        RecordingSink sink;
        const Point start(c.x + 50, c.y + 40);
        // atan2(40, 50) is about 38.7 degrees, the direction from the centre to the start, so the
        // pen moves straight outwards.
        rig.stroke(start, PerspectiveRig::along(start, std::atan2(40.0, 50.0) * 180 / M_PI, 60));
        EXPECT_EQ(sink.m_interpolation, 0);
        ASSERT_GT(sink.m_points.size(), 5u);
        // The line is taken through the centre. The start is the centre plus (50, 40), so it lies
        // on the same line.
        for (const Point& p : sink.m_points)
            EXPECT_LT(offLine(p, c, Point(50, 40)), 0.01);
    }
    {
        SCOPED_TRACE("along the first axis");
        RecordingSink sink;
        const Point start(c.x + 30, c.y + 60);
        rig.stroke(start, PerspectiveRig::along(start, 0, 60));
        // An arc is handed on as a curve with interpolation 2, where the straight radial stroke
        // above had 0.
        EXPECT_EQ(sink.m_interpolation, 2);
        EXPECT_TRUE(sink.m_curve);
        ASSERT_GT(sink.m_points.size(), 5u);
        // The circle through the start and the axis's ends (c.x ± R, c.y).
        const double dx = start.x - c.x, sy = start.y - c.y;
        // The arc's centre lies u from c along y, equally far from both ends of the axis and from
        // the start, which gives dx² + (sy - u)² = R² + u². With dx = 30, sy = 60 and R = 100, u
        // is -5500 / 120 = -45.8 and r is about 110. The formula needs sy other than zero.
        const double u = (dx * dx + sy * sy - R * R) / (2 * sy);
        const Point circle(c.x, float(c.y + u));
        const double r = std::sqrt(R * R + u * u);
        for (const Point& p : sink.m_points)
            EXPECT_NEAR(distance(p, circle), r, 1e-3);
    }
    {
        SCOPED_TRACE("outside the circle");
        RecordingSink sink;
        // Twenty pixels beyond the circle, where no guide applies although snapping is on.
        const Point start(float(c.x + R + 20), c.y + 20);
        rig.stroke(start, PerspectiveRig::along(start, 30, 60));
        EXPECT_EQ(sink.m_interpolation, 1) << "free";
    }
}

// The canvas shown turned by the angle about the view's middle.
void turnView(int stack, float degrees)
{
    // The turn is about (600, 400), the middle of the 1200 x 800 view. The fields are set before
    // RegenMatrix, and the finished transform is handed to the engine last.
    LayerStackTransform t;
    t.m_angle = degrees;
    t.m_centreX = 600;
    t.m_centreY = 400;
    t.RegenMatrix();
    PaintCore.SetLayerStackTransform(t, stack);
}

TEST(PerspectiveGuides, TheLinesAndHorizonStrokesTurnWithTheView)
{
    {
        SCOPED_TRACE("one point, turned 90 degrees");
        PerspectiveRig rig;
        rig.tool().performChangeMode(Data::kOnePoint);
        turnView(rig.m_canvas.stack(), 90);
        // The hover comes after the turn, so the curve read below is the one for the turned view.
        TpDevuroToolManager::instance()->sigPenMoveInAir.send(PerspectiveRig::pen(Point(5, 5)));
        float* points = nullptr;
        int count = 0;
        unsigned char colour[4] = {};
        bool dashed = false, closed = false;
        rig.tool().getVisualCurve(0, &points, count, colour, dashed, closed);
        ASSERT_EQ(count, 2);
        // A line whose ends share one x is vertical. The next check places it at the vanishing
        // point's x, so it also passes through that point.
        EXPECT_NEAR(points[0], points[2], 1e-2) << "the horizon runs upright on the screen";
        EXPECT_NEAR(points[0], PerspectiveRig::vanishPoint(0).x, 1e-2);
    }
    {
        SCOPED_TRACE("fish eye, turned 30 degrees");
        PerspectiveRig rig;
        rig.tool().performChangeMode(Data::kFishEye);
        turnView(rig.m_canvas.stack(), 30);
        const Point c = PerspectiveRig::vanishPoint(0);
        // With the view turned by 30 degrees, 30 is the direction along the horizon on the screen
        // and 120 the one across it.
        for (double degrees : {30.0, 120.0}) {
            SCOPED_TRACE(degrees);
            RecordingSink sink;
            const Point start(c.x + 20, c.y - 30);
            // The pen runs 8 degrees off the expected line and would end about 8.4 pixels away
            // from it. With Shift the points must stay on the line, and straight, even in fish eye
            // mode.
            rig.stroke(start, PerspectiveRig::along(start, degrees + 8, 60), kShift);
            EXPECT_EQ(sink.m_interpolation, 0);
            ASSERT_GT(sink.m_points.size(), 5u);
            const double a = degrees * M_PI / 180;
            for (const Point& p : sink.m_points)
                EXPECT_LT(offLine(p, start, Point(float(std::cos(a)), float(std::sin(a)))), 0.01);
        }
    }
}

} // namespace
