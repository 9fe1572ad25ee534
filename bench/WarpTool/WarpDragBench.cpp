// One frame-drag step of the warp tool on a 1920 x 1080 client over a layer
// of the same size: the pen event through the tool's coalesced drag handler,
// the recorded action and its event, the warp manipulator's drag with the
// engine's preview of the warped layer, and the frame drawn again by the
// handle view (generateBoundary's strokes into its picture).  Measured
// against, in the same run, the manipulator's drag alone over the engine's
// fake viewer with the same engine on the same layer and the same corner
// travel.  The two drags alternate run by run, the tool first in one pair
// and the manipulator first in the next, so that a change of the machine's
// load falls on both alike; a pair before them, untimed, fills the caches.
// "ratio_to_manip" is the median over the pairs of the tool's median step
// over the manipulator's in the same pair (goal: at most 1.5); "ms_per_step"
// and "p99_ms" the tool's median step and its 99th percentile (goals: 8 ms
// and a 60 Hz frame, 16.7 ms), and "manip_ms" the reference's median step.
// Steps of twenty pairs of runs of 24, in wall time.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "../../PaintCore/Components/ImageOps/Warp/tests/FakeViewerDelegate.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "RecordingCanvasView.h"
#include "TpCocoaLayerStackView.h"
#include "TpCoords.h"
#include "TpDevuroToolManager.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPenEvent.h"
#include "TpServiceRegistry.h"
#include "TpToolNeighbours.h"
#include "TpToolsAdapters.h"
#include "TpWarpCommandCreator.h"
#include "TpWarpTool.h"
#include "UndoCanvas.h"
#include "ViewerParms.h"
#include "WarpEngineCreator.h"
#include "WarpManip.h"
#include "ilSmartImage.h"
#include "qoMacResourceManager.h"
#include "qoPathText.h"

