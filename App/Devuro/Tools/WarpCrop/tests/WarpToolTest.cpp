// The warp tool on a real engine canvas with the undo bridge, through its
// action with synthetic pen events and keys and through its options bar:
// the modes, Ok leaving one step that undo and redo take back and forth,
// Cancel leaving the stack as it was, the frame's own steps while it is
// open, the pick-up of a selection, and its handle view: one overlay per
// handle across a reload, and the user's engine state kept by the frame's
// painting.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <regex>
#include <memory>
#include <string>
#include <vector>

#include "BrushParameters.h"
#include "LayerStack.h"
#include "MaskImage.h"
#include "MaskImageManager.h"
#include "PaintManager.h"
#include "RecordedActions.h"
#include "StackFingerprint.h"
#include "Symmetry.h"
#include "FrameToolTestSupport.h"
#include "RunProgram.h"
#include "ManualActionClock.h"
#include "StandInMessagePump.h"
#include "TpActionTypes.h"
#include "TpCropCommand.h"
#include "TpCropController.h"
#include "TpRectCropNew.h"
#include "qoActionIO.h"
#include "qoPlaybackManager.h"
#include "TpCoords.h"
#include "TpDevuroToolManager.h"
#include "TpHeadlessRazereVivaController.h"
#include "RecordingCanvasView.h"
#include "TpCocoaLayerStackView.h"
#include "TpLSVBase.h"
#include "ViewerParms.h"
#include "ilVQMemoryImg.h"
#include "qoResourceManager.h"
#include "TpPenEvent.h"
#include "TpSelectNew.h"
#include "TpSelectionToolsPortAdapter.h"
#include "TpServiceRegistry.h"
#include "TpToolOptionsPanelController.h"
#include "TpToolsAdapters.h"
#include "TpWarpController.h"
#include "TpWarpManipView.h"
#include "TpWarpTool.h"
#include "UndoCanvas.h"
#include "WarpManip.h"
#include "ilSmartImage.h"
#include "qoTimer.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

struct P
{
    float x, y;
};

// Serves every picture as a blank square of 16 pixels, one picture a name.
class Pictures : public qoResourceManager
{
public:
    qo::Reference<ilVQMemoryImg> loadImage(const qoString::IString& name, bool) override
    {
        qo::Reference<ilVQMemoryImg>& image = served[name.asUTF8()];
        if (!image)
            image = new ilVQMemoryImg(ilSize(16, 16, 1, 4), ilUChar, ilInterleaved);
        return image;
    }
    std::map<std::string, qo::Reference<ilVQMemoryImg>> served;
    qoString::IString loadText(const qoString::IString&) override { return {}; }
    qoString::IString localizedString(const qoString::IString& key) override { return key; }
    qoString::IString localizedStringWithDefaultValue(const qoString::IString& key, const qoString::IString&) override
    {
        return key;
    }
    qoString::IString localizedStringFromTable(const qoString::IString& key, const qoString::IString&) override
    {
        return key;
    }
    qoString::IString localizedStringFromTableWithDefaultValue(const qoString::IString& key, const qoString::IString&,
                                                               const qoString::IString&) override
    {
        return key;
    }
};

// The handles' pictures and a viewer for their overlays.
class Overlays
{
public:
    Overlays(TpHeadlessRazereVivaController& view) : m_view(view)
    {
        m_previous = qoResourceManager::install(&m_pictures);
        ViewerParms parms;
        parms.m_nativeView = static_cast<TpNativeCanvasView*>(&m_canvas);
        m_viewer = qo::Reference<TpCocoaLayerStackView>(new TpCocoaLayerStackView(0, parms));
        m_view.m_viewer = m_viewer.get();
    }
    ~Overlays()
    {
        m_view.m_viewer = nullptr;
        qoResourceManager::install(m_previous);
    }
    TpLSVBase& viewer() { return *m_viewer; }
    // The picture last served under a name, null for none.
    ilVQMemoryImg* picture(const std::string& name) { return m_pictures.served[name].get(); }

private:
    TpHeadlessRazereVivaController& m_view;
    Pictures m_pictures;
    qoResourceManager* m_previous = nullptr;
    RecordingCanvasView m_canvas{200, 160};
    qo::Reference<TpCocoaLayerStackView> m_viewer;
};

