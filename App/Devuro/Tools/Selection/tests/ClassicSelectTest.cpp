// The classic rectangle, lasso and crop tools on a real engine canvas with
// the undo bridge: outlines from synthetic pen events, the lift into a
// floating selection and its commit, the puck's gestures with their
// readouts and limits, the near-selection test, and the undo of each step.

#include <gtest/gtest.h>


#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "LayerStack.h"
#include "ManualActionClock.h"
#include "ManualTimerClock.h"
#include "RunProgram.h"
#include "StackFingerprint.h"
#include "StandInMessagePump.h"
#include "TpClipboard.h"
#include "ilVQMemoryImg.h"
#include "qoActionIO.h"
#include "qoAlertMessage.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"
#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "RecordedActions.h"
#include "SelectionTestApplication.h"
#include "TpActionTypes.h"
#include "TpCoords.h"
#include "TpDevuroToolManager.h"
#include "TpEditPucks.h"
#include "TpEngineTimers.h"
#include "TpHeadlessRazereVivaController.h"
#include "RecordingCanvasView.h"
#include "TpCocoaLayerStackView.h"
#include "TpDrawImage.h"
#include "TpLSVBase.h"
#include "TpLassoSelect.h"
#include "TpPenEvent.h"
#include "TpRectCrop.h"
#include "TpRectSelect.h"
#include "TpRenderer.h"
#include "qoMacResourceManager.h"
#include "qoPathText.h"
#include "TpSelectState.h"
#include "TpSelectionToolsPortAdapter.h"
#include "TpServiceRegistry.h"
#include "TpToolsAdapters.h"
#include "TpToolsCanvasNeighbours.h"
#include "TpToolsOverlayTools.h"
#include "TpXFormSelection.h"
#include "ViewerParms.h"
#include "UndoCanvas.h"
#include "ilSmartImage.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

constexpr int kWidth = 200, kHeight = 160;

struct P
{
    float x, y;
};

// A 200 x 160 document, its layer striped (a colour per column), with the
// tools registered and a classic tool active, shown at the zoom asked.
class Rig
{
public:
    explicit Rig(unsigned toolId = TpRectSelect::kToolId, float zoom = 1)
    {
        selectionTestApplication();
        TpDevuroToolManager::resetForTests();
        registerToolsAdapters(TpServiceRegistry::theOne());
        m_view.setDocument(&m_canvas.document(), false, false);
        PaintCore.GetLayerStack(m_canvas.stack())->SetVirtualFrameBuffer(m_frame.data(), kWidth, kHeight);
        if (zoom != 1) {
            LayerStackTransform view;
            view.m_scaleX = view.m_scaleY = zoom;
            view.RegenMatrix();
            PaintCore.SetLayerStackTransform(view, m_canvas.stack());
        }
        std::vector<std::uint32_t> pixels(size_t(kWidth) * kHeight);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = 0xff000000u | std::uint32_t(i % kWidth) * 0x010301u;
        int x = 0, y = 0;
        PaintCore.GetRawLayerImage(x, y, PaintCore.GetLayerHandle(-2, -2, true), -2)
            ->setSubTile3D(-x, -y, 0, kWidth, kHeight, 1, pixels.data(), -x, -y, 0, kWidth, kHeight, 1, nullptr);
        TpLassoSelect::resetLastPoint();
        sBase = PaintCore.GetCurrentLayer(-2);
        tools().activateTool(toolId);
        m_toolId = toolId;
    }
    ~Rig()
    {
        TpDevuroToolManager::resetForTests();
        TpServiceRegistry::theOne().clear();
        destroyRecordedActions();
    }

    TpDevuroToolManager& tools() { return *TpDevuroToolManager::instance(); }
    TpSelect& tool() { return *dynamic_cast<TpSelect*>(tools().getTool(m_toolId)); }
    qoUndo::Manager& undo() { return m_canvas.manager(); }

    static TpPenEvent pen(P screen)
    {
        return TpPenEvent(screen.x, screen.y, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputStylus, 1);
    }
    static P screen(P canvas)
    {
        TpCoords::convertToScreenCoords(canvas.x, canvas.y);
        return canvas;
    }
    // A pen gesture through canvas points: down at the first, up at the last.
    void gesture(std::vector<P> canvasPoints)
    {
        tool().onHandleDeferPenDown(pen(screen(canvasPoints.front())));
        for (size_t i = 1; i < canvasPoints.size(); ++i)
            tool().onHandleDeferPenDrag(pen(screen(canvasPoints[i])));
        tool().onHandleDeferPenUp(pen(screen(canvasPoints.back())));
    }
    void rectangle(P from, P to) { gesture({from, {(from.x + to.x) / 2, (from.y + to.y) / 2}, to}); }
    // The pen in the air at a canvas point, as the view reports it.
    void hover(P canvas) { tools().sigPenMoveInAir.send(pen(screen(canvas))); }
    // The pen hovering at a canvas point (the puck shows over the selection),
    // then on the puck's area and dragged through the points.
    void puckDrag(int area, std::vector<P> canvasPoints)
    {
        tool().onDrag(screen(canvasPoints.front()).x, screen(canvasPoints.front()).y);
        TpPuck& puck = tool().state() == TpSelect::kFloating ? static_cast<TpPuck&>(tool().transformPuck())
                                                              : tool().selectionPuck();
        ASSERT_TRUE(puck.isActive());
        puck.setHighlightArea(area);
        gesture(canvasPoints);
    }

    // The index of the painted layer; the floating one is above it.
    static int base() { return sBase; }
    // The painted layer's pixels over the canvas, row by row.
    static std::vector<std::uint32_t> layerPixels(int above = 0)
    {
        const int index = sBase + above;
        std::vector<std::uint32_t> pixels(size_t(kWidth) * kHeight, 0);
        int x = 0, y = 0;
        if (ilSmartImage* layer = PaintCore.GetRawLayerImage(x, y, PaintCore.GetLayerHandle(index, -2, true), -2))
            layer->getSubTile3D(-x, -y, 0, kWidth, kHeight, 1, pixels.data(), -x, -y, 0, kWidth, kHeight, 1,
                                nullptr);
        return pixels;
    }
    static int layerCount() { return PaintCore.GetLayerCount(-2, true); }
    std::string lastGroup() { return undo().getGroup(-1) ? undo().getGroup(-1)->getName() : ""; }

    UndoCanvas m_canvas{kWidth, kHeight};
    std::vector<unsigned int> m_frame = std::vector<unsigned int>(size_t(kWidth) * kHeight, 0);
    TpHeadlessRazereVivaController m_view{kWidth, kHeight};
    unsigned m_toolId = 0;
    static int sBase;
};

