// The selection tool on a real engine canvas with the undo bridge: shapes
// through synthetic pen events, the modes and their keys, the polyline, the
// wand, moves, the edit commands, and the polarity of the mask handed to
// the engine (paint lands inside the selection only).

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "LayerStack.h"
#include "LayerStackTransform.h"
#include "ManualActionClock.h"
#include "MaskImageManager.h"
#include "PaintColor.h"
#include "PaintManager.h"
#include "RecordedActions.h"
#include "SelectionTestApplication.h"
#include "RunProgram.h"
#include "StackFingerprint.h"
#include "StandInMessagePump.h"
#include "TpActionTypes.h"
#include "TpClipboard.h"
#include "TpCoords.h"
#include "TpCopiedImageInfoManager.h"
#include "TpDevuroToolManager.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPenEvent.h"
#include "TpSelectActions.h"
#include "TpSelectEvent.h"
#include "ShellFakes.h"
#include "SelectionToolsPort.h"
#include "ToolsPort.h"
#include "TpSelectNew.h"
#include "TpSelectionToolsPortAdapter.h"
#include "TpSelectOptionsController.h"
#include "TpToolOptionsPanelController.h"
#include "TpServiceRegistry.h"
#include "TpToolNeighbours.h"
#include "TpToolsAdapters.h"
#include "TpTransformLayerTool.h"
#include "TpUndoRedoActions.h"
#include "UndoCanvas.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"
#include "qoActionIO.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

// A point in either space. The gesture helpers take canvas points and pass them through screen();
// pen() expects a point that is already converted.
struct P
{
    float x, y;
};

// A 100 x 80 document with the tools registered and the selection tool
// active, its view showing the canvas at zoom 1 unless asked otherwise.
class Rig
{
public:
    // The order matters: the shared managers are reset and the adapters registered before the view
    // is set up, and the tool is activated last, so that it starts on an empty mask and at the
    // wanted zoom.
    explicit Rig(float zoom = 1)
    {
        selectionTestApplication();
        // The tool manager, service registry, mask and copy record are shared by the whole
        // process, so a rig must not rely on what an earlier test left in them.
        TpDevuroToolManager::resetForTests();
        registerToolsAdapters(TpServiceRegistry::theOne());
        m_view.setDocument(&m_canvas.document(), false, false);
        // The stack is given a bare pointer into m_frame, so that vector must not be resized while
        // the rig lives.
        PaintCore.GetLayerStack(m_canvas.stack())->SetVirtualFrameBuffer(m_frame.data(), 100, 80);
        MaskImageManager::instance()->paintCoreSelectionMaskImage()->clear();
        TpCopiedImageInfoManager::instance()->clear();
        if (zoom != 1) {
            LayerStackTransform view;
            view.m_scaleX = view.m_scaleY = zoom;
            // The matrix is rebuilt from the scale fields, so this has to come after they are set
            // and before the stack takes the transform.
            view.RegenMatrix();
            PaintCore.SetLayerStackTransform(view, m_canvas.stack());
        }
        tools().activateTool(TpSelectNew::kToolId);
    }
    ~Rig()
    {
        // The tools go before the services they were registered with, and the shared mask is
        // emptied so that the next rig finds nothing selected.
        TpDevuroToolManager::resetForTests();
        TpServiceRegistry::theOne().clear();
        MaskImageManager::instance()->paintCoreSelectionMaskImage()->clear();
        destroyRecordedActions();
    }

    TpDevuroToolManager& tools() { return *TpDevuroToolManager::instance(); }
    TpSelectNew& tool() { return *TpSelectNew::find(); }
    qoUndo::Manager& undo() { return m_canvas.manager(); }

    // Only the position and the modifiers differ from event to event; the remaining pen values are
    // fixed, so a result depends on nothing else.
    static TpPenEvent pen(P screen, unsigned modifiers = 0)
    {
        return TpPenEvent(screen.x, screen.y, 0.5f, 0, 90, 0, modifiers, TpPenEvent::kInputStylus, 1);
    }
    // The view point of a canvas point.
    static P screen(P canvas)
    {
        // The conversion writes into its arguments, which is why the point is taken by value and
        // then returned.
        TpCoords::convertToScreenCoords(canvas.x, canvas.y);
        return canvas;
    }
    // A pen gesture through canvas points: down at the first, up at the last.
    void gesture(std::vector<P> canvasPoints, unsigned modifiers = 0)
    {
        // With a single point the drag loop does not run, so a click is a down and an up at one
        // place. With more points the last one gets both a drag and the up.
        tool().onHandleDeferPenDown(pen(screen(canvasPoints.front()), modifiers));
        for (size_t i = 1; i < canvasPoints.size(); ++i)
            tool().onHandleDeferPenDrag(pen(screen(canvasPoints[i]), modifiers));
        tool().onHandleDeferPenUp(pen(screen(canvasPoints.back()), modifiers));
    }
    void click(P canvas) { gesture({canvas}); }
    // The drag passes through the midpoint, so the tool sees an intermediate shape first: from
    // (10, 10) to (4, 30) it goes by way of (7, 20).
    void rectangle(P from, P to) { gesture({from, {(from.x + to.x) / 2, (from.y + to.y) / 2}, to}); }

    // The tool's mask over the canvas, row by row from the canvas's origin.
    static std::vector<std::uint8_t> maskBytes()
    {
        // One byte per pixel is read from the tool's own mask. After an undo or redo it can be
        // behind the engine until DoCursor has been called.
        MaskImage& mask = *MaskImageManager::instance()->paintCoreSelectionMaskImage();
        std::vector<std::uint8_t> bytes(100 * 80, 0);
        mask.getZUZImage()->getSubTile3D(0, 0, 0, 100, 80, 1, bytes.data(), 0, 0, 0, 100, 80, 1, nullptr);
        return bytes;
    }
    // The engine's selection layer, as stored (255 protects); none: all 0.
    static std::vector<std::uint8_t> engineMaskBytes()
    {
        std::vector<std::uint8_t> bytes(100 * 80, 0);
        if (ilImage* mask = PaintCore.GetSelMaskImage(-2))
            mask->getSubTile3D(0, 0, 0, 100, 80, 1, bytes.data(), 0, 0, 0, 100, 80, 1, nullptr);
        return bytes;
    }
    static std::vector<std::uint32_t> layerPixels()
    {
        std::vector<std::uint32_t> pixels(100 * 80, 0);
        int x = 0, y = 0;
        // The layer image has an origin of its own, returned in x and y. Asking for the tile at
        // -x, -y makes the first pixel of the result the canvas's origin. Without a layer the
        // result stays all 0.
        if (ilSmartImage* layer = PaintCore.GetRawLayerImage(x, y, PaintCore.GetLayerHandle(-2, -2, true), -2))
            layer->getSubTile3D(-x, -y, 0, 100, 80, 1, pixels.data(), -x, -y, 0, 100, 80, 1, nullptr);
        return pixels;
    }
    // The box of the mask's fully selected pixels: x, y, width, height.
    static std::vector<int> selectedBox()
    {
        // Only the value 255 counts, so partly selected edge pixels do not widen the box. The
        // limits start inverted; if x1 is still -1 at the end nothing was found and the result is
        // empty. Both edges are included: columns 4 to 10 give a width of 7.
        const std::vector<std::uint8_t> bytes = maskBytes();
        int x0 = 100, y0 = 80, x1 = -1, y1 = -1;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x)
                if (bytes[size_t(y) * 100 + size_t(x)] == 255) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        return x1 < 0 ? std::vector<int>{} : std::vector<int>{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    static int selectedCount()
    {
        const std::vector<std::uint8_t> bytes = maskBytes();
        // Any value above 0 counts here, so soft edges are included, unlike in selectedBox(). The
        // two agree for rectangles on whole pixels but may differ for ovals and lassos.
        return int(std::count_if(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; }));
    }
    // The group is tested before its name is read, because there may be none yet.
    std::string lastGroup() { return undo().getGroup(-1) ? undo().getGroup(-1)->getName() : ""; }

