// One drag step of the layer transform tool on the 4096 x 4096 canvas of 50
// layers of the screen-update benchmark, the current layer the 25th: the
// pen event through the tool's coalesced drag handler, the recorded action
// and its event, executed into a move of the layer and the engine's proxy
// update.  Measured against, in the same run: ProxyXFormLayers alone with
// the same transforms, taken from the proxy after each step of the tool's
// run.  "ratio_to_proxy" is the step over the proxy call (target at most
// 1.1: the preview touches no pixels of its own); "ms_per_step" the step's
// own time.  After every step, in both, the host draws its frame (the
// screen image, then the damage ended), timed apart: "frame_ms" per step;
// the step and its frame are to fit in a 60 Hz frame (16.7 ms).  Times are
// medians of three runs of 24 steps, in wall time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "BenchLayers.h"
#include "BenchSupport.h"
#include "FakeHost.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "TpDevuroToolManager.h"
#include "TpEditPucks.h"
#include "TpPenEvent.h"
#include "TpTransformLayerTool.h"
#include "TpTransformToolsLink.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "qoAction.h"
#include "qoActionList.h"
#include "qoPlaybackManager.h"

namespace {

using BenchSupport::median;
using BenchSupport::Clock;
using BenchSupport::seconds;
using BenchLayers::kPage;
using BenchLayers::kPaintedOrigin;
using BenchLayers::kPaintedSide;
using BenchLayers::kSide;
using BenchLayers::layerImage;
using BenchLayers::premultiplied;

constexpr int kLayers = 50;
constexpr int kCurrent = 25;
constexpr int kSteps = 24;
constexpr int kRuns = 3;

struct Canvas
{
    FakeHost host;
    int slot = -1;
    LayerStack* stack = nullptr;
    std::vector<unsigned int> frameBuffer;

    Canvas()
    {
        PaintCore.InitPaintManager();
        slot = PaintCore.AddLayerStack(FakeHost::viewerParms(kSide, kSide));
        PaintCore.SetCurrentLayerStack(slot);
        stack = PaintCore.GetLayerStack(slot);
        std::mt19937 rng(7);
        for (int i = 1; i <= kLayers; ++i) {
            qo::Reference<ilSmartImage> image = layerImage(rng);
            stack->AddLayer(image.get(), nullptr, false, false, false, false, ShapeType(0),
                            stack->GetLayerCount(true), false, 0, 0, false, nullptr, true);
        }
        stack->SetCurrentLayer(kCurrent, false, false, true);
        frameBuffer.assign(size_t(FakeHost::kDisplayWidth) * FakeHost::kDisplayHeight, 0);
        stack->SetVirtualFrameBuffer(frameBuffer.data(), FakeHost::kDisplayWidth, FakeHost::kDisplayHeight);
        stack->RedrawEntireCanvas(true, true);
        stack->GetUpdateImage(true);
        stack->EndUpdate();
    }
    ~Canvas() { PaintCore.ResetForTests(); }
};

TpPenEvent pen(float x, float y) { return TpPenEvent(x, y, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputStylus, 1); }

// The pen's points of one drag: back and forth along a diagonal, each at
// least a pixel from the one before.
std::vector<TpTool::Point> dragPath(TpTool::Point press)
{
    std::vector<TpTool::Point> path;
    for (int i = 1; i <= kSteps; ++i) {
        const float t = float(i % 12 < 6 ? i % 12 : 12 - i % 12);
        path.push_back({press.x + 3 * t + 1, press.y + 2 * t + 1});
    }
    return path;
}

// The host's frame after a step, in seconds.
double drawFrame(LayerStack& stack)
{
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(stack.GetUpdateImage(true));
    stack.EndUpdate();
    return seconds(t0);
}

// One drag of the tool: its step time, the frames' time and the transforms
// the proxy showed.
double timeTool(TpTransformLayerTool& tool, TpTool::Point press, std::vector<LayerStackTransform>* shown,
                LayerStack& stack, double& frames)
{
    tool.onPenMoveInAir(pen(press.x - 55, press.y));
    tool.onPenMoveInAir(pen(press.x, press.y));
    tool.onHandleDeferPenDown(pen(press.x, press.y));
    const std::vector<TpTool::Point> path = dragPath(press);
    double spent = 0;
    for (const TpTool::Point& p : path) {
        const auto t0 = Clock::now();
        tool.onHandleDeferPenDrag(pen(p.x, p.y));
        spent += seconds(t0);
        frames += drawFrame(stack);
        if (shown) {
            LayerStackTransform t;
            FilterMethod minify = 0, magnify = 0;
            stack.GetPreviewedTransform(t, minify, magnify);
            shown->push_back(t);
        }
    }
    tool.onHandleDeferPenUp(pen(path.back().x, path.back().y));
    return spent;
}

double timeProxy(const std::vector<LayerStackTransform>& shown, LayerStack& stack)
{
    double spent = 0;
    for (const LayerStackTransform& t : shown) {
        const auto t0 = Clock::now();
        PaintCore.ProxyXFormLayers(t, 0, 0, -2);
        spent += seconds(t0);
        drawFrame(stack);
    }
    return spent;
}

void BM_TransformDragStep(benchmark::State& state)
{
    Canvas c;
    // The recorded steps reach the tool as in the program.
    TpTransformToolsLink link;
    TpToolsLink::install(&link);
    TpDevuroToolManager* manager = TpDevuroToolManager::instance();
    manager->activateTool(TpTransformLayerTool::kToolId);
    auto* tool = dynamic_cast<TpTransformLayerTool*>(manager->getTool(TpTransformLayerTool::kToolId));
    if (!tool || !tool->isStarted()) {
        state.SkipWithError("the transform tool did not start");
        TpToolsLink::install(nullptr);
        return;
    }
    // The puck's move zone lies 55 pixels right of where it shows.
    const TpTool::Point press{1000, 600};
    std::vector<LayerStackTransform> shown;
    double warmFrames = 0;
    timeTool(*tool, press, &shown, *c.stack, warmFrames);
    if (!tool->isProxyActive() || shown.size() != size_t(kSteps)) {
        state.SkipWithError("the drag showed no proxy");
        TpToolsLink::install(nullptr);
        return;
    }
    for (auto _ : state) {
        std::vector<double> steps, frames, proxy;
        for (int run = 0; run < kRuns; ++run) {
            if (TpTransformPuck* puck = tool->puck()) {
                puck->deactivate();
                puck->setOffset(0, 0);
            }
            double drawn = 0;
            steps.push_back(timeTool(*tool, press, nullptr, *c.stack, drawn));
            frames.push_back(drawn);
            proxy.push_back(timeProxy(shown, *c.stack));
        }
        state.SetIterationTime(median(steps));
        state.counters["ms_per_step"] = median(steps) / kSteps * 1e3;
        state.counters["frame_ms"] = median(frames) / kSteps * 1e3;
        state.counters["proxy_ms_per_step"] = median(proxy) / kSteps * 1e3;
        state.counters["ratio_to_proxy"] = median(steps) / median(proxy);
    }
    tool->cancel();
    TpDevuroToolManager::resetForTests();
    TpToolsLink::install(nullptr);
    qoActionList& recorded = qoPlaybackManager::instance()->getActions();
    for (int i = 0; i < recorded.numItems(); ++i)
        qoAction::destroy(recorded.at(i));
    recorded.clearList();
}

} // namespace

BENCHMARK(BM_TransformDragStep)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
