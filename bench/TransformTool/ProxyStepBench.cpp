// The engine's side of one drag step of a layer transform on the 4096 x 4096
// canvas: ProxyXFormLayers on the current layer, then the host's frame (the
// screen image drawn and the damage ended), with the screen forced at once
// (immediate) or left to the host's next frame (deferred, as the canvas view
// runs); with 50 layers also with the current layer the middle one of a
// group of three.  Measured against a memcpy of the layer's bytes in the same run:
// "ratio_to_memcpy" is the step over that copy; "ms_per_step" the step, to
// fit a 60 Hz frame (16.7 ms), split into "proxy_ms" and "screen_ms".  Times
// are medians of three runs of 24 steps, in wall time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "BenchLayers.h"
#include "BenchSupport.h"
#include "FakeHost.h"
#include "Layer.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "ProxyParameters.h"
#include "ilSmartImage.h"
#include "qoString.h"

namespace {

using BenchSupport::median;
using BenchSupport::Clock;
using BenchSupport::seconds;
using BenchLayers::kSide;

constexpr int kSteps = 24;
constexpr int kRuns = 3;

struct Canvas
{
    FakeHost host;
    LayerStack* stack = nullptr;
    std::vector<unsigned int> frameBuffer;

    Canvas(int layers, bool deferred, bool inGroup)
    {
        PaintCore.InitPaintManager();
        const int slot = PaintCore.AddLayerStack(FakeHost::viewerParms(kSide, kSide));
        PaintCore.SetCurrentLayerStack(slot);
        stack = PaintCore.GetLayerStack(slot);
        std::mt19937 rng(7);
        const int middle = (layers + 1) / 2;
        void* group = nullptr;
        Layer* currentLayer = nullptr;
        for (int i = 1; i <= layers; ++i) {
            if (inGroup && i == middle - 1)
                group = stack->AddLayerGroup(qoString::IString(L"Group"), nullptr, stack->GetLayerCount(true), true);
            if (inGroup && i == middle + 2)
                group = nullptr;
            qo::Reference<ilSmartImage> image = BenchLayers::layerImage(rng);
            stack->AddLayer(image.get(), nullptr, false, false, false, false, ShapeType(0),
                            group ? -2 : stack->GetLayerCount(true), false, 0, 0, false, group, true);
            if (i == middle)
                currentLayer = stack->GetCurrentLayerObject();
        }
        stack->SetCurrentLayer(stack->GetIndexFromLayer(currentLayer, true), false, false, true);
        frameBuffer.assign(size_t(FakeHost::kDisplayWidth) * FakeHost::kDisplayHeight, 0);
        stack->SetVirtualFrameBuffer(frameBuffer.data(), FakeHost::kDisplayWidth, FakeHost::kDisplayHeight);
        stack->SetDisplayUpdate(deferred, true);
        stack->RedrawEntireCanvas(true, true);
        stack->GetUpdateImage(true);
        stack->EndUpdate();
        ProxyParameters parameters;
        int current = -2;
        PaintCore.BeginProxy(parameters, 1, &current, -2);
    }
    ~Canvas()
    {
        PaintCore.EndProxy(-2);
        PaintCore.ResetForTests();
    }
};

// A drag that moves, turns and scales the layer a little at each step.
std::vector<LayerStackTransform> dragTransforms()
{
    std::vector<LayerStackTransform> steps;
    for (int i = 1; i <= kSteps; ++i) {
        LayerStackTransform t;
        t.m_offsetX = float(3 * i);
        t.m_offsetY = float(2 * i);
        t.m_angle = i % 3 == 0 ? float(i) : 0.0f;
        t.m_scaleX = t.m_scaleY = i % 4 == 0 ? 1.0f + 0.01f * float(i) : 1.0f;
        t.RegenMatrix();
        steps.push_back(t);
    }
    return steps;
}

void BM_ProxyStep(benchmark::State& state)
{
    const int layers = int(state.range(0));
    const bool deferred = state.range(1) != 0;
    Canvas c(layers, deferred, state.range(2) != 0);
    const std::vector<LayerStackTransform> steps = dragTransforms();
    for (auto _ : state) {
        std::vector<double> total, proxy, screen, reference;
        for (int run = 0; run < kRuns; ++run) {
            double inProxy = 0, inScreen = 0;
            for (const LayerStackTransform& t : steps) {
                const auto t0 = Clock::now();
                PaintCore.ProxyXFormLayers(t, 1, 1, -2);
                inProxy += seconds(t0);
                const auto t1 = Clock::now();
                benchmark::DoNotOptimize(c.stack->GetUpdateImage(true));
                c.stack->EndUpdate();
                inScreen += seconds(t1);
            }
            proxy.push_back(inProxy);
            screen.push_back(inScreen);
            total.push_back(inProxy + inScreen);
            reference.push_back(BenchSupport::memcpySeconds(size_t(kSide) * kSide * 4));
        }
        state.SetIterationTime(median(total));
        state.counters["ms_per_step"] = median(total) / kSteps * 1e3;
        state.counters["proxy_ms"] = median(proxy) / kSteps * 1e3;
        state.counters["screen_ms"] = median(screen) / kSteps * 1e3;
        state.counters["ratio_to_memcpy"] = median(total) / kSteps / median(reference);
    }
}

} // namespace

// Layers on the canvas, whether the screen waits for the host's frame, and
// whether the current layer lies in a group.
BENCHMARK(BM_ProxyStep)
    ->ArgNames({"layers", "deferred", "in_group"})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({50, 0, 0})
    ->Args({50, 1, 0})
    ->Args({50, 0, 1})
    ->Args({50, 1, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
