// The canvas-size, grow, image-size and rotate actions on a real engine
// canvas: where the anchors put the canvas, how far it grows, what scaling
// does to the layers and the resolution, which undo commands each step holds
// in which order, and the canvas image's sides through turns and undos.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PaintManager.h"
#include "TpBlockRedrawCommand.h"
#include "TpCanvasSizeActions.h"
#include "TpCanvasActions.h"
#include "TpCropCommand.h"
#include "TpDevuroDocument.h"
#include "TpGrowCanvasCommand.h"
#include "TpPaintCoreCommand.h"
#include "TpRotateCommand.h"
#include "TpScaleCanvasCommand.h"
#include "UndoCanvas.h"
#include "ViewerParms.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

namespace {

// Reads the tile afresh at each call, so it shows the canvas as the latest action, undo or redo
// left it. The origin is in the layer stack's coordinates and turns negative when the canvas grows
// to the left or at the top.
ilTile canvasOf() { return TpCropCommand::canvasTile(); }

// Leaves out z and nz, so two tiles compare on origin and size alone: {-20, -10, 0, 140, 120, 1}
// gives "-20,-10 140x120".
std::string text(const ilTile& t)
{
    return std::to_string(t.x) + "," + std::to_string(t.y) + " " + std::to_string(t.nx) + "x" + std::to_string(t.ny);
}

// An engine canvas whose viewer composites into a canvas image, as the
// program's do.
struct SizedCanvas
{
    // The member is built before the body runs, so the canvas exists by the time its image is
    // given the same sides.
    SizedCanvas(int width, int height) : canvas(width, height) { TpCropCommand::resizeCanvasImage(width, height); }
    UndoCanvas canvas;
};

// The kinds of the commands of the newest undo step, in order; the engine's
// records are "engine".
std::vector<std::string> stepKinds(UndoCanvas& c)
{
    std::vector<std::string> kinds;
    // The newest step is the last group, so the caller must have made one: with no groups the
    // index would be -1.
    qoUndo::Group* group = c.manager().getGroup(c.manager().getNumGroups(false) - 1);
    for (int i = 0; i < group->getNumCommands(); ++i) {
        qoUndo::Command* command = group->getCommand(i);
        // The first cast that succeeds names the kind. A command type derived from another one in
        // this chain would have to be asked for before its base.
        const char* kind = dynamic_cast<TpPaintCoreCommand*>(command)       ? "engine"
                           : dynamic_cast<TpBlockRedrawCommand*>(command)   ? "block"
                           : dynamic_cast<TpScaleCanvasCommand*>(command)   ? "scale"
                           : dynamic_cast<TpGrowCanvasCommand*>(command)    ? "grow"
                           : dynamic_cast<TpCropCommand*>(command)          ? "crop"
                           : dynamic_cast<TpRotateCommand*>(command)        ? "rotate"
                                                                             : "other";
        // A run of engine records becomes a single "engine", since their number depends on the
        // layers; other kinds are kept even when repeated. So block, scale, engine, engine, block
        // gives block, scale, engine, block, while two blocks in a row stay two.
        if (kinds.empty() || kinds.back() != kind || kinds.back() != "engine")
            kinds.push_back(kind);
    }
    return kinds;
}

TEST(CanvasSize, TheAnchorsChooseWhichPartOfTheCanvasStays)
{
    struct Row
    {
        // For each axis, anchor -1 leaves the origin at 0, 1 moves it by the whole difference
        // between old and new size, and 0 by half of it. Going from 100 to 140 wide gives 0, -40
        // and -20. In the last row x is 100 - 60 = 40, while y stays 0.
        int width, height, anchorX, anchorY;
        ilTile expected;
    } rows[] = {
        {101, 100, 0, 0, {0, 0, 0, 101, 100, 1}}, // (101 - 100) / 2 truncates to 0: the left edge stays
        {99, 100, 0, 0, {0, 0, 0, 99, 100, 1}},
        {140, 120, 0, 0, {-20, -10, 0, 140, 120, 1}},
        {140, 120, 1, 1, {-40, -20, 0, 140, 120, 1}}, // the far edges stay
        {140, 120, -1, -1, {0, 0, 0, 140, 120, 1}},   // the origin stays
        {60, 50, 1, -1, {40, 0, 0, 60, 50, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height) + " anchors " +
                     std::to_string(row.anchorX) + "," + std::to_string(row.anchorY));
        // A fresh canvas for each row: every row starts from 0,0 100x100, and a single undo must
        // lead back there.
        SizedCanvas sized(100, 100);
        ASSERT_TRUE(TpCanvasSizeAction(row.width, row.height, row.anchorX, row.anchorY).performAction());
        EXPECT_EQ(text(canvasOf()), text(row.expected));
        EXPECT_EQ((stepKinds(sized.canvas)), (std::vector<std::string>{"crop", "engine"}));
        bool refresh = false;
        ASSERT_TRUE(sized.canvas.manager().undoIt(&refresh));
        EXPECT_EQ(text(canvasOf()), "0,0 100x100");
    }
}

TEST(CanvasSize, GrowingKeepsWithinTheLimitsAndLosesNothing)
{
    {
        SizedCanvas sized(100, 80);
        // Made without an amount, so the action works one out from the view when performed; that
        // is why dy() is read afterwards. The canvas goes from 80 to 80 + 420 = 500 high, and its
        // top from 0 to -420.
        TpGrowCanvasAction grow;
        ASSERT_TRUE(grow.performAction());
        EXPECT_EQ(grow.dy(), 420) << "0.6 of the 700 pixels the view is high";
        // The amount worked out must be in the recorded properties too. The dictionary comes with
        // a reference that the caller gives back with release().
        qoDictionary* recorded = grow.properties();
        EXPECT_EQ(recorded->numberValueForKey(L"dy")->intValue(), 420);
        recorded->release();
        EXPECT_EQ(text(canvasOf()), "0,-420 100x500") << "grown at the top";
        EXPECT_EQ((stepKinds(sized.canvas)), (std::vector<std::string>{"grow", "engine"}));
        bool refresh = false;
        ASSERT_TRUE(sized.canvas.manager().undoIt(&refresh));
        EXPECT_EQ(text(canvasOf()), "0,0 100x80");
    }
    {
        // 29900 + 500 would be 30400, so just 100 of the 500 rows asked for are added.
        SizedCanvas sized(16, 29900);
        ASSERT_TRUE(TpGrowCanvasAction(500).performAction());
        EXPECT_EQ(canvasOf().ny, 30000);
        // Counted before the second grow, which answers true yet must not add an empty undo step.
        const int steps = sized.canvas.manager().getNumGroups(false);
        ASSERT_TRUE(TpGrowCanvasAction(500).performAction()) << "at the limit the canvas stays as it is";
        EXPECT_EQ(canvasOf().ny, 30000);
        EXPECT_EQ(sized.canvas.manager().getNumGroups(false), steps);
    }
    {
        // Grown to 8000 x 8420 the canvas would pass the engine's pixel limit
        // and be cut to 8192 high from the bottom, losing its top rows.
        SizedCanvas sized(8000, 8000);
        // The stroke runs at y = 10, close to the top edge, so a cut of the top rows would take
        // painted pixels and change the fingerprint.
        PaintCore.BeginBrushStroke();
        for (float x = 10; x <= 40; x += 2)
            PaintCore.AddStrokePoint(x, 10, 3, 1, 1, 0, false, false, 1);
        PaintCore.EndBrushStroke();
        const StackFingerprint painted = sized.canvas.fingerprint();
        ASSERT_TRUE(TpGrowCanvasAction(420).performAction());
        const ilTile grown = canvasOf();
        // 388 of the 420 rows asked for are granted, and the origin rises by exactly as many. The
        // old rows thus keep their place in the stack, and the bottom edge stays at 8000.
        EXPECT_EQ(text(grown), "0,-388 8000x8388") << "as tall as the pixel limit allows";
        EXPECT_TRUE(PaintCore.isValidSize(grown.nx, grown.ny));
        EXPECT_EQ(sized.canvas.fingerprint(), painted) << "no pixel lost";
    }
}

TEST(CanvasSize, ScalingTheImageScalesEveryLayerAboutTheCentre)
{
    SizedCanvas sized(100, 80);
    UndoCanvas& c = sized.canvas;
    c.stroke(20);
    int x = 0, y = 0, w = 0, h = 0;
    // The layer's bounds before scaling, in stack coordinates, to be compared with the bounds
    // afterwards.
    PaintCore.GetLayerBounds(x, y, w, h, true, 1, -2, true);
    const StackFingerprint before = c.fingerprint();
    ASSERT_TRUE(TpImageSizeAction(200, 160, 72, TpUnits::kPixelsPerInch).performAction());
    EXPECT_EQ(text(canvasOf()), "-50,-40 200x160");
    int sx = 0, sy = 0, sw = 0, sh = 0;
    PaintCore.GetLayerBounds(sx, sy, sw, sh, true, 1, -2, true);
    // Twice as far from the new canvas's corner, twice as large (a pixel of
    // filtering either way).
    EXPECT_NEAR(sx + 50, 2 * x, 2);
    // The factor is 2 and the centre 50,40 stays put, so a point x moves to 50 + 2 * (x - 50) = 2
    // * x - 50. Measured from the new corner at -50 that is 2 * x, and likewise for y from -40.
    EXPECT_NEAR(sy + 40, 2 * y, 2);
    EXPECT_NEAR(sw, 2 * w, 3);
    EXPECT_NEAR(sh, 2 * h, 3);
    EXPECT_EQ((stepKinds(c)), (std::vector<std::string>{"block", "scale", "engine", "block"}))
        << "redraw blocked first and unblocked last; the layers' records between";
    // Taken before the undo, so that the redo further down can be held against the first result.
    const StackFingerprint after = c.fingerprint();
    bool refresh = false;
    ASSERT_TRUE(c.manager().undoIt(&refresh));
    EXPECT_EQ(text(canvasOf()), "0,0 100x80");
    EXPECT_EQ(c.fingerprint(), before);
    ASSERT_TRUE(c.manager().doIt(&refresh));
    EXPECT_EQ(c.fingerprint(), after);

    // A canvas moved off the stack's origin scales about its own centre.
    ASSERT_TRUE(TpCanvasSizeAction(240, 200, 1, 1).performAction());
    // The far edges stay at 150 and 120, so the origin becomes 150 - 240 = -90 and 120 - 200 =
    // -80.
    const ilTile moved = canvasOf();
    ASSERT_EQ(text(moved), "-90,-80 240x200");
    PaintCore.GetLayerBounds(x, y, w, h, true, 1, -2, true);
    ASSERT_TRUE(TpImageSizeAction(120, 100, 72, TpUnits::kPixelsPerInch).performAction());
    // The centre is -90 + 120 = 30 and -80 + 100 = 20. Half the size about that point starts at 30
    // - 60 = -30 and 20 - 50 = -30; scaling about the stack's origin would end elsewhere.
    const ilTile halved = canvasOf();
    EXPECT_EQ(text(halved), "-30,-30 120x100");
    PaintCore.GetLayerBounds(sx, sy, sw, sh, true, 1, -2, true);
    EXPECT_NEAR(2 * (sx - halved.x), x - moved.x, 3);
    EXPECT_NEAR(2 * (sy - halved.y), y - moved.y, 3);
    EXPECT_NEAR(2 * sw, w, 4);
}

TEST(CanvasSize, AResolutionAloneNeedsNoTaskAndUndoRestoresIt)
{
    SizedCanvas sized(100, 80);
    UndoCanvas& c = sized.canvas;
    c.stroke(20);
    // Gives the document a known resolution, which the undo at the end must bring back.
    c.document().setResolution(72, TpUnits::kPixelsPerInch);
    const StackFingerprint before = c.fingerprint();
    c.log.clear();
    // The size equals the canvas's own, so the resolution and its unit are all that changes.
    ASSERT_TRUE(TpImageSizeAction(100, 80, 30, TpUnits::kPixelsPerCm).performAction());
    float resolution = 0;
    // Starts as the unit that is not expected, so the check below fails if getResolution leaves it
    // unwritten.
    TpUnits::ResolutionUnit unit = TpUnits::kPixelsPerInch;
    c.document().getResolution(resolution, unit);
    EXPECT_EQ(resolution, 30);
    EXPECT_EQ(unit, TpUnits::kPixelsPerCm);
    EXPECT_EQ(c.fingerprint(), before);
    EXPECT_EQ((stepKinds(c)), (std::vector<std::string>{"scale"})) << "no redraw block, no layer records";
    bool refresh = false;
    ASSERT_TRUE(c.manager().undoIt(&refresh));
    c.document().getResolution(resolution, unit);
    EXPECT_EQ(resolution, 72);
    EXPECT_EQ(unit, TpUnits::kPixelsPerInch);
}

TEST(CanvasSize, TheFiltersFollowTheScale)
{
    struct Row
    {
        // The rows sit on both sides of the two switches: the minifying filter changes below 0.5,
        // with 0.5 itself still giving 1, and the magnifying one at 2.0, with 1.99 still giving 1.
        float scale;
        int minify, magnify;
    } rows[] = {{0.4f, 3, 1}, {0.5f, 1, 1}, {1.0f, 1, 1}, {1.99f, 1, 1}, {2.0f, 1, 2}};
    for (const Row& row : rows) {
        // Zero is in no row, so a value that filtersFor leaves unset shows up as a failure.
        int minify = 0, magnify = 0;
        TpScaleCanvasCommand::filtersFor(row.scale, minify, magnify);
        EXPECT_EQ(minify, row.minify) << row.scale;
        EXPECT_EQ(magnify, row.magnify) << row.scale;
    }
}

TEST(CanvasSize, TurningSwapsTheCanvasImageSidesAndUndoSwapsThemBack)
{
    SizedCanvas sized(100, 80);
    UndoCanvas& c = sized.canvas;
    c.stroke(20);
    const auto imageSize = [] {
        // Fetched at every call instead of being kept, so the answer holds even if a turn or an
        // undo puts another image in its place.
        ilVQMemoryImg* image = PaintCore.GetCurrentViewerParms()->m_canvasImage.get();
        return std::to_string(image->getWidth()) + "x" + std::to_string(image->getHeight());
    };
    const StackFingerprint before = c.fingerprint();
    ASSERT_TRUE(TpRotateAction(true).performAction());
    EXPECT_EQ(imageSize(), "80x100");
    EXPECT_EQ(canvasOf().nx, 80);
    EXPECT_EQ((stepKinds(c)), (std::vector<std::string>{"rotate", "engine"}));
    ASSERT_TRUE(TpRotateAction(false).performAction());
    EXPECT_EQ(imageSize(), "100x80");
    // Two turns made two steps, so the first undo returns to the once-turned 80x100 and the second
    // to the start.
    bool refresh = false;
    ASSERT_TRUE(c.manager().undoIt(&refresh));
    EXPECT_EQ(imageSize(), "80x100");
    ASSERT_TRUE(c.manager().undoIt(&refresh));
    EXPECT_EQ(imageSize(), "100x80");
    EXPECT_EQ(canvasOf().nx, 100);
    EXPECT_EQ(c.fingerprint(), before);
}

} // namespace