    UndoCanvas m_canvas{100, 80};
    std::vector<unsigned int> m_frame = std::vector<unsigned int>(100 * 80, 0);
    TpHeadlessRazereVivaController m_view{100, 80};
};

// The engine's layer holds the complement of the tool's mask over the
// canvas: what is selected lets work through; with nothing selected,
// nothing is held back.
void expectEngineFollowsMask()
{
    // A mask value of 255 must be 0 in the engine, 0 must be 255, and a soft edge of 100 must be
    // 155. An empty mask is the exception: its complement would protect the whole canvas, so the
    // engine has to hold all 0 instead.
    const std::vector<std::uint8_t> mask = Rig::maskBytes(), engine = Rig::engineMaskBytes();
    if (std::all_of(mask.begin(), mask.end(), [](std::uint8_t b) { return b == 0; })) {
        EXPECT_EQ(engine, mask);
        return;
    }
    // The assertion leaves only this helper at the first differing pixel; the calling test is
    // marked as failed but goes on.
    for (size_t i = 0; i < mask.size(); ++i)
        ASSERT_EQ(int(engine[i]), 255 - int(mask[i])) << "pixel " << i % 100 << ", " << i / 100;
}

TEST(SelectNewShapes, ARectangleSelectsItsBoxInTheMaskAndTheEngine)
{
    Rig rig;
    // The drag runs to the left, so the tool has to order the corners: columns 4 to 10 are 7 wide
    // and rows 10 to 30 are 21 high.
    rig.rectangle({10, 10}, {4, 30});
    // Corners on whole pixels, both edges included.
    EXPECT_EQ(Rig::selectedBox(), (std::vector<int>{4, 10, 7, 21}));
    // The count includes partly selected pixels, so its being exactly 7 * 21 = 147 shows that a
    // rectangle has no soft edge.
    EXPECT_EQ(Rig::selectedCount(), 7 * 21);
    expectEngineFollowsMask();
    EXPECT_TRUE(MaskImageManager::instance()->hasSelection());
    EXPECT_EQ(rig.lastGroup(), "Drag");

    ASSERT_TRUE(rig.undo().undoIt(nullptr));
    // The engine is looked at before the cursor call because the undo acts on the engine's layer;
    // the tool's mask is read after the call that brings it in line.
    EXPECT_EQ(Rig::engineMaskBytes(), std::vector<std::uint8_t>(100 * 80, 0)) << "nothing protected once undone";
    rig.tool().DoCursor(0, 0); // the tool follows the engine
    EXPECT_EQ(Rig::selectedCount(), 0);
    ASSERT_TRUE(rig.undo().doIt(nullptr));
    rig.tool().DoCursor(0, 0);
    EXPECT_EQ(Rig::selectedBox(), (std::vector<int>{4, 10, 7, 21}));
}

// At zoom 1 the 8 by 8 shape covers 64 screen pixels and is dropped, while 9 by 8 covers 72 and is
// kept. At zoom 2 the same 8 by 8 canvas pixels cover 16 by 16 = 256 on screen, so they are kept
// too.
TEST(SelectNewShapes, SmallShapesAreDroppedByTheirAreaOnScreen)
{
    struct Case
    {
        float zoom;
        P to;
        bool kept;
    };
    // From (20, 20) to (27, 27) spans 8 by 8 pixels.
    for (const Case& c : {Case{1, {27, 27}, false}, Case{1, {28, 27}, true}, Case{2, {27, 27}, true}}) {
        Rig rig(c.zoom);
        rig.rectangle({20, 20}, c.to);
        EXPECT_EQ(Rig::selectedCount() > 0, c.kept) << "zoom " << c.zoom << " to " << c.to.x;
    }
}

TEST(SelectNewShapes, AClickOutsideTheSelectionDeselects)
{
    Rig rig;
    rig.rectangle({10, 10}, {40, 40});
    ASSERT_GT(Rig::selectedCount(), 0);
    // The point has to be outside the box from 10 to 40, since a click inside it counts as a move
    // and keeps the selection.
    rig.click({70, 60});
    EXPECT_EQ(Rig::selectedCount(), 0);
    EXPECT_FALSE(MaskImageManager::instance()->hasSelection());
    expectEngineFollowsMask();
}

TEST(SelectNewShapes, AnOvalGrowsFromItsCentreAndShiftMakesACircle)
{
    Rig rig;
    rig.tool().setShapeType(TpSelectNew::kOval);
    // The events are sent one by one rather than through gesture(), so that the outline can be
    // examined while the pen is still down.
    rig.tool().onHandleDeferPenDown(Rig::pen(Rig::screen({50, 40})));
    rig.tool().onHandleDeferPenDrag(Rig::pen(Rig::screen({60, 50})));
    EXPECT_EQ(rig.tool().outline().size(), 84);
    // From the centre (50, 40) this point is 10 across and 4 up. With Shift both radii become 10,
    // so the outline reaches y = 40 + 10 = 50 instead of 44.
    rig.tool().onHandleDeferPenDrag(Rig::pen(Rig::screen({60, 44}), TpPenEvent::kShift));
    float maxY = 0;
    for (const TpSelectNew::LassoPt& p : rig.tool().outline())
        maxY = std::max(maxY, p.y);
    EXPECT_NEAR(maxY, 50, 0.01) << "both radii take the larger, 10";
    // The pen is lifted without Shift at the same point, yet the circle must stay: its area is
    // about 314 pixels, whereas an oval of radii 10 and 4 has only about 126 and would fail the
    // count below.
    rig.tool().onHandleDeferPenUp(Rig::pen(Rig::screen({60, 44})));
    EXPECT_GT(Rig::selectedCount(), 250);
    expectEngineFollowsMask();
}

TEST(SelectNewModes, HeldKeysOverrideTheModeAndTheUsersModeComesBack)
{
    Rig rig;
    TpSelectNew& tool = rig.tool();
    // Indexed by the shape's number, 0 to 4; shapes 0 and 1 share a cursor.
    const int removeCursors[] = {4, 4, 7, 10, 14};
    rig.rectangle({10, 10}, {40, 40});
    ASSERT_TRUE(tool.onStateKeyDown(9000));
    EXPECT_EQ(tool.getOperationMode(), MaskImage::Subtract);
    for (int shape = 0; shape <= 4; ++shape) {
        tool.performChangeShapeType(shape);
        // The point lies outside the selected box, where a press would start a new shape and not a
        // move, so the cursor shown is that of the shape and mode.
        tool.DoCursor(Rig::screen({80, 70}).x, Rig::screen({80, 70}).y);
        EXPECT_EQ(rig.m_view.currentCursorId(), removeCursors[shape]) << "shape " << shape;
    }
    tool.performChangeShapeType(0);
    // Shift, then Option, then both released: the user's replace again.
    ASSERT_TRUE(tool.onStateKeyUp(9000));
    // The keys overlap: 9001 goes down first and is also released first, while 9000 is still held.
    // Had the second key saved the mode it found, Add would come back at the end instead of the
    // user's Replace.
    ASSERT_TRUE(tool.onStateKeyDown(9001));
    EXPECT_EQ(tool.getOperationMode(), MaskImage::Add);
    ASSERT_TRUE(tool.onStateKeyDown(9000));
    ASSERT_TRUE(tool.onStateKeyUp(9001));
    ASSERT_TRUE(tool.onStateKeyUp(9000));
    EXPECT_EQ(tool.getOperationMode(), MaskImage::Replace);
    EXPECT_FALSE(tool.onStateKeyDown(9010)) << "a key the tool does not take";

    // Every activation starts in replace mode.
    tool.setOperationMode(MaskImage::Add);
    // Add was set with no key held, so it is the user's own choice, and still it must not survive
    // leaving the tool and coming back.
    rig.tools().activateTool(0);
    rig.tools().activateTool(TpSelectNew::kToolId);
    EXPECT_EQ(rig.tool().getOperationMode(), MaskImage::Replace);
}