int Rig::sBase = 0;

// Where the layer is not the one before with the box (40 x 30 at 20, 20)
// moved 5 pixels right: the moved pixels exactly over the box moved, the
// strip it left cleared and the rest as it was; the lifted box's edge
// pixels, which the mask selects in part, are not judged.  "" when it is.
std::string notMovedRight(const std::vector<std::uint32_t>& got, const std::vector<std::uint32_t>& before)
{
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inRows = y >= 20 && y < 50;
            std::uint32_t want = before[size_t(y) * kWidth + size_t(x)];
            if (inRows && x >= 25 && x < 65)
                want = before[size_t(y) * kWidth + size_t(x - 5)];
            else if (inRows && y > 20 && x > 20 && x < 25)
                want = 0;
            else if (x >= 20 && x <= 60 && y >= 20 && y <= 50)
                continue;
            if (got[size_t(y) * kWidth + size_t(x)] != want)
                return std::to_string(x) + ", " + std::to_string(y) + ": " +
                       std::to_string(got[size_t(y) * kWidth + size_t(x)]) + " not " + std::to_string(want);
        }
    return "";
}

} // namespace

TEST(ClassicRectSelect, TheOutlineIsTheDraggedRectangleAndLiftsIntoAFloatingLayer)
{
    Rig rig;
    TpSelect& tool = rig.tool();
    rig.rectangle({10, 10}, {4, 30});
    int count = 0;
    const LassoPt* points = tool.points(count);
    ASSERT_EQ(count, 4);
    const std::vector<std::vector<float>> expected{{10, 10}, {4, 10}, {4, 30}, {10, 30}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((std::vector<float>{points[i].x, points[i].y}), expected[size_t(i)]) << i;
    const ilTile r = tool.region();
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.nx, r.ny}), (std::vector<int>{4, 10, 6, 20}));
    EXPECT_EQ(tool.state(), TpSelect::kFloating);
    EXPECT_TRUE(tool.isReadyToXform());
    EXPECT_EQ(Rig::layerCount(), 2);
    EXPECT_EQ(rig.lastGroup(), "Drag");
}

TEST(ClassicRectSelect, TheShellSeesTheDragWhileTheOutlineIsDrawn)
{
    Rig rig;
    TpSelectionToolsPortAdapter port;
    const P from = Rig::screen({20, 20}), to = Rig::screen({60, 50});
    rig.tool().onHandleDeferPenDown(Rig::pen(from));
    rig.tool().onHandleDeferPenDrag(Rig::pen(to));
    EXPECT_TRUE(port.isSelectDragging());
    rig.tool().onHandleDeferPenUp(Rig::pen(to));
    EXPECT_FALSE(port.isSelectDragging());
    // Not while another tool is active.
    rig.tools().activateTool(0);
    EXPECT_FALSE(port.isSelectDragging());
}

TEST(ClassicRectSelect, SelectionsOfAtMost64ScreenPixelsAreDropped)
{
    // The points' box (a pixel wider than the drag) of 8 x 8 is dropped,
    // 9 x 8 kept; at zoom 2 the box dropped at zoom 1 is 16 x 16 on screen.
    struct Case
    {
        float zoom;
        P to;
        int state;
    };
    for (const Case& c : {Case{1, {27, 27}, TpSelect::kNone}, Case{1, {28, 27}, TpSelect::kFloating},
                          Case{2, {27, 27}, TpSelect::kFloating}}) {
        Rig rig(TpRectSelect::kToolId, c.zoom);
        rig.rectangle({20, 20}, c.to);
        EXPECT_EQ(rig.tool().state(), c.state) << c.zoom << " " << c.to.x;
        EXPECT_EQ(Rig::layerCount(), c.state == TpSelect::kNone ? 1 : 2);
    }
}

TEST(ClassicRectSelect, LiftAndCommitLeaveTheLayerAsItWasAndUndoRestoresIt)
{
    Rig rig;
    TpSelect& tool = rig.tool();
    const std::vector<std::uint32_t> before = Rig::layerPixels();
    rig.rectangle({20, 20}, {60, 50});
    ASSERT_EQ(tool.state(), TpSelect::kFloating);
    // The lifted area is cleared from the layer below the floating one.
    EXPECT_EQ(Rig::layerPixels()[size_t(30) * kWidth + 30], 0u);
    tool.BakeDown(true);
    EXPECT_EQ(rig.lastGroup(), "Commit");
    EXPECT_EQ(tool.state(), TpSelect::kNone);
    EXPECT_EQ(Rig::layerCount(), 1);
    EXPECT_EQ(Rig::layerPixels(), before);
    EXPECT_FALSE(PaintCore.InProxy(-2));

    // Undo the commit: floating again; undo the lift: the layer as it was.
    ASSERT_TRUE(rig.undo().undoIt(nullptr));
    EXPECT_EQ(Rig::layerCount(), 2);
    EXPECT_EQ(tool.state(), TpSelect::kFloating);
    ASSERT_TRUE(rig.undo().undoIt(nullptr));
    EXPECT_EQ(Rig::layerCount(), 1);
    EXPECT_EQ(tool.state(), TpSelect::kNone);
    EXPECT_EQ(Rig::layerPixels(), before);
    ASSERT_TRUE(rig.undo().doIt(nullptr));
    EXPECT_EQ(tool.state(), TpSelect::kFloating);
    EXPECT_EQ(Rig::layerCount(), 2);
}

TEST(ClassicRectSelect, AMoveOnThePuckShiftsTheCommittedPixels)
{
    // Also on a layer shown at half opacity: the commit keeps what was
    // shown, the layer its opacity and the moved pixels their values.
    for (const float opacity : {1.0f, 0.5f}) {
        Rig rig;
        TpSelect& tool = rig.tool();
        PaintCore.SetLayerOpacity(opacity, Rig::base(), -2);
        const std::vector<std::uint32_t> before = Rig::layerPixels();
        rig.rectangle({20, 20}, {60, 50});
        rig.puckDrag(TpTransformPuck::kMoveArea, {{40, 30}, {42, 30}, {45, 30}});
        EXPECT_EQ(rig.lastGroup(), "Drag") << opacity;
        EXPECT_EQ(tool.region().x, 25) << opacity;
        EXPECT_EQ(tool.state(), TpSelect::kFloating);
        EXPECT_FLOAT_EQ(PaintCore.GetLayerOpacity(Rig::base() + 1, -2), opacity);
        tool.BakeDown(true);
        EXPECT_EQ(Rig::layerCount(), 1);
        EXPECT_FLOAT_EQ(PaintCore.GetLayerOpacity(Rig::base(), -2), opacity);
        EXPECT_EQ(notMovedRight(Rig::layerPixels(), before), "") << opacity;

        // Undo of the commit and of the move puts the floating pixels back
        // where they were lifted; undo of the lift, the layer.
        ASSERT_TRUE(rig.undo().undoIt(nullptr));
        ASSERT_TRUE(rig.undo().undoIt(nullptr));
        EXPECT_EQ(tool.region().x, 20);
        EXPECT_EQ(tool.state(), TpSelect::kFloating);
        ASSERT_TRUE(rig.undo().undoIt(nullptr));
        EXPECT_EQ(Rig::layerPixels(), before) << opacity;
        EXPECT_FLOAT_EQ(PaintCore.GetLayerOpacity(Rig::base(), -2), opacity);
    }
}