// A 200 x 160 document with a filled box on its layer, the tools
// registered, its view showing the canvas at zoom 1.
class Rig
{
public:
    Rig()
    {
        frameToolTestApplication();
        TpDevuroToolManager::resetForTests();
        registerToolsAdapters(TpServiceRegistry::theOne());
        tools();
        m_view.setDocument(&m_canvas.document(), false, false);
        PaintCore.GetLayerStack(m_canvas.stack())->SetVirtualFrameBuffer(m_frame.data(), 200, 160);
        MaskImageManager::instance()->paintCoreSelectionMaskImage()->clear();
        for (float y = 40; y <= 100; y += 4)
            PaintCore.BeginBrushStroke(), strokeRow(y), PaintCore.EndBrushStroke();
    }
    ~Rig()
    {
        TpDevuroToolManager::resetForTests();
        TpServiceRegistry::theOne().clear();
        MaskImageManager::instance()->paintCoreSelectionMaskImage()->clear();
        destroyRecordedActions();
    }
    static void strokeRow(float y)
    {
        for (float x = 50; x <= 130; x += 2)
            PaintCore.AddStrokePoint(x, y, 4, 1, 1, 0, false, false, 1);
    }

    TpDevuroToolManager& tools() { return *TpDevuroToolManager::instance(); }
    TpWarpTool& tool() { return *TpWarpTool::find(); }
    void activate() { tools().activateTool(TpWarpTool::kToolId); }
    qoUndo::Manager& undo() { return m_canvas.manager(); }
    StackFingerprint fingerprint() const { return m_canvas.fingerprint(); }

    // The screen point of a canvas point.
    static P screen(P canvas)
    {
        TpCoords::convertToScreenCoords(canvas.x, canvas.y);
        return canvas;
    }
    static TpPenEvent pen(P s) { return TpPenEvent(s.x, s.y, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputStylus, 1); }
    // A drag between screen points in steps, the pen first hovering where
    // it goes down, as a pen does.
    void drag(P from, P to)
    {
        tools().sigPenMoveInAir.send(pen(from));
        tool().onHandleDeferPenDown(pen(from));
        for (int i = 1; i <= 4; ++i)
            tool().onHandleDeferPenDrag(pen({from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4}));
        tool().onHandleDeferPenUp(pen(to));
    }
    // The frame's corner in screen points: left-top, left-bottom,
    // right-bottom, right-top.
    P corner(int which)
    {
        qoLinear::PointFlt p[4];
        tool().manipulator().getBoundaryPosition(p[0], p[1], p[2], p[3]);
        return screen({p[which].x, p[which].y});
    }
    // The frame's corners in canvas pixels: left-top, left-bottom,
    // right-bottom, right-top.
    std::string frame()
    {
        qoLinear::PointFlt p[4];
        if (!tool().manipulator().getBoundaryPosition(p[0], p[1], p[2], p[3]))
            return "none";
        std::string out;
        for (const qoLinear::PointFlt& q : p)
            out += std::to_string(std::lround(q.x)) + "," + std::to_string(std::lround(q.y)) + " ";
        return out;
    }
    void runTimer() { ASSERT_TRUE(runTermination(tool())); }
    bool ok() { return m_bar.enabledBoth(TpWarpController::kCancel, TpWarpController::kOk); }
    std::vector<std::string> names() const { return groupNames(m_canvas); }

    RecordingBar m_bar;
    UndoCanvas m_canvas{200, 160};
    std::vector<unsigned int> m_frame = std::vector<unsigned int>(200 * 160, 0);
    TpHeadlessRazereVivaController m_view{200, 160};
};

using Names = std::vector<std::string>;

// A canvas pixel of the layer at an index (1 the lowest), 0 where it has none.
uint32_t pixelAt(int index, int x, int y)
{
    uint32_t pixel = 0;
    int ox = 0, oy = 0;
    if (ilSmartImage* image = PaintCore.GetRawLayerImage(ox, oy, PaintCore.GetLayerHandle(index, -2, true), -2))
        image->getSubTile3D(x - ox, y - oy, 0, 1, 1, 1, &pixel, x - ox, y - oy, 0, 1, 1, 1, nullptr);
    return pixel;
}