TEST(SelectNewModes, AddAndRemoveCombineWithTheSelection)
{
    Rig rig;
    TpSelectNew& tool = rig.tool();
    // The key is held from before the pen goes down until after it is lifted, so the whole gesture
    // runs in the temporary mode.
    tool.onStateKeyDown(9000);
    rig.rectangle({10, 10}, {30, 30});
    tool.onStateKeyUp(9000);
    EXPECT_EQ(Rig::selectedCount(), 21 * 21) << "removing from nothing selects the shape";
    tool.onStateKeyDown(9001);
    rig.rectangle({50, 10}, {60, 20});
    tool.onStateKeyUp(9001);
    // 21 * 21 = 441 from the first box plus 11 * 11 = 121 from the second, which does not touch
    // it: 562.
    EXPECT_EQ(Rig::selectedCount(), 21 * 21 + 11 * 11);
    tool.onStateKeyDown(9000);
    // This drag covers 21 by 16 pixels, but only 16 by 11 = 176 of them are selected, so 562 falls
    // to 386.
    rig.rectangle({15, 5}, {35, 20});
    tool.onStateKeyUp(9000);
    // (15..30) x (10..20) of the first; the box's own edges stay.
    EXPECT_EQ(Rig::selectedCount(), 21 * 21 + 11 * 11 - 16 * 11);
    expectEngineFollowsMask();

    // The wand removing from nothing leaves nothing.
    tool.performDeselect();
    // The same mode gives another result with the wand than with a drawn shape, which selected
    // itself when there was nothing to remove from.
    tool.performChangeShapeType(TpSelectNew::kMagicWand);
    tool.onStateKeyDown(9000);
    rig.click({50, 50});
    tool.onStateKeyUp(9000);
    EXPECT_EQ(Rig::selectedCount(), 0);
}

TEST(SelectNewPolyline, ClicksCloseNearTheFirstPointAndBackspaceTakesPointsBack)
{
    Rig rig;
    TpSelectNew& tool = rig.tool();
    tool.setShapeType(TpSelectNew::kPolyline);
    rig.click({10, 10});
    rig.click({60, 10});
    rig.click({60, 60});
    // Three clicks leave the polyline open: each one adds a point, and nothing is selected until
    // it is closed or committed.
    EXPECT_TRUE(tool.isInProgressOfPolyline());
    EXPECT_TRUE(tool.isPending());
    tool.DoCursor(Rig::screen({12, 12}).x, Rig::screen({12, 12}).y);
    EXPECT_EQ(rig.m_view.currentCursorId(), 11) << "near the first point";
    // The click is 3 across and 2 up from the first point, near enough to close the polyline. The
    // triangle (10, 10), (60, 10), (60, 60) has an area of 50 * 50 / 2 = 1250, hence the bound of
    // 1000.
    rig.click({13, 12});
    EXPECT_FALSE(tool.isInProgressOfPolyline());
    EXPECT_GT(Rig::selectedCount(), 1000);
    expectEngineFollowsMask();

    // Backspace takes the last point; the only one discards.
    tool.performDeselect();
    rig.click({10, 10});
    rig.click({60, 10});
    // There are two points: the first call leaves one and the polyline open, the second takes the
    // last one and ends it, and the third finds nothing and returns false.
    EXPECT_TRUE(tool.deletePolylinePoint());
    EXPECT_TRUE(tool.isInProgressOfPolyline());
    EXPECT_TRUE(tool.deletePolylinePoint());
    EXPECT_FALSE(tool.isInProgressOfPolyline());
    EXPECT_FALSE(tool.deletePolylinePoint());

    // Escape discards; so does an undo, which takes back the polyline's
    // start (its clearing of the selection).
    rig.click({10, 10});
    tool.cancel();
    EXPECT_FALSE(tool.isInProgressOfPolyline());
    tool.setShapeType(TpSelectNew::kRectangle);
    rig.rectangle({50, 50}, {70, 70});
    tool.setShapeType(TpSelectNew::kPolyline);
    // The polyline has to start outside the rectangle, because a press inside would move the
    // selection. In replace mode its first click clears the rectangle, and that is the step which
    // the undo below takes back.
    rig.click({10, 10});
    rig.click({60, 10});
    // This goes through the undo command instead of the rig's manager, and one call must both drop
    // the open points and bring the rectangle back.
    TpUndoAction::OnUndo();
    EXPECT_FALSE(tool.isInProgressOfPolyline());
    tool.DoCursor(0, 0);
    EXPECT_EQ(Rig::selectedCount(), 21 * 21) << "the rectangle is back";
    rig.click({10, 10});
    rig.click({60, 10});
    // Two points enclose no area, so committing them selects nothing; the rectangle is gone as
    // well, cleared when this polyline started.
    tool.commit();
    EXPECT_EQ(Rig::selectedCount(), 0);
}

TEST(SelectNewWand, SelectsTheClickedRegionOfTheLayer)
{
    Rig rig;
    TpSelectNew& tool = rig.tool();
    // A two-colour layer: its left half painted.
    std::vector<std::uint32_t> pixels(50 * 80, 0xff0000ffu);
    int x = 0, y = 0;
    ilSmartImage* layer = PaintCore.GetRawLayerImage(x, y, PaintCore.GetLayerHandle(-2, -2, true), -2);
    ASSERT_TRUE(layer);
    // The pixels go straight into the layer, with its origin taken off as in layerPixels(), so
    // they fill canvas columns 0 to 49 over all 80 rows.
    layer->setSubTile3D(-x, -y, 0, 50, 80, 1, pixels.data(), -x, -y, 0, 50, 80, 1, nullptr);
    EXPECT_EQ(tool.getMagicWandTolerance(), 32);
    tool.setShapeType(TpSelectNew::kMagicWand);
    rig.click({20, 40});
    // The click at (20, 40) lands in the painted half, and the region has to stop exactly where
    // the colour ends, at column 50.
    EXPECT_EQ(Rig::selectedBox(), (std::vector<int>{0, 0, 50, 80}));
    expectEngineFollowsMask();
    EXPECT_EQ(rig.lastGroup(), "MagicWand");

    // Recorded tolerances are clamped.
    for (const auto& c : std::vector<std::pair<int, int>>{{1, 1}, {255, 255}, {0, 1}, {300, 255}}) {
        // Values from 1 to 255 are kept as they are, 0 is raised to 1 and 300 is lowered to 255.
        tool.setMagicWandTolerance(c.first);
        EXPECT_EQ(tool.getMagicWandTolerance(), c.second) << c.first;
    }
}