TEST(ClassicRectSelect, APenDownOnThePuckOverTheToolRingMakesNoGesture)
{
    Rig rig;
    TpSelect& tool = rig.tool();
    rig.rectangle({20, 20}, {60, 50});
    rig.puckDrag(TpPuck::kNoArea, {{40, 30}, {45, 35}, {50, 40}});
    EXPECT_EQ(tool.gesture(), nullptr);
    EXPECT_EQ(tool.state(), TpSelect::kFloating);
    EXPECT_EQ(tool.region().x, 20);
    EXPECT_EQ(Rig::layerCount(), 2);
}

// The right button opens the marking menu unless the active classic tool
// holds a floating selection, which it is ready to transform.
TEST(ClassicRectSelect, AFloatingSelectionKeepsTheRightButtonsMenuShut)
{
    Rig rig;
    EXPECT_TRUE(rig.m_view.shouldHandleRightMouseDown()) << "no selection yet";
    rig.rectangle({20, 20}, {60, 50});
    ASSERT_EQ(rig.tool().state(), TpSelect::kFloating);
    EXPECT_FALSE(rig.m_view.shouldHandleRightMouseDown()) << "floating";
    rig.tools().exitProblemModes(true);
    EXPECT_TRUE(rig.m_view.shouldHandleRightMouseDown()) << "committed";
    rig.rectangle({20, 20}, {60, 50});
    rig.tools().activateTool(0);
    EXPECT_TRUE(rig.m_view.shouldHandleRightMouseDown()) << "the brush after a selection";
}

TEST(ClassicRectSelect, ExitCommitsTheFloatingPixels)
{
    Rig rig;
    const std::vector<std::uint32_t> before = Rig::layerPixels();
    rig.rectangle({20, 20}, {60, 50});
    rig.puckDrag(TpTransformPuck::kMoveArea, {{40, 30}, {45, 30}});
    rig.tools().activateTool(TpLassoSelect::kToolId);
    EXPECT_EQ(Rig::layerCount(), 1);
    EXPECT_EQ(notMovedRight(Rig::layerPixels(), before), "");
    EXPECT_EQ(rig.lastGroup(), "Commit");
    ASSERT_TRUE(rig.undo().undoIt(nullptr));
    EXPECT_EQ(Rig::layerCount(), 2);
    EXPECT_EQ(dynamic_cast<TpSelect&>(*rig.tools().getTool(TpRectSelect::kToolId)).state(), TpSelect::kFloating);
}

TEST(ClassicRectSelect, TheManagersBakeDownCommitsOrCancelsTheFloatingPixels)
{
    for (const bool commit : {true, false}) {
        Rig rig;
        const std::vector<std::uint32_t> before = Rig::layerPixels();
        rig.rectangle({20, 20}, {60, 50});
        rig.puckDrag(TpTransformPuck::kMoveArea, {{40, 30}, {45, 30}});
        rig.tools().exitProblemModes(commit);
        EXPECT_EQ(rig.tool().state(), TpSelect::kNone) << commit;
        EXPECT_EQ(Rig::layerCount(), 1) << commit;
        EXPECT_EQ(rig.lastGroup(), "Commit") << commit;
        // A cancel puts the pixels back where they were lifted.
        if (commit)
            EXPECT_EQ(notMovedRight(Rig::layerPixels(), before), "");
        else
            EXPECT_EQ(Rig::layerPixels(), before);
    }
}

TEST(ClassicLassoSelect, TheRegionGrowsWithThePenAndThePointsAreCapped)
{
    Rig rig(TpLassoSelect::kToolId);
    TpSelect& tool = rig.tool();
    tool.setLiftMode(false);
    rig.gesture({{100, 100}, {50, 100}, {50, 140}, {100, 140}});
    const ilTile r = tool.region();
    EXPECT_EQ(r.x, 50);
    EXPECT_EQ(r.nx, 51);
    EXPECT_EQ(tool.state(), TpSelect::kMarquee);

    // A long stroke stops at 16,382 points.
    tool.onDown(10, 10);
    for (int i = 0; i < 20000; ++i)
        tool.onDrag(10 + float(i % 180), 10 + float(i / 180));
    int count = 0;
    tool.points(count);
    EXPECT_EQ(count, TpLassoSelect::kMaxLassoPoints);
}

TEST(ClassicLassoSelect, ALiftedLassoTakesTheBoxOfItsPixels)
{
    Rig rig(TpLassoSelect::kToolId);
    TpSelect& tool = rig.tool();
    const std::vector<std::uint32_t> before = Rig::layerPixels();
    rig.gesture({{20, 20}, {80, 20}, {80, 60}, {20, 60}, {20, 21}});
    ASSERT_EQ(tool.state(), TpSelect::kFloating);
    const ilTile r = tool.region();
    EXPECT_NEAR(r.x, 20, 2);
    EXPECT_NEAR(r.nx, 60, 3);
    EXPECT_EQ(Rig::layerPixels(0)[size_t(40) * kWidth + 50], 0u);
    tool.BakeDown(true);
    EXPECT_EQ(Rig::layerPixels(), before);
}

TEST(ClassicSelectHitTest, NearTheSelectionReachesFurtherAlongTheAxesThanDiagonally)
{
    // At zoom 2: 32 canvas pixels along the axes, 23 diagonally.
    Rig rig(TpRectSelect::kToolId, 2);
    TpSelect& tool = rig.tool();
    tool.setLiftMode(false);
    rig.rectangle({20, 20}, {40, 40});
    ASSERT_EQ(tool.state(), TpSelect::kMarquee);
    const float right = 39, bottom = 39;
    EXPECT_TRUE(tool.inSelection(right + 32, 30));
    EXPECT_FALSE(tool.inSelection(right + 33, 30));
    EXPECT_TRUE(tool.inSelection(30, bottom + 32));
    EXPECT_TRUE(tool.inSelection(right + 23, bottom + 23));
    EXPECT_FALSE(tool.inSelection(right + 24, bottom + 24));
}

