// The coverage-source rows (one byte per pixel into four-channel targets) and
// the 8-bit-target rows, each form, over 2048 x 2048 pixels, against memcpy of
// the target's bytes and against pixman doing the same work on the same
// buffers (an a8 source OVER a8b8g8r8, and a8 OVER a8), all measured in the
// same run in CPU time of the thread.  The mask-mix rows (a target mixed with
// its saved copy by a selection mask) have no pixman operation of the same
// arithmetic: theirs is SRC through the same a8 mask, which reads and writes
// as many bytes.  Counters: "Mpixel/s" (ours and
// pixman's), "ratio_to_memcpy" and "ratio_to_pixman" as our time over the
// reference's (below 1 = faster).

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "ByteTargetBlend.h"
#include "CoverageSourceBlend.h"
#include "MaskMixRows.h"

namespace {

using BenchSupport::memcpyThreadSeconds;
using BenchSupport::threadSeconds;

constexpr int kSide = 2048;
constexpr size_t kPixels = size_t(kSide) * kSide;

// Coverage as a brush leaves it: runs of none and of full coverage, ramps
// between.
std::vector<uint8_t> coverageBytes(uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> bytes(kPixels);
    for (size_t k = 0; k < kPixels; ++k) {
        const uint32_t kind = uint32_t(k / 4096) % 4;
        bytes[k] = uint8_t(kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256);
    }
    return bytes;
}

std::vector<uint32_t> layerPixels(uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint32_t> pixels(kPixels);
    for (uint32_t& p : pixels) {
        const uint32_t a = rng() % 256;
        const auto c = [&] { return a ? uint32_t(rng() % (a + 1)) : 0u; };
        p = c() | c() << 8 | c() << 16 | a << 24;
    }
    return pixels;
}

// Best of several runs of work, restore() before each.
double bestSeconds(const std::function<void()>& restore, const std::function<void()>& work)
{
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        restore();
        const double t0 = threadSeconds();
        work();
        benchmark::ClobberMemory();
        best = std::min(best, threadSeconds() - t0);
    }
    return best;
}

void measure(benchmark::State& state, size_t targetBytes, const std::function<void()>& restore,
             const std::function<void()>& ours, const std::function<void()>& pixman)
{
    const double memcpyTime = memcpyThreadSeconds(targetBytes);
    const double pixmanTime = bestSeconds(restore, pixman);
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        restore();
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

// Coverage over a colour layer (the pair (1, 7)).
void coverageOver(benchmark::State& state, const CoverageSourceBlendKernels& table)
{
    std::vector<uint8_t> coverage = coverageBytes(1);
    const std::vector<uint32_t> start = layerPixels(2);
    std::vector<uint32_t> target = start;
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8, kSide, kSide,
                                                      reinterpret_cast<uint32_t*>(coverage.data()), kSide);
    pixman_image_t* layer = pixman_image_create_bits(PIXMAN_a8b8g8r8, kSide, kSide, target.data(), kSide * 4);
    const auto over = table.blend[kColourOver];
    measure(
        state, kPixels * 4, [&] { std::memcpy(target.data(), start.data(), kPixels * 4); },
        [&] {
            CoverageBlendRow row{};
            row.srcStep = 1;
            row.mask = 0xFFFFFFFFu;
            row.count = kSide;
            for (int y = 0; y < kSide; ++y) {
                row.dst = target.data() + size_t(y) * kSide;
                row.src = coverage.data() + size_t(y) * kSide;
                over(row);
            }
        },
        [&] { pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, layer, 0, 0, 0, 0, 0, 0, kSide, kSide); });
    pixman_image_unref(source);
    pixman_image_unref(layer);
}

// Coverage over a selection mask (the pair (1, 7) into bytes).
void maskOver(benchmark::State& state, const ByteTargetBlendKernels& table)
{
    std::vector<uint8_t> coverage = coverageBytes(3);
    const std::vector<uint8_t> start = coverageBytes(4);
    std::vector<uint8_t> target = start;
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8, kSide, kSide,
                                                      reinterpret_cast<uint32_t*>(coverage.data()), kSide);
    pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, kSide, kSide,
                                                    reinterpret_cast<uint32_t*>(target.data()), kSide);
    const auto over = table.blend[kColourOver];
    measure(
        state, kPixels, [&] { std::memcpy(target.data(), start.data(), kPixels); },
        [&] {
            ByteBlendRow row{};
            row.srcStep = 1;
            row.count = kSide;
            row.srcFactor = 1;
            row.dstFactor = 7;
            for (int y = 0; y < kSide; ++y) {
                row.dst = target.data() + size_t(y) * kSide;
                row.src = coverage.data() + size_t(y) * kSide;
                over(row);
            }
        },
        [&] { pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, mask, 0, 0, 0, 0, 0, 0, kSide, kSide); });
    pixman_image_unref(source);
    pixman_image_unref(mask);
}

// A target mixed back with its saved copy through a selection mask.
void maskMix(benchmark::State& state, const MaskMixRowsKernels& table)
{
    std::vector<uint8_t> mask = coverageBytes(5);
    std::vector<uint32_t> saved = layerPixels(6);
    const std::vector<uint32_t> start = layerPixels(7);
    std::vector<uint32_t> target = start;
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8b8g8r8, kSide, kSide, saved.data(), kSide * 4);
    pixman_image_t* weights =
        pixman_image_create_bits(PIXMAN_a8, kSide, kSide, reinterpret_cast<uint32_t*>(mask.data()), kSide);
    pixman_image_t* layer = pixman_image_create_bits(PIXMAN_a8b8g8r8, kSide, kSide, target.data(), kSide * 4);
    measure(
        state, kPixels * 4, [&] { std::memcpy(target.data(), start.data(), kPixels * 4); },
        [&] {
            for (int y = 0; y < kSide; ++y) {
                const size_t row = size_t(y) * kSide;
                table.mixRow(target.data() + row, saved.data() + row, mask.data() + row, 0xFFFFFFFFu, kSide);
            }
        },
        [&] { pixman_image_composite32(PIXMAN_OP_SRC, source, weights, layer, 0, 0, 0, 0, 0, 0, kSide, kSide); });
    pixman_image_unref(source);
    pixman_image_unref(weights);
    pixman_image_unref(layer);
}

void BM_MaskMixPortable(benchmark::State& state)
{
    maskMix(state, maskMixRowsPortableKernels());
}

void BM_MaskMixSSE2(benchmark::State& state)
{
    maskMix(state, maskMixRowsSSE2Kernels());
}

void BM_CoverageOverPortable(benchmark::State& state)
{
    coverageOver(state, coverageSourceBlendPortableKernels());
}

void BM_CoverageOverSSE2(benchmark::State& state)
{
    coverageOver(state, coverageSourceBlendSSE2Kernels());
}

void BM_MaskOverPortable(benchmark::State& state)
{
    maskOver(state, byteTargetBlendPortableKernels());
}

void BM_MaskOverSSE2(benchmark::State& state)
{
    maskOver(state, byteTargetBlendSSE2Kernels());
}

} // namespace

BENCHMARK(BM_CoverageOverPortable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoverageOverSSE2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaskOverPortable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaskOverSSE2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaskMixPortable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaskMixSSE2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