TEST(SelectNewWand, SamplingAllLayersFollowsTheComposite)
{
    Rig rig;
    TpSelectNew& tool = rig.tool();
    // The painted half on the layer below a new, empty, current layer.
    std::vector<std::uint32_t> pixels(50 * 80, 0xff0000ffu);
    int x = 0, y = 0;
    ilSmartImage* below = PaintCore.GetRawLayerImage(x, y, PaintCore.GetLayerHandle(-2, -2, true), -2);
    ASSERT_TRUE(below);
    below->setSubTile3D(-x, -y, 0, 50, 80, 1, pixels.data(), -x, -y, 0, 50, 80, 1, nullptr);
    ASSERT_TRUE(PaintCore.AddLayer(nullptr, nullptr, false, false, false, -2, false, 0, 0, -2, true, false, false,
                                   nullptr, true));
    // Taken after the new layer is added, so that the comparison at the end covers only what the
    // wand does.
    const StackFingerprint layers = rig.m_canvas.fingerprint();
    tool.setShapeType(TpSelectNew::kMagicWand);
    rig.click({70, 40});
    EXPECT_EQ(Rig::selectedCount(), 100 * 80) << "the empty current layer is one region";
    tool.onDeselect(); // a click inside the selection would move it
    tool.setMagicWandUseAllLayers(true);
    // This is the same click as before with only the sampling changed: the painted columns 0 to 49
    // below now bound the region, which leaves columns 50 to 99.
    rig.click({70, 40});
    EXPECT_EQ(Rig::selectedBox(), (std::vector<int>{50, 0, 50, 80})) << "the composite's unpainted half";
    expectEngineFollowsMask();
    const StackFingerprint after = rig.m_canvas.fingerprint();
    // The text is cut at the word "selection", since the mask is meant to differ. If the word is
    // missing, find() returns npos and the whole text is kept.
    const auto layerLines = [](const StackFingerprint& f) { return f.text.substr(0, f.text.find("selection")); };
    EXPECT_EQ(layerLines(after), layerLines(layers)) << "only the mask changes";
}

TEST(SelectNewMoves, ArrowKeysMoveTheSelectionInOneStep)
{
    Rig rig;
    TpSelectNew& tool = rig.tool();
    rig.rectangle({10, 10}, {30, 30});
    // Taken after the rectangle, so the difference counted below is made by the move alone.
    const int groups = rig.undo().getNumGroups(false);
    // Repeated downs without an up act like a key held down: each adds one pixel to the offset,
    // and the release applies all five at once, from y = 10 to y = 15.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(tool.onStateKeyDown(9007));
    EXPECT_EQ(Rig::selectedBox(), (std::vector<int>{10, 10, 21, 21})) << "only the offset moves until release";
    ASSERT_TRUE(tool.onStateKeyUp(9007));
    EXPECT_EQ(Rig::selectedBox(), (std::vector<int>{10, 15, 21, 21})) << "Up is towards the top";
    expectEngineFollowsMask();
    EXPECT_EQ(rig.undo().getNumGroups(false), groups + 1);
    EXPECT_EQ(rig.lastGroup(), "Move");
    // One undo has to take back all five pixels, because the repeats share a single group.
    ASSERT_TRUE(rig.undo().undoIt(nullptr));
    tool.DoCursor(0, 0);
    EXPECT_EQ(Rig::selectedBox(), (std::vector<int>{10, 10, 21, 21}));
    expectEngineFollowsMask();
}

TEST(SelectNewMoves, ADragInsideMovesTheSelection)
{
    Rig rig;
    rig.rectangle({10, 10}, {30, 30});
    // The first point is inside the box, which makes this a move. The offset is the last point
    // minus the first, (7, 3), however the drag got there, so the corner goes from (10, 10) to
    // (17, 13).
    rig.gesture({{20, 20}, {25, 22}, {27, 23}});
    EXPECT_EQ(Rig::selectedBox(), (std::vector<int>{17, 13, 21, 21}));
    expectEngineFollowsMask();
    EXPECT_EQ(rig.lastGroup(), "Move");
}

// Paint through the engine lands exactly on the selected pixels, before and
// after the selection is undone and redone.
TEST(SelectNewPolarity, StrokesAndFillsChangeOnlyTheSelectedPixels)
{
    Rig rig;
    // The box is selected over the canvas's full height and only columns 20 to 30 wide, so paint
    // running across it has unselected pixels on both sides to spoil.
    rig.rectangle({20, 0}, {30, 80});
    const std::vector<std::uint8_t> selected = Rig::maskBytes();
    // Two things are checked: each changed pixel must be fully selected, and at least one must
    // have changed. Without the second check, an engine that blocked all paint would pass, as it
    // would if the mask's polarity were reversed and the paint missed the layer.
    auto expectOnlyInside = [&](const std::vector<std::uint32_t>& before, const char* what) {
        const std::vector<std::uint32_t> after = Rig::layerPixels();
        int changedInside = 0;
        for (size_t i = 0; i < after.size(); ++i) {
            if (after[i] == before[i])
                continue;
            // A failed assertion returns from the lambda only, which is why the lambda returns
            // nothing.
            ASSERT_EQ(selected[i], 255) << what << " changed pixel " << i % 100 << ", " << i / 100;
            ++changedInside;
        }
        EXPECT_GT(changedInside, 0) << what;
    };
    std::vector<std::uint32_t> before = Rig::layerPixels();
    rig.m_canvas.stroke(40); // x 10 to 40 across the selection's edges
    expectOnlyInside(before, "the stroke");

    ASSERT_TRUE(rig.undo().undoIt(nullptr)); // the stroke
    ASSERT_TRUE(rig.undo().undoIt(nullptr)); // the selection
    // Two undos and one redo leave the selection in place and the stroke undone, so the fill is
    // held back by a mask that was restored and not freshly drawn.
    ASSERT_TRUE(rig.undo().doIt(nullptr));
    rig.tool().DoCursor(0, 0);
    // The earlier pixels no longer serve for comparison, as the stroke has been taken off the
    // layer in between.
    before = Rig::layerPixels();
    PaintCore.DoSmoothFloodFill(50, 40, 32, PaintColor(1, 0, 0, 1), false, nullptr, -1,
                                PaintCore.GetLayerHandle(-2, -2, true), -2);
    expectOnlyInside(before, "the fill");
}

TEST(SelectNewCommands, TheEditCommandsActOnTheSelection)
{
    Rig rig;
    TpSelectNew& tool = rig.tool();
    tool.onSelectAll();
    EXPECT_EQ(Rig::selectedCount(), 100 * 80);
    expectEngineFollowsMask();
    EXPECT_EQ(rig.lastGroup(), "SelectAll");

    tool.onDeselect();
    EXPECT_EQ(Rig::selectedCount(), 0);
    EXPECT_FALSE(MaskImageManager::instance()->hasSelection()) << "a cleared mask is no selection";
    EXPECT_EQ(rig.lastGroup(), "Deselect");

    rig.rectangle({10, 10}, {30, 30});
    const std::vector<std::uint8_t> box = Rig::maskBytes();
    tool.onInvertSelection();
    // 8000 pixels of canvas less the 441 of the box leave 7559.
    EXPECT_EQ(Rig::selectedCount(), 100 * 80 - 21 * 21);
    expectEngineFollowsMask();
    EXPECT_EQ(rig.lastGroup(), "InvertSelection");
    tool.onInvertSelection();
    EXPECT_EQ(Rig::maskBytes(), box) << "twice gives the mask back";

    // Two undos take back the two inversions and nothing more. If both were one step, the second
    // undo would take the rectangle away and the mask would not equal the box.
    ASSERT_TRUE(rig.undo().undoIt(nullptr));
    ASSERT_TRUE(rig.undo().undoIt(nullptr));
    tool.DoCursor(0, 0);
    EXPECT_EQ(Rig::maskBytes(), box) << "each command is one step";
}