TEST(ClassicSelectGestures, TheUniformScaleFollowsThePenWithinItsLimits)
{
    Rig rig;
    TpSelect& tool = rig.tool();
    tool.setLiftMode(false);
    rig.rectangle({50, 50}, {100, 100});
    struct Case
    {
        float dx;
        float factor;
        std::string shown;
    };
    // 1.005 to the 100th; 400 % at most, 10 % at least.
    for (const Case& c : {Case{100, 1.647f, "165%"}, Case{600, 4, "400%"}, Case{-800, 0.1f, "10%"}}) {
        TpXFormScaleSelection scale(&tool, TpXFormSelection::kUniformScale);
        scale.OnDown(300, 300);
        scale.OnDrag(300 + c.dx, 300);
        EXPECT_NEAR(scale.scaleX(), c.factor, 0.001) << c.dx;
        EXPECT_NEAR(scale.scaleY(), c.factor, 0.001) << c.dx;
        EXPECT_EQ(std::string(scale.readout().asUTF8()), c.shown);
        scale.OnUp(0, 0);
    }

    // A saved region 2000 x 1000 stops at 6400 / 2000.
    TpSelectState wide;
    const LassoPt corners[4] = {{0, 0}, {1999, 0}, {1999, 999}, {0, 999}};
    wide.setPts(corners, 4);
    wide.setState(TpSelect::kMarquee);
    wide.calculateBoundingRegion();
    tool.setSelectState(wide);
    TpXFormScaleSelection scale(&tool, TpXFormSelection::kUniformScale);
    scale.OnDown(0, 0);
    scale.OnDrag(400, 0);
    EXPECT_FLOAT_EQ(scale.scaleX(), 3.2f);
}

TEST(ClassicSelectGestures, TheTurnSnapsToQuarterTurnsAndIgnoresThePivot)
{
    Rig rig;
    TpSelect& tool = rig.tool();
    tool.setLiftMode(false);
    rig.rectangle({50, 50}, {100, 100});
    TpXFormRotateSelection rotate(&tool);
    // The pivot is the middle of the points' box, 51 pixels a side; the pen
    // goes down 50 canvas pixels below it, at angle 0.
    const P down = Rig::screen({75.5f, 125.5f});
    rotate.OnDown(down.x, down.y);
    ASSERT_FLOAT_EQ(rotate.pivotX(), 75.5f);
    const auto turnTo = [&](double degrees) {
        const double r = degrees * 3.14159265358979323846 / 180;
        rotate.calcNewAngle(float(75.5 - 50 * std::sin(r)), float(75.5 + 50 * std::cos(r)));
    };
    turnTo(0.6);
    EXPECT_EQ(rotate.angle(), 0);
    EXPECT_EQ(std::string(rotate.readout().asUTF8()), "0\u00b0");
    turnTo(-89.5);
    EXPECT_EQ(rotate.angle(), 270);
    turnTo(89.5);
    EXPECT_EQ(rotate.angle(), 90);
    EXPECT_EQ(std::string(rotate.readout().asUTF8()), "-90\u00b0");
    // Within 5 pixels of the pivot the pen adds no angle.
    rotate.calcNewAngle(77.5f, 74.5f);
    EXPECT_EQ(rotate.angle(), 360);
    rotate.OnUp(0, 0);
}

// The turn's pivot marker: centred on the pivot over everything in the view
// from pen down to pen up, and gone with a gesture dropped before its pen up.
TEST(ClassicSelectGestures, TheTurnShowsThePivotMarkerUntilThePenLifts)
{
    Rig rig;
    TpSelect& tool = rig.tool();
    tool.setLiftMode(false);
    rig.rectangle({50, 50}, {100, 100});
    RecordingCanvasView canvasView(kWidth, kHeight);
    ViewerParms parms;
    parms.m_nativeView = static_cast<TpNativeCanvasView*>(&canvasView);
    const qo::Reference<TpCocoaLayerStackView> view(new TpCocoaLayerStackView(0, parms));
    TpLSVBase* viewer = view.get();
    rig.m_view.m_viewer = viewer;
    const auto shows = [&](ilVQMemoryImg* image) {
        TpLSVBase::Offset at;
        ilTile bounds;
        float opacity = 0;
        int z = 0;
        return image && viewer->getManipOverlayInformation(image, at, bounds, opacity, z);
    };
    for (bool lifted : {true, false}) {
        SCOPED_TRACE(lifted ? "pen lifted" : "gesture dropped");
        auto rotate = std::make_unique<TpXFormRotateSelection>(&tool);
        const P down = Rig::screen({75.5f, 125.5f});
        rotate->OnDown(down.x, down.y);
        ilVQMemoryImg* marker = rotate->pivotMarker();
        ASSERT_NE(marker, nullptr);
        ASSERT_EQ(marker->getWidth(), 16);
        ASSERT_EQ(marker->getHeight(), 16);
        TpLSVBase::Offset at;
        ilTile bounds;
        float opacity = 0;
        int z = 0;
        ASSERT_TRUE(viewer->getManipOverlayInformation(marker, at, bounds, opacity, z));
        const P pivot = Rig::screen({rotate->pivotX(), rotate->pivotY()});
        EXPECT_EQ(at.x, int(pivot.x - 1) - 8);
        EXPECT_EQ(at.y, int(pivot.y - 1) - 8);
        EXPECT_EQ(opacity, 1.0f);
        for (int i = 0; const TpLSVBase::OverlayInfo* other = viewer->overlayAt(i); ++i)
            EXPECT_LE(other->m_z, z) << i;
        // Transparent corners, a black centre, and white and black rings
        // (premultiplied: white has its colour equal to its alpha).
        std::vector<std::uint8_t> rgba(16 * 16 * 4);
        ASSERT_EQ(marker->getSubTile3D(0, 0, 0, 16, 16, 1, rgba.data(), 0, 0, 0, 16, 16, 1, nullptr), ilOKAY);
        const auto pixel = [&](int x, int y) { return &rgba[size_t(y * 16 + x) * 4]; };
        EXPECT_EQ(pixel(0, 0)[3], 0);
        EXPECT_EQ(pixel(15, 15)[3], 0);
        int white = 0, black = 0;
        for (int i = 0; i < 256; ++i) {
            const std::uint8_t* p = &rgba[size_t(i) * 4];
            white += p[3] > 150 && p[0] + 4 >= p[3] && p[1] + 4 >= p[3] && p[2] + 4 >= p[3];
            black += p[3] > 150 && p[0] < 30 && p[1] < 30 && p[2] < 30;
        }
        EXPECT_GT(white, 8);
        EXPECT_GT(black, 8);
        EXPECT_LT(std::min({pixel(7, 7)[0], pixel(8, 7)[0], pixel(7, 8)[0], pixel(8, 8)[0]}), 60);

        const qo::Reference<ilVQMemoryImg> kept(marker);
        if (lifted) {
            rotate->OnUp(down.x, down.y);
            EXPECT_EQ(rotate->pivotMarker(), nullptr);
            EXPECT_FALSE(shows(kept.get()));
        }
        rotate.reset();
        EXPECT_FALSE(shows(kept.get()));
    }
    rig.m_view.m_viewer = nullptr;
}

