// Resampled reads and quarter turns of a 2048 x 2048 four-channel flat image,
// each against memcpy of the bytes it writes between buffers larger than the
// last-level cache, measured in the same run, both in the thread's CPU time.
// The counter "ratio_to_memcpy" is read time over memcpy time (1.0 = as fast
// as memcpy); "bytes_read" and "bytes_written" are the traffic of one call.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "BenchSupport.h"
#include "ScaleTileBilinearRows.h"
#include "ilVQBicubicRows.h"
#include "ilVQMemoryImg.h"
#include "ilVQQuarterTurn.h"

namespace {

using BenchSupport::memcpyMemorySeconds;
using BenchSupport::threadSeconds;

constexpr int kSide = 2048;

qo::Reference<ilVQMemoryImg> patternImage()
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(kSide, kSide, 1, 4), ilUChar, ilInterleaved));
    uint32_t* p = reinterpret_cast<uint32_t*>(image->getData());
    for (size_t k = 0; k < size_t(kSide) * kSide; ++k) {
        const uint32_t a = uint32_t(k * 2654435761u) >> 24;
        p[k] = (a << 24) | ((a / 2) << 16) | ((a / 3) << 8) | (a / 4);
    }
    return image;
}

// Times read() and reports it against memcpy of outBytes.
void measure(benchmark::State& state, size_t inBytes, size_t outBytes, const std::function<void()>& read)
{
    const double reference = memcpyMemorySeconds(outBytes);
    BenchSupport::countBytes(state, inBytes, outBytes);
    double total = 0;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        read();
        benchmark::ClobberMemory();
        total += threadSeconds() - t0;
    }
    state.counters["ratio_to_memcpy"] = (total / double(state.iterations())) / reference;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(outBytes));
}

void scaledRead(benchmark::State& state, float scale, int mode)
{
    qo::Reference<ilVQMemoryImg> image = patternImage();
    image->SetFilterModes(mode, mode);
    image->SetScale(scale, scale);
    int w, h, x, y;
    image->getTargetSizeAndOffset(0, 0, kSide, kSide, w, h, x, y);
    std::vector<uint32_t> out(size_t(w) * h);
    measure(state, size_t(kSide) * kSide * 4, out.size() * 4, [&] {
        image->getScaleTile(0, 0, kSide, kSide, out.data(), w, h);
        benchmark::DoNotOptimize(out.data());
    });
}

// 16.16 stepping over two channels per word.
void BM_BilinearTwiceUp(benchmark::State& state)
{
    scaledRead(state, 2.0f, ilVQMemoryImg::kBilinear);
}

// 24.8 scale maps and the 4 x 4 cubic filter.
void BM_BicubicHalfDown(benchmark::State& state)
{
    scaledRead(state, 0.5f, ilVQMemoryImg::kBicubic);
}

// 16.16 nearest stepping.
void BM_NearestTwiceUp(benchmark::State& state)
{
    scaledRead(state, 2.0f, ilVQMemoryImg::kNearest);
}

// The bilinear row kernels alone, each form over the rows of a twofold
// enlargement of the whole image, as the scaled read drives them.
void bilinearRows(benchmark::State& state, const ScaleTileBilinearRowsKernels& kernels)
{
    qo::Reference<ilVQMemoryImg> image = patternImage();
    const uint32_t* src = reinterpret_cast<const uint32_t*>(image->getData());
    // Every position keeps a column after it: the last one is not reached.
    const unsigned count = 2 * (kSide - 1);
    const int rows = 2 * kSide;
    std::vector<uint32_t> column(count);
    std::vector<uint8_t> fraction(count);
    for (unsigned i = 0; i < count; ++i) {
        column[i] = i / 2;
        fraction[i] = uint8_t((i & 1) * 128);
    }
    std::vector<uint32_t> vertical(kSide), out(size_t(count) * rows);
    measure(state, size_t(kSide) * kSide * 4, out.size() * 4, [&] {
        for (int r = 0; r < rows; ++r) {
            const int row = std::min(r / 2, kSide - 2);
            const uint32_t fy = uint32_t(r & 1) * 128;
            const uint32_t* line = src + size_t(row) * kSide;
            if (fy) {
                kernels.blendRows(vertical.data(), line, line + kSide, fy, kSide);
                line = vertical.data();
            }
            kernels.blendColumns(out.data() + size_t(r) * count, line, column.data(), fraction.data(), count);
        }
        benchmark::DoNotOptimize(out.data());
    });
}

