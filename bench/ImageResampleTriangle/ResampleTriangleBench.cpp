// A 4096 x 4096 colour layer turned by 30 degrees with the bilinear filter:
// the triangle resampler alone (on its worker threads, and on the calling
// thread only) between tiled images, and the whole road of a layer transform
// from a smart image into a new one (tiled copies in and out included).  Each
// reports "Mpixel_per_s" (layer pixels drawn per second) and
// "ratio_to_memcpy": its time over memcpy of the bytes of the drawn box,
// measured in the same run (1.0 = as fast as memcpy).
//
// The same layer turned by 30 degrees and reduced to half its size, with the
// bilinear filter and with the 9 x 9 stretched cubic, on the worker threads
// and on the calling thread: "Mpixel_per_s" counts the pixels of the drawn box
// here, and "ratio_to_pixman" is the time over that of pixman's bilinear
// transform of the same turn and reduction (a8b8g8r8, one thread), measured in
// the same run (below 1.0 = faster than pixman).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "BenchSupport.h"
#include <pixman.h>

#include "PntCallBackTable.h"
#include "PolygonShader.h"
#include "SmartImageCache.h"
#include "ilQOTiledImage.h"
#include "ilSmartImage.h"
#include "ilSmartImageScale.h"

namespace {

using BenchSupport::Clock;
using BenchSupport::memcpySeconds;
using BenchSupport::seconds;

constexpr int kSide = 4096;
constexpr double kAngle = 30 * 3.14159265358979323846 / 180;

// Enough memory that the page cache keeps everything at its largest budget.
std::int64_t totalKiB() { return 16ll * 1024 * 1024; }
std::int64_t availableKiB() { return 8ll * 1024 * 1024; }

std::vector<uint32_t> layerPixels()
{
    std::vector<uint32_t> pixels(size_t(kSide) * kSide);
    for (size_t k = 0; k < pixels.size(); ++k) {
        const uint32_t a = 128 + (uint32_t(k * 2654435761u) >> 25);
        pixels[k] = (a << 24) | ((a / 2) << 16) | ((a / 3) << 8) | (a / 4);
    }
    return pixels;
}

// The box the turned layer covers, and its two triangles.
struct Turn {
    ilTile box;
    qo::vector<PolygonShader::CoordTriangle> triangles;

    Turn()
    {
        const double c = std::cos(kAngle), s = std::sin(kAngle);
        const double shift = s * kSide; // the left corner at x = 0
        const auto corner = [&](double u, double v) {
            PolygonShader::Vertex p;
            p.x = c * u - s * v + shift, p.y = s * u + c * v, p.u = u, p.v = v;
            return p;
        };
        const int w = int(std::ceil((c + s) * kSide));
        box = ilTile(0, 0, 0, w, w, 1);
        PolygonShader::CoordTriangle t1, t2;
        t1.vertex[0] = corner(0, 0), t1.vertex[1] = corner(kSide, 0), t1.vertex[2] = corner(kSide, kSide);
        t2.vertex[0] = corner(kSide, kSide), t2.vertex[1] = corner(0, kSide), t2.vertex[2] = corner(0, 0);
        triangles.append(t1);
        triangles.append(t2);
    }
};

void report(benchmark::State& state, double total, size_t outBytes)
{
    const double each = total / double(state.iterations());
    state.counters["Mpixel_per_s"] = double(kSide) * kSide / each / 1e6;
    state.counters["ratio_to_memcpy"] = each / memcpySeconds(outBytes);
}

void shaderTurn(benchmark::State& state, bool threaded)
{
    std::vector<uint32_t> pixels = layerPixels();
    qo::Reference<ilQOTiledImage> source(new ilQOTiledImage(ilSize(kSide, kSide, 1, 4), pixels.data()));
    pixels = std::vector<uint32_t>();
    const Turn turn;
    qo::Reference<ilQOTiledImage> target(new ilQOTiledImage(turn.box, NullPixel));
    qo::Reference<PolygonShader> shader(new PolygonShader(false));
    shader->init(source, ilTile(0, 0, 0, kSide, kSide, 1), target, turn.box, qo::vector<PolygonShader::Point>());
    shader->enableThreaded(threaded);
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        shader->beginDraw(0, 0, false, createResampleFilter(kResampleBilinear, ResampleFilter::kRepeatEdge));
        shader->drawCoordTriangles(turn.triangles);
        shader->endDraw();
        benchmark::ClobberMemory();
        total += seconds(t0);
    }
    report(state, total, size_t(turn.box.nx) * size_t(turn.box.ny) * 4);
}