TEST(WarpTool, TheModeChosenBeforeTheToolStartsItAndShowsInTheBar)
{
    Rig rig;
    TpSelectionToolsPortAdapter selection;
    struct Case
    {
        int mode;
        unsigned pressed;
    } cases[] = {{0, TpWarpController::kScale}, {1, TpWarpController::kDistort}};
    for (const Case& c : cases) {
        selection.setWarpOperationMode(c.mode);
        rig.activate();
        EXPECT_EQ(rig.m_bar.items, "0 1 - 2 3 ");
        EXPECT_EQ(rig.tool().getOperationMode(), c.mode);
        EXPECT_TRUE(rig.m_bar.pressed[c.pressed]) << c.mode;
        EXPECT_FALSE(rig.m_bar.pressed[1 - c.pressed]) << c.mode;
        EXPECT_FALSE(rig.ok());
        // The commands while the tool is active cancel it.
        selection.cancelWarp();
        rig.runTimer();
        EXPECT_TRUE(rig.tools().isToolActive(0));
    }
}

TEST(WarpTool, OkLeavesOneStepThatUndoAndRedoTakeBackAndForth)
{
    Rig rig;
    const StackFingerprint before = rig.fingerprint();
    const size_t groups = rig.names().size();
    rig.activate();
    ASSERT_TRUE(rig.tool().isReady());
    const std::string start = rig.frame();
    // A press and release in place changes nothing.
    rig.drag(rig.corner(0), rig.corner(0));
    EXPECT_FALSE(rig.tool().isPending());
    EXPECT_FALSE(rig.ok());

    const P corner = rig.corner(0);
    rig.drag(corner, {corner.x + 30, corner.y + 20});
    EXPECT_TRUE(rig.tool().isPending());
    EXPECT_TRUE(rig.ok());
    EXPECT_NE(rig.frame(), start);
    EXPECT_EQ(rig.names().back(), "WarpLayers");

    EXPECT_TRUE(rig.tools().commitCommand());
    rig.runTimer();
    EXPECT_TRUE(rig.tools().isToolActive(0));
    ASSERT_EQ(rig.names().size(), groups + 1) << "one step for the warp";
    const StackFingerprint warped = rig.fingerprint();
    EXPECT_NE(warped, before);
    bool refresh = false;
    ASSERT_TRUE(rig.undo().undoIt(&refresh));
    EXPECT_EQ(rig.fingerprint(), before);
    ASSERT_TRUE(rig.undo().doIt(&refresh));
    EXPECT_EQ(rig.fingerprint(), warped);
}

TEST(WarpTool, CancelAfterSeveralChangesLeavesTheStackAsItWas)
{
    Rig rig;
    const StackFingerprint before = rig.fingerprint();
    const Names groups = rig.names();
    rig.activate();
    P corner = rig.corner(0);
    rig.drag(corner, {corner.x + 30, corner.y + 20});
    corner = rig.corner(2);
    rig.drag(corner, {corner.x - 10, corner.y + 5});
    rig.tool().onStateKeyDown(9005);
    rig.tool().onStateKeyUp(9005);
    rig.m_bar.delegate->onButtonClicked(TpWarpController::kCancel);
    rig.runTimer();
    EXPECT_EQ(rig.names(), groups);
    EXPECT_EQ(rig.fingerprint(), before);
}

TEST(WarpTool, ArrowsNudgeByAPixelInOneStepAndUndoStepsTheFrameBack)
{
    Rig rig;
    rig.activate();
    const std::string start = rig.frame();
    for (int i = 0; i < 3; ++i)
        rig.tool().onStateKeyDown(9007);
    rig.tool().onStateKeyUp(9007);
    rig.tool().onStateKeyDown(9008);
    rig.tool().onStateKeyUp(9008);
    qoUndo::Group* warp = rig.undo().getGroup(-1);
    ASSERT_NE(warp, nullptr);
    EXPECT_STREQ(warp->getName(), "WarpLayers");
    EXPECT_EQ(warp->getNumCommands(), 2) << "one step per held key";
    EXPECT_TRUE(rig.ok());

    // Undo steps the frame back: 3 up, then the start; the tool stays.
    bool refresh = false;
    ASSERT_TRUE(rig.undo().undoIt(&refresh));
    rig.tools().onUndo();
    ASSERT_TRUE(rig.undo().undoIt(&refresh));
    rig.tools().onUndo();
    EXPECT_EQ(rig.frame(), start);
    EXPECT_EQ(rig.tool().terminationTimer(), nullptr);
}

TEST(WarpTool, AnUndoBeforeAnyStepCancelsTheWarp)
{
    Rig rig;
    rig.activate();
    bool refresh = false;
    ASSERT_TRUE(rig.undo().undoIt(&refresh));  // a stroke
    rig.tools().onUndo();
    rig.runTimer();
    EXPECT_TRUE(rig.tools().isToolActive(0));
}

