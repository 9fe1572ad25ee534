// The layer transform tool on a real engine canvas with the undo bridge:
// gestures through its puck committed to the same pixels as the engine's
// own final transform, cancel leaving the stack exactly as it was, the
// preview steps while the tool is open, one undo step per commit, a failing
// commit, the scale and angle limits, the heads-up text and the cursors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Layer.h"
#include "LayerTextObj.h"
#include "LayerStack.h"
#include "MaskImageManager.h"
#include "PCoreMemMgr.h"
#include "PaintManager.h"
#include "ProxyParameters.h"
#include "RecordedActions.h"
#include "StackFingerprint.h"
#include "TpCanvasNeighbours.h"
#include "TpAnimDocument.h"
#include "TpDialogsLink.h"
#include "TpDevuroToolManager.h"
#include "TpEditPucks.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPenEvent.h"
#include "TpServiceRegistry.h"
#include "TpToolsAdapters.h"
#include "TpToolsCanvasNeighbours.h"
#include "TpToolNeighbours.h"
#include "TpToolsLink.h"
#include "TpTransformLayerCommand.h"
#include "TpTransformLayerTool.h"
#include "TpViewActionNeighbours.h"
#include "DocumentOnStack.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"
#include "qoUserPreferenceTypes.h"
#include "UndoCanvas.h"
#include "qoAlertMessage.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

namespace {

using Point = TpTool::Point;

// Hiding leaves a text of its own, so a test can tell a hidden text from one that was never shown,
// which is empty.
class HudNeighbours : public TpToolsCanvasNeighbours
{
public:
    void showHUDText(const qoString::IString& text) override { m_hud = text.asUTF8(); }
    void hideHUDText() override { m_hud = "(hidden)"; }
    std::string m_hud;
};

// One press in a zone of the puck shown at `puck`, dragged through the
// points given as offsets from the press.
struct Drag
{
    // The pen hovers here first so that the puck appears there, then moves to the press. The
    // offsets in path all count from the press, not from step to step: {5, 2}, {20, 10} ends 20
    // right and 10 up, not 25 and 12.
    Point puck;
    Point press;
    std::vector<Point> path;
};

// A document on a 200 x 160 canvas with three strokes on its layer, the
// tools registered and the transform tool active.
class Rig
{
public:
    // Leaves the transform tool registered but not active, so that a test can take its fingerprint
    // and counts before calling activate(). The engine draws into m_frame through the pointer
    // given here, so the vector must keep its size.
    Rig()
    {
        TpDevuroToolManager::resetForTests();
        registerToolsAdapters(TpServiceRegistry::theOne());
        TpCanvasNeighbours::install(&m_hud);
        m_view.setDocument(&m_canvas.document(), false, false);
        PaintCore.GetLayerStack(m_canvas.stack())->SetVirtualFrameBuffer(m_frame.data(), 200, 160);
        m_canvas.stroke(20);
        m_canvas.stroke(32);
        m_canvas.stroke(60);
    }
    // What the rig and its tests install is shared by the whole process, so it is taken out here,
    // while m_hud, the canvas and the view still exist. Several tests build a new rig for each
    // case and count on this.
    ~Rig()
    {
        TpTransformLayerTool::setCommitRunner(nullptr);
        TpDevuroToolManager::resetForTests();
        TpCanvasNeighbours::install(nullptr);
        TpViewActionNeighbours::install(nullptr);
        TpToolsLink::install(nullptr);
        TpServiceRegistry::theOne().clear();
        destroyRecordedActions();
    }

    TpDevuroToolManager& tools() { return *TpDevuroToolManager::instance(); }
    TpTransformLayerTool& tool()
    {
        return *dynamic_cast<TpTransformLayerTool*>(tools().getTool(TpTransformLayerTool::kToolId));
    }
    void activate() { tools().activateTool(TpTransformLayerTool::kToolId); }
    StackFingerprint fingerprint() const { return m_canvas.fingerprint(); }
    int groupCount() const { return m_canvas.manager().getNumGroups(false); }
    Layer& layer()
    {
        return *PaintCore.GetLayerStack(m_canvas.stack())->GetLayerFromIndex(PaintCore.GetCurrentLayer(-2), true);
    }

    static TpPenEvent pen(Point p) { return TpPenEvent(p.x, p.y, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputStylus, 1); }
    void hover(Point p) { m_view.onPenMoveInAir(pen(p)); }
    // Plays a whole gesture: two hovers, which place the puck and bring the pen into a zone, then
    // down, the steps and up. The up repeats the last step's position, so the last offset is the
    // drag's total. The puck may be null, which is why it is tested first.
    void drag(const Drag& d)
    {
        // The puck shows where the drag wants it, not where the last one
        // left it.
        if (TpTransformPuck* puck = tool().puck()) {
            puck->deactivate();
            puck->setOffset(0, 0);
        }
        hover(d.puck);
        hover(d.press);
        tool().onHandleDeferPenDown(pen(d.press));
        Point last = d.press;
        for (Point step : d.path) {
            last = {d.press.x + step.x, d.press.y + step.y};
            tool().onHandleDeferPenDrag(pen(last));
        }
        tool().onHandleDeferPenUp(pen(last));
    }
    // The transform the proxy shows now.
    LayerStackTransform previewed() const
    {
        // Tests call this before commit() or cancel(), since it asks the stack for a transform
        // that is being previewed.
        LayerStackTransform t;
        FilterMethod minify = 0, magnify = 0;
        EXPECT_TRUE(PaintCore.GetLayerStack(m_canvas.stack())->GetPreviewedTransform(t, minify, magnify));
        return t;
    }

    // What the canvas shows, as the view draws it.
    std::vector<unsigned int> frame()
    {
        // Redraws the whole canvas and returns a copy, which stays as it is when the engine draws
        // again or the rig is destroyed.
        LayerStack* stack = PaintCore.GetLayerStack(m_canvas.stack());
        stack->RedrawEntireCanvas(true, true);
        stack->GetUpdateImage(true);
        stack->EndUpdate();
        return m_frame;
    }