TEST(ClassicSelectGestures, AResizeOntoTheOppositeEdgeStaysFiniteAndUndoes)
{
    Rig rig;
    TpSelect& tool = rig.tool();
    tool.setLiftMode(false);
    rig.rectangle({50, 50}, {100, 100});
    const std::unique_ptr<TpSelectState> before = tool.getSelectState();
    // The right edge dragged onto the left one, then past it.
    for (const float to : {50.0f, 20.0f}) {
        TpXFormResizeSelection resize(&tool, TpXFormSelection::kResizeRight);
        resize.setPivot();
        resize.OnDown(Rig::screen({100, 75}).x, Rig::screen({100, 75}).y);
        resize.OnDrag(Rig::screen({to, 75}).x, Rig::screen({to, 75}).y);
        EXPECT_TRUE(std::isfinite(1 / resize.scaleX())) << to;
        EXPECT_NE(resize.scaleX(), 0) << to;
        resize.OnUp(0, 0);
        resize.generateUndoCommand(nullptr);
        TpXFormMatrix current, inverse;
        tool.getXForm(current, inverse);
        for (float v : {current.a, inverse.a, inverse.tx})
            EXPECT_TRUE(std::isfinite(v)) << to;
        tool.setSelectState(*before);
    }
}

namespace {

std::string withoutIdentities(const StackFingerprint& fingerprint)
{
    return std::regex_replace(fingerprint.text, std::regex("0x[0-9a-f]+ '([A-Za-z]+)(-[0-9]+)?'"), "'$1'");
}

} // namespace

// A lift, a move, a scale and a turn on the puck and the bake-down of a
// rectangle, then a lasso's lift, move and bake-down, recorded, saved,
// loaded and replayed on a clean document, give the same layers.
TEST(ClassicSelectReplay, RecordedSessionsReplayToTheSameLayers)
{
    ManualActionClock clock;
    StandInMessagePump pump;
    TestFolder folder;
    const std::string path = folder.file("classic.xml");
    StackFingerprint live;
    std::vector<std::uint32_t> livePixels;
    {
        Rig rig;
        qoPlaybackManager::instance()->startRecording();
        rig.rectangle({20, 20}, {60, 50});
        // The puck comes up over the selection under the pen; 55 view
        // pixels right of its centre is the outer ring (move), 35 the middle
        // ring (turn), the centre scales.
        rig.hover({40, 35});
        rig.hover({95, 35});
        rig.gesture({{95, 35}, {100, 36}, {105, 38}});
        rig.hover({60, 40});
        rig.gesture({{60, 40}, {70, 45}, {80, 50}});
        rig.hover({50, 40});
        rig.hover({85, 40});
        rig.gesture({{85, 40}, {85, 50}, {80, 60}});
        rig.tools().activateTool(TpLassoSelect::kToolId);
        rig.m_toolId = TpLassoSelect::kToolId;
        rig.gesture({{120, 100}, {160, 100}, {160, 140}, {120, 140}, {120, 101}});
        rig.hover({140, 120});
        rig.hover({195, 120});
        rig.gesture({{195, 120}, {190, 110}, {185, 100}});
        rig.tools().activateTool(0);
        qoPlaybackManager::instance()->stopRecording();
        live = rig.m_canvas.fingerprint();
        // Each lift, gesture and commit one step.
        std::vector<std::string> names;
        for (const std::string& group : rig.m_canvas.groups())
            names.push_back(group.substr(0, group.find(':')));
        EXPECT_EQ(names, (std::vector<std::string>{"Drag", "Drag", "Drag", "Drag", "Commit", "Drag", "Drag", "Commit"}));
        livePixels = Rig::layerPixels();
        ASSERT_EQ(Rig::layerCount(), 1);
        ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(qoString::IString(path.c_str(), qoString::UTF8)))
            << qoActionIO::instance()->lastError().asUTF8();
    }
    Rig clean(0);
    const std::vector<std::uint32_t> before = Rig::layerPixels();
    ASSERT_NE(before, livePixels);
    ASSERT_TRUE(qoActionIO::instance()->loadActionsFromFile(qoString::IString(path.c_str(), qoString::UTF8)));
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    playback.setPlaybackSpeed(10);
    qoPlaybackStats stats;
    EXPECT_TRUE(playback.playback(stats));
    playback.setPlaybackSpeed(1);
    EXPECT_EQ(Rig::layerCount(), 1);
    EXPECT_EQ(Rig::layerPixels(), livePixels);
    EXPECT_EQ(withoutIdentities(clean.m_canvas.fingerprint()), withoutIdentities(live));
}

namespace {

// Answers every alert with its first button and keeps its title.
class RecordingPresenter : public qoAlertMessage::Presenter
{
public:
    RecordingPresenter() : m_was(qoAlertMessage::setPresenter(this)) {}
    ~RecordingPresenter() override { qoAlertMessage::setPresenter(m_was); }
    int present(const qoAlertMessage::Alert& alert) override
    {
        shown.push_back(alert.messageText.asUTF8());
        return 0;
    }
    std::vector<std::string> shown;

private:
    qoAlertMessage::Presenter* m_was;
};

qo::Reference<ilVQMemoryImg> image(int w, int h, int channels, std::uint8_t value)
{
    qo::Reference<ilVQMemoryImg> made(new ilVQMemoryImg(ilSize(w, h, 1, channels), ilUChar, ilInterleaved));
    std::fill(made->getData(), made->getData() + size_t(w) * size_t(h) * size_t(channels), value);
    return made;
}

std::vector<int> box(const ilTile& t) { return {t.x, t.y, t.nx, t.ny}; }

} // namespace