TEST(WarpTool, TheHandlesHaveOneOverlayEachAcrossAReloadAndTheFramePaintingKeepsTheUsersState)
{
    Rig rig;
    Overlays overlays(rig.m_view);
    PaintCore.SetBlurBrush(true, false);
    if (Symmetry* symmetry = PaintCore.GetSymmetry())
        symmetry->setXSymmetry(true);
    const int stack = PaintCore.GetCurrentLayerStack();
    rig.activate();
    TpWarpManipView& view = rig.tool().view();
    const int shown = view.overlayCount();
    EXPECT_GE(shown, 6) << "four corners, the centre's handle and the frame";
    rig.tool().onResolutionChanged();
    EXPECT_EQ(view.overlayCount(), shown);
    EXPECT_EQ(overlays.viewer().overlayCount(), shown) << "no overlay is left behind";

    const P corner = rig.corner(0);
    rig.drag(corner, {corner.x + 5, corner.y + 5});
    EXPECT_TRUE(PaintCore.IsBlurBrush());
    EXPECT_TRUE(PaintCore.GetSymmetry() == nullptr || PaintCore.GetSymmetry()->getXSymmetry());
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), stack);
    PaintCore.SetBlurBrush(false, false);
    if (Symmetry* symmetry = PaintCore.GetSymmetry())
        symmetry->setXSymmetry(false);
}

TEST(WarpTool, WithASelectionOnlyItsPixelsArePickedUpAndTheSelectionGoesInOneStep)
{
    Rig rig;
    rig.tools().activateTool(TpSelectNew::kToolId);
    TpSelectNew& select = *TpSelectNew::find();
    select.onHandleDeferPenDown(Rig::pen(Rig::screen({60, 50})));
    select.onHandleDeferPenDrag(Rig::pen(Rig::screen({90, 70})));
    select.onHandleDeferPenUp(Rig::pen(Rig::screen({90, 70})));
    ASSERT_TRUE(MaskImageManager::instance()->hasSelection());
    const StackFingerprint selected = rig.fingerprint();
    rig.activate();
    EXPECT_EQ(rig.frame(), "60,71 60,50 91,50 91,71 ") << "the frame is the selection's box";
    EXPECT_FALSE(MaskImageManager::instance()->hasSelection());
    EXPECT_EQ(rig.names().back(), "ClearMask");
    // The selected pixels left the layer for the warp's own, the others
    // stayed.
    EXPECT_EQ(PaintCore.GetLayerCount(-2, true), 2);
    EXPECT_EQ(pixelAt(1, 75, 60), 0u);
    EXPECT_NE(pixelAt(1, 120, 90), 0u);
    EXPECT_NE(pixelAt(2, 75, 60), 0u);
    rig.tool().cancel();
    rig.runTimer();
    EXPECT_EQ(rig.names().back(), "ClearMask");
    bool refresh = false;
    ASSERT_TRUE(rig.undo().undoIt(&refresh));
    EXPECT_TRUE(MaskImageManager::instance()->needSyncMaskImageFromPaintCore()) << "the selection comes back";
    EXPECT_EQ(rig.fingerprint(), selected) << "and the layer keeps its pixels";
}

// A stack's fingerprint without the layers' handles and numbered names,
// which differ from canvas to canvas.
std::string withoutIdentities(const StackFingerprint& fingerprint)
{
    return std::regex_replace(fingerprint.text, std::regex("0x[0-9a-f]+ '([A-Za-z]+)(-[0-9]+)?'"), "'$1'");
}