TEST(SelectNewCommands, ClearEmptiesTheSelectedPixelsOnly)
{
    Rig rig;
    rig.m_canvas.stroke(40);
    const std::vector<std::uint32_t> before = Rig::layerPixels();
    rig.rectangle({20, 0}, {30, 80});
    const std::vector<std::uint8_t> selected = Rig::maskBytes();
    rig.tool().onClear();
    EXPECT_EQ(rig.lastGroup(), "Clear");
    const std::vector<std::uint32_t> after = Rig::layerPixels();
    int cleared = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        // A pixel counts as cleared if it was painted before and is now 0; the comparison adds 1
        // or 0. Pixels that are not fully selected must keep their exact value.
        if (selected[i] == 255)
            cleared += after[i] == 0 && before[i] != 0;
        else
            ASSERT_EQ(after[i], before[i]) << i;
    }
    EXPECT_GT(cleared, 0);
}

TEST(SelectNewCommands, CropKeepsTheSelectedBoxAndForgetsTheCopiedOrigin)
{
    Rig rig;
    rig.rectangle({10, 20}, {40, 50});
    // An origin is recorded by hand, with no copy made, because cropping moves the canvas's origin
    // and a remembered position would point to the wrong place.
    TpCopiedImageInfoManager::instance()->addInfo(3, 4, qoString::CString("digest"));
    rig.tool().onCrop();
    int x = 0, y = 0, w = 0, h = 0;
    PaintCore.GetCanvasBounds(x, y, w, h, -2);
    // Both edges belong to the box: 40 - 10 + 1 = 31 wide and 50 - 20 + 1 = 31 high.
    EXPECT_EQ((std::vector<int>{w, h}), (std::vector<int>{31, 31}));
    qo::Reference<ilVQMemoryImg> any(new ilVQMemoryImg(ilSize(1, 1, 1, 4), ilUChar, ilInterleaved));
    EXPECT_FALSE(TpCopiedImageInfoManager::instance()->getOffset(any.get(), x, y));
    EXPECT_FALSE(MaskImageManager::instance()->hasSelection());
}

TEST(SelectNewCommands, CopyRecordsTheOriginThatThePasteFinds)
{
    Rig rig;
    rig.m_canvas.stroke(40);
    rig.rectangle({12, 30}, {30, 50});
    rig.tool().onCopy();
    // The image is read back from the clipboard, and the record is found by a digest of pixels and
    // shape, so the way there and back must not change a byte.
    const qo::Reference<ilVQMemoryImg> copied = TpClipboard::theOne().getImage();
    ASSERT_TRUE(copied);
    // Columns 12 to 30 are 19 wide, and rows 30 to 50 are 21 high.
    EXPECT_EQ(copied->getSize().x, 19);
    EXPECT_EQ(copied->getSize().y, 21);
    int x = 0, y = 0;
    TpTransformLayerTool::getInsertedImageOffsets(copied.get(), x, y, true);
    EXPECT_EQ((std::vector<int>{x, y}), (std::vector<int>{12, 30})) << "the paste returns to the origin";

    // Copy Merged records nothing: its paste is placed anew.
    TpCopiedImageInfoManager::instance()->clear();
    // The record is cleared first because the merged pixels may equal those of the plain copy,
    // whose origin would then be found and hide what this command records.
    rig.tool().onDeepCopy();
    const qo::Reference<ilVQMemoryImg> merged = TpClipboard::theOne().getImage();
    ASSERT_TRUE(merged);
    EXPECT_FALSE(TpCopiedImageInfoManager::instance()->getOffset(merged.get(), x, y));
}

// A copy while a transform preview runs over the layer takes the layer's
// pixels as they are without it, and leaves a preview running.
TEST(SelectNewCommands, CopyDuringATransformPreviewTakesTheLayersPixelsAndKeepsThePreview)
{
    Rig rig;
    rig.m_canvas.stroke(40);
    rig.rectangle({12, 30}, {30, 50});
    // An empty clipboard gives an empty vector, so a copy that failed cannot be mistaken for one
    // that took blank pixels.
    const auto copiedPixels = [] {
        const qo::Reference<ilVQMemoryImg> copied = TpClipboard::theOne().getImage();
        std::vector<std::uint32_t> pixels;
        if (copied) {
            const ilSize size = copied->getSize();
            pixels.resize(size_t(size.x * size.y));
            copied->getSubTile3D(0, 0, 0, size.x, size.y, 1, pixels.data(), 0, 0, 0, size.x, size.y, 1, nullptr);
        }
        return pixels;
    };
    rig.tool().onCopy();
    // The pixels copied with no preview running are the standard for the second copy.
    const std::vector<std::uint32_t> still = copiedPixels();
    ASSERT_FALSE(still.empty());

    TpDevuroToolManager::beginCurrentLayerProxy();
    ASSERT_TRUE(PaintCore.InProxy(-2));
    // The preview shows the layer shifted by (9, -7). A copy that read the shifted pixels through
    // the same selection would differ from the first one.
    LayerStackTransform moved;
    moved.m_offsetX = 9;
    moved.m_offsetY = -7;
    moved.RegenMatrix();
    PaintCore.ProxyXFormLayers(moved, 1, 1, -2);
    // Emptied so that the first copy's pixels cannot stand in for a second copy that did not
    // happen.
    QGuiApplication::clipboard()->clear();
    rig.tool().onCopy();
    EXPECT_EQ(copiedPixels(), still);
    EXPECT_TRUE(PaintCore.InProxy(-2)) << "the preview is begun again";
    // The copy leaves the preview running, so the test has to end it itself before the rig goes
    // away.
    PaintCore.EndProxy(-2);
}

TEST(SelectNewCommands, CutClearsOnlyWhatReachedTheClipboard)
{
    Rig rig;
    rig.m_canvas.stroke(40);
    const std::vector<std::uint32_t> before = Rig::layerPixels();
    // A cut clears the layer only after its copy has succeeded; with nothing selected the copy
    // fails, and the layer must stay as it is.
    rig.tool().onCut();
    EXPECT_EQ(Rig::layerPixels(), before) << "nothing selected: nothing copied, nothing cleared";
    rig.rectangle({20, 30}, {30, 50});
    rig.tool().onCut();
    EXPECT_NE(Rig::layerPixels(), before);
    const qo::Reference<ilVQMemoryImg> copied = TpClipboard::theOne().getImage();
    ASSERT_TRUE(copied);
    // Columns 20 to 30, both included, are 11 wide.
    EXPECT_EQ(copied->getSize().x, 11);
}

TEST(SelectNewCommands, CopyOfASelectionOffTheCanvasSaysItIsEmpty)
{
    Rig rig;
    qoString::IString message;
    // The failure is returned as false with its text in the argument, so the caller decides how to
    // show it.
    EXPECT_FALSE(rig.tool().copySelectionShallow(message));
    EXPECT_EQ(std::string(message.asUTF8()), "The current selection is empty, so cannot be copied.");
}

TEST(SelectNewRecording, RecordedValuesAreClampedAndBadPointsIgnored)
{
    Rig rig;
    TpSelectNew& tool = rig.tool();
    // Shape numbers are held to 0 to 5, so 9 becomes 5, the entire layer, and -3 becomes 0, the
    // rectangle. Modes are held to 0 to 2, so 7 becomes 2.
    tool.performChangeShapeType(9);
    EXPECT_EQ(tool.getShapeType(), TpSelectNew::kEntireLayer);
    tool.performChangeShapeType(-3);
    EXPECT_EQ(tool.getShapeType(), TpSelectNew::kRectangle);
    tool.performChangeOperationMode(7);
    EXPECT_EQ(tool.getOperationMode(), MaskImage::Subtract);
    tool.performChangeOperationMode(0);
    const float nan = std::nanf("");
    // A down at a point that is not a number starts no gesture, so the drag and the up that follow
    // have nothing to continue.
    tool.onDown(nan, 10);
    tool.onDrag(1e30f, nan);
    tool.onUp(nan, nan);
    EXPECT_FALSE(tool.isSelecting());
    EXPECT_EQ(Rig::selectedCount(), 0);
    // This gesture starts at a valid point and goes on to finite but huge ones. 1e30 does not fit
    // an int, so it has to be limited before it is used as a pixel position. What gets selected is
    // left open; only mask and engine must agree.
    tool.onDown(10, 10);
    tool.onDrag(1e30f, 1e30f);
    tool.onUp(1e30f, 1e30f);
    expectEngineFollowsMask();
}