    // Declared first, so it is built before the view that shows its document and destroyed after
    // it.
    UndoCanvas m_canvas{200, 160};
    std::vector<unsigned int> m_frame = std::vector<unsigned int>(200 * 160, 0);
    HudNeighbours m_hud;
    TpHeadlessRazereVivaController m_view{200, 160};
};

// Zones of a puck shown at p: the outer ring moves, the middle ring turns,
// its top sector scales along one axis, the inner disc scales.
Point moveZone(Point p) { return {p.x + 55, p.y}; }
// With the puck at (100, 80) a press at (155, 80) moves, (135, 80) turns, (100, 115) scales along
// one axis and (100, 80) itself scales both.
Point rotateZone(Point p) { return {p.x + 35, p.y}; }
Point oneAxisZone(Point p) { return {p.x, p.y + 35}; }

const Point kPuck{100, 80};

// The layers' pivot of the rig's strokes, as the tool takes it.
Point pivotOf(Rig& rig)
{
    int x = 0, y = 0, w = 0, h = 0;
    const int layer = PaintCore.GetCurrentLayer(-2);
    PaintCore.GetLayerBounds(x, y, w, h, true, layer, -2, false);
    (void)rig;
    // The halves are whole-number divisions: a width of 15 counts as 7. Another rounding than the
    // tool's would shift the angles of the turns measured about this point.
    return {float(x + w / 2), float(y + h / 2)};
}

// A rotation drag about the pivot from one direction to another (degrees
// from +y towards +x), 40 pixels out; the puck is placed so that the press
// lies in its rotate zone.
Drag turn(Point pivot, double from, double to)
{
    // turn(pivot, 90, 60) presses 40 pixels right of the pivot and ends at about (34.6, 20) from
    // it. At 40 pixels the pen keeps clear of the 5 pixels around the pivot where the angle reads
    // as zero, and the puck's centre 35 left of the press puts the press in the middle ring.
    const double k = 3.14159265358979323846 / 180;
    const Point press{float(pivot.x + 40 * std::sin(from * k)), float(pivot.y + 40 * std::cos(from * k))};
    const Point end{float(pivot.x + 40 * std::sin(to * k)), float(pivot.y + 40 * std::cos(to * k))};
    return {{press.x - 35, press.y}, press, {{end.x - press.x, end.y - press.y}}};
}

// Scale drags count both motions together, a factor of 1.005 per pixel: 70 + 69 = 139 gives about
// 2.0002 and -139 about 0.49994, just past 2 and 0.5. A name that matches none of the comparisons
// falls through to the move, turn and scale at the end.
std::vector<Drag> dragsOf(const std::string& name, Point pivot)
{
    if (name == "a move")
        return {{kPuck, moveZone(kPuck), {{5, 2}, {20, 10}}}};
    if (name == "a rotation by 30 degrees")
        return {turn(pivot, 90, 60)};
    if (name == "a rotation by 90 degrees")
        return {turn(pivot, 90, 0)};
    if (name == "a uniform scale of 0.5")
        return {{kPuck, kPuck, {{-70, -69}}}};
    if (name == "a uniform scale of 2")
        return {{kPuck, kPuck, {{70, 69}}}};
    if (name == "a one-axis scale")
        return {{kPuck, oneAxisZone(kPuck), {{40, 10}}}};
    // A move, then a turn, then a scale.
    return {{kPuck, moveZone(kPuck), {{12, -6}}}, turn(pivot, 90, 45), {kPuck, kPuck, {{30, 10}}}};
}

// The names are keys into dragsOf(), which does not report an unknown one: a misspelt name would
// silently run the last, combined gesture.
const char* const kKinds[] = {"a move",           "a rotation by 30 degrees", "a rotation by 90 degrees",
                              "a uniform scale of 0.5", "a uniform scale of 2", "a one-axis scale",
                              "a move, a turn and a scale"};

// Holds a hash and plain numbers instead of the image, so it can be compared after its rig has
// gone.
struct Committed
{
    std::string pixels;
    float x = 0, y = 0;
};

Committed layerOf(Rig& rig)
{
    Committed c;
    c.pixels = imageHash(rig.layer().GetImage());
    rig.layer().GetOffset(c.x, c.y);
    return c;
}

// The tool's run gives the transform it previewed, the frame shown and the committed layer. A
// second rig with the same strokes then puts that transform through the engine directly, first as
// a proxy, then as the final transform, and both results must agree.
TEST(TransformLayer, PreviewsAndCommitsMatchTheEnginesOwnProxyAndFinalTransform)
{
    for (const char* kind : kKinds) {
        LayerStackTransform t;
        Committed tool;
        std::vector<unsigned int> shown;
        {
            // This rig must be gone before the reference is built, since both use the one engine
            // and the one tool manager. The transform and the frame are read before commit(),
            // which ends the preview.
            Rig rig;
            const std::vector<unsigned int> still = rig.frame();
            rig.activate();
            for (const Drag& d : dragsOf(kind, pivotOf(rig)))
                rig.drag(d);
            t = rig.previewed();
            shown = rig.frame();
            EXPECT_NE(shown, still) << kind;
            rig.tool().commit();
            EXPECT_FALSE(rig.tool().isStarted()) << kind;
            tool = layerOf(rig);
        }
        Rig reference;
        int index = PaintCore.GetCurrentLayer(-2);
        ProxyParameters parameters;
        parameters.proxyEnded = new ProxyParameters::EndedSignal;
        parameters.proxyEndQuery = new ProxyParameters::EndQuerySignal;
        PaintCore.BeginProxy(parameters, 1, &index, -2);
        PaintCore.SetCurrentLayerPivot(LayerPivot{0, 0, true}, -2, -2);
        PaintCore.ProxyXFormLayers(t, 0, 0, -2);
        EXPECT_TRUE(shown == reference.frame()) << kind << ": the preview during the drag";
        // The proxy is just the preview, so it is ended before the layer itself is transformed.
        PaintCore.EndProxy(-2);
        // The tool has to arrive at the same filters, or the pixels could differ. A scale of 1.005
        // to the -139th, 0.49994, lies below 0.5 and takes minify 3; its inverse, 2.0002, takes
        // magnify 2; the other kinds take 1 for both.
        const FilterMethod minify = t.m_scaleX < 0.5f ? 3 : 1, magnify = t.m_scaleX >= 2.0f ? 2 : 1;
        PaintCore.XFormImageLayers(t, 1, &index, minify, magnify, -2, false);
        const Committed engine = layerOf(reference);
        EXPECT_EQ(tool.pixels, engine.pixels) << kind;
        EXPECT_EQ(tool.x, engine.x) << kind;
        EXPECT_EQ(tool.y, engine.y) << kind;
        // Rules out that two empty layers compare equal.
        EXPECT_NE(tool.pixels, imageHash(nullptr)) << kind;
    }
}

TEST(TransformLayer, TheGesturesTransformAsTheirKindSays)
{
    // The expected scales come from the drags: 40 + 10 = 50 pixels on the x axis alone, the axis
    // of the larger motion, and 70 + 69 = 139 on both axes.
    const struct
    {
        const char* kind;
        float offsetX, offsetY, scaleX, scaleY;
    } cases[] = {
        {"a move", 20, 10, 1, 1},
        {"a one-axis scale", 0, 0, float(std::pow(1.005, 50.0)), 1},
        {"a uniform scale of 2", 0, 0, float(std::pow(1.005, 139.0)), float(std::pow(1.005, 139.0))},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.activate();
        for (const Drag& d : dragsOf(c.kind, pivotOf(rig)))
            rig.drag(d);
        const LayerStackTransform t = rig.previewed();
        EXPECT_NEAR(t.m_scaleX, c.scaleX, 1e-4) << c.kind;
        EXPECT_NEAR(t.m_scaleY, c.scaleY, 1e-4) << c.kind;
        // For the scales the zeros in the table mean not checked, since scaling about the pivot
        // may move the offset.
        if (c.offsetX != 0 || c.offsetY != 0) {
            EXPECT_FLOAT_EQ(t.m_offsetX, c.offsetX) << c.kind;
            EXPECT_FLOAT_EQ(t.m_offsetY, c.offsetY) << c.kind;
        }
    }
    Rig rig;
    rig.activate();
    rig.drag(dragsOf("a rotation by 90 degrees", pivotOf(rig))[0]);
    // The engine's angle is checked for its size alone, the tool's count for its sign too: a turn
    // from +x towards +y counts as positive.
    EXPECT_NEAR(std::fabs(rig.previewed().m_angle), 90, 1e-3);
    EXPECT_NEAR(rig.tool().accumulatedRotation(), 90, 1e-3);
}

// Cancel has to take back two things: the proxy and the preview steps that the drags put into the
// history. Comparing group and record counts as well as the fingerprint shows that neither the
// undo manager nor the bridge keeps a trace.
TEST(TransformLayer, CancelLeavesTheStackAsItWasAndNoUndoStep)
{
    for (const char* kind : kKinds) {
        Rig rig;
        const StackFingerprint before = rig.fingerprint();
        const int groups = rig.groupCount();
        const int records = rig.m_canvas.bridge.recordCount();
        rig.activate();
        for (const Drag& d : dragsOf(kind, pivotOf(rig)))
            rig.drag(d);
        ASSERT_TRUE(rig.tool().isProxyActive()) << kind;
        EXPECT_GT(rig.groupCount(), groups) << kind << ": the drags are preview steps";
        rig.tool().cancel();
        EXPECT_EQ(rig.fingerprint(), before) << kind;
        EXPECT_EQ(rig.groupCount(), groups) << kind;
        EXPECT_EQ(rig.m_canvas.bridge.recordCount(), records) << kind;
        EXPECT_FALSE(PaintCore.InProxy(-2)) << kind;
        EXPECT_EQ(PCoreMemMgr::fixedMemLockCount(), 0) << kind;
    }
}

// The undo steps the tool's own state back to no transform. BakeDown(true) is then asked to commit
// but finds nothing pending, so it records no step and leaves the layers untouched.
TEST(TransformLayer, AMoveUndoneWithTheToolOpenCommitsNothing)
{
    Rig rig;
    const StackFingerprint before = rig.fingerprint();
    const int groups = rig.groupCount();
    const int records = rig.m_canvas.bridge.recordCount();
    rig.activate();
    rig.drag({kPuck, moveZone(kPuck), {{10, 0}}});
    EXPECT_FLOAT_EQ(rig.tool().accumulatedTranslation().x, 10);
    ASSERT_TRUE(rig.m_canvas.manager().undoIt(nullptr));
    EXPECT_TRUE(rig.tool().committedMatrix().isIdentity());
    EXPECT_FLOAT_EQ(rig.tool().accumulatedTranslation().x, 0);
    EXPECT_FALSE(rig.tool().isPending());
    rig.tool().BakeDown(true);
    EXPECT_EQ(rig.fingerprint(), before);
    EXPECT_EQ(rig.groupCount(), groups);
    EXPECT_EQ(rig.m_canvas.bridge.recordCount(), records);
}

// While the tool is open the history holds the tool's preview steps. The commit replaces them by
// one group of the engine's, so one undo takes back the move and the turn together and one redo
// brings both back.
TEST(TransformLayer, AMoveAndATurnCommittedAreOneUndoStep)
{
    Rig rig;
    const StackFingerprint before = rig.fingerprint();
    const int groups = rig.groupCount();
    rig.activate();
    rig.drag({kPuck, moveZone(kPuck), {{10, 4}}});
    rig.drag(turn(pivotOf(rig), 90, 60));
    rig.tool().BakeDown(true);
    const StackFingerprint after = rig.fingerprint();
    ASSERT_NE(after, before);
    ASSERT_EQ(rig.groupCount(), groups + 1);
    EXPECT_STREQ(rig.m_canvas.manager().getGroup(-1)->getName(), "GenericPaintCore");
    ASSERT_TRUE(rig.m_canvas.manager().undoIt(nullptr));
    EXPECT_EQ(rig.fingerprint(), before);
    ASSERT_TRUE(rig.m_canvas.manager().doIt(nullptr));
    EXPECT_EQ(rig.fingerprint(), after);
    EXPECT_FALSE(rig.tool().isHistoryPending()) << "the step belongs to the engine, not to the tool";
}

// Both drags are commands in one group, and while the tool is open an undo steps back by one
// command, not by the group: from (10, 6) to (10, 0), then forward again.
TEST(TransformLayer, EachDragIsAPreviewStepThatUndoAndRedoWalkWhileTheToolIsOpen)
{
    Rig rig;
    rig.activate();
    rig.drag({kPuck, moveZone(kPuck), {{10, 0}}});
    rig.drag({kPuck, moveZone(kPuck), {{0, 6}}});
    qoUndo::Group* group = rig.tool().undoGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_STREQ(group->getName(), "LayerTransform");
    EXPECT_EQ(group->getNumCommands(), 2);
    ASSERT_TRUE(rig.m_canvas.manager().undoIt(nullptr));
    EXPECT_FLOAT_EQ(rig.previewed().m_offsetX, 10);
    EXPECT_FLOAT_EQ(rig.previewed().m_offsetY, 0);
    ASSERT_TRUE(rig.m_canvas.manager().doIt(nullptr));
    EXPECT_FLOAT_EQ(rig.previewed().m_offsetY, 6);
    EXPECT_TRUE(rig.tool().isPending());
    rig.tool().cancel();
}

// The preview steps go even though the engine records nothing in their place, so the group count
// is back at its start while the layer has changed. SuspendUndo() returns the former state, which
// is put back right after the commit.
TEST(TransformLayer, WithEngineUndoOffTheCommitTransformsAndRecordsNothing)
{
    Rig rig;
    const StackFingerprint before = rig.fingerprint();
    const int groups = rig.groupCount();
    rig.activate();
    rig.drag({kPuck, moveZone(kPuck), {{10, 0}}});
    const bool was = PaintCore.SuspendUndo(true);
    ASSERT_FALSE(PaintCore.UndoEnable());
    rig.tool().BakeDown(true);
    PaintCore.SuspendUndo(was);
    EXPECT_NE(rig.fingerprint(), before);
    EXPECT_EQ(rig.groupCount(), groups);
}

// A commit whose pixel work fails half-way, as an allocation in the task
// would, leaves the layers as they were, records nothing and holds no
// allocator lock.  The control run lands.
TEST(TransformLayer, AFailingCommitLeavesTheLayersAndRecordsNothing)
{
    for (bool fails : {true, false}) {
        Rig rig;
        const StackFingerprint before = rig.fingerprint();
        const int groups = rig.groupCount();
        const int records = rig.m_canvas.bridge.recordCount();
        // The runner really transforms the layer and then reports failure, so the tool has to
        // restore the pixels, not just skip the work. Engine undo is off inside it, so the one
        // group of the control run is not the runner's own recording.
        TpTransformLayerTool::setCommitRunner([fails](int count, int* indices, const LayerStackTransform& t) {
            const bool was = PaintCore.SuspendUndo(true);
            PaintCore.XFormImageLayers(t, count, indices, 1, 1, -2, false);
            PaintCore.SuspendUndo(was);
            return !fails;
        });
        rig.activate();
        rig.drag({kPuck, moveZone(kPuck), {{10, 3}}});
        rig.tool().BakeDown(true);
        if (fails) {
            EXPECT_EQ(rig.fingerprint(), before);
            EXPECT_EQ(rig.groupCount(), groups);
            EXPECT_EQ(rig.m_canvas.bridge.recordCount(), records);
        } else {
            EXPECT_NE(rig.fingerprint(), before);
            EXPECT_EQ(rig.groupCount(), groups + 1);
        }
        EXPECT_EQ(PCoreMemMgr::fixedMemLockCount(), 0) << fails;
        EXPECT_FALSE(PaintCore.InProxy(-2));
    }
}

// Undo and redo that reach the tool between activations leave their state
// pending; the next activation starts from it and clears the flag, so later
// undos no longer bring the tool back.
TEST(TransformLayer, HistoryPendingIsTakenByTheNextActivationAndCleared)
{
    Rig rig;
    TpTransformLayerTool& tool = rig.tool();
    // The matrix after the step moves nothing, while the translation is 6. Reading 6 after the
    // activation therefore shows that the command's translation was taken over and not computed
    // from the matrix.
    TpXFormMatrix after = TpXFormMatrix::translateMatrix(0, 0);
    TpTransformLayerCommand command(nullptr, nullptr, TpXFormMatrix(), {0, 0}, after, {6, 0});
    tool.onRedo(command);
    EXPECT_TRUE(tool.isHistoryPending());
    EXPECT_TRUE(tool.isReadyToXform());
    rig.activate();
    EXPECT_FALSE(tool.isHistoryPending());
    EXPECT_FLOAT_EQ(tool.accumulatedTranslation().x, 6) << "the activation starts from the stepped-to state";
    EXPECT_TRUE(PaintCore.InProxy(-2));
    tool.cancel();
    EXPECT_FALSE(tool.isHistoryPending());
    EXPECT_FALSE(tool.isReadyToXform());
}

// A recorded activation, a move and then a turn pressed where the puck came
// back after the move, replays to the same layer bytes.
TEST(TransformLayer, ARecordedTransformReplaysToTheSameLayer)
{
    Rig rig;
    const StackFingerprint before = rig.fingerprint();
    qoPlaybackManager* playback = qoPlaybackManager::instance();
    // Recording starts before the activation and stops after the brush is back, so the replay
    // opens the tool, makes both gestures and commits through the tool change.
    playback->startRecording();
    rig.activate();
    rig.hover(kPuck);
    const Point press = moveZone(kPuck), released{press.x + 20, press.y + 10};
    rig.hover(press);
    rig.tool().onHandleDeferPenDown(Rig::pen(press));
    ASSERT_EQ(rig.tool().mode(), TpTransformLayerTool::kMove);
    rig.tool().onHandleDeferPenDrag(Rig::pen(released));
    rig.tool().onHandleDeferPenUp(Rig::pen(released));
    // The puck is back 55 pixels left of the pen: 20 pixels left is its
    // middle ring.
    const Point turnAt{released.x - 20, released.y};
    // The press was at (155, 80) and the release at (175, 90), so the puck's centre is now at
    // (120, 90), and (155, 90) lies 35 right of it.
    rig.hover(turnAt);
    rig.tool().onHandleDeferPenDown(Rig::pen(turnAt));
    ASSERT_EQ(rig.tool().mode(), TpTransformLayerTool::kRotate);
    rig.tool().onHandleDeferPenDrag(Rig::pen({turnAt.x - 10, turnAt.y + 25}));
    rig.tool().onHandleDeferPenUp(Rig::pen({turnAt.x - 10, turnAt.y + 25}));
    rig.tools().activateBrushTool();
    playback->stopRecording();
    const Committed live = layerOf(rig);
    ASSERT_NE(rig.fingerprint(), before);

    // The replay must start from the layer the recording started from, so the live result is
    // undone first.
    ASSERT_TRUE(rig.m_canvas.manager().undoIt(nullptr));
    ASSERT_EQ(rig.fingerprint(), before);
    qoPlaybackStats stats;
    EXPECT_TRUE(playback->playback(stats));
    EXPECT_EQ(stats.numErrors(), 0);
    const Committed replayed = layerOf(rig);
    EXPECT_EQ(replayed.pixels, live.pixels);
    EXPECT_EQ(replayed.x, live.x);
    EXPECT_EQ(replayed.y, live.y);
    ASSERT_NE(rig.tool().puck(), nullptr);
    EXPECT_FALSE(rig.tool().puck()->isCloseTabEnabled()) << "off while the recording played";
}

// The close tab, 45 pixels right of and above the puck's centre, ends the
// activation and goes back to the brush, keeping what was done.
TEST(TransformLayer, TheCloseTabCommitsAndReturnsToTheBrush)
{
    Rig rig;
    const StackFingerprint before = rig.fingerprint();
    rig.activate();
    rig.drag({kPuck, moveZone(kPuck), {{10, 0}}});
    // The puck is reset as in Rig::drag(), or it could stay where the move left it and its tab
    // would not be at (145, 125).
    if (TpTransformPuck* puck = rig.tool().puck()) {
        puck->deactivate();
        puck->setOffset(0, 0);
    }
    rig.hover(kPuck);
    const Point tab{kPuck.x + 45, kPuck.y + 45};
    rig.hover(tab);
    ASSERT_EQ(rig.tool().puck()->highlightArea(), TpPuck::kCloseTabArea);
    rig.tool().onHandleDeferPenDown(Rig::pen(tab));
    ASSERT_NE(rig.tools().activeTool(), nullptr);
    EXPECT_EQ(rig.tools().activeTool()->getToolName(), 0u);
    EXPECT_FALSE(rig.tool().isStarted());
    EXPECT_NE(rig.fingerprint(), before) << "the move was committed";
}

// A pasted image of 20 x 10 opaque blue pixels.
qo::Reference<ilVQMemoryImg> pastedImage(int width = 20, int height = 10)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    // Stored little-endian the value is the bytes 00 00 ff ff: no red, no green, full blue, full
    // alpha.
    const std::uint32_t blue = 0xffff0000u;
    image->fillTile3D(0, 0, 0, width, height, 1, &blue, nullptr, nullptr);
    return image;
}