// A warp begun in scale mode, a corner dragged and nudged, then distorted,
// and a crop drawn, nudged and sized by numbers, recorded, saved, loaded and
// replayed on a clean document, give the same stack.
TEST(WarpCropReplay, ARecordedSessionReplaysToTheSameStack)
{
    ManualActionClock clock;
    StandInMessagePump pump;
    TestFolder folder;
    const std::string path = folder.file("warp.xml");
    StackFingerprint live;
    ilTile liveCanvas;
    {
        Rig rig;
        qoPlaybackManager::instance()->startRecording();
        TpSelectionToolsPortAdapter selection;
        selection.setWarpOperationMode(0);
        rig.activate();
        P corner = rig.corner(0);
        rig.drag(corner, {corner.x + 12, corner.y - 8});
        rig.tool().onStateKeyDown(9007);
        rig.tool().onStateKeyDown(9007);
        rig.tool().onStateKeyUp(9007);
        rig.m_bar.delegate->onButtonClicked(TpWarpController::kDistort);
        corner = rig.corner(2);
        rig.drag(corner, {corner.x + 6, corner.y - 9});
        ASSERT_TRUE(rig.tools().commitCommand());
        rig.runTimer();

        rig.tools().activateTool(TpRectCropNew::kToolId);
        TpRectCropNew& crop = *TpRectCropNew::find();
        crop.onHandleDeferPenDown(Rig::pen(Rig::screen({20, 20})));
        crop.onHandleDeferPenDrag(Rig::pen(Rig::screen({80, 70})));
        crop.onHandleDeferPenUp(Rig::pen(Rig::screen({150, 120})));
        crop.onStateKeyDown(9006);
        crop.onStateKeyUp(9006);
        crop.optionsController().onNumberEditboxValueChanged(TpCropController::kWidth, 100);
        ASSERT_TRUE(rig.tools().commitCommand());
        ASSERT_TRUE(runTermination(crop));
        qoPlaybackManager::instance()->stopRecording();
        live = rig.fingerprint();
        liveCanvas = TpCropCommand::canvasTile();
        ASSERT_EQ(liveCanvas.nx, 100);
        ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(qoString::IString(path.c_str(), qoString::UTF8)))
            << qoActionIO::instance()->lastError().asUTF8();
    }
    Rig clean;
    EXPECT_EQ(replayRecording(path), 0);
    EXPECT_EQ(withoutIdentities(clean.fingerprint()), withoutIdentities(live));
    const ilTile canvas = TpCropCommand::canvasTile();
    EXPECT_EQ(std::vector<int>({canvas.x, canvas.y, canvas.nx, canvas.ny}),
              std::vector<int>({liveCanvas.x, liveCanvas.y, liveCanvas.nx, liveCanvas.ny}));
}

// A warp and a crop each changed and then cancelled, by the bar's Cancel or
// by a bake-down that does not apply, are recorded as cancelled: replayed on
// a clean document they leave its stack and canvas as they were.
TEST(WarpCropReplay, CancelledWarpsAndCropsReplayCancelled)
{
    enum Way { kCancelButton, kBakeDown };
    for (Way way : {kCancelButton, kBakeDown}) {
        SCOPED_TRACE(way == kCancelButton ? "Cancel" : "a bake-down");
        ManualActionClock clock;
        StandInMessagePump pump;
        TestFolder folder;
        const std::string path = folder.file("cancelled.xml");
        StackFingerprint live;
        ilTile liveCanvas;
        {
            Rig rig;
            qoPlaybackManager::instance()->startRecording();
            rig.activate();
            const P corner = rig.corner(0);
            rig.drag(corner, {corner.x + 12, corner.y - 8});
            if (way == kCancelButton) {
                rig.m_bar.delegate->onButtonClicked(TpWarpController::kCancel);
                rig.runTimer();
            } else {
                rig.tool().BakeDown(false);
            }
            rig.tools().activateTool(TpRectCropNew::kToolId);
            TpRectCropNew& crop = *TpRectCropNew::find();
            crop.onHandleDeferPenDown(Rig::pen(Rig::screen({20, 20})));
            crop.onHandleDeferPenDrag(Rig::pen(Rig::screen({80, 70})));
            crop.onHandleDeferPenUp(Rig::pen(Rig::screen({150, 120})));
            if (way == kCancelButton) {
                crop.optionsController().onButtonClicked(TpCropController::kCancel);
                ASSERT_TRUE(runTermination(crop));
            } else {
                crop.BakeDown(false);
            }
            qoPlaybackManager::instance()->stopRecording();
            live = rig.fingerprint();
            liveCanvas = TpCropCommand::canvasTile();
            ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(qoString::IString(path.c_str(), qoString::UTF8)))
                << qoActionIO::instance()->lastError().asUTF8();
        }
        Rig clean;
        const StackFingerprint before = clean.fingerprint();
        EXPECT_EQ(replayRecording(path), 0);
        EXPECT_EQ(withoutIdentities(clean.fingerprint()), withoutIdentities(before)) << "nothing was applied";
        EXPECT_EQ(withoutIdentities(clean.fingerprint()), withoutIdentities(live));
        const ilTile canvas = TpCropCommand::canvasTile();
        EXPECT_EQ(std::vector<int>({canvas.x, canvas.y, canvas.nx, canvas.ny}),
                  std::vector<int>({liveCanvas.x, liveCanvas.y, liveCanvas.nx, liveCanvas.ny}));
    }
}