// A stack's fingerprint without the layers' handles and numbered names,
// which differ from canvas to canvas.
std::string withoutIdentities(const StackFingerprint& fingerprint)
{
    // For example, "0x3f 'Layer-2'" becomes "'Layer'". The name has to consist of letters with an
    // optional number after a dash; other text stays as it is and is compared in full.
    return std::regex_replace(fingerprint.text, std::regex("0x[0-9a-f]+ '([A-Za-z]+)(-[0-9]+)?'"), "'$1'");
}

// Shapes in the three modes, a move by keys and Invert, recorded, saved,
// loaded and replayed on a clean document, give the same selection and
// layers.
TEST(SelectNewReplay, ARecordedSessionReplaysToTheSameSelection)
{
    // The clock, the pump and the folder are declared ahead of both rigs and so outlive them, and
    // the saved file is still there when the second rig loads it.
    ManualActionClock clock;
    StandInMessagePump pump;
    TestFolder folder;
    const std::string path = folder.file("selection.xml");
    // These results are kept outside the block, since the first rig is destroyed at its end; the
    // file is all that the replay gets from the live session.
    std::vector<std::uint8_t> live;
    StackFingerprint liveLayers;
    {
        Rig rig;
        qoPlaybackManager::instance()->startRecording();
        TpSelectNew& tool = rig.tool();
        rig.rectangle({10, 10}, {50, 40});
        // The key goes down before the shape is changed, so both the temporary mode and the change
        // of shape have to be recorded in the right order.
        tool.onStateKeyDown(9001);
        tool.setShapeType(TpSelectNew::kOval);
        rig.gesture({{70, 50}, {75, 55}, {82, 60}});
        tool.onStateKeyUp(9001);
        tool.setShapeType(TpSelectNew::kPolyline);
        tool.onStateKeyDown(9000);
        rig.click({20, 20});
        rig.click({45, 25});
        rig.click({30, 35});
        // The polyline is closed by a command and not by a click near its first point, so the
        // recording has to carry the commit as well.
        tool.commit();
        tool.onStateKeyUp(9000);
        tool.setShapeType(TpSelectNew::kLasso);
        // In replace mode, and starting outside what is selected so far, the lasso takes the place
        // of the earlier shapes. The arrow keys then move it three pixels as one move.
        rig.gesture({{60, 10}, {70, 12}, {72, 25}, {62, 28}, {60, 12}});
        for (int i = 0; i < 3; ++i)
            tool.onStateKeyDown(9006);
        tool.onStateKeyUp(9006);
        tool.onInvertSelection();
        // The tool is left while the recording still runs, so leaving it is part of the session.
        rig.tools().activateTool(0);
        qoPlaybackManager::instance()->stopRecording();
        live = Rig::maskBytes();
        liveLayers = rig.m_canvas.fingerprint();
        ASSERT_GT(Rig::selectedCount(), 0);
        // On failure the message carries the writer's own last error, which would otherwise be
        // lost once the assertion ends the test.
        ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(qoString::IString(path.c_str(), qoString::UTF8)))
            << qoActionIO::instance()->lastError().asUTF8();
    }
    Rig clean;
    clean.tools().activateTool(0);
    ASSERT_TRUE(qoActionIO::instance()->loadActionsFromFile(qoString::IString(path.c_str(), qoString::UTF8)));
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    playback.setPlaybackSpeed(10);
    qoPlaybackStats stats;
    EXPECT_TRUE(playback.playback(stats));
    // The playback manager is shared, so the speed is set back to 1 for whichever test comes next.
    playback.setPlaybackSpeed(1);
    // The tool's mask is brought in line with the engine before it is compared.
    clean.tool().DoCursor(0, 0);
    EXPECT_EQ(Rig::maskBytes(), live);
    expectEngineFollowsMask();
    EXPECT_EQ(withoutIdentities(clean.m_canvas.fingerprint()), withoutIdentities(liveLayers));
}

// Hostile "SelectNew" recordings: seeded mutations of kinds and values
// (shapes and modes out of range, tolerances 0 and 300, points that are not
// numbers or far beyond the canvas, offsets of 2^31), replayed on the tool,
// and a recording without its keys.  Nothing crashes or hangs, the tool's
// settings stay in range and the engine follows the mask.
TEST(SelectNewReplay, HostileRecordingsAreClampedOrIgnored)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Beside the values that are not finite there are ones just past a limit: 2147483648 is one
    // more than the largest 32-bit int, 256 and 300 exceed the tolerance's 255, and 9 exceeds the
    // last shape, 5.
    const std::vector<float> hostile = {std::nanf(""), inf, -inf, 1e30f, -1e30f, 2147483648.0f, -2147483648.0f,
                                        0, 9, 300, -1, 255, 256};
    for (unsigned seed : {1u, 2u, 3u}) {
        Rig rig;
        TpSelectNew& tool = rig.tool();
        // The generator's sequence is fixed by its seed, and the failure message names seed and
        // step, so a failing run can be repeated.
        std::mt19937 random(seed);
        // About one value in three is hostile. The others are whole numbers from -20 to 119, on
        // the 100 x 80 canvas or a little outside it, so real gestures also get under way between
        // the bad ones.
        auto value = [&]() {
            if (random() % 3 == 0)
                return hostile[random() % hostile.size()];
            return float(int(random() % 140) - 20);
        };
        // The action is made from an empty set of values. The unique pointer owns it, and the cast
        // pointer below only borrows it.
        std::unique_ptr<qoAction> bare(TpSelectActionNew::createInstance(nullptr, {}));
        auto* action = dynamic_cast<TpSelectActionNew*>(bare.get());
        ASSERT_TRUE(action) << "a recording without its keys still makes the action";
        for (int i = 0; i < 300; ++i) {
            const char kind = char(random() % 30);
            TpSelectEvent event(kind, value(), value());
            action->executeEvent(&event);
            // The settings are checked after every event and not just at the end, since a later
            // event could bring a bad value back into range.
            ASSERT_GE(int(tool.getShapeType()), 0) << "seed " << seed << " step " << i;
            ASSERT_LE(int(tool.getShapeType()), 5);
            ASSERT_GE(int(tool.getOperationMode()), 0);
            ASSERT_LE(int(tool.getOperationMode()), 2);
            ASSERT_GE(tool.getMagicWandTolerance(), 1);
            ASSERT_LE(tool.getMagicWandTolerance(), 255);
        }
        // The events can stop in the middle of a gesture or polyline, so the tool is ended and
        // brought in line before the masks are compared.
        tool.onEnd();
        tool.DoCursor(0, 0);
        expectEngineFollowsMask();
    }
}

