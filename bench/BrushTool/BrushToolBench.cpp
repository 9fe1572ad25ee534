// The brush tool's cost per pen sample, on the pen path of the paint
// manager's stroke benchmark (501 samples along 2000 pixels at radius 20,
// with pressure, and here a tilt that changes along the stroke) over its
// 4096 x 4096 canvas of 50 layers.
//
// Three runs of the same samples:
// - "tool": pen events through the brush's pen handlers, its action and the
//   recorded events into the engine, as the program paints;
// - "engine": the stamps the tool computed, given to the paint manager's
//   stroke calls alone;
// - "tool_only": the pen handlers and the action with the stroke sink as a
//   counter, the tool's own part: event to stroke call.
// Measured against, in the same run: the stroke renderer drawing the same
// stamps straight into a smart image; "tool_ratio_to_renderer" is the
// tool's own time per sample over the renderer's (target below 0.1), and
// "tool_ms_per_sample" that time (target below 0.1 ms).  "allocations_per_
// sample" counts the heap blocks the tool's own run makes per sample:
// recording a sample should make only its event.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "AllocationCount.h"
#include "BenchLayers.h"
#include "BenchSupport.h"
#include "BrushParameters.h"
#include "BrushPreset.h"
#include "DrawStampParams.h"
#include "FakeHost.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "PntCallBackTable.h"
#include "StrokeParameters.h"
#include "StrokeRenderer.h"
#include "TpBrush.h"
#include "TpBrushAction.h"
#include "TpDevuroToolManager.h"
#include "TpPenEvent.h"
#include "TpStrokeSink.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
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
constexpr int kRuns = 5;
constexpr double kTimedUpdate = 0.017;

struct Sample
{
    float x, y, pressure, elevation, azimuth;
};

// The stroke benchmark's path in layer coordinates, with the pen tilting
// from upright to 40 degrees and turning.
std::vector<Sample> penPath()
{
    std::vector<Sample> pen;
    for (int i = 0; i <= 500; ++i) {
        const float t = float(i) / 500.0f, pressure = 0.3f + 0.7f * std::sin(t * 3.14159265f);
        pen.push_back({1048 + 2000 * t, 2048 + 200 * std::sin(t * 12.0f), pressure, 90 - 50 * t, 360 * t});
    }
    return pen;
}

// Records the stamps the tool hands on and forwards them, or only counts.
class Sink : public TpStrokeSink
{
public:
    void AddStrokePoint(const npc::DrawStampParams& p, bool a, bool b) override
    {
        ++m_points;
        if (m_keep)
            m_stamps.push_back(p);
        if (m_forward)
            TpStrokeSink::AddStrokePoint(p, a, b);
    }
    void BeginBrushStroke() override
    {
        m_inStroke = true;
        if (m_forward)
            TpStrokeSink::BeginBrushStroke();
    }
    void EndBrushStroke() override
    {
        m_inStroke = false;
        if (m_forward)
            TpStrokeSink::EndBrushStroke();
    }
    void BeginOperation() override
    {
        if (m_forward)
            TpStrokeSink::BeginOperation();
    }
    void EndOperation(bool commit) override
    {
        if (m_forward)
            TpStrokeSink::EndOperation(commit);
    }
    bool InBrushStroke() override { return m_forward ? TpStrokeSink::InBrushStroke() : m_inStroke; }

    bool m_forward = true, m_keep = false, m_inStroke = false;
    long m_points = 0;
    std::vector<npc::DrawStampParams> m_stamps;
};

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
        LayerStackTransform view;
        view.m_offsetX = 1200;
        view.m_offsetY = 1400;
        stack->SetTransform(view);
        stack->RedrawEntireCanvas(true, true);
        stack->GetUpdateImage(true);
        stack->EndUpdate();
        // As the canvas view takes them: updates handed to the host, which
        // draws the damage when forced and when a timed update is due.
        sm_drawing = this;
        PntCallBackTable table = PaintCore.HostCallBacks();
        table.m_forceUpdate = [](void*) { sm_drawing->draw(); };
        table.m_timeToUpdate = [](void*) {
            if (seconds(sm_drawing->lastDraw) < kTimedUpdate)
                return false;
            sm_drawing->draw();
            return true;
        };
        PntCallBackInitialize(table);
        stack->SetDisplayUpdate(true, true);
    }
    ~Canvas()
    {
        sm_drawing = nullptr;
        PaintCore.ResetForTests();
    }

    void draw()
    {
        benchmark::DoNotOptimize(stack->GetUpdateImage(true));
        stack->EndUpdate();
        lastDraw = Clock::now();
    }

    Clock::time_point lastDraw = Clock::now();
    static Canvas* sm_drawing;
};

Canvas* Canvas::sm_drawing = nullptr;

