// A painting of strokes, layer, colour and canvas changes (flips, turns, a
// new canvas size, scaling, a selection cropped to, growing, a copy pasted
// and moved, a cut, a clear, a text layer added, edited and rasterized) is
// recorded, saved as a package and
// replayed in fresh processes of this test program: once on one core, where
// the engine's pools size themselves to one worker and smart images stay
// single-threaded, and once on every core, each at normal speed and at speed
// 10.  Every replay must give the live run's canvas bit for bit
// after each action; a mismatch names the first action after which the
// layers differ.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ComparableCanvas.h"
#include "LayerStackTransform.h"
#include "LayerTextObj.h"
#include "ManualActionClock.h"
#include "PaintColor.h"
#include "PaintManager.h"
#include "RunProgram.h"
#include "ScopedEnvironment.h"
#include "StandInLayerTools.h"
#include "StandInMessagePump.h"
#include "TestStrokeAction.h"
#include "TpCanvasActions.h"
#include "TpCanvasSizeActions.h"
#include "TpCropCommand.h"
#include "TpDialogsLink.h"
#include "TpEditTextLayerAction.h"
#include "TpLayerActions.h"
#include "TpLayerPaneActions.h"
#include "TpPaintCoreCommand.h"
#include "TpPenEvent.h"
#include "TpSelectActions.h"
#include "TpSelectToolLink.h"
#include "TpSelectionEditActions.h"
#include "TpTransformLayerAction.h"
#include "UndoCanvas.h"
#include "ilSmartImageFlags.h"
#include "ilVQMemoryImg.h"
#include "qoActionFactory.h"
#include "qoActionIO.h"
#include "qoDictionary.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"
#include "qoStringValue.h"
#include "qoSysInfo.h"
#include "qoUndoManager.h"

namespace {

const int kWidth = 2048, kHeight = 1536;

struct Seen
{
    std::string after; // the action just performed
    StackFingerprint canvas;
};

std::vector<Seen> sSeen;

// Notes the canvas, and which action it follows, when performed.
class ProbeAction : public qoAction
{
public:
    explicit ProbeAction(std::string after = {}) : m_after(std::move(after)) {}
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>&)
    {
        ProbeAction* probe = new ProbeAction();
        if (properties)
            probe->m_after = properties->stringValueForKey(L"after").asUTF8();
        return probe;
    }
    qoDictionary* properties() override
    {
        qoDictionary* values = new qoDictionary();
        values->setValueForKey(L"after", new qoStringValue(qoString::IString(m_after.c_str(), qoString::UTF8)));
        return values;
    }
    bool performAction() override
    {
        sSeen.push_back({m_after, withCanvas(-2, comparable(fingerprintOf(*PaintCore.GetLayerStack(-2))))});
        return true;
    }
    qoString::CString stringName() const override { return "FingerprintProbe"; }

private:
    std::string m_after;
};

const bool sRegistered =
    (qoActionFactory::instance()->registerAction("FingerprintProbe", &ProbeAction::createInstance), true);

// What the stand-in tools copy and paste.
qo::Reference<ilVQMemoryImg> sClipboard;

