// The warp of a 2000 x 2000 colour layer in place, as a drag draws it (the
// coarse mesh with the nearest filter) and as the final draw (the 4-pixel mesh
// with the stretched cubic filter): each doWarp rebuilds the mesh for a moved
// boundary, draws it in bands and writes the result into the layer through
// the paint manager.  Each reports "ms" per draw, "ratio_to_memcpy" (its time
// over memcpy of the layer's bytes) and "ratio_to_resampler" (its time over
// the triangle resampler drawing the same mesh alone between tiled images, on
// the same bands), both measured in the same run.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BenchSupport.h"
#include "HeadlessEngine.h"
#include "PaintManager.h"
#include "PolygonShader.h"
#include "WarpEngine.h"
#include "ilQOTiledImage.h"
#include "ilSmartImage.h"
#include "qoSysInfo.h"

namespace {

using BenchSupport::Clock;
using BenchSupport::memcpySeconds;
using BenchSupport::seconds;
using qoLinear::PointFlt;

constexpr int kSide = 2000;

// The drawing step of the engine, for the reference.
class BenchEngine : public WarpEngine
{
public:
    using WarpEngine::_ensureCreateResampleFilter;
    using WarpEngine::drawGrid;
};

std::vector<uint32_t> layerPixels()
{
    std::vector<uint32_t> pixels(size_t(kSide) * kSide);
    for (size_t k = 0; k < pixels.size(); ++k) {
        const uint32_t a = 128 + (uint32_t(k * 2654435761u) >> 25);
        pixels[k] = (a << 24) | ((a / 2) << 16) | ((a / 3) << 8) | (a / 4);
    }
    return pixels;
}

// A convex boundary near the layer, moved by shift: a drag event.
void setBoundary(WarpEngine& engine, float shift)
{
    engine.setBoundaryPoints(PointFlt(60.0f + shift, 1950.0f, 0.0f), PointFlt(10.0f, 30.0f + shift, 0.0f),
                             PointFlt(1990.0f - shift, 5.0f, 0.0f), PointFlt(1900.0f, 1990.0f - shift, 0.0f));
}

void configure(WarpEngine& engine, bool interaction)
{
    engine.setInInteraction(interaction);
    if (interaction)
        engine.setResampleFilter(kResampleNearest, 4, 4);
    else
        engine.setResampleFilter(kResampleLanczos, 4, 4);
}

// The triangle resampler alone drawing the engine's mesh, in seconds.
double resamplerSeconds(bool interaction, int repeats)
{
    const ilTile sample(0, 0, 0, kSide, kSide, 1);
    std::vector<uint32_t> pixels = layerPixels();
    qo::Reference<ilQOTiledImage> source(new ilQOTiledImage(ilSize(kSide, kSide, 1, 4), pixels.data()));
    pixels = std::vector<uint32_t>();
    BenchEngine engine;
    configure(engine, interaction);
    engine.setSampleTile(sample);
    setBoundary(engine, 0);
    engine.generateGrid(0, 0);
    const ilTile bound = engine.getBoundTile();
    double best = 1e9;
    for (int i = 0; i < repeats; ++i) {
        qo::Reference<ilQOTiledImage> target(new ilQOTiledImage(bound, NullPixel));
        qo::Reference<PolygonShader> shader(new PolygonShader(false));
        shader->init(source, sample, target, bound, qo::vector<PolygonShader::Point>());
        const auto t0 = Clock::now();
        shader->beginDraw(0, 0, true, engine._ensureCreateResampleFilter());
        engine.drawGrid(shader.get(), int(qoOS::sysInfo()->numCPUs()));
        shader->endDraw();
        best = std::min(best, seconds(t0));
    }
    return best;
}

void warpLayer(benchmark::State& state, bool interaction)
{
    HeadlessEngine engine(kSide, kSide);
    qo::Reference<ilSmartImage> image(new ilSmartImage(NullPixel));
    {
        const std::vector<uint32_t> pixels = layerPixels();
        image->setSubTile3D(0, 0, 0, kSide, kSide, 1, pixels.data(), 0, 0, 0, kSide, kSide, 1, nullptr);
    }
    engine.addLayer("Layer", image.get());
    image.reset();

    WarpEngine warp;
    qo::vector<int> layers;
    layers.append(PaintCore.GetCurrentLayer(-2));
    ilTile bounds;
    if (!warp.getInitWarpImageBounds(nullptr, nullptr, layers, 1.0f, bounds)) {
        state.SkipWithError("no layer to warp");
        return;
    }
    warp.setSampleTile(bounds);
    configure(warp, interaction);
    setBoundary(warp, 0);
    warp.beginWarp();

    double total = 0;
    float shift = 0;
    for (auto _ : state) {
        shift = shift == 0 ? 3.0f : 0.0f;
        setBoundary(warp, shift);
        ilTile drawn;
        const auto t0 = Clock::now();
        warp.doWarp(drawn);
        total += seconds(t0);
    }
    warp.rollbackTxn();

    const double each = total / double(state.iterations());
    state.counters["ms"] = each * 1e3;
    state.counters["ratio_to_memcpy"] = each / memcpySeconds(size_t(kSide) * kSide * 4);
    state.counters["ratio_to_resampler"] = each / resamplerSeconds(interaction, interaction ? 10 : 2);
}

void BM_WarpDoWarpInteraction(benchmark::State& state)
{
    warpLayer(state, true);
}

void BM_WarpDoWarpFinal(benchmark::State& state)
{
    warpLayer(state, false);
}

} // namespace

BENCHMARK(BM_WarpDoWarpInteraction)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WarpDoWarpFinal)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