// A tool's hot key while the pen drags a corner ends the drag where the pen
// was, as a release there and Ok would.
TEST(WarpTool, ASwitchOfToolMidDragEndsTheDragWhereThePenWas)
{
    auto warped = [](bool released) {
        Rig rig;
        rig.activate();
        const P corner = rig.corner(0), to{corner.x + 20, corner.y - 10};
        rig.tools().sigPenMoveInAir.send(Rig::pen(corner));
        rig.tool().onHandleDeferPenDown(Rig::pen(corner));
        rig.tool().onHandleDeferPenDrag(Rig::pen({corner.x + 10, corner.y - 5}));
        rig.tool().onHandleDeferPenDrag(Rig::pen(to));
        if (released) {
            rig.tool().onHandleDeferPenUp(Rig::pen(to));
            EXPECT_TRUE(rig.tools().commitCommand());
            rig.runTimer();
        } else {
            rig.tools().activateTool(0);
        }
        return withoutIdentities(rig.fingerprint());
    };
    EXPECT_EQ(warped(false), warped(true));
}

} // namespace


// What the user sees of a warp opened to scale: the frame's picture has a dark line
// on each edge with a white line beside it, the handles' overlays are the
// corner picture centred on the four corners and the centre's picture on the
// middle while the frame turns, and the pen over a corner swaps in the
// corner's "over" picture in the same place.
TEST(WarpTool, TheFrameShowsADarkLineWithAWhiteOneBesideItAndTheHandlesSitOnItsCorners)
{
    Rig rig;
    Overlays overlays(rig.m_view);
    // Scale, which shows the centre.
    TpSelectionToolsPortAdapter().setWarpOperationMode(0);
    rig.activate();
    TpWarpManipView& view = rig.tool().view();
    ilVQMemoryImg* frame = view.shownImage(Warp::kManipBoundary);
    ASSERT_NE(frame, nullptr);
    const int w = frame->getWidth(), h = frame->getHeight();
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    ASSERT_EQ(frame->getSubTile3D(0, 0, 0, w, h, 1, pixels.data(), 0, 0, 0, w, h, 1, nullptr), ilOKAY);
    // Premultiplied: a pixel's grey over its alpha, and its alpha.
    const auto alpha = [&](int x, int y) { return int(pixels[size_t(y) * size_t(w) + size_t(x)] >> 24); };
    const auto lightness = [&](int x, int y) {
        return double(pixels[size_t(y) * size_t(w) + size_t(x)] & 0xffu) / std::max(1, alpha(x, y));
    };
    const P corners[4] = {rig.corner(0), rig.corner(1), rig.corner(2), rig.corner(3)};
    for (int edge = 0; edge < 4; ++edge) {
        SCOPED_TRACE("edge " + std::to_string(edge));
        const P a = corners[edge], b = corners[(edge + 1) % 4];
        const bool vertical = std::fabs(a.x - b.x) < 1;
        ASSERT_TRUE(vertical || std::fabs(a.y - b.y) < 1) << "an upright frame";
        const float length = vertical ? std::fabs(b.y - a.y) : std::fabs(b.x - a.x);
        int dabs = 0;
        for (float t = 0.1f; t <= 0.9f; t += 1 / length) {
            const int along = int(std::lround(vertical ? a.y + (b.y - a.y) * t : a.x + (b.x - a.x) * t));
            const int across = int(std::lround(vertical ? a.x : a.y));
            const auto at = [&](int d, auto f) { return vertical ? f(across + d, along) : f(along, across + d); };
            // At each dab of the line (the brush is wider than the 1.5
            // pixels between the two lines): dark within a pixel of the edge,
            // white beside it.
            int strongest = 0;
            for (int d = -3; d <= 3; ++d)
                strongest = std::max(strongest, at(d, alpha));
            if (strongest < 0x60)
                continue;
            ++dabs;
            double darkest = 1, whitest = 0;
            for (int d = -3; d <= 3; ++d) {
                if (at(d, alpha) < 0x40)
                    continue;
                if (std::abs(d) <= 1)
                    darkest = std::min(darkest, at(d, lightness));
                whitest = std::max(whitest, at(d, lightness));
            }
            EXPECT_LT(darkest, 0.35) << "the line is dark at " << along;
            EXPECT_GT(whitest, 0.9) << "a white line beside it at " << along;
        }
        EXPECT_GE(dabs, int(length / 10)) << "the line is drawn along the edge";
    }

    // The handles' overlays, by the picture they show.
    ilVQMemoryImg* handle = overlays.picture("tool_handle.png");
    ilVQMemoryImg* over = overlays.picture("tool_handle_over.png");
    ilVQMemoryImg* centre = overlays.picture("warp_center.png");
    ASSERT_TRUE(handle && over && centre);
    TpLSVBase& viewer = overlays.viewer();
    const auto offsetsOf = [&](ilVQMemoryImg* image) {
        std::vector<TpLSVBase::Offset> found;
        for (int i = 0; const TpLSVBase::OverlayInfo* overlay = viewer.overlayAt(i); ++i)
            if (overlay->m_image.get() == image && overlay->m_opacity > 0)
                found.push_back(overlay->m_offset);
        return found;
    };
    const auto near = [](int got, float want) { return std::fabs(float(got) - want) <= 1; };
    const std::vector<TpLSVBase::Offset> handles = offsetsOf(handle);
    for (const P& corner : corners) {
        int on = 0;
        for (const TpLSVBase::Offset& o : handles)
            on += near(o.x + 8, corner.x) && near(o.y + 8, corner.y);
        EXPECT_EQ(on, 1) << "a corner's picture centred on " << corner.x << ", " << corner.y;
    }
    EXPECT_TRUE(offsetsOf(centre).empty()) << "the centre shows only while the frame turns";

    // The pen over the first corner: its "over" picture, in the same place.
    TpLSVBase::Offset before(0, 0);
    for (const TpLSVBase::Offset& o : handles)
        if (near(o.x + 8, corners[0].x) && near(o.y + 8, corners[0].y))
            before = o;
    rig.tools().sigPenMoveInAir.send(Rig::pen(corners[0]));
    const std::vector<TpLSVBase::Offset> hovered = offsetsOf(over);
    ASSERT_EQ(hovered.size(), 1u);
    EXPECT_EQ(hovered[0], before);
    EXPECT_EQ(offsetsOf(handle).size(), handles.size() - 1);

    // A press outside the frame turns it about its centre, which shows while
    // the pen is down.
    // Diagonally off the first corner, clear of the edges' reach.
    const float up = corners[0].y > corners[1].y ? 1.0f : -1.0f;
    const P outside{corners[0].x - 30, corners[0].y + 30 * up};
    rig.tools().sigPenMoveInAir.send(Rig::pen(outside));
    rig.tool().onHandleDeferPenDown(Rig::pen(outside));
    const std::vector<TpLSVBase::Offset> middle = offsetsOf(centre);
    ASSERT_EQ(middle.size(), 1u);
    EXPECT_TRUE(near(middle[0].x + 8, (corners[0].x + corners[2].x) / 2) &&
                near(middle[0].y + 8, (corners[0].y + corners[2].y) / 2))
        << middle[0].x << ", " << middle[0].y;
    rig.tool().onHandleDeferPenUp(Rig::pen(outside));
    EXPECT_TRUE(offsetsOf(centre).empty());
}

