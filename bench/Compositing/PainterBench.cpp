// The painter's rectangle operations over a 2048 x 2048 four-channel flat
// image, each against memcpy of the same bytes and against pixman doing the
// same work on the same buffers, all measured in the same run in CPU time of
// the thread.  Counters: "Mpixel/s" (ours and pixman's), and
// "ratio_to_memcpy" / "ratio_to_pixman" as our time over the reference's
// time (1.0 = as fast, below 1 = faster).

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "ColourSourceBlend.h"
#include "PaintOps.h"
#include "ilVQMemoryImg.h"

namespace {

using BenchSupport::memcpyThreadSeconds;
using BenchSupport::threadSeconds;

constexpr int kSide = 2048;
constexpr size_t kPixels = size_t(kSide) * kSide;
constexpr size_t kBytes = kPixels * 4;

// Premultiplied pixels, a layer's mix: a quarter transparent, a quarter
// opaque, the rest between.
std::vector<uint32_t> layerPixels(uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint32_t> pixels(kPixels);
    for (size_t k = 0; k < kPixels; ++k) {
        const uint32_t kind = uint32_t(k / 4096) % 4; // runs of two rows each
        const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
        const auto c = [&] { return a ? uint32_t(rng() % (a + 1)) : 0u; };
        pixels[k] = c() | c() << 8 | c() << 16 | a << 24;
    }
    return pixels;
}

struct Buffers
{
    Buffers() : source(layerPixels(1)), start(layerPixels(2)), target(start)
    {
        sourceImage = new ilVQMemoryImg(source.data(), ilSize(kSide, kSide, 1, 4), ilUChar, ilInterleaved);
        targetImage = new ilVQMemoryImg(target.data(), ilSize(kSide, kSide, 1, 4), ilUChar, ilInterleaved);
        painter = new PaintOps(targetImage.get(), 1);
        pixmanSource = pixman_image_create_bits(PIXMAN_a8b8g8r8, kSide, kSide, source.data(), kSide * 4);
        pixmanTarget = pixman_image_create_bits(PIXMAN_a8b8g8r8, kSide, kSide, target.data(), kSide * 4);
    }
    ~Buffers()
    {
        pixman_image_unref(pixmanSource);
        pixman_image_unref(pixmanTarget);
    }
    void restore() { std::memcpy(target.data(), start.data(), kBytes); }

    std::vector<uint32_t> source, start, target;
    qo::Reference<ilVQMemoryImg> sourceImage, targetImage;
    qo::Reference<PaintOps> painter;
    pixman_image_t* pixmanSource;
    pixman_image_t* pixmanTarget;
};

// Best of several timed runs of work, the target restored before each.
double bestSeconds(Buffers& b, const std::function<void()>& work, int runs = 5)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        b.restore();
        const double t0 = threadSeconds();
        work();
        benchmark::ClobberMemory();
        best = std::min(best, threadSeconds() - t0);
    }
    return best;
}

// Times ours in the benchmark loop and reports it against memcpy and pixman.
void measure(benchmark::State& state, Buffers& b, const std::function<void()>& ours,
             const std::function<void()>& pixman)
{
    const double memcpyTime = memcpyThreadSeconds(kBytes);
    const double pixmanTime = bestSeconds(b, pixman);
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.restore();
        state.ResumeTiming();
        const double t0 = threadSeconds();
        ours();
        benchmark::ClobberMemory();
        total += threadSeconds() - t0;
    }
    const double mean = total / double(state.iterations());
    state.counters["Mpixel/s"] = double(kPixels) / mean / 1e6;
    state.counters["ratio_to_memcpy"] = mean / memcpyTime;
    state.counters["ratio_to_pixman"] = mean / pixmanTime;
    state.counters["pixman_Mpixel/s"] = double(kPixels) / pixmanTime / 1e6;
}

// rect_copy with (1, 0): the plain copy through the image store, against
// pixman's SRC.
void BM_RectCopySource(benchmark::State& state)
{
    Buffers b;
    b.painter->blend_func(kBlendOne, kBlendZero);
    measure(
        state, b, [&] { b.painter->rect_copy(0, 0, kSide, kSide, b.sourceImage.get(), 0, 0, nullptr, 1, 1); },
        [&] {
            pixman_image_composite32(PIXMAN_OP_SRC, b.pixmanSource, nullptr, b.pixmanTarget, 0, 0, 0, 0, 0, 0, kSide,
                                     kSide);
        });
}

// rect_copy with (1, 7): premultiplied over through the Normal layer mode,
// against pixman's OVER.
void BM_RectCopyOver(benchmark::State& state)
{
    Buffers b;
    b.painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    measure(
        state, b, [&] { b.painter->rect_copy(0, 0, kSide, kSide, b.sourceImage.get(), 0, 0, nullptr, 1, 1); },
        [&] {
            pixman_image_composite32(PIXMAN_OP_OVER, b.pixmanSource, nullptr, b.pixmanTarget, 0, 0, 0, 0, 0, 0,
                                     kSide, kSide);
        });
}

// rect_fill with the copy pair: a fill through the image store, against
// pixman's SRC from a solid colour.
void BM_RectFill(benchmark::State& state)
{
    Buffers b;
    b.painter->blend_func(kBlendOne, kBlendZero);
    uint32_t colour = 0x80402010u;
    const pixman_color_t solid = {0x2020, 0x4040, 0x1010, 0x8080};
    pixman_image_t* fill = pixman_image_create_solid_fill(&solid);
    measure(
        state, b, [&] { b.painter->rect_fill(0, 0, kSide, kSide, &colour, nullptr); },
        [&] {
            pixman_image_composite32(PIXMAN_OP_SRC, fill, nullptr, b.pixmanTarget, 0, 0, 0, 0, 0, 0, kSide, kSide);
        });
    pixman_image_unref(fill);
}

// The over row kernel alone, each form, over the whole buffer, against
// pixman's OVER.
void overRows(benchmark::State& state, const ColourSourceBlendKernels& table)
{
    Buffers b;
    const auto over = table.blend[kColourOver];
    measure(
        state, b,
        [&] {
            ColourBlendRow row{};
            row.srcStep = 1;
            row.mask = 0xFFFFFFFFu;
            row.count = kSide;
            for (int y = 0; y < kSide; ++y) {
                row.dst = b.target.data() + size_t(y) * kSide;
                row.src = b.source.data() + size_t(y) * kSide;
                over(row);
            }
        },
        [&] {
            pixman_image_composite32(PIXMAN_OP_OVER, b.pixmanSource, nullptr, b.pixmanTarget, 0, 0, 0, 0, 0, 0,
                                     kSide, kSide);
        });
}

void BM_OverRowsPortable(benchmark::State& state)
{
    overRows(state, colourSourceBlendPortableKernels());
}

void BM_OverRowsSSE2(benchmark::State& state)
{
    overRows(state, colourSourceBlendSSE2Kernels());
}

} // namespace

BENCHMARK(BM_RectCopySource)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RectCopyOver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RectFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverRowsPortable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverRowsSSE2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