void BM_TriangleResamplerThreaded(benchmark::State& state)
{
    shaderTurn(state, true);
}

void BM_TriangleResamplerOneThread(benchmark::State& state)
{
    shaderTurn(state, false);
}

void BM_LayerTransform(benchmark::State& state)
{
    PntCallBackTable host;
    host.m_totalPhysicalMemory = &totalKiB;
    host.m_availablePhysicalMemory = &availableKiB;
    PntScopedCallBacks scoped(host);
    SmartImageCache::GetInstance()->SetImageCacheSize(1024ull << 20);

    qo::Reference<ilSmartImage> layer(new ilSmartImage(NullPixel));
    {
        const std::vector<uint32_t> pixels = layerPixels();
        layer->setSubTile3D(0, 0, 0, kSide, kSide, 1, pixels.data(), 0, 0, 0, kSide, kSide, 1, nullptr);
    }
    layer->SetScaleAndRotation(1, 1, 30, 0, 0);
    layer->SetMinifyScaleMode(1);
    ilTile drawn;
    double total = 0;
    for (auto _ : state) {
        qo::Reference<ilSmartImage> target(new ilSmartImage(NullPixel));
        ilXYobj<ilXYstruct<int>, int> placed;
        const auto t0 = Clock::now();
        ilSmartImageScale::getResampleImage(*layer, target.get(), ilTile(-kSide * 2, -kSide * 2, 0, kSide * 4, kSide * 4, 1),
                                            ilSmartImageScale::Point(), ilSmartImageScale::Point(), placed, nullptr, 1,
                                            ilSmartImageScale::Points(), false);
        total += seconds(t0);
        drawn = target->getBounds();
    }
    report(state, total, size_t(drawn.nx) * size_t(drawn.ny) * 4);
}

// The turn and reduction: target = R(30 degrees) * S(1/2) * source, moved so
// that the target box starts at 0.
struct TurnAndReduce {
    ilTile box;
    qo::vector<PolygonShader::CoordTriangle> triangles;
    double c, s, shift;

    TurnAndReduce() : c(0.5 * std::cos(kAngle)), s(0.5 * std::sin(kAngle)), shift(s * kSide)
    {
        const auto corner = [&](double u, double v) {
            PolygonShader::Vertex p;
            p.x = c * u - s * v + shift, p.y = s * u + c * v, p.u = u, p.v = v;
            return p;
        };
        const int w = int(std::ceil((c + s) * kSide));
        box = ilTile(0, 0, 0, w, w, 1);
        PolygonShader::CoordTriangle t1, t2;
        t1.vertex[0] = corner(0, 0), t1.vertex[1] = corner(kSide, 0), t1.vertex[2] = corner(kSide, kSide);
        t2.vertex[0] = corner(kSide, kSide), t2.vertex[1] = corner(0, kSide), t2.vertex[2] = corner(0, 0);
        triangles.append(t1);
        triangles.append(t2);
    }
};