namespace {

using BenchSupport::Clock;
using BenchSupport::median;
using BenchSupport::seconds;
using qoLinear::PointFlt;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kSteps = 24;
constexpr int kPairs = 20;

void application()
{
    static int argc = 1;
    static char name[] = "WarpDragBench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

// The document with its painted layer, shown in a view of the client's size
// with a viewer for the handles' overlays, and the tools registered.
struct Canvas
{
    UndoCanvas canvas{kWidth, kHeight};
    std::vector<unsigned int> frame = std::vector<unsigned int>(size_t(kWidth) * kHeight, 0);
    TpHeadlessRazereVivaController view{kWidth, kHeight};
    RecordingCanvasView native{kWidth, kHeight};
    qo::Reference<TpCocoaLayerStackView> viewer;

    Canvas()
    {
        application();
        static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne())
            ->setResourceFolder(qoOS::fromUTF8(DEVURO_RESOURCES));
        TpDevuroToolManager::resetForTests();
        registerToolsAdapters(TpServiceRegistry::theOne());
        view.setDocument(&canvas.document(), false, false);
        PaintCore.GetLayerStack(canvas.stack())->SetVirtualFrameBuffer(frame.data(), kWidth, kHeight);
        ViewerParms parms;
        parms.m_nativeView = static_cast<TpNativeCanvasView*>(&native);
        viewer = qo::Reference<TpCocoaLayerStackView>(new TpCocoaLayerStackView(0, parms));
        view.m_viewer = viewer.get();
        std::mt19937 rng(7);
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
        for (uint32_t& p : pixels) {
            const uint32_t a = 128 + (rng() >> 25);
            p = (a << 24) | ((a / 2) << 16) | ((a / 3) << 8) | (a / 4);
        }
        int x = 0, y = 0;
        PaintCore.GetRawLayerImage(x, y, PaintCore.GetLayerHandle(-2, -2, true), -2)
            ->setSubTile3D(-x, -y, 0, kWidth, kHeight, 1, pixels.data(), -x, -y, 0, kWidth, kHeight, 1, nullptr);
    }
    ~Canvas()
    {
        view.m_viewer = nullptr;
        TpDevuroToolManager::resetForTests();
        TpServiceRegistry::theOne().clear();
    }
};

// The corner's travel: back and forth along a diagonal, each step at least a
// pixel from the one before.
std::vector<PointFlt> travel(PointFlt press)
{
    std::vector<PointFlt> path;
    for (int i = 1; i <= kSteps; ++i) {
        const float t = float(i % 12 < 6 ? i % 12 : 12 - i % 12);
        path.push_back(PointFlt(press.x + 3 * t + 1, press.y + 2 * t + 1, 0.0f));
    }
    return path;
}

TpPenEvent pen(float x, float y) { return TpPenEvent(x, y, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputStylus, 1); }

// One drag of the frame's first corner through the tool, then Cancel; each
// step's time is added to steps.  False when the frame did not follow.
bool timeTool(TpDevuroToolManager& tools, std::vector<double>& steps)
{
    tools.activateTool(TpWarpTool::kToolId);
    TpWarpTool* tool = TpWarpTool::find();
    PointFlt corner[4];
    tool->manipulator().getBoundaryPosition(corner[0], corner[1], corner[2], corner[3]);
    float x = corner[0].x, y = corner[0].y;
    TpCoords::convertToScreenCoords(x, y);
    tools.sigPenMoveInAir.send(pen(x, y));
    tool->onHandleDeferPenDown(pen(x, y));
    const std::vector<PointFlt> path = travel(PointFlt(x, y, 0.0f));
    for (const PointFlt& p : path) {
        const auto t0 = Clock::now();
        tool->onHandleDeferPenDrag(pen(p.x, p.y));
        steps.push_back(seconds(t0));
    }
    tool->onHandleDeferPenUp(pen(path.back().x, path.back().y));
    // A drag that missed the corner would time nothing of the warp.
    const bool warped = tool->isPending();
    tool->performCancel();
    tools.activateTool(0);
    return warped;
}

// The engine's fake viewer, as large as the client.
class ClientViewer : public warptest::FakeViewerDelegate
{
public:
    void getWindowRectangle(int& x, int& y, int& width, int& height) override
    {
        x = y = 0;
        width = kWidth;
        height = kHeight;
    }
};

// The same drag of the manipulator alone over the fake viewer.
bool timeManip(std::vector<double>& steps)
{
    ClientViewer fake;
    fake.offsetY = float(kHeight);
    WarpManip manip(&fake, qo::Reference<WarpEngineCreatorBase>(new WarpEngineCreator()),
                    qo::Reference<WarpCommandCreator>(new TpWarpCommandCreator()));
    qo::vector<int> layers;
    TpToolNeighbours::theOne().selectedLayers(layers);
    if (!manip.initEngine(nullptr, nullptr, layers, 1))
        return false;
    manip.setTransformMode(WarpManip::kModeWarp);
    manip.init();
    manip.updateManipsWithMode();
    PointFlt corner[4];
    manip.getBoundaryPosition(corner[0], corner[1], corner[2], corner[3]);
    float x = corner[0].x, y = corner[0].y;
    fake.layerStackToViewCoords(x, y);
    manip.onManipDown(x, y, false);
    const std::vector<PointFlt> path = travel(PointFlt(x, y, 0.0f));
    for (const PointFlt& p : path) {
        const auto t0 = Clock::now();
        manip.onManipDrag(p.x, p.y);
        steps.push_back(seconds(t0));
    }
    manip.onManipUp(path.back().x, path.back().y);
    PointFlt moved[4];
    manip.getBoundaryPosition(moved[0], moved[1], moved[2], moved[3]);
    const bool warped = moved[0].x != corner[0].x || moved[0].y != corner[0].y;
    manip.exit(false);
    return warped;
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void BM_WarpDragStep(benchmark::State& state)
{
    Canvas c;
    TpDevuroToolManager& tools = *TpDevuroToolManager::instance();
    for (auto _ : state) {
        std::vector<double> tool, manip, ratios;
        bool followed = true;
        for (int pair = -1; pair < kPairs; ++pair) {
            std::vector<double> toolRun, manipRun;
            for (int turn = 0; turn < 2; ++turn) {
                if ((turn == 0) == (pair % 2 == 0))
                    followed = timeTool(tools, toolRun) && followed;
                else
                    followed = timeManip(manipRun) && followed;
            }
            if (pair < 0)
                continue;
            ratios.push_back(median(toolRun) / median(manipRun));
            tool.insert(tool.end(), toolRun.begin(), toolRun.end());
            manip.insert(manip.end(), manipRun.begin(), manipRun.end());
        }
        if (!followed) {
            state.SkipWithError("the frame did not follow the pen");
            return;
        }
        state.SetIterationTime(median(tool) * kSteps);
        state.counters["ms_per_step"] = median(tool) * 1e3;
        state.counters["p99_ms"] = percentile(tool, 0.99) * 1e3;
        state.counters["manip_ms"] = median(manip) * 1e3;
        state.counters["ratio_to_manip"] = median(ratios);
        state.SetLabel("goals: ratio_to_manip <= 1.5, ms_per_step <= 8, p99_ms <= 16.7");
    }
}

} // namespace

BENCHMARK(BM_WarpDragStep)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