// The frame's picture, pixel for pixel: a digest of what the engine paints
// for an upright frame, a turned one with an edge under the pen and one with
// an edge dragged, each into the picture the one before left.
TEST(WarpTool, TheFramesPictureKeepsItsPixels)
{
    Rig rig;
    rig.activate();
    TpWarpManipView& view = rig.tool().view();
    const auto digest = [](ilVQMemoryImg* picture) {
        uint64_t h = 1469598103934665603ull;
        const unsigned char* bytes = picture->getData();
        for (size_t i = 0, n = size_t(picture->getWidth()) * size_t(picture->getHeight()) * 4; i < n; ++i)
            h = (h ^ bytes[i]) * 1099511628211ull;
        return h;
    };
    using qoLinear::PointFlt;
    struct Case
    {
        const char* name;
        PointFlt corners[4];
        int edgeStates[4];
        uint64_t digest;
    };
    const Case cases[] = {
        {"upright",
         {PointFlt(40, 30, 0), PointFlt(40, 170, 0), PointFlt(260, 170, 0), PointFlt(260, 30, 0)},
         {0, 0, 0, 0},
         0xd3e40c9c449695e1ull},
        {"turned, an edge under the pen",
         {PointFlt(60.5f, 20.25f, 0.0f), PointFlt(30, 150, 0), PointFlt(240.75f, 185.5f, 0.0f), PointFlt(270, 45, 0)},
         {0, 1, 0, 0},
         0x9170df573e6cd621ull},
        {"an edge dragged",
         {PointFlt(45, 35, 0), PointFlt(50, 160, 0), PointFlt(250, 175, 0), PointFlt(255, 25, 0)},
         {0, 0, 2, 0},
         0xaa8cd169e6a15413ull},
    };
    qo::Reference<ilVQMemoryImg> picture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int states[4] = {c.edgeStates[0], c.edgeStates[1], c.edgeStates[2], c.edgeStates[3]};
        ASSERT_TRUE(view.generateBoundary(c.corners[0], c.corners[1], c.corners[2], c.corners[3], states, picture));
        EXPECT_EQ(digest(picture.get()), c.digest) << std::hex << digest(picture.get());
    }
}