// Stands in for the mask-based selection tool in one fixed way: a gesture
// selects the rectangle from its down to its up point through the selection
// mask, and a crop cuts the canvas to that rectangle.  Copying takes the
// current layer's pixels, cutting takes and clears them, clearing clears
// them.
class RectangleSelectionTool : public TpSelectToolLink
{
public:
    RectangleSelectionTool() { install(kSelectNew, this); }
    ~RectangleSelectionTool() override
    {
        install(kSelectNew, nullptr);
        sClipboard = nullptr;
    }
    void onCopy() override { sClipboard = new ilVQMemoryImg(PaintCore.GetCurrentLayerImage(-2)); }
    void onCut() override
    {
        onCopy();
        PaintCore.ClearCurrentLayer(-2);
    }
    void onClear() override { PaintCore.ClearCurrentLayer(-2); }
    bool hasSelectTool() override { return true; }
    void onDown(float x, float y) override
    {
        m_left = x;
        m_top = y;
    }
    void onUp(float x, float y) override
    {
        m_right = x;
        m_bottom = y;
        float corners[] = {m_left, m_top, m_right, m_top, m_right, m_bottom, m_left, m_bottom};
        // Cutting the rectangle out of a full mask selects just it, as one
        // step.
        TpPaintCoreCommand::setUndoGroupNoUpdate(qoUndo::getInstalledManager()->newGroup("Select", false, false));
        PaintCore.FillSelectionMask(-2);
        PaintCore.LassoSelection(corners, 4, -2);
        TpPaintCoreCommand::setUndoGroupNoUpdate(nullptr);
    }
    void performCrop() override
    {
        const ilTile canvas = TpCropCommand::canvasTile();
        const ilTile selected(canvas.x + int(m_left), canvas.y + int(m_top), 0, int(m_right - m_left),
                              int(m_bottom - m_top), 1);
        TpCropCommand::performCommand(canvas, selected, false, nullptr);
    }

private:
    float m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

// Stands in for the layer transform tool in one fixed way: a paste adds the
// clipboard's image as a layer of its own, and a gesture, when it finishes,
// moves the current layer by its drag through the engine's final
// transform.  The text dialog and rendering are the layer commands'
// stand-ins.
class MovingTransformTool : public StandInLayerTools
{
public:
    explicit MovingTransformTool(StandInCallLog& log) : StandInLayerTools(log) {}
    bool performPaste(ilVQMemoryImg* image) override
    {
        ilVQMemoryImg* pasted = image ? image : sClipboard.get();
        return pasted && PaintCore.AddLayer(pasted, nullptr, false, false, true, -2, false, 0, 0, -2, true, false,
                                            false, nullptr, true) != kNoLayerHandle;
    }
    void onDown(float x, float y) override
    {
        m_fromX = x;
        m_fromY = y;
    }
    void onUp(float x, float y) override
    {
        m_toX = x;
        m_toY = y;
    }
    void onFinish() override
    {
        LayerStackTransform move;
        move.m_offsetX = m_fromX - m_toX;
        move.m_offsetY = m_fromY - m_toY;
        move.RegenMatrix();
        int layer = PaintCore.GetCurrentLayer(-2);
        PaintCore.XFormImageLayers(move, 1, &layer, 1, 1, -2, false);
    }

private:
    float m_fromX = 0, m_fromY = 0, m_toX = 0, m_toY = 0;
};

qo::Reference<LayerTextObj> textObject(const char* text)
{
    TxtStyle style;
    style.size = 48;
    return new LayerTextObj(&text, &style, 1, 1, 1, 0, LayerTextObj::Point(0, 0));
}

// The canvas both runs start from: a second layer above the background's,
// on a canvas image of its own as the program's canvases have.
void prepare(UndoCanvas& canvas)
{
    TpCropCommand::resizeCanvasImage(kWidth, kHeight);
    PaintCore.AddLayer(nullptr, nullptr, false, false, false, canvas.stack(), false, 0, 0, -2, true, false, false,
                       nullptr, true);
    PaintCore.SetCurrentLayer(1, canvas.stack(), false, false, true);
    canvas.manager().clearAllGroups();
}

void record(ManualActionClock& clock, qoAction* action)
{
    const std::string name = action->stringName().asChar();
    clock.advance(0.25);
    qoPlaybackManager::instance()->addAction(action, true);
    clock.advance(0.25);
    qoPlaybackManager::instance()->addAction(new ProbeAction(name), true);
}

void stroke(ManualActionClock& clock, const std::vector<std::pair<float, float>>& points)
{
    clock.advance(0.25);
    TestStrokeAction::paint(points);
    clock.advance(0.25);
    qoPlaybackManager::instance()->addAction(new ProbeAction("TestStrokeAction"), true);
}

// A rectangle selected with the mask-based selection, then cropped to.
void selectAndCrop(ManualActionClock& clock, float left, float top, float right, float bottom)
{
    const auto pen = [](float x, float y) { return TpPenEvent(x, y, 1, 0, 90, 0, 0, TpPenEvent::kInputMouse, 1); };
    clock.advance(0.25);
    TpSelectActionNew* action = new TpSelectActionNew(true);
    action->setShapeType(0);
    action->begin(0, 0);
    action->down(pen(left, top));
    action->drag(pen((left + right) / 2, (top + bottom) / 2));
    action->up(pen(right, bottom));
    action->finish(0, 0);
    action->crop();
    qoPlaybackManager::instance()->addAction(action, false);
    clock.advance(0.25);
    qoPlaybackManager::instance()->addAction(new ProbeAction("SelectNew"), true);
}

// The clipboard's image pasted, then moved by a drag, each an action of
// the transform tool.
void pasteAndMove(ManualActionClock& clock, float fromX, float fromY, float toX, float toY)
{
    const auto pen = [](float x, float y) { return TpPenEvent(x, y, 1, 0, 90, 0, 0, TpPenEvent::kInputMouse, 1); };
    clock.advance(0.25);
    TpTransformLayerAction* paste = new TpTransformLayerAction(true);
    paste->paste();
    qoPlaybackManager::instance()->addAction(paste, false);
    clock.advance(0.25);
    qoPlaybackManager::instance()->addAction(new ProbeAction("TransformLayer paste"), true);
    clock.advance(0.25);
    TpTransformLayerAction* move = new TpTransformLayerAction(true);
    move->onInit();
    move->begin(0, 0);
    move->down(pen(fromX, fromY));
    move->drag(pen((fromX + toX) / 2, (fromY + toY) / 2));
    move->up(pen(toX, toY));
    move->finish(0, 0);
    qoPlaybackManager::instance()->addAction(move, false);
    clock.advance(0.25);
    qoPlaybackManager::instance()->addAction(new ProbeAction("TransformLayer move"), true);
}

// The painting, action by action.
void paint(ManualActionClock& clock)
{
    stroke(clock, {{100, 100}, {900, 400}, {1500, 1200}, {1900, 300}});
    record(clock, new TpChangeLayerAction(true, -2, 2, -2, 1));
    stroke(clock, {{50, 1400}, {700, 200}, {2000, 900}});
    record(clock, new TpLayerTransparencyAction(0.6f, {1.0f}, {2}));
    record(clock, new TpChangeBackgroundAction(PaintColor(0.2f, 0.4f, 0.6f, 1), true, PaintColor(1, 1, 1, 1), false));
    record(clock, new TpFlipAction(true, false));
    record(clock, new TpImageColorAction(2, -0.3f, 0.2f, 0.1f, true));
    record(clock, new TpChangeLayerAction(true, -2, 1, -2, 2));
    record(clock, new TpFlipAction(false, true));
    record(clock, new TpImageColorAction(1, 40, 0.3f, 0, false));
    stroke(clock, {{300, 300}, {310, 1300}});
    record(clock, new TpImageColorAction(0, 0.2f, 0.1f, 0, false));
    record(clock, new TpImageColorAction(4, 0, 0, 0, false));
    record(clock, new TpLayersEditorOperationAction(590, {2}, -2, {}));
    stroke(clock, {{400, 200}, {1600, 1300}});
    record(clock, new TpLayersEditorOperationAction(738, {3}, -2, {}));
    record(clock, new TpLayersEditorOperationAction(615, {4}, -2, {}));
    record(clock, new TpLayersEditorOperationAction(597, {1}, -2, {}));
    record(clock, new TpLayersEditorOperationAction(737, {3, 4}, -2, {}));
    record(clock, new TpReorderLayersAction({2}, 5, 0));
    record(clock, new TpRenameLayerAction(true, false, L"Sky", new ilVQMemoryImg(ilSize(8, 8, 1, 4), ilUChar, ilInterleaved), 1));
    record(clock, new TpCopyAction(true));
    pasteAndMove(clock, 300, 200, 700, 450);
    record(clock, new TpCutAction());
    record(clock, new TpChangeLayerAction(true, -2, 2, -2, PaintCore.GetCurrentLayer(-2)));
    record(clock, new TpClearAction());
    const qoString::IString title = TpDialogsLink::theOne().GetRTFStringFromTextObject(textObject("Title").get());
    record(clock, new TpLayersEditorOperationAction(602, {2}, -2, title));
    record(clock, new TpEditTextLayerAction(textObject("Title").get(), textObject("A longer title").get()));
    record(clock, new TpLayersEditorOperationAction(621, {PaintCore.GetCurrentLayer(-2)}, -2, {}));
    record(clock, new TpRotateAction(true));
    record(clock, new TpCanvasSizeAction(1600, 2000, 1, -1));
    record(clock, new TpImageSizeAction(1200, 1500, 150, TpUnits::kPixelsPerInch));
    stroke(clock, {{100, 100}, {1100, 1400}});
    selectAndCrop(clock, 100, 150, 900, 1100);
    record(clock, new TpGrowCanvasAction(120));
    record(clock, new TpRotateAction(false));
}

const char* const kSeparator = "\n=== after ";

void writeSeen(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    for (const Seen& seen : sSeen)
        out << kSeparator << seen.after << "\n" << seen.canvas.text;
}

std::vector<Seen> readSeen(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    std::vector<Seen> out;
    const std::string separator = kSeparator;
    for (size_t at = text.find(separator); at != std::string::npos;) {
        const size_t nameStart = at + separator.size(), nameEnd = text.find('\n', nameStart);
        const size_t next = text.find(separator, nameEnd);
        out.push_back({text.substr(nameStart, nameEnd - nameStart),
                       {text.substr(nameEnd + 1, next == std::string::npos ? std::string::npos : next - nameEnd - 1)}});
        at = next;
    }
    return out;
}

std::string selfPath()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

// Replays the recording into a fresh canvas at the speed and compares what
// each probe sees with the live run.
void replayAndCompare(const std::string& recording, const std::vector<Seen>& live, float speed)
{
    SCOPED_TRACE("speed " + std::to_string(speed));
    sSeen.clear();
    ManualActionClock clock;
    StandInMessagePump pump;
    RectangleSelectionTool selection;
    UndoCanvas fresh(kWidth, kHeight);
    MovingTransformTool transform(fresh.log);
    prepare(fresh);
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    ASSERT_TRUE(qoActionIO::instance()->loadActionsFromFile(qoString::IString(recording.c_str(), qoString::UTF8)))
        << qoActionIO::instance()->lastError().asUTF8();
    playback.setPlaybackSpeed(speed);
    qoPlaybackStats stats;
    EXPECT_TRUE(playback.playback(stats));
    playback.setPlaybackSpeed(1);
    ASSERT_EQ(sSeen.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        ASSERT_EQ(sSeen[i].after, live[i].after);
        ASSERT_EQ(sSeen[i].canvas, live[i].canvas) << "the layers differ first after action " << i << ", "
                                                   << live[i].after;
    }
    sSeen.clear();
}

TEST(BitExactReplay, ARecordedPaintingReplaysBitForBitOnOneWorkerAndOnMany)
{
    TestFolder folder;
    ScopedEnvironment caches("XDG_CACHE_HOME", folder.path());
    const std::string recording = folder.file("painting.zip"), expected = folder.file("live.txt");
    {
        ManualActionClock clock;
        StandInMessagePump pump;
        RectangleSelectionTool selection;
        UndoCanvas canvas(kWidth, kHeight);
        MovingTransformTool transform(canvas.log);
        prepare(canvas);
        // Every step of the painting is kept, to be counted.
        canvas.manager().setUndoGroupLimit(0);
        canvas.manager().setUndoMemoryLimit(0);
        qoPlaybackManager& playback = *qoPlaybackManager::instance();
        sSeen.clear();
        playback.startRecording();
        paint(clock);
        playback.stopRecording();
        // The selection and the crop to it are a step each; the copy is
        // none.
        ASSERT_EQ(canvas.manager().getNumGroups(false), 37) << "one undo step per action";
        // The tools' stand-ins do change the canvas.
        for (const char* name : {"SelectNew", "TransformLayer paste", "TransformLayer move", "Cut", "Clear",
                                 "EditTextLayer"}) {
            const auto changed = std::find_if(sSeen.begin() + 1, sSeen.end(),
                                              [&](const Seen& seen) { return seen.after == name; });
            ASSERT_NE(changed, sSeen.end()) << name;
            EXPECT_FALSE(changed->canvas == std::prev(changed)->canvas) << name << " changes the canvas";
        }
        ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(qoString::IString(recording.c_str(), qoString::UTF8)))
            << qoActionIO::instance()->lastError().asUTF8();
        writeSeen(expected);
        sSeen.clear();
    }
    const std::string self = selfPath();
    ASSERT_FALSE(self.empty());
    struct Run
    {
        const char* name;
        std::vector<std::string> command;
    };
    const Run runs[] = {
        {"one core", {"taskset", "-c", "0", self}},
        {"all cores", {self}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        ScopedEnvironment file("DEVURO_REPLAY_RECORDING", recording);
        ScopedEnvironment live("DEVURO_REPLAY_LIVE", expected);
        ScopedEnvironment one("DEVURO_REPLAY_ONE_WORKER", std::string(run.command.size() > 1 ? "1" : "0"));
        std::vector<std::string> command = run.command;
        command.push_back("--gtest_filter=BitExactReplay.ReplayInAFreshProcess");
        std::string out;
        EXPECT_EQ(runProgram(command, &out), 0) << out;
        EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
        EXPECT_EQ(out.find("SKIPPED"), std::string::npos) << out;
    }
}

// The replaying side, run by the test above in a process of its own.
TEST(BitExactReplay, ReplayInAFreshProcess)
{
    const char* recording = std::getenv("DEVURO_REPLAY_RECORDING");
    const char* live = std::getenv("DEVURO_REPLAY_LIVE");
    const char* oneWorker = std::getenv("DEVURO_REPLAY_ONE_WORKER");
    if (!recording || !live || !oneWorker)
        GTEST_SKIP() << "run by ARecordedPaintingReplaysBitForBitOnOneWorkerAndOnMany";
    if (std::string(oneWorker) == "1") {
        ASSERT_EQ(qoOS::sysInfo()->numCPUs(), 1u);
        startMultiThreading(false);
    } else {
        ASSERT_GE(qoOS::sysInfo()->numCPUs(), 4u);
    }
    const std::vector<Seen> expected = readSeen(live);
    ASSERT_EQ(expected.size(), 37u);
    replayAndCompare(recording, expected, 1);
    replayAndCompare(recording, expected, 10);
}

} // namespace