// Counts the alerts and answers OK.
class CountingAlerts : public qoAlertMessage::Presenter
{
public:
    // The former presenter is kept and put back by the destructor, so a test collects the alerts
    // of its own scope and none of them waits for a user.
    CountingAlerts() : m_before(qoAlertMessage::setPresenter(this)) {}
    ~CountingAlerts() override { qoAlertMessage::setPresenter(m_before); }
    int present(const qoAlertMessage::Alert& alert) override
    {
        m_messages.push_back(alert.informativeText.asUTF8());
        return 0;
    }
    std::vector<std::string> m_messages;

private:
    qoAlertMessage::Presenter* m_before;
};

int layerCount() { return PaintCore.GetLayerStack(-2)->GetLayerCount(true); }

// A pasted image becomes a layer of its own or merges into the current one,
// as the document's setting says, in one undo step; given up it leaves
// nothing.
TEST(TransformLayerPaste, APasteIsOneUndoStepAndACancelledOneLeavesNothing)
{
    // The setting is a value shared by the process and written through this pointer. It is set
    // before the rig is built and put back to true after the last case.
    bool* intoNewLayer = qoUserPreferenceBool::sCreate(L"Import a image into a new layer", true, 0);
    const struct
    {
        const char* name;
        bool intoNewLayer, commit;
        // Counted after the activation has ended: a new layer and a merge each make one step,
        // giving up makes none.
        int addedLayers, addedSteps;
    } cases[] = {
        {"into a new layer", true, true, 1, 1},
        {"merged into the current layer", false, true, 0, 1},
        {"given up", true, false, 0, 0},
        {"given up, not into a new layer", false, false, 0, 0},
    };
    for (const auto& c : cases) {
        *intoNewLayer = c.intoNewLayer;
        Rig rig;
        const StackFingerprint before = rig.fingerprint();
        const int layers = layerCount(), groups = rig.groupCount();
        // The paste is made while the tool is not active, then switchToMyself() starts it on the
        // layer already there. During the transform there is one more layer in all four cases; the
        // setting has its effect at the commit.
        rig.tool().performInit();
        ASSERT_TRUE(rig.tool().performPaste(pastedImage().get())) << c.name;
        TpTransformLayerTool::switchToMyself();
        ASSERT_TRUE(rig.tool().isStarted()) << c.name;
        EXPECT_TRUE(rig.tool().isTransformingTempLayer()) << c.name;
        EXPECT_EQ(layerCount(), layers + 1) << c.name << ": the paste shows as a layer";
        rig.drag({kPuck, moveZone(kPuck), {{6, 4}}});
        rig.tool().BakeDown(c.commit);
        EXPECT_FALSE(rig.tool().isTransformingTempLayer()) << c.name;
        EXPECT_EQ(layerCount(), layers + c.addedLayers) << c.name;
        EXPECT_EQ(rig.groupCount(), groups + c.addedSteps) << c.name;
        if (!c.commit) {
            EXPECT_EQ(rig.fingerprint(), before) << c.name;
            continue;
        }
        EXPECT_NE(rig.fingerprint(), before) << c.name;
        ASSERT_TRUE(rig.m_canvas.manager().undoIt(nullptr)) << c.name;
        EXPECT_EQ(rig.fingerprint(), before) << c.name << ": undone";
    }
    *intoNewLayer = true;
}