TEST(ClassicSelectEdits, SelectAllFloatsTheWholeCanvasInOneStep)
{
    Rig rig;
    TpSelect& tool = rig.tool();
    const std::vector<std::uint32_t> before = Rig::layerPixels();
    tool.performSelectAll();
    EXPECT_EQ(rig.lastGroup(), "SelectAll");
    EXPECT_EQ(tool.state(), TpSelect::kFloating);
    EXPECT_EQ(box(tool.region()), (std::vector<int>{0, 0, kWidth, kHeight}));
    int count = 0;
    const LassoPt* points = tool.points(count);
    ASSERT_EQ(count, 4);
    EXPECT_EQ((std::vector<float>{points[0].x, points[0].y, points[2].x, points[2].y}),
              (std::vector<float>{0, float(kHeight), float(kWidth), 0}));
    ASSERT_TRUE(rig.undo().undoIt(nullptr));
    EXPECT_EQ(tool.state(), TpSelect::kNone);
    EXPECT_EQ(Rig::layerCount(), 1);
    EXPECT_EQ(Rig::layerPixels(), before);
}

TEST(ClassicSelectEdits, SelectAllAndPasteOverAMarqueeLeaveTheLayerBelowAlone)
{
    Rig rig;
    TpSelect& tool = rig.tool();
    // The painted layer below a new, empty, current layer.
    ASSERT_TRUE(PaintCore.AddLayer(nullptr, nullptr, false, false, false, -2, false, 0, 0, -2, true, false, false,
                                   nullptr, true));
    const std::vector<std::uint32_t> below = Rig::layerPixels();
    tool.setLiftMode(false);
    rig.rectangle({20, 20}, {60, 50});
    ASSERT_EQ(tool.state(), TpSelect::kMarquee);
    tool.performSelectAll();
    EXPECT_EQ(Rig::layerPixels(), below);
    tool.BakeDown(true);
    tool.setLiftMode(false);
    rig.rectangle({20, 20}, {60, 50});
    tool.performPaste(image(30, 20, 4, 0xff).get());
    EXPECT_EQ(tool.state(), TpSelect::kFloating);
    EXPECT_EQ(Rig::layerPixels(), below);
    EXPECT_EQ(Rig::layerCount(), 3);
}

TEST(ClassicSelectEdits, APasteFloatsInTheMiddleOfTheViewOrTheCanvas)
{
    struct Case
    {
        int w, h;
        std::vector<int> region;
    };
    // Smaller than the canvas: in the middle of the view (which shows the
    // whole canvas); wider: in the middle of the canvas, off its edges.
    for (const Case& c : {Case{100, 50, {50, 55, 100, 50}}, Case{400, 100, {-100, 30, 400, 100}}}) {
        Rig rig;
        TpSelect& tool = rig.tool();
        tool.performPaste(image(c.w, c.h, 4, 0xff).get());
        EXPECT_EQ(rig.lastGroup(), "Paste");
        EXPECT_EQ(tool.state(), TpSelect::kFloating);
        EXPECT_EQ(box(tool.region()), c.region) << c.w;
        EXPECT_EQ(Rig::layerCount(), 2);
        tool.BakeDown(true);
        EXPECT_EQ(Rig::layerCount(), 1);
        const int x = std::max(0, c.region[0]) + 1, y = c.region[1] + 1;
        EXPECT_EQ(Rig::layerPixels()[size_t(y) * kWidth + size_t(x)], 0xffffffffu) << c.w;
    }
}

TEST(ClassicSelectEdits, IncompatibleImagesAreRefusedWithTheMessage)
{
    Rig rig;
    TpSelect& tool = rig.tool();
    RecordingPresenter alerts;
    const size_t steps = rig.m_canvas.groups().size();
    for (const auto& refused : {image(40000, 10, 4, 0), image(20, 20, 3, 0), image(9000, 8000, 4, 0)}) {
        tool.performPaste(refused.get());
        EXPECT_EQ(tool.state(), TpSelect::kNone);
    }
    EXPECT_EQ(alerts.shown, std::vector<std::string>(3, "The image you are pasting from the clipboard does not have a "
                                                        "compatible format."));
    EXPECT_EQ(rig.m_canvas.groups().size(), steps);
    EXPECT_EQ(Rig::layerCount(), 1);
}

TEST(ClassicSelectEdits, CopyTakesTheSelectedPixelsAndCopyMergedStaysOnTheCanvas)
{
    Rig rig;
    TpSelect& tool = rig.tool();
    const std::vector<std::uint32_t> before = Rig::layerPixels();
    const auto clipboardPixels = [] {
        const qo::Reference<ilVQMemoryImg> copied = TpClipboard::theOne().getImage();
        std::vector<std::uint32_t> pixels;
        if (copied)
            pixels.assign(reinterpret_cast<const std::uint32_t*>(copied->getData()),
                          reinterpret_cast<const std::uint32_t*>(copied->getData()) +
                              size_t(copied->getSize().x) * size_t(copied->getSize().y));
        return std::make_pair(copied ? std::vector<int>{copied->getSize().x, copied->getSize().y} : std::vector<int>{},
                              pixels);
    };
    const auto layerBox = [&](int x, int y, int w, int h) {
        std::vector<std::uint32_t> pixels;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                pixels.push_back(before[size_t(j) * kWidth + size_t(i)]);
        return pixels;
    };
    // A floating selection, untransformed: exactly the lifted pixels.
    rig.rectangle({20, 20}, {60, 50});
    tool.onCopy();
    auto copied = clipboardPixels();
    EXPECT_EQ(copied.first, (std::vector<int>{40, 30}));
    EXPECT_EQ(copied.second, layerBox(20, 20, 40, 30));
    EXPECT_TRUE(PaintCore.InProxy(-2)) << "the preview goes on";
    tool.BakeDown(true);

    // A marquee: its box of the layer.
    tool.setLiftMode(false);
    rig.rectangle({100, 40}, {130, 60});
    tool.onCopy();
    copied = clipboardPixels();
    EXPECT_EQ(copied.first, (std::vector<int>{30, 20}));
    EXPECT_EQ(copied.second, layerBox(100, 40, 30, 20));

    // Copy Merged of a region reaching off the canvas: its part on the canvas.
    auto saved = tool.getSelectState();
    const LassoPt corners[4] = {{150, 100}, {250, 100}, {250, 200}, {150, 200}};
    saved->setPts(corners, 4);
    saved->setRegion(ilTile(150, 100, 0, 100, 100, 1));
    tool.setSelectState(*saved);
    tool.onDeepCopy();
    copied = clipboardPixels();
    EXPECT_EQ(copied.first, (std::vector<int>{50, 60}));
    EXPECT_EQ(copied.second, layerBox(150, 100, 50, 60));
}