// The pen events of the path: view points of the current stack's screen.
std::vector<TpPenEvent> penEvents(const std::vector<Sample>& path, int slot)
{
    std::vector<TpPenEvent> events;
    for (const Sample& s : path) {
        float x = s.x, y = s.y;
        PaintCore.CurrentLayerToScreenCoords(x, y, -2, slot);
        events.emplace_back(x, y, s.pressure, 0, s.elevation, s.azimuth, 0, TpPenEvent::kInputStylus, 1);
    }
    return events;
}

// The damage of the stroke before is drawn, as the canvas view draws it
// on its frame timer before the next pen down.
void drawDamage()
{
    PaintCore.ForceUpdate();
}

// One stroke through the brush's pen handlers: wall seconds.
double timeTool(TpBrush& brush, const std::vector<TpPenEvent>& pen)
{
    drawDamage();
    const auto t0 = Clock::now();
    brush.OnPenDown(pen.front());
    for (size_t i = 1; i < pen.size(); ++i)
        brush.OnPenDrag(pen[i]);
    brush.OnPenUp(pen.back());
    return seconds(t0);
}

double timeEngine(const std::vector<npc::DrawStampParams>& stamps)
{
    drawDamage();
    const auto t0 = Clock::now();
    PaintCore.BeginOperation();
    PaintCore.BeginBrushStroke();
    for (const npc::DrawStampParams& p : stamps)
        PaintCore.AddStrokePoint(p, true, false);
    PaintCore.EndBrushStroke();
    PaintCore.EndOperation(true);
    return seconds(t0);
}

double timeRenderer(const std::vector<npc::DrawStampParams>& stamps, const BrushParameters& b,
                    const StrokeParameters& s, bool lowOrderBits)
{
    const qo::Reference<ilImage> target(new ilSmartImage(ilPixel(ilUChar, 4)));
    const qo::Reference<ilImage> low(lowOrderBits ? new ilSmartImage(ilPixel(ilUChar, 4)) : nullptr);
    npc::StrokeRenderer renderer(target, low);
    renderer.setParameters(&s, &b);
    renderer.begin(true);
    const auto t0 = Clock::now();
    for (const npc::DrawStampParams& p : stamps)
        renderer.addStrokePoint(p);
    renderer.end();
    return seconds(t0);
}

void BM_BrushTool(benchmark::State& state)
{
    Canvas c;
    qo::Reference<BrushPreset> preset(new BrushPreset(1.0f, 0, 0, false, BrushPreset::kRotateByTilt,
                                                      BrushProfile::eRegularSolid, 6, 20, 1, 1, 1, 0,
                                                      BrushPreset::Brush, StrokeParameters::eStampBlendNormal, 1,
                                                      npc::eBlendNormal, false));
    preset->setTiltFactor(2);
    TpBrush::SetEffectiveBrushPreset(preset.get(), false);
    TpBrush::m_color = PaintColor(0.8f, 0.3f, 0.1f, 1);
    auto* brush = dynamic_cast<TpBrush*>(TpDevuroToolManager::instance()->getTool(0));
    if (!brush || !brush->action()) {
        state.SkipWithError("no brush tool");
        return;
    }
    const std::vector<TpPenEvent> pen = penEvents(penPath(), c.slot);
    Sink sink;
    TpStrokeSink::install(&sink);
    sink.m_keep = true;
    timeTool(*brush, pen);
    sink.m_keep = false;
    const std::vector<npc::DrawStampParams> stamps = sink.m_stamps;
    const BrushParameters b = PaintCore.GetBrushParameters();
    const StrokeParameters s = PaintCore.GetStrokeParameters();
    const bool lowOrderBits = PaintCore.Use16BitBrush();

    for (auto _ : state) {
        std::vector<double> tool, engine, own, renderer, allocations;
        for (int run = 0; run < kRuns; ++run) {
            sink.m_forward = true;
            tool.push_back(timeTool(*brush, pen));
            engine.push_back(timeEngine(stamps));
            sink.m_forward = false;
            const long before = allocationCount();
            own.push_back(timeTool(*brush, pen));
            allocations.push_back(double(allocationCount() - before));
            renderer.push_back(timeRenderer(stamps, b, s, lowOrderBits));
            // The events recorded so far go, as the playback manager drops
            // what it does not record.
            qoPlaybackManager::instance()->addAction(brush->action()->interruptAction(), false);
        }
        const double samples = double(pen.size());
        state.SetIterationTime(median(tool));
        state.counters["ms_per_sample"] = median(tool) / samples * 1e3;
        state.counters["engine_ms_per_sample"] = median(engine) / samples * 1e3;
        state.counters["tool_ms_per_sample"] = median(own) / samples * 1e3;
        state.counters["renderer_ms_per_sample"] = median(renderer) / samples * 1e3;
        state.counters["tool_ratio_to_renderer"] = median(own) / median(renderer);
        state.counters["allocations_per_sample"] = median(allocations) / samples;
    }
    TpStrokeSink::install(nullptr);
    TpDevuroToolManager::resetForTests();
}

} // namespace

BENCHMARK(BM_BrushTool)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