// Fault: a paste given up dropped the stack that its snapshot had taken out
// of the canvas, and left the copy in its place.  The steps before the paste
// named the dropped stack: the next undo that reached one of them failed and
// the history was dropped with it (archiving its records then found a
// layer's images chained to neither stack).
TEST(TransformLayerPaste, AGivenUpPasteLeavesTheStepsBeforeItUndoable)
{
    bool* intoNewLayer = qoUserPreferenceBool::sCreate(L"Import a image into a new layer", true, 0);
    for (const bool into : {true, false}) {
        const char* name = into ? "into a new layer" : "not into a new layer";
        *intoNewLayer = into;
        Rig rig;
        const StackFingerprint strokes = rig.fingerprint();
        rig.tool().performInit();
        ASSERT_TRUE(rig.tool().performPaste(pastedImage().get())) << name;
        TpTransformLayerTool::switchToMyself();
        rig.drag({kPuck, moveZone(kPuck), {{6, 4}}});
        rig.tool().BakeDown(false);
        // This stroke gives the history a step on top of the older ones. The first undo takes it
        // back, the second reaches the last stroke from before the paste, which is the step under
        // test.
        rig.m_canvas.stroke(90);
        const StackFingerprint painted = rig.fingerprint();
        const int groups = rig.groupCount();

        EXPECT_TRUE(rig.m_canvas.manager().undoIt(nullptr)) << name;
        EXPECT_EQ(rig.fingerprint(), strokes) << name << ": the stroke after the paste undone";
        EXPECT_TRUE(rig.m_canvas.manager().undoIt(nullptr)) << name << ": the stroke before the paste undone";
        // Undone steps still count as groups, so the number stays the same unless the history was
        // dropped.
        EXPECT_EQ(rig.groupCount(), groups) << name << ": the history is kept";
        EXPECT_NE(rig.fingerprint(), strokes) << name;

        ASSERT_TRUE(rig.m_canvas.manager().doIt(nullptr)) << name;
        EXPECT_EQ(rig.fingerprint(), strokes) << name << ": redone";
        ASSERT_TRUE(rig.m_canvas.manager().doIt(nullptr)) << name;
        EXPECT_EQ(rig.fingerprint(), painted) << name << ": both redone";
    }
    *intoNewLayer = true;
}

// 40000 pixels exceed the limit of 30000 on a side, and a refusal must leave no temporary layer.
// Each of the three refused pastes adds one message: the large image, the missing one, and the
// large one through onPaste().
TEST(TransformLayerPaste, AnImageBeyondTheCanvasLimitsIsRefusedWithTheMessage)
{
    Rig rig;
    CountingAlerts alerts;
    const int layers = layerCount();
    EXPECT_FALSE(rig.tool().performPaste(pastedImage(40000, 10).get()));
    EXPECT_FALSE(rig.tool().isTransformingTempLayer());
    EXPECT_EQ(layerCount(), layers);
    ASSERT_EQ(alerts.m_messages.size(), 1u);
    EXPECT_EQ(alerts.m_messages[0], "The image you are pasting from the clipboard does not have a compatible format.");
    EXPECT_FALSE(rig.tool().performPaste(nullptr)) << "a clipboard without an image";
    EXPECT_EQ(alerts.m_messages.size(), 2u);
    rig.tool().onPaste(pastedImage(40000, 10).get());
    EXPECT_EQ(alerts.m_messages.size(), 3u) << "the Edit menu's paste of a clipboard image that large";
    EXPECT_FALSE(rig.tool().isTransformingTempLayer());
    EXPECT_EQ(layerCount(), layers);
}