// The shell's questions, through the program's adapters to the real tool.
TEST(SelectionToolsPortAdapter, AnswersFromTheSelectionTool)
{
    Rig rig;
    // The ports are looked up in the registry that the rig has just filled, so the rig must exist
    // first.
    SelectionToolsPort& port = tpPort<SelectionToolsPort>();
    ToolsPort& tools = tpPort<ToolsPort>();
    port.setShapeType(3);
    EXPECT_EQ(port.getShapeType(), 3);
    EXPECT_FALSE(port.isInProgressOfPolyline());
    EXPECT_FALSE(port.isRegionSelected());
    rig.click({10, 10});
    rig.click({60, 10});
    EXPECT_TRUE(port.isInProgressOfPolyline()) << "the Clear menu item is unavailable meanwhile";
    // An open polyline already counts as a region, although it has not been closed.
    EXPECT_TRUE(port.isRegionSelected());
    EXPECT_TRUE(port.deletePolylinePoint());
    // One of the two points is left by now. Cancelling drops it, so the next deletion has nothing
    // to take.
    port.cancelSelection();
    EXPECT_FALSE(port.isInProgressOfPolyline());
    EXPECT_FALSE(port.deletePolylinePoint()) << "Backspace goes on to Clear";

    port.onSelectAll();
    EXPECT_EQ(Rig::selectedCount(), 100 * 80);
    port.onInvertSelection();
    // Inverting a selection of the whole canvas leaves no pixel selected.
    EXPECT_EQ(Rig::selectedCount(), 0);
    port.onSelectAll();
    port.onDeselect();
    EXPECT_EQ(Rig::selectedCount(), 0);

    // Held keys reach the current tool.
    port.setShapeType(0);
    EXPECT_TRUE(tools.onStateKeyDown(9001));
    EXPECT_EQ(rig.tool().getOperationMode(), MaskImage::Add);
    EXPECT_TRUE(tools.onStateKeyUp(9001));
    EXPECT_EQ(rig.tool().getOperationMode(), MaskImage::Replace);

    rig.rectangle({10, 20}, {40, 50});
    port.onCrop();
    int x = 0, y = 0, w = 0, h = 0;
    PaintCore.GetCanvasBounds(x, y, w, h, -2);
    EXPECT_EQ((std::vector<int>{w, h}), (std::vector<int>{31, 31}));

    // The canvas is 31 by 31 after the crop, so this box from 5 to 20 still lies wholly on it.
    rig.rectangle({5, 5}, {20, 20});
    TpCopiedImageInfoManager::instance()->addInfo(1, 1, qoString::CString("copied"));
    port.forgetMaskSelection();
    EXPECT_FALSE(MaskImageManager::instance()->hasSelection()) << "a new or opened document";
    qo::Reference<ilVQMemoryImg> any(new ilVQMemoryImg(ilSize(1, 1, 1, 4), ilUChar, ilInterleaved));
    EXPECT_FALSE(TpCopiedImageInfoManager::instance()->getOffset(any.get(), x, y));

    // Escape with nothing pending gives the brush back.
    port.cancelSelection();
    // The earlier cancel had a polyline to drop and kept the tool, as the held keys in between
    // show. With nothing left to drop, the same call leaves the tool for the brush.
    EXPECT_EQ(tools.currentTool(), 0);
    EXPECT_FALSE(tools.onStateKeyDown(9001)) << "the brush takes no held keys";
}

TEST(SelectNewMoves, AClickInsideMovesNothingInOneStep)
{
    Rig rig;
    rig.rectangle({10, 10}, {30, 30});
    const std::vector<std::uint8_t> before = Rig::maskBytes();
    const int groups = rig.undo().getNumGroups(false);
    // The press and the lift are at the same point, so the offset is zero, yet an undo step is
    // still made and the group count rises by one.
    rig.click({20, 20});
    EXPECT_EQ(Rig::maskBytes(), before);
    EXPECT_EQ(rig.undo().getNumGroups(false), groups + 1);
    EXPECT_EQ(rig.lastGroup(), "Move");
}

// The options bar as a list of what was added, with the state the tool
// gives each item, whose clicks go back to its delegate.
class RecordingBar : public TpToolOptionsPanelController
{
public:
    // A regulator that keeps the range and value the tool sets.
    class Regulator : public TpToolOptionRegulator
    {
    public:
        // The maximum comes first in the parameters but last in the text: (255, 1) is kept as
        // "1..255".
        void setMaxMinValue(int max, int min) override { m_range = std::to_string(min) + ".." + std::to_string(max); }
        void setDefaultValue(int value) override { m_value = value; }
        void enable(bool) override {}
        void setUpdateHUD(bool) override {}
        void setHUDString(const qoString::IString&) override {}
        std::string m_range;
        int m_value = 0;
    };

    // The list is emptied before the delegate is told, so items that it adds in answer are kept.
    // The maps are not emptied, so the states of items from an earlier layout remain readable.
    void reset() override
    {
        m_items.clear();
        if (m_delegate)
            m_delegate->onReset();
    }
    void setDelegate(IToolOptionsPanelDelegate* delegate) override { m_delegate = delegate; }
    void addSeperator() override { m_items.push_back("-"); }
    void addToggleButton(unsigned id, const qoString::IString&, const qoString::IString&, bool on, int group,
                         const qoString::IString&) override
    {
        add(id, "toggle" + std::to_string(group), on);
    }
    void addToggleButton(unsigned id, const qoString::IString&, const qoString::IString&, const qoString::IString&,
                         const qoString::IString&, const qoString::IString&, bool on) override
    {
        add(id, "two-state", on);
    }
    void addButton(unsigned id, const qoString::IString&, const qoString::IString&) override { add(id, "button", false); }
    // The map owns the regulator and the caller gets a bare pointer. Adding the same id again
    // destroys the earlier regulator, so the older pointer must no longer be used.
    TpToolOptionRegulator* addRegulator(unsigned id, const qoString::IString&, const qoString::IString&) override
    {
        m_regulators[id] = std::make_unique<Regulator>();
        m_items.push_back(std::to_string(id) + ":regulator");
        m_pressed[id] = false;
        return m_regulators[id].get();
    }
    void setButtonPressed(unsigned id, bool pressed) override { m_pressed[id] = pressed; }
    void setItemEnabled(unsigned id, bool enabled) override { m_enabled[id] = enabled; }

    // A delegate must have been set before; unlike reset(), this does not check.
    void click(unsigned id) { m_delegate->onButtonClicked(id); }
    std::string ids() const
    {
        std::string out;
        // Each entry is cut at its colon, so "9:regulator" gives "9". A separator has no colon,
        // find() returns npos and "-" is kept whole.
        for (const std::string& item : m_items)
            out += (out.empty() ? "" : " ") + item.substr(0, item.find(':'));
        return out;
    }

    std::vector<std::string> m_items;
    // Reading an id that was never set adds it with the value false.
    std::map<unsigned, bool> m_pressed, m_enabled;
    std::map<unsigned, std::unique_ptr<Regulator>> m_regulators;
    IToolOptionsPanelDelegate* m_delegate = nullptr;

private:
    // Adding an item also sets its pressed state, which replaces what an earlier layout left under
    // the same id.
    void add(unsigned id, const std::string& kind, bool on)
    {
        m_items.push_back(std::to_string(id) + ":" + kind);
        m_pressed[id] = on;
    }
};

class OptionsRig : public Rig
{
public:
    OptionsRig()
    {
        // The base rig has already activated the selection tool by now, without this bar. Going to
        // the brush and back below makes the tool start again and fill it.
        TpToolOptionsPanelController::install(&m_bar);
        TpServiceRegistry::theOne().install<NetworkPort>(std::make_unique<FakeNetworkPort>(m_log));
        tools().activateTool(0);
        tools().activateTool(TpSelectNew::kToolId);
    }
    // The bar is taken out before m_bar is destroyed, and before the base destructor resets the
    // tools, so they cannot reach a bar that is gone.
    ~OptionsRig() { TpToolOptionsPanelController::install(nullptr); }
    RecordingBar m_bar;
    TpCallLog m_log;
};

