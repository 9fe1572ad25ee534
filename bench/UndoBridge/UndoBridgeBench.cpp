// Undo and redo of one stroke through the application's undo: the canvas of
// the stroke benchmark (4096 x 4096, 50 layers with solid pages and painted
// pages around the centre, the 25th layer current) with a current document
// and the engine undo bridge, and the stroke benchmark's 2000-pixel stroke
// painted once, one undo step.  Each run undoes and redoes it through OnUndo
// and OnRedo (the user's undo and redo), then through the engine's own
// Undo(id) and Redo(id) of its record called directly, each of which then
// redraws the canvas itself, as a record does when no caller defers the
// redraw: the same work the bridge has the paint manager do once.
//
// "ratio_undo", "ratio_redo" and "ratio": the bridge's time over the direct
// calls' (medians of several runs; the last for undo and redo together).
// Target 1.05 or less: the bridge adds bookkeeping, not work.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "BenchLayers.h"
#include "BenchSupport.h"
#include "BrushParameters.h"
#include "DrawStampParams.h"
#include "EngineUndoBridge.h"
#include "FakeHost.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "StrokeParameters.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "TpUndoRedoActions.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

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
constexpr int kRuns = 9;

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

struct Canvas
{
    FakeHost host;
    EngineUndoBridge bridge;
    int slot = -1;
    std::vector<unsigned int> frameBuffer;
    TpDevuroDocument* document = nullptr;

    Canvas()
    {
        PaintCore.InitPaintManager();
        slot = PaintCore.AddLayerStack(FakeHost::viewerParms(kSide, kSide));
        LayerStack* stack = PaintCore.GetLayerStack(slot);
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
        document = TpDocumentManager::theOne()->createNewDevuroDocument();
        document->SetLayerStackHandle(slot);
    }

    ~Canvas()
    {
        TpDocumentManager::theOne()->releaseDevuroDocument(document);
        PaintCore.ResetForTests();
    }

    // The stroke of the stroke benchmark, in screen coordinates.
    void paint() const
    {
        PaintCore.SetBrushParameters(brush(), true);
        PaintCore.SetStrokeParameters(StrokeParameters());
        PaintCore.BeginBrushStroke();
        for (int i = 0; i <= 500; ++i) {
            const float t = float(i) / 500.0f, pressure = 0.3f + 0.7f * std::sin(t * 3.14159265f);
            npc::DrawStampParams p{1048 + 2000 * t + 0.5f, 2048 + 200 * std::sin(t * 12.0f) + 0.5f, 20 * pressure,
                                   0.5f + 0.5f * pressure, 1, 0, 1, 1};
            PaintCore.CurrentLayerToScreenCoords(p.x, p.y, -2, slot);
            PaintCore.AddStrokePoint(p, false, false);
        }
        PaintCore.EndBrushStroke();
    }
};

template <class Step>
double timed(Step step)
{
    const auto t0 = Clock::now();
    step();
    return seconds(t0);
}

void BM_UndoBridge(benchmark::State& state)
{
    Canvas c;
    c.paint();
    const unsigned int id = c.bridge.newestID();
    for (auto _ : state) {
        std::vector<double> undo, redo, engineUndo, engineRedo, both, engineBoth;
        const auto ours = [&] {
            undo.push_back(timed([] { TpUndoAction::OnUndo(); }));
            redo.push_back(timed([] { TpRedoAction::OnRedo(); }));
        };
        const auto engine = [&] {
            engineUndo.push_back(timed([&] { c.bridge.list().Undo(id, nullptr); }));
            engineRedo.push_back(timed([&] { c.bridge.list().Redo(id, nullptr); }));
        };
        for (int run = 0; run < kRuns; ++run) {
            // Taking turns at going first, so that neither always finds the
            // caches warmed by the other.
            if (run % 2) {
                ours();
                engine();
            } else {
                engine();
                ours();
            }
            both.push_back(undo.back() + redo.back());
            engineBoth.push_back(engineUndo.back() + engineRedo.back());
        }
        state.SetIterationTime(median(both));
        state.counters["undo_ms"] = median(undo) * 1e3;
        state.counters["redo_ms"] = median(redo) * 1e3;
        state.counters["ratio_undo"] = median(undo) / median(engineUndo);
        state.counters["ratio_redo"] = median(redo) / median(engineRedo);
        state.counters["ratio"] = median(both) / median(engineBoth);
    }
}

} // namespace

BENCHMARK(BM_UndoBridge)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