// A recorded paste holds its image: the replay pastes it again without the
// clipboard and shows no message.
TEST(TransformLayerPaste, ARecordedPasteReplaysWithoutTheClipboard)
{
    Rig rig;
    CountingAlerts alerts;
    const StackFingerprint before = rig.fingerprint();
    qoPlaybackManager* playback = qoPlaybackManager::instance();
    playback->startRecording();
    // The reference returned by pastedImage() ends with this statement, so the recorded action has
    // to hold the image itself.
    rig.tool().onPaste(pastedImage().get());
    ASSERT_TRUE(rig.tool().isTransformingTempLayer());
    TpTransformLayerTool::switchToMyself();
    rig.hover(kPuck);
    rig.hover(moveZone(kPuck));
    rig.tool().onHandleDeferPenDown(Rig::pen(moveZone(kPuck)));
    rig.tool().onHandleDeferPenDrag(Rig::pen({moveZone(kPuck).x + 8, moveZone(kPuck).y - 5}));
    rig.tool().onHandleDeferPenUp(Rig::pen({moveZone(kPuck).x + 8, moveZone(kPuck).y - 5}));
    rig.tools().activateBrushTool();
    playback->stopRecording();
    ASSERT_NE(rig.fingerprint(), before);
    const Committed live = layerOf(rig);
    const int layers = layerCount();
    ASSERT_TRUE(rig.m_canvas.manager().undoIt(nullptr));
    ASSERT_EQ(rig.fingerprint(), before);

    qoPlaybackStats stats;
    EXPECT_TRUE(playback->playback(stats));
    EXPECT_EQ(stats.numErrors(), 0);
    // The pasted layer is a new one: its name and handle differ.
    EXPECT_EQ(layerCount(), layers);
    const Committed replayed = layerOf(rig);
    EXPECT_EQ(replayed.pixels, live.pixels);
    EXPECT_EQ(replayed.x, live.x);
    EXPECT_EQ(replayed.y, live.y);
    EXPECT_TRUE(alerts.m_messages.empty());
    EXPECT_FALSE(rig.tool().isTransformingTempLayer());
}

// The image's centre goes to the canvas point in the middle of the view. At half size a 1000 x 500
// view shows 2000 x 1000 with its middle at (1000, 500); less half of 100 that is (950, 450). For
// 300 x 200 on 200 x 160 it is (100 - 150, 80 - 100) = (-50, -20).
TEST(TransformLayerPaste, APastedImageLandsInTheMiddleOfWhatTheViewShows)
{
    const struct
    {
        const char* name;
        int canvasW, canvasH, viewW, viewH;
        float scale;
        int imageW, imageH, x, y;
    } cases[] = {
        {"the whole canvas shown at half size", 2000, 1000, 1000, 500, 0.5f, 100, 100, 950, 450},
        {"an image larger than the canvas is centred on it", 200, 160, 200, 160, 1, 300, 200, -50, -20},
    };
    for (const auto& c : cases) {
        DocumentOnStack canvas(c.canvasW, c.canvasH);
        TpHeadlessRazereVivaController view(c.viewW, c.viewH);
        LayerStackTransform t;
        t.m_scaleX = t.m_scaleY = c.scale;
        t.RegenMatrix();
        PaintCore.SetLayerStackTransform(t, canvas.stack());
        int x = 0, y = 0;
        TpTransformLayerTool::getInsertedImageOffsets(pastedImage(c.imageW, c.imageH).get(), x, y, true);
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
    }
}

// Which limit applies depends on the shape. 10000 x 100 at 3 is 30000 long but small in area; 5000
// x 5000 at 3 is 15000 on a side but too large in area, and the root of 67,108,864 is 8192, so the
// scale is 8192 / 5000 = 1.6384.
TEST(TransformLayerLimits, ClipScaleKeepsTheCanvasLimits)
{
    const struct
    {
        const char* name;
        float width, height;
        int mode;
        float asked, x, y;
    } cases[] = {
        {"a long layer stops where its long side reaches 30000", 10000, 100, TpTransformLayerTool::kScale, 3.5f, 3.0f,
         3.0f},
        {"a square layer stops where its area reaches 67,108,864", 5000, 5000, TpTransformLayerTool::kScale, 3.0f,
         1.6384f, 1.6384f},
        {"no total scale below 0.1", 100, 100, TpTransformLayerTool::kScale, 0.01f, 0.1f, 0.1f},
        {"no total scale above 4", 100, 100, TpTransformLayerTool::kScale, 9.0f, 4.0f, 4.0f},
        {"one axis keeps the other", 10000, 100, TpTransformLayerTool::kOneAxisScale, 3.5f, 3.0f, 1.0f},
    };
    for (const auto& c : cases) {
        Rig rig;
        TpTransformLayerTool& tool = rig.tool();
        // The bounds, the mode and the scale are set directly, without an activation or a drag, so
        // clipScale() is tested alone.
        tool.setBoundsSize(c.width, c.height);
        tool.setMode(c.mode);
        tool.setCurrentScale({c.asked, c.mode == TpTransformLayerTool::kScale ? c.asked : 1.0f});
        tool.clipScale();
        EXPECT_NEAR(tool.currentScale().x, c.x, 1e-4) << c.name;
        EXPECT_NEAR(tool.currentScale().y, c.y, 1e-4) << c.name;
    }
}

// The first motion of 20 against 5 picks the x axis. The later one of 20 and 40 is larger in y,
// yet x stays, and its scale counts both parts: 1.005 to the 60th, about 1.349, while y stays 1.
TEST(TransformLayerLimits, OneAxisScaleChoosesItsAxisOnceAndCountsBothMotions)
{
    Rig rig;
    rig.activate();
    rig.hover(kPuck);
    rig.hover(oneAxisZone(kPuck));
    TpTransformLayerTool& tool = rig.tool();
    tool.onHandleDeferPenDown(Rig::pen(oneAxisZone(kPuck)));
    const Point p = oneAxisZone(kPuck);
    tool.onHandleDeferPenDrag(Rig::pen({p.x + 20, p.y + 5}));
    EXPECT_EQ(tool.scaleAxis(), 1);
    tool.onHandleDeferPenDrag(Rig::pen({p.x + 20, p.y + 40}));
    EXPECT_EQ(tool.scaleAxis(), 1) << "the axis stays for the drag";
    EXPECT_NEAR(tool.currentScale().x, std::pow(1.005, 60.0), 1e-4);
    EXPECT_FLOAT_EQ(tool.currentScale().y, 1);
    tool.onHandleDeferPenUp(Rig::pen({p.x + 20, p.y + 40}));
    tool.cancel();
}

// The pen jumps from 135 to -135 degrees in one step and the difference is taken as it is, 270,
// not as the shorter 90 the other way. The second turn brings the sum to 540, and a full turn is
// taken off: 180.
TEST(TransformLayerLimits, TwoTurnsOf270DegreesLeave180)
{
    Rig rig;
    rig.activate();
    const Point pivot = pivotOf(rig);
    rig.drag(turn(pivot, 135, -135));
    EXPECT_NEAR(rig.tool().accumulatedRotation(), 270, 1e-3);
    rig.drag(turn(pivot, 135, -135));
    EXPECT_NEAR(rig.tool().accumulatedRotation(), 180, 1e-3);
    rig.tool().cancel();
}

// Angles run from +y towards +x, so (10, 0) from the pivot reads 90 and (0, -10) reads 180. (3, 3)
// is about 4.2 pixels away, inside the limit, and gives 0 instead of 45.
TEST(TransformLayerLimits, ATurnNearerThanFivePixelsToThePivotReadsAsZero)
{
    Rig rig;
    rig.activate();
    rig.drag({kPuck, kPuck, {{1, 0}}});
    const Point pivot = rig.tool().pivot();
    EXPECT_EQ(rig.tool().angleToPoint({pivot.x + 3, pivot.y + 3}), 0);
    EXPECT_NEAR(rig.tool().angleToPoint({pivot.x + 10, pivot.y}), 90, 1e-4);
    EXPECT_NEAR(rig.tool().angleToPoint({pivot.x, pivot.y - 10}), 180, 1e-4);
    rig.tool().cancel();
}

