// The brush's cost per hover event at tablet rate: 500 in-air samples along
// a line over a 2048 x 2048 canvas of 10 layers, with an eraser, whose
// hover shows both the preview stamp and the outline.
//
// Two runs of the same points, in the same process:
// - "hover": pen events through the brush's in-air handler, the action's
//   recorded preview event, the outline's move over the canvas view's
//   viewer and the engine's preview stamp, as the program hovers;
// - "stamp": the engine's BrushPreviewPoint alone for the stamps the first
//   run made.
// "ratio_to_stamp" is the first over the second (target at most 1.2) and
// "ms_per_hover" one hover event (well inside a 60 Hz frame of 16.7 ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "BrushPreset.h"
#include "DrawStampParams.h"
#include "FakeHost.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "RecordingCanvasView.h"
#include "StandInViewNeighbours.h"
#include "TpBrush.h"
#include "TpBrushAction.h"
#include "TpBrushManager.h"
#include "TpCocoaLayerStackView.h"
#include "TpDevuroToolManager.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPenEvent.h"
#include "TpStrokeSink.h"
#include "ViewerParms.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "qoPlaybackManager.h"

namespace {

using BenchSupport::median;
using BenchSupport::Clock;
using BenchSupport::seconds;

constexpr int kSide = 2048;
constexpr int kLayers = 10;
constexpr int kSamples = 500;
constexpr int kRuns = 5;
constexpr unsigned kEraser = 10;

// Keeps the preview stamps the brush hands on, and forwards them.
class Sink : public TpStrokeSink
{
public:
    void BrushPreviewPoint(const npc::DrawStampParams& p, bool clear) override
    {
        if (m_keep)
            m_stamps.push_back(p);
        TpStrokeSink::BrushPreviewPoint(p, clear);
    }
    bool m_keep = false;
    std::vector<npc::DrawStampParams> m_stamps;
};

struct Canvas
{
    int slot = -1;
    std::vector<unsigned int> frameBuffer;

    Canvas()
    {
        PaintCore.InitPaintManager();
        slot = PaintCore.AddLayerStack(FakeHost::viewerParms(kSide, kSide));
        PaintCore.SetCurrentLayerStack(slot);
        LayerStack* stack = PaintCore.GetLayerStack(slot);
        std::mt19937 rng(3);
        for (int i = 1; i <= kLayers; ++i) {
            qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
            const std::uint32_t alpha = 32 + rng() % 64;
            const std::uint32_t solid = (alpha / 2) | (alpha / 3) << 8 | (alpha / 4) << 16 | alpha << 24;
            image->fillTile3D(0, 0, 0, kSide, kSide, 1, &solid, nullptr, nullptr);
            stack->AddLayer(image.get(), nullptr, false, false, false, false, ShapeType(0),
                            stack->GetLayerCount(true), false, 0, 0, false, nullptr, true);
        }
        stack->SetCurrentLayer(kLayers / 2, false, false, true);
        frameBuffer.assign(size_t(FakeHost::kDisplayWidth) * FakeHost::kDisplayHeight, 0);
        stack->SetVirtualFrameBuffer(frameBuffer.data(), FakeHost::kDisplayWidth, FakeHost::kDisplayHeight);
        stack->RedrawEntireCanvas(true, true);
        stack->GetUpdateImage(true);
        stack->EndUpdate();
    }
    ~Canvas() { PaintCore.ResetForTests(); }
};

// The pen in the air along a line across the view, at tablet rate.
std::vector<TpPenEvent> hoverPath()
{
    std::vector<TpPenEvent> events;
    for (int i = 0; i < kSamples; ++i)
        events.emplace_back(100 + 1.5f * float(i), 300 + 0.5f * float(i), 0, 0, 70, float(i % 360), 0,
                            TpPenEvent::kInputStylus, 1);
    return events;
}

double timeHover(TpBrush& brush, const std::vector<TpPenEvent>& pen)
{
    const auto t0 = Clock::now();
    for (const TpPenEvent& e : pen)
        brush.OnPenMoveInAir(e);
    return seconds(t0);
}

double timeStamp(const std::vector<npc::DrawStampParams>& stamps)
{
    const auto t0 = Clock::now();
    for (const npc::DrawStampParams& p : stamps)
        PaintCore.BrushPreviewPoint(p, true);
    return seconds(t0);
}

void BM_BrushHover(benchmark::State& state)
{
    Canvas canvas;
    StandInViewNeighbours neighbours;
    RecordingCanvasView native(FakeHost::kDisplayWidth, FakeHost::kDisplayHeight);
    ViewerParms parms;
    parms.m_nativeView = static_cast<TpNativeCanvasView*>(&native);
    qo::Reference<TpCocoaLayerStackView> viewer(new TpCocoaLayerStackView(0, parms));
    TpHeadlessRazereVivaController view(FakeHost::kDisplayWidth, FakeHost::kDisplayHeight);
    view.m_viewer = viewer.get();

    TpBrush::SetAndEnqueueBrush(kEraser);
    if (qo::Reference<BrushPreset> eraser = TpBrushManager::theOne().getPresetById(kEraser))
        TpBrush::SetEffectiveBrushPreset(eraser.get(), false);
    auto* brush = dynamic_cast<TpBrush*>(TpDevuroToolManager::instance()->getTool(0));
    if (!brush || !brush->action() || !TpBrush::m_brushPreset) {
        state.SkipWithError("no brush tool or eraser");
        return;
    }
    const std::vector<TpPenEvent> pen = hoverPath();
    Sink sink;
    TpStrokeSink::install(&sink);
    sink.m_keep = true;
    timeHover(*brush, pen);
    sink.m_keep = false;
    const std::vector<npc::DrawStampParams> stamps = sink.m_stamps;
    if (stamps.size() != pen.size() || !brush->outline()) {
        state.SkipWithError("the hover drew no stamp or no outline");
        TpStrokeSink::install(nullptr);
        return;
    }

    for (auto _ : state) {
        std::vector<double> hover, stamp;
        for (int run = 0; run < kRuns; ++run) {
            hover.push_back(timeHover(*brush, pen));
            stamp.push_back(timeStamp(stamps));
            // The recorded preview events go, as the playback manager
            // drops what it does not record.
            qoPlaybackManager::instance()->addAction(brush->action()->interruptAction(), false);
        }
        const double samples = double(pen.size());
        state.SetIterationTime(median(hover));
        state.counters["ms_per_hover"] = median(hover) / samples * 1e3;
        state.counters["stamp_ms_per_hover"] = median(stamp) / samples * 1e3;
        state.counters["ratio_to_stamp"] = median(hover) / median(stamp);
    }
    brush->clearPreview();
    view.m_viewer = nullptr;
    TpStrokeSink::install(nullptr);
    TpDevuroToolManager::resetForTests();
}

} // namespace

BENCHMARK(BM_BrushHover)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
