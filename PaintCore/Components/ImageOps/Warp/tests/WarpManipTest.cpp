/*
 * Drives WarpManip with synthetic pen events and checks the boundary, the handles shown in a fake
 * view, the calls logged by a test engine and the recorded undo steps. Pen positions are in view
 * coordinates and boundaries in layer-stack coordinates, where y runs the other way, so a drag up
 * on the screen raises y in the result. Most cases call start() and then dragPath(), and read the
 * outcome through corners(), the view or takeLog(). Reading the log also empties it, so each
 * expected string covers just the calls since the last reading. Undo and redo reach the
 * manipulator through the apply callback set in start().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FakeViewerDelegate.h"
#include "TestWarpEngine.h"
#include "WarpManip.h"
#include "WarpTestCommands.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

namespace {

using qoLinear::PointFlt;
using warptest::FakeViewerDelegate;
using warptest::TestCommandCreator;
using warptest::TestCommandState;
using warptest::TestWarpEngineCreator;

// The sample tile of most cases: layer-stack corners (100, 500) to (300, 600);
// in the view (y flipped about 1000) the left bottom corner is at (100, 500),
// the right top one at (300, 400) and the bias handle at (200, 450).
const ilTile kSample(100, 500, 0, 200, 100, 1);

PointFlt at(float x, float y)
{
    return PointFlt(x, y, 0.0f);
}

// Width is measured along the bottom edge and height along the left one, as distances, so both
// stay right when the box is turned. For a free quadrilateral they say nothing about the other two
// sides.
struct Corners {
    PointFlt leftTop, leftBottom, rightBottom, rightTop;
    float width() const { return std::hypot(rightBottom.x - leftBottom.x, rightBottom.y - leftBottom.y); }
    float height() const { return std::hypot(leftTop.x - leftBottom.x, leftTop.y - leftBottom.y); }
};

// The manipulator is declared last and so is destroyed first, while the view, the creators and the
// undo manager it works with still exist.
struct ManipFixture : ::testing::Test {
    FakeViewerDelegate view;
    qo::Reference<TestWarpEngineCreator> engines{new TestWarpEngineCreator()};
    qo::Reference<TestCommandCreator> commands{new TestCommandCreator()};
    std::unique_ptr<qoUndo::Manager> undo{qoUndo::newManager()};
    std::unique_ptr<WarpManip> manip;

    // Builds a new manipulator on each call, so table tests can use it once per case. The engine
    // creator gets its undo manager and bounds before initEngine, which is when the engine is
    // made.
    void start(WarpManip::EMode mode, const ilTile& sample = kSample, bool buttons = false)
    {
        engines->undoManager = undo.get();
        engines->initBounds = sample;
        // Captures the fixture and not the manipulator, so a state is applied to whichever
        // manipulator is current. The false means that the update is not recorded as a new step,
        // as it must not be during an undo.
        commands->apply = [this](WarpCommandState* state) { manip->update(state, false); };
        manip = std::make_unique<WarpManip>(&view, engines, commands);
        manip->setButtonsEnabled(buttons);
        qo::vector<int> layers;
        layers.push_back(1);
        ASSERT_TRUE(manip->initEngine(nullptr, nullptr, layers, 1.0f));
        manip->setTransformMode(mode);
        manip->init();
        manip->updateManipsWithMode();
        // Drops the entries made by the set-up, so tests compare only what their own actions
        // cause.
        engines->takeLog();
    }

    Corners corners()
    {
        Corners c;
        EXPECT_TRUE(manip->getBoundaryPosition(c.leftTop, c.leftBottom, c.rightBottom, c.rightTop));
        return c;
    }

    // A press, drag events along the way (each passed through the constraint
    // when asked) and a release at the last point.
    void dragPath(const std::vector<PointFlt>& path, bool constrain = false)
    {
        // One point would be a press without a drag. A failed assertion here leaves this helper
        // but not the test that called it.
        ASSERT_GE(path.size(), 2u);
        ASSERT_TRUE(manip->onManipDown(path[0].x, path[0].y, true));
        PointFlt last = path[0];
        for (size_t i = 1; i < path.size(); ++i) {
            float x = path[i].x, y = path[i].y;
            // Changes x and y in place when the constraint is on; the release then uses the
            // adjusted point, not the raw one from the path.
            manip->updateMousePosition(constrain, x, y);
            manip->onManipDrag(x, y);
            last = PointFlt(x, y, 0.0f);
        }
        EXPECT_TRUE(manip->onManipUp(last.x, last.y));
    }

    // Null without an engine and also until the first step has been recorded.
    qoUndo::Group* previewGroup() { return engines->engine ? engines->engine->undoGroup() : nullptr; }
};

void expectNear(const PointFlt& actual, float x, float y, float tol = 1e-3f)
{
    EXPECT_NEAR(actual.x, x, tol);
    EXPECT_NEAR(actual.y, y, tol);
}

// The return value tells whether a handle or an edge was hit, while the id is filled in on a miss
// too: 17 inside the boundary and 18 outside.
TEST_F(ManipFixture, HitTestFindsHandlesBeforeEdgesBeforeRegions)
{
    start(WarpManip::kModeWarp);
    struct Case {
        const char* name;
        float x, y;
        bool hit;
        int id;
    };
    // The handle at (100, 500) is hit from 12 pixels before it to 14 after it on both axes. The
    // edge band still counts at 20 pixels from the line, as y 480 shows for the bottom edge at y
    // 500, and no longer at 21.
    const Case cases[] = {
        {"left end of the hit box", 88, 500, true, 0},
        {"right end of the hit box", 114, 500, true, 0},
        {"just past the box: the bottom edge", 114.5f, 500, true, 13},
        {"just before the box, beside the edge", 87.5f, 500, false, 18},
        {"top end of the hit box", 100, 488, true, 0},
        {"bottom end of the hit box", 100, 514, true, 0},
        {"a handle beats the edge band", 110, 505, true, 0},
        {"bias handle", 200, 450, true, 4},
        {"edge band, outside", 200, 519, true, 13},
        {"edge band, inside at 20", 200, 480, true, 13},
        {"inside, beyond the band", 200, 479, false, 17},
        {"inside, diagonal to a corner", 250, 450, false, 17},
        {"outside, beyond the band", 200, 521, false, 18},
        {"left edge", 95, 450, true, 10},
        {"right edge", 305, 450, true, 12},
        {"top edge", 150, 410, true, 11},
        {"far away", 900, 900, false, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A value that no case expects, so an id left unwritten fails the comparison.
        int id = -5;
        EXPECT_EQ(manip->hitTest(c.x, c.y, id), c.hit);
        EXPECT_EQ(id, c.id);
    }
}

TEST_F(ManipFixture, InsideHoldsWhereverTheBoundaryIsInTheView)
{
    // The boundary's centre lands at (-3.5 D, -3.5 D) in the view, D its
    // diagonal: a crossing ray that took its direction from the point's own
    // position would shrink to nothing there.
    const float reach = 3.5f * std::sqrt(200.0f * 200.0f + 100.0f * 100.0f);
    // The reach is about 782.6, so the offsets are about -982.6 and -232.6. The centre (200, 550)
    // then lands at x 200 - 982.6 and y -232.6 - 550, which is -782.6 for both.
    view.offsetX = -reach - 200;
    view.offsetY = 550 - reach;
    start(WarpManip::kModeWarp);
    int id = -1;
    // 30 pixels right of the centre is well within the half width of 100, whereas 150 to the left
    // is 50 past the left edge and so clear of its band.
    EXPECT_FALSE(manip->hitTest(-reach + 30, -reach, id));
    EXPECT_EQ(id, 17);
    EXPECT_FALSE(manip->hitTest(-reach - 150, -reach, id));
    EXPECT_EQ(id, 18);
}

// Doesn't use start(), because the hotspot size has to be set before init() creates the handles.
TEST_F(ManipFixture, HotspotSizeAppliesToNewHandles)
{
    // The crop tool's larger handles.
    manip = nullptr;
    engines->undoManager = undo.get();
    engines->initBounds = kSample;
    manip = std::make_unique<WarpManip>(&view, engines, commands);
    manip->setButtonHotspotSize(20);
    qo::vector<int> layers;
    ASSERT_TRUE(manip->initEngine(nullptr, nullptr, layers, 1.0f));
    manip->init();
    int id = -1;
    // The box now runs from 78 to 124 around x 100, which is 10 pixels more on each side than the
    // 88 to 114 of the default handles.
    EXPECT_TRUE(manip->hitTest(78, 500, id));
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(manip->hitTest(124, 500, id));
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(manip->hitTest(124.5f, 500, id));
    EXPECT_EQ(id, 13);
}

TEST_F(ManipFixture, InitPlacesHandlesOnTheSampleTile)
{
    start(WarpManip::kModeWarp, ilTile(10, 20, 0, 100, 50, 1));
    // Handle 4 at (60, 45) in the layer stack, (60, 955) in the view.
    EXPECT_EQ(view.handles[4].x, 60);
    EXPECT_EQ(view.handles[4].y, 955);
    EXPECT_TRUE(view.handles[4].visible);
    const Corners c = corners();
    expectNear(c.leftBottom, 10, 20);
    expectNear(c.leftTop, 10, 70);
    expectNear(c.rightBottom, 110, 20);
    expectNear(c.rightTop, 110, 70);
    EXPECT_TRUE(view.rectVisible);
    // The view box starts at the flipped top edge: 1000 - (20 + 50) = 930.
    EXPECT_EQ(view.rectBox, ilTile(10, 930, 0, 100, 50, 1));
    EXPECT_EQ(manip->boundary(false), ilTile(10, 20, 0, 100, 50, 1));
    EXPECT_FALSE(view.centreShown);
}

TEST_F(ManipFixture, CropModeHidesTheBiasHandle)
{
    start(WarpManip::kModeCrop);
    EXPECT_FALSE(view.handles[4].visible);
    int id = -1;
    // A hidden handle must not catch the pen, so the same point that hits handle 4 in warp mode
    // counts as plain inside.
    EXPECT_FALSE(manip->hitTest(200, 450, id));
    EXPECT_EQ(id, 17);
}

// A press already begins a warp in the engine, so the release has to end it even though nothing
// was drawn. The missing try entry shows that no step was offered for recording.
TEST_F(ManipFixture, PressAndReleaseWithoutDragRecordsNothing)
{
    start(WarpManip::kModeWarp);
    ASSERT_TRUE(manip->onManipDown(300, 400, true));
    EXPECT_EQ(view.handles[3].state, WarpManip::kStatePressed);
    ASSERT_TRUE(manip->onManipUp(300, 400));
    // The pen is still over the handle after the release, so it goes back to hovered and not to
    // normal.
    EXPECT_EQ(view.handles[3].state, WarpManip::kStateHovered);
    EXPECT_EQ(engines->takeLog(), "filter(0) begin end");
    EXPECT_FALSE(manip->doesChanged());
    EXPECT_EQ(previewGroup(), nullptr);

    // Unchanged, so applying rolls back.
    EXPECT_TRUE(manip->exit(true));
    EXPECT_EQ(engines->takeLog(), "rollback");
    // The first exit closed the warp, so a second one has nothing left to do and reports false.
    EXPECT_FALSE(manip->exit(true));
    EXPECT_EQ(TestCommandState::sm_live, 0);
}

// What counts as a change is a drawn drag event, not a distance moved.
TEST_F(ManipFixture, AnyDragMarksTheWarpChanged)
{
    start(WarpManip::kModeWarp);
    ASSERT_TRUE(manip->onManipDown(300, 400, true));
    // A drag event without motion still sets the boundary and redraws.
    EXPECT_TRUE(manip->onManipDrag(300, 400));
    EXPECT_TRUE(manip->doesChanged());
    ASSERT_TRUE(manip->onManipUp(300, 400));
    EXPECT_EQ(engines->takeLog(), "filter(0) begin draw end try(1)");
    ASSERT_NE(previewGroup(), nullptr);
    EXPECT_EQ(previewGroup()->getNumCommands(), 1);

    EXPECT_TRUE(manip->exit(true));
    // Applying draws once more, with filter 3 in place of the 0 used while dragging, and commits
    // only after that.
    EXPECT_EQ(engines->takeLog(), "filter(3) begin draw end commit");
    EXPECT_EQ(TestCommandState::sm_live, 0);
    EXPECT_EQ(view.rectsDestroyed, 1);
    EXPECT_TRUE(view.handles.empty());
}

// The log ends without a try entry: a drag whose draw failed is closed in the engine but never
// becomes a step.
TEST_F(ManipFixture, AFailedDrawLeavesTheWarpUnchanged)
{
    // Set before start(), so the failure applies from the first draw.
    engines->failDoWarp = true;
    start(WarpManip::kModeWarp);
    dragPath({at(300, 400), at(320, 380)});
    EXPECT_FALSE(manip->doesChanged());
    EXPECT_EQ(engines->takeLog(), "filter(0) begin draw end");
}

TEST_F(ManipFixture, WarpModeDragsMoveCornersAndEdgesByWholePixels)
{
    struct Case {
        const char* name;
        std::vector<PointFlt> path;  // view coordinates
        bool constrain;
        Corners expected;            // layer-stack coordinates
    };
    // The corners at rest, in layer-stack coordinates; a case lists them again for each corner its
    // drag must leave alone.
    const PointFlt lt(100, 600, 0), lb(100, 500, 0), rb(300, 500, 0), rt(300, 600, 0);
    // In the sub-pixel case the pen moves 0.6, 0.6 and 1.3, and 2.5 in total gives 302. Cutting
    // each move to whole pixels by itself would give 301, and rounding each would give 303, so the
    // remainder has to be carried along. In the constrained edge case the 30 pixels across the
    // right edge are dropped and the 10 along it are kept.
    const Case cases[] = {
        {"corner", {at(300, 400), at(320, 390)}, false, {lt, lb, rb, at(320, 610)}},
        {"sub-pixel steps add up",
         {at(300, 400), at(300.6f, 400), at(301.2f, 400), at(302.5f, 400)},
         false,
         {lt, lb, rb, at(302, 600)}},
        {"right edge moves both its corners", {at(300, 450), at(330, 440)}, false,
         {lt, lb, at(330, 510), at(330, 610)}},
        {"constrained edge slides along itself", {at(300, 450), at(330, 440)}, true,
         {lt, lb, at(300, 510), at(300, 610)}},
        {"move inside", {at(150, 450), at(160, 470)}, false,
         {at(110, 580), at(110, 480), at(310, 480), at(310, 580)}},
        {"constrained move keeps to the longer axis", {at(150, 450), at(160, 453)}, true,
         {at(110, 600), at(110, 500), at(310, 500), at(310, 600)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(WarpManip::kModeWarp);
        dragPath(c.path, c.constrain);
        const Corners got = corners();
        expectNear(got.leftTop, c.expected.leftTop.x, c.expected.leftTop.y);
        expectNear(got.leftBottom, c.expected.leftBottom.x, c.expected.leftBottom.y);
        expectNear(got.rightBottom, c.expected.rightBottom.x, c.expected.rightBottom.y);
        expectNear(got.rightTop, c.expected.rightTop.x, c.expected.rightTop.y);
        EXPECT_TRUE(manip->doesChanged());
        // Cancels the warp, so the next case starts from the sample tile with no open group.
        manip->exit(false);
    }
}

// The pen's end point (250, 430) is y 570 in the layer stack, since 1000 - 430 = 570.
TEST_F(ManipFixture, BiasHandleMovesTheEngineBias)
{
    start(WarpManip::kModeWarp);
    dragPath({at(200, 450), at(250, 430)});
    PointFlt bias;
    ASSERT_TRUE(engines->engine->getBiasPosition(bias));
    expectNear(bias, 250, 570);
    EXPECT_EQ(view.handles[4].x, 250);
    EXPECT_EQ(view.handles[4].y, 430);
    // The corners stay.
    expectNear(corners().rightTop, 300, 600);
}

// In crop mode the box is scaled about the corner or edge opposite the one that is held, so it
// stays a rectangle and one side stays in place.
TEST_F(ManipFixture, CropDragsResizeAboutTheOppositeSide)
{
    struct Case {
        const char* name;
        std::vector<PointFlt> path;
        bool constrain;
        float width, height;  // of the crop box afterwards
        PointFlt fixed;       // a corner that must not move (layer-stack)
    };
    // A free corner dragged by 40 and 20 turns 200 by 100 into 240 by 120. An edge drag uses just
    // the part of the motion across that edge: the right edge ignores the 40 pixels of vertical
    // travel, the top edge the 20 horizontal ones.
    const Case cases[] = {
        {"constrained corner keeps the aspect ratio",
         {at(300, 400), at(340, 395), at(380, 370)}, true, 0, 0, at(100, 500)},
        {"free corner", {at(300, 400), at(340, 380)}, false, 240, 120, at(100, 500)},
        {"right edge changes the width only", {at(300, 430), at(340, 470)}, false, 240, 100,
         at(100, 600)},
        // The pen starts level with the pivot, where the height ratio is undefined.
        {"right edge pressed level with the pivot", {at(300, 450), at(340, 470)}, false, 240, 100,
         at(100, 500)},
        {"top edge changes the height only", {at(150, 400), at(170, 380)}, false, 200, 120,
         at(300, 500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(WarpManip::kModeCrop);
        dragPath(c.path, c.constrain);
        const Corners got = corners();
        // A width of 0 in the table marks the constrained case, where the exact size is left open
        // and only growth and the 2 to 1 ratio of the sample are checked.
        if (c.width > 0) {
            EXPECT_NEAR(got.width(), c.width, 1e-2);
            EXPECT_NEAR(got.height(), c.height, 1e-2);
        } else {
            EXPECT_GT(got.width(), 200.0f);
            EXPECT_NEAR(got.width() / got.height(), 2.0f, 1e-4);
        }
        // Looks for the fixed point among all four corners, so the check doesn't depend on which
        // one holds it.
        const PointFlt all[] = {got.leftTop, got.leftBottom, got.rightBottom, got.rightTop};
        bool found = false;
        for (const PointFlt& p : all)
            found = found || (std::fabs(p.x - c.fixed.x) < 1e-2f && std::fabs(p.y - c.fixed.y) < 1e-2f);
        EXPECT_TRUE(found);
        manip->exit(false);
    }
}

// A press outside the edge band, here 100 pixels right of the box, starts a rotation about the
// centre. The corner handles are hidden while it lasts and the centre marker takes their place.
TEST_F(ManipFixture, RotationShowsTheCentreMarkerUntilRelease)
{
    start(WarpManip::kModeWarp);
    // Right of the box, level with its centre (200, 450 in the view).
    ASSERT_TRUE(manip->onManipDown(400, 450, true));
    EXPECT_TRUE(view.centreShown);
    expectNear(view.centre, 200, 450);
    EXPECT_FALSE(view.handles[0].visible);
    // A quarter turn counter-clockwise on the canvas: up on the screen.
    ASSERT_TRUE(manip->onManipDrag(200 + 200 * std::cos(0.4f), 450 - 200 * std::sin(0.4f)));
    EXPECT_TRUE(view.centreShown);
    // Straight above the centre at the same distance of 200, so the whole drag adds up to a
    // quarter turn whatever the event in between gave.
    ASSERT_TRUE(manip->onManipDrag(200, 250));
    EXPECT_TRUE(view.centreShown);
    ASSERT_TRUE(manip->onManipUp(200, 250));
    EXPECT_FALSE(view.centreShown);
    EXPECT_TRUE(view.handles[0].visible);
    // Turned by 90 degrees about (200, 550): left bottom goes to right bottom.
    const Corners got = corners();
    // Relative to the centre (200, 550) the left bottom corner is (-100, -50). A quarter turn
    // counter-clockwise makes that (50, -100), which is (250, 450).
    expectNear(got.leftBottom, 250, 450, 1e-2f);
    expectNear(got.rightTop, 150, 650, 1e-2f);

    // A crop edge drag afterwards works in the turned frame: still a rectangle.
    manip->setTransformMode(WarpManip::kModeCrop);
    // The turned right edge (rightBottom (250, 650) to rightTop (150, 650)) is
    // at view y 350; drag it up by 30 screen pixels.
    dragPath({at(200, 350), at(200, 320)});
    const Corners after = corners();
    // The dragged edge is still the right edge of the box although it now lies on top, so the 30
    // pixels go into the width.
    EXPECT_NEAR(after.width(), 230, 1e-2);
    EXPECT_NEAR(after.height(), 100, 1e-2);
    // The dot product of the bottom and left sides is zero when they meet at a right angle.
    // Scaling along the screen axes instead of the box's own would not in general keep it so.
    const float dot = (after.rightBottom.x - after.leftBottom.x) * (after.leftTop.x - after.leftBottom.x) +
                      (after.rightBottom.y - after.leftBottom.y) * (after.leftTop.y - after.leftBottom.y);
    EXPECT_NEAR(dot, 0, 1e-1);
}

// Covers the whole path of an undo: the command applies its state through update(), which has to
// move the boundary, the handles and the engine together.
TEST_F(ManipFixture, EachDragIsOneStepThatUndoRestores)
{
    start(WarpManip::kModeWarp);
    dragPath({at(300, 400), at(310, 400)});  // right top to (310, 600)
    dragPath({at(310, 400), at(320, 400)});  // to (320, 600)
    dragPath({at(320, 400), at(330, 400)});  // to (330, 600)
    ASSERT_NE(previewGroup(), nullptr);
    EXPECT_STREQ(previewGroup()->getName(), "WarpLayers");
    EXPECT_TRUE(previewGroup()->isPreview());
    EXPECT_EQ(previewGroup()->getNumCommands(), 3);
    EXPECT_EQ(engines->commandsRecorded, 3);
    // The first start and three ends: each end is shared with the next step.
    EXPECT_EQ(TestCommandState::sm_live, 4);

    ASSERT_TRUE(undo->undoIt(nullptr));
    expectNear(corners().rightTop, 320, 600);
    EXPECT_EQ(view.handles[3].x, 320);
    ASSERT_TRUE(undo->undoIt(nullptr));
    expectNear(corners().rightTop, 310, 600);
    ASSERT_TRUE(undo->doIt(nullptr));
    expectNear(corners().rightTop, 320, 600);
    PointFlt lt, lb, rb, rt;
    // Asks the engine itself, since the manipulator's own corners could be right while the engine
    // still had the old ones.
    ASSERT_TRUE(engines->engine->getBoundaryPoints(lt, lb, rb, rt));
    expectNear(rt, 320, 600);
    EXPECT_EQ(commands->log, "undo undo redo");

    // A drag after an undo starts from the restored boundary.
    dragPath({at(320, 400), at(320, 390)});
    expectNear(corners().rightTop, 320, 610);

    EXPECT_TRUE(manip->exit(false));
    // Cancelling has to free the states of the undone commands as well as those still in effect.
    EXPECT_EQ(TestCommandState::sm_live, 0);
}

// beginTxn and endTxn bracket any number of translate calls, each drawn at once, and the closing
// call records them together as a single step.
TEST_F(ManipFixture, KeyboardNudgeIsOneStep)
{
    start(WarpManip::kModeWarp);
    manip->beginTxn();
    manip->translate(5, 0);
    manip->translate(5, -3);
    manip->endTxn(true);
    EXPECT_EQ(engines->takeLog(), "filter(0) begin draw draw try(1)");
    const Corners got = corners();
    // translate takes layer-stack units: the sum (10, -3) moves the corner to y 497, which is 503
    // in the view and so lower on the screen.
    expectNear(got.leftBottom, 110, 497);
    expectNear(got.rightTop, 310, 597);
    EXPECT_EQ(view.handles[0].x, 110);
    EXPECT_EQ(view.handles[0].y, 503);
    EXPECT_TRUE(manip->doesChanged());

    ASSERT_TRUE(undo->undoIt(nullptr));
    expectNear(corners().leftBottom, 100, 500);
    EXPECT_EQ(view.handles[0].x, 100);
}

// With true as its second argument update() restores the state and also records the change as a
// step, so a size typed by the user can be undone like a drag.
TEST_F(ManipFixture, UpdateAsStepRestoresHandlesAndRecordsIt)
{
    start(WarpManip::kModeCrop);
    // A typed size: a state holding the wanted boundary.
    qo::Reference<TestCommandState> typed(new TestCommandState());
    typed->leftTop = at(0, 80);
    typed->leftBottom = at(0, 0);
    typed->rightBottom = at(40, 0);
    typed->rightTop = at(40, 80);
    manip->update(typed.get(), true);
    EXPECT_EQ(engines->takeLog(), "bias filter(0) begin draw end try(1)");
    expectNear(corners().rightTop, 40, 80);
    EXPECT_EQ(view.handles[3].x, 40);
    EXPECT_EQ(view.handles[3].y, 920);
    EXPECT_EQ(view.rectBox, ilTile(0, 920, 0, 40, 80, 1));
    EXPECT_TRUE(manip->doesChanged());

    ASSERT_TRUE(undo->undoIt(nullptr));
    // Back to the sample tile, which shows that the state from before the typed size was captured
    // before it was applied.
    expectNear(corners().rightTop, 300, 600);
    EXPECT_EQ(view.handles[3].x, 300);
}

// The bias was moved off the centre first. The box's centre is at (200, 450) in the view, so a
// handle that was reset to the centre would be told apart from one at (250, 430).
TEST_F(ManipFixture, UndoKeepsTheBiasHandleOnTheBias)
{
    start(WarpManip::kModeWarp);
    dragPath({at(200, 450), at(250, 430)});  // bias to (250, 570)
    dragPath({at(300, 400), at(400, 400)});  // right top to (400, 600)
    ASSERT_TRUE(undo->undoIt(nullptr));
    EXPECT_EQ(view.handles[4].x, 250);
    EXPECT_EQ(view.handles[4].y, 430);
    // A corner drag after the undo: the handle follows the bias, not the centre.
    dragPath({at(100, 500), at(100, 500), at(100, 500)});
    EXPECT_EQ(view.handles[4].x, 250);
    EXPECT_EQ(view.handles[4].y, 430);
}

// A press on a button must not open a warp in the engine; it only sends a signal on release, and
// only if the pen is still on the button.
TEST_F(ManipFixture, ButtonsTerminateWithoutChangingTheWarp)
{
    start(WarpManip::kModeWarp, kSample, true);
    struct Received : qoRTB::Function2Args<bool, bool> {
        std::vector<std::string>* log;
        explicit Received(std::vector<std::string>* l) : log(l) {}
        void call(bool apply, bool deferred) override
        {
            log->push_back(std::string(apply ? "apply" : "cancel") + (deferred ? " deferred" : ""));
        }
    };
    std::vector<std::string> received;
    manip->sigTerminate.addCallback(new Received(&received));
    // The view box runs from (100, 400) to (300, 500): buttons at x 360 and 40.
    EXPECT_EQ(view.handles[6].x, 360);
    EXPECT_EQ(view.handles[6].y, 450);
    EXPECT_EQ(view.handles[7].x, 40);
    EXPECT_TRUE(view.handles[6].visible);

    dragPath({at(360, 450), at(365, 455)});
    dragPath({at(40, 450), at(41, 451)});
    dragPath({at(40, 450), at(200, 200)});  // released elsewhere
    // Three drags but two entries: the last one was released at (200, 200), away from the button,
    // and sent nothing.
    EXPECT_EQ(received, (std::vector<std::string>{"apply deferred", "cancel deferred"}));
    EXPECT_FALSE(manip->doesChanged());
    EXPECT_EQ(engines->takeLog(), "");

    // Hidden while the boundary is dragged, shown again after.
    ASSERT_TRUE(manip->onManipDown(150, 450, true));
    EXPECT_FALSE(view.handles[6].visible);
    ASSERT_TRUE(manip->onManipUp(150, 450));
    EXPECT_TRUE(view.handles[6].visible);
}

// Ids 0 to 3 are the corner handles and 4 is the bias handle; the outline is hidden and shown
// along with them.
TEST_F(ManipFixture, PauseHidesAndResumeShowsEverything)
{
    start(WarpManip::kModeWarp);
    manip->pause();
    EXPECT_FALSE(view.rectVisible);
    for (int id = 0; id <= 4; ++id)
        EXPECT_FALSE(view.handles[id].visible) << id;
    manip->resume();
    EXPECT_TRUE(view.rectVisible);
    for (int id = 0; id <= 4; ++id)
        EXPECT_TRUE(view.handles[id].visible) << id;
}

// At most one part is highlighted: hovering a new one puts the old one back to normal, even from a
// handle to an edge, and -1 clears the highlight. Edge id 12 is entry 2 of edgeStates, as edge ids
// start at 10.
TEST_F(ManipFixture, HoverFeedbackMovesWithThePen)
{
    start(WarpManip::kModeWarp);
    manip->updateManip(3, WarpManip::kStateHovered);
    EXPECT_EQ(view.handles[3].state, WarpManip::kStateHovered);
    manip->updateManip(12, WarpManip::kStateHovered);
    EXPECT_EQ(view.handles[3].state, WarpManip::kStateNormal);
    EXPECT_EQ(view.edgeStates[2], WarpManip::kStateHovered);
    manip->updateManip(-1, WarpManip::kStateHovered);
    EXPECT_EQ(view.edgeStates[2], WarpManip::kStateNormal);
}

// start() can't be used here, as it asserts that the engine was made. Every later call has to
// return quietly with no engine behind it.
TEST_F(ManipFixture, WithoutAnEngineNothingHappens)
{
    engines->failInit = true;
    manip = std::make_unique<WarpManip>(&view, engines, commands);
    qo::vector<int> layers;
    EXPECT_FALSE(manip->initEngine(nullptr, nullptr, layers, 1.0f));
    EXPECT_EQ(engines->engine, nullptr);
    manip->init();
    EXPECT_FALSE(manip->onManipDown(100, 100, true));
    EXPECT_FALSE(manip->onManipDrag(110, 100));
    EXPECT_FALSE(manip->onManipUp(110, 100));
    manip->beginTxn();
    manip->translate(1, 1);
    manip->endTxn(true);
    EXPECT_FALSE(manip->exit(true));
    EXPECT_TRUE(view.handles.empty());
    // The failed init is the sole entry, so none of the calls above got through to an engine.
    EXPECT_EQ(engines->takeLog(), "init");
}

} // namespace