// Best of three runs of pixman's bilinear transform of the same turn and
// reduction into a buffer of the drawn box, measured once per program.
double pixmanSeconds()
{
    static const double best = [] {
        const TurnAndReduce turn;
        std::vector<uint32_t> pixels = layerPixels();
        std::vector<uint32_t> out(size_t(turn.box.nx) * size_t(turn.box.ny));
        pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8b8g8r8, kSide, kSide, pixels.data(), kSide * 4);
        pixman_image_t* target =
            pixman_image_create_bits(PIXMAN_a8b8g8r8, turn.box.nx, turn.box.ny, out.data(), turn.box.nx * 4);
        // pixman maps target positions to source positions: the inverse turn.
        const double det = turn.c * turn.c + turn.s * turn.s;
        pixman_f_transform inverse;
        pixman_f_transform_init_identity(&inverse);
        inverse.m[0][0] = turn.c / det, inverse.m[0][1] = turn.s / det, inverse.m[0][2] = -turn.c * turn.shift / det;
        inverse.m[1][0] = -turn.s / det, inverse.m[1][1] = turn.c / det, inverse.m[1][2] = turn.s * turn.shift / det;
        pixman_transform fixed;
        pixman_transform_from_pixman_f_transform(&fixed, &inverse);
        pixman_image_set_transform(source, &fixed);
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        double fastest = 1e9;
        for (int k = 0; k < 3; ++k) {
            const auto t0 = Clock::now();
            pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, 0, 0, 0, 0, 0, 0, turn.box.nx,
                                     turn.box.ny);
            benchmark::DoNotOptimize(out.data());
            fastest = std::min(fastest, seconds(t0));
        }
        pixman_image_unref(target);
        pixman_image_unref(source);
        return fastest;
    }();
    return best;
}

void shaderTurnAndReduce(benchmark::State& state, EResampleFilterType type, bool threaded)
{
    std::vector<uint32_t> pixels = layerPixels();
    qo::Reference<ilQOTiledImage> source(new ilQOTiledImage(ilSize(kSide, kSide, 1, 4), pixels.data()));
    pixels = std::vector<uint32_t>();
    const TurnAndReduce turn;
    qo::Reference<ilQOTiledImage> target(new ilQOTiledImage(turn.box, NullPixel));
    qo::Reference<PolygonShader> shader(new PolygonShader(false));
    shader->init(source, ilTile(0, 0, 0, kSide, kSide, 1), target, turn.box, qo::vector<PolygonShader::Point>());
    shader->enableThreaded(threaded);
    double total = 0;
    for (auto _ : state) {
        qo::Reference<ResampleFilter> filter = createResampleFilter(type, ResampleFilter::kRepeatEdge);
        // The window a reduction by 1/2 asks for: 5 / scale - 1 taps.
        filter->setFilterSize(9, 9);
        const auto t0 = Clock::now();
        shader->beginDraw(0, 0, false, filter);
        shader->drawCoordTriangles(turn.triangles);
        shader->endDraw();
        benchmark::ClobberMemory();
        total += seconds(t0);
    }
    const double each = total / double(state.iterations());
    const size_t drawn = size_t(turn.box.nx) * size_t(turn.box.ny);
    state.counters["Mpixel_per_s"] = double(drawn) / each / 1e6;
    state.counters["ratio_to_memcpy"] = each / memcpySeconds(drawn * 4);
    state.counters["ratio_to_pixman"] = each / pixmanSeconds();
}

void BM_TurnAndReduceBilinearThreaded(benchmark::State& state)
{
    shaderTurnAndReduce(state, kResampleBilinear, true);
}

void BM_TurnAndReduceBilinearOneThread(benchmark::State& state)
{
    shaderTurnAndReduce(state, kResampleBilinear, false);
}

void BM_TurnAndReduceStretchedCubic9Threaded(benchmark::State& state)
{
    shaderTurnAndReduce(state, kResampleLanczos, true);
}

void BM_TurnAndReduceStretchedCubic9OneThread(benchmark::State& state)
{
    shaderTurnAndReduce(state, kResampleLanczos, false);
}

BENCHMARK(BM_TriangleResamplerThreaded)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_TriangleResamplerOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LayerTransform)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TurnAndReduceBilinearThreaded)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_TurnAndReduceBilinearOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TurnAndReduceStretchedCubic9Threaded)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TurnAndReduceStretchedCubic9OneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