TEST(ClassicSelectEdits, CutAndClearEmptyTheSelectionInOneStep)
{
    Rig rig;
    TpSelect& tool = rig.tool();
    const std::vector<std::uint32_t> before = Rig::layerPixels();
    // Clear of a floating selection: its pixels are gone with their layer.
    rig.rectangle({20, 20}, {60, 50});
    tool.onClear();
    EXPECT_EQ(rig.lastGroup(), "Clear");
    EXPECT_EQ(tool.state(), TpSelect::kNone);
    EXPECT_EQ(Rig::layerCount(), 1);
    EXPECT_EQ(Rig::layerPixels()[size_t(30) * kWidth + 30], 0u);
    EXPECT_EQ(Rig::layerPixels()[size_t(10) * kWidth + 10], before[size_t(10) * kWidth + 10]);
    ASSERT_TRUE(rig.undo().undoIt(nullptr));
    EXPECT_EQ(tool.state(), TpSelect::kFloating);
    ASSERT_TRUE(rig.undo().undoIt(nullptr));
    EXPECT_EQ(Rig::layerPixels(), before);

    // Cut of a marquee: its pixels on the clipboard and off the layer, the
    // layer kept.
    tool.setLiftMode(false);
    rig.rectangle({100, 40}, {130, 60});
    tool.onCut();
    EXPECT_EQ(Rig::layerCount(), 1);
    EXPECT_EQ(Rig::layerPixels()[size_t(50) * kWidth + 110], 0u);
    EXPECT_EQ(Rig::layerPixels()[size_t(30) * kWidth + 110], before[size_t(30) * kWidth + 110]);
    const qo::Reference<ilVQMemoryImg> copied = TpClipboard::theOne().getImage();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->getSize().x, 30);
}

TEST(ClassicSelectEdits, CropKeepsTheRegionAndUndoes)
{
    Rig rig;
    TpSelect& tool = rig.tool();
    const StackFingerprint before = rig.m_canvas.fingerprint();
    rig.rectangle({20, 20}, {60, 50});
    tool.performCrop();
    EXPECT_EQ(rig.lastGroup(), "Crop");
    int x = 0, y = 0, w = 0, h = 0;
    PaintCore.GetCanvasBounds(x, y, w, h, -2);
    EXPECT_EQ((std::vector<int>{w, h}), (std::vector<int>{40, 30}));
    EXPECT_EQ(Rig::layerCount(), 1);
    EXPECT_EQ(tool.state(), TpSelect::kNone);
    ASSERT_TRUE(rig.undo().undoIt(nullptr));
    ASSERT_TRUE(rig.undo().undoIt(nullptr));
    PaintCore.GetCanvasBounds(x, y, w, h, -2);
    EXPECT_EQ((std::vector<int>{w, h}), (std::vector<int>{kWidth, kHeight}));
    EXPECT_EQ(withoutIdentities(rig.m_canvas.fingerprint()), withoutIdentities(before));
}

TEST(ClassicSelectGestures, EachPuckGestureIsOneStepThatUndoesExactly)
{
    Rig rig;
    TpSelect& tool = rig.tool();
    const std::vector<std::uint32_t> before = Rig::layerPixels();
    rig.rectangle({20, 20}, {60, 50});
    const std::unique_ptr<TpSelectState> lifted = tool.getSelectState();
    // A uniform scale on the floating pixels' inner disc, then the commit.
    rig.puckDrag(TpTransformPuck::kScaleArea, {{40, 35}, {60, 35}, {80, 35}});
    EXPECT_EQ(rig.lastGroup(), "Drag");
    EXPECT_GT(tool.region().nx, 40);
    TpXFormMatrix current, inverse;
    tool.getXForm(current, inverse);
    EXPECT_FALSE(current.isIdentity());
    tool.BakeDown(true);
    EXPECT_NE(Rig::layerPixels(), before);
    ASSERT_TRUE(rig.undo().undoIt(nullptr));
    ASSERT_TRUE(rig.undo().undoIt(nullptr));
    tool.getXForm(current, inverse);
    EXPECT_TRUE(current.isIdentity());
    EXPECT_EQ(box(tool.region()), box(lifted->region()));
    ASSERT_TRUE(rig.undo().undoIt(nullptr));
    EXPECT_EQ(Rig::layerPixels(), before);
    EXPECT_EQ(Rig::layerCount(), 1);

    // On a marquee the right edge's resize reshapes the outline only.
    tool.setLiftMode(false);
    rig.rectangle({20, 20}, {60, 50});
    ASSERT_EQ(tool.state(), TpSelect::kMarquee);
    rig.puckDrag(TpSelectionPuck::kResizeRightArea, {{40, 35}, {50, 35}, {60, 35}});
    EXPECT_EQ(tool.state(), TpSelect::kMarquee);
    EXPECT_EQ(tool.region().x, 20);
    EXPECT_GT(tool.region().nx, 41);
    EXPECT_EQ(Rig::layerPixels(), before);
    ASSERT_TRUE(rig.undo().undoIt(nullptr));
    EXPECT_EQ(tool.region().nx, 40);
}

namespace {

// The classic crop tool with the drawn button pictures.
struct CropRig : Rig
{
    CropRig() : Rig(TpRectCrop::kToolId)
    {
        static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne())
            ->setResourceFolder(qoOS::fromUTF8(DEVURO_RESOURCES));
        tools().activateTool(0);
        tools().activateTool(TpRectCrop::kToolId);
    }
    TpRectCrop& crop() { return *dynamic_cast<TpRectCrop*>(&tool()); }
    // A pen down and up in the middle of the button.
    void clickButton()
    {
        const P at{float(crop().buttonX() + crop().buttonWidth() / 2),
                   float(crop().buttonY() + crop().buttonHeight() / 2)};
        tool().onHandleDeferPenDown(pen(at));
        tool().onHandleDeferPenUp(pen(at));
    }
};

} // namespace