// A frame drawn again into its picture, clearing only where the one before
// went, leaves the same pixels as one drawn into a fresh picture, whatever
// moved: a corner dragged, an edge's state, the whole frame far away or
// partly out of the 200 x 160 view.
TEST(WarpTool, AFrameDrawnOverTheOneBeforeHasThePixelsOfOneDrawnAfresh)
{
    Rig rig;
    rig.activate();
    TpWarpManipView& view = rig.tool().view();
    using qoLinear::PointFlt;
    struct Case
    {
        const char* name;
        PointFlt corners[4];
        int edgeStates[4];
    };
    const Case cases[] = {
        {"upright",
         {PointFlt(40, 30, 0), PointFlt(40, 170, 0), PointFlt(260, 170, 0), PointFlt(260, 30, 0)},
         {0, 0, 0, 0}},
        {"a corner dragged",
         {PointFlt(52.5f, 41.0f, 0.0f), PointFlt(40, 170, 0), PointFlt(260, 170, 0), PointFlt(260, 30, 0)},
         {0, 0, 0, 0}},
        {"dragged on, an edge dragged",
         {PointFlt(61.0f, 47.25f, 0.0f), PointFlt(40, 170, 0), PointFlt(260, 170, 0), PointFlt(260, 30, 0)},
         {2, 0, 0, 0}},
        {"moved far off",
         {PointFlt(150, 110, 0), PointFlt(150, 190, 0), PointFlt(290, 190, 0), PointFlt(290, 110, 0)},
         {0, 0, 0, 0}},
        {"turned, an edge under the pen",
         {PointFlt(60.5f, 20.25f, 0.0f), PointFlt(30, 150, 0), PointFlt(240.75f, 185.5f, 0.0f), PointFlt(270, 45, 0)},
         {0, 1, 0, 0}},
        {"small",
         {PointFlt(100, 80, 0), PointFlt(100, 90, 0), PointFlt(112, 90, 0), PointFlt(112, 80, 0)},
         {0, 0, 0, 0}},
    };
    qo::Reference<ilVQMemoryImg> again;
    std::vector<ilTile> painted;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int states[4] = {c.edgeStates[0], c.edgeStates[1], c.edgeStates[2], c.edgeStates[3]};
        ASSERT_TRUE(view.generateBoundary(c.corners[0], c.corners[1], c.corners[2], c.corners[3], states, again,
                                          &painted));
        qo::Reference<ilVQMemoryImg> fresh;
        ASSERT_TRUE(view.generateBoundary(c.corners[0], c.corners[1], c.corners[2], c.corners[3], states, fresh));
        ASSERT_EQ(again->getWidth(), fresh->getWidth());
        ASSERT_EQ(again->getHeight(), fresh->getHeight());
        const size_t bytes = size_t(fresh->getWidth()) * size_t(fresh->getHeight()) * 4;
        const unsigned char* a = again->getData();
        const unsigned char* f = fresh->getData();
        size_t differing = 0;
        for (size_t i = 0; i < bytes; ++i)
            differing += a[i] != f[i];
        EXPECT_EQ(differing, 0u);
        // The boxes hold the frame and leave part of the picture out.
        int64_t area = 0;
        for (const ilTile& box : painted)
            area += box.volume();
        EXPECT_GT(area, 0);
        EXPECT_LT(area, int64_t(bytes / 4));
    }
}
