// The main thread's share of auto-saving a large canvas while a stroke
// paints: a 4096 x 4096 devuro of 50 layers (solid pages and a painted patch
// each), all dirty, auto-saved save after save until every layer is written,
// a stroke painting a stretch between two ticks of the writers' completions.
// Timed on the main thread: each 5 s check that starts a save (gathering the
// layers and handing their files to the auto-save worker) and each 500 ms
// tick (noticing a completion, committing a save).
//
// All layers are saved twice over: first as made, then dirty again, as a
// session goes on (the engine trims a layer's bounds the first time the save
// asks for its image, which costs the first pass most of its time).
//
// "check_max_ms", "check_p99_ms", "tick_max_ms", "tick_p99_ms": the longest
// and the 99th-percentile times; "check_first_pass_max_ms" and
// "check_second_pass_max_ms" the longest check of each pass.  "ratio_check"
// (and "ratio_check_second_pass"): the longest check over a memcpy of the
// pixels one save gathers (the copy the snapshots replace), measured in the
// same run.  Target: at most 5 ms on the main thread, a ratio far below 1.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "BenchLayers.h"
#include "BenchSupport.h"
#include "BrushParameters.h"
#include "DocumentsOnDisk.h"
#include "DrawStampParams.h"
#include "PaintManager.h"
#include "StrokeParameters.h"
#include "TpAutoSaveRestoreManager.h"
#include "TpDevuroDocument.h"
#include "TpDocumentCache.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "qoLayeredTiffIO.h"

namespace {

using BenchSupport::Clock;
using BenchSupport::seconds;
using BenchLayers::kPage;
using BenchLayers::kPaintedOrigin;
using BenchLayers::kPaintedSide;
using BenchLayers::kSide;
using BenchLayers::layerImage;
using BenchLayers::premultiplied;

constexpr int kLayers = 50;
// Stamps of the stroke painted between two ticks.
constexpr int kStampsPerTick = 8;

BrushParameters brush()
{
    BrushParameters b;
    b.color = PaintColor(0.8f, 0.3f, 0.1f, 1);
    b.profile.type = BrushProfile::eCustom;
    b.hardness = 0.5f;
    b.minRadius = 6;
    b.maxRadius = 20;
    b.minOpacity = b.maxOpacity = 1;
    return b;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(std::ceil(p * double(v.size()))) - 1)];
}

template <class Step>
double timed(Step step)
{
    const auto t0 = Clock::now();
    step();
    return seconds(t0);
}

void BM_AutoSaveStall(benchmark::State& state)
{
    qoLayeredTiffIO::initTiffLib();
    DocumentsOnDisk world;
    TpAutoSaveRestoreManager& manager = TpAutoSaveRestoreManager::theOne();
    manager.reset();
    bool opened = true;
    TpDevuroDocument& document = world.newDocument();
    document.setNewCanvasSize(kSide, kSide);
    world.attach(document, kSide, kSide, opened);
    const int stack = document.GetLayerStackHandle();
    PaintCore.DeleteAllLayers(stack);
    std::mt19937 rng(7);
    std::vector<void*> layers;
    for (int i = 0; i < kLayers; ++i) {
        qo::Reference<ilSmartImage> image = layerImage(rng);
        layers.push_back(PaintCore.AddLayer(image.get(), nullptr, false, false, false, stack, false, 0, 0, -2, true,
                                            false, false, nullptr, true));
    }
    manager.onDocumentCreated(&document);

    for (auto _ : state) {
        // Pass 0 meets layers the engine never trimmed; pass 1 the same
        // layers, all dirty again, as a session goes on.
        std::vector<double> checks[2], ticks;
        PaintCore.SetBrushParameters(brush(), true);
        PaintCore.SetStrokeParameters(StrokeParameters());
        PaintCore.BeginBrushStroke();
        int stamp = 0;
        const auto paintStretch = [&] {
            for (int k = 0; k < kStampsPerTick; ++k, ++stamp) {
                const float t = float(stamp % 2000) / 2000.0f;
                const float pressure = 0.3f + 0.7f * std::sin(t * 3.14159265f);
                npc::DrawStampParams p{1048 + 2000 * t + 0.5f, 2048 + 200 * std::sin(t * 12.0f) + 0.5f,
                                       20 * pressure, 0.5f + 0.5f * pressure, 1, 0, 1, 1};
                PaintCore.CurrentLayerToScreenCoords(p.x, p.y, -2, stack);
                PaintCore.AddStrokePoint(p, false, false);
            }
        };
        for (int pass = 0; pass < 2; ++pass) {
            for (void* layer : layers)
                PaintCore.SetLayerDirty(true, layer, stack);
            // A save is due while layers are left over; the first by the
            // interval.
            world.clock.advance(301);
            bool more = true;
            while (more) {
                checks[pass].push_back(timed([&] { manager.onTimer(); }));
                while (manager.cache()->saving()) {
                    paintStretch();
                    ticks.push_back(timed([&] { manager.onRunIdleTimer(); }));
                }
                more = std::any_of(layers.begin(), layers.end(),
                                   [&](void* layer) { return PaintCore.isLayerDirty(layer, stack); });
            }
        }
        PaintCore.EndBrushStroke();

        // A save gathers layers up to the budget, the one crossing it too.
        const size_t perSave = size_t(TpDocumentCache::kPixelBudget / (kSide * kSide) + 1);
        const double copy = BenchSupport::memcpySeconds(perSave * kSide * kSide * 4);
        std::vector<double> all = checks[0];
        all.insert(all.end(), checks[1].begin(), checks[1].end());
        const double checkMax = percentile(all, 1.0);
        state.SetIterationTime(checkMax);
        state.counters["saves"] = double(all.size());
        state.counters["ticks"] = double(ticks.size());
        state.counters["check_max_ms"] = checkMax * 1e3;
        state.counters["check_p99_ms"] = percentile(all, 0.99) * 1e3;
        state.counters["check_first_pass_max_ms"] = percentile(checks[0], 1.0) * 1e3;
        state.counters["check_second_pass_max_ms"] = percentile(checks[1], 1.0) * 1e3;
        state.counters["tick_max_ms"] = percentile(ticks, 1.0) * 1e3;
        state.counters["tick_p99_ms"] = percentile(ticks, 0.99) * 1e3;
        state.counters["memcpy_ms"] = copy * 1e3;
        state.counters["ratio_check"] = checkMax / copy;
        state.counters["ratio_check_second_pass"] = percentile(checks[1], 1.0) / copy;
    }
    manager.reset();
}

} // namespace

BENCHMARK(BM_AutoSaveStall)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