// The turn shown is the negated sum of the accumulated and the current one, folded by 360: 270 +
// 30 = 300 becomes -300, then 60. The scale shown is the mean of both axes: (2 + 1) / 2 is 150%.
TEST(TransformLayerText, TheHeadsUpTextShowsTheTurnWithTheOppositeSignAndTheMeanScale)
{
    const struct
    {
        const char* name;
        int mode;
        float accumulated, current;
        Point scale;
        const char* text;
    } cases[] = {
        {"k = 90 folds to -90", TpTransformLayerTool::kRotate, 0, 90, {1, 1}, "Rotation: -90\u00b0"},
        {"k = 300 reads 60", TpTransformLayerTool::kRotate, 270, 30, {1, 1}, "Rotation: 60\u00b0"},
        {"the smallest scale", TpTransformLayerTool::kScale, 0, 0, {0.1f, 0.1f}, "Scale: 10%"},
        {"one axis doubled", TpTransformLayerTool::kOneAxisScale, 0, 0, {2, 1}, "Scale: 150%"},
    };
    for (const auto& c : cases) {
        Rig rig;
        TpTransformLayerTool& tool = rig.tool();
        tool.setMode(c.mode);
        tool.setAccumulatedRotation(c.accumulated);
        tool.setCurrentRotation(c.current);
        tool.setCurrentScale(c.scale);
        EXPECT_EQ(std::string(tool.headsUpText().asUTF8()), c.text) << c.name;
    }
}

TEST(TransformLayerText, DragsShowTheHeadsUpTextAndHideItAtTheEnd)
{
    Rig rig;
    rig.activate();
    rig.hover(kPuck);
    rig.tool().onHandleDeferPenDown(Rig::pen(kPuck));
    // 600 pixels back would be 1.005 to the -600th, about 0.05; the lower limit of 0.1 holds it at
    // 10%.
    rig.tool().onHandleDeferPenDrag(Rig::pen({kPuck.x - 300, kPuck.y - 300}));
    EXPECT_EQ(rig.m_hud.m_hud, "Scale: 10%");
    rig.tool().onHandleDeferPenUp(Rig::pen({kPuck.x - 300, kPuck.y - 300}));
    EXPECT_EQ(rig.m_hud.m_hud, "(hidden)");
    rig.tool().cancel();
}

TEST(TransformLayerCursor, EachModeShowsItsCursor)
{
    const struct
    {
        const char* name;
        Point press;
        const char* cursor;
    } cases[] = {
        {"move", moveZone(kPuck), "setCursor 42"},
        {"rotate", rotateZone(kPuck), "setCursor 17"},
        {"scale", kPuck, "setCursor 18"},
        {"one-axis scale", oneAxisZone(kPuck), "setCursor 18"},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.activate();
        rig.hover(kPuck);
        rig.hover(c.press);
        // Cleared after the hovers, so that the last entry is a cursor set by the pen down.
        rig.m_view.m_log.clear();
        rig.tool().onHandleDeferPenDown(Rig::pen(c.press));
        ASSERT_FALSE(rig.m_view.m_log.empty()) << c.name;
        EXPECT_EQ(rig.m_view.m_log.back(), c.cursor) << c.name;
        rig.tool().onHandleDeferPenUp(Rig::pen(c.press));
        EXPECT_EQ(rig.m_view.m_log.back(), "setCursor 25") << c.name << ": between drags";
        rig.tool().cancel();
    }
    Rig locked;
    // The lock is set before the activation, which then finds no layer to transform and shows a
    // cursor of its own.
    PaintCore.SetLayerLocked(true, PaintCore.GetCurrentLayer(-2), -2);
    locked.activate();
    EXPECT_FALSE(locked.tool().isStarted()) << "nothing to transform";
    EXPECT_EQ(locked.m_view.m_log.back(), "setCursor 33");
}

// ---- lifted selections ----------------------------------------------------------------

// The pixels of a layer (by index) over the rig's canvas, row by row.
std::vector<std::uint32_t> canvasPixels(int layer)
{
    std::vector<std::uint32_t> pixels(200 * 160, 0);
    int x = 0, y = 0;
    // x and y receive the layer's place on the canvas, so canvas point (0, 0) is (-x, -y) in the
    // image and the rows come out in canvas order. A layer without an image gives zeros
    // throughout.
    if (ilSmartImage* image = PaintCore.GetRawLayerImage(x, y, PaintCore.GetLayerHandle(layer, -2, true), -2))
        image->getSubTile3D(-x, -y, 0, 200, 160, 1, pixels.data(), -x, -y, 0, 200, 160, 1, nullptr);
    return pixels;
}

// The selection's coverage over the rig's canvas (the engine stores what is
// protected); none without a selection.
std::vector<unsigned char> selectionCoverage()
{
    std::vector<unsigned char> coverage(200 * 160, 0);
    if (ilImage* mask = PaintCore.GetSelMaskImage(-2)) {
        mask->getSubTile3D(0, 0, 0, 200, 160, 1, coverage.data(), 0, 0, 0, 200, 160, 1, nullptr);
        // A stored 0 is unprotected, that is selected, and becomes 255; a stored 255 becomes 0.
        for (unsigned char& c : coverage)
            c = static_cast<unsigned char>(255 - c);
    }
    return coverage;
}

// Selects the box from (x0, y0) to (x1, y1) alone.
void selectBox(float x0, float y0, float x1, float y1)
{
    float points[] = {x0, y0, x1, y0, x1, y1, x0, y1};
    PaintCore.LassoSelection(nullptr, 0, -2);
    PaintCore.FillSelectionMask(-2);
    PaintCore.LassoSelection(points, 4, -2);
    // The mask keeper is told to take the mask from the engine again, or the tool could work with
    // an earlier selection.
    MaskImageManager::instance()->setNeedSyncMaskImageFromPaintCore(true);
}

// Partly covered pixels are split between the lifted layer and the one left behind, so the lift
// and move tests leave them out of their exact comparisons.
bool isSoft(unsigned char coverage) { return coverage != 0 && coverage != 255; }

// The rig with the middle stroke selected, the selection's fixture.
struct SelectionRig : Rig
{
    // The box covers the rows from 26 to 40 and so the stroke at 32, not those at 20 and 60. The
    // values are taken after the selection is made, so its own steps do not count as added.
    SelectionRig()
    {
        selectBox(0, 26, 200, 40);
        layer = PaintCore.GetCurrentLayer(-2);
        pixels = canvasPixels(layer);
        coverage = selectionCoverage();
        before = fingerprint();
        groups = m_canvas.groups();
    }
    // The keeper outlives the rig, so it is told to read the mask anew; otherwise this selection
    // could reach the next test.
    ~SelectionRig() { MaskImageManager::instance()->setNeedSyncMaskImageFromPaintCore(true); }
    // The history's groups added since the fixture was made.
    std::vector<std::string> addedGroups() const
    {
        const std::vector<std::string> now = m_canvas.groups();
        // Keeps the start within the list should the history have become shorter; the result is
        // then empty.
        return {now.begin() + std::ptrdiff_t(std::min(groups.size(), now.size())), now.end()};
    }
    int layer = 0;
    std::vector<std::uint32_t> pixels;
    std::vector<unsigned char> coverage;
    StackFingerprint before;
    std::vector<std::string> groups;
};

TEST(TransformLayerSelection, TheSelectedPixelsAreLiftedIntoATemporaryLayer)
{
    SelectionRig rig;
    // With no fully selected pixel the comparison below would say nothing about the lift.
    ASSERT_GT(std::count(rig.coverage.begin(), rig.coverage.end(), 255), 0);
    const int layers = layerCount();
    rig.activate();
    ASSERT_TRUE(rig.tool().isStarted());
    ASSERT_TRUE(rig.tool().isTransformingTempLayer());
    EXPECT_EQ(layerCount(), layers + 1);
    const int temp = PaintCore.GetCurrentLayer(-2);
    EXPECT_TRUE(PaintCore.GetLayerFlags(PaintCore.GetLayerHandle(temp, -2, true), -2) & 0x200u) << "flagged temporary";
    const std::vector<std::uint32_t> lifted = canvasPixels(temp), left = canvasPixels(rig.layer);
    int differing = 0;
    for (size_t i = 0; i < lifted.size(); ++i) {
        // The soft edge is shared between the two.
        if (isSoft(rig.coverage[i]))
            continue;
        // A fully selected pixel must be in the lifted layer and gone from the old one, an
        // unselected one the reverse, so a copy instead of a move is caught as well.
        const bool in = rig.coverage[i] == 255;
        differing += lifted[i] != (in ? rig.pixels[i] : 0u) || left[i] != (in ? 0u : rig.pixels[i]);
    }
    EXPECT_EQ(differing, 0) << "the lift moves exactly the selected pixels";
    const std::vector<unsigned char> coverage = selectionCoverage();
    // Cleared means that nothing is protected, which reads as covered over the whole canvas, so a
    // 0 would be a leftover of the selection.
    EXPECT_EQ(std::count(coverage.begin(), coverage.end(), 0), 0) << "the selection is cleared";
    rig.tool().cancel();
}