TEST(ClassicRectCrop, TheButtonSitsBesideTheMarqueeAndKeepsClearOfTheViewsEdges)
{
    // A marquee's top-right corner, and where the button's corner goes: 15
    // right of and above the region, but never within 15 of the view's
    // right edge nor above its button height.
    struct Case
    {
        P from, to;
    };
    for (const Case& c : {Case{{20, 20}, {60, 50}}, Case{{150, 40}, {196, 90}}, Case{{20, 2}, {60, 30}}}) {
        CropRig rig;
        rig.rectangle(c.from, c.to);
        TpRectCrop& crop = rig.crop();
        ASSERT_EQ(crop.state(), TpSelect::kMarquee) << c.from.x;
        EXPECT_TRUE(crop.isCropRegionSelected());
        ASSERT_GT(crop.buttonWidth(), 0);
        const int w = crop.buttonWidth(), h = crop.buttonHeight();
        const ilTile& r = crop.region();
        P corner = Rig::screen({float(r.x + r.nx + 15), float(r.y - h - 15)});
        EXPECT_EQ(crop.buttonX(), std::min(int(corner.x), kWidth - w - 15)) << c.from.x;
        EXPECT_EQ(crop.buttonY(), std::max(int(corner.y), h)) << c.from.x;
        EXPECT_LE(crop.buttonX() + w, kWidth - 15);
    }
}

TEST(ClassicRectCrop, TheButtonCropsToTheMarqueeInOneStepThatUndoes)
{
    CropRig rig;
    const StackFingerprint before = rig.m_canvas.fingerprint();
    rig.rectangle({20, 20}, {60, 50});
    ASSERT_EQ(rig.crop().state(), TpSelect::kMarquee);
    EXPECT_EQ(Rig::layerCount(), 1);
    // The canvas frame draws its bound over the marquee's screen box, and
    // view navigation moves the button.
    TpToolsOverlayTools overlay;
    TpToolsCanvasNeighbours neighbours;
    EXPECT_TRUE(overlay.isCropRegionSelected(int(TpRectCrop::kToolId)));
    ilTile box(20, 20, 0, 40, 30, 1);
    TpCoords::convertToScreenCoords(box);
    const ilTile shown = overlay.cropScreenRegion(int(TpRectCrop::kToolId), ilTile(0, 0, 0, kWidth, kHeight, 1));
    EXPECT_EQ((std::vector<int>{shown.x, shown.y, shown.nx, shown.ny}), (std::vector<int>{box.x, box.y, box.nx, box.ny}));
    EXPECT_TRUE(neighbours.isCropRegionSelected());
    rig.clickButton();
    EXPECT_FALSE(overlay.isCropRegionSelected(int(TpRectCrop::kToolId)));
    EXPECT_FALSE(neighbours.isCropRegionSelected());
    int x = 0, y = 0, w = 0, h = 0;
    PaintCore.GetCanvasBounds(x, y, w, h, -2);
    EXPECT_EQ((std::vector<int>{w, h}), (std::vector<int>{40, 30}));
    EXPECT_EQ(rig.crop().state(), TpSelect::kNone);
    EXPECT_FALSE(rig.crop().isCropRegionSelected());
    EXPECT_EQ(rig.lastGroup(), "Crop");
    ASSERT_TRUE(rig.undo().undoIt(nullptr));
    PaintCore.GetCanvasBounds(x, y, w, h, -2);
    EXPECT_EQ((std::vector<int>{w, h}), (std::vector<int>{kWidth, kHeight}));
    ASSERT_TRUE(rig.undo().undoIt(nullptr));
    EXPECT_EQ(withoutIdentities(rig.m_canvas.fingerprint()), withoutIdentities(before));
}

TEST(ClassicRectCrop, TheButtonTogglesTheLiftModeAndTurnsFloatingPixelsBackIntoAMarquee)
{
    CropRig rig;
    const std::vector<std::uint32_t> before = Rig::layerPixels();
    // No selection: the button area switches the lift mode on, so that the
    // next rectangle floats.
    rig.crop().updateOverlayPosition();
    rig.clickButton();
    EXPECT_TRUE(rig.crop().liftMode());
    rig.rectangle({20, 20}, {60, 50});
    ASSERT_EQ(rig.crop().state(), TpSelect::kFloating);
    EXPECT_EQ(Rig::layerCount(), 2);
    EXPECT_FALSE(rig.crop().isCropRegionSelected());
    // Floating: the button commits the pixels and keeps them selected as a
    // marquee, one step.
    rig.crop().updateOverlayPosition();
    rig.clickButton();
    EXPECT_EQ(rig.crop().state(), TpSelect::kMarquee);
    EXPECT_FALSE(rig.crop().liftMode());
    EXPECT_EQ(Rig::layerCount(), 1);
    EXPECT_EQ(Rig::layerPixels(), before);
    const ilTile& r = rig.crop().region();
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.nx, r.ny}), (std::vector<int>{20, 20, 40, 30}));
    EXPECT_EQ(rig.lastGroup(), "changeMode");
    ASSERT_TRUE(rig.undo().undoIt(nullptr));
    EXPECT_EQ(rig.crop().state(), TpSelect::kFloating);
    EXPECT_EQ(Rig::layerCount(), 2);
}

namespace {

// The ants march every 60 ms of the engine timers' clock while a marquee or
// floating pixels are shown and a classic tool is the active tool; the timer
// goes with the selection.
TEST(ClassicSelectAnts, TheAntsMarchEverySixtyMillisecondsWhileTheSelectionShows)
{
    ManualTimerClock clock;
    Rig rig;
    EXPECT_EQ(rig.tool().antsTimer(), 0) << "no selection, no ants";
    rig.tool().setLiftMode(false);
    rig.rectangle({20, 20}, {60, 50});
    ASSERT_EQ(rig.tool().state(), TpSelect::kMarquee);
    ASSERT_GT(rig.tool().antsTimer(), 0);
    const int timer = rig.tool().antsTimer();
    auto marches = [&clock](double seconds) {
        const uint16_t before = TpRenderer::antsPattern(0);
        clock.advance(seconds);
        return TpRenderer::antsPattern(0) != before;
    };
    EXPECT_FALSE(marches(0.05)) << "not before 60 ms";
    EXPECT_TRUE(marches(0.011));
    const int fired = TpEngineTimers::theOne().fireCount(timer);
    EXPECT_TRUE(marches(0.06));
    EXPECT_EQ(TpEngineTimers::theOne().fireCount(timer), fired + 1);

    // Under a momentary tool the timer runs on, the ants stand.
    rig.tools().activateMomentaryTool(7);
    EXPECT_FALSE(marches(0.06));
    rig.tools().deactivateMomentaryTool();
    EXPECT_TRUE(marches(0.06));

    // Floating pixels keep the one timer; ending the tool stops it.
    rig.tool().changeMode(0, 0);
    ASSERT_EQ(rig.tool().state(), TpSelect::kFloating);
    EXPECT_EQ(rig.tool().antsTimer(), timer);
    EXPECT_TRUE(marches(0.06));
    rig.tools().activateTool(0);
    EXPECT_EQ(rig.tool().antsTimer(), 0);
    EXPECT_FALSE(marches(0.06));
}

} // namespace