void BM_BilinearRowsPortable(benchmark::State& state)
{
    bilinearRows(state, scaleTileBilinearRowsPortableKernels());
}

void BM_BilinearRowsSSE2(benchmark::State& state)
{
    bilinearRows(state, scaleTileBilinearRowsSSE2Kernels());
}

// The bicubic row kernels alone, each form over the rows of a halving of the
// whole image, as the scaled read drives them: each destination row filters
// the two source rows it does not share with the one before, then filters
// across its four.
void bicubicRows(benchmark::State& state, const ilVQBicubicRowsKernels& kernels)
{
    qo::Reference<ilVQMemoryImg> image = patternImage();
    const uint32_t* src = reinterpret_cast<const uint32_t*>(image->getData());
    const unsigned count = kSide / 2;
    const uint32_t weights = 5 | 123 << 8 | 123 << 16 | 5 << 24; // the entry of a half-pixel fraction
    std::vector<int32_t> first(count);
    for (unsigned i = 0; i < count; ++i)
        first[i] = std::clamp(int32_t(2 * i) - 1, 0, kSide - 4);
    const std::vector<uint32_t> every(count, weights);
    std::vector<uint32_t> filtered(size_t(4) * count), out(size_t(count) * count);
    measure(state, size_t(kSide) * kSide * 4, out.size() * 4, [&] {
        for (unsigned r = 0; r < count; ++r) {
            for (int k = 2; k < 4; ++k) {
                const int row = std::min(int(2 * r) - 1 + k, kSide - 1);
                kernels.filterColumns32(filtered.data() + size_t(k) * count, src + size_t(row) * kSide, first.data(),
                                        every.data(), count);
            }
            const uint32_t* f = filtered.data();
            kernels.filterRows32(out.data() + size_t(r) * count, f, f + count, f + 2 * count, f + 3 * count, weights,
                                 count);
        }
        benchmark::DoNotOptimize(out.data());
    });
}

void BM_BicubicRowsPortable(benchmark::State& state)
{
    bicubicRows(state, ilVQBicubicRowsPortableKernels());
}

void BM_BicubicRowsSSE2(benchmark::State& state)
{
    bicubicRows(state, ilVQBicubicRowsSSE2Kernels());
}

// In place: the copy to scratch memory and the turn back.
void BM_QuarterTurn(benchmark::State& state)
{
    qo::Reference<ilVQMemoryImg> image = patternImage();
    measure(state, size_t(kSide) * kSide * 4, size_t(kSide) * kSide * 4, [&] {
        image->SimpleRotateLeft();
        benchmark::DoNotOptimize(image->getData());
    });
}

// The turn kernels alone, each form from one buffer into another.
void quarterTurnKernel(benchmark::State& state, const ilVQQuarterTurnKernels& kernels)
{
    qo::Reference<ilVQMemoryImg> image = patternImage();
    const uint32_t* src = reinterpret_cast<const uint32_t*>(image->getData());
    std::vector<uint32_t> out(size_t(kSide) * kSide);
    measure(state, out.size() * 4, out.size() * 4, [&] {
        kernels.turn32(src, kSide, out.data(), kSide, kSide, kSide, true);
        benchmark::DoNotOptimize(out.data());
    });
}

void BM_QuarterTurnPortable(benchmark::State& state)
{
    quarterTurnKernel(state, ilVQQuarterTurnPortableKernels());
}

void BM_QuarterTurnSSE2(benchmark::State& state)
{
    quarterTurnKernel(state, ilVQQuarterTurnSSE2Kernels());
}

} // namespace

BENCHMARK(BM_BilinearTwiceUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BicubicHalfDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearestTwiceUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BilinearRowsPortable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BilinearRowsSSE2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BicubicRowsPortable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BicubicRowsSSE2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarterTurn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarterTurnPortable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarterTurnSSE2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