TEST(SelectOptionsBar, ListsTheSelectionsItemsInOrder)
{
    OptionsRig rig;
    // The groups are the shapes 0 to 4, the wand's tolerance 9 and all-layers switch 10, the modes
    // 6 to 8, and the commands invert 11 and deselect 12. The ids do not follow the order on the
    // bar.
    EXPECT_EQ(rig.m_bar.ids(), "0 1 2 3 4 - 9 10 - 6 7 8 - 11 12");
    EXPECT_TRUE(rig.m_bar.m_pressed[0]) << "the rectangle";
    EXPECT_TRUE(rig.m_bar.m_pressed[6]) << "replace";
    EXPECT_EQ(rig.m_bar.m_regulators[9]->m_value, 32);
    EXPECT_EQ(rig.m_bar.m_regulators[9]->m_range, "1..255");
    EXPECT_FALSE(rig.m_bar.m_enabled[9]) << "the tolerance is the wand's";
    EXPECT_FALSE(rig.m_bar.m_enabled[11]) << "nothing to invert";
    EXPECT_FALSE(rig.m_bar.m_enabled[12]);
    // The tool is not activated again here, so the two commands are enabled by the change of the
    // selection itself.
    rig.rectangle({10, 10}, {40, 40});
    EXPECT_TRUE(rig.m_bar.m_enabled[11]);
    EXPECT_TRUE(rig.m_bar.m_enabled[12]);
    rig.tool().onStateKeyDown(9000);
    EXPECT_TRUE(rig.m_bar.m_pressed[8]) << "a held key's mode is shown";
    rig.tool().onStateKeyUp(9000);
    EXPECT_TRUE(rig.m_bar.m_pressed[6]);

    // A shape chosen by its command while the bar shows: the bar follows
    // the tool by itself.
    tpPort<SelectionToolsPort>().setShapeType(4);
    EXPECT_TRUE(rig.m_bar.m_pressed[4]) << "the wand";
    EXPECT_TRUE(rig.m_bar.m_enabled[9]) << "its tolerance";
    tpPort<SelectionToolsPort>().setShapeType(0);

    rig.tools().activateTool(0);
    // The mode is set before init(), which builds the item list from it. Both init() and exit()
    // are called directly while the brush is the current tool, so no activation takes part.
    rig.tool().setClassicMode(true);
    rig.tool().init();
    EXPECT_EQ(rig.m_bar.ids(), "0 2 5");
    rig.tool().onStateKeyDown(9000);
    EXPECT_EQ(rig.tool().getOperationMode(), MaskImage::Replace) << "held keys keep the mode in classic mode";
    // Leaving the tool ends classic mode by itself, with no call to switch it off.
    rig.tool().exit();
    EXPECT_FALSE(rig.tool().isInClassicMode());
}

TEST(SelectOptionsBar, ClicksReachTheToolAndAreReported)
{
    OptionsRig rig;
    TpSelectNew& tool = rig.tool();
    rig.m_bar.click(4);
    EXPECT_EQ(tool.getShapeType(), TpSelectNew::kMagicWand);
    EXPECT_TRUE(rig.m_bar.m_enabled[9]);
    EXPECT_TRUE(rig.m_bar.m_enabled[10]);
    // The two ends of the regulator's range must reach the tool unchanged.
    rig.m_bar.m_delegate->onRegulatorValueChanged(9, 1);
    EXPECT_EQ(tool.getMagicWandTolerance(), 1);
    rig.m_bar.m_delegate->onRegulatorValueChanged(9, 255);
    EXPECT_EQ(tool.getMagicWandTolerance(), 255);
    rig.m_bar.click(10);
    EXPECT_TRUE(tool.doesMagicWandUseAllLayers());
    rig.m_bar.click(7);
    EXPECT_EQ(tool.getOperationMode(), MaskImage::Add);
    rig.m_bar.click(0);
    EXPECT_FALSE(rig.m_bar.m_enabled[9]) << "the rectangle has no tolerance";
    // Replace is chosen again because the click on 7 had left the tool in Add.
    rig.m_bar.click(6);
    rig.rectangle({10, 10}, {40, 40});
    rig.m_bar.click(11);
    // The box from 10 to 40 has 31 * 31 = 961 pixels, which leaves 7039 of the 8000.
    EXPECT_EQ(Rig::selectedCount(), 100 * 80 - 31 * 31);
    rig.m_bar.click(12);
    EXPECT_EQ(Rig::selectedCount(), 0);
    EXPECT_FALSE(rig.m_bar.m_enabled[12]);
    // The click is reported like the others, but the shape stays the rectangle.
    rig.m_bar.click(5);
    EXPECT_EQ(tool.getShapeType(), TpSelectNew::kRectangle) << "the entire layer belongs to the transform";
    std::vector<std::string> reported;
    // Only the calls for selection events are kept, in click order. The two changes of the
    // tolerance do not appear among them.
    for (const std::string& call : rig.m_log.calls())
        if (call.find("selectEvent") != std::string::npos)
            reported.push_back(call);
    EXPECT_EQ(reported, (std::vector<std::string>{
                            "TpMixpanel::selectEvent(4)", "TpMixpanel::selectEvent(10)", "TpMixpanel::selectEvent(7)",
                            "TpMixpanel::selectEvent(0)", "TpMixpanel::selectEvent(6)", "TpMixpanel::selectEvent(11)",
                            "TpMixpanel::selectEvent(12)", "TpMixpanel::selectEvent(5)"}));
}

} // namespace

namespace {

// Stands for the quick transform tool (32), whose select phase the
// selection tool serves.
class StandInQuickTransform : public qoTool
{
public:
    using qoTool::qoTool;
    // This number is the id under which the test makes the tool current, so the two must stay the
    // same.
    unsigned getToolName() override { return 32; }
    const char* getToolNameString() const override { return "QuickTransformTool"; }
};

} // namespace

TEST(SelectOptionsBar, UnderTheQuickTransformClicksAreItsEvents)
{
    OptionsRig rig;
    rig.tools().addTool(std::make_unique<StandInQuickTransform>(&rig.tools()));
    rig.tools().activateMomentaryTool(32);
    rig.m_bar.click(1);
    rig.tools().deactivateMomentaryTool();
    rig.m_bar.click(2);
    std::vector<std::string> reported;
    for (const std::string& call : rig.m_log.calls())
        if (call.find("Event(") != std::string::npos)
            reported.push_back(call);
    EXPECT_EQ(reported, (std::vector<std::string>{"TpMixpanel::quickTransformEvent(1)", "TpMixpanel::selectEvent(2)"}));
}

TEST(SelectNew, TheShellSetsTheModeOnlyWhileTheToolIsActive)
{
    Rig rig;
    TpSelectionToolsPortAdapter port;
    // The rows run in order on one tool and build on each other. The third limits 7 to 2,
    // Subtract. In the fourth the brush is active, so mode 0 must be ignored and Subtract must
    // still be there.
    struct Case
    {
        int activeTool;
        int mode;
        MaskImage::EType expected;
    } cases[] = {
        {TpSelectNew::kToolId, 1, MaskImage::Add},     {TpSelectNew::kToolId, 2, MaskImage::Subtract},
        {TpSelectNew::kToolId, 7, MaskImage::Subtract}, {0, 0, MaskImage::Subtract},
        {TpSelectNew::kToolId, 0, MaskImage::Replace},
    };
    for (const Case& c : cases) {
        rig.tools().activateTool(unsigned(c.activeTool));
        port.setOperationMode(c.mode);
        EXPECT_EQ(TpSelectNew::find()->getOperationMode(), c.expected) << c.activeTool << " " << c.mode;
    }
}