// Given up, a lift leaves the layer as it was and the steps of the lift: the
// selection's clearing and the lift's own, which changes nothing visible.
TEST(TransformLayerSelection, CancelRestoresTheLayerBitForBit)
{
    for (const char* kind : {"a move", "a rotation by 30 degrees", "a uniform scale of 2"}) {
        SelectionRig rig;
        const int layers = layerCount();
        rig.activate();
        for (const Drag& d : dragsOf(kind, rig.tool().pivot()))
            rig.drag(d);
        rig.tool().cancel();
        EXPECT_FALSE(rig.tool().isTransformingTempLayer()) << kind;
        EXPECT_EQ(layerCount(), layers) << kind;
        EXPECT_TRUE(canvasPixels(rig.layer) == rig.pixels) << kind;
        // Unlike a plain transform given up, a lift leaves two steps in the history. Undoing both
        // must lead back to the state taken when the selection had just been made.
        const std::vector<std::string> added = rig.addedGroups();
        ASSERT_EQ(added.size(), 2u) << kind;
        EXPECT_EQ(added[0].substr(0, 10), "ClearMask:") << kind;
        ASSERT_TRUE(rig.m_canvas.manager().undoIt(nullptr)) << kind;
        ASSERT_TRUE(rig.m_canvas.manager().undoIt(nullptr)) << kind;
        EXPECT_EQ(rig.fingerprint(), rig.before) << kind << ": both undone";
    }
}

// A selection in progress is an outline only: it is made the engine's
// selection unrecorded, so a lift of it given up leaves the lift's step alone.
TEST(TransformLayerSelection, ATemporarySelectionIsLiftedWithoutAClearMaskStep)
{
    Rig rig;
    const int layer = PaintCore.GetCurrentLayer(-2);
    const std::vector<std::uint32_t> pixels = canvasPixels(layer);
    const std::vector<std::string> groups = rig.m_canvas.groups();
    MaskImageManager& keeper = *MaskImageManager::instance();
    MaskImageManager::Points2D box;
    box.count = 4;
    box.points.reset(new float[8]{0, 26, 200, 26, 200, 40, 0, 40});
    keeper.getTempMaskingBoundaryPoints().push_back(std::move(box));
    keeper.clearTempMaskingImage();
    rig.activate();
    ASSERT_TRUE(rig.tool().isTransformingTempLayer());
    EXPECT_NE(canvasPixels(layer), pixels) << "the outlined pixels are lifted";
    rig.drag({kPuck, moveZone(kPuck), {{5, 2}, {20, 10}}});
    rig.tool().cancel();
    EXPECT_TRUE(canvasPixels(layer) == pixels);
    // One step, the lift's own; a ClearMask step would make it two.
    EXPECT_EQ(rig.m_canvas.groups().size(), groups.size() + 1);
    EXPECT_TRUE(keeper.getTempMaskingBoundaryPoints().empty());
    EXPECT_FALSE(keeper.isUsingTempMask());
    keeper.setNeedSyncMaskImageFromPaintCore(true);
}

TEST(TransformLayerSelection, ACommittedMoveTakesExactlyTheSelectedPixelsInOneStep)
{
    SelectionRig rig;
    rig.activate();
    rig.drag({kPuck, moveZone(kPuck), {{5, 2}, {20, 10}}});
    rig.tool().commit();
    const std::vector<std::uint32_t> after = canvasPixels(PaintCore.GetCurrentLayer(-2));
    int differing = 0, moved = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) {
            const size_t i = size_t(y * 200 + x);
            // The source pixel lies 20 left and 10 rows earlier, 10 * 200 + 20 places back in the
            // array. Without this condition x below 20 would read from the end of another row and
            // y below 10 from outside the array.
            const bool inside = x >= 20 && y >= 10;
            if (isSoft(rig.coverage[i]) || (inside && isSoft(rig.coverage[i - 10 * 200 - 20])))
                continue;
            const bool from = inside && rig.coverage[i - 10 * 200 - 20] == 255;
            const std::uint32_t source = from ? rig.pixels[i - 10 * 200 - 20] : 0u;
            // What stays at this place after the lift. Where a partly transparent lifted pixel
            // lands on it the two are blended, so such pixels are skipped; an opaque one covers
            // it.
            const std::uint32_t below = rig.coverage[i] == 255 ? 0u : rig.pixels[i];
            // Where both hold pixels the lifted ones lie over the rest.
            if (from && source != 0 && below != 0 && (source >> 24) != 255)
                continue;
            const std::uint32_t expected = from && source != 0 ? source : below;
            differing += after[i] != expected;
            moved += from && source != 0;
        }
    EXPECT_GT(moved, 0);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(layerCount(), PaintCore.GetLayerStack(-2)->GetLayerCount(true));
    EXPECT_EQ(rig.addedGroups().size(), 2u) << "the selection's clearing and the transform";
    ASSERT_TRUE(rig.m_canvas.manager().undoIt(nullptr));
    EXPECT_TRUE(canvasPixels(rig.layer) == rig.pixels) << "one step undoes the transform";
}

// The drag has no effect on the result: the lifted pixels are dropped wherever they were, and the
// layer keeps the hole they left. Soft pixels are not skipped here, so whatever is less than fully
// selected is expected as it was.
TEST(TransformLayerSelection, ClearRemovesExactlyTheSelectedPixelsInOneStep)
{
    SelectionRig rig;
    const int layers = layerCount();
    rig.activate();
    rig.drag({kPuck, moveZone(kPuck), {{6, 3}}});
    rig.tool().onClear();
    EXPECT_FALSE(rig.tool().isStarted());
    EXPECT_EQ(layerCount(), layers);
    const std::vector<std::uint32_t> after = canvasPixels(rig.layer);
    int differing = 0;
    for (size_t i = 0; i < after.size(); ++i)
        differing += after[i] != (rig.coverage[i] == 255 ? 0u : rig.pixels[i]);
    EXPECT_EQ(differing, 0);
    EXPECT_NE(after, rig.pixels);
    EXPECT_EQ(rig.addedGroups().size(), 2u) << "the selection's clearing and the clear";
    ASSERT_TRUE(rig.m_canvas.manager().undoIt(nullptr));
    EXPECT_TRUE(canvasPixels(rig.layer) == rig.pixels) << "one step brings the pixels back";
}

// A paste's outline is the rectangle around it, carried along by the
// transform.
TEST(TransformLayerSelection, TheOutlineFollowsTheLiftedPixels)
{
    Rig rig;
    ASSERT_TRUE(rig.tool().performPaste(pastedImage(20, 10).get()));
    TpTransformLayerTool::switchToMyself();
    int x = 0, y = 0;
    // The paste lands centred: (100 - 10, 80 - 5) = (90, 75). The outline goes clockwise from the
    // top left, y pointing up: (90, 85), (110, 85), (110, 75), (90, 75), and the drag adds (20,
    // 10) to each corner.
    TpTransformLayerTool::getInsertedImageOffsets(pastedImage(20, 10).get(), x, y, true);
    const auto corners = [&rig] {
        std::vector<float> out;
        for (const MaskImageManager::Points2D& outline : rig.tool().getBoundaryPoints())
            out.insert(out.end(), outline.points.get(), outline.points.get() + 2 * outline.count);
        return out;
    };
    const float l = float(x), b = float(y), r = l + 20, t = b + 10;
    EXPECT_EQ(corners(), (std::vector<float>{l, t, r, t, r, b, l, b}));
    rig.drag({kPuck, moveZone(kPuck), {{5, 2}, {20, 10}}});
    EXPECT_EQ(corners(), (std::vector<float>{l + 20, t + 10, r + 20, t + 10, r + 20, b + 10, l + 20, b + 10}));
    rig.tool().cancel();
    EXPECT_TRUE(MaskImageManager::instance()->getTempMaskingBoundaryPoints().empty());
}

// The selection tools' record of copied images, knowing one image.
class KnownCopy : public TpToolNeighbours
{
public:
    // The former neighbours are read before this one is installed, since the initialisers run
    // before the body.
    explicit KnownCopy(ilVQMemoryImg* image) : m_image(image), m_before(&TpToolNeighbours::theOne())
    {
        TpToolNeighbours::install(this);
    }
    ~KnownCopy() override { TpToolNeighbours::install(m_before); }
    bool copiedImageOffset(ilVQMemoryImg* image, int& x, int& y) override
    {
        // Compared by identity: an equal image in another object is not known.
        if (image != m_image)
            return false;
        x = 37;
        y = 51;
        return true;
    }

private:
    ilVQMemoryImg* m_image;
    TpToolNeighbours* m_before;
};

TEST(TransformLayerPaste, ACopyOfCopiedPixelsLandsWhereTheyCameFrom)
{
    Rig rig;
    // Both images have the same size and pixels, so the different places can come only from which
    // object is asked about. The second is centred: 100 - 10 = 90.
    const qo::Reference<ilVQMemoryImg> copied = pastedImage(), other = pastedImage();
    KnownCopy copies(copied.get());
    int x = 0, y = 0;
    TpTransformLayerTool::getInsertedImageOffsets(copied.get(), x, y, true);
    EXPECT_EQ(x, 37);
    EXPECT_EQ(y, 51);
    TpTransformLayerTool::getInsertedImageOffsets(other.get(), x, y, true);
    EXPECT_EQ(x, 90) << "an image it does not know lands in the middle of the view";
}

// ---- text layers ---------------------------------------------------------------------------

// The text-layer editor, which puts the text it is given on the current
// layer.
class TextEditor : public TpDialogsLink
{
public:
    TextEditor() { TpDialogsLink::install(this); }
    ~TextEditor() override { TpDialogsLink::install(nullptr); }
    // The text changed by a drag reaches the layer through this call, where textOf() then reads
    // it.
    void setText(LayerTextObj* text) override
    {
        PaintCore.SetLayerTextObject(text, PaintCore.GetLayerHandle(-2, -2, true), -2);
    }
};

// A current text layer whose 40 x 20 text block stands about (100, 80).
void addTextLayer()
{
    const char* strings[] = {"Hello"};
    // The block is centred on its pivot: (100 - 20, 80 - 10) = (80, 70) is the corner given to
    // AddTextLayer().
    const qo::Reference<LayerTextObj> text(new LayerTextObj(strings, nullptr, 1, 1, 1, 0, LayerTextObj::Point{100, 80}));
    text->setSize(40, 20);
    PaintCore.AddTextLayer(text.get(), 80, 70, 0);
}

struct TextState
{
    float pivotX = 0, pivotY = 0, scaleX = 0, scaleY = 0, rotation = 0;
    // Exact comparison, since undo, redo and cancel have to bring back the same values and not
    // near ones.
    bool operator==(const TextState& o) const
    {
        return pivotX == o.pivotX && pivotY == o.pivotY && scaleX == o.scaleX && scaleY == o.scaleY &&
               rotation == o.rotation;
    }
};

TextState textOf()
{
    TextState state;
    if (const LayerTextObj* text = PaintCore.GetLayerTextObject(PaintCore.GetLayerHandle(-2, -2, true), -2)) {
        state.pivotX = text->getPivot().x;
        state.pivotY = text->getPivot().y;
        text->getScales(state.scaleX, state.scaleY);
        state.rotation = text->getRotation();
    }
    return state;
}

// A move by (20, 10), a turn by 30 degrees about the moved pivot and a scale
// of 1.005 to the 40th.
void dragTextThreeTimes(Rig& rig)
{
    rig.drag({kPuck, moveZone(kPuck), {{5, 2}, {20, 10}}});
    // The move took the pivot from (100, 80) to (120, 90), so the turn must go about the new place
    // to come out as 30 degrees.
    rig.drag(turn({120, 90}, 90, 60));
    rig.drag({kPuck, kPuck, {{30, 10}}});
}

TEST(TransformLayerTextLayer, ThreeDragsAndCommitLeaveOneStepBetweenTheFirstAndTheLastText)
{
    Rig rig;
    TextEditor editor;
    addTextLayer();
    const TextState start = textOf();
    const int groups = rig.groupCount();
    rig.activate();
    ASSERT_TRUE(rig.tool().isStarted());
    rig.drag({kPuck, moveZone(kPuck), {{5, 2}, {20, 10}}});
    float x = 0, y = 0;
    PaintCore.GetCurrentLayerOffset(x, y, -2, -2);
    EXPECT_EQ(x, 100) << "the layer's corner follows the text block's pivot";
    EXPECT_EQ(y, 80);
    rig.drag(turn({120, 90}, 90, 60));
    rig.drag({kPuck, kPuck, {{30, 10}}});
    EXPECT_FALSE(rig.tool().isProxyActive()) << "the text object shows the transform, not the proxy";
    const TextState last = textOf();
    EXPECT_FLOAT_EQ(last.pivotX, 120);
    EXPECT_FLOAT_EQ(last.pivotY, 90);
    // The text object keeps its rotation in radians: 30 degrees is about 0.5236.
    EXPECT_NEAR(last.rotation, 30 * 3.14159265358979 / 180, 1e-4);
    EXPECT_NEAR(last.scaleX, std::pow(1.005, 40.0), 1e-4);
    EXPECT_NEAR(last.scaleY, std::pow(1.005, 40.0), 1e-4);
    rig.tool().commit();
    // The count was taken after the text layer was added, so this one group stands for the three
    // drags.
    EXPECT_EQ(rig.groupCount(), groups + 1);
    EXPECT_TRUE(textOf() == last);
    ASSERT_TRUE(rig.m_canvas.manager().undoIt(nullptr));
    EXPECT_TRUE(textOf() == start) << "undone";
    ASSERT_TRUE(rig.m_canvas.manager().doIt(nullptr));
    EXPECT_TRUE(textOf() == last) << "redone";
}

// The layer's text itself changes during the drags, so cancel must put the old one back as well as
// remove the preview steps.
TEST(TransformLayerTextLayer, CancelPutsTheTextBackAndLeavesNoStep)
{
    Rig rig;
    TextEditor editor;
    addTextLayer();
    const TextState start = textOf();
    const int groups = rig.groupCount();
    rig.activate();
    dragTextThreeTimes(rig);
    EXPECT_FALSE(textOf() == start);
    rig.tool().cancel();
    EXPECT_TRUE(textOf() == start);
    EXPECT_EQ(rig.groupCount(), groups);
}

TEST(TransformLayerTextLayer, ATextLayerWithASelectionDoesNotStart)
{
    Rig rig;
    addTextLayer();
    selectBox(0, 26, 200, 40);
    const StackFingerprint before = rig.fingerprint();
    rig.activate();
    EXPECT_FALSE(rig.tool().isStarted());
    EXPECT_EQ(rig.fingerprint(), before) << "nothing is lifted";
    rig.tools().activateBrushTool();
    MaskImageManager::instance()->setNeedSyncMaskImageFromPaintCore(true);
}

// A flipbook keeps no text layers: at the end of the activation the text
// layer is merged down, by the layer pane, or as the one whole-stack step of
// the snapshot the pane took before adding it.
TEST(TransformLayerTextLayer, InAFlipbookTheTextLayerIsMergedDownAtTheEnd)
{
    for (const bool snapshot : {false, true}) {
        // Made first: the rig's document then installs its own history.
        TpAnimDocument flipbook;
        Rig rig;
        TextEditor editor;
        // The view shows the flipbook as its document, while the engine's canvas, its strokes and
        // its history stay the rig's.
        rig.m_view.setDocument(&flipbook, false, false);
        const StackFingerprint before = rig.fingerprint();
        const int layers = layerCount(), groups = rig.groupCount();
        // With a snapshot the pane adds the text layer unrecorded.
        const int held = snapshot ? PaintCore.MakeLayerStackSnapshot(rig.m_canvas.stack()) : -1;
        // Undo is suspended in the snapshot run alone; the other run leaves recording as it was.
        const bool suspended = PaintCore.SuspendUndo(snapshot);
        addTextLayer();
        PaintCore.SuspendUndo(suspended);
        rig.tool().setLayerStackSnapshot(held);
        rig.activate();
        ASSERT_TRUE(rig.tool().isStarted()) << snapshot;
        dragTextThreeTimes(rig);
        rig.tool().commit();
        EXPECT_EQ(layerCount(), layers) << snapshot << ": the text layer is merged down";
        // Counted from before the text layer was added. With the snapshot everything is one step;
        // without it there are two, the later being the merge.
        EXPECT_EQ(rig.groupCount(), groups + (snapshot ? 1 : 2)) << snapshot;
        if (snapshot) {
            ASSERT_TRUE(rig.m_canvas.manager().undoIt(nullptr));
            EXPECT_EQ(rig.fingerprint(), before) << "one step back to before the text layer";
        } else {
            ASSERT_TRUE(rig.m_canvas.manager().undoIt(nullptr));
            EXPECT_EQ(layerCount(), layers + 1) << "the merge is a step of its own";
        }
        // The rig's own document goes back into the view before the rig is destroyed.
        rig.m_view.setDocument(&rig.m_canvas.document(), false, false);
    }
}

} // namespace
